// Initial densities: the charge shared among the species of each sign by
// mole fraction, species of a sign that is absent, trace neutrals, a plasma
// zone whose first column holds no plasma, negative ions and their neutral
// partners, the reaction flags and the neutral-only start.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kin/kinetics_setup.h"
#include "kin_fixture.h"
#include "workjexc1.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr6.h"
#include "workjexr1.h"
#include "workservices.h"

namespace duvo {
namespace {

struct Species {
  const char* name;
  int charge;
  double x;  // mole fraction in region 1
};

class Density : public ::testing::Test {
 protected:
  void TearDown() override { zero_state_blocks(); }
  // A zone with the given species, 1e15 cm^-3 of gas and one lobe of 1e10.
  static void zone(const std::vector<std::string>& map, const std::vector<Species>& species) {
    test::hand_zone(map, "M", 0.5f, 0.5f);
    workjexi4.ISNUM = static_cast<int>(species.size());
    for (std::size_t s = 0; s < species.size(); ++s) {
      const int k = static_cast<int>(s) + 1;
      workjexc1.SPNAME(k) = species[s].name;
      workjexi1.ICHARGE(k) = species[s].charge;
      workkind1.XMOLEREG(k, 1) = species[s].x;
      if (std::string(species[s].name) == "E") workservicesi1.IESPEC = k;  // as the set-up finds it first
    }
    workkin2.DENGASREG(1) = 1.0e15f;
    workjexi2.IRZCENTERS = 1;
    workjexr4.XNEINIT = 1.0e10f;
    workjexr4.RADIUS = 3.0f;
    workjexi2.ITERATIONS = 5;
  }
  static bool finite_everywhere(int species) {
    for (int j = 0; j <= IMESHZDIM + 1; ++j)
      for (int i = 0; i <= IMESHRDIM + 1; ++i)
        if (!std::isfinite(workchemd3.DEN(i, j, species))) return false;
    return true;
  }
  test::ScratchDir dir_;
};

const std::vector<std::string> kBox{"MMMMMMM", "......M", "......M", "......M", "......M", "MMMMMMM"};

TEST_F(Density, ChargeIsSharedBySignAndMoleFraction) {
  zone(kBox, {{"AR", 0, 0.999}, {"AR^", 1, 6.0e-4}, {"HE^", 1, 2.0e-4}, {"E", -1, 8.0e-4}, {"CL", 0, 1.0e-11}});
  ASSERT_EQ(test::run_step([] { set_density(workjexr1.DENS); }).status, 0);
  const auto& D = workchemd3.DEN;
  for (int j = 2; j <= 5; ++j)
    for (int i = 1; i <= 6; ++i) {
      SCOPED_TRACE(std::to_string(i) + "," + std::to_string(j));
      EXPECT_DOUBLE_EQ(D(i, j, 1), static_cast<double>(1.0e15f) * 0.999) << "the neutral fills its region";
      EXPECT_NEAR(D(i, j, 2), 0.75 * D(i, j, 4), 1e-6 * D(i, j, 4));
      EXPECT_NEAR(D(i, j, 3), 0.25 * D(i, j, 4), 1e-6 * D(i, j, 4));
      // A trace neutral has the profile of the charged species, peaking at
      // the gas density times its mole fraction.
      EXPECT_NEAR(D(i, j, 5) / D(i, j, 4), 1.0e15 * 1.0e-11 / 1.0e10, 1e-9);
    }
  EXPECT_EQ(D(3, 1, 4), 0.0) << "none outside the plasma";
  EXPECT_EQ(D(3, 1, 1), 0.0);
  EXPECT_EQ(workkini1.NNEGSPEC, 1);
  EXPECT_EQ(workkini1.INEGREF, 4) << "no negative ion: the electrons";
  EXPECT_FLOAT_EQ(workjexr6.SPMASS(4), 5.455e-4f);
}

// A region whose positive species all have mole fraction 0: they get no
// density, never 0/0.
TEST_F(Density, AbsentSignGivesZeroDensities) {
  zone(kBox, {{"AR", 0, 1.0}, {"AR^", 1, 0.0}, {"E", -1, 1.0e-6}});
  ASSERT_EQ(test::run_step([] { set_density(workjexr1.DENS); }).status, 0);
  EXPECT_TRUE(finite_everywhere(2));
  EXPECT_EQ(workchemd3.DEN(3, 3, 2), 0.0);
  EXPECT_GT(workchemd3.DEN(3, 3, 3), 0.0);
}

// No plasma in the first column: the lobe has no default axial fall length,
// and a zero one is a named error instead of a division by zero.
TEST_F(Density, NoPlasmaInTheFirstColumn) {
  const std::vector<std::string> off_axis{"MMMMMMM", "M.....M", "M.....M", "M.....M", "MMMMMMM"};
  zone(off_axis, {{"AR", 0, 1.0}, {"AR^", 1, 1.0e-6}, {"E", -1, 1.0e-6}});
  test::StepRun r = test::run_step([] { set_density(workjexr1.DENS); });
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.report.find("ZFALL( 1) = 0: the initial density lobe has no fall length."), std::string::npos)
      << r.report;
  EXPECT_NE(r.terminal.find("ZFALL( 1) = 0"), std::string::npos);

  zone(off_axis, {{"AR", 0, 1.0}, {"AR^", 1, 1.0e-6}, {"E", -1, 1.0e-6}});
  workjexr2.ZFALL(1) = 1.0f;
  workjexr2.ZCENTER(1) = 1.0f;
  workjexr2.RCENTER(1) = 1.5f;
  r = test::run_step([] { set_density(workjexr1.DENS); });
  ASSERT_EQ(r.status, 0) << r.report;
  EXPECT_TRUE(finite_everywhere(2));
  EXPECT_GT(workchemd3.DEN(4, 3, 2), 0.0);
}

TEST_F(Density, NegativeIonsPairWithTheirNeutralParents) {
  zone(kBox, {{"CL2", 0, 0.5}, {"CL", 0, 0.5}, {"CL-", -1, 1.0e-6}, {"CL2^", 1, 1.0e-6}, {"E", -1, 1.0e-6}});
  workjexi4.IAMBI = 1;
  workjexi4.IAMBI1 = 1;
  ASSERT_EQ(test::run_step([] { set_density(workjexr1.DENS); }).status, 0);
  EXPECT_EQ(workkini1.NNEGPART, 1);
  EXPECT_EQ(workkini1.INEGPART(3), 2);
  EXPECT_EQ(workkini1.INEGREF, 3);
  EXPECT_EQ(workkini1.NNEGSPEC, 2);

  // A negative ion without "-" in its name has no partner: the run stops.
  zone(kBox, {{"SF6", 0, 1.0}, {"SF6M", -1, 1.0e-6}, {"SF5^", 1, 1.0e-6}, {"E", -1, 1.0e-6}});
  workjexi4.IAMBI = 1;
  workjexi4.IAMBI1 = 1;
  const test::StepRun r = test::run_step([] { set_density(workjexr1.DENS); });
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(test::has_block(r.report, {"", "     **** COULD NOT FIND NEUTRAL PARTNER FOR NEGATIVE ION SF6M       ****",
                                         "     **** NEGATIVE ION AND NEUTRAL PARTNER MUST  HAVE FORM \"MB2-\" AND \"MB2\" ****",
                                         ""}))
      << r.report;
  EXPECT_EQ(r.terminal, "");
}

TEST_F(Density, ReactionFlags) {
  zone(kBox, {{"AR", 0, 1.0}});
  struct Case {
    double a, b, c;
    int special;
    int flag;
  };
  const std::vector<Case> cases{{0.0, 1.0, 1.0, 5, 0}, {1.0, 0.0, 0.0, 5, 0}, {1.0, 2.0, 0.0, 5, 1},
                                {1.0, 0.0, 3.0, -7, -1}, {1.0, 1.0, 1.0, 0, 0}};
  workjexi2.IRNUM = static_cast<int>(cases.size());
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const int r = static_cast<int>(k) + 1;
    workjexd1.RATEA(r) = cases[k].a;
    workjexd1.RATEB(r) = cases[k].b;
    workjexd1.RATEC(r) = cases[k].c;
    workjexi1.ISPECNUM(r) = cases[k].special;
  }
  ASSERT_EQ(test::run_step([] { set_density(workjexr1.DENS); }).status, 0);
  for (std::size_t k = 0; k < cases.size(); ++k) EXPECT_EQ(workkini1.IRTYPE(static_cast<int>(k) + 1), cases[k].flag) << k;
}

// A start without plasma: the charged species keep a trace of 1e-10.
TEST_F(Density, NeutralOnlyStart) {
  zone(kBox, {{"AR", 0, 1.0}, {"AR^", 1, 1.0e-6}, {"E", -1, 1.0e-6}});
  ASSERT_EQ(test::run_step([] { set_density(workjexr1.DENS); }).status, 0);
  const double charged = workchemd3.DEN(3, 3, 2);
  zone(kBox, {{"AR", 0, 1.0}, {"AR^", 1, 1.0e-6}, {"E", -1, 1.0e-6}});
  workjexi2.INOPLASMA = 1;
  ASSERT_EQ(test::run_step([] { set_density(workjexr1.DENS); }).status, 0);
  EXPECT_DOUBLE_EQ(workchemd3.DEN(3, 3, 2), charged * 1.0e-10);
  EXPECT_DOUBLE_EQ(workchemd3.DEN(3, 3, 1), static_cast<double>(1.0e15f));
}

}  // namespace
}  // namespace duvo
