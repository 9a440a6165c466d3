// One full-wave step of the fluid module: the implicit, time-centred field
// system (E1, E2, HTHETA) and then the potential system (with the electron
// momentum equation, the electron fluxes and density too), each one sparse
// solve with retries of an unconverged iterative solve; the new fields are
// kept as the old level of the next step and the face fields and the flux
// density derived from them.
//
// Unknowns of the field system are numbered place by place (j outer, i
// inner) over all places of the mesh, E1 first, then E2, then HTHETA; each is
// divided by the mean magnitude of its component over the active places, and
// each row by the scale of its own component.
#include <algorithm>
#include <cmath>
#include <vector>

#include "cf/full_wave_coupling.h"
#include "cf/potential.h"
#include "cf/potential_solve.h"
#include "cf/sparse_store.h"
#include "fullwave/full_wave.h"
#include "common/messages.h"
#include "common/test_seams.h"
#include "potential_arrays.h"
#include "services/mesh_lookup.h"
#include "state_registry.h"
#include "work_maxwell.h"
#include "workcf.h"
#include "workjexd2.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workkin.h"
#include "common/constants.h"
#include "services/electron_species.h"

namespace duvo {

namespace {

constexpr double kLight = static_cast<double>(3.0e10f);
constexpr double kMu0 = static_cast<double>(1.26e-8f);
constexpr double kEps0 = static_cast<double>(constants::EPS0_F);
constexpr int kItmax = 40000 / 5;
constexpr int kAttempts = 5;

// The field system and the potential system (without the electron momentum
// unknowns) of the step.
SparseStore field_store, potential_store;
DUVO_STATE_RESET(maxwell_solve_saved, [] { field_store = potential_store = SparseStore{}; })

double fr(float v) { return static_cast<double>(v); }

// The field system on the cell mesh or on the sub-cells: its index range,
// fields, flags and coefficients.
template <class D, class I, class R>
struct FieldMesh {
  int ilo, ihi, jlo, jhi;
  bool subcells;
  D &e1, &e2, &h;
  const I &er_on, &ez_on, &ht_on, &rsrc, &zsrc, &abc_bot, &abc_top, &abc_left, &abc_right;
  const D &cdiag1, &cdiag2, &csig1, &csig2, &rhs1, &rhs2, &rhsh;
  const R &frm, &frp, &abcm, &abcp;
  double dr, dz;

  int columns() const { return ihi - ilo + 1; }
  int places() const { return columns() * (jhi - jlo + 1); }
  // Unknown of component c (0 E1, 1 E2, 2 HTHETA) at (i, j).
  int unknown(int c, int i, int j) const { return c * places() + (j - jlo) * columns() + (i - ilo) + 1; }
  bool inside(int i, int j) const { return i >= ilo && i <= ihi && j >= jlo && j <= jhi; }
  // 1/dz of an absorbing row: the cell's, formed in single precision, on the
  // mesh; the sub-cells' on the sub-cells.
  double inv_dz(int j) const { return subcells ? 1.0 / dz : fr(1.0f / workjexr2.DZC(j)); }
};

auto cell_mesh(const MaxwellStepArrays& a) {
  const auto& d = work_maxwelldp1;
  const auto& f = work_maxwelli;
  const auto& i2 = workjexi2;
  return FieldMesh<MaxwellArray<double>, MaxwellArray<std::int32_t>, FArray<double, 0, IMAXWELL_RHI>>{
      i2.IRMIN,       i2.IRMAX,      i2.IZMIN,         i2.IZMAX,     false,
      a.E1_MAXWELL,   a.E2_MAXWELL,  a.HTHETA_MAXWELL, f.IER_ACTIVE, f.IEZ_ACTIVE, f.IHT_ACTIVE,
      f.ICABLE_RSRC,  f.ICABLE_ZSRC, f.IABC_BOT,       f.IABC_TOP,   f.IABC_LEFT,  f.IABC_RIGHT,
      d.CDIAG_E1,     d.CDIAG_E2,    a.CSIG_E1,        a.CSIG_E2,    a.RHS_E1,     a.RHS_E2,
      a.RHS_HTHETA,   d.FRM_E2,      d.FRP_E2,         d.ABCM_E2,    d.ABCP_E2,    fr(workjexr2.DR),
      fr(workjexr2.DZ)};
}

auto subcell_mesh(const MaxwellStepArrays& a) {
  const auto& d = work_maxwelldp1;
  const auto& f = work_maxwelli;
  return FieldMesh<SubCellArray<double>, SubCellArray<std::int32_t>, FArray<double, 0, ISUB_RHI>>{
      f.IRMIN_S,        f.IRMAX_S,         f.IZMIN_S,        f.IZMAX_S,         true,
      a.E1_SUB,         a.E2_SUB,          a.HTHETA_SUB,     f.ISUB_ER_ACTIVE,  f.ISUB_EZ_ACTIVE,
      f.ISUB_HT_ACTIVE, f.ISUB_CABLE_RSRC, f.ISUB_CABLE_ZSRC, f.ISUB_ABC_BOT,    f.ISUB_ABC_TOP,
      f.ISUB_ABC_LEFT,  f.ISUB_ABC_RIGHT,  d.CDIAG_E1_S,     d.CDIAG_E2_S,      a.CSIG_E1_S,
      a.CSIG_E2_S,      a.RHS_E1_S,        a.RHS_E2_S,       a.RHS_HTHETA_S,    d.FRM_E2_S,
      d.FRP_E2_S,       d.ABCM_E2_S,       d.ABCP_E2_S,      d.DR_SUB,          d.DZ_SUB};
}

struct FieldScales {
  double e1 = 1.0, e2 = 1.0, h = 1.0;
};

// Mean magnitude of a component over its active places; 1 where there is
// nothing to average (no active place, or all zero), so that a field at rest
// keeps a well-defined system.
template <class M, class D, class I>
double mean_magnitude(const M& m, const D& v, const I& on) {
  double sum = 0.0, count = 0.0;
  for (int j = m.jlo; j <= m.jhi; ++j)
    for (int i = m.ilo; i <= m.ihi; ++i) {
      sum += std::abs(v(i, j)) * on(i, j);
      count += on(i, j);
    }
  const double mean = count > 0.0 ? sum / count : 0.0;
  return std::isfinite(mean) && mean > 0.0 ? mean : 1.0;
}

template <class M>
FieldScales field_scales(const M& m) {
  FieldScales s{mean_magnitude(m, m.e1, m.er_on), mean_magnitude(m, m.e2, m.ez_on), mean_magnitude(m, m.h, m.ht_on)};
  if (!m.subcells && std::abs(s.e2) < static_cast<double>(1.0e-5f)) s.e2 = 1.0;
  return s;
}

// The rows of the field system in numbering order, E1 rows first.
template <class M>
void assemble_fields(const M& m, const FieldScales& s, double dt) {
  const double r31 = s.h / s.e1, r32 = s.h / s.e2, s13 = 1.0 / r31, s23 = 1.0 / r32;
  const double cdt = kLight * dt;
  const bool cross = !m.subcells && workkini1.ICROSS_ON == 1;
  const auto& x = work_maxwellwork;
  SparseStore& store = field_store;
  store.start(3 * m.places(), static_cast<std::size_t>(m.places()) * 19);
  const auto set = [&](int n, double xv, double bv) {
    store.x[static_cast<std::size_t>(n - 1)] = xv;
    store.b[static_cast<std::size_t>(n - 1)] = bv;
  };
  const auto entry = [&](int n, int c, int i, int j, double v) {
    if (m.inside(i, j)) store.add(n, m.unknown(c, i, j), v);
  };

  for (int j = m.jlo; j <= m.jhi; ++j)
    for (int i = m.ilo; i <= m.ihi; ++i) {
      const int n = m.unknown(0, i, j);
      const double e = m.e1(i, j) / s.e1;
      if (m.rsrc(i, j) == 1) {
        set(n, e, e);
        store.add(n, n, 1.0);
      } else if (m.abc_bot(i, j) == 1) {
        set(n, e, m.e1(i, j) / (cdt * s.e1));
        store.add(n, n, m.inv_dz(j) + 1.0 / cdt);
        entry(n, 0, i, j + 1, -m.inv_dz(j));
      } else if (m.abc_top(i, j) == 1) {
        set(n, e, -m.e1(i, j) / (cdt * s.e1));
        store.add(n, n, -m.inv_dz(j) - 1.0 / cdt);
        entry(n, 0, i, j - 1, m.inv_dz(j));
      } else if (m.er_on(i, j) == 0) {
        set(n, 0.0, 0.0);
        store.add(n, n, 1.0);
      } else {
        set(n, e, m.rhs1(i, j) / s.e1);
        store.add(n, n, m.cdiag1(i, j) + 0.5 * m.csig1(i, j));
        if (m.inside(i, j - 1) && m.ht_on(i, j - 1) == 1) entry(n, 2, i, j - 1, -(0.5 / m.dz) * r31);
        if (m.ht_on(i, j) == 1) entry(n, 2, i, j, (0.5 / m.dz) * r31);
        if (cross) {
          const double c = 0.125 * x.SIG_E1E2(i, j) * s.e2 / s.e1;
          const std::pair<int, int> beside[] = {{i, j}, {i + 1, j}, {i + 1, j - 1}, {i, j - 1}};
          for (const auto& [a, b] : beside)
            if (m.inside(a, b) && m.ez_on(a, b) == 1) entry(n, 1, a, b, c);
        }
      }
    }

  const bool axis_rule = workjexi2.IXZ == 0 || workjexi2.ISYM == 1;
  for (int j = m.jlo; j <= m.jhi; ++j)
    for (int i = m.ilo; i <= m.ihi; ++i) {
      const int n = m.unknown(1, i, j);
      const double e = m.e2(i, j) / s.e2;
      set(n, m.ez_on(i, j) * e, 0.0);
      if (m.zsrc(i, j) == 1) {
        store.b[static_cast<std::size_t>(n - 1)] = e;
        store.add(n, n, 1.0);
      } else if (m.abc_left(i, j) == 1) {
        store.b[static_cast<std::size_t>(n - 1)] = m.e2(i, j) / (cdt * s.e2);
        store.add(n, n, m.abcm(i + 1) + 1.0 / cdt);
        entry(n, 1, i + 1, j, -m.abcp(i + 1));
      } else if (m.abc_right(i, j) == 1) {
        store.b[static_cast<std::size_t>(n - 1)] = -m.e2(i, j) / (cdt * s.e2);
        store.add(n, n, -m.abcp(i) - 1.0 / cdt);
        entry(n, 1, i - 1, j, m.abcm(i));
      } else if (m.ez_on(i, j) == 0) {
        store.add(n, n, 1.0);
      } else if (i == m.ilo && axis_rule) {
        store.b[static_cast<std::size_t>(n - 1)] = m.rhs2(i, j) / s.e2;
        store.add(n, n, 0.5 * m.csig2(i, j) + m.cdiag2(i, j));
        entry(n, 2, i, j, -2.0 * r32 / m.dr);
      } else {
        store.b[static_cast<std::size_t>(n - 1)] = m.rhs2(i, j) / s.e2;
        store.add(n, n, m.cdiag2(i, j) + 0.5 * m.csig2(i, j));
        if (m.inside(i - 1, j) && m.ht_on(i - 1, j) == 1) entry(n, 2, i - 1, j, 0.5 * r32 * m.frm(i));
        if (m.ht_on(i, j) == 1) entry(n, 2, i, j, -0.5 * r32 * m.frp(i));
        if (cross) {
          const double c = 0.125 * x.SIG_E2E1(i, j) * s.e1 / s.e2;
          const std::pair<int, int> beside[] = {{i, j}, {i - 1, j}, {i - 1, j + 1}, {i, j + 1}};
          for (const auto& [a, b] : beside)
            if (m.inside(a, b) && m.er_on(a, b) == 1) entry(n, 0, a, b, c);
        }
      }
    }

  for (int j = m.jlo; j <= m.jhi; ++j)
    for (int i = m.ilo; i <= m.ihi; ++i) {
      const int n = m.unknown(2, i, j);
      if (m.ht_on(i, j) == 0) {
        set(n, 0.0, 0.0);
        store.add(n, n, 1.0);
        continue;
      }
      set(n, m.h(i, j) / s.h, m.rhsh(i, j) / s.h);
      store.add(n, n, kMu0 / dt);
      const auto e1_here = [&](int a, int b, const auto& abc) {
        return m.inside(a, b) && (m.er_on(a, b) == 1 || m.rsrc(a, b) == 1 || abc(a, b) == 1);
      };
      const auto e2_here = [&](int a, int b, const auto& abc) {
        return m.inside(a, b) && (m.ez_on(a, b) == 1 || m.zsrc(a, b) == 1 || abc(a, b) == 1);
      };
      if (j < m.jhi && e1_here(i, j + 1, m.abc_top)) entry(n, 0, i, j + 1, (0.5 / m.dz) * s13);
      if (e1_here(i, j, m.abc_bot)) entry(n, 0, i, j, -(0.5 / m.dz) * s13);
      if (i < m.ihi && e2_here(i + 1, j, m.abc_right)) entry(n, 1, i + 1, j, -(0.5 / m.dr) * s23);
      if (e2_here(i, j, m.abc_left)) entry(n, 1, i, j, (0.5 / m.dr) * s23);
    }
}

template <class M>
void write_fields(M& m, const FieldScales& s) {
  const SparseStore& store = field_store;
  const auto y = [&](int c, int i, int j) { return store.x[static_cast<std::size_t>(m.unknown(c, i, j) - 1)]; };
  for (int j = m.jlo; j <= m.jhi; ++j)
    for (int i = m.ilo; i <= m.ihi; ++i) {
      m.e1(i, j) = y(0, i, j) * s.e1;
      m.e2(i, j) = y(1, i, j) * s.e2;
      m.h(i, j) = y(2, i, j) * s.h;
    }
}

// Solves the stored system by the selected solver (or the test's double).
SparseSolve solve(int system, int type) {
  SparseSolve r;
  if (maxwell_solve_double(system, kItmax, r.iter, r.ierr)) return r;
  return solve_sparse_store(system == 1 ? field_store : potential_store, type, workjexd2.DSLUCS_TOL, kItmax, 20, workcfloop.NSTEP_FLUID == 1 ? 0 : 1);
}

// The retries of an unconverged iterative solve on the caller's last
// attempt: true when the attempts end here (after reporting a non-zero
// status), false for another attempt (announced by retry_line).
bool attempts_end(const SparseSolve& r, int type, int attempt, const char* retry_line) {
  if (r.ierr != 2 || (type != 1 && type != 2) || attempt == kAttempts) {
    report_sparse_error(r, type, kItmax, kAttempts);
    return true;
  }
  message(Sink::TerminalOnly, {retry_line});
  return false;
}

// Field solve: false when it failed on an attempt before the caller's last.
template <class M>
bool field_step(M& m, int type, int ITRY, int NTRY, double dt) {
  const FieldScales s = field_scales(m);
  auto& wp = workpotential;
  wp.NSPARSEITER = 0;
  for (int attempt = 1;; ++attempt) {
    assemble_fields(m, s, dt);
    const SparseSolve r = solve(1, type);
    if (r.ierr != 0 && ITRY < NTRY) return false;
    write_fields(m, s);
    wp.NSPARSEITER += r.iter;
    if (attempts_end(r, type, attempt, " ********* MAXWELL IERR_DSLUCS = 2 **********")) return true;
  }
}

// The wave field on a face where the face field takes it (active or a cable
// source), 0 on the faces the face field does not derive.
double wave_r(const MaxwellArray<double>& e1, int i, int j) {
  const auto& i2 = workjexi2;
  if (i < 1 || i > i2.IRMAX - 1 || j < i2.IZMIN || j > i2.IZMAX - 1) return 0.0;
  return std::max(work_maxwelli.IER_ACTIVE(i, j), work_maxwelli.ICABLE_RSRC(i, j)) * e1(i, j);
}
double wave_z(const MaxwellArray<double>& e2, int i, int j) {
  const auto& i2 = workjexi2;
  if (i < 1 || i > i2.IRMAX - 1 || j < i2.IZMIN || j > i2.IZMAX - 1) return 0.0;
  return std::max(work_maxwelli.IEZ_ACTIVE(i, j), work_maxwelli.ICABLE_ZSRC(i, j)) * e2(i, j);
}

// The divergence of four outward face terms, and the sum of their sizes.
struct FaceSum {
  double net = 0.0, gross = 0.0;
};
FaceSum face_sum(double east, double west, double north, double south) {
  return {east - west + north - south, std::abs(east) + std::abs(west) + std::abs(north) + std::abs(south)};
}

// Divergence of the wave field's displacement at node (i, j) in the
// potential row's own units and face weights (eps0 divided out).
FaceSum wave_displacement(int i, int j, const MaxwellArray<double>& e1, const MaxwellArray<double>& e2) {
  const auto& k2 = workkind2;
  const auto& r2 = workjexr2;
  const int im = std::max(i - 1, workjexi2.IRMIN), jm = std::max(j - 1, workjexi2.IZMIN);
  return face_sum(k2.CEPS_IP(i, j) * fr(r2.DRC(i)) * wave_r(e1, i, j), k2.CEPS_IM(i, j) * fr(r2.DRC(im)) * wave_r(e1, i - 1, j),
                  k2.CEPS_JP(i, j) * fr(r2.DZC(j)) * wave_z(e2, i, j), k2.CEPS_JM(i, j) * fr(r2.DZC(jm)) * wave_z(e2, i, j - 1));
}

// What the new wave field adds to the source of the potential row of plasma
// node (i, j): the face field is the wave field minus the potential's
// gradient, so for Gauss's law of that field the potential takes the charge
// less the divergence of the wave field's displacement (the wave equations'
// plasma currents already put their own longitudinal part there, which the
// charge of the source holds as well); and the electron current the change
// of the wave field over the step drives, which the charge the source
// expects at the end of the step must carry as it carries the change of the
// potential's drift. The plasma currents flow only between plasma nodes, so
// nothing changes the wave field's divergence elsewhere. At every plasma
// node, with electrons or not: the divergence the wave field's conduction
// left at a node stays when its electrons go (a sheath edge emptied by the
// RF), and a potential that took it only while the node held electrons
// jumped with them. In a capacitive argon cell driven by a cable the node
// beside the sheath emptied and filled from one step to the next, and the
// total field in the bulk alternated by 17 V/cm where the RF current needs
// 2 V/cm. Returned with the size of its terms.
FaceSum wave_field_source(int i, int j) {
  const auto& i2 = workjexi2;
  const auto& i1 = workjexi1;
  const int e = electron_species();
  if (e < 1 || e > species_count() || i < 1 || i > std::min(i1.IRBINS, IMESHRDIM) || j < 1 ||
      j > std::min(i1.IZBINS, IMESHZDIM) || i1.IPLASMA(i, j) != 1)
    return {};
  const auto& k1 = workkind1;
  const auto& r2 = workjexr2;
  const auto& wp = workpotential;
  const auto& d = work_maxwelldp1;
  const auto rface = [&](int a, int b) {
    return a >= i2.IRMIN && a < i2.IRMAX && b >= i2.IZMIN && b <= i2.IZMAX ? wp.SIGER(a, b) * fr(r2.DRC(a)) : 0.0;
  };
  const auto zface = [&](int a, int b) {
    return a >= i2.IRMIN && a <= i2.IRMAX && b >= i2.IZMIN && b < i2.IZMAX ? wp.SIGEZ(a, b) * fr(r2.DZC(b)) : 0.0;
  };
  const auto dr = [&](int a, int b) { return wave_r(d.E1_MAXWELL, a, b) - wave_r(d.E1_OLD, a, b); };
  const auto dz = [&](int a, int b) { return wave_z(d.E2_MAXWELL, a, b) - wave_z(d.E2_OLD, a, b); };
  const FaceSum current =
      face_sum(k1.DIVW_IP(i, j) * rface(i, j) * dr(i, j), k1.DIVW_IM(i, j) * rface(i - 1, j) * dr(i - 1, j),
               k1.DIVW_JP(i, j) * zface(i, j) * dz(i, j), k1.DIVW_JM(i, j) * zface(i, j - 1) * dz(i, j - 1));
  const FaceSum displacement = wave_displacement(i, j, d.E1_MAXWELL, d.E2_MAXWELL);
  const double q = workkind3.DTSTEP / kEps0;
  return {-displacement.net - q * current.net, displacement.gross + q * current.gross};
}

// The wave field's part of the potential source at every place (0 at held
// ones). A divergence below what the field solve resolves (a hundred times
// its tolerance times the largest size of the terms: the tolerance holds for
// the whole solution, not each place) is the solve's error on a
// divergence-free field and no source: the potential solve would chase it
// to its own relative tolerance.
std::vector<double> wave_field_sources() {
  const auto& i2 = workjexi2;
  const int ni = i2.IRMAX - i2.IRMIN + 1;
  std::vector<double> out(static_cast<std::size_t>(ni) * (i2.IZMAX - i2.IZMIN + 1), 0.0);
  double largest = 0.0;
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
      if (workkini1.IPOTNODE(i, j) == 0) continue;
      const std::size_t n = static_cast<std::size_t>((j - i2.IZMIN) * ni + (i - i2.IRMIN));
      const FaceSum s = wave_field_source(i, j);
      out[n] = s.net;
      largest = std::max(largest, s.gross);
    }
  const double resolved = 100.0 * workjexd2.DSLUCS_TOL * largest;
  for (std::size_t n = 0; n < out.size(); ++n)
    if (std::abs(out[n]) <= resolved) out[n] = 0.0;
  return out;
}

// The potential rows without the electron momentum equation: the potential
// equation with the permittivity coefficients, minus dt/eps0 times the
// divergence of the electron drift current the new potential drives (the
// cross derivatives on the side neighbours always, on the corners with the
// cross-field terms); the source with the wave field's part.
void assemble_potential() {
  const auto& i2 = workjexi2;
  const auto& k1 = workkind1;
  const auto& k2 = workkind2;
  const auto& wp = workpotential;
  const int ni = i2.IRMAX - i2.IRMIN + 1, places = ni * (i2.IZMAX - i2.IZMIN + 1);
  const auto unknown = [&](int i, int j) { return (j - i2.IZMIN) * ni + (i - i2.IRMIN) + 1; };
  const auto inside = [&](int i, int j) { return i >= i2.IRMIN && i <= i2.IRMAX && j >= i2.IZMIN && j <= i2.IZMAX; };
  // Face conductances; a face leading out of the mesh carries nothing.
  const auto rface = [&](const PotentialArray<double>& a, int i, int j) {
    return i >= i2.IRMIN && i < i2.IRMAX && j >= i2.IZMIN && j <= i2.IZMAX ? a(i, j) : 0.0;
  };
  const auto zface = [&](const PotentialArray<double>& a, int i, int j) {
    return i >= i2.IRMIN && i <= i2.IRMAX && j >= i2.IZMIN && j < i2.IZMAX ? a(i, j) : 0.0;
  };
  const double q = workkind3.DTSTEP / kEps0;
  const bool corners = workkini1.ICROSS_ON == 1;
  SparseStore& store = potential_store;
  store.start(places, static_cast<std::size_t>(places) * 9);
  const std::vector<double> wave = wave_field_sources();
  std::vector<std::pair<int, double>> off;
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
      const int n = unknown(i, j);
      store.x[static_cast<std::size_t>(n - 1)] = k2.PHI(i, j);
      if (workkini1.IPOTNODE(i, j) == 0) {
        store.b[static_cast<std::size_t>(n - 1)] = k2.PHI(i, j);
        store.add(n, n, 1.0);
        continue;
      }
      store.b[static_cast<std::size_t>(n - 1)] = k2.SORSRC(i, j) + wave[static_cast<std::size_t>(n - 1)];
      const double gr = k1.DIVW_IP(i, j), gl = k1.DIVW_IM(i, j), gt = k1.DIVW_JP(i, j), gb = k1.DIVW_JM(i, j);
      const double xr = rface(wp.SIGERZ, i, j), xl = rface(wp.SIGERZ, i - 1, j);
      const double xt = zface(wp.SIGEZR, i, j), xb = zface(wp.SIGEZR, i, j - 1);
      double diag = 0.0;
      off.clear();
      const auto side = [&](int a, int b, double cross, double direct, double ceps) {
        if (!inside(a, b)) return;
        off.emplace_back(unknown(a, b), q * (-direct + cross) - ceps);
        diag += ceps + q * direct;
      };
      side(i, j - 1, gr * xr - gl * xl, gb * zface(wp.SIGEZ, i, j - 1), k2.CEPS_JM(i, j));
      side(i - 1, j, gt * xt - gb * xb, gl * rface(wp.SIGER, i - 1, j), k2.CEPS_IM(i, j));
      side(i + 1, j, -gt * xt + gb * xb, gr * rface(wp.SIGER, i, j), k2.CEPS_IP(i, j));
      side(i, j + 1, -gr * xr + gl * xl, gt * zface(wp.SIGEZ, i, j), k2.CEPS_JP(i, j));
      if (corners) {
        const auto corner = [&](int a, int b, double v) {
          if (inside(a, b)) off.emplace_back(unknown(a, b), v);
        };
        corner(i + 1, j + 1, -q * (gr * xr + gt * xt));
        corner(i - 1, j + 1, q * (gl * xl + gt * xt));
        corner(i - 1, j - 1, -q * (gl * xl + gb * xb));
        corner(i + 1, j - 1, q * (gr * xr + gb * xb));
      }
      store.add(n, n, diag);
      for (const auto& [c, v] : off) store.add(n, c, v);
    }
}

void write_potential() {
  const auto& i2 = workjexi2;
  const int ni = i2.IRMAX - i2.IRMIN + 1;
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i)
      workkind2.PHI(i, j) = potential_store.x[static_cast<std::size_t>((j - i2.IZMIN) * ni + (i - i2.IRMIN))];
}

// Potential solve without the electron momentum equation: false when it
// failed on an attempt before the caller's last.
bool potential_step(int type, int ITRY, int NTRY) {
  auto& wp = workpotential;
  wp.NSPARSEITER = 0;
  for (int attempt = 1;; ++attempt) {
    assemble_potential();
    const SparseSolve r = solve(2, type);
    if (r.ierr != 0 && ITRY < NTRY) return false;
    write_potential();
    wp.NSPARSEITER += r.iter;
    if (attempts_end(r, type, attempt, " ***POTDC IERR_DSLUCS = 2 *******")) return true;
  }
}

// What a field step writes (over the mesh, and the sub-cells when split),
// kept to be put back when the step is repeated.
struct FieldCopy {
  std::vector<double> kept;
  // Copies the fields in (keep) or back out.
  void transfer(bool keep, bool subcells, const MaxwellStepArrays& a) {
    const auto& i2 = workjexi2;
    const auto& f = work_maxwelli;
    std::size_t k = 0;
    const auto move = [&](auto& live, int ilo, int ihi, int jlo, int jhi) {
      for (int j = jlo; j <= jhi; ++j)
        for (int i = ilo; i <= ihi; ++i, ++k) {
          if (keep)
            kept[k] = live(i, j);
          else
            live(i, j) = kept[k];
        }
    };
    const std::size_t mesh = static_cast<std::size_t>(i2.IRMAX - i2.IRMIN + 1) * (i2.IZMAX - i2.IZMIN + 1);
    const std::size_t sub =
        subcells ? static_cast<std::size_t>(f.IRMAX_S - f.IRMIN_S + 1) * (f.IZMAX_S - f.IZMIN_S + 1) : 0;
    if (keep) kept.resize(3 * (mesh + sub));
    for (auto* v : {&a.E1_MAXWELL, &a.E2_MAXWELL, &a.HTHETA_MAXWELL}) move(*v, i2.IRMIN, i2.IRMAX, i2.IZMIN, i2.IZMAX);
    if (!subcells) return;
    for (auto* v : {&a.E1_SUB, &a.E2_SUB, &a.HTHETA_SUB}) move(*v, f.IRMIN_S, f.IRMAX_S, f.IZMIN_S, f.IZMAX_S);
  }
};

}  // namespace

void compute_emfields() {
  const auto& i2 = workjexi2;
  const auto& f = work_maxwelli;
  const auto& d = work_maxwelldp1;
  auto& wp = workpotential;
  const auto& phi = workkind2.PHI;
  for (int j = i2.IZMIN; j <= i2.IZMAX - 1; ++j)
    for (int i = 1; i <= i2.IRMAX - 1; ++i) {
      wp.EFR(i, j) = std::max(f.IER_ACTIVE(i, j), f.ICABLE_RSRC(i, j)) * d.E1_MAXWELL(i, j) -
                     (phi(i + 1, j) - phi(i, j)) / fr(workjexr2.DRC(i));
      wp.EFZ(i, j) = std::max(f.IEZ_ACTIVE(i, j), f.ICABLE_ZSRC(i, j)) * d.E2_MAXWELL(i, j) -
                     (phi(i, j + 1) - phi(i, j)) / fr(workjexr2.DZC(j));
    }
  maxwell_flux_density();
}

const SparseStore& maxwell_system(int system) { return system == 1 ? field_store : potential_store; }

void maxwell_sparse_solver(int& IFAIL_STEP, int ITRY_STEP, int NTRY_STEP) {
  trace_call("maxwell_sparse_solver");
  const int type = workjexi4.IPOISSON_SPARSE_TYPE;
  check_poisson_sparse_type(type);
  const auto& i2 = workjexi2;
  const auto& d = work_maxwelldp1;
  const MaxwellStepArrays fields = maxwell_step_arrays();
  const double dt = workkind3.DTSTEP;
  const bool split = i2.IRSPLIT_MAX > 1 || i2.IZSPLIT_MAX > 1;

  // A step that must be repeated leaves the fields as they were.
  static FieldCopy before;
  before.transfer(true, split, fields);
  const auto fail = [&] {
    before.transfer(false, split, fields);
    workpotential.NSPARSEITER = 0;
    IFAIL_STEP = 1;
  };

  if (split) {
    auto m = subcell_mesh(fields);
    if (!field_step(m, type, ITRY_STEP, NTRY_STEP, dt)) return fail();
    maxwell_cells_from_subcells();
  } else {
    auto m = cell_mesh(fields);
    if (!field_step(m, type, ITRY_STEP, NTRY_STEP, dt)) return fail();
  }

  // The electron momentum rows accelerate the electrons by the new wave
  // field and the gradient of the potential of the step before.
  if (workkini1.IEMOM_ON == 1) {
    static PotentialArray<double> field_r, field_z;
    const auto& phi_old = d.PHI_MW;
    for (int j = 1; j <= std::min(workjexi1.IZBINS, IMESHZDIM); ++j)
      for (int i = 1; i <= std::min(workjexi1.IRBINS, IMESHRDIM); ++i) {
        field_r(i, j) = d.E1_MAXWELL(i, j) - (phi_old(i + 1, j) - phi_old(i, j)) / fr(workjexr2.DRC(i));
        field_z(i, j) = d.E2_MAXWELL(i, j) - (phi_old(i, j + 1) - phi_old(i, j)) / fr(workjexr2.DZC(j));
      }
    if (!emom_coupled_solve(ITRY_STEP, NTRY_STEP, field_r, field_z, " ***POTDC IERR_DSLUCS = 2 *******"))
      return fail();
  } else if (!potential_step(type, ITRY_STEP, NTRY_STEP)) {
    return fail();
  }

  // The new level becomes the old level of the next step.
  maxwell_keep_level(workkind2.PHI, split);
  // The floor belongs to fluxes this step solved for: without the electron
  // momentum unknowns the stored fluxes are the last electron update's, which
  // the energy equation reads; clipping them there would stop the heat of
  // the electrons leaving a nearly empty node while the electrons still go.
  if (workkini1.IEMOM_ON == 1) electron_density_floor();
  compute_emfields();
}

}  // namespace duvo
