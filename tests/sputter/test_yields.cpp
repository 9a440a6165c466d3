// Sputter yield formulas, checked against an independent evaluation and
// against measured yields; the yields and energies the module hands on.
#include <gtest/gtest.h>

#include <cmath>

#include "heavy_mc/sputter_yields.h"
#include "sputter/sputter.h"
#include "state_registry.h"
#include "workjexc1.h"
#include "workjexc3.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr6.h"
#include "workkin.h"
#include "workpcmc.h"
#include "worksputter.h"

namespace duvo {
namespace {

constexpr double kAr = 39.948, kCu = 63.546, kSi = 28.086;
// Q and U_s of the Ar+ fits for Cu and Si (Matsunami et al., At. Data Nucl.
// Data Tables 31, 1 (1984)).
const YieldPair kCuPair{3.49, 18.0, 29.0, 1.0, 1.30, 1.0, 0.0};
const YieldPair kSiPair{4.63, 18.0, 14.0, 1.0, 0.66, 1.0, 0.0};

// Reference values of the nuclear-stopping formula with threshold, from an
// independent double-precision script (Python, math module) of the same
// published expression.
TEST(SputterYields, NuclearStoppingFormulaMatchesAnIndependentEvaluation) {
  struct Case {
    const YieldPair* p;
    double M2, E, Y;
  };
  const Case cases[] = {
      {&kCuPair, kCu, 100.0, 0.4288813641224389},  {&kCuPair, kCu, 300.0, 1.3171247652824754},
      {&kCuPair, kCu, 600.0, 2.1260516283371875},  {&kCuPair, kCu, 1000.0, 2.821277707902749},
      {&kSiPair, kSi, 100.0, 0.04425148415077732}, {&kSiPair, kSi, 300.0, 0.24724952225906388},
      {&kSiPair, kSi, 600.0, 0.45859488633919987}, {&kSiPair, kSi, 1000.0, 0.6449189736832314},
  };
  for (const Case& c : cases) EXPECT_NEAR(yield_formula2(*c.p, kAr, c.M2, c.E), c.Y, 1e-6 * c.Y) << c.E;
  EXPECT_NEAR(yield_threshold(3.49, kAr, kCu), 15.8, 0.01);
}

// Measured yields of Ar+ on polycrystalline Cu at normal incidence:
// Laegreid and Wehner, J. Appl. Phys. 32, 365 (1961) (300, 600 eV), and
// Southern, Willis and Robinson, J. Appl. Phys. 34, 153 (1963) (1 keV).
TEST(SputterYields, ArgonOnCopperWithinThirtyPercentOfMeasurements) {
  const double E[] = {300.0, 600.0, 1000.0};
  const double measured[] = {1.59, 2.30, 2.85};
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR(yield_formula2(kCuPair, kAr, kCu, E[k]), measured[k], 0.3 * measured[k]) << E[k];
}

// At the threshold the yield vanishes; just above it every other factor is
// smooth, so the yield rises as (1 - sqrt(E_th/E))^2.8.
TEST(SputterYields, ThresholdLawOfTheNuclearStoppingFormula) {
  const double Eth = yield_threshold(kCuPair.US, kAr, kCu);
  EXPECT_EQ(yield_formula2(kCuPair, kAr, kCu, Eth), 0.0);
  EXPECT_EQ(yield_formula2(kCuPair, kAr, kCu, 0.5 * Eth), 0.0);
  const double e1 = Eth * (1.0 + 1e-4), e2 = Eth * (1.0 + 2e-4);
  const double law = std::pow((1.0 - std::sqrt(Eth / e2)) / (1.0 - std::sqrt(Eth / e1)), 2.8);
  EXPECT_NEAR(yield_formula2(kCuPair, kAr, kCu, e2) / yield_formula2(kCuPair, kAr, kCu, e1), law, 1e-3 * law);
}

// Below the energy at which the ion can hand the binding energy on
// (gamma E / U_s <= 1) the damage depth and the deposited energy take their
// floors 0.001: Y = 0.25 (E/0.001) 0.714 0.001 / R_p, with R_p the projected
// range of the reduced-energy stopping.
TEST(SputterYields, RangeFormulaBelowTheTransferThresholdUsesItsFloors) {
  const YieldPair p{20.0, 18.0, 29.0, 1.0, 1.0, 1.0, 0.1411};
  const double M1 = kAr, M2 = kCu, E = 10.0;
  ASSERT_LE(4 * M1 * M2 / ((M1 + M2) * (M1 + M2)) * E / p.US, 1.0);
  const double a12 = 0.4683237 / std::sqrt(std::pow(18.0, 2.0 / 3) + std::pow(29.0, 2.0 / 3));
  const double eps = M2 * E * a12 / (14.4 * (M1 + M2) * 18 * 29);
  const double sn = std::log(1 + eps) / (2 * eps + 0.28 * std::pow(eps, 0.42));
  const double S1 = 57.6 * M_PI * 18 * 29 * a12 * M1 / (M1 + M2) * sn;
  const double Rp = E / (0.6022 * p.MOL * S1) / (1 + 0.4 * M2 / M1);
  const double Y = 0.25 * (E / 0.001) * 0.714 * 0.001 / Rp;
  EXPECT_NEAR(yield_formula1(p, M1, M2, E), Y, 1e-5 * Y);
}

// A small state: species AR^ (ion), NE^ (ion), CU (target atom); one pair,
// one face.
class YieldState : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all_state();
    workjexi4.ISNUM = 3;
    const char* names[] = {"AR^", "NE^", "CU"};
    const float mass[] = {39.948f, 20.18f, 63.546f};
    for (int s = 1; s <= 3; ++s) {
      workjexc1.SPNAME(s) = names[s - 1];
      workjexr6.SPMASS(s) = mass[s - 1];
      workjexi1.ICHARGE(s) = s <= 2 ? 1 : 0;
    }
    workjexi2.ISPUTSPECS = 1;
    workjexc1.CSPUTSPEC(1) = "CU";
    workjexc1.CSPUTION(1) = "AR^";
    workkini1.ISPUTIDX(1) = 3;
    workkini1.NSPUTLOC(1) = 1;
    workkini1.LOCDIR(1, 1) = 3;
    workkini1.LOCI(1, 1) = 2;
    workkini1.LOCJ(1, 1) = 2;
    workjexd1.YIELD(1) = 0.7;
    workjexd1.ESPUTTER(1) = 3.49;
    workjexd1.SPUTIONZ(1) = 18.0;
    workjexd1.SPUTSPECZ(1) = 29.0;
    workjexd1.YIELDQ(1) = 1.30;
    workjexd1.YIELDFAC(1) = 1.0;
    workjexd1.SPUTEFAC(1) = 1.0;
    workjexi2.IYIELDTYPE = 2;
    workjexi2.ISPUTTER = 10;
    workjexi2.ISPUTTER_START = 1;
  }
  void TearDown() override { reset_all_state(); }
};

// With "M^" every positive ion is evaluated and the last one's mass gives the
// value.
TEST_F(YieldState, EveryIonPairTakesTheMassOfTheLastPositiveIon) {
  workjexc1.CSPUTION(1) = "M^";
  EXPECT_EQ(yieldsput(2, 1, 400.0), yield_formula2(kCuPair, 20.18f, 63.546f, 400.0));
  workjexc1.CSPUTION(1) = "AR^";
  EXPECT_EQ(yieldsput(2, 1, 400.0), yield_formula2(kCuPair, 39.948f, 63.546f, 400.0));
  EXPECT_EQ(yieldsput(3, 1, 400.0), 0.0);  // no such formula
  workjexc1.CSPUTION(1) = "XE^";
  EXPECT_EQ(yieldsput(2, 1, 400.0), 0.0);  // no such ion
}

// The fixed yield holds on iteration 1, before ISPUTYIELD and on an
// ambipolar iteration; otherwise a pair the Monte Carlo hit takes its energy
// and yield from the hit tallies (producer: the surface-hit tally).
TEST_F(YieldState, FixedYieldUntilComputedAndMonteCarloTalliesOfAHitPair) {
  workjexi2.ISPUTYIELD = 3;
  struct Gate {
    int iter, iambi1, iambi;
  };
  for (const Gate g : {Gate{1, 0, 0}, Gate{2, 0, 0}, Gate{5, 4, 6}}) {
    workjexi2.ITER = g.iter;
    workjexi4.IAMBI1 = g.iambi1;
    workjexi4.IAMBI = g.iambi;
    worksputter.YIELDP(1, 1, 1) = 5.0f;
    yieldsub();
    EXPECT_EQ(worksputter.YIELDP(1, 1, 1), 0.7f) << g.iter;
    EXPECT_EQ(worksputter.YIELDP(3, 1, 1), 0.7f) << g.iter;
  }
  workjexi4.IAMBI = workjexi4.IAMBI1 = 0;
  // Two hits of the ion at 300 and 500 eV on face 1 of the target "C".
  workjexc3.CMATSA(2) = "C";
  workjexc3.CSPUTMAT(1) = "C";
  workpcmci1.ISTATMAT(1) = 2;
  workpcmci1.PCMCMAP(1) = 1;
  workkini1.ISPUTLOCMAP(2, 2, 1) = 1;
  workjexi2.ISPUT_PCMC = 1;
  workjexi2.ITER = 4;
  for (double E : {300.0, 500.0}) {
    const double v = std::sqrt(E / (5.22e-13 * 39.948f));
    sputsurfstats(2, 2, 2, 2, 1, 1, 2.0f, PART{0, 0, 0, 0, 0, -v});
  }
  EXPECT_EQ(worksputhits.SPUTHITPAIR(1), 1);
  yieldsub();  // the sheath step skips the hit pair
  EXPECT_NEAR(worksputter.EIONP(1, 1, 1), 400.0f, 0.01f);
  const double Y = 0.5 * (yieldsput(2, 1, 300.0) + yieldsput(2, 1, 500.0));
  EXPECT_NEAR(worksputter.YIELDP(1, 1, 1), Y, 1e-5 * Y);
  // A pair of reflected ions keeps the fixed yield but gets the energy.
  workjexi3.ISPUTTYPE(1) = 2;
  worksputhits.SPUTESUM.fill(0.0f);
  worksputhits.SPUTECNT.fill(0.0f);
  sputsurfstats(2, 2, 2, 2, 1, 1, 1.0f, PART{0, 0, 0, 0, 0, -std::sqrt(200.0 / (5.22e-13 * 39.948f))});
  yieldsub();
  EXPECT_NEAR(worksputter.EIONP(1, 1, 1), 200.0f, 0.01f);
  EXPECT_EQ(worksputter.YIELDP(1, 1, 1), 0.7f);
}

}  // namespace
}  // namespace duvo
