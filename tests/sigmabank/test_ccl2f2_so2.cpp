// CCl2F2 and SO2: log-log tables, their cuts, divisors and tails, and the ions.
#include <gtest/gtest.h>

#include <cmath>

#include "sigmabank/species.h"
#include "sigmabank/xsformulas.h"
#include "sigmabank_state.h"
#include "xs_cases.h"

namespace duvo {
namespace {

using test::call;

double p10(double x) { return std::pow(10.0, x); }

TEST(Ccl2f2So2, FirstPointsAtAndBelowTheTables) {
  // Any E at or below 1e-30 eV, also 0 and negative, gets the first values.
  for (float E : {0.0f, -2.0f, 1e-30f, 0.005f}) {
    EXPECT_NEAR(call(ccl2f2xs, E, 1), p10(-13.62), 1e-4 * p10(-13.62)) << E;
    EXPECT_NEAR(call(so2xs, E, 1), p10(-13.11), 1e-4 * p10(-13.11)) << E;
    for (int I = 2; I <= 6; ++I) {
      EXPECT_EQ(call(ccl2f2xs, E, I), 0.0f) << I;
      EXPECT_EQ(call(so2xs, E, I), 0.0f) << I;
    }
  }
  // At the first table energy (-30 there) the cut gives exactly 0.
  EXPECT_EQ(call(ccl2f2xs, std::pow(10.0f, -1.25f), 3), 0.0f);
  EXPECT_EQ(call(so2xs, std::pow(10.0f, 0.5138f), 2), 0.0f);
}

TEST(Ccl2f2So2, AttachmentDivisorsAndEnds) {
  // The attachment is its table less one decade (CCl2F2) or two (SO2).
  EXPECT_NEAR(call(ccl2f2xs, std::pow(10.0f, -0.2915f), 2), p10(-15.73) / 10.0, 1e-4 * p10(-16.73));
  EXPECT_NEAR(call(so2xs, std::pow(10.0f, 0.621f), 2), p10(-15.3) / 100.0, 1e-4 * p10(-17.3));
  // Beyond their last energies: held at -30, cut to 0.
  for (float E : {14.4f, 50.0f}) EXPECT_EQ(call(ccl2f2xs, E, 2), 0.0f);
  for (float E : {16.8f, 100.0f}) EXPECT_EQ(call(ccl2f2xs, E, 3), 0.0f);
  for (float E : {11.7f, 100.0f}) EXPECT_EQ(call(ccl2f2xs, E, 4), 0.0f);
  for (float E : {8.44f, 20.0f}) EXPECT_EQ(call(so2xs, E, 2), 0.0f);
  EXPECT_NEAR(call(ccl2f2xs, std::pow(10.0f, -0.848f), 4), p10(-14.22), 1e-4 * p10(-14.22));
  EXPECT_NEAR(call(so2xs, std::pow(10.0f, -0.5549f), 4), p10(-15.44), 1e-4 * p10(-15.44));
}

TEST(Ccl2f2So2, TailsBeyondTheTables) {
  struct Case {
    SpeciesXsFn fn;
    int I;
    double logEN, logXN, k;  // tail: power k, with ln(E)/ln(EN) when `lnE`
    bool lnE;
  };
  const Case cases[] = {
      {ccl2f2xs, 1, 2.987, -16.29, 1.0, true}, {ccl2f2xs, 5, 2.982, -16.6, 1.0, true},
      {ccl2f2xs, 6, 2.99, -15.54, 1.0, true},  {so2xs, 1, 2.978, -16.58, 1.0, true},
      {so2xs, 3, 1.096, -17.0, 1.0, true},     {so2xs, 4, 1.443, -17.0, 1.5, false},
      {so2xs, 5, 2.839, -16.99, 1.5, false},   {so2xs, 6, 2.986, -15.99, 1.0, true},
  };
  for (const auto& c : cases) {
    const double EN = p10(c.logEN), XN = p10(c.logXN);
    for (double f : {1.00001, 3.0, 40.0}) {
      const double E = EN * f;
      double want = XN * std::pow(EN / E, c.k);
      if (c.lnE) want *= std::log(E) / std::log(EN);
      EXPECT_NEAR(call(c.fn, static_cast<float>(E), c.I), want, 2e-4 * want) << c.I << " x" << f;
    }
  }
  XsDescriptor d;
  so2xs(100.0f, 6, d);
  EXPECT_EQ(d.EBAR, 15.0f);
  EXPECT_EQ(d.EBION, 12.5f);
  EXPECT_EQ(d.XNSCAT, 5.0f);
  so2xs(100.0f, 1, d);
  EXPECT_EQ(d.XNSCAT, 0.5f);
  ccl2f2xs(1.0f, 2, d);
  EXPECT_EQ(d.ISPCOL, 999);
  EXPECT_EQ(d.PRODUCTS[1], "CCLF2");
}

TEST(Ccl2f2So2, Ions) {
  const WorkDeb saved = workdeb;
  workdeb.DEBYE2 = 552000.0f * 3.0f / 1e10f;
  XsDescriptor d;
  EXPECT_EQ(so2pxs(2.0f, 1, d), coulomb_momentum_xs(2.0f));
  EXPECT_EQ(d.XNSCAT, 0.5f);
  EXPECT_FLOAT_EQ(so2pxs(0.1f, 2, d), 5e-15f);
  EXPECT_EQ(d.PRODUCTS[0], "SO2");
  EXPECT_EQ(d.NPROD, 1);
  EXPECT_FLOAT_EQ(ccl2f2pxs(0.1f, 2, d), 5e-15f);
  EXPECT_EQ(d.NPROD, 2);
  EXPECT_EQ(d.ISPCOL, 999);
  workdeb = saved;
}

}  // namespace
}  // namespace duvo
