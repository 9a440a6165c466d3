// The mesh flags of the kinetics (plasma and material flags, neighbour
// counts, face flags, corner cells, metal nodes) and the areas of the statistics
// materials facing plasma.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kin/kinetics_setup.h"
#include "services/mat_area.h"
#include "kin_fixture.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexr2.h"
#include "workpcmc.h"
#include "workservices.h"

namespace duvo {
namespace {

class Stencil : public ::testing::Test {
 protected:
  void TearDown() override { zero_state_blocks(); }
  test::ScratchDir dir_;
};

TEST_F(Stencil, OneCellPlasmaIsFourConvexCorners) {
  test::hand_zone({"MMM", "M.M", "MMM"}, "M");
  set_stencil();
  const Workkini1& k1 = workkini1;
  ASSERT_EQ(k1.NKINCORNER, 4);
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(std::pair(k1.IKINCORNER(n), k1.JKINCORNER(n)), std::pair(2, 2));
  // Plasma and material flags; the neighbour counts, at least 1.
  EXPECT_EQ(workjexi1.IPLASMA(2, 2), 1);
  EXPECT_EQ(k1.ISOLID(2, 2), 0);
  EXPECT_EQ(k1.ISOLID(1, 1), 1);
  EXPECT_EQ(k1.NPLASNEIGH(1, 1), 1);
  EXPECT_EQ(k1.NPLASNEIGH(3, 3), 1);
  EXPECT_EQ(k1.NPLASNEIGH(4, 4), 1) << "no plasma in its block: still 1";
  // Faces next to the plasma cell.
  EXPECT_EQ(k1.IFACER(1, 2), 1);
  EXPECT_EQ(k1.IFACER(2, 2), 1);
  EXPECT_EQ(k1.IFACER(1, 1), 0);
  EXPECT_EQ(k1.IFACEZ(2, 1), 1);
  EXPECT_EQ(k1.IFACEZ(2, 2), 1);
  EXPECT_EQ(k1.IFACEZ(1, 2), 0);
}

TEST_F(Stencil, ConcaveCornersOfAnLShapedPlasma) {
  // Plasma everywhere but the upper right cell: one concave corner at (1, 2)
  // pointing to the material (tests 5 to 8), convex ones elsewhere.
  test::hand_zone({"..M", "...", "..."}, "M");
  set_stencil();
  int concave_at_22 = 0;
  for (int n = 1; n <= workkini1.NKINCORNER; ++n)
    concave_at_22 += workkini1.IKINCORNER(n) == 2 && workkini1.JKINCORNER(n) == 2;
  EXPECT_EQ(concave_at_22, 1) << "(2, 2) has the material only on its upper right diagonal";
  EXPECT_EQ(workkini1.NPLASNEIGH(2, 2), 8);
}

// Metal nodes: those of the materials listed as metals or as coils, the rim
// included; plasma, dielectrics and unlisted materials are not metal.
TEST_F(Stencil, MetalNodesAreThoseOfTheListedMetalsAndCoils) {
  // Rim and wall M, coil C, dielectric D, an unlisted material X.
  test::hand_zone({"MDDM", "M..M", "MC.X"}, "MDCX");
  workjexi2.IMETALS = 1;
  workjexc3.CMETAL(1) = "M";
  workjexi2.ICOILS = 1;
  workjexc3.CCOIL(1) = "C";
  set_stencil();
  const auto& i2 = workjexi2;
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
      const int m = workjexi3.IMESH(i, j);
      const int expected = m == 1 || m == 3 ? 1 : 0;
      EXPECT_EQ(workkini1.IMETALC(i, j), expected) << i << "," << j << " material " << m;
    }
  EXPECT_EQ(workkini1.IMETALC(2, 1), 1) << "coil";
  EXPECT_EQ(workkini1.IMETALC(2, 3), 0) << "dielectric";
  EXPECT_EQ(workkini1.IMETALC(4, 1), 0) << "unlisted material";
  EXPECT_EQ(workkini1.IMETALC(5, 4), 1) << "rim";
}

// The list holds 140 entries: a plasma of isolated cells, four entries each.
TEST_F(Stencil, CornerListIsBoundedByItsLimit) {
  const auto cells = [](int n) {
    std::vector<std::string> rows;
    for (int row = 0; row < 2 * ((n + 9) / 10) + 1; ++row) rows.emplace_back(21, 'M');
    for (int c = 0; c < n; ++c) rows[static_cast<std::size_t>(2 * (c / 10) + 1)][static_cast<std::size_t>(2 * (c % 10) + 1)] = '.';
    return rows;
  };
  test::hand_zone(cells(35), "M");
  test::StepRun r = test::run_step(set_stencil);
  EXPECT_EQ(r.status, 0) << r.report;
  EXPECT_EQ(workkini1.NKINCORNER, 140);

  test::hand_zone(cells(36), "M");
  r = test::run_step(set_stencil);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.report.find("THE PLASMA BOUNDARY HAS MORE THAN IKINCORNERDIM = 140 CORNER ENTRIES."), std::string::npos)
      << r.report;
  EXPECT_EQ(workkini1.NKINCORNER, 140);
}

// A plasma column of radius 3 dr between a bottom wall B, a top wall T and a
// side wall S at radius 4 dr: the areas facing plasma are two discs of radius
// 3 dr and a cylinder of radius 4 dr over the two side-wall cells beside the
// plasma (2 dz).
TEST_F(Stencil, AreasOfStatisticsMaterialsFacingPlasma) {
  const std::vector<std::string> chamber{"TTTTS", "....S", "....S", "BBBBS"};
  const float dr = 0.5f, dz = 0.25f;
  const double pi = 3.14159265358979;
  struct Case {
    char code;
    double area;
  };
  for (const Case c : {Case{'B', pi * 1.5 * 1.5}, Case{'T', pi * 1.5 * 1.5}, Case{'S', 2.0 * pi * 2.0 * 2 * 0.25}}) {
    SCOPED_TRACE(c.code);
    test::hand_zone(chamber, "BTS", dr, dz);
    workjexi2.IMATSTATS = 1;
    workpcmci1.ISTATMAT(1) = static_cast<int>(std::string("BTS").find(c.code)) + 1;
    ASSERT_EQ(test::run_step(calc_mat_area).status, 0);
    EXPECT_NEAR(workservicesp1.AREASTAT(1), c.area, 1e-5 * c.area);
    EXPECT_EQ(workservicesp1.IAREASDONE, 1);
  }
}

TEST_F(Stencil, StatisticsMaterialWithoutAreaStopsTheRun) {
  struct Case {
    const char* name;
    int material;
  };
  // A material touching no plasma, and a statistics letter naming no material.
  for (const Case c : {Case{"no plasma beside it", 2}, Case{"no such material", 0}}) {
    SCOPED_TRACE(c.name);
    test::hand_zone({"AAAA", "A..A", "AAAA"}, "AB");
    workjexi2.IMATSTATS = 1;
    workpcmci1.ISTATMAT(1) = c.material;
    const test::StepRun r = test::run_step(calc_mat_area);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(test::has_block(r.report, {"", "     ***** ERROR *****", "     Area in contact with plasma for for IMATSTATS",
                                           "     material=  1is zero.", ""}))
        << r.report;
    EXPECT_EQ(r.terminal, "");
  }
}

}  // namespace
}  // namespace duvo
