// Table interpolation, fall-off and the analytic cross sections.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "sigmabank/xsformulas.h"
#include "sigmabank_state.h"

namespace duvo {
namespace {

TEST(Xintrp, ClampsAtBothEndsAndHitsInnerPoints) {
  const std::array<float, 4> e{1.0f, 2.0f, 4.0f, 8.0f};
  const std::array<float, 4> x{10.0f, 20.0f, 40.0f, 5.0f};
  EXPECT_EQ(xintrp(0.5f, e, x), 10.0f);
  EXPECT_EQ(xintrp(1.0f, e, x), 10.0f);
  EXPECT_EQ(xintrp(8.0f, e, x), 5.0f);
  EXPECT_EQ(xintrp(100.0f, e, x), 5.0f);
  EXPECT_EQ(xintrp(4.0f, e, x), 40.0f);
  EXPECT_FLOAT_EQ(xintrp(3.0f, e, x), 30.0f);
  EXPECT_FLOAT_EQ(xintrp(6.0f, e, x), 22.5f);  // falling segment: table need not be monotone in value
}

TEST(Xintrp, RepeatedAndSteppedBackEnergiesNeverDivideByZero) {
  // Equal neighbours: the bracket is the first point strictly above E.
  const std::array<float, 4> e{1.0f, 2.0f, 2.0f, 3.0f};
  const std::array<float, 4> x{0.0f, 1.0f, 5.0f, 7.0f};
  EXPECT_EQ(xintrp(2.0f, e, x), 5.0f);
  EXPECT_FLOAT_EQ(xintrp(2.5f, e, x), 6.0f);
  // A table whose second energy lies below the first (as two helium tables):
  // at and below the first energy the first value, above it the bracket found
  // by the upward search from the second point.
  const std::array<float, 4> s{22.72f, 22.719f, 22.754f, 23.0f};
  const std::array<float, 4> v{0.0f, 0.0f, 1.0f, 2.0f};
  EXPECT_EQ(xintrp(22.72f, s, v), 0.0f);
  const float mid = xintrp(22.737f, s, v);
  EXPECT_NEAR(mid, (22.737f - 22.719f) / (22.754f - 22.719f), 1e-4);
  EXPECT_TRUE(std::isfinite(mid));
}

TEST(XintrpLog, ZerosLinearAndLogLogCases) {
  const std::array<float, 4> e{0.0f, 1.0f, 10.0f, 100.0f};
  const std::array<float, 4> x{0.0f, 0.0f, 2.0f, 0.02f};
  EXPECT_EQ(xintrp_log(0.5f, e, x), 0.0f);                  // two zeros
  EXPECT_FLOAT_EQ(xintrp_log(5.5f, e, x), 1.0f);            // next to a zero: linear
  const float y = xintrp_log(31.6227766f, e, x);            // log-log midpoint
  EXPECT_NEAR(std::log10(y), 0.5f * (std::log10(2.0f) + std::log10(0.02f)), 1e-5);
  const std::array<float, 3> e0{0.0f, 2.0f, 4.0f};          // first interval starts at E = 0
  const std::array<float, 3> x0{4.0f, 2.0f, 1.0f};
  EXPECT_FLOAT_EQ(xintrp_log(1.0f, e0, x0), 3.0f);
}

TEST(Formulas, ThresholdsFalloffAndKnownValues) {
  EXPECT_EQ(xstrap(123.0f, 123.0f), 1.0f);
  EXPECT_NEAR(xstrap(100.0f, 1000.0f), (std::log(1000.0) / 1000.0) / (std::log(100.0) / 100.0), 1e-6);
  EXPECT_EQ(xstrap(1.0f, 5.0f), 1.0f);  // ln(E0) = 0: no fall-off instead of a division by zero
  EXPECT_EQ(vriens(2.0f, 2.0f, 1.0f), 0.0f);
  EXPECT_EQ(born_bethe(3.0f, 3.0f, 1.0f, 1.0f, 1.0f), 0.0f);
  EXPECT_EQ(drawin_xs(1.5f, 1.5f, 0.1f, 1.0f, 1.0f), 0.0f);
  EXPECT_EQ(general_forbidden_xs(0.8f, 0.8f, 1.0f), 0.0f);
  EXPECT_EQ(gryzinski(13.6f, 13.6f, 1), 0.0f);
  EXPECT_FLOAT_EQ(gryzinski(50.0f, 13.6f, 2), 2.0f * gryzinski(50.0f, 13.6f, 1));
  EXPECT_FLOAT_EQ(fosc_function(781000.0f, 34909.0f, 4.0f, 4.0f), 1.499e-16f * 34909.0f * 34909.0f * 781000.0f);
  // Vriens at u = 2 written out in double precision.
  const double u = 2.0, w = 1.0 / 3.0;
  const double ref = 650.0 / 16.0 * 1e-16 / u * std::pow(w, 1.5) *
                     (1.0 + 2.0 / 3.0 * (1.0 - std::log(2.7 + 1.0) / (2.0 * u)));
  EXPECT_NEAR(vriens(8.0f, 4.0f, 1.0f), ref, ref * 1e-5);
  // Drawin peaks well above threshold and falls as ln(u)/u: a Bethe tail.
  const float d10 = drawin_xs(100.0f, 10.0f, 0.1f, 1.0f, 1.0f), d100 = drawin_xs(1000.0f, 10.0f, 0.1f, 1.0f, 1.0f);
  EXPECT_NEAR(d100 / d10, (99.0 * std::log(125.0) / 1e4) / (9.0 * std::log(12.5) / 100.0), 1e-5);
}

TEST(Coulomb, FiniteAtTheDescriptorEnergyAndZeroWithoutDebyeLength) {
  const WorkDeb saved = workdeb;
  workdeb.DEBYE2 = 552000.0f * 3.0f / 1e10f;
  EXPECT_EQ(coulomb_momentum_xs(1e-10f), 0.0f);  // DEBYE2/b2 + 1 rounds to 1
  EXPECT_EQ(coulomb_momentum_xs(0.0f), 0.0f);
  EXPECT_EQ(coulomb_momentum_xs(1e-30f), 0.0f);  // E^2 underflows: no NaN
  const float E = 5.0f;
  const double b2 = 5.17e-15 / 25.0;
  const double ref = 12.56636 * b2 * std::log(std::sqrt(workdeb.DEBYE2 / b2 + 1.0));
  EXPECT_NEAR(coulomb_momentum_xs(E), ref, ref * 1e-5);
  workdeb.DEBYE2 = 0.0f;
  EXPECT_EQ(coulomb_momentum_xs(E), 0.0f);
  workdeb = saved;
}

}  // namespace
}  // namespace duvo
