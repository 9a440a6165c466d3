// The potential equation solved as one sparse linear system: every node of
// the mesh box is a variable (held nodes by identity rows), the solved nodes
// carry PHI(P) - sum CPHI_d PHI(d) = SORSRC with the relaxation factor divided
// out. With implicit electrons the system also carries the electron density
// of every node of the implicit region (variables PHI/SPHI and n/SDEN), the
// continuity rows formed by eimplicit_electrons, and is solved in up to five
// passes re-linearised around the latest solution.
// The solver is chosen by IPOISSON_SPARSE_TYPE (cf/sparse_store.h).
#include <algorithm>
#include <string>
#include <vector>

#include "cf/level_correction.h"
#include "multigrid/multigrid.h"
#include "cf/potential.h"
#include "cf/potential_detail.h"
#include "common/messages.h"
#include "dsos/column_format.h"
#include "dsos/dslucs.h"
#include "cf/sparse_store.h"
#include "chem/heavy_species.h"
#include "potential_arrays.h"
#include "state_registry.h"
#include "work_eimplicit.h"
#include "workchem.h"
#include "workkin.h"
#include "workjexd2.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "common/constants.h"
#include "services/electron_species.h"

namespace duvo {

namespace {

// Numbering of the variables, built on the first call of a run.
int icall_sparse = 0;
int kmatrix1 = 0;
int direct_calls = 0;
int kmatrix2 = 0;
PotentialArray<int> imap_sparse;
// Electron-density variables of the coupled system (implicit electrons).
NodeArray<int> imape_sparse;
// Triads, right-hand side, solution and solver work space, sized from N and
// NELT of the system at hand and kept for the next call.
SparseStore store;
// The plasma nodes and the weights of their rows in the charge balance that
// sets the start's level (correct_plasma_level).
std::vector<unsigned char> level_set;
std::vector<double> level_weight;
// The potential rows along the diagonals of the box's numbering, the links
// of the last of them, and whether dslucs takes those along its diagonals.
FivePointMatrix five;
std::vector<unsigned char> five_links_seen;
bool five_links_fit = false;
DUVO_STATE_RESET(poisson_sparse_saved, [] {
  icall_sparse = kmatrix1 = kmatrix2 = direct_calls = 0;
  store = SparseStore{};
  level_set = {};
  level_weight = {};
  five = FivePointMatrix{};
  five_links_seen = {};
  five_links_fit = false;
})

bool nine_point() { return workkini1.ICROSS_ON == 1 || workkini1.ITAVEK_ACT == 3; }

// Multiplies the normalised coefficients and source of the interior nodes by
// f (1/ALPHASOR takes the relaxation factor out, ALPHASOR puts it back).
void scale_relaxation_factor(double f) {
  const auto& i2 = workjexi2;
  auto& k2 = workkind2;
  const bool nine = nine_point();
  for (int j = i2.IZMIN + 1; j <= i2.IZMAX - 1; ++j)
    for (int i = 1; i <= i2.IRMAX - 1; ++i) {
      potential_detail::scale_direct(i, j, f);
      k2.SORSRC(i, j) *= f;
      if (nine) potential_detail::scale_corners(i, j, f);
    }
}

// The solve works on the equation without the relaxation factor; the factor
// is put back when it returns, so that coefficients a later step keeps (the
// electrostatic set-up values) are not divided again and again.
struct WithoutRelaxationFactor {
  double alpha = static_cast<double>(workjexr4.ALPHASOR);
  WithoutRelaxationFactor() { scale_relaxation_factor(1.0 / alpha); }
  ~WithoutRelaxationFactor() { scale_relaxation_factor(alpha); }
  WithoutRelaxationFactor(const WithoutRelaxationFactor&) = delete;
  WithoutRelaxationFactor& operator=(const WithoutRelaxationFactor&) = delete;
};

void number_variables() {
  const auto& i2 = workjexi2;
  int n = 0;
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) imap_sparse(i, j) = ++n;
  kmatrix1 = n;
  const int nr = std::min(workjexi1.IRBINS, IMESHRDIM), nz = std::min(workjexi1.IZBINS, IMESHZDIM);
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) imape_sparse(i, j) = ++n;
  kmatrix2 = n;
  icall_sparse = 1;
}

void add_entry(int row, int col, double v) { store.add(row, col, v); }

// Which of the south, west, east and north neighbours of node (i, j) take an
// entry in an electron row: inside the species mesh for a density column,
// inside the box for a potential column.
struct NeighbourGuards {
  bool s, w, e, n;
};
NeighbourGuards neighbour_guards(int i, int j, int nr, int nz, bool density) {
  const auto& i2 = workjexi2;
  if (density) return {j != 1, i != 1, i != nr, j != nz};
  return {j != i2.IZMIN, i != i2.IRMIN, i != i2.IRMAX, j != i2.IZMAX};
}

// The continuity rows of the electron variables x = n / SDEN (the rows of
// the implicit electron solver divided by SPHI), and their coupling into
// the potential rows. Each neighbour entry is the face weight with its sign
// in the divergence times the derivative plane of that face whose stencil
// node is the neighbour; a face whose guard fails contributes nothing.
void assemble_electrons(bool nine) {
  const auto& i1 = workjexi1;
  const auto& k1 = workkind1;
  const auto& w = work_eimplicitr;
  const auto& wi = work_eimpliciti;
  const int nr = std::min(i1.IRBINS, IMESHRDIM), nz = std::min(i1.IZBINS, IMESHZDIM);
  const double dt = workkind3.DTSTEP;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i)
      if (wi.IEIMPNODE(i, j) == 1) add_entry(imap_sparse(i, j), imape_sparse(i, j), -w.EIMP_CPL(i, j));

  // Density columns (first) and potential columns (second pass).
  for (int pass = 0; pass < 2; ++pass) {
    const bool density = pass == 0;
    const auto& R = density ? w.EIMP_DFRDN : w.EIMP_DFRDP;
    const auto& Z = density ? w.EIMP_DFZDN : w.EIMP_DFZDP;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        const int m = imape_sparse(i, j);
        if (density) {
          store.x[m - 1] = (wi.IWALLE(i, j) == 1 ? w.EIMP_RHS(i, j) : workchemd3.DEN(i, j, electron_species())) / w.SDEN;
          store.b[m - 1] = 0.0;
        }
        if (density && wi.IEIMPNODE(i, j) != 1) {
          add_entry(m, m, 1.0);
          continue;
        }
        if (wi.IEIMPNODE(i, j) != 1) continue;
        if (density) store.b[m - 1] = w.EIMP_B(i, j) / w.SPHI;
        const double ip = k1.DIVW_IP(i, j), im = k1.DIVW_IM(i, j), jp = k1.DIVW_JP(i, j), jm = k1.DIVW_JM(i, j);
        const auto col = [&](int a, int b) { return density ? imape_sparse(a, b) : imap_sparse(a, b); };
        const auto [s_ok, w_ok, e_ok, n_ok] = neighbour_guards(i, j, nr, nz, density);
        const std::size_t diag = store.a.size();
        add_entry(m, col(i, j), density ? 1.0 : 0.0);
        if (s_ok) {
          add_entry(m, col(i, j - 1), dt * (-jm * Z(i, j - 1, 5) + ip * R(i, j, 4) - im * R(i - 1, j, 1)));
          store.a[diag] += dt * (-jm * Z(i, j - 1, 2));
        }
        if (w_ok) {
          add_entry(m, col(i - 1, j), dt * (-im * R(i - 1, j, 5) + jp * Z(i, j, 4) - jm * Z(i, j - 1, 1)));
          store.a[diag] += dt * (-im * R(i - 1, j, 2));
        }
        if (e_ok) {
          add_entry(m, col(i + 1, j), dt * (ip * R(i, j, 2) + jp * Z(i, j, 6) - jm * Z(i, j - 1, 3)));
          store.a[diag] += dt * (ip * R(i, j, 5));
        }
        if (n_ok) {
          add_entry(m, col(i, j + 1), dt * (ip * R(i, j, 6) - im * R(i - 1, j, 3) + jp * Z(i, j, 2)));
          store.a[diag] += dt * (jp * Z(i, j, 5));
        }
      }
  }
  if (!nine) return;
  for (int pass = 0; pass < 2; ++pass) {
    const bool density = pass == 0;
    const auto& R = density ? w.EIMP_DFRDN : w.EIMP_DFRDP;
    const auto& Z = density ? w.EIMP_DFZDN : w.EIMP_DFZDP;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        if (wi.IEIMPNODE(i, j) != 1) continue;
        const int m = imape_sparse(i, j);
        const double ip = k1.DIVW_IP(i, j), im = k1.DIVW_IM(i, j), jp = k1.DIVW_JP(i, j), jm = k1.DIVW_JM(i, j);
        const auto col = [&](int a, int b) { return density ? imape_sparse(a, b) : imap_sparse(a, b); };
        const auto [s_ok, w_ok, e_ok, n_ok] = neighbour_guards(i, j, nr, nz, density);
        if (s_ok && w_ok) add_entry(m, col(i - 1, j - 1), dt * (-im * R(i - 1, j, 4) - jm * Z(i, j - 1, 4)));
        if (s_ok && e_ok) add_entry(m, col(i + 1, j - 1), dt * (ip * R(i, j, 1) - jm * Z(i, j - 1, 6)));
        if (n_ok && w_ok) add_entry(m, col(i - 1, j + 1), dt * (jp * Z(i, j, 1) - im * R(i - 1, j, 6)));
        if (n_ok && e_ok) add_entry(m, col(i + 1, j + 1), dt * (ip * R(i, j, 3) + jp * Z(i, j, 3)));
      }
  }
}

// The rows of the potential variables, in triad form (1-based indices), and
// with implicit electrons the electron rows; the potential variables are
// then PHI / SPHI.
void assemble(bool coupled) {
  const auto& i2 = workjexi2;
  const auto& k2 = workkind2;
  const auto& wg = workglobal;
  const bool nine = nine_point();
  const int n = coupled ? kmatrix2 : kmatrix1;
  const double s = coupled ? work_eimplicitr.SPHI : 1.0;
  // At most five entries per row, nine with the corner neighbours.
  const std::size_t capacity = static_cast<std::size_t>(n) * (nine ? 9 : 5);
  store.start(n, capacity);
  const auto entry = add_entry;
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
      const int r = imap_sparse(i, j);
      store.x[r - 1] = k2.PHI(i, j) / s;
      if (wg.ISTENCIL(i, j) == 0) {
        store.b[r - 1] = k2.PHI(i, j) / s;
        entry(r, r, 1.0);
        continue;
      }
      store.b[r - 1] = k2.SORSRC(i, j) / s;
      if (j > i2.IZMIN) entry(r, imap_sparse(i, j - 1), -k2.CPHI_JM(i, j));
      if (i > i2.IRMIN) entry(r, imap_sparse(i - 1, j), -k2.CPHI_IM(i, j));
      entry(r, r, 1.0);
      if (i < i2.IRMAX) entry(r, imap_sparse(i + 1, j), -k2.CPHI_IP(i, j));
      if (j < i2.IZMAX) entry(r, imap_sparse(i, j + 1), -k2.CPHI_JP(i, j));
    }
  if (nine) {
    for (int j = 1; j <= workjexi1.IZBINS; ++j)
      for (int i = 1; i <= workjexi1.IRBINS; ++i) {
        if (wg.ISTENCIL(i, j) != 1) continue;
        const int r = imap_sparse(i, j);
        if (j > i2.IZMIN) {
          if (i > i2.IRMIN) entry(r, imap_sparse(i - 1, j - 1), -wg.CPHI_IMJM(i, j));
          if (i < i2.IRMAX) entry(r, imap_sparse(i + 1, j - 1), -wg.CPHI_IPJM(i, j));
        }
        if (j < i2.IZMAX) {
          if (i > i2.IRMIN) entry(r, imap_sparse(i - 1, j + 1), -wg.CPHI_IMJP(i, j));
          if (i < i2.IRMAX) entry(r, imap_sparse(i + 1, j + 1), -wg.CPHI_IPJP(i, j));
        }
      }
  }
  if (coupled) assemble_electrons(nine);
}

// The potential rows of the 5-point stencil along the diagonals of the
// box's numbering (dsos/dslucs.h), the start and right-hand side, and the
// plasma's weights of correct_plasma_level: the values assemble puts in
// the triads, in their places. False when dslucs would not take the
// pattern along its diagonals.
bool assemble_five_point() {
  using M = FivePointMatrix;
  const auto& i2 = workjexi2;
  const auto& k2 = workkind2;
  const int n = kmatrix1, m = i2.IRMAX - i2.IRMIN + 1;
  const std::size_t N = static_cast<std::size_t>(n);
  five.n = n;
  five.m = m;
  five.diag.resize(5 * N);
  five.links.resize(N);
  store.b.resize(N);
  store.x.resize(N);
  level_set.resize(N);
  level_weight.resize(N);
  double* __restrict south = five.diag.data();
  double* __restrict west = south + N;
  double* __restrict centre = west + N;
  double* __restrict east = centre + N;
  double* __restrict north = east + N;
  double* __restrict x = store.x.data();
  double* __restrict b = store.b.data();
  unsigned char* __restrict links = five.links.data();
  unsigned char* __restrict set = level_set.data();
  double* __restrict weight = level_weight.data();
  // By mesh rows: the box's numbering runs along i, as the arrays do.
  const int i0 = i2.IRMIN;  // first column of every row
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j) {
    const std::size_t r0 = static_cast<std::size_t>(imap_sparse(i0, j) - 1);
    const double* phi = &k2.PHI(i0, j);
    const double* src = &k2.SORSRC(i0, j);
    const double* cjm = &k2.CPHI_JM(i0, j);
    const double* cim = &k2.CPHI_IM(i0, j);
    const double* cip = &k2.CPHI_IP(i0, j);
    const double* cjp = &k2.CPHI_JP(i0, j);
    const double* cc = &k2.CPHI_C(i0, j);
    const int* stencil = &workglobal.ISTENCIL(i0, j);
    const int* in_plasma = &workjexi1.IPLASMA(i0, j);
    const float* volc = &workjexr2.VOLC(i0, j);
    const bool s_ok = j > i2.IZMIN, n_ok = j < i2.IZMAX;
    // The couplings, then the rest: two short loops keep their pointers in
    // registers. The row's ends have no west and no east entry.
    for (int k = 0; k < m; ++k) {
      const std::size_t r = r0 + static_cast<std::size_t>(k);
      const bool solved = stencil[k] != 0;
      south[r] = solved && s_ok ? -cjm[k] : 0.0;
      west[r] = solved ? -cim[k] : 0.0;
      east[r] = solved ? -cip[k] : 0.0;
      north[r] = solved && n_ok ? -cjp[k] : 0.0;
    }
    west[r0] = 0.0;
    east[r0 + static_cast<std::size_t>(m - 1)] = 0.0;
    const unsigned char inner = static_cast<unsigned char>((s_ok ? M::kSouth : 0) | M::kWest | M::kEast | (n_ok ? M::kNorth : 0));
    for (int k = 0; k < m; ++k) {
      const std::size_t r = r0 + static_cast<std::size_t>(k);
      const bool solved = stencil[k] != 0;
      x[r] = phi[k];
      b[r] = solved ? src[k] : phi[k];
      centre[r] = 1.0;
      links[r] = solved ? inner : 0;
      const bool plasma = solved && in_plasma[k] == 1;
      set[r] = plasma ? 1 : 0;
      weight[r] = plasma ? static_cast<double>(volc[k]) * cc[k] : 0.0;
    }
    links[r0] &= static_cast<unsigned char>(~M::kWest);
    links[r0 + static_cast<std::size_t>(m - 1)] &= static_cast<unsigned char>(~M::kEast);
  }
  if (five.links != five_links_seen) {
    five_links_seen = five.links;
    five_links_fit = five_point_fits(five);
  }
  return five_links_fit;
}

// Moves the start (the potential of the step before) by one level over the
// solved plasma nodes, the level at which the plasma's charge balances the
// current through its edge. Inside the plasma every row sums to zero and the
// level is held only by the rows at the sheath edge: a change of the charge
// or of the conductivities shifts the whole plasma, a smooth mode the
// incomplete LU damps slowly. A row times VOLC CPHI_C (the cell volume and
// the undivided diagonal) is the cell's integrated Gauss law: summed over the
// plasma the flux between plasma cells cancels and what is left is the
// charge against the current leaving the plasma, so the weighted residual
// summed over the plasma fixes the level (cf/level_correction.h). The rows
// are taken before their conversion to columns.
void correct_plasma_level() {
  const auto& i2 = workjexi2;
  const std::size_t n = store.x.size();
  level_set.assign(n, 0);
  level_weight.assign(n, 0.0);
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
      if (workglobal.ISTENCIL(i, j) == 0 || workjexi1.IPLASMA(i, j) != 1) continue;
      const std::size_t r = static_cast<std::size_t>(imap_sparse(i, j) - 1);
      level_set[r] = 1;
      level_weight[r] = static_cast<double>(workjexr2.VOLC(i, j)) * workkind2.CPHI_C(i, j);
    }
  coarse_correct(store.ia, store.ja, store.a, store.b, store.x, CoarseSpace{level_set, level_weight});
}

// The solve of type 1 on the rows along their diagonals, from the start
// moved to the plasma's level; false (nothing solved) when dslucs would not
// take the pattern along its diagonals.
bool solve_along_diagonals(int itmax, SparseSolve& r) {
  if (!assemble_five_point()) return false;
  coarse_correct(five, store.b, store.x, CoarseSpace{level_set, level_weight});
  double tol = workjexd2.DSLUCS_TOL, err = 0.0;
  store.rwork.resize(8 * store.x.size());
  dslucs_five_point(five, store.b, store.x, tol, itmax, r.iter, err, r.ierr, store.rwork);
  return true;
}

// Rebuilds the coefficients and the electron rows around the latest
// solution, for another pass of the coupled solve (the relaxation factor
// divided out again).
void relinearise() {
  compute_tarsels();
  switch (workkini1.ITAVEK_ACT) {
    case 0: eimplicit_0(); break;
    case 1: eimplicit(); break;
    case 2: eimplicit_sg(); break;
    case 3: eimplicit_bf(); break;
    default: break;
  }
  eimplicit_electrons(1);
  scale_relaxation_factor(1.0 / static_cast<double>(workjexr4.ALPHASOR));
}

}  // namespace

void check_poisson_sparse_type(int type) {
  if (type >= 1 && type <= 4) return;
  stop_with_message(Sink::ReportFirst,
                    {"", "**** ERROR ****",
                     "     IPOISSON_SPARSE_TYPE = " + std::to_string(type) + " which is not allowed.",
                     "     IPOISSON_SPARSE_TYPE must be 1, 2, 3 or 4.", ""});
}

void poisson_sparse(int& IFAIL, int NTRY, int NTRYMAX) {
  const SpeciesDensityView dv = species_density_view();
  const auto& i2 = workjexi2;
  const int type = workjexi4.IPOISSON_SPARSE_TYPE;
  check_poisson_sparse_type(type);
  // The coupled potential and electron-density system belongs to the
  // implicit electron solver.
  if (workkini1.IEIMPLICIT_ON == 1) eimplicit_electrons(1);

  const WithoutRelaxationFactor unscaled;
  if (workjexi4.ISOR_MULTIGRID == 1 && nine_point()) {
    if (!solve_mg(1.0, 4) && NTRY < NTRYMAX) IFAIL = 1;
    compute_tarsels();
    return;
  }

  if (icall_sparse == 0) number_variables();
  workpotential.NSPARSEITER = 0;
  const bool coupled = workkini1.IEIMPLICIT_ON == 1;
  const int e = electron_species();
  const int nr = std::min(workjexi1.IRBINS, IMESHRDIM), nz = std::min(workjexi1.IZBINS, IMESHZDIM);
  if (coupled)
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) dv.DENPREV(i, j, e) = dv.DEN(i, j, e);
  // With implicit electrons up to five passes, each re-linearised around the
  // solution of the one before, while the iterative solver reaches its limit.
  const int npass = coupled ? 5 : 1;
  const int itmax = coupled ? 2000 / npass : 500;
  // The 5-point potential rows for dslucs go along their diagonals, unless
  // dslucs would not take their pattern so.
  const bool along_diagonals = !coupled && type == 1 && !nine_point();
  for (int pass = 1;; ++pass) {
    SparseSolve r;
    if (!along_diagonals || !solve_along_diagonals(itmax, r)) {
      assemble(coupled);
      if (!coupled && (type == 1 || type == 2)) correct_plasma_level();
      // The iterative solvers read column format; the potential rows give
      // each column its diagonal once, so the triads convert in one pass.
      if (!coupled && (type == 1 || type == 2))
        triads_to_columns(static_cast<int>(store.b.size()), static_cast<int>(store.a.size()), store.ia, store.ja,
                          store.a);
      r = solve_sparse_store(store, type, workjexd2.DSLUCS_TOL, itmax, 10, direct_calls == 0 ? 0 : 1);
    }
    if (type == 4) ++direct_calls;
    const int ierr = r.ierr;
    if (ierr != 0 && NTRY < NTRYMAX) {
      IFAIL = 1;
      return;
    }
    const double s = coupled ? work_eimplicitr.SPHI : 1.0;
    for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
      for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) workkind2.PHI(i, j) = s * store.x[imap_sparse(i, j) - 1];
    if (coupled) {
      const auto& wi = work_eimpliciti;
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i) {
          const double ne = work_eimplicitr.SDEN * store.x[imape_sparse(i, j) - 1];
          dv.DEN(i, j, e) = std::max(0.0, workjexi1.IPLASMA(i, j) * ne);
          work_eimplicitr.EIMP_RHS(i, j) = wi.IWALLE(i, j) * ne;
          if (wi.IWALLE(i, j) == 1) workpotential.RHO(i, j) = workjexi1.ICHARGE(e) * constants::ECHARGE * ne / constants::EPS0;
        }
    }
    workpotential.NSPARSEITER += r.iter;
    if ((type == 1 || type == 2) && ierr == 2 && pass < npass) {
      relinearise();
      continue;
    }
    count_potential_solve(ierr == 0);
    report_sparse_error(r, type, itmax, npass);
    break;
  }
  compute_tarsels();
}

}  // namespace duvo
