// The electron fluxes of every face, the electron density and the potential
// of one fluid step solved together, fully implicitly, as one sparse linear
// system: the linearised momentum equations of the fluxes (from
// eimplicit_emom), the backward-Euler continuity equation of the density and
// the potential equation with the new electron charge. Every unknown is
// divided by a mean magnitude of its kind and every row by the scale of its
// own unknown.
#include <algorithm>
#include <cmath>
#include <vector>

#include "cf/emom.h"
#include "cf/potential.h"
#include "cf/potential_solve.h"
#include "cf/sparse_store.h"
#include "chem/heavy_species.h"
#include "common/test_seams.h"
#include "common/messages.h"
#include "sparse_solver.h"
#include "state_registry.h"
#include "work_eimplicit.h"
#include "workcf.h"
#include "workchem.h"
#include "workjexd2.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workkin.h"
#include "workkinrates.h"
#include "services/electron_species.h"

namespace duvo {

namespace {

// Numbering of the unknowns, made on the first call of a run.
int icall_sparse_emom_poi = 0;
int kmatrixt = 0;
EmomNodeArray<int> imapvtr_sparse, imapvtz_sparse, imapxne_sparse;
PotentialArray<int> imappot_sparse;
SparseStore store;
// Electron density at the start of the step (the old value of the
// continuity rows in every pass).
std::vector<double> den_start;

constexpr int kItmax = 8000;
constexpr int kPasses = 5;
// Half the electron charge-to-mass ratio (cm s^-2 per V/cm), and e/eps0 of
// the single-precision charge and permittivity (V cm).
constexpr double KE = 8.7815e14;
constexpr double kChargeOverEps0 = 1.8079094843415078e-06;

void number_unknowns(int nr, int nz) {
  const auto& i2 = workjexi2;
  int n = 0;
  for (auto* map : {&imapvtr_sparse, &imapvtz_sparse, &imapxne_sparse})
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) (*map)(i, j) = ++n;
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) imappot_sparse(i, j) = ++n;
  kmatrixt = n;
  icall_sparse_emom_poi = 1;
}

bool has_potential(int i, int j) {
  const auto& i2 = workjexi2;
  return i >= i2.IRMIN && i <= i2.IRMAX && j >= i2.IZMIN && j <= i2.IZMAX;
}

// A face carries a flux unknown of its own when it has plasma beside it and
// a potential unknown at both of its nodes (a face leading out of the
// potential box has no field and carries nothing).
bool active_r(int i, int j, int nr, int nz) {
  return i >= 1 && i <= nr && j >= 1 && j <= nz && workkini1.IFACER(i, j) == 1 && has_potential(i, j) &&
         has_potential(i + 1, j);
}
bool active_z(int i, int j, int nr, int nz) {
  return i >= 1 && i <= nr && j >= 1 && j <= nz && workkini1.IFACEZ(i, j) == 1 && has_potential(i, j) &&
         has_potential(i, j + 1);
}

// The columns of the unknowns a row may reach, 0 where there is none: the
// flux of an active face, the density of a plasma node, for every node
// 0..nr+1, 0..nz+1 (a neighbour beyond the mesh has none).
struct Columns {
  int nr = 0, nz = 0;
  std::vector<int> flux_r, flux_z, density;
  int at(const std::vector<int>& map, int i, int j) const {
    return i < 0 || i > nr + 1 || j < 0 || j > nz + 1 ? 0 : map[static_cast<std::size_t>(j * (nr + 2) + i)];
  }
  int r(int i, int j) const { return at(flux_r, i, j); }
  int z(int i, int j) const { return at(flux_z, i, j); }
  int n(int i, int j) const { return at(density, i, j); }
};
Columns columns;

// The entries of a system depend on its pattern only: the columns above, the
// potential box and which of its cells are solved for or take surface
// charge, and the plasma nodes. The plan of a pattern holds, for every
// entry the assembly adds in its order, its place among the triads; while
// the pattern stays, the assembly writes each value straight into its place
// (replay) instead of merging rows and appending triads.
struct AssemblyPlan {
  std::vector<int> key, place;
  // For the momentum rows, in the order assembled: the derivative slots
  // (places in kEmomSlots) whose column exists, each row's closed by -1.
  // A replay goes over these alone.
  std::vector<signed char> slots;
  // The triads' rows and columns as recorded (the iterative solvers reorder
  // the triads they are given in place); whether the store's still are
  // (the direct solver only reads them).
  std::vector<int> ia, ja;
  bool triads_intact = false;
  bool replay = false;
  std::size_t next = 0, next_slot = 0;
  long replays = 0;
};
AssemblyPlan plan;

std::vector<int> pattern_key(int nr, int nz) {
  const auto& i2 = workjexi2;
  std::vector<int> key{nr, nz, kmatrixt, i2.IRMIN, i2.IRMAX, i2.IZMIN, i2.IZMAX};
  for (const auto* map : {&columns.flux_r, &columns.flux_z, &columns.density})
    key.insert(key.end(), map->begin(), map->end());
  const auto& p = workjexi1.IPLASMA;
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
      const int wall = work_eimpliciti.IWALLE(i, j);
      key.push_back(workglobal.ISTENCIL(i, j) + 2 * wall + 4 * p(i, j));
      if (wall == 1) key.push_back(p(i + 1, j) + 2 * p(i - 1, j) + 4 * p(i, j + 1) + 8 * p(i, j - 1));
    }
  return key;
}

void find_columns(int nr, int nz) {
  columns.nr = nr;
  columns.nz = nz;
  const auto size = static_cast<std::size_t>((nr + 2) * (nz + 2));
  for (auto* map : {&columns.flux_r, &columns.flux_z, &columns.density}) map->assign(size, 0);
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      const auto at = static_cast<std::size_t>(j * (nr + 2) + i);
      if (active_r(i, j, nr, nz)) columns.flux_r[at] = imapvtr_sparse(i, j);
      if (active_z(i, j, nr, nz)) columns.flux_z[at] = imapvtz_sparse(i, j);
      if (workjexi1.IPLASMA(i, j) == 1) columns.density[at] = imapxne_sparse(i, j);
    }
  std::vector<int> key = pattern_key(nr, nz);
  plan.replay = !store.a.empty() && key == plan.key;
  if (plan.replay)
    ++plan.replays;
  else
    plan.key = std::move(key);
}

DUVO_STATE_RESET(emom_es_sparse_saved, [] {
  icall_sparse_emom_poi = kmatrixt = 0;
  store = SparseStore{};
  den_start.clear();
  columns = Columns{};
  plan = AssemblyPlan{};
})

// One row being built: its entries per column, merged in the order they
// come, each times the column's scale over the row's. One Row serves every
// row of a system of n unknowns (begin starts the next row and keeps the
// storage; where holds each column's place in the row being built, -1 for
// none; a replay needs neither).
struct Row {
  int k = 0;
  double s = 1.0;
  std::vector<std::pair<int, double>> cols;
  std::vector<int> where;
  explicit Row(int n) : where(plan.replay ? 0 : static_cast<std::size_t>(n) + 1, -1) {}
  Row& begin(int row, double scale) {
    for (const auto& e : cols) where[static_cast<std::size_t>(e.first)] = -1;
    k = row;
    s = scale;
    cols.clear();
    return *this;
  }
  [[gnu::always_inline]] void add(int col, double scale, double a) {
    if (col <= 0) return;
    const double v = a * scale / s;
    if (plan.replay) {
      store.a[static_cast<std::size_t>(plan.place[plan.next++])] += v;
      return;
    }
    int& at = where[static_cast<std::size_t>(col)];
    if (at < 0) {
      at = static_cast<int>(cols.size());
      cols.emplace_back(col, 0.0);
    }
    cols[static_cast<std::size_t>(at)].second += v;
    plan.place.push_back(static_cast<int>(store.a.size()) + at);
  }
  // The row's triads (a replay has written its values already).
  void store_into(SparseStore& st) const {
    if (plan.replay) return;
    for (const auto& [c, x] : cols) st.add(k, c, x);
  }
};

struct Scales {
  double gr, gz, n, v;
};

// The face fields whose force the momentum rows put on the new density.
struct FaceFields {
  const PotentialArray<double>& r;
  const PotentialArray<double>& z;
};

// A mean magnitude that would be zero or undefined (no active face, no
// plasma node, all fluxes zero, a potential near zero) is replaced by the
// fallback: the scales only condition the system.
double usable(double mean, double least, double fallback) {
  return std::isfinite(mean) && std::abs(mean) > least ? mean : fallback;
}

Scales emom_scales(int nr, int nz) {
  const auto& i2 = workjexi2;
  const int e = electron_species();
  double sgr = 0.0, sgz = 0.0, sn = 0.0, sv = 0.0, cr = 0.0, cz = 0.0, cn = 0.0, cv = 0.0;
  // Without any flux yet (the first step from rest) the fluxes are scaled
  // by the size of their right-hand sides, the flux the step gives.
  double rr = 0.0, rz = 0.0;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      sgr += std::abs(workfluidcircuit.FLUXR(i, j, e)) * workkini1.IFACER(i, j);
      rr += std::abs(work_emom.EMRHSR(i, j)) * workkini1.IFACER(i, j);
      cr += workkini1.IFACER(i, j);
      sgz += std::abs(workfluidcircuit.FLUXZ(i, j, e)) * workkini1.IFACEZ(i, j);
      rz += std::abs(work_emom.EMRHSZ(i, j)) * workkini1.IFACEZ(i, j);
      cz += workkini1.IFACEZ(i, j);
      sn += workchemd3.DEN(i, j, e) * workjexi1.IPLASMA(i, j);
      cn += workjexi1.IPLASMA(i, j);
    }
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
      sv += workkind2.PHI(i, j);
      cv += 1.0;
    }
  return {usable(sgr / cr, 0.0, usable(rr / cr, 0.0, 1.0)), usable(sgz / cz, 0.0, usable(rz / cz, 0.0, 1.0)),
          usable(sn / cn, 0.0, 1.0), usable(sv / cv, 1.0, 1.0)};
}

// The momentum row of the flux of a face: the flux itself, the Newton
// linearisation of the momentum-flux divergence of its cell (odd terms for
// a radial face, even for an axial one), the force of the present field on
// the new density, the pressure difference and the force of the new
// potential on the present density.
void momentum_row(Row& row, bool radial, int i, int j, const Scales& sc, double dt, const FaceFields& ff) {
  const auto& w = work_emom;
  const auto col_flux = [](EmomInputs::Kind kind, int a, int b) {
    return kind == EmomInputs::Kind::FluxR ? columns.r(a, b) : columns.z(a, b);
  };
  const auto col_n = [](int a, int b) { return columns.n(a, b); };
  const auto col_v = [&](int a, int b) { return imappot_sparse(a, b); };
  row.add(row.k, row.s, 1.0);
  const auto scale_of = [&sc](EmomInputs::Kind kind) {
    return kind == EmomInputs::Kind::Density ? sc.n : kind == EmomInputs::Kind::FluxR ? sc.gr : sc.gz;
  };
  if (plan.replay) {
    // The slots whose column exists, as recorded with the pattern: the same
    // values added to the same places in the same order (the counters and
    // arrays in locals: the stores into the values could otherwise alias
    // the plan's counters).
    double weight[8];
    for (int t = radial ? 1 : 2; t <= 8; t += 2)
      weight[t - 1] = emom_term_sign(t) * w.EMDIVW(i, j, emom_weight_plane(t));
    const signed char* slots = plan.slots.data();
    const int* place = plan.place.data();
    double* values = store.a.data();
    std::size_t next = plan.next, next_slot = plan.next_slot;
    const double row_scale = row.s;
    for (int k; (k = slots[next_slot++]) >= 0;) {
      const EmomSlot& s = kEmomSlots[static_cast<std::size_t>(k)];
      const double a = weight[s.term - 1] * w.EMJAC(i, j, s.K, s.L);
      values[static_cast<std::size_t>(place[next++])] += a * scale_of(s.kind) / row_scale;
    }
    plan.next = next;
    plan.next_slot = next_slot;
  } else {
    for (int t = radial ? 1 : 2; t <= 8; t += 2) {
      const double weight = emom_term_sign(t) * w.EMDIVW(i, j, emom_weight_plane(t));
      const auto [first, count] = kEmomTermSlots[static_cast<std::size_t>(t - 1)];
      for (int k = first; k < first + count; ++k) {
        const EmomSlot& s = kEmomSlots[static_cast<std::size_t>(k)];
        const double a = weight * w.EMJAC(i, j, s.K, s.L);
        const int col = s.kind == EmomInputs::Kind::Density ? col_n(i + s.di, j + s.dj)
                                                            : col_flux(s.kind, i + s.di, j + s.dj);
        if (col > 0) plan.slots.push_back(static_cast<signed char>(k));
        row.add(col, scale_of(s.kind), a);
      }
    }
    plan.slots.push_back(-1);
  }
  const int i2 = radial ? i + 1 : i, j2 = radial ? j : j + 1;
  const double field = (radial ? ff.r(i, j) : ff.z(i, j)) * KE * dt;
  const auto& prs = radial ? w.PCOEFR : w.PCOEFZ;
  const double pot = radial ? w.ECOEFR(i, j) : w.ECOEFZ(i, j);
  row.add(col_n(i, j), sc.n, field - prs(i, j));
  row.add(col_n(i2, j2), sc.n, field + prs(i2, j2));
  row.add(col_v(i, j), sc.v, pot);
  row.add(col_v(i2, j2), sc.v, -pot);
}

void assemble(int nr, int nz, const Scales& sc, double dt, const FaceFields& ff) {
  const auto& i1 = workjexi1;
  const auto& i2 = workjexi2;
  const auto& k1 = workkind1;
  const auto& w = work_emom;
  const int e = electron_species();
  // At most 15 entries in a momentum row, 5 in a density row, 10 in a
  // potential row.
  if (plan.replay) {
    if (!plan.triads_intact) {
      store.ia = plan.ia;
      store.ja = plan.ja;
    }
    // Every row sets its start and right-hand side below.
    store.a.assign(plan.ia.size(), 0.0);
    store.b.resize(static_cast<std::size_t>(kmatrixt));
    store.x.resize(static_cast<std::size_t>(kmatrixt));
  } else {
    store.start(kmatrixt, static_cast<std::size_t>(kmatrixt) * 15);
    plan.place.clear();
    plan.slots.clear();
  }
  plan.next = plan.next_slot = 0;
  Row row(kmatrixt);
  const auto identity = [&](int k, double x, double b) {
    store.x[k - 1] = x;
    store.b[k - 1] = b;
    row.begin(k, 1.0).add(k, 1.0, 1.0);
    row.store_into(store);
  };

  for (int radial = 1; radial >= 0; --radial)
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        const int k = radial ? imapvtr_sparse(i, j) : imapvtz_sparse(i, j);
        if ((radial ? columns.r(i, j) : columns.z(i, j)) == 0) {
          identity(k, 0.0, 0.0);
          continue;
        }
        const double s = radial ? sc.gr : sc.gz;
        store.x[k - 1] = (radial ? workfluidcircuit.FLUXR(i, j, e) : workfluidcircuit.FLUXZ(i, j, e)) / s;
        store.b[k - 1] = (radial ? w.EMRHSR(i, j) : w.EMRHSZ(i, j)) / s;
        momentum_row(row.begin(k, s), radial == 1, i, j, sc, dt, ff);
        row.store_into(store);
      }

  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      const int k = imapxne_sparse(i, j);
      if (i1.IPLASMA(i, j) == 0) {
        identity(k, 0.0, 0.0);
        continue;
      }
      const double n0 = den_start[static_cast<std::size_t>((j - 1) * nr + (i - 1))];
      store.x[k - 1] = workchemd3.DEN(i, j, e) / sc.n;
      store.b[k - 1] = (n0 + workkinrates.SRC(i, j, e) * dt) / sc.n;
      row.begin(k, sc.n).add(k, sc.n, 1.0);
      if (columns.r(i, j) != 0) row.add(columns.r(i, j), sc.gr, k1.DIVW_IP(i, j) * dt);
      if (columns.r(i - 1, j) != 0) row.add(columns.r(i - 1, j), sc.gr, -k1.DIVW_IM(i, j) * dt);
      if (columns.z(i, j) != 0) row.add(columns.z(i, j), sc.gz, k1.DIVW_JP(i, j) * dt);
      if (columns.z(i, j - 1) != 0) row.add(columns.z(i, j - 1), sc.gz, -k1.DIVW_JM(i, j) * dt);
      row.store_into(store);
    }

  const auto& k2 = workkind2;
  const double q = dt * kChargeOverEps0;
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
      const int k = imappot_sparse(i, j);
      if (workglobal.ISTENCIL(i, j) == 0) {
        identity(k, k2.PHI(i, j) / sc.v, k2.PHI(i, j) / sc.v);
        continue;
      }
      store.x[k - 1] = k2.PHI(i, j) / sc.v;
      store.b[k - 1] = k2.SORSRC(i, j) / sc.v;
      row.begin(k, sc.v).add(k, sc.v, k2.CPHI_IP(i, j) + k2.CPHI_IM(i, j) + k2.CPHI_JP(i, j) + k2.CPHI_JM(i, j));
      if (i < i2.IRMAX) row.add(imappot_sparse(i + 1, j), sc.v, -k2.CPHI_IP(i, j));
      if (i > i2.IRMIN) row.add(imappot_sparse(i - 1, j), sc.v, -k2.CPHI_IM(i, j));
      if (j < i2.IZMAX) row.add(imappot_sparse(i, j + 1), sc.v, -k2.CPHI_JP(i, j));
      if (j > i2.IZMIN) row.add(imappot_sparse(i, j - 1), sc.v, -k2.CPHI_JM(i, j));
      // Electron charge carried onto a surface cell during the step.
      if (work_eimpliciti.IWALLE(i, j) == 1) {
        if (i1.IPLASMA(i + 1, j) == 1 && columns.r(i, j) != 0)
          row.add(imapvtr_sparse(i, j), sc.gr, -q * k1.DIVW_IP(i, j));
        if (i1.IPLASMA(i - 1, j) == 1 && columns.r(i - 1, j) != 0)
          row.add(imapvtr_sparse(i - 1, j), sc.gr, q * k1.DIVW_IM(i, j));
        if (i1.IPLASMA(i, j + 1) == 1 && columns.z(i, j) != 0)
          row.add(imapvtz_sparse(i, j), sc.gz, -q * k1.DIVW_JP(i, j));
        if (i1.IPLASMA(i, j - 1) == 1 && columns.z(i, j - 1) != 0)
          row.add(imapvtz_sparse(i, j - 1), sc.gz, q * k1.DIVW_JM(i, j));
      }
      if (i1.IPLASMA(i, j) == 1 && i >= 1 && i <= nr && j >= 1 && j <= nz)
        row.add(imapxne_sparse(i, j), sc.n, kChargeOverEps0);
      row.store_into(store);
    }
  if (!plan.replay) {
    plan.ia = store.ia;
    plan.ja = store.ja;
  }
  plan.triads_intact = true;
}

// The solution written back with its scales, then no flux out of a cell
// whose electrons are depleted.
void write_back(int nr, int nz, const Scales& sc) {
  const auto& i2 = workjexi2;
  const int e = electron_species();
  auto& f = workfluidcircuit;
  auto& den = species_density_view().DEN;
  const auto y = [&](int k) { return store.x[static_cast<std::size_t>(k - 1)]; };
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      f.FLUXR(i, j, e) = sc.gr * y(imapvtr_sparse(i, j));
      f.FLUXZ(i, j, e) = sc.gz * y(imapvtz_sparse(i, j));
      den(i, j, e) = std::max(0.0, sc.n * y(imapxne_sparse(i, j)));
    }
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) workkind2.PHI(i, j) = sc.v * y(imappot_sparse(i, j));
  electron_density_floor();
}

// The direct solver analyses and factors afresh on the first step of each
// fluid call. Later steps change the values only a little: without a
// request for CGS they are solved on the kept factors (refactored when that
// no longer pays), to the accuracy of a refactorisation.
int direct_mode() {
  if (workcfloop.NSTEP_FLUID == 1) return 0;
  return workjexi4.IPARDISO_PCGS != 0 ? 1 : kDirectKeptFactors;
}

}  // namespace

void electron_density_floor() {
  const int e = electron_species();
  if (e < 1 || e > ISPECDIM) return;
  const int nr = std::min(workjexi1.IRBINS, IMESHRDIM + 1), nz = std::min(workjexi1.IZBINS, IMESHZDIM + 1);
  const double nmin = workjexd2.XDENMINE;
  const auto& den = workchemd3.DEN;
  auto& f = workfluidcircuit;
  for (int j = 1; j <= nz - 1; ++j)
    for (int i = 1; i <= nr - 1; ++i) {
      if (den(i + 1, j, e) < nmin) f.FLUXR(i, j, e) = std::max(f.FLUXR(i, j, e), 0.0);
      if (den(i, j + 1, e) < nmin) f.FLUXZ(i, j, e) = std::max(f.FLUXZ(i, j, e), 0.0);
      if (den(i, j, e) < nmin) {
        f.FLUXR(i, j, e) = std::min(f.FLUXR(i, j, e), 0.0);
        f.FLUXZ(i, j, e) = std::min(f.FLUXZ(i, j, e), 0.0);
      }
    }
}


bool emom_coupled_solve(int NATT, int NATTMAX, const PotentialArray<double>& field_r,
                        const PotentialArray<double>& field_z, const char* retry_line) {
  const int type = workjexi4.IPOISSON_SPARSE_TYPE;
  check_poisson_sparse_type(type);
  const int nr = workjexi1.IRBINS, nz = workjexi1.IZBINS;
  const int e = electron_species();
  const double dt = workkind3.DTSTEP;
  const FaceFields ff{field_r, field_z};

  const Scales sc = emom_scales(nr, nz);
  if (icall_sparse_emom_poi == 0) number_unknowns(nr, nz);
  find_columns(nr, nz);
  den_start.resize(static_cast<std::size_t>(nr) * nz);
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) den_start[static_cast<std::size_t>((j - 1) * nr + (i - 1))] = workchemd3.DEN(i, j, e);

  workpotential.NSPARSEITER = 0;
  for (int pass = 0;;) {
    assemble(nr, nz, sc, dt, ff);
    SparseSolve r;
    plan.triads_intact = type == 4;
    if (!emom_solve_double(kItmax, r.iter, r.ierr))
      r = solve_sparse_store(store, type, workjexd2.DSLUCS_TOL, kItmax, 20, direct_mode());
    if (r.ierr != 0 && NATT < NATTMAX) return false;
    write_back(nr, nz, sc);
    workpotential.NSPARSEITER += r.iter;
    if ((type == 1 || type == 2) && r.ierr == 2 && ++pass < kPasses) {
      message(Sink::TerminalOnly, {retry_line});
      continue;
    }
    report_sparse_error(r, type, kItmax, kPasses);
    break;
  }
  return true;
}

const SparseStore& emom_system() { return store; }

long emom_assemblies_on_kept_pattern() { return plan.replays; }

void emom_es_sparse(int& IFAIL, int NATT, int NATTMAX) {
  trace_call("emom_es_sparse");
  if (!emom_coupled_solve(NATT, NATTMAX, workpotential.EFR, workpotential.EFZ, " ********* IERR_DSLUCS = 2 **********")) {
    IFAIL = 1;
    return;
  }
  compute_tarsels();
}

}  // namespace duvo
