// The static magnetic field: the field of a current loop and of a finite
// solenoid against the Biot-Savart law, the scaling to a requested field, the
// magnet sources, the prescribed uniform field and the errors of bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/errors.h"
#include "report_capture.h"
#include "rf_fixture.h"
#include "tarsel/static_field.h"
#include "tarsel/tarsel.h"
#include "workjexr5.h"
#include "worktarsel.h"

namespace duvo::test {
namespace {

constexpr double kMu0 = 1.26e-8;  // H/cm, the solver's value
constexpr double kPi = 3.14159265358979;

// A cylindrical chamber of plasma, cols x rows nodes of 0.5 cm, with coil
// material 'C' at the nodes listed (column i, row j, 1-based).
RfChamber chamber_with(int cols, int rows, const std::vector<std::pair<int, int>>& coil) {
  RfChamber c;
  c.rows = plasma_map(cols, rows);
  for (const auto& [i, j] : coil) c.rows[static_cast<std::size_t>(rows - j)][static_cast<std::size_t>(i - 1)] = 'C';
  return c;
}

void coil_entry(int k, char code, float ampere_turns) {
  workjexi2.IMAGM = std::max(workjexi2.IMAGM, k);
  workjexc3.CMAGM(k) = std::string(1, code);
  workjexc3.CMAGTYPE(k) = "C";
  workjexr7.RMAGM(k) = ampere_turns;
}

float bmag(int i, int j) {
  return std::hypot(worktarselr1.BRS(i, j), worktarselr1.BZS(i, j));
}

// Field of a circular loop of radius a carrying I at (r, z) relative to its
// centre, from the complete elliptic integrals (gauss with mu0 in H/cm).
void loop_field(double a, double I, double r, double z, double& br, double& bz) {
  const double q = (a + r) * (a + r) + z * z;
  const double k2 = 4.0 * a * r / q;
  const double K = std::comp_ellint_1(std::sqrt(k2)), E = std::comp_ellint_2(std::sqrt(k2));
  const double d = (a - r) * (a - r) + z * z;
  const double c = kMu0 * I / (2.0 * kPi * std::sqrt(q)) * 1.0e8;
  bz = c * (K + (a * a - r * r - z * z) / d * E);
  br = r > 0.0 ? c * z / r * (-K + (a * a + r * r + z * z) / d * E) : 0.0;
}

// A loop of 1000 ampere-turns, radius 5 cm, in a 20 cm by 30 cm chamber.
TEST(StaticField, LoopMatchesBiotSavartOnAndOffAxis) {
  const int ic = 11, jc = 31;  // r = 5 cm, z = 15 cm
  set_chamber(chamber_with(41, 61, {{ic, jc}}));
  coil_entry(1, 'C', 1000.0f);
  bfield();
  // Centre: mu0 I / (2 a) = 126 G.
  EXPECT_NEAR(std::abs(worktarselr1.BZS(1, jc)), 126.0, 126.0 * 0.02);
  for (int dj : {0, 4, 10, 20}) {
    const double z = 0.5 * dj, a = 5.0;
    const double exact = kMu0 * 1000.0 * a * a / (2.0 * std::pow(a * a + z * z, 1.5)) * 1.0e8;
    EXPECT_NEAR(std::abs(worktarselr1.BZS(1, jc + dj)), exact, 0.02 * exact) << "z = " << z;
    EXPECT_NEAR(worktarselr1.BRS(1, jc + dj), 0.0, 1.0e-3 * exact);
  }
  // Off the axis, away from the conductor.
  for (const auto& [i, dj] : std::vector<std::pair<int, int>>{{6, 0}, {6, 6}, {16, 8}, {21, 0}, {11, 8}}) {
    double br = 0.0, bz = 0.0;
    loop_field(5.0, 1000.0, 0.5 * (i - 1), 0.5 * dj, br, bz);
    const double mag = std::hypot(br, bz);
    EXPECT_NEAR(std::abs(worktarselr1.BZS(i, jc + dj)), std::abs(bz), 0.03 * mag) << "i " << i << " dj " << dj;
    EXPECT_NEAR(std::abs(worktarselr1.BRS(i, jc + dj)), std::abs(br), 0.03 * mag) << "i " << i << " dj " << dj;
  }
  // The return flux outside the loop opposes the field inside; above the
  // loop the field spreads outwards along the field inside.
  EXPECT_LT(worktarselr1.BZS(1, jc) * worktarselr1.BZS(21, jc), 0.0f);
  EXPECT_GT(worktarselr1.BZS(1, jc) * worktarselr1.BRS(6, jc + 6), 0.0f);
}

// A loop at the outer edge of a compact window, as a coil above a reactor's
// window is: 1000 ampere-turns at r = 12 cm, z = 13 cm of a window 15 cm by
// 14 cm. The potential is held at zero on the border of the extension, which
// excludes the loop's return flux as a superconducting shell would; the
// field inside falls by roughly (loop size / border distance)^3, most where
// the loop's own field is weakest. An extension of 1.5 window extents left
// the axis field 9.5 % low at z = 0 and 3.4 % low beside the loop; with six
// the deficit is 1.4 % and 0.4 % (halving the mesh spacing does not change
// it: it is the border's, not the mesh's).
TEST(StaticField, LoopAtTheWindowEdgeKeepsItsFarField) {
  const int ic = 25, jc = 27;
  set_chamber(chamber_with(31, 29, {{ic, jc}}));
  coil_entry(1, 'C', 1000.0f);
  bfield();
  const double a = 12.0, zc = 13.0;
  for (int j = 1; j <= 29; ++j) {
    const double h = zc - 0.5 * (j - 1);
    const double exact = kMu0 * 1000.0 * a * a / (2.0 * std::pow(a * a + h * h, 1.5)) * 1.0e8;
    EXPECT_NEAR(std::abs(worktarselr1.BZS(1, j)), exact, 0.025 * exact) << "z = " << 0.5 * (j - 1);
  }
}

// A solenoid of radius 5 cm, 10 cm long (21 nodes of 0.5 cm), 2000 ampere-turns.
TEST(StaticField, FiniteSolenoidOnAxis) {
  const int j0 = 21, j1 = 40;  // 20 nodes: the winding spans 10 cm
  std::vector<std::pair<int, int>> coil;
  for (int j = j0; j <= j1; ++j) coil.emplace_back(11, j);
  set_chamber(chamber_with(41, 61, coil));
  coil_entry(1, 'C', 2000.0f);
  bfield();
  const double zlo = 0.5 * (j0 - 1) - 0.25, zhi = 0.5 * (j1 - 1) + 0.25, a = 5.0;
  const double nI = 2000.0 / (zhi - zlo);
  for (int j : {10, 21, 26, 31, 36, 45, 55}) {
    const double z = 0.5 * (j - 1);
    const double c1 = (z - zlo) / std::hypot(z - zlo, a), c2 = (z - zhi) / std::hypot(z - zhi, a);
    const double exact = kMu0 * nI / 2.0 * (c1 - c2) * 1.0e8;
    EXPECT_NEAR(std::abs(worktarselr1.BZS(1, j)), exact, 0.02 * exact) << "z = " << z;
  }
  // The current density is the ampere-turns over the winding's area: the
  // option keeps the ampere-turns, so a second call gives the same field.
  const float first = worktarselr1.BZS(1, 31);
  EXPECT_EQ(workjexr7.RMAGM(1), 2000.0f);
  bfield();
  EXPECT_FLOAT_EQ(worktarselr1.BZS(1, 31), first);
  // Doubling the current doubles the field.
  workjexr7.RMAGM(1) = 4000.0f;
  bfield();
  EXPECT_NEAR(worktarselr1.BZS(1, 31), 2.0f * first, 1.0e-5f * std::abs(first));
}

TEST(StaticField, ScalingToTheRequestedField) {
  set_chamber(chamber_with(21, 31, {{15, 10}, {15, 11}}));
  coil_entry(1, 'C', 1.0f);
  workjexr5.BNORM = -50.0f;
  bfield();
  // Options left at 0: the point is half the radius and half the height
  // away, and the options stay as given.
  EXPECT_EQ(workjexr5.BNORMR, 0.0f);
  EXPECT_EQ(workjexr5.BNORMZ, 0.0f);
  const int i = static_cast<int>(0.999999f * (0.5f * workjexr4.RADIUS) / 0.5f) + 1;
  const int j = static_cast<int>(0.999999f * (0.5f * workjexr4.HEIGHT) / 0.5f) + 1;
  EXPECT_NEAR(bmag(i, j), 50.0f, 50.0f * 1.0e-5f);
  EXPECT_FLOAT_EQ(worktarselr3.BS(i, j), bmag(i, j));
  EXPECT_FLOAT_EQ(workjexr4.RADIUST, 10.0f);
  EXPECT_FLOAT_EQ(workjexr4.HEIGHTT, 15.0f);
  // The 15 extension cells, each the factor times the previous one, span six
  // times the window (steps of 0.1 % in the factor: 2 % in the span).
  const auto span = [](float f) {
    float sum = 0.0f, p = 1.0f;
    for (int k = 1; k <= 15; ++k) sum += (p *= f);
    return sum;
  };
  EXPECT_NEAR(span(bfield_work.FSTRR), 6.0f * 20.0f, 0.02f * 6.0f * 20.0f);
  EXPECT_NEAR(span(bfield_work.FSTRZ), 6.0f * 30.0f, 0.02f * 6.0f * 30.0f);
  for (float cells : {40.0f, 100.0f, 400.0f}) {
    const float f = extension_stretch(0.5f, 0.5f * cells);
    EXPECT_NEAR(span(f), 6.0f * cells, 0.02f * 6.0f * cells) << cells;
  }
  // A window of fewer than about 6.4 cells cannot be matched: the factor ends
  // at its lower limit 1.5 x 0.999^300 = 1.111, and the cells span 38.6 cell
  // widths; a huge one at the upper limit 1.5 x 1.001^300.
  EXPECT_NEAR(extension_stretch(0.5f, 2.5f), 1.5f * std::pow(0.999f, 300.0f), 1.0e-4f);
  EXPECT_NEAR(span(extension_stretch(0.5f, 2.5f)), 38.6f, 0.1f);
  EXPECT_NEAR(extension_stretch(0.5f, 1.0e5f), 1.5f * std::pow(1.001f, 300.0f), 1.0e-3f);
}

// A block of axially magnetised cells is the equivalent current sheet on its
// radial sides only; a radially magnetised block on its bottom and top.
TEST(StaticField, MagnetBlockSources) {
  for (const char* dir : {"V", "H"}) {
    RfChamber c;
    c.rows = plasma_map(21, 21);
    for (int j = 8; j <= 10; ++j)
      for (int i = 6; i <= 9; ++i) c.rows[static_cast<std::size_t>(21 - j)][static_cast<std::size_t>(i - 1)] = 'M';
    set_chamber(c);
    workjexi2.IMAGM = 1;
    workjexc3.CMAGM(1) = "M";
    workjexc3.CMAGTYPE(1) = "M";
    workjexc3.DMAGM(1) = dir;
    workjexr7.RMAGM(1) = 2.0f;
    workjexr5.BNORM = 100.0f;
    workjexr5.BNORMR = 3.0f;
    workjexr5.BNORMZ = 4.0f;
    bfield();
    const auto& S = bfield_work.SRCB;
    const bool v = std::string(dir) == "V";
    for (int j = 5; j <= 14; ++j)
      for (int i = 3; i <= 12; ++i) {
        const bool rows_in = j >= 8 && j <= 11, cols_in = i >= 6 && i <= 10;
        float expect = 0.0f;
        if (v && rows_in && (i == 6 || i == 10)) expect = (i == 6 ? 2.0f : -2.0f) * ((j == 8 || j == 11) ? 1 : 2);
        if (!v && cols_in && (j == 8 || j == 11)) expect = (j == 8 ? 2.0f : -2.0f) * ((i == 6 || i == 10) ? 1 : 2);
        EXPECT_FLOAT_EQ(S(i, j), expect) << dir << " i " << i << " j " << j;
      }
    EXPECT_NEAR(bmag(6, 8), 100.0f, 1.0e-3f);
  }
}

TEST(StaticField, PrescribedUniformField) {
  set_chamber(chamber_with(6, 5, {}));
  workjexr4.BXVOK = 3.0f;
  workjexr4.BZVOK = 4.0f;
  worktarselr1.IBTHETA = 1;
  bfield_set();
  for (int j = 1; j <= 5; ++j)
    for (int i = 1; i <= 6; ++i) EXPECT_FLOAT_EQ(worktarselr3.BS(i, j), 5.0f);
  EXPECT_EQ(worktarselr1.IBTHETA, 0);
  workjexr2.BT(3, 2) = 1.0f;
  bfield_set();
  EXPECT_EQ(worktarselr1.IBTHETA, 1);
}

// Bad input: each stops the run with its message on the report.
struct BadCase {
  const char* name;
  void (*setup)();
  const char* text;
};

TEST(StaticField, BadInputStops) {
  const BadCase cases[] = {
      {"magnets only, no scale",
       [] {
         workjexi2.IMAGM = 1;
         workjexc3.CMAGM(1) = "C";
         workjexc3.CMAGTYPE(1) = "M";
         workjexc3.DMAGM(1) = "V";
         workjexr7.RMAGM(1) = 1.0f;
       },
       "**** BNORM=0 BUT NO MAGNETIC CURRENT COILS WERE FOUND ****"},
      {"no entries", [] {}, "**** BNORM=0 BUT NO MAGNETIC CURRENT COILS WERE FOUND ****"},
      {"coil letter of no material",
       [] {
         coil_entry(1, 'C', 10.0f);
         coil_entry(2, 'Q', 10.0f);
       },
       "**** NO MESH POINTS FOUND FOR MAGNETIC COIL Q. ****"},
      {"scaling point outside",
       [] {
         coil_entry(1, 'C', 10.0f);
         workjexr5.BNORM = 10.0f;
         workjexr5.BNORMR = 40.0f;
       },
       "Set BNORMR and BNORMZ inside the reactor"},
      {"no field at the scaling point",
       [] {
         workjexr5.BNORM = 10.0f;
         workjexi2.IMAGM = 0;
       },
       "cannot be imposed"},
      {"prescribed field zero", [] { workjexi2.IBFIELD = 2; }, "IBFIELD = 2 but no static magnetic field profile has"},
  };
  for (const BadCase& c : cases) {
    ReportCapture report;
    set_chamber(chamber_with(11, 11, {{6, 6}}));
    c.setup();
    try {
      workjexi2.IBFIELD == 2 ? bfield_set() : bfield();
      ADD_FAILURE() << c.name << ": no stop";
    } catch (const RunStop& s) {
      EXPECT_EQ(s.status, 1) << c.name;
    }
    bool found = false;
    for (const std::string& line : report.lines()) found = found || line.find(c.text) != std::string::npos;
    EXPECT_TRUE(found) << c.name;
  }
}

}  // namespace
}  // namespace duvo::test
