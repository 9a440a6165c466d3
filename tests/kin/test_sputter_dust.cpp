// Sputter locations: the gas-facing faces of a target with their direction
// codes and areas, and their limit; the return fraction of the sputtering
// ion. Dust: the species "DU" and the reactions that charge it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kin/kinetics_setup.h"
#include "kin_fixture.h"
#include "workchem.h"
#include "workjexc1.h"
#include "workjexc3.h"
#include "workjexc4.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexi5.h"
#include "workjexr2.h"
#include "workjexr6.h"
#include "workkin.h"
#include "workservices.h"

namespace duvo {
namespace {

constexpr int kTarget = 2;  // material number of the target T
constexpr double kPi = 3.14159265358979;

// The module state is global, so it is zeroed after each test. Otherwise the mesh, species names
// and sputter settings of one test would carry over into the next.
class Sputter : public ::testing::Test {
 protected:
  void TearDown() override { zero_state_blocks(); }
  // A 3 x 3 zone of wall M whose cells are then set one by one: the target
  // in the middle.
  static void zone(bool cartesian = false) {
    // Cell 2 spans radii 0.5 to 1.0 with dr = 0.5, and each row is 0.25 high; the expected areas
    // below are built from these numbers. DEPTH matters in the Cartesian cases, where it is the
    // third dimension that turns a face length into an area.
    test::hand_zone({"MMM", "MMM", "MMM"}, "MT", 0.5f, 0.25f, cartesian);
    workjexr2.DEPTH = 2.0f;
    workjexi4.ISNUM = 2;
    workjexc1.SPNAME(1) = "AR^";
    workjexc1.SPNAME(2) = "CU";
    workjexi2.ISPUTSPECS = 1;
    workjexc1.CSPUTSPEC(1) = "CU";
    workjexc3.CSPUTMAT(1) = "T";
  }
  // Number 0 is gas, 1 the wall M and 2 the target; 36 and 37 mark cells cut by a rising and a
  // falling diagonal.
  static void cell(int i, int j, int number) { workjexi3.IMESHM(i, j) = number; }
  test::ScratchDir dir_;
};

TEST_F(Sputter, LocationsOfOneFaceEach) {
  struct Case {
    const char* name;
    bool cartesian;
    std::vector<std::array<int, 3>> cells;  // (i, j, material number)
    int code, i, j;
    double area;
  };
  // The flat top or bottom of cell 2, an annulus between radii 0.5 and 1.0.
  const double ring = kPi * (1.0 * 1.0 - 0.5 * 0.5);
  // A diagonal cut swept round the axis is the side of a truncated cone: pi times the sum of the
  // two end radii times the slant length.
  const double slant = kPi * (0.5 + 1.0) * std::sqrt(0.5 * 0.5 + 0.25 * 0.25);
  // The expected (i, j) is the lower left end of the face, not the target cell. East of cell (2,
  // 2) is the edge i = 3 and west the edge i = 2; a rising cut starts at (2, 2), a falling one at
  // the upper left corner (2, 3).
  const std::vector<Case> cases{
      {"gas to the east", false, {{2, 2, kTarget}, {3, 2, 0}}, 1, 3, 2, 2.0 * kPi * 1.0 * 0.25},
      {"gas to the west", false, {{2, 2, kTarget}, {1, 2, 0}}, 2, 2, 2, 2.0 * kPi * 0.5 * 0.25},
      {"gas to the north", false, {{2, 2, kTarget}, {2, 3, 0}}, 3, 2, 3, ring},
      {"gas to the south", false, {{2, 2, kTarget}, {2, 1, 0}}, 4, 2, 2, ring},
      {"rising cut, target above", false, {{2, 2, 36}, {2, 3, kTarget}, {2, 1, 0}}, 5, 2, 2, slant},
      {"rising cut, target below", false, {{2, 2, 36}, {2, 1, kTarget}, {2, 3, 0}}, 6, 2, 2, slant},
      {"falling cut, target below", false, {{2, 2, 37}, {2, 1, kTarget}, {2, 3, 0}}, 8, 2, 3, slant},
      {"Cartesian, gas to the east", true, {{2, 2, kTarget}, {3, 2, 0}}, 1, 3, 2, 0.25 * 2.0},
      {"Cartesian, falling cut", true, {{2, 2, 37}, {2, 3, kTarget}, {2, 1, 0}}, 7, 2, 3,
       std::sqrt(0.5 * 0.5 + 0.25 * 0.25) * 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Refilling the zone with wall removes the cells of the previous case, whose gas would add a
    // second face.
    zone(c.cartesian);
    for (const auto& [i, j, m] : c.cells) cell(i, j, m);
    ASSERT_EQ(test::run_step(findsploc).status, 0);
    const Workkini1& k1 = workkini1;
    // Both values are 2 for different reasons: CU is species 2, and T is material 2.
    EXPECT_EQ(k1.ISPUTIDX(1), 2);
    EXPECT_EQ(k1.ISPUTMATK(1), 2);
    ASSERT_EQ(k1.NSPUTLOC(1), 1);
    EXPECT_EQ(k1.LOCDIR(1, 1), c.code);
    EXPECT_EQ(std::pair(k1.LOCI(1, 1), k1.LOCJ(1, 1)), std::pair(c.i, c.j));
    EXPECT_NEAR(workkin2.LOCAREA(1, 1), c.area, 1e-5 * c.area);
  }
  // A cut cell with gas on both sides gives no location.
  zone();
  cell(2, 2, 36);
  cell(2, 1, 0);
  cell(2, 3, 0);
  ASSERT_EQ(test::run_step(findsploc).status, 0);
  EXPECT_EQ(workkini1.NSPUTLOC(1), 0);
}

TEST_F(Sputter, MoreLocationsThanTheLimitStopTheRun) {
  // The limit is a compile-time constant, so the test covers a build with one location as well as
  // one with 400. Here gas above and to the east gives two faces against a limit of one.
  if (ISPUTLOCSDIM == 1) {
    zone();
    cell(2, 2, kTarget);
    cell(2, 3, 0);
    cell(3, 2, 0);
    const test::StepRun r = test::run_step(findsploc);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.report.find("****ERROR****, ISPUTLOCSDIM TOO SMALL =      1 <      2"), std::string::npos)
        << r.report;
    EXPECT_EQ(workkini1.NSPUTLOC(1), 1);
    return;
  }
  // Target rows 2, 4, 6, 8 of 58 cells between gas rows 3, 5, 7, 9: faces
  // above every target row and below rows 4, 6, 8, 406 in all.
  test::hand_zone(std::vector<std::string>(10, std::string(60, 'M')), "MT", 0.5f, 0.25f, false);
  workjexi4.ISNUM = 2;
  workjexc1.SPNAME(1) = "AR^";
  workjexc1.SPNAME(2) = "CU";
  workjexi2.ISPUTSPECS = 1;
  workjexc1.CSPUTSPEC(1) = "CU";
  workjexc3.CSPUTMAT(1) = "T";
  // Columns 1 and 60 and rows 1 and 10 stay wall, so no side faces arise and row 2 has none below.
  // That leaves (4 + 3) x 58 = 406 faces.
  for (int j = 2; j <= 9; ++j)
    for (int i = 2; i <= 59; ++i) cell(i, j, j % 2 == 0 ? kTarget : 0);
  ASSERT_EQ(ISPUTLOCSDIM, 400);
  const test::StepRun r = test::run_step(findsploc);
  EXPECT_EQ(r.status, 1);
  // The message gives the full number needed, 406, although the stored list ends at 400; counting
  // therefore has to go on after the list is full.
  EXPECT_NE(r.report.find("****ERROR****, ISPUTLOCSDIM TOO SMALL =    400 <    406"), std::string::npos) << r.report;
  EXPECT_EQ(workkini1.NSPUTLOC(1), 400);
}

TEST_F(Sputter, SputteringIonReturnsWhatIsLeft) {
  zone();
  workjexi3.ISPUTTYPE(1) = 2;
  workjexc1.CSPUTION(1) = "AR^";
  workjexd1.SPUTSPECMOL(1) = 0.25;
  workjexi5.NRETURN(1, 2) = 2;
  workjexc4.CRETURN(1, 2, 1) = "AR";
  workjexc4.CRETURN(1, 2, 2) = "CU";
  ASSERT_EQ(test::run_step(findsploc).status, 0);
  // The indices are ion, material and return slot. The remainder 1 - 0.25 goes to slot 2, whose
  // name matches the sputtered species CU, while the AR slot stays at 0.
  EXPECT_FLOAT_EQ(workjexr6.FRACRET(1, 2, 2), 0.75f);
  EXPECT_FLOAT_EQ(workjexr6.FRACRET(1, 2, 1), 0.0f);
}

class Dust : public ::testing::Test {
 protected:
  void SetUp() override {
    test::hand_zone({"."}, "M");
    workjexi4.ISNUM = 4;
    const char* names[] = {"AR", "AR^", "E", "DU"};
    for (int s = 1; s <= 4; ++s) workjexc1.SPNAME(s) = names[s - 1];
    workjexi1.ICHARGE(2) = 1;
    workjexi1.ICHARGE(3) = -1;
    // The charge and the density of DU start nonzero so that a test can tell whether set_dtskin
    // cleared them.
    workjexi1.ICHARGE(4) = -5;
    workservicesi1.IESPEC = 3;
    workjexi2.IDTS = 2;
    workjexi2.ITERATIONS = 4;
    workchemd3.DEN(1, 1, 4) = 1.0e5;
  }
  void TearDown() override { zero_state_blocks(); }
  static void reaction(int k, int a, int b) {
    workjexi1.IRXSPEC(1, k) = a;
    workjexi1.IRXSPEC(2, k) = b;
    // IRNUM follows the highest reaction number used, so reactions may be added in any order.
    workjexi2.IRNUM = std::max(workjexi2.IRNUM, k);
  }
  test::ScratchDir dir_;
};

TEST_F(Dust, ChargingReactionsOfTheDust) {
  reaction(1, 1, 3);  // E + AR
  reaction(2, 4, 2);  // DU + AR^
  reaction(3, 4, 3);  // DU + E: the electron-dust reaction
  reaction(4, 2, 4);  // AR^ + DU
  reaction(5, 4, 1);  // DU + AR: a neutral
  int error = 0;
  ASSERT_EQ(test::run_step([&] { set_dtskin(error); }).status, 0);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(workkini2.IDUSTSP, 4);
  EXPECT_EQ(workjexi1.ICHARGE(4), 0);
  EXPECT_EQ(workchemd3.DEN(1, 1, 4), 0.0);
  EXPECT_EQ(workkini1.IDUSTRXE, 3);
  ASSERT_EQ(workkini1.NDUSTRX, 2);
  // Each entry holds the ion's species number, then the reaction number. The ion is found whether
  // the dust is the first or the second reactant, hence reactions 2 and 4; the neutral partner in
  // reaction 5 is left out.
  EXPECT_EQ(std::pair(workkini1.IDUSTRX(1, 1), workkini1.IDUSTRX(2, 1)), std::pair(2, 2));
  EXPECT_EQ(std::pair(workkini1.IDUSTRX(1, 2), workkini1.IDUSTRX(2, 2)), std::pair(2, 4));
}

TEST_F(Dust, NoChargingWithoutTheElectronReaction) {
  // The same DU + AR^ pair counts as a charging reaction in the test above, but without a DU + E
  // reaction the list stays empty.
  reaction(1, 4, 2);
  int error = 0;
  ASSERT_EQ(test::run_step([&] { set_dtskin(error); }).status, 0);
  EXPECT_EQ(workkini1.IDUSTRXE, 0);
  EXPECT_EQ(workkini1.NDUSTRX, 0);
}

TEST_F(Dust, DustAfterTheLastIterationIsNotSetUp) {
  // Dust would start at iteration 5 of a run that ends at 3, so the species is not registered and
  // keeps its charge of -5.
  workjexi2.IDTS = 5;
  workjexi2.ITERATIONS = 3;
  int error = 0;
  ASSERT_EQ(test::run_step([&] { set_dtskin(error); }).status, 0);
  EXPECT_EQ(workkini2.IDUSTSP, 0);
  EXPECT_EQ(workjexi1.ICHARGE(4), -5);
}

}  // namespace
}  // namespace duvo
