// Coil inductance: the coefficient tables against their definitions and the
// values they are known by, the interpolation rules, and the inductance of
// solenoids, flat spirals and single turns against independent formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "report_capture.h"
#include "rf_fixture.h"
#include "tarsel/inductance_tables.h"
#include "tarsel/tarsel_state.h"
#include "workjexc3.h"
#include "workjexi2.h"
#include "workjexi3.h"

namespace duvo {
namespace {

using namespace coil_tables;

// Complete elliptic integrals by Simpson's rule over the angle.
double elliptic_integral(double k, bool second) {
  const int n = 4000;
  const double h = 0.5 * std::numbers::pi / n;
  double s = 0.0;
  for (int i = 0; i <= n; ++i) {
    const double t = std::sin(i * h);
    const double root = std::sqrt(1.0 - k * k * t * t);
    const double f = second ? root : 1.0 / root;
    s += f * (i == 0 || i == n ? 1.0 : (i % 2 == 1 ? 4.0 : 2.0));
  }
  return s * h / 3.0;
}

// Nagaoka's coefficient of a solenoid of diameter/length x.
double nagaoka(double x) {
  if (x == 0.0) return 1.0;
  const double k2 = x * x / (1.0 + x * x), k = std::sqrt(k2), kp = std::sqrt(1.0 - k2);
  const double K = elliptic_integral(k, false), E = elliptic_integral(k, true);
  return 4.0 / (3.0 * std::numbers::pi * kp) * ((kp * kp / k2) * (K - E) + E - k);
}

TEST(CoilTables, NagaokaCoefficientsFollowFromTheEllipticIntegrals) {
  for (int i = 0; i <= 100; ++i) {
    const double x = i / 100.0;
    EXPECT_NEAR(XARGI[static_cast<std::size_t>(i)], x, 1e-7);
    EXPECT_NEAR(XKI2[static_cast<std::size_t>(i)], nagaoka(x), 6e-7) << x;
    EXPECT_NEAR(XKI[static_cast<std::size_t>(i)], i == 0 ? 0.0 : nagaoka(1.0 / x), 6e-7) << x;
  }
  // The values the coefficients are known by.
  EXPECT_EQ(XKI2[50], 0.818136f);
  EXPECT_EQ(XKI2[100], 0.688423f);
  EXPECT_EQ(XKI[10], 0.203324f);
  EXPECT_EQ(XKI[50], 0.52551f);
  EXPECT_EQ(XKI[100], XKI2[100]);
}

TEST(CoilTables, TabulatedCoefficientsAtTheirStatedValues) {
  const float h16[] = {0.0f,    0.1137f, 0.1663f, 0.1973f, 0.218f,  0.2329f, 0.2443f, 0.2532f,
                       0.2604f, 0.2664f, 0.2715f, 0.2758f, 0.2795f, 0.2828f, 0.2857f, 0.2883f};
  for (int n = 1; n <= 16; ++n) {
    EXPECT_EQ(XARGHI[static_cast<std::size_t>(n - 1)], static_cast<float>(n));
    EXPECT_EQ(XHI[static_cast<std::size_t>(n - 1)], h16[n - 1]) << n;
  }
  EXPECT_EQ(XARGHI[89], 10000.0f);
  EXPECT_EQ(XHI[89], 0.3379f);
  for (std::size_t n = 1; n < XHI.size(); ++n) EXPECT_LE(XHI[n - 1], XHI[n] + 1e-4f) << n;
  EXPECT_EQ(XPI[0], 69.008f);
  EXPECT_EQ(XPI[99], 13.939f);
  EXPECT_EQ(XDELTAI[1], 0.025f);
  EXPECT_EQ(XLOGEI[21], 0.00177f);
  EXPECT_EQ(XLOGEKI[2 + 21 * 4], 0.0007f);  // gamma = 0.1, delta = 0.4
  EXPECT_EQ(XLOGEKI[20], -0.1137f);
  EXPECT_EQ(XLOGEK2[10], 0.0708f);
  EXPECT_EQ(XLOGEK2[10 + 11 * 10], 0.0065f);
}

TEST(CoilTables, InterpolationRules) {
  EXPECT_EQ(xinterpb(0.01f, XARGPI, XPI), 69.008f);
  EXPECT_EQ(xinterpb(0.001f, XARGPI, XPI), 69.008f);  // held at the first point
  EXPECT_EQ(xinterpb(1.0f, XARGPI, XPI), 13.939f);
  EXPECT_EQ(xinterpb(3.0f, XARGPI, XPI), 13.939f);
  EXPECT_NEAR(xinterpb(0.015f, XARGPI, XPI), 0.5f * (69.008f + 60.299f), 1e-3f);
  EXPECT_EQ(xinterpb(1.0f, XARGHI, XHI), 0.0f);
  // Bilinear: the arguments are clamped into the table in place.
  float g = 1.5f, d = 0.4f;
  EXPECT_EQ(xinterpb2(g, d, XGAMMAI, XDELTA1, XLOGEKI), -0.0828f);
  EXPECT_EQ(g, 1.0f);
  float b = 0.5f, e = 0.25f;
  EXPECT_NEAR(xinterpb2(b, e, XBETAI, XDELTA2, XLOGEK2), 0.5f * (0.0191f + 0.0182f), 1e-6f);
}

// Turns of a coil set on a 0.25 cm mesh: turn k is material code[k] over
// the cells (i, j) of `cells(k)`; everything else plasma.
struct Turn {
  int i0, i1, j0, j1;
};
void coil_mesh(int cols, int rows, const std::vector<Turn>& turns) {
  test::RfChamber c;
  c.rows = test::plasma_map(cols, rows);
  c.dr = c.dz = 0.25f;
  const std::string codes = "abcdefghijklmnop";
  for (std::size_t k = 0; k < turns.size(); ++k)
    for (int j = turns[k].j0; j <= turns[k].j1; ++j)
      for (int i = turns[k].i0; i <= turns[k].i1; ++i)
        c.rows[static_cast<std::size_t>(rows - j)][static_cast<std::size_t>(i - 1)] = codes[k];
  test::set_chamber(c);
  for (std::size_t k = 0; k < turns.size(); ++k) test::add_coil(static_cast<int>(k) + 1, codes[k]);
}

constexpr double kMu0 = 4.0e-9 * std::numbers::pi;  // H/cm

TEST(CoilInductance, SolenoidAgainstWheelersFormula) {
  // 16 turns of radius 15 cm, pitch 1 cm: strips 0.5 cm along the axis, one
  // cell across.
  std::vector<Turn> turns;
  for (int k = 0; k < 16; ++k) turns.push_back({61, 61, 2 + 4 * k, 4 + 4 * k});
  test::ReportCapture report;
  coil_mesh(63, 67, turns);
  inductance();
  EXPECT_EQ(worktarseli1.NCOILSET(1), 16);
  for (int p = 1; p <= 16; ++p) EXPECT_EQ(worktarseli1.ICOILORDER(p, 1), p);
  // Wheeler (1928): L = a^2 N^2 / (9a + 10 l) microhenry, a and l in inches.
  const double a = 15.0 / 2.54, l = 16.0 / 2.54;
  const double wheeler = a * a * 256.0 / (9.0 * a + 10.0 * l) * 1.0e-6;
  EXPECT_NEAR(worktarselr5.XLCOIL(1) / wheeler, 1.0, 0.02);
  float sum = 0.0f;
  for (int p = 1; p <= 16; ++p) sum += worktarselr7.XLTURN(p, 1);
  EXPECT_NEAR(sum, worktarselr5.XLCOIL(1), 1e-5f * worktarselr5.XLCOIL(1));
  EXPECT_NEAR(worktarselr7.ACOIL(1), std::numbers::pi * 15.0 * 0.5, 1e-4);
  // The report: three empty lines, the block, two empty lines.
  const auto lines = report.lines();
  ASSERT_EQ(lines.size(), 22u);
  EXPECT_EQ(lines[3], "  RESULTS OF INDUCTANCE CALCULATIONS (ITERATION=   1)");
  EXPECT_EQ(lines[6], "     COIL TYPE (1=FLAT, 0=SOLENOID):               0");
  EXPECT_EQ(lines[7], "     WIRE TYPE (1=ROUND,0=RECTANGULAR):            0");
  EXPECT_EQ(lines[8], "     NUMBER OF COILS:                             16");
  EXPECT_EQ(lines[10], "     MIN,MAX HEIGHT (CM):                  2.500E-01   1.575E+01");
  EXPECT_EQ(lines[12], "     PITCH OF COIL (CM):                   1.000E+00");
  EXPECT_EQ(lines[13], "     DIAMETER OF WIRE (ROUND CASE) (CM)    0.000E+00");
  EXPECT_EQ(lines[14], "     WIDTH,HEIGHT OF STRIP (CM)            5.000E-01   2.500E-01");
  EXPECT_EQ(lines[20], "");
  EXPECT_EQ(lines[21], "");
}

TEST(CoilInductance, FlatSpiralAgainstWheelersSpiralFormula) {
  // Five turns from r = 4 to 12 cm, pitch 2 cm, strips 1.5 cm wide (as
  // Wheeler's winding, nearly filling the pitch), numbered out of radial order.
  const int radii[] = {8, 4, 12, 6, 10};
  std::vector<Turn> turns;
  for (int r : radii) turns.push_back({4 * r + 1 - 3, 4 * r + 1 + 3, 5, 6});
  test::ReportCapture report;
  coil_mesh(60, 10, turns);
  inductance();
  const int order[] = {2, 4, 1, 5, 3};
  for (int p = 1; p <= 5; ++p) EXPECT_EQ(worktarseli1.ICOILORDER(p, 1), order[p - 1]) << p;
  // Wheeler (1928): L = a^2 N^2 / (8a + 11w) microhenry for a flat spiral of
  // mean radius a and winding width w (inches), good to a few percent.
  const double a = 8.0 / 2.54, w = 10.0 / 2.54;
  const double wheeler = a * a * 25.0 / (8.0 * a + 11.0 * w) * 1.0e-6;
  EXPECT_NEAR(worktarselr5.XLCOIL(1) / wheeler, 1.0, 0.05);
  // The innermost turn carries r1^2 / rN^2 of the inductance.
  EXPECT_NEAR(worktarselr7.XLTURN(1, 1), worktarselr5.XLCOIL(1) * 16.0f / 144.0f, 1e-4f * worktarselr5.XLCOIL(1));
  const auto lines = report.lines();
  EXPECT_EQ(lines[6], "     COIL TYPE (1=FLAT, 0=SOLENOID):               1");
  EXPECT_EQ(lines[18], "          CORRECTION FOR END EFFECTS (H)      0.000E+00");
}

TEST(CoilInductance, SingleTurnsAndTurnsAtOnePlaceHaveAFiniteInductance) {
  test::ReportCapture report;
  // One ring of radius 10 cm and 0.5 cm square section.
  coil_mesh(60, 10, {{40, 42, 4, 6}});
  inductance();
  const float one = worktarselr5.XLCOIL(1);
  // A ring of round wire of radius rho: mu0 a (ln(8a/rho) - 7/4); a square
  // section of side 0.5 cm lies between round wires of radius 0.25 and 0.35.
  const double a = 10.0;
  EXPECT_GT(one, kMu0 * a * (std::log(8.0 * a / 0.35) - 1.75));
  EXPECT_LT(one, kMu0 * a * (std::log(8.0 * a / 0.25) - 1.75));
  EXPECT_EQ(worktarselr7.XLTURN(1, 1), one);
  // Two turns on the same conductor: four times the inductance.
  workjexi2.ICOILS = 2;
  workjexc3.CCOIL(2) = "a";
  workjexi3.NCOILP(2) = 1;
  inductance();
  EXPECT_NEAR(worktarselr5.XLCOIL(1), 4.0f * one, 1e-5f * one);
  // A turn one cell across: its section is the cell's.
  coil_mesh(60, 10, {{41, 41, 5, 5}});
  inductance();
  EXPECT_TRUE(std::isfinite(worktarselr5.XLCOIL(1)));
  EXPECT_GT(worktarselr5.XLCOIL(1), 0.0f);
  EXPECT_GT(worktarselr7.ACOIL(1), 0.0f);
  // A coil set without coils: no winding, no inductance.
  workjexi2.ICOILP = 2;
  inductance();
  EXPECT_EQ(worktarseli1.NCOILSET(2), 0);
  EXPECT_EQ(worktarselr5.XLCOIL(2), 0.0f);
}

TEST(CoilInductance, EqualSpreadsMakeASolenoid) {
  test::ReportCapture report;
  // Two turns on a diagonal: as far apart along r as along z.
  coil_mesh(30, 30, {{9, 9, 9, 9}, {17, 17, 17, 17}});
  inductance();
  const auto lines = report.lines();
  EXPECT_EQ(lines[6], "     COIL TYPE (1=FLAT, 0=SOLENOID):               0");
}

}  // namespace
}  // namespace duvo
