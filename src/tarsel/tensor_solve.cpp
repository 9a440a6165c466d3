// The tensor field equations of one coil set solved either as one sparse
// system by conjugate gradients, in passes with the absorbing cells updated
// between them (with the electrostatic correction: the field and its
// potential together, by a direct banded solve), or by point
// over-relaxation of the three components, coupled to the antenna circuit.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "common/fortran_format.h"
#include "common/messages.h"
#include "tarsel/tensor_state.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr5.h"
#include "workjexr7.h"
#include "worktarsel.h"
#include "common/constants.h"

namespace duvo {

namespace {

constexpr double kSparseTolerance = 1.0e-6;
constexpr int kSparsePassesWithUpdates = 10;
constexpr int kSweepsPerBlock = 50;
constexpr int kMaxBlocks = 400;
constexpr float kTolerance = 1.0e-6f;
constexpr int kPassingBlocks = 3;
constexpr int kCircuitFirstTest = 1101;   // no convergence test before this sweep with the circuit model
constexpr int kCircuitLastSweep = 6000;   // no circuit coupling after this sweep
constexpr int kRescaleFrom = 1000;        // first rescale of the drive to the requested power
constexpr int kRescaleEvery = 250;

// Solves M y = x in place (Gaussian elimination with partial pivoting);
// false for a singular M.
bool solve_3x3(cplx (&M)[3][3], cplx (&x)[3]) {
  for (int k = 0; k < 3; ++k) {
    int p = k;
    for (int r = k + 1; r < 3; ++r)
      if (std::abs(M[r][k]) > std::abs(M[p][k])) p = r;
    if (M[p][k] == 0.0) return false;
    if (p != k) {
      for (int c = 0; c < 3; ++c) std::swap(M[k][c], M[p][c]);
      std::swap(x[k], x[p]);
    }
    for (int r = k + 1; r < 3; ++r) {
      const cplx f = M[r][k] / M[k][k];
      for (int c = k; c < 3; ++c) M[r][c] -= f * M[k][c];
      x[r] -= f * x[k];
    }
  }
  for (int k = 2; k >= 0; --k) {
    for (int c = k + 1; c < 3; ++c) x[k] -= M[k][c] * x[c];
    x[k] /= M[k][k];
  }
  return true;
}

bool electrostatic_correction() {
  const Workjexi2& i2 = workjexi2;
  return i2.IEF_STATIC > 0 && i2.ITER >= i2.IEF_STATIC && i2.ITER > 1;
}

// The fluid-mesh cells, clamped to the RF arrays.
int fluid_columns() { return std::clamp(workjexi1.IRBINS, 0, kRfIHi); }
int fluid_rows() { return std::clamp(workjexi1.IZBINS, 0, kRfJHi); }

void absorbers_into_vector() {
  TensorWork& t = tensor_work;
  const Worktarseli1& t1 = worktarseli1;
  for (int p = 1; p <= std::clamp(t1.NABS, 0, kAbsorberDim); ++p) {
    const int d = t.NODET(t1.IABSDST(p), t1.JABSDST(p)), s = t.NODET(t1.IABSSRC(p), t1.JABSSRC(p));
    if (d < 1 || s < 1) continue;  // a pair outside the window
    t.IMASKT(t1.IABSDST(p), t1.JABSDST(p)) = 0;
    for (int c = 0; c < t.NCOMPT; ++c) {
      const int o = c * t.NNODET;
      t.XSP(o + d) = t.BSP(o + d) = t.XSP(o + s);
    }
  }
}

// --- Electrostatic correction ---------------------------------------------------
//
// The components are solved with the vector Laplacian, which is -curl curl E
// only for a field without divergence. In a plasma the tensor current has a
// divergence, and the charge it leaves sets up an electrostatic field that
// the equations do not hold. The field is split as E = E_A - grad phi with
// div E_A = 0:
//   L E_A + i omega mu0 sigma_c grad phi = b,
//   div (sigma_c grad phi) - div (sigma_c E_A) = 0,
// sigma_c = SIGTEN + i omega eps0 eps_r the conduction and displacement
// current of the cell, so that the total current sigma_c E has no divergence
// in the plasma; no current crosses the edge of the plasma (the sheath
// blocks it). The two are solved together, directly: solved in turn, pass
// after pass, they diverge in a magnetised plasma (the Hall current of the
// electrostatic field drives an azimuthal field whose own current leaves
// more charge than the last).

constexpr double kEps0 = constants::EPS0;  // F/cm

// The cells of the potential: plasma cells of the fluid mesh in the window.
struct PotentialCells {
  SweepWindow win;
  int i0, i1, j0, j1;
  bool axis;  // cylindrical: the first window column is the axis
  bool in(int i, int j) const {
    return i >= i0 && i <= i1 && j >= j0 && j <= j1 && workjexi1.IPLASMA(i, j) == 1;
  }
};

PotentialCells potential_cells() {
  PotentialCells g;
  g.win = mesh_window();
  g.i0 = std::max(1, g.win.i0);
  g.i1 = std::min(fluid_columns(), g.win.i1);
  g.j0 = std::max(1, g.win.j0);
  g.j1 = std::min(fluid_rows(), g.win.j1);
  g.axis = workjexi2.IXZ == 0;
  return g;
}

// Conduction and displacement current coefficient (k, l) of cell (i, j).
cplx current_coefficient(int k, int l, int i, int j) {
  cplx s = worktarselp1.SIGTEN(k, l, i, j);
  if (k == l) s += cplx(0.0, static_cast<double>(tarsel_saved.OMEGA) * kEps0 * workjexr7.EPSR(i, j));
  return s;
}

// Cell-centre coordinate along direction d (0 = r, 1 = z).
double coordinate(int d, int i, int j) {
  return d == 0 ? static_cast<double>(workjexr2.RNODE(i)) : static_cast<double>(workjexr2.ZNODE(j));
}

// The derivative of the potential along d at a cell as a sum of at most two
// terms c phi(i + di, j + dj): central inside the plasma, one-sided at its
// edge, none on the axis (no radial field there) or at an isolated cell.
struct Term {
  int di, dj;
  double c;
};
int derivative_terms(const PotentialCells& g, int d, int i, int j, Term out[2]) {
  if (d == 0 && g.axis && i == g.win.i0) return 0;
  const int di = d == 0 ? 1 : 0, dj = 1 - di;
  const bool up = g.in(i + di, j + dj), down = g.in(i - di, j - dj);
  if (!up && !down) return 0;
  const int ua = up ? 1 : 0, da = down ? -1 : 0;
  const double h = coordinate(d, i + ua * di, j + ua * dj) - coordinate(d, i + da * di, j + da * dj);
  out[0] = {ua * di, ua * dj, 1.0 / h};
  out[1] = {da * di, da * dj, -1.0 / h};
  return 2;
}

// Face of cell (i, j) towards direction d and side s (+1 or -1): its area
// over the cell's volume, with the sign of the outward normal.
double face_factor(int d, int s, int i, int j) {
  const TarselWork& w = tarsel_work;
  if (d == 0) return s > 0 ? static_cast<double>(w.FACEE(i, j)) : -static_cast<double>(w.FACEW(i, j));
  return s > 0 ? static_cast<double>(w.FACEN(i, j)) : -static_cast<double>(w.FACES(i, j));
}

// A banded complex matrix factored by Gaussian elimination with partial
// pivoting; row r holds columns r - kl .. r + ku + kl.
struct BandSystem {
  int n = 0, kl = 0, ku = 0, width = 0;
  std::vector<cplx> band;
  std::vector<int> pivot;
  void reset(int size, int lower, int upper) {
    n = size;
    kl = lower;
    ku = upper;
    width = 2 * kl + ku + 1;
    band.assign(static_cast<std::size_t>(n) * width, cplx(0.0));
    pivot.assign(static_cast<std::size_t>(n), 0);
  }
  cplx& at(int r, int c) { return band[static_cast<std::size_t>(r) * width + (c - r + kl)]; }
  // False for a singular matrix.
  bool factor() {
    for (int c = 0; c < n; ++c) {
      const int last = std::min(n - 1, c + kl), right = std::min(n - 1, c + ku + kl);
      int p = c;
      for (int r = c + 1; r <= last; ++r)
        if (std::abs(at(r, c)) > std::abs(at(p, c))) p = r;
      pivot[c] = p;
      if (p != c)
        for (int q = c; q <= right; ++q) std::swap(at(p, q), at(c, q));
      const cplx d = at(c, c);
      if (d == 0.0) return false;
      for (int r = c + 1; r <= last; ++r) {
        const cplx l = at(r, c) / d;
        if (l == 0.0) continue;
        at(r, c) = l;
        for (int q = c + 1; q <= right; ++q) at(r, q) -= l * at(c, q);
      }
    }
    return true;
  }
  void solve(std::vector<cplx>& x) {
    for (int c = 0; c < n; ++c) {
      std::swap(x[c], x[pivot[c]]);
      for (int r = c + 1; r <= std::min(n - 1, c + kl); ++r) x[r] -= at(r, c) * x[c];
    }
    for (int c = n - 1; c >= 0; --c) {
      cplx v = x[c];
      for (int q = c + 1; q <= std::min(n - 1, c + ku + kl); ++q) v -= at(c, q) * x[q];
      x[c] = v / at(c, c);
    }
  }
};

// Unknown c (1 = E_r, 2 = E_theta, 3 = E_z, 4 = phi) of node k, the four of
// a node together: a cell's neighbours lie within 4 (NROWT + 1) + 3.
int unknown(int k, int c) { return 4 * (k - 1) + c - 1; }

// The coupled system of the field E_A and the potential over the window,
// factored once per coil set. The field rows are those of the sparse
// operator (an identity row at a node without equation, with its coupling
// terms) plus the current of the electrostatic field; the potential rows
// are div (sigma_c (grad phi - E_A)) per unit volume at a plasma cell, phi =
// 0 elsewhere and at one cell of each connected plasma (without a current
// through the plasma's edge only the gradient is fixed). A face current
// uses the mean coefficient and the mean field of its two cells, the compact
// difference across the face and the mean of the two cells' derivatives
// along it.
bool coupled_setup(BandSystem& sys) {
  TensorWork& t = tensor_work;
  const TarselWork& w = tarsel_work;
  const Workjexi2& i2 = workjexi2;
  const auto& S = worktarselp1.SIGTEN;
  const PotentialCells g = potential_cells();
  const int n = t.NNODET, row = t.NROWT;
  const int reach = 4 * (row + 1) + 3;
  sys.reset(4 * n, reach, reach);
  // One pinned cell per connected plasma (four-neighbour flood fill).
  std::vector<char> seen(static_cast<std::size_t>(n), 0), pinned(static_cast<std::size_t>(n), 0);
  std::vector<int> stack;
  for (int k = 1; k <= n; ++k) {
    if (seen[k - 1] || !g.in(t.ILISTT(k), t.JLISTT(k))) continue;
    pinned[k - 1] = seen[k - 1] = 1;
    stack.assign(1, k);
    while (!stack.empty()) {
      const int c = stack.back();
      stack.pop_back();
      const int i = t.ILISTT(c), j = t.JLISTT(c);
      const int nb[4][2] = {{i + 1, j}, {i - 1, j}, {i, j + 1}, {i, j - 1}};
      for (const auto& q : nb) {
        if (!g.in(q[0], q[1])) continue;
        const int m = t.NODET(q[0], q[1]);
        if (!seen[m - 1]) {
          seen[m - 1] = 1;
          stack.push_back(m);
        }
      }
    }
  }
  for (int k = 1; k <= n; ++k) {
    const int i = t.ILISTT(k), j = t.JLISTT(k);
    t.PHIST(i, j) = t.DERT(i, j) = t.DEZT(i, j) = 0.0;
    const bool plasma = g.in(i, j);
    // Field rows: the operator of the sparse solve.
    for (int c = 1; c <= 3; ++c) {
      const int r = unknown(k, c);
      if (t.IMASKT(i, j) == 0) {
        sys.at(r, r) += 1.0;
      } else {
        sys.at(r, r) -= t.DIAGT(c, i, j);
        if (i < i2.IRMAX) sys.at(r, unknown(k + 1, c)) += static_cast<double>(w.CEFE(i, j));
        if (i > i2.IRMIN) sys.at(r, unknown(k - 1, c)) += static_cast<double>(w.CEFW(i, j));
        if (j < i2.IZMAX) sys.at(r, unknown(k + row, c)) += static_cast<double>(w.CEFN(i, j));
        if (j > i2.IZMIN) sys.at(r, unknown(k - row, c)) += static_cast<double>(w.CEFS(i, j));
        // The current of the electrostatic field, i omega mu0 sigma_c grad phi.
        if (plasma)
          for (int d = 0; d < 2; ++d) {
            const cplx f = t.CIWMU * current_coefficient(c, d == 0 ? 1 : 3, i, j);
            Term terms[2];
            for (int q = derivative_terms(g, d, i, j, terms); q-- > 0;)
              sys.at(r, unknown(t.NODET(i + terms[q].di, j + terms[q].dj), 4)) += f * terms[q].c;
          }
      }
      for (int l = 1; l <= 3; ++l)
        if (l != c) sys.at(r, unknown(k, l)) -= t.CIWMU * S(c, l, i, j);
    }
    // Potential row.
    const int r = unknown(k, 4);
    if (!plasma || pinned[k - 1]) {
      sys.at(r, r) = 1.0;
      continue;
    }
    const auto add = [&](int di, int dj, int c, cplx v) { sys.at(r, unknown(t.NODET(i + di, j + dj), c)) += v; };
    for (int d = 0; d < 2; ++d)
      for (int s = -1; s <= 1; s += 2) {
        const int di = d == 0 ? s : 0, dj = d == 0 ? 0 : s;
        if (!g.in(i + di, j + dj)) continue;
        const int nc = d == 0 ? 1 : 3, ac = d == 0 ? 3 : 1;  // normal and tangential components
        const double f = face_factor(d, s, i, j);
        cplx sf[4];
        for (int l = 1; l <= 3; ++l)
          sf[l] = 0.5 * (current_coefficient(nc, l, i, j) + current_coefficient(nc, l, i + di, j + dj));
        const double h = coordinate(d, i + di, j + dj) - coordinate(d, i, j);
        add(di, dj, 4, f * sf[nc] / h);
        add(0, 0, 4, -f * sf[nc] / h);
        Term terms[2];
        for (int q = derivative_terms(g, 1 - d, i, j, terms); q-- > 0;)
          add(terms[q].di, terms[q].dj, 4, 0.5 * f * sf[ac] * terms[q].c);
        for (int q = derivative_terms(g, 1 - d, i + di, j + dj, terms); q-- > 0;)
          add(di + terms[q].di, dj + terms[q].dj, 4, 0.5 * f * sf[ac] * terms[q].c);
        for (int l = 1; l <= 3; ++l) {
          add(0, 0, l, -0.5 * f * sf[l]);
          add(di, dj, l, -0.5 * f * sf[l]);
        }
      }
    if (sys.at(r, r) == 0.0) sys.at(r, r) = 1.0;  // a cell without plasma neighbours
  }
  return sys.factor();
}

// One pass: the field E_A and the potential from the present right-hand
// side; E_A into the solution vector, the electrostatic field -grad phi
// into DERT and DEZT.
void coupled_solve(BandSystem& sys) {
  TensorWork& t = tensor_work;
  const PotentialCells g = potential_cells();
  const int n = t.NNODET;
  std::vector<cplx> x(static_cast<std::size_t>(sys.n), cplx(0.0));
  for (int k = 1; k <= n; ++k)
    for (int c = 1; c <= 3; ++c) x[unknown(k, c)] = t.BSP((c - 1) * n + k);
  sys.solve(x);
  for (int k = 1; k <= n; ++k) {
    for (int c = 1; c <= 3; ++c) t.XSP((c - 1) * n + k) = x[unknown(k, c)];
    t.PHIST(t.ILISTT(k), t.JLISTT(k)) = x[unknown(k, 4)];
  }
  for (int k = 1; k <= n; ++k) {
    const int i = t.ILISTT(k), j = t.JLISTT(k);
    cplx e[2] = {0.0, 0.0};
    if (g.in(i, j))
      for (int d = 0; d < 2; ++d) {
        Term terms[2];
        for (int q = derivative_terms(g, d, i, j, terms); q-- > 0;)
          e[d] -= terms[q].c * t.PHIST(i + terms[q].di, j + terms[q].dj);
      }
    t.DERT(i, j) = e[0];
    t.DEZT(i, j) = e[1];
  }
}

}  // namespace

void tensor_number_nodes(int m) {
  TensorWork& t = tensor_work;
  const Workjexi2& i2 = workjexi2;
  const Worktarselp1& p = worktarselp1;
  const SweepWindow win = mesh_window();
  t.NROWT = win.i1 - win.i0 + 1;
  int k = 0;
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i) {
      ++k;
      t.NODET(i, j) = k;
      t.ILISTT(k) = i;
      t.JLISTT(k) = j;
      t.IMASKT(i, j) = t.IEFMESHT(i, j);
    }
  t.NNODET = k;
  t.NCOMPT = i2.IBFIELD > 0 ? 3 : 1;
  t.IOFF3T = 2 * t.NNODET;
  tensor_saved.NODESTOT = t.NNODET * t.NCOMPT;
  const int th = t.NCOMPT == 1 ? 0 : t.NNODET;  // offset of the theta block
  for (int n = 1; n <= t.NNODET; ++n) {
    const int i = t.ILISTT(n), j = t.JLISTT(n);
    t.XSP(th + n) = p.ETHT(i, j, m);
    t.BSP(th + n) = tensor_source(i, j);
    if (t.NCOMPT == 3) {
      t.XSP(n) = p.ERT(i, j, m);
      t.BSP(n) = 0.0;
      t.XSP(t.IOFF3T + n) = p.EZT(i, j, m);
      t.BSP(t.IOFF3T + n) = 0.0;
    }
    if (i2.IXZ == 0 && i == win.i0) {
      // The axis: no azimuthal or radial field.
      t.IMASKT(i, j) = 0;
      for (int c = 0; c < t.NCOMPT; ++c) t.XSP(c * t.NNODET + n) = t.BSP(c * t.NNODET + n) = 0.0;
    }
  }
  absorbers_into_vector();
  for (int n = 1; n <= tensor_saved.NODESTOT; ++n) t.B0SP(n) = t.BSP(n);
}

void tensor_sparse_solve(int m) {
  TensorWork& t = tensor_work;
  TensorSaved& s = tensor_saved;
  const Workjexi2& i2 = workjexi2;
  tensor_number_nodes(m);
  const bool correction = electrostatic_correction();
  const int passes = worktarseli1.NABS > 0 || correction ? kSparsePassesWithUpdates : 1;
  const bool correct = correction && i2.IBFIELD > 0;
  BandSystem coupled;
  if (correct && !coupled_setup(coupled)) {
    s.IERROR_SPARSE = 4;
    sparse_singular_stop();
  }
  const int n = s.NODESTOT;
  int iters = 0;
  for (int pass = 1; pass <= passes; ++pass) {
    if (correct) {
      coupled_solve(coupled);
      s.IERROR_SPARSE = 0;
      s.RSQ_SPARSE = 0.0;
    } else {
      s.IERROR_SPARSE = -89;
      sparse(&t.BSP(1), n, &t.XSP(1), asub_sparse_1, atsub_sparse_1, s.RSQ_SPARSE, &t.GSP(1), &t.HSP(1), &t.RSP(1),
             &t.QSP(1), iters, kSparseTolerance, 89, s.IERROR_SPARSE, 0);
    }
    for (int k = 1; k <= t.NNODET; ++k) {
      if (t.IMASKT(t.ILISTT(k), t.JLISTT(k)) != 0) continue;
      for (int c = 0; c < t.NCOMPT; ++c) t.XSP(c * t.NNODET + k) = t.BSP(c * t.NNODET + k);
    }
    absorbers_into_vector();
  }
  s.ITERS_SPARSE = iters;
  s.PASSES_SPARSE = passes;
  if (s.IERROR_SPARSE == 3)
    message(Sink::ReportOnly,
            format_lines("(/,/,/,5X,A,I2,A,I6,A,1P,E10.3,A,/,/,/)", "**** TARSEL_SPARSE FOR COIL ", m,
                         " DID NOT CONVERGE AFTER ", iters, " ITERATIONS WITH RSQ=", s.RSQ_SPARSE, " ****"));
  Worktarselp1& p = worktarselp1;
  const int th = t.NCOMPT == 1 ? 0 : t.NNODET;
  for (int k = 1; k <= t.NNODET; ++k) {
    const int i = t.ILISTT(k), j = t.JLISTT(k);
    p.ETHT(i, j, m) = t.XSP(th + k);
    if (t.NCOMPT == 3) {
      // With the correction the field is E_A plus the electrostatic field.
      p.ERT(i, j, m) = t.XSP(k) + (correct ? t.DERT(i, j) : 0.0);
      p.EZT(i, j, m) = t.XSP(t.IOFF3T + k) + (correct ? t.DEZT(i, j) : 0.0);
    }
  }
}

float tensor_relaxation_factor(int n) {
  if (n <= 4000) return 1.3f;
  return std::max(1.3f - static_cast<float>(n - 4001) * 0.29f / 16001.0f, 1.01f);
}

bool tensor_relax(int m) {
  TensorWork& t = tensor_work;
  TarselSaved& s = tarsel_saved;
  const TarselWork& w = tarsel_work;
  const Workjexi2& i2 = workjexi2;
  Worktarselp1& p = worktarselp1;
  const auto& S = p.SIGTEN;
  const SweepWindow win = mesh_window();
  const bool three = i2.IBFIELD != 0;
  const bool circuit_model = workjexi4.ICIRCUIT == 1;
  s.VIN(m) = i2.ITER == 1 ? 1000.0f : s.VINLAST(m);
  s.ITERSTOT = 0;
  s.M = m;
  const int coils = std::clamp(i2.ICOILS, 0, 16);
  for (int k = 1; k <= coils; ++k)
    if (workjexi3.NCOILP(k) == m) s.FREQCOIL(m) = static_cast<float>(workjexd1.FREQC(k));
  const int i0 = i2.IXZ == 1 && i2.ISYM == 1 ? win.i0 : win.i0 + 1;
  FView<cplx, 2> E[3] = {p.ERT.last(m), p.ETHT.last(m), p.EZT.last(m)};
  // The four-neighbour sum of component c, cells outside the window at 0.
  const auto neighbours = [&](int c, int i, int j) {
    const FView<cplx, 2>& e = E[c];
    cplx x = 0.0;
    if (i < win.i1) x += static_cast<double>(w.CEFE(i, j)) * e(i + 1, j);
    if (i > win.i0) x += static_cast<double>(w.CEFW(i, j)) * e(i - 1, j);
    if (j < win.j1) x += static_cast<double>(w.CEFN(i, j)) * e(i, j + 1);
    if (j > win.j0) x += static_cast<double>(w.CEFS(i, j)) * e(i, j - 1);
    return x;
  };
  const Worktarseli1& t1 = worktarseli1;
  const int pairs = std::clamp(t1.NABS, 0, kAbsorberDim);
  int rescale = kRescaleEvery - 1;
  int passed = 0;
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i) {
      t.ERSTART(i, j) = E[0](i, j);
      t.ETHSTART(i, j) = E[1](i, j);
      t.EZSTART(i, j) = E[2](i, j);
    }
  // Largest amplitude after the first block, the measure of a divergence.
  double reference = 0.0;
  for (int block = 1; block <= kMaxBlocks; ++block) {
    for (int j = win.j0; j <= win.j1; ++j)
      for (int i = win.i0; i <= win.i1; ++i) {
        t.ETHOLDT(i, j) = E[1](i, j);
        if (three) {
          t.EROLDT(i, j) = E[0](i, j);
          t.EZOLDT(i, j) = E[2](i, j);
        }
      }
    for (int sweep = 0; sweep < kSweepsPerBlock; ++sweep) {
      const int n = ++s.ITERSTOT;
      const double W = tensor_relaxation_factor(n);
      for (int j = win.j0; j <= win.j1; ++j)
        for (int i = i0; i <= win.i1; ++i) {
          const double fix = t.IFIXT(i, j), solve = t.IEFMESHT(i, j);
          if (!three) {
            cplx& e = E[1](i, j);
            const cplx x = neighbours(1, i, j) - tensor_source(i, j);
            e = fix * e + solve * ((1.0 - W) * e + W * x / t.DIAGT(2, i, j));
            continue;
          }
          // The three components of the cell together: their coupling
          // through the tensor is local, and solving it in the cell keeps
          // the relaxation stable in a strongly magnetised plasma (where the
          // cross-field terms outweigh the diagonal ones).
          if (solve == 0.0) {
            for (auto& e : E) e(i, j) = fix * e(i, j);
            continue;
          }
          cplx M[3][3], x[3];
          for (int c = 0; c < 3; ++c) {
            x[c] = neighbours(c, i, j);
            for (int l = 0; l < 3; ++l) M[c][l] = c == l ? t.DIAGT(c + 1, i, j) : t.CIWMU * S(c + 1, l + 1, i, j);
          }
          x[1] -= tensor_source(i, j);
          if (!solve_3x3(M, x)) continue;  // a cell without an equation keeps its field
          for (int c = 0; c < 3; ++c) {
            cplx& e = E[c](i, j);
            e = fix * e + (1.0 - W) * e + W * x[c];
          }
        }
      for (int q = 1; q <= pairs; ++q)
        for (auto& e : E) e(t1.IABSDST(q), t1.JABSDST(q)) = e(t1.IABSSRC(q), t1.JABSSRC(q));
      if (!circuit_model || n > kCircuitLastSweep) continue;
      float power = 0.0f;
      rplasma_tensor(power, m);
      if (n >= kRescaleFrom && ++rescale == kRescaleEvery) {
        rescale = 0;
        if (i2.ISTOCH == 2 && i2.ITER > 2) power *= workjexr4.FRACSTOCH;
        // Without a stochastic share there is nothing to scale to.
        if (power > 0.0f) {
          const float f = std::sqrt(workjexr5.PWRNORM(m) * worktarselr3.DEPFAC(m) / power);
          s.VIN(m) *= f;
          s.XIMAX(m) *= f;
        }
      }
      int M = m;
      circuit(s.ICOILBOUND, s.ITERSTOT, s.XIMAX(m), s.VIN(m), s.CCDIEL, s.LOLDCAP, s.RPOWER_COIL(m), s.XICOILMAG(m),
              s.RPOWER_MATCH(m), s.FREQCOIL(m), M);
      refresh_coil_source(m);
    }
    // Largest relative change of the block, the scan ending at the first
    // change above the tolerance.
    double dif = 0.0;
    bool moved = false;
    const auto change = [&](const cplx& a, const cplx& b) {
      const double d = 2.0 * std::abs(std::abs(a) - std::abs(b)) / (std::abs(a) + 1.0e-10 + std::abs(b));
      dif = std::max(dif, d);
      if (d > kTolerance || std::isnan(d)) moved = true;
    };
    for (int j = win.j0; j <= win.j1 && !moved; ++j)
      for (int i = win.i0; i <= win.i1 && !moved; ++i) {
        change(E[1](i, j), t.ETHOLDT(i, j));
        if (three) {
          change(E[0](i, j), t.EROLDT(i, j));
          change(E[2](i, j), t.EZOLDT(i, j));
        }
      }
    s.DIFMAX = static_cast<float>(dif);
    // A relaxation that does not contract (it can happen in a strongly
    // magnetised plasma) grows the field without bound.
    double peak = 0.0;
    bool finite = true;
    for (int j = win.j0; j <= win.j1; ++j)
      for (int i = win.i0; i <= win.i1; ++i)
        for (const auto& e : E) {
          const double a = std::abs(e(i, j));
          finite = finite && std::isfinite(a);
          peak = std::max(peak, a);
        }
    if (block == 1) reference = peak;
    if (!finite || (reference > 0.0 && peak > 1.0e8 * reference)) {
      for (int j = win.j0; j <= win.j1; ++j)
        for (int i = win.i0; i <= win.i1; ++i) {
          E[0](i, j) = t.ERSTART(i, j);
          E[1](i, j) = t.ETHSTART(i, j);
          E[2](i, j) = t.EZSTART(i, j);
        }
      return false;
    }
    if (circuit_model && s.ITERSTOT < kCircuitFirstTest) continue;
    passed = moved ? 0 : passed + 1;
    if (passed == kPassingBlocks) break;
  }
  if (s.ITERSTOT == kSweepsPerBlock * kMaxBlocks)
    message(Sink::ReportOnly,
            format_lines("(/,/,/,5X,A,I2,A,I6,A,1P,E10.3,A,/,/,/)", "**** TARSEL FOR COIL ", m,
                         " DID NOT CONVERGE AFTER ", s.ITERSTOT, " ITERATIONS WITH DIFMAX=", s.DIFMAX, " ****"));
  return true;
}

}  // namespace duvo
