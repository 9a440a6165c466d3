// The azimuthal field against physics it must reproduce: the skin effect in a
// uniform conducting slab, the vector potential of a current loop in vacuum,
// the direct solution of the same discrete system; and the cells the set-up
// holds, solves or couples (metals, Faraday shields, absorbers, coils).
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "direct_field.h"
#include "report_capture.h"
#include "rf_fixture.h"
#include "tarsel/tarsel_state.h"
#include "workjexc3.h"
#include "workjexd1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr5.h"
#include "workjexr7.h"
#include "worktarsel.h"

namespace duvo {
namespace {

using cd = std::complex<double>;

cd field(int i, int j, int m = 1) { return {tarsel_saved.EREF(i, j, m), tarsel_saved.EIEF(i, j, m)}; }

// Coil C on coil set 1 in the conductivity sigma of the electron modules
// (collision frequency nu), at the second iteration.
void drive_coil_c(float sigma, float nu) {
  test::add_coil(1, 'C');
  workjexr5.PWRNORM(1) = 100.0f;
  workjexi2.ITER = 2;
  test::plasma_conductivity(sigma, nu);
}

// Set-up and relaxation of coil set 1 at the coil frequency, as tarsel does
// them (without the power stage).
void solve_set_1() {
  worktarselr3.FREQRF = static_cast<float>(workjexd1.FREQC(1));
  field_setup();
  solve_coil_set(1);
}

// Complete elliptic integrals K(k), E(k) by the arithmetic-geometric mean.
void elliptic(double k, double& K, double& E) {
  double a = 1.0, b = std::sqrt(1.0 - k * k), c = k, sum = 0.5 * k * k, p = 1.0;
  for (int n = 0; n < 40 && std::abs(c) > 1e-16; ++n) {
    const double an = 0.5 * (a + b);
    c = 0.5 * (a - b);
    b = std::sqrt(a * b);
    a = an;
    p *= 2.0;
    sum += 0.5 * p * c * c;
  }
  K = std::numbers::pi / (2.0 * a);
  E = K * (1.0 - sum);
}

// Azimuthal vector potential of a thin loop of radius a at height z0 carrying
// unit current, at (r, z), in units of mu0 (Smythe, Static and Dynamic
// Electricity, 7.10).
double loop_potential(double a, double z0, double r, double z) {
  const double k2 = 4.0 * a * r / ((a + r) * (a + r) + (z - z0) * (z - z0));
  const double k = std::sqrt(k2);
  double K, E;
  elliptic(k, K, E);
  return 1.0 / (std::numbers::pi * k) * std::sqrt(a / r) * ((1.0 - 0.5 * k2) * K - E);
}

TEST(FieldEquation, UniformSlabShowsTheSkinDepth) {
  // A planar slab (Cartesian, symmetry plane on the left) driven by a coil
  // sheet on top, wide enough (74 skin depths) that the field is planar along
  // the symmetry plane, 5 skin depths deep, 12 rows per skin depth.
  const float delta = 1.0f;  // cm
  test::RfChamber c;
  c.rows = test::plasma_map(75, 63);
  c.rows.insert(c.rows.begin(), std::string(75, 'C'));
  c.dr = delta;
  c.dz = delta / 12.0f;
  c.ixz = 1;
  c.isym = 1;
  test::set_chamber(c);
  const double omega = 2.0 * std::numbers::pi * 13.56e6;
  const double mu0_code = 1.26e-8;  // H/cm, the solver's
  const float sigma = static_cast<float>(2.0 / (omega * mu0_code * delta * delta));
  drive_coil_c(sigma, 1.0e20f);  // collisional: a real conductivity
  solve_set_1();

  // Expected skin depth sqrt(2/(omega mu0 sigma)) = delta, with the solver's
  // permeability 1.26e-8 H/cm (4 pi 1e-9 would give a 0.13 % larger depth).
  const double expected = std::sqrt(2.0 / (omega * mu0_code * sigma));
  const int top = 63 - 6;     // half a skin depth below the coil sheet
  const int deep = top - 12;  // one skin depth further down, 3.75 above the bottom wall
  const double depth = workjexr2.ZNODE(top) - workjexr2.ZNODE(deep);
  const cd e1 = field(1, top), e2 = field(1, deep);
  const double from_amplitude = depth / std::log(std::abs(e1) / std::abs(e2));
  const double from_phase = depth / std::arg(e1 / e2);  // the deeper field lags
  EXPECT_NEAR(from_amplitude / expected, 1.0, 0.002);
  EXPECT_NEAR(from_phase / expected, 1.0, 0.002);
  // |E| falls monotonically into the slab.
  for (int j = deep; j < top; ++j) EXPECT_LT(std::abs(field(1, j)), std::abs(field(1, j + 1))) << j;
}

TEST(FieldEquation, LoopInVacuumFollowsTheEllipticIntegralPotential) {
  // A loop of 2 x 2 cells at r = 2.25 cm, z = 14.75 cm in a 30 cm box: the
  // field is -i omega A of the loop's current.
  test::RfChamber c;
  c.rows = test::plasma_map(60, 60);
  for (int j : {30, 31})
    for (int i : {5, 6}) c.rows[static_cast<std::size_t>(60 - j)][static_cast<std::size_t>(i - 1)] = 'C';
  test::set_chamber(c);
  drive_coil_c(0.0f, 1.0e9f);
  solve_set_1();

  const double a = 2.25, z0 = 14.75;
  struct Point {
    double A;
    cd E;
  };
  std::vector<Point> pts;
  double num = 0.0, den = 0.0;
  for (int j = 1; j <= 60; ++j)
    for (int i = 2; i <= 60; ++i) {
      const double r = workjexr2.RNODE(i), z = workjexr2.ZNODE(j);
      const double d = std::hypot(r - a, z - z0);
      if (d < 2.0 || d > 6.0) continue;
      const Point p{loop_potential(a, z0, r, z), field(i, j)};
      pts.push_back(p);
      num += -p.E.imag() * p.A;
      den += p.A * p.A;
    }
  ASSERT_GT(pts.size(), 100u);
  const double scale = num / den;  // omega mu0 I of the loop's effective current
  ASSERT_GT(scale, 0.0);
  for (const Point& p : pts) {
    EXPECT_NEAR(-p.E.imag() / (scale * p.A), 1.0, 0.03);
    EXPECT_EQ(p.E.real(), 0.0);  // a real source in vacuum: E = -i omega A
  }
}

TEST(FieldEquation, RelaxationReachesTheDirectSolution) {
  // A small inductive chamber: coil in air above a quartz window, a
  // collisional plasma below, metal walls.
  test::RfChamber c;
  c.rows = {"MMMMMMMMMMMMMMMMM", "AAAAACCAAAACCAAAM", "QQQQQQQQQQQQQQQQM", "................M", "................M",
            "................M", "................M", "................M", "................M", "MMMMMMMMMMMMMMMMM"};
  c.eps = {{'Q', 3.8f}};
  test::set_chamber(c);
  workjexi2.IMETALS = 1;
  workjexc3.CMETAL(1) = "M";
  drive_coil_c(0.05f, 5.0e7f);
  solve_set_1();

  test::DirectFieldSolver direct;
  direct.assemble();
  const test::DirectField ref = direct.solve();
  double emax = 0.0, dmax = 0.0;
  for (int j = 1; j <= 10; ++j)
    for (int i = 1; i <= 17; ++i) {
      emax = std::max(emax, std::abs(ref.at(i, j)));
      if (i >= ref.win.i0) dmax = std::max(dmax, std::abs(field(i, j) - ref.at(i, j)));
    }
  ASSERT_GT(emax, 0.0);
  EXPECT_LT(dmax / emax, 1.0e-4);
  EXPECT_LT(tarsel_saved.DIFMAX, 1.0e-6f);
  // The plasma takes both parts of the field: conductivity in phase with E.
  EXPECT_NE(field(8, 5).real(), 0.0);
  EXPECT_NE(field(8, 5).imag(), 0.0);
}

TEST(FieldEquation, CellsHeldSolvedOrCoupledByTheirMaterial) {
  // One material X in the middle of a plasma chamber, given different roles.
  struct Case {
    const char* name;
    void (*options)();
    int solved;   // IEFMESH of X
    float sigma;  // SIGR of X
    float mu;     // XMUEF of X
  };
  const Case cases[] = {
      {"a metal is held at E = 0",
       [] {
         workjexi2.IMETALS = 1;
         workjexc3.CMETAL(1) = "X";
       },
       0, 2.0f, 1.0f},
      {"a Faraday-shield metal is solved without conductivity",
       [] {
         workjexi2.IMETALS = 1;
         workjexc3.CMETAL(1) = "X";
         workjexi3.IFARADAY = 1;
         workjexc3.CFARADAY(1) = "X";
       },
       1, 0.0f, 1.0f},
      {"an absorber is held like a metal", [] { workjexc3.CABSORB(1) = "X"; }, 0, 2.0f, 1.0f},
      {"a permeability below 1 counts as 1",
       [] {
         workjexi2.IXMU = 1;
         workjexc3.CXMU(1) = "X";
         workjexr7.XMUR(1) = 0.5f;
       },
       1, 2.0f, 1.0f},
      {"a permeable material",
       [] {
         workjexi2.IXMU = 1;
         workjexc3.CXMU(1) = "X";
         workjexr7.XMUR(1) = 40.0f;
       },
       1, 2.0f, 40.0f},
  };
  for (const Case& k : cases) {
    test::RfChamber c;
    c.rows = test::plasma_map(9, 9);
    c.rows[4][4] = 'X';
    c.cond = {{'X', 2.0f}};
    test::set_chamber(c);
    k.options();
    worktarselr3.FREQRF = 13.56e6f;
    field_setup();
    EXPECT_EQ(tarsel_saved.IEFMESH(5, 5), k.solved) << k.name;
    EXPECT_EQ(tarsel_work.SIGR(5, 5), k.sigma) << k.name;
    EXPECT_EQ(tarsel_work.XMUEF(5, 5), k.mu) << k.name;
  }
}

TEST(FieldEquation, CoilThatIsAlsoAMetalCarriesItsListedConductivity) {
  test::RfChamber c;
  c.rows = test::plasma_map(9, 9);
  for (int i = 3; i <= 5; ++i)
    for (int j = 3; j <= 5; ++j) c.rows[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)] = 'C';
  c.cond = {{'C', 7.0f}};
  test::set_chamber(c);
  workjexi2.IMETALS = 1;
  workjexc3.CMETAL(1) = "C";
  test::add_coil(1, 'C');
  workjexi2.ICONDM = 1;
  workjexc3.CCONDM(1) = "C";
  workjexr7.CONDM(1) = 5.8e5f;
  worktarselr3.FREQRF = 13.56e6f;
  field_setup();
  // The 3 x 3 coil: its centre stays out of the solve, the skin cells join it
  // with the listed conductivity; its edges couple only outwards.
  EXPECT_EQ(worktarseli1.KCOILEF(5, 5), 1);
  EXPECT_EQ(tarsel_saved.IEFMESH(5, 5), 0);
  for (auto [i, j] : {std::pair{4, 5}, {6, 5}, {5, 4}, {5, 6}, {4, 4}, {6, 6}}) {
    EXPECT_EQ(worktarseli1.KCOILEF(i, j), 2) << i << "," << j;
    EXPECT_EQ(tarsel_saved.IEFMESH(i, j), 1) << i << "," << j;
    EXPECT_EQ(tarsel_work.SIGR(i, j), 5.8e5f);
  }
  EXPECT_EQ(tarsel_work.CEFE(4, 5), 0.0f);  // no coupling deeper into the conductor
  EXPECT_GT(tarsel_work.CEFW(4, 5), 0.0f);
  EXPECT_EQ(tarsel_work.CEFS(5, 6), 0.0f);
  EXPECT_GT(tarsel_work.CEFN(5, 6), 0.0f);
}

TEST(FieldEquation, AbsorberCellsTakeTheRealFieldOfTheirNeighbour) {
  test::RfChamber c;
  c.rows = test::plasma_map(12, 10);
  for (auto& row : c.rows) row[11] = 'B';  // an absorbing layer on the right
  c.rows[2].replace(2, 2, "CC");
  test::set_chamber(c);
  workjexc3.CABSORB(1) = "B";
  drive_coil_c(0.01f, 1.0e8f);
  find_absorb();
  ASSERT_EQ(worktarseli1.NABS, 10);
  solve_set_1();
  for (int p = 1; p <= worktarseli1.NABS; ++p) {
    const int i = worktarseli1.IABSDST(p), j = worktarseli1.JABSDST(p);
    EXPECT_EQ(i, 12);
    EXPECT_EQ(worktarseli1.IABSSRC(p), 11);
    EXPECT_EQ(tarsel_saved.EREF(i, j, 1), tarsel_saved.EREF(11, j, 1));
    EXPECT_EQ(tarsel_saved.EIEF(i, j, 1), 0.0f);
  }
  EXPECT_NE(tarsel_saved.EREF(12, 5, 1), 0.0f);
}

TEST(FieldEquation, AxisColumnStaysZeroUnlessItIsASymmetryPlane) {
  struct Case {
    int ixz, isym;
    bool solved;
  };
  for (const Case k : {Case{0, 0, false}, Case{1, 0, false}, Case{1, 1, true}}) {
    test::RfChamber c;
    c.rows = test::plasma_map(8, 8);
    c.rows[3][3] = 'C';
    c.ixz = k.ixz;
    c.isym = k.isym;
    test::set_chamber(c);
    drive_coil_c(0.0f, 1.0e8f);
    solve_set_1();
    EXPECT_EQ(std::abs(field(1, 5)) > 0.0, k.solved) << k.ixz << k.isym;
    if (k.ixz == 1) {
      EXPECT_EQ(tarsel_work.CURVEF(4, 4), 0.0f);
    }
  }
}

}  // namespace
}  // namespace duvo
