// The set-up of the full-wave option on small drawn meshes: cables, the
// flags of the solved values, absorbing boundaries, sub-cell maps and the
// dielectric edges; the stops of bad cable, boundary and split input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fullwave/full_wave.h"
#include "full_wave_fixture.h"

namespace duvo::test {
namespace {

const Work_maxwelli& W = work_maxwelli;

// A radial cable C between the powered metals A (left) and B (right), and an
// axial cable K between A (below) and E (above).
TEST(FullWaveCables, BoxesDirectionsMetalsAndSourcePoints) {
  install({.rows = {"....EEE",    // j = 4
                    "....KKK",    // j = 3
                    "ACCBAAA",    // j = 2
                    "AAAAAAA"},   // j = 1
           .powered = "ABE"});
  set_cables("CK");
  set_maxwell();
  // Radial: box (2..3, 2..2), A on the left is metal 1, B metal 2.
  EXPECT_EQ(W.ICABLE_DIR(1), 1);
  EXPECT_EQ(std::vector<int>({W.ICABLE_IMIN(1), W.ICABLE_IMAX(1), W.ICABLE_JMIN(1), W.ICABLE_JMAX(1)}),
            std::vector<int>({2, 3, 2, 2}));
  EXPECT_EQ(W.ICABLE_METAL_LO(1), 1);
  EXPECT_EQ(W.ICABLE_METAL_HI(1), 2);
  EXPECT_EQ(W.ICABLE_MAT(1), entry_of('C'));
  // The three radial edges from A across the gap to B carry the source and
  // are not solved for.
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(W.ICABLE_RSRC(i, 2), 1) << i;
    EXPECT_EQ(W.IER_ACTIVE(i, 2), 0) << i;
  }
  EXPECT_EQ(W.ICABLE_RSRC(4, 2), 0);
  EXPECT_EQ(W.ICABLE_NODE(2, 2) + W.ICABLE_NODE(3, 2), 2);
  // Axial: box (5..7, 3..3), A below (metal 1), E above (metal 3).
  EXPECT_EQ(W.ICABLE_DIR(2), 2);
  EXPECT_EQ(std::vector<int>({W.ICABLE_IMIN(2), W.ICABLE_IMAX(2), W.ICABLE_JMIN(2), W.ICABLE_JMAX(2)}),
            std::vector<int>({5, 7, 3, 3}));
  EXPECT_EQ(W.ICABLE_METAL_LO(2), 1);
  EXPECT_EQ(W.ICABLE_METAL_HI(2), 3);
  // The axial edges from A up through the cable to E carry its source.
  for (int i = 5; i <= 7; ++i)
    for (int j = 2; j <= 3; ++j) {
      EXPECT_EQ(W.ICABLE_ZSRC(i, j), 1) << i << "," << j;
      EXPECT_EQ(W.IEZ_ACTIVE(i, j), 0) << i << "," << j;
    }
  EXPECT_EQ(W.ICABLE_ZSRC(4, 2), 0);  // A beside the cable's columns
}

struct CableFault {
  const char* name;
  std::vector<std::string> rows;
  std::string powered, solid, cables;
  std::vector<std::string> block;  // the message lines in jex.out
};

void PrintTo(const CableFault& c, std::ostream* os) { *os << c.name; }

class FullWaveCableFaults : public testing::TestWithParam<CableFault> {};

TEST_P(FullWaveCableFaults, StopWithStatusOneNamingTheCable) {
  ScratchDir dir;
  const CableFault& c = GetParam();
  install({.rows = c.rows, .powered = c.powered, .solid = c.solid});
  set_cables(c.cables);
  const StepRun r = run_step([] { set_maxwell(); });
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(has_block(r.report, c.block)) << r.report;
  EXPECT_EQ(r.terminal, "");  // the report only
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FullWaveCableFaults,
    testing::Values(
        CableFault{"TouchesTheFirstColumn",
                   {"......", "CCB...", "AAAB.."},
                   "AB",
                   "",
                   "C",
                   {"", "", "     CABLE C IS NOT BOUNDED BY METAL ON LEFT SIDE!"}},
        CableFault{"NoMetalOnEitherPair",
                   {"......", ".CC...", "AAAAAA"},
                   "A",
                   "",
                   "C",
                   {"", "", "     CAN NOT FIND ADJACENT METALS FOR CABLE : C", ""}},
        CableFault{"TwoMetalsOnTheLeft",
                   {"......", "BCCB..", "ACCB..", "AAAB.."},
                   "AB",
                   "",
                   "C",
                   {"", "", "     MORE THAN ONE KIND OF METAL MATERIAL EXIST ON THE LEFT SIDE OF CABLE C", ""}},
        CableFault{"TwoMetalsOnTheRight",
                   {"......", "ACCA..", "ACCB..", "AAAB.."},
                   "AB",
                   "",
                   "C",
                   {"", "", "     MORE THAN ONE KIND OF METAL MATERIAL EXIST ON THE RIGHT SIDE OF CABLE C", ""}},
        CableFault{"TwoMetalsUnderneath",
                   {"..BBB.", "..CCC.", "AAAEE."},
                   "ABE",
                   "",
                   "C",
                   {"", "", "     MORE THAN ONE KIND OF METAL MATERIAL EXIST UNDERNEATH CABLE C", ""}},
        CableFault{"TwoMetalsAbove",
                   {"..BBE.", "..CCC.", "AAAAAA"},
                   "ABE",
                   "",
                   "C",
                   {"", "", "     MORE THAN ONE KIND OF METAL MATERIAL EXIST ABOVE CABLE C", ""}},
        CableFault{"SameMetalBelowAndAbove",
                   {"..AAA.", "..CCC.", "AAAAAA"},
                   "A",
                   "",
                   "C",
                   {"", "", "     ERROR : SAME METAL MATERIAL ON TOP AND BOTTOM OF CABLE C",
                    "     THIS WILL APPLY ZERO SOURCE FOR AXIAL FIELD!"}},
        CableFault{"CodeOfNoMaterial",
                   {"......", "ACCB..", "AAAB.."},
                   "AB",
                   "",
                   "Q",
                   {"", "", "     CABLE Q NAMES NO MATERIAL OF THE MESH: CHECK CCABLE IN DATAIN_MAXWELL!", ""}},
        CableFault{"SideMetalNotPowered",
                   {"......", "ACCG..", "AAAG.."},
                   "A",
                   "G",
                   "C",
                   {"", "", "     THE METAL RIGHT OF CABLE C IS NOT A POWERED METAL: LIST IT IN CMETAL!", ""}}));

// The same metal on both sides of a radial cable: a warning for each of its
// rows, and the run goes on.
TEST(FullWaveCables, SameMetalOnBothSidesWarnsOncePerRow) {
  ScratchDir dir;
  install({.rows = {"......", "ACCA..", "ACCA..", "AAAA.."}, .powered = "A"});
  set_cables("C");
  const StepRun r = run_step([] { set_maxwell(); });
  ASSERT_EQ(r.status, 0) << r.report;
  const std::string warning = "     WARNING : SAME METAL MATERIAL ON LEFT AND RIGHT SIDES OF CABLE C";
  std::size_t count = 0;
  for (auto at = r.report.find(warning); at != std::string::npos; at = r.report.find(warning, at + 1)) ++count;
  EXPECT_EQ(count, 2u);
  EXPECT_TRUE(has_block(r.report, {"", "", warning, "     THIS WILL APPLY ZERO SOURCE FOR RADIAL FIELD!", ""}));
  EXPECT_EQ(W.ICABLE_METAL_LO(1), W.ICABLE_METAL_HI(1));
}

// A metal step: the cell whose only field-region corner is the diagonal one
// is solved for its magnetic field; the edges of a metal point into the field
// region are solved for; the inside of the metal is not.
TEST(FullWaveFlags, MetalCornersAndSurfaces) {
  install({.rows = {".....",   // j = 4
                    "A....",   // j = 3
                    "AA...",   // j = 2
                    "AAA.."},  // j = 1
           .powered = "A"});
  set_maxwell();
  EXPECT_EQ(W.IHT_ACTIVE(1, 2), 1);  // corners with the field region on the diagonal
  EXPECT_EQ(W.IHT_ACTIVE(2, 1), 1);
  EXPECT_EQ(W.IER_ACTIVE(1, 2), 0);
  EXPECT_EQ(W.IEZ_ACTIVE(1, 2), 0);
  EXPECT_EQ(W.IHT_ACTIVE(1, 1), 0);  // inside the metal
  EXPECT_EQ(W.IER_ACTIVE(1, 1) + W.IEZ_ACTIVE(1, 1), 0);
  EXPECT_EQ(W.IER_ACTIVE(1, 3), 1);  // (1,3): field region on the right and above
  EXPECT_EQ(W.IEZ_ACTIVE(1, 3), 1);
  EXPECT_EQ(W.IHT_ACTIVE(1, 3), 1);
  EXPECT_EQ(W.IEZ_ACTIVE(3, 1), 1);  // the floor under the plasma
  EXPECT_EQ(W.IER_ACTIVE(3, 1), 1);
  EXPECT_EQ(W.IER_ACTIVE(3, 3) * W.IEZ_ACTIVE(3, 3) * W.IHT_ACTIVE(3, 3), 1);  // plasma
}

// Absorbing floors: the metal points facing the field region, and the
// neighbour on the left when it is a solid of a larger material number.
TEST(FullWaveFlags, AbsorbingBoundaryAndItsNeighbourRule) {
  struct Case {
    std::string floor;
    std::string list;
    std::vector<int> flags;  // IABC_BOT(i, 1), i = 1..5
  };
  const Case cases[] = {
      {"HGGGG", "G", {1, 1, 1, 1, 1}},  // H (27) > G (26): flagged beside G
      {"AGGGG", "G", {0, 1, 1, 1, 1}},  // A (20) < G: not
      {"GGHHH", "G H", {1, 1, 0, 0, 0}},  // a blank ends the list: H is not examined
      {"GGHHH", "GH", {1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.floor + " / '" + c.list + "'");
    install({.rows = {".....", ".....", c.floor}, .powered = "GHA"});
    set_list(workjexc3.CMURABC_BOT, c.list);
    set_maxwell();
    std::vector<int> got;
    for (int i = 1; i <= 5; ++i) got.push_back(W.IABC_BOT(i, 1));
    EXPECT_EQ(got, c.flags);
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(W.IABC_TOP(i, 1) + W.IABC_LEFT(i, 1) + W.IABC_RIGHT(i, 1), 0);
  }
}

TEST(FullWaveFlags, AbsorbingBoundaryOnANonMetalStops) {
  ScratchDir dir;
  install({.rows = {"DDDDD", ".....", "GGGGG"}, .powered = "G"});
  set_list(workjexc3.CMURABC_TOP, "D");
  const StepRun r = run_step([] { set_maxwell(); });
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(has_block(r.report, {"", "",
                                    "     ERROR : NON METAL MATERIAL FOR ABSORBING BOUNDARY CONDITION DEFINED FOR "
                                    "MATERIAL D, THIS IS NOT ALLOWED!",
                                    ""}))
      << r.report;
}

// Dielectric edges: inside the dielectric and from metal into it, never into
// the plasma.
TEST(FullWaveFlags, DielectricEdges) {
  install({.rows = {"DD...",   // j = 3
                    "DD...",   // j = 2
                    "AAAAA"},  // j = 1
           .powered = "A"});
  set_maxwell();
  EXPECT_EQ(W.IDIEL_FACE_R(1, 2), 1);  // dielectric to dielectric
  EXPECT_EQ(W.IDIEL_FACE_Z(1, 2), 1);
  EXPECT_EQ(W.IDIEL_FACE_R(2, 2), 0);  // dielectric to plasma
  EXPECT_EQ(W.IDIEL_FACE_Z(2, 2), 1);
  EXPECT_EQ(W.IDIEL_FACE_Z(1, 1), 1);  // metal to dielectric
  EXPECT_EQ(W.IDIEL_FACE_R(1, 1), 0);  // metal to metal
  EXPECT_EQ(W.IDIEL_FACE_Z(3, 1), 0);  // metal to plasma
  EXPECT_EQ(W.IDIEL_FACE_R(3, 2) + W.IDIEL_FACE_Z(3, 2), 0);  // plasma
}

// A radial split with the first column at 0: column 0 finds one sub-cell.
TEST(FullWaveSubcells, RadialSplitFromColumnZeroStops) {
  ScratchDir dir;
  install({.rows = {"....", "....", "AAAA"}, .powered = "A", .irmin = 0});
  workjexi2.IRSPLIT_MAX = 2;
  const StepRun r = run_step([] { set_maxwell(); });
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.terminal.find("IRSPLIT SUBCELLS HAS NOT BEEN FOUND"), std::string::npos) << r.terminal;
  EXPECT_NE(r.terminal.find("I=           0    ISPLITCOUNTM=           1"), std::string::npos) << r.terminal;
  EXPECT_EQ(r.report.find("SUBCELLS"), std::string::npos);  // the terminal only
}

// Two by two sub-cells: every cell's sub-cells map back to it; the source
// stays on the first sub-row of a radial source edge only.
TEST(FullWaveSubcells, MapsAndFlagsOfATwoByTwoSplit) {
  if (IRSPLITDIM_MAX < 2 || IZSPLITDIM_MAX < 2) GTEST_SKIP() << "sub-cells need the full-size build";
  install({.rows = {"......", "......", "ACCB..", "AAAAAA"}, .powered = "AB", .izmin = 0});
  set_cables("C");
  workjexi2.IRSPLIT_MAX = workjexi2.IZSPLIT_MAX = 2;
  set_maxwell();
  EXPECT_EQ(W.IRMIN_S, 1);
  EXPECT_EQ(W.IRMAX_S, 13);
  EXPECT_EQ(W.IZMIN_S, 0);
  EXPECT_EQ(W.IZMAX_S, 6);
  for (int i = 1; i <= 5; ++i)
    for (int n = 1; n <= 2; ++n) {
      EXPECT_EQ(W.I_TO_ISUB(i, n), 2 * (i - 1) + n);
      EXPECT_EQ(W.ISUB_TO_I(W.I_TO_ISUB(i, n)), i);
    }
  for (int j = 0; j <= 2; ++j)
    for (int m = 1; m <= 2; ++m) {
      EXPECT_EQ(W.J_TO_JSUB(j, m), 2 * j + m - 1);
      EXPECT_EQ(W.ISUB_TO_J(W.J_TO_JSUB(j, m)), j);
    }
  // Radial source edge (2, 1): a source on its first sub-row, solved above.
  EXPECT_EQ(W.ISUB_CABLE_RSRC(W.I_TO_ISUB(2, 1), W.J_TO_JSUB(1, 1)), 1);
  EXPECT_EQ(W.ISUB_CABLE_RSRC(W.I_TO_ISUB(2, 1), W.J_TO_JSUB(1, 2)), 0);
  EXPECT_EQ(W.ISUB_ER_ACTIVE(W.I_TO_ISUB(2, 1), W.J_TO_JSUB(1, 2)), 1);
}

}  // namespace
}  // namespace duvo::test
