// The tensor-conductivity field solver: the cold-plasma tensor against the
// electron momentum equation solved directly, the operator and its
// transpose, conjugate gradients against a direct factorisation, the limit
// without a static field against the scalar solver, and whole calls.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <Eigen/SparseLU>
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "common/errors.h"
#include "direct_field.h"
#include "report_capture.h"
#include "rf_fixture.h"
#include "tarsel/tarsel.h"
#include "tarsel/tensor_state.h"
#include "workjexc3.h"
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
#include "workservices.h"
#include "worktarsel.h"
#include "workvok.h"

namespace duvo {
// Named, not anonymous: the suite compiles its files in batches.
namespace tensor_cases {

constexpr double kElectronMass = 9.11e-31, kCharge = 1.6e-19;

// The conductivity of cold electrons of density n (m^-3) from their momentum
// equation m (i omega + nu) v = -e (E + v x B), solved for each unit field
// E = e_l: J = -n e v, S/m. B in tesla, components (r, theta, z).
Eigen::Matrix3cd momentum_conductivity(double n, double nu, double omega, double br, double bz) {
  const Eigen::Vector3d B(br, 0.0, bz);
  // v x B = -[B]x v with [B]x the cross-product matrix of B.
  Eigen::Matrix3d cross;
  cross << 0.0, -B(2), B(1), B(2), 0.0, -B(0), -B(1), B(0), 0.0;
  // m (i omega + nu) v + e (v x B) = -e E  ->  (m (i omega + nu) I - e [B]x) v = -e E
  const Eigen::Matrix3cd M =
      kElectronMass * std::complex<double>(nu, omega) * Eigen::Matrix3cd::Identity() - kCharge * cross.cast<cplx>();
  Eigen::Matrix3cd sigma;
  for (int l = 0; l < 3; ++l) {
    const Eigen::Vector3cd E = Eigen::Vector3cd::Unit(l);
    const Eigen::Vector3cd v = M.partialPivLu().solve(-kCharge * E);
    sigma.col(l) = -n * kCharge * v;
  }
  return sigma;
}

TEST(ConductivityTensor, MatchesTheElectronMomentumEquation) {
  struct Case {
    double nu, f, br, bz;  // 1/s, Hz, gauss
  };
  const Case cases[] = {
      {1.0e7, 13.56e6, 0.0, 0.0},     // no field: the scalar conductivity
      {1.0e7, 13.56e6, 0.0, 100.0},   // axial
      {2.0e7, 13.56e6, 30.0, 40.0},   // oblique
      {5.0e6, 2.0e6, -400.0, 900.0},  // strong field, w_ce / nu ~ 3e3
      {1.0e14, 13.56e6, 50.0, 100.0}, // the non-plasma collision frequency
  };
  const double n = 1.0e17;  // m^-3
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "nu " << c.nu << " Br " << c.br << " Bz " << c.bz);
    const double omega = 2.0 * M_PI * c.f;
    const Eigen::Matrix3cd ref = momentum_conductivity(n, c.nu, omega, 1.0e-4 * c.br, 1.0e-4 * c.bz);
    const cplx s0 = n * kCharge * kCharge / (kElectronMass * cplx(c.nu, omega));
    cplx t[3][3];
    cold_tensor(s0, static_cast<float>(c.nu), static_cast<float>(omega), static_cast<float>(c.br),
                static_cast<float>(c.bz), static_cast<float>(std::hypot(c.br, c.bz)), t);
    const double scale = ref.cwiseAbs().maxCoeff();
    for (int k = 0; k < 3; ++k)
      for (int l = 0; l < 3; ++l) EXPECT_LE(std::abs(t[k][l] - ref(k, l)), 1.0e-5 * scale) << k << "," << l;
  }
}

// A 3 x 2 window of cells with a chosen static field and conductivity.
void tensor_cells(float br, float bz, cplx s0, float nu) {
  test::set_chamber({{"...", ".M."}});
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 3; ++i) {
      worktarselr1.BRS(i, j) = br;
      worktarselr1.BZS(i, j) = bz;
      worktarselr3.BS(i, j) = std::hypot(br, bz);
      worktarselr1.COLFREQ(i, j) = nu;
      for (int k = 1; k <= 3; ++k)
        for (int l = 1; l <= 3; ++l) worktarselp1.SIGTEN(k, l, i, j) = 0.0;
      worktarselp1.SIGTEN(1, 1, i, j) = s0;
    }
}

TEST(ConductivityTensor, CellCases) {
  const cplx s0(0.3, -0.2);
  const float omega = 8.5e7f;
  const auto& S = worktarselp1.SIGTEN;
  // No field: off-diagonals exactly zero, the diagonal sigma0.
  tensor_cells(0.0f, 0.0f, s0, 2.0e7f);
  contensor(omega);
  for (int k = 1; k <= 3; ++k)
    for (int l = 1; l <= 3; ++l)
      if (k != l) {
        EXPECT_EQ(S(k, l, 2, 1), cplx(0.0));
      } else {
        EXPECT_LE(std::abs(S(k, k, 2, 1) - s0), 1e-12 * std::abs(s0));
      }
  // Axial field: no coupling to z, and rr = theta-theta.
  tensor_cells(0.0f, 150.0f, s0, 2.0e7f);
  contensor(omega);
  for (const auto& kl : {std::pair{1, 3}, {3, 1}, {2, 3}, {3, 2}}) EXPECT_EQ(S(kl.first, kl.second, 2, 2), cplx(0.0));
  EXPECT_EQ(S(1, 1, 2, 2), S(2, 2, 2, 2));
  EXPECT_NE(S(1, 2, 2, 2), cplx(0.0));
  // The metal cell (2, 1) answers with the collision frequency 1e14 whatever
  // COLFREQ holds.
  cplx t[3][3];
  cold_tensor(s0, 1.0e14f, omega, 0.0f, 150.0f, 150.0f, t);
  EXPECT_EQ(S(1, 2, 2, 1), t[0][1]);
  EXPECT_LE(std::abs(S(1, 1, 2, 1) - s0), 1e-9 * std::abs(s0));
  // No conductivity: a zero tensor.
  tensor_cells(30.0f, 40.0f, 0.0, 2.0e7f);
  contensor(omega);
  for (int k = 1; k <= 3; ++k)
    for (int l = 1; l <= 3; ++l) EXPECT_EQ(S(k, l, 3, 2), cplx(0.0));
}

// --- The operator and the solver --------------------------------------------------------

std::vector<cplx> random_vector(int n, std::mt19937& g) {
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<cplx> v(static_cast<std::size_t>(n));
  for (auto& x : v) x = {u(g), u(g)};
  return v;
}

cplx bilinear(const std::vector<cplx>& a, const std::vector<cplx>& b) {
  cplx s = 0.0;
  for (std::size_t k = 0; k < a.size(); ++k) s += a[k] * b[k];
  return s;
}

// A 5 x 4 window with random coefficients and tensors, masked cells inside
// and solved cells in both edge columns with couplings towards the outside.
void random_system(std::mt19937& g, int ncomp) {
  test::set_chamber({test::plasma_map(5, 4)});
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  TensorWork& t = tensor_work;
  TarselWork& w = tarsel_work;
  for (int j = 1; j <= 4; ++j)
    for (int i = 1; i <= 5; ++i) {
      w.CEFE(i, j) = static_cast<float>(1.0 + u(g));
      w.CEFW(i, j) = static_cast<float>(1.0 + u(g));
      w.CEFN(i, j) = static_cast<float>(1.0 + u(g));
      w.CEFS(i, j) = static_cast<float>(1.0 + u(g));
      for (int k = 1; k <= 3; ++k) t.DIAGT(k, i, j) = cplx(6.0 + u(g), u(g));
      for (int k = 1; k <= 3; ++k)
        for (int l = 1; l <= 3; ++l) worktarselp1.SIGTEN(k, l, i, j) = cplx(u(g), u(g)) * 1.0e7;
      t.IEFMESHT(i, j) = (3 * i + j) % 7 == 0 ? 0 : 1;
    }
  workjexi2.IBFIELD = ncomp == 3 ? 1 : 0;
  workjexi2.IXZ = 1;  // no axis column
  t.CIWMU = cplx(0.0, 1.0e-7);
  tensor_number_nodes(1);
}

TEST(TensorOperator, TransposeIsTheAdjointUnderTheBilinearProduct) {
  std::mt19937 g(7);
  for (int ncomp : {1, 3}) {
    SCOPED_TRACE(ncomp);
    random_system(g, ncomp);
    const int n = tensor_saved.NODESTOT;
    ASSERT_EQ(n, 20 * ncomp);
    // Solved cells at both row ends with couplings across them.
    ASSERT_EQ(tensor_work.IMASKT(5, 1), 1);
    ASSERT_EQ(tensor_work.IMASKT(1, 2), 1);
    for (int trial = 0; trial < 3; ++trial) {
      const auto x = random_vector(n, g), y = random_vector(n, g);
      std::vector<cplx> ax(x.size()), aty(y.size());
      asub_sparse_1(x.data(), ax.data(), n);
      atsub_sparse_1(y.data(), aty.data(), n);
      const cplx lhs = bilinear(ax, y), rhs = bilinear(x, aty);
      EXPECT_LE(std::abs(lhs - rhs), 1e-12 * std::abs(lhs));
    }
  }
}

// The operator's matrix, column by column.
Eigen::SparseMatrix<cplx> operator_matrix(int n) {
  std::vector<Eigen::Triplet<cplx>> trip;
  std::vector<cplx> e(static_cast<std::size_t>(n)), col(static_cast<std::size_t>(n));
  for (int c = 0; c < n; ++c) {
    std::fill(e.begin(), e.end(), cplx(0.0));
    e[static_cast<std::size_t>(c)] = 1.0;
    asub_sparse_1(e.data(), col.data(), n);
    for (int r = 0; r < n; ++r)
      if (col[static_cast<std::size_t>(r)] != 0.0) trip.emplace_back(r, c, col[static_cast<std::size_t>(r)]);
  }
  Eigen::SparseMatrix<cplx> A(n, n);
  A.setFromTriplets(trip.begin(), trip.end());
  return A;
}

TEST(TensorSolver, ConjugateGradientsMatchADirectFactorisation) {
  std::mt19937 g(11);
  random_system(g, 3);
  TensorWork& t = tensor_work;
  const int n = tensor_saved.NODESTOT;
  const auto b = random_vector(n, g);
  for (int k = 0; k < n; ++k) t.BSP(k + 1) = b[static_cast<std::size_t>(k)];
  double rsq = 0.0;
  int iters = 0, ierr = -89;
  sparse(&t.BSP(1), n, &t.XSP(1), asub_sparse_1, atsub_sparse_1, rsq, &t.GSP(1), &t.HSP(1), &t.RSP(1), &t.QSP(1),
         iters, 1.0e-6, 0, ierr, 0);
  EXPECT_EQ(ierr, 0);
  const Eigen::SparseMatrix<cplx> A = operator_matrix(n);
  Eigen::VectorXcd B(n), X(n);
  for (int k = 0; k < n; ++k) {
    B(k) = b[static_cast<std::size_t>(k)];
    X(k) = t.XSP(k + 1);
  }
  EXPECT_LE((A * X - B).squaredNorm(), n * 1.0e-12 * B.squaredNorm() * (1.0 + 1e-9));
  EXPECT_NEAR((A * X - B).squaredNorm(), rsq, 1e-9 * B.squaredNorm());
  Eigen::SparseLU<Eigen::SparseMatrix<cplx>> lu;
  lu.compute(A);
  const Eigen::VectorXcd ref = lu.solve(B);
  EXPECT_LE((X - ref).cwiseAbs().maxCoeff(), 1.0e-5 * ref.cwiseAbs().maxCoeff());
}

// Operators of a scalar test system: the zero matrix and the identity.
void zero_apply(const cplx*, cplx* y, int n) { std::fill(y, y + n, cplx(0.0)); }
void identity_apply(const cplx* x, cplx* y, int n) { std::copy(x, x + n, y); }

TEST(TensorSolver, OutcomeCodes) {
  std::vector<cplx> b = {1.0, cplx(0.0, 2.0)}, x(2), g(2), h(2), r(2), q(2);
  double rsq = -1.0;
  int iters = 0, ierr = -89;
  // The start is the solution: converged at once, not singular.
  x = b;
  sparse(b.data(), 2, x.data(), identity_apply, identity_apply, rsq, g.data(), h.data(), r.data(), q.data(), iters,
         1e-6, 89, ierr, 0);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(rsq, 0.0);
  EXPECT_EQ(x, b);
  // The identity from zero: one step.
  x.assign(2, 0.0);
  sparse(b.data(), 2, x.data(), identity_apply, identity_apply, rsq, g.data(), h.data(), r.data(), q.data(), iters,
         1e-6, 0, ierr, 0);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(iters, 1);
  EXPECT_LE(std::abs(x[1] - b[1]), 1e-15);
  // No unknowns: not converged.
  sparse(b.data(), 0, x.data(), identity_apply, identity_apply, rsq, g.data(), h.data(), r.data(), q.data(), iters,
         1e-6, 0, ierr, 0);
  EXPECT_EQ(ierr, 3);
  // A singular system: code 4 when silent; the run stops with status 1
  // after its message otherwise.
  x.assign(2, 0.0);
  sparse(b.data(), 2, x.data(), zero_apply, zero_apply, rsq, g.data(), h.data(), r.data(), q.data(), iters, 1e-6, 0,
         ierr, 0);
  EXPECT_EQ(ierr, 4);
  test::ReportCapture report;
  try {
    sparse(b.data(), 2, x.data(), zero_apply, zero_apply, rsq, g.data(), h.data(), r.data(), q.data(), iters, 1e-6,
           89, ierr, 0);
    ADD_FAILURE() << "no stop";
  } catch (const RunStop& s) {
    EXPECT_EQ(s.status, 1);
  }
  const auto lines = report.lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[2], " ******* SINGULAR MATRIX \"A\" IN SUBROUTINESPARSE (EXITING...) ******");
}

void expect_unsettled_message(const std::vector<std::string>& lines, const std::string& head, double value);

// The pass's iteration limit, min(10 N, 50000): an uncoupled system whose
// diagonal spreads over eight decades (the normal equations' condition
// number 1e16) keeps the conjugate gradients from settling, so they stop
// at the limit, not converged. The limit of 50000 needs N > 5000 and some
// seconds; the sanitizer build leaves it to the others.
std::vector<cplx> spread_diagonal;
void spread_apply(const cplx* x, cplx* y, int n) {
  for (int k = 0; k < n; ++k) y[k] = spread_diagonal[static_cast<std::size_t>(k)] * x[k];
}

TEST(TensorSolver, PassStopsAtItsIterationLimit) {
#ifdef DUVO_BOUNDS_CHECK
  const int sizes[] = {40};
#else
  const int sizes[] = {40, 5001};
#endif
  for (int n : sizes) {
    SCOPED_TRACE(n);
    spread_diagonal.resize(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) spread_diagonal[static_cast<std::size_t>(k)] = std::pow(10.0, -8.0 * k / (n - 1));
    std::vector<cplx> b(static_cast<std::size_t>(n), 1.0), x(b.size()), g(b.size()), h(b.size()), r(b.size()),
        q(b.size());
    double rsq = 0.0;
    int iters = 0, ierr = -89;
    sparse(b.data(), n, x.data(), spread_apply, spread_apply, rsq, g.data(), h.data(), r.data(), q.data(), iters,
           1.0e-6, 0, ierr, 0);
    EXPECT_EQ(ierr, 3);
    EXPECT_EQ(iters, std::min(10 * n, 50000));
    EXPECT_GT(rsq, 1.0e-3 * n);  // far from the tolerance
  }
}

// The same system as a coil set's field: the pass is reported, then the
// coil set, and the run goes on with the field the pass reached.
TEST(TarselTensorCall, UnconvergedSparsePassIsReportedAndTheRunGoesOn) {
  test::ReportCapture report;
  test::set_chamber({test::plasma_map(8, 5)});
  workjexi2.IXZ = 1;  // no axis column
  workjexi2.ICOILP = 1;
  TensorWork& t = tensor_work;
  int k = 0;
  for (int j = 1; j <= 5; ++j)
    for (int i = 1; i <= 8; ++i, ++k) {
      t.IEFMESHT(i, j) = 1;
      t.DIAGT(2, i, j) = -std::pow(10.0, -8.0 * k / 39.0);
      tarsel_work.SRCEFR(i, j) = 1.0f;  // source i at every cell
    }
  tensor_sparse_solve(1);
  EXPECT_EQ(tensor_saved.NODESTOT, 40);
  EXPECT_EQ(tensor_saved.ITERS_SPARSE, 400);
  EXPECT_EQ(tensor_saved.IERROR_SPARSE, 3);
  const auto lines = report.lines();
  const auto pass = std::find(lines.begin(), lines.end(), " ******* SUBROUTINE SPARSE DID NOT CONVERGE  (RETURNING...)******");
  ASSERT_NE(pass, lines.end());
  ASSERT_GE(pass - lines.begin(), 2);
  EXPECT_EQ(*(pass - 1), "");
  EXPECT_EQ(*(pass - 2), "");
  expect_unsettled_message(lines, "     **** TARSEL_SPARSE FOR COIL  1 DID NOT CONVERGE AFTER    400 ITERATIONS WITH RSQ=",
                           tensor_saved.RSQ_SPARSE);
  // The cells of large diagonal are solved (E = i / d), the others not yet.
  EXPECT_NEAR(std::abs(worktarselp1.ETHT(1, 1, 1) - cplx(0.0, 1.0)), 0.0, 1e-6);
  EXPECT_GT(std::abs(worktarselp1.ETHT(8, 5, 1)), 0.0);
}

// --- Whole calls on a small chamber -------------------------------------------------

using test::small_icp;
using test::window_power;

// A uniform static field over the window (gauss).
void static_field(float br, float bz) {
  for (int j = workjexi2.IZMIN; j <= workjexi2.IZMAX; ++j)
    for (int i = workjexi2.IRMIN; i <= workjexi2.IRMAX; ++i) {
      worktarselr1.BRS(i, j) = br;
      worktarselr1.BZS(i, j) = bz;
      worktarselr3.BS(i, j) = std::hypot(br, bz);
    }
  workjexi2.IBFIELD = 2;
}

double max_abs_diff(const RfSetArray<float>& a, const RfSetArray<float>& b, double& scale) {
  double d = 0.0;
  scale = 0.0;
  for (int j = workjexi2.IZMIN; j <= workjexi2.IZMAX; ++j)
    for (int i = workjexi2.IRMIN; i <= workjexi2.IRMAX; ++i) {
      d = std::max(d, static_cast<double>(std::abs(a(i, j, 1) - b(i, j, 1))));
      scale = std::max(scale, static_cast<double>(std::abs(a(i, j, 1))));
    }
  return d;
}

// Without a static field both methods give the scalar solver's field and
// power (the scalar equation's direct solution is the scalar solver's).
TEST(TarselTensorCall, WithoutStaticFieldBothMethodsGiveTheScalarSolution) {
  test::ReportCapture report;
  small_icp();
  tarsel();
  const RfSetArray<float> amp = worktarselr1.ETHAMP;
  const RfSetArray<float> pow = worktarselr2.POWCELL;
  for (int method : {0, 1}) {
    SCOPED_TRACE(method);
    small_icp();
    workjexi2.ITARSEL_TENSOR = 1;
    workjexi2.ISPARSE = method;
    tarsel_tensor();
    double scale = 0.0;
    const double damp = max_abs_diff(amp, worktarselr1.ETHAMP, scale);
    EXPECT_LE(damp, 1e-4 * scale);
    const double dpow = max_abs_diff(pow, worktarselr2.POWCELL, scale);
    EXPECT_LE(dpow, 1e-4 * scale);
    EXPECT_NEAR(window_power(), 300.0f, 0.03f);
    // The radial and axial components are not solved.
    EXPECT_EQ(worktarselr1.ERAMP(5, 5, 1), 0.0f);
    EXPECT_EQ(worktarselr1.EZAMP(5, 5, 1), 0.0f);
    // The unscaled solve against the direct solution of the scalar equation.
    tensor_setup();
    coil_source(1);
    if (method == 1) {
      tensor_sparse_solve(1);
    } else {
      tensor_relax(1);
    }
    test::DirectFieldSolver direct;
    direct.assemble();
    const test::DirectField f = direct.solve();
    double d = 0.0, s = 0.0;
    for (int j = f.win.j0; j <= f.win.j1; ++j)
      for (int i = f.win.i0; i <= f.win.i1; ++i) {
        d = std::max(d, std::abs(worktarselp1.ETHT(i, j, 1) - f.at(i, j)));
        s = std::max(s, std::abs(f.at(i, j)));
      }
    EXPECT_LE(d, 1e-4 * s);
  }
}

// With a static field the three components couple: relaxation and
// conjugate gradients give the same field and power, the power reaches the
// request, and the plasma-resistance sums give the deposited power. An
// oblique field, and a strong axial one (w_ce / nu near 100).
TEST(TarselTensorCall, MagnetisedFieldAgreesBetweenMethods) {
  test::ReportCapture report;
  const float fields[][2] = {{20.0f, 60.0f}, {0.0f, 100.0f}};
  for (const auto& b : fields) {
    SCOPED_TRACE(b[1]);
    RfSetArray<cplx> er[2], eth[2], ez[2];
    for (int method : {0, 1}) {
      SCOPED_TRACE(method);
      small_icp();
      static_field(b[0], b[1]);
      workjexi2.ITARSEL_TENSOR = 1;
      workjexi2.ISPARSE = method;
      tarsel_tensor();
      EXPECT_NEAR(window_power(), 300.0f, 0.03f);
      if (method == 1) {
        EXPECT_EQ(tensor_saved.IERROR_SPARSE, 0);
      }
      if (method == 0) {
        EXPECT_LT(tarsel_saved.ITERSTOT, 20000);
      }
      er[method] = worktarselp1.ERT;
      eth[method] = worktarselp1.ETHT;
      ez[method] = worktarselp1.EZT;
      // All cells of the window count in the sums; the plasma is all the
      // absorbing conductivity here.
      float power = 0.0f;
      rplasma_tensor(power, 1);
      double cells = 0.0;
      for (int j = workjexi2.IZMIN; j <= workjexi2.IZMAX; ++j)
        for (int i = workjexi2.IRMIN; i <= workjexi2.IRMAX; ++i)
          cells += worktarselr2.POWCELL(i, j, 1) * workjexr2.VOLC(i, j);
      EXPECT_NEAR(power, cells, 1e-4 * cells);
    }
    double d = 0.0, s = 0.0, dr = 0.0;
    for (int j = workjexi2.IZMIN; j <= workjexi2.IZMAX; ++j)
      for (int i = workjexi2.IRMIN; i <= workjexi2.IRMAX; ++i) {
        d = std::max({d, std::abs(eth[0](i, j, 1) - eth[1](i, j, 1)), std::abs(er[0](i, j, 1) - er[1](i, j, 1)),
                      std::abs(ez[0](i, j, 1) - ez[1](i, j, 1))});
        s = std::max(s, std::abs(eth[1](i, j, 1)));
        dr = std::max(dr, std::abs(er[1](i, j, 1)) + std::abs(ez[1](i, j, 1)));
      }
    EXPECT_GT(dr, 1e-3 * s);  // the field does couple
    EXPECT_LE(d, 1e-4 * s);
  }
}

// A 1 x 1 window: the diagonal (or, masked, the identity) plus the coupling.
TEST(TensorOperator, SingleCellIsDiagonalPlusCoupling) {
  test::set_chamber({test::plasma_map(2, 2)});
  workjexi2.IRMAX = 1;
  workjexi2.IZMAX = 1;
  workjexi2.IXZ = 1;
  workjexi2.IBFIELD = 1;
  TensorWork& t = tensor_work;
  t.CIWMU = cplx(0.0, 2.0);
  for (int k = 1; k <= 3; ++k) {
    t.DIAGT(k, 1, 1) = cplx(3.0 + k, -k);
    for (int l = 1; l <= 3; ++l) worktarselp1.SIGTEN(k, l, 1, 1) = cplx(k, 10.0 * l);
  }
  tarsel_work.CEFE(1, 1) = tarsel_work.CEFW(1, 1) = tarsel_work.CEFN(1, 1) = tarsel_work.CEFS(1, 1) = 5.0f;
  for (int mask : {1, 0}) {
    SCOPED_TRACE(mask);
    t.IEFMESHT(1, 1) = mask;
    tensor_number_nodes(1);
    ASSERT_EQ(t.NROWT, 1);
    ASSERT_EQ(tensor_saved.NODESTOT, 3);
    const cplx x[3] = {cplx(1.0, 2.0), cplx(-0.5, 1.0), cplx(2.0, -1.0)};
    cplx y[3];
    asub_sparse_1(x, y, 3);
    for (int k = 0; k < 3; ++k) {
      cplx ref = mask == 1 ? -t.DIAGT(k + 1, 1, 1) * x[k] : x[k];
      for (int l = 0; l < 3; ++l)
        if (l != k) ref -= t.CIWMU * worktarselp1.SIGTEN(k + 1, l + 1, 1, 1) * x[l];
      EXPECT_LE(std::abs(y[k] - ref), 1e-12 * std::abs(ref)) << k;
    }
  }  // Cleared work arrays: no components, so the operators compute nothing.
  zeroglobal_eftensor();
  EXPECT_EQ(t.NCOMPT, 0);
  EXPECT_EQ(t.DIAGT(1, 1, 1), cplx(0.0));
  const cplx x[3] = {1.0, 2.0, 3.0};
  cplx y[3] = {7.0, 7.0, 7.0};
  asub_sparse_1(x, y, 3);
  EXPECT_EQ(y[0], cplx(7.0));
}

TEST(TensorRelaxation, RelaxationFactorSchedule) {
  EXPECT_EQ(tensor_relaxation_factor(1), 1.3f);
  EXPECT_EQ(tensor_relaxation_factor(4001), 1.3f);
  EXPECT_LT(tensor_relaxation_factor(4002), 1.3f);
  EXPECT_GT(tensor_relaxation_factor(20000), 1.01f);
  EXPECT_NEAR(tensor_relaxation_factor(20002), 1.01f, 1e-6f);
  EXPECT_EQ(tensor_relaxation_factor(30000), 1.01f);
}

TEST(TensorOutputs, AmplitudePhaseAndPlasmaSums) {
  test::set_chamber({test::plasma_map(4, 3)});
  workjexi2.ICOILP = 1;
  Worktarselp1& p = worktarselp1;
  Worktarselr1& t = worktarselr1;
  p.ETHT(1, 1, 1) = cplx(0.0, 2.0);   // just below pi/2
  p.ETHT(2, 1, 1) = cplx(0.0, -2.0);  // just above 3 pi/2
  // A zero cell between phases 0.1 and 6.2 (its other neighbours zero).
  p.ETHT(1, 3, 1) = std::polar(1.0, 0.1);
  p.ETHT(3, 3, 1) = std::polar(1.0, 6.2);
  amp_phase(worktarselr1.ETHAMP, p.ETHT, t.ETHPHS, 1);
  EXPECT_FLOAT_EQ(worktarselr1.ETHAMP(1, 1, 1), 2.0f);
  // The shift of 1e-10 V/cm is below the single-precision step.
  EXPECT_NEAR(t.ETHPHS(1, 1, 1), kPi / 2, 2e-7f);
  EXPECT_NEAR(t.ETHPHS(2, 1, 1), 1.5f * kPi, 5e-7f);
  EXPECT_NEAR(t.ETHPHS(2, 3, 1), 3.15f, 1e-5f);
  EXPECT_EQ(t.ETHPHS(4, 2, 1), 0.0f);  // isolated zero cell (no non-zero neighbour)
  EXPECT_EQ(worktarselr1.ETHAMP(4, 2, 1), 0.0f);
  // No field at all: the sums keep their floors, and the tables move
  // halfway towards their values.
  p.ETHT = {};
  worktarselr5.RPLASMA(1) = 2.0f;
  worktarselr5.AVECOLF(1) = 3.0f;
  float power = -1.0f;
  rplasma_tensor(power, 1);
  EXPECT_FLOAT_EQ(power, 0.5e-20f);
  const float R = power / ((1.0e-15f / kSqrt2) * (1.0e-15f / kSqrt2));
  EXPECT_FLOAT_EQ(worktarselr5.RPLASMA(1), 0.5f * (R + 2.0f));
  EXPECT_FLOAT_EQ(worktarselr5.AVECOLF(1), 2.0f);
}

// The coil set's solve from its own solution: three passing blocks.
TEST(TensorRelaxation, ConvergedStartStopsAfterThreeBlocks) {
  test::ReportCapture report;
  small_icp();
  workjexi2.ITARSEL_TENSOR = 1;
  tarsel_tensor();
  tensor_setup();
  coil_source(1);
  tensor_relax(1);
  EXPECT_LT(tarsel_saved.ITERSTOT, 20000);
  tensor_relax(1);
  EXPECT_EQ(tarsel_saved.ITERSTOT, 150);
  EXPECT_LE(tarsel_saved.DIFMAX, 1e-6f);
}

// The report lines of an unsettled solve: three blank lines, the message,
// three blank lines. `value` in the 1PE10.3 form of the report.
void expect_unsettled_message(const std::vector<std::string>& lines, const std::string& head, double value) {
  char v[32];
  std::snprintf(v, sizeof v, "%10.3E", value);
  const std::string line = head + v + " ****";
  const auto at = std::find(lines.begin(), lines.end(), line);
  ASSERT_NE(at, lines.end()) << line;
  const auto k = static_cast<std::size_t>(at - lines.begin());
  ASSERT_GE(k, 3u);
  ASSERT_GE(lines.size(), k + 4);
  for (std::size_t d = 1; d <= 3; ++d) {
    EXPECT_EQ(lines[k - d], "");
    EXPECT_EQ(lines[k + d], "");
  }
}

// A positive definite system just short of singular (the five-point
// couplings of a 10 x 10 window against a diagonal 1e-5 above their largest
// eigenvalue, 4 cos(pi/11)): the over-relaxation contracts by about
// 1 - 4e-5 a sweep and so never settles. After 20000 sweeps the coil set is
// reported and the solve returns the field of the last sweep, nearer the
// solution than the start.
TEST(TensorRelaxation, UnsettledAfter20000SweepsIsReportedAndTheRunGoesOn) {
  test::ReportCapture report;
  test::set_chamber({test::plasma_map(10, 10)});
  workjexi2.IXZ = 1;  // no axis: every column solved
  workjexi2.ISYM = 1;
  workjexi2.ICOILP = 1;
  TensorWork& t = tensor_work;
  TarselWork& w = tarsel_work;
  const double top = 4.0 * std::cos(3.14159265358979 / 11.0);
  const double diag = top * (1.0 + 1.0e-5);
  for (int j = 1; j <= 10; ++j)
    for (int i = 1; i <= 10; ++i) {
      w.CEFE(i, j) = w.CEFW(i, j) = w.CEFN(i, j) = w.CEFS(i, j) = 1.0f;
      t.DIAGT(2, i, j) = diag;
      t.IEFMESHT(i, j) = 1;
    }
  w.SRCEFR(5, 5) = 1.0f;  // source i b at one cell
  // The direct solution of the same system.
  Eigen::MatrixXcd A = Eigen::MatrixXcd::Zero(100, 100);
  Eigen::VectorXcd b = Eigen::VectorXcd::Zero(100);
  const auto node = [](int i, int j) { return (j - 1) * 10 + (i - 1); };
  for (int j = 1; j <= 10; ++j)
    for (int i = 1; i <= 10; ++i) {
      A(node(i, j), node(i, j)) = -diag;
      if (i < 10) A(node(i, j), node(i + 1, j)) = 1.0;
      if (i > 1) A(node(i, j), node(i - 1, j)) = 1.0;
      if (j < 10) A(node(i, j), node(i, j + 1)) = 1.0;
      if (j > 1) A(node(i, j), node(i, j - 1)) = 1.0;
    }
  b(node(5, 5)) = cplx(0.0, 1.0);
  const Eigen::VectorXcd x = A.partialPivLu().solve(b);
  ASSERT_TRUE(tensor_relax(1));
  EXPECT_EQ(tarsel_saved.ITERSTOT, 20000);
  EXPECT_GT(tarsel_saved.DIFMAX, 1e-6f);
  double err = 0.0, size = 0.0;
  for (int j = 1; j <= 10; ++j)
    for (int i = 1; i <= 10; ++i) {
      const cplx e = worktarselp1.ETHT(i, j, 1);
      ASSERT_TRUE(std::isfinite(std::abs(e)));
      err = std::max(err, std::abs(e - x(node(i, j))));
      size = std::max(size, std::abs(x(node(i, j))));
    }
  EXPECT_GT(err, 1e-3 * size);  // not settled ...
  EXPECT_LT(err, 0.9 * size);   // ... but well on its way from 0
  expect_unsettled_message(report.lines(), "     **** TARSEL FOR COIL  1 DID NOT CONVERGE AFTER  20000 ITERATIONS WITH DIFMAX=",
                           tarsel_saved.DIFMAX);
}

// In a static field the Hall conductivity shifts the operator's diagonal
// down by omega mu0 sigma_H (a whistler wave of that k^2); once the shift
// passes the smallest eigenvalue of the Laplacian over the plasma
// ((2.405/R)^2 + (pi/H)^2 for the plasma cylinder of the small chamber)
// the system is indefinite and the point relaxation diverges; below it
// the relaxation settles.
TEST(TensorRelaxation, DivergesOnceAWhistlerFitsInThePlasma) {
  test::ReportCapture report;
  const auto setup = [](float sigma) {
    small_icp();
    workjexi2.ITARSEL_TENSOR = 1;
    workjexi2.ITER = 2;
    test::plasma_conductivity(sigma, 5.0e7f);
    static_field(0.0f, 100.0f);
    worktarselr3.FREQRF = 13.56e6f;  // as the call sets it from the coils
    tensor_setup();
    coil_source(1);
    double hall = 0.0;
    for (int j = 1; j <= 10; ++j)
      for (int i = 1; i <= 12; ++i)
        if (workjexi3.IMESH(i, j) == 0)
          hall = std::max(hall, std::abs(tensor_work.CIWMU * worktarselp1.SIGTEN(1, 2, i, j)));
    return hall;
  };
  // The plasma: 11 columns by 5 rows of 0.5 cm cells.
  const double eigenvalue = std::pow(2.405 / 5.5, 2) + std::pow(3.14159265358979 / 2.5, 2);
  const double per_unit = setup(1.0f);  // omega mu0 sigma_H of 1 S/cm
  for (double ratio : {0.5, 2.0}) {
    SCOPED_TRACE(ratio);
    const float sigma = static_cast<float>(ratio * eigenvalue / per_unit);
    EXPECT_NEAR(setup(sigma) / eigenvalue, ratio, 0.01 * ratio);
    const bool settled = tensor_relax(1);
    EXPECT_EQ(settled, ratio < 1.0);
    if (settled) {
      EXPECT_LT(tarsel_saved.ITERSTOT, 20000);
    }
  }
}

TEST(TarselTensorCall, FirstIterationOptionStops) {
  struct Case {
    int icoilp, isparse, icircuit;
    std::string line;
  };
  const Case cases[] = {
      {3, 0, 0, "     *** ICOILP =   3 > ICOILDIM =   2 ***"},
      {1, 1, 1, "     **** ISPARSE > 0 AND ICIRCUIT = 1 ****"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    test::ReportCapture report;
    small_icp();
    workjexi2.ITARSEL_TENSOR = 1;
    workjexi2.ICOILP = c.icoilp;
    workjexi2.ISPARSE = c.isparse;
    workjexi4.ICIRCUIT = c.icircuit;
    try {
      tarsel_tensor();
      ADD_FAILURE() << "no stop";
    } catch (const RunStop& s) {
      EXPECT_EQ(s.status, 1);
    }
    const auto lines = report.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end());
  }
}

// ISPARSE 2: the fields are not solved, but still normalised.
TEST(TarselTensorCall, UnsolvedFieldsAreStillScaled) {
  test::ReportCapture report;
  small_icp();
  workjexi2.ITARSEL_TENSOR = 1;
  tarsel_tensor();
  const RfSetArray<cplx> before = worktarselp1.ETHT;
  workjexi2.ITER = 2;
  workjexi2.ISPARSE = 2;
  test::plasma_conductivity(0.05f, 2.0e7f);
  tensor_saved.IERROR_SPARSE = -1;
  tarsel_tensor();
  EXPECT_EQ(tensor_saved.IERROR_SPARSE, -1);
  const double x = tarsel_saved.XNORM(1);
  EXPECT_NE(x, 1.0);  // another conductivity than the first iteration's
  for (int j = 1; j <= 10; ++j)
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(worktarselp1.ETHT(i, j, 1), before(i, j, 1) * x) << i << "," << j;
}

// The stochastic-heating correction of the third iteration on: the ratio of
// the two plasma sums, held within [1/3, 7] with a warning.
TEST(TarselTensorCall, StochasticCorrectionIsLimited) {
  struct Case {
    float ratio, applied;
    const char* warning;
  };
  const Case cases[] = {{10.0f, 7.0f, "> 7.0 in TARSEL_TENSOR. Limiting to 7. ****"},
                        {0.1f, 1.0f / 3.0f, "< 1/3 in TARSEL_TENSOR. Limiting to 1/3. ****"},
                        {2.0f, 2.0f, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratio);
    test::ReportCapture report;
    small_icp();
    workjexi2.ITARSEL_TENSOR = 1;
    workjexi2.ITER = 3;
    workjexi2.ISTOCH = 2;
    workservicesi1.IESPEC = 1;
    test::plasma_conductivity(0.05f, 2.0e7f);
    // Each plasma cell: POWPLASTOT 1 W/cm^3, n x STOCHHT = ratio W/cm^3.
    for (int j = 1; j <= 10; ++j)
      for (int i = 1; i <= 12; ++i) {
        worktarselr3.POWPLASTOT(i, j) = 1.0f;
        workjexr1.DENS(i, j, 1) = 1.0e10f;
        vok_cell_results.STOCHHT(i, j) = c.ratio * 1.0e-10f;
      }
    tarsel_tensor();
    EXPECT_NEAR(window_power() * c.applied, 300.0f, 0.03f);
    int warnings = 0;
    for (const auto& l : report.lines()) warnings += c.warning && l.find(c.warning) != std::string::npos;
    EXPECT_EQ(warnings, c.warning ? 1 : 0);
  }
}

// Landau damping needs a static field and an electron temperature: with
// neither it adds nothing (and no division by zero).
TEST(TarselTensorCall, LandauDampingWithoutFieldOrTemperatureIsZero) {
  test::ReportCapture report;
  for (int withfield : {0, 1}) {
    small_icp();
    workjexi2.ITARSEL_TENSOR = 1;
    workjexi2.ITER = 2;
    workjexi2.ILANDAU = 1;
    workservicesi1.IESPEC = 1;
    test::plasma_conductivity(0.05f, 2.0e7f);
    static_field(0.0f, withfield ? 100.0f : 0.0f);
    for (int j = 1; j <= 10; ++j)
      for (int i = 1; i <= 12; ++i) {
        workjexr1.DENS(i, j, 1) = 1.0e11f;
        vok_electron_temperature.TEFL(i, j) = withfield ? 0.0 : 3.0;
      }
    tarsel_tensor();
    EXPECT_EQ(tensor_work.NUL_MAX, 0.0f);
    EXPECT_NEAR(window_power(), 300.0f, 0.03f);
  }
  // With both it damps where the wave's parallel phase speed meets the
  // thermal electrons: zeta = omega / (k_par sqrt(2) v_th) near 1 (1 G,
  // 4e12 cm^-3, 3 eV).
  static_field(0.0f, 1.0f);
  for (int j = 1; j <= 10; ++j)
    for (int i = 1; i <= 12; ++i) {
      vok_electron_temperature.TEFL(i, j) = 3.0;
      workjexr1.DENS(i, j, 1) = 4.0e12f;
    }
  tarsel_tensor();
  EXPECT_GT(tensor_work.NUL_MAX, 1.0e6f);
}

// The sparse solve in passes: one without absorbers, ten with them (even
// when the first converges); the axis keeps no field.
TEST(TarselTensorCall, SparsePassesAndAxis) {
  test::ReportCapture report;
  const auto setup = [] {
    small_icp();
    workjexi2.ITARSEL_TENSOR = 1;
    workjexi2.ISPARSE = 1;
    workjexi2.ITER = 2;
    workservicesi1.IESPEC = 1;
    test::plasma_conductivity(0.05f, 2.0e7f);
    for (int j = 1; j <= 10; ++j)
      for (int i = 1; i <= 12; ++i) workjexr1.DENS(i, j, 1) = 1.0e11f;
    static_field(10.0f, 50.0f);
  };
  for (int absorbers : {0, 1}) {
    SCOPED_TRACE(absorbers);
    setup();
    if (absorbers == 1) workjexc3.CABSORB(1) = "M";
    tarsel_tensor();
    EXPECT_EQ(worktarseli1.NABS > 0, absorbers == 1);
    EXPECT_EQ(tensor_saved.PASSES_SPARSE, absorbers ? 10 : 1);
    EXPECT_EQ(tensor_saved.IERROR_SPARSE, 0);
    EXPECT_NEAR(window_power(), 300.0f, 0.03f);
    for (int j = 1; j <= 10; ++j) {
      EXPECT_EQ(worktarselp1.ETHT(1, j, 1), cplx(0.0));
      EXPECT_EQ(worktarselp1.ERT(1, j, 1), cplx(0.0));
    }
  }
}

// The divergence of the total current (conduction plus displacement) of
// coil set 1 over the plasma cells whose four neighbours are plasma, as the
// sum of its magnitudes over the sum of the face currents' magnitudes: a
// field that obeys Maxwell's equations carries no charge that the current
// does not supply, so the ratio is small.
double total_current_divergence() {
  constexpr double kEps0 = 8.85e-14;  // F/cm
  const double omega = 2.0 * 3.14159265358979 * workjexd1.FREQC(1);
  const TarselWork& w = tarsel_work;
  const auto plasma = [](int i, int j) { return workjexi1.IPLASMA(i, j) == 1; };
  const auto current = [&](int k, int i, int j) {
    const cplx e[3] = {worktarselp1.ERT(i, j, 1), worktarselp1.ETHT(i, j, 1), worktarselp1.EZT(i, j, 1)};
    cplx c = cplx(0.0, omega * kEps0 * workjexr7.EPSR(i, j)) * e[k - 1];
    for (int l = 1; l <= 3; ++l) c += worktarselp1.SIGTEN(k, l, i, j) * e[l - 1];
    return c;
  };
  double div = 0.0, flux = 0.0;
  const auto deep = [&](int i, int j) {
    for (int b = -2; b <= 2; ++b)
      for (int a = -2; a <= 2; ++a)
        if (!plasma(i + a, j + b)) return false;
    return true;
  };
  for (int j = 3; j < workjexi1.IZBINS - 1; ++j)
    for (int i = 3; i < workjexi1.IRBINS - 1; ++i) {
      if (!deep(i, j)) continue;
      const cplx e = static_cast<double>(w.FACEE(i, j)) * 0.5 * (current(1, i + 1, j) + current(1, i, j));
      const cplx ww = static_cast<double>(w.FACEW(i, j)) * 0.5 * (current(1, i - 1, j) + current(1, i, j));
      const cplx n = static_cast<double>(w.FACEN(i, j)) * 0.5 * (current(3, i, j + 1) + current(3, i, j));
      const cplx s = static_cast<double>(w.FACES(i, j)) * 0.5 * (current(3, i, j - 1) + current(3, i, j));
      div += std::abs(e - ww + n - s);
      flux += std::abs(e) + std::abs(ww) + std::abs(n) + std::abs(s);
    }
  return div / flux;
}

// A chamber like small_icp on a mesh of `n` cells per 0.5 cm: a plasma of
// 6 x 3.5 cm below the window.
void fine_icp(int n) {
  const auto cols = [n](int k) { return static_cast<std::size_t>(k * n); };
  test::RfChamber c;
  c.rows.push_back(std::string(cols(12), 'M'));
  for (int r = 0; r < n; ++r) c.rows.push_back(std::string(cols(12) - 1, 'A') + "M");
  for (int r = 0; r < n; ++r)
    c.rows.push_back(std::string(cols(2), 'A') + std::string(cols(1), 'X') + std::string(cols(3), 'A') +
                     std::string(cols(1), 'Y') + std::string(cols(5) - 1, 'A') + "M");
  for (int r = 0; r < n; ++r) c.rows.push_back(std::string(cols(12) - 1, 'Q') + "M");
  for (int r = 0; r < 7 * n; ++r) c.rows.push_back(std::string(cols(12) - 1, '.') + "M");
  c.rows.push_back(std::string(cols(12), 'M'));
  c.dr = c.dz = 0.5f / static_cast<float>(n);
  c.eps = {{'Q', 3.8f}};
  test::set_chamber(c);
  workjexi2.IMETALS = 1;
  workjexc3.CMETAL(1) = "M";
  test::add_coil(1, 'X');
  test::add_coil(2, 'Y');
  workjexr5.PWRNORM(1) = 300.0f;
  workjexr4.XNEINIT = 1.0e11f;
  workjexi2.ITERATIONS = 2;
}

// The electrostatic correction of the sparse solve. Without it the
// magnetised plasma's field drives a current whose divergence is several
// per cent of the face currents: charge without a source. With it what
// divergence is left is the difference between this measure (face means of
// the cell currents) and the solver's own faces: it falls with the square
// of the cell size. An axial field (the current along it shorts the charge)
// and an oblique one.
TEST(TarselTensorCall, ElectrostaticCorrectionRemovesTheCurrentDivergence) {
  test::ReportCapture report;
  const auto run = [](int cells_per_half_cm, bool correct, float br, float bz) {
    fine_icp(cells_per_half_cm);
    workjexi2.ITARSEL_TENSOR = 1;
    workjexi2.ISPARSE = 1;
    workjexi2.ITER = 2;
    workjexi2.IEF_STATIC = correct ? 2 : 0;
    test::plasma_conductivity(0.05f, 2.0e7f);
    static_field(br, bz);
    tarsel_tensor();
    EXPECT_EQ(tensor_saved.PASSES_SPARSE, correct ? 10 : 1);
    EXPECT_EQ(tensor_saved.IERROR_SPARSE, 0);
    EXPECT_NEAR(window_power(), 300.0f, 0.03f);
    return total_current_divergence();
  };
  {
    SCOPED_TRACE("axial 100 G");
    const double without = run(2, false, 0.0f, 100.0f), with = run(2, true, 0.0f, 100.0f);
    EXPECT_GT(without, 0.05);
    EXPECT_LT(with, 0.02 * without);
  }
  {
    SCOPED_TRACE("oblique 10, 50 G");
    const double without = run(2, false, 10.0f, 50.0f), with = run(2, true, 10.0f, 50.0f);
    EXPECT_GT(without, 0.05);
    EXPECT_LT(with, 0.4 * without);
    const double finer = run(4, true, 10.0f, 50.0f);
    EXPECT_LT(finer, with / 3.5);  // second order: 4
  }
}

// Two coil sets with the antenna circuit: each set's report, and each set
// deposits its own request.
TEST(TarselTensorCall, AntennaCircuitWithTwoCoilSets) {
  test::ReportCapture report;
  small_icp();
  workjexi2.ITARSEL_TENSOR = 1;
  workjexi2.ICOILP = 2;
  workjexi3.NCOILP(2) = 2;
  workjexr5.PWRNORM(2) = 100.0f;
  workjexi4.ICIRCUIT = 1;
  tarsel_tensor();
  EXPECT_GE(tarsel_saved.ITERSTOT, 1250);
  EXPECT_EQ(tarsel_saved.ITERSTOT % 50, 0);
  EXPECT_NEAR(window_power(), 400.0f, 0.04f);
  int headers = 0;
  for (const auto& l : report.lines()) headers += l == "  CIRCUIT VALUES (ITERATION=   1): ";
  EXPECT_EQ(headers, 2);
  EXPECT_GT(worktarselr5.RPLASMA(1), 0.0f);
  EXPECT_GT(worktarselr5.RPLASMA(2), 0.0f);
}

}  // namespace
}  // namespace duvo
