// Fluorine: the fit formulas, the segmented fits of "F" and "F*", the "F2"
// tables and the ions.
#include <gtest/gtest.h>

#include <cmath>

#include "sigmabank/species.h"
#include "sigmabank/xsec_tables.h"
#include "sigmabank/xsformulas.h"
#include "sigmabank_state.h"
#include "xs_cases.h"

namespace duvo {
namespace {

using test::call;

// The exponential fit written out in double precision.
double fit3(double X, double A, double B, double C, double al, double be) {
  return 1e-16 * std::exp(A + B * std::pow(X, al) + C * std::pow(X, be));
}

TEST(Fluorine, FitFormulasAndTheirGuards) {
  EXPECT_FLOAT_EQ(skipxs1(2.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f), 2e-16f);
  EXPECT_FLOAT_EQ(skipxs2(2.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f), 5e-17f);
  EXPECT_FLOAT_EQ(skipxs3(2.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f), 1e-16f * std::exp(2.0f));
  // X <= 0 has no real power; S <= 0 is no cross section (and 1/S would be
  // infinite or negative): 0 instead.
  for (float X : {0.0f, -1.0f}) {
    EXPECT_EQ(skipxs1(X, 1.0f, 1.0f, 0.0f, 0.5f, 1.0f), 0.0f);
    EXPECT_EQ(skipxs2(X, 1.0f, 1.0f, 0.0f, 0.5f, 1.0f), 0.0f);
    EXPECT_EQ(skipxs3(X, 1.0f, 1.0f, 0.0f, 0.5f, 1.0f), 0.0f);
  }
  EXPECT_EQ(skipxs1(2.0f, -5.0f, 1.0f, 0.0f, 1.0f, 1.0f), 0.0f);
  EXPECT_EQ(skipxs2(2.0f, -2.0f, 1.0f, 0.0f, 1.0f, 1.0f), 0.0f);
  // The exponential fit is positive for any finite exponent.
  EXPECT_FLOAT_EQ(skipxs3(2.0f, -5.0f, 1.0f, 0.0f, 1.0f, 1.0f), 1e-16f * std::exp(-3.0f));
}

TEST(Fluorine, AtomFigures) {
  const double fit12_200 = fit3(200.0, 0.4231, -0.00216, -246.2, 1.0, -1.5);
  const test::XsCase cases[] = {
      {"fxs 1", fxs, 1, 1.0f, 7.005e-16, 2e-4},
      {"fxs 1", fxs, 1, 0.01f, 3.542e-14, 2e-4},  // held at its 0.07 eV value
      {"fxs 1", fxs, 1, 0.07f, 3.542e-14, 2e-4},
      {"fxs 1", fxs, 1, 24.4f, 1.504e-18, 1e-3},
      {"fsxs 1", fsxs, 1, 24.4f, 1.504e-18, 1e-3},
      {"fxs 2", fxs, 2, 14.5f, 1.502e-18, 1e-3},  // on the ramp to fit(16.3268) = 3.030e-18
      {"fxs 2", fxs, 2, 16.3268f, 3.030e-18, 1e-3},
      {"fxs 10", fxs, 10, 16.3268f, 6.580e-19, 1e-3},
      {"fxs 10", fxs, 10, 24.4903f, 1.245e-17, 1e-3},
      {"fxs 10", fxs, 10, 24.4904f, 1.197e-17, 1e-3},
      {"fxs 12", fxs, 12, 17.4201f, 4.98e-18, 2e-3},  // no ramp: a step at the threshold
      {"fxs 12", fxs, 12, 400.0f, fit12_200 * 0.5 * std::log(400.0) / 5.2983174},
      {"fxs 12", fxs, 12, 17.42f, 0.0, 0.0},
      {"fsxs 2", fsxs, 2, 0.0f, 1.064e-16, 1e-3},
      {"fsxs 3", fsxs, 3, 9.431f, 4.075e-16, 1e-3},
      {"fsxs 3", fsxs, 3, 4.7155f, 0.0, 0.0},
  };
  test::expect_cases(cases);
  XsDescriptor d;
  fxs(1.0f, 12, d);  // the ionisation descriptor at every energy
  EXPECT_EQ(d.ICOLION, 1);
  EXPECT_EQ(d.EBAR, 12.0f);
  EXPECT_EQ(d.EBION, 17.42f);
  EXPECT_EQ(d.TITLE, "F-IONIZATION");
  fxs(1.0f, 7, d);
  EXPECT_EQ(d.TITLE, "F-EL6");
  EXPECT_EQ(d.ISPCOL, 1024);
  EXPECT_EQ(d.THRESH, 14.6679f);
  EXPECT_EQ(d.XNSCAT, 2.5f);
}

// Rows 2 to 9 of "F": the ramp meets the fit at 16.3268 eV and the
// continuation meets it at 40.8171 eV, whatever the fit.
TEST(Fluorine, AtomSegmentsJoin) {
  for (int I = 2; I <= 11; ++I) {
    for (float EJ : {16.3268f, 24.4903f, 40.8171f}) {
      if ((I == 11 && EJ < 40.0f) || (I == 10 && EJ > 20.0f && EJ < 30.0f)) continue;
      const float at = call(fxs, EJ, I), above = call(fxs, EJ * 1.000001f, I);
      EXPECT_NEAR(above, at, 1e-4f * at) << I << " at " << EJ;
      EXPECT_GT(at, 0.0f) << I;
    }
  }
  const float at = call(fxs, 12.2f, 1);
  EXPECT_NEAR(call(fxs, 12.2001f, 1), at, 1e-4f * at);
  EXPECT_NEAR(call(fxs, 200.001f, 12), call(fxs, 200.0f, 12), 1e-4f * call(fxs, 200.0f, 12));
}

// "F*" row 2 against the upward row 2 of "F": sigma(E) (E + 0.001) =
// sigma_up(E') E' with E' = (E + 0.01) + 12.7045, wherever E' lies in the
// range of the upward fit (E' up to 40.8171 eV).
TEST(Fluorine, ExcitedAtomDeExcitationFollowsDetailedBalance) {
  for (float E : {0.0f, 0.5f, 3.0f, 3.62f, 10.0f, 28.0f}) {
    const float EP = (E + 0.01f) + 12.7045f;
    const double lhs = call(fsxs, E, 2) * (E + 0.001);
    const double rhs = static_cast<double>(call(fxs, EP, 2)) * EP;
    EXPECT_NEAR(lhs, rhs, 2e-5 * rhs) << E;
  }
  // Above E' = 40.8171 eV (E = 28.1026 eV) the row continues from the limit
  // in the first power of 40.8171/E, with the incoming E, as it has always
  // done: about 30 % above the value just below (8.14e-19 -> 1.06e-18 cm^2).
  const float below = call(fsxs, 28.1025f, 2), beyond = call(fsxs, 28.1027f, 2);
  EXPECT_NEAR(below, 8.14e-19, 0.01e-19);
  EXPECT_NEAR(beyond, 1.06e-18, 0.01e-18);
}

TEST(Fluorine, MoleculeTablesTailsAndIons) {
  namespace t = xsec_tables;
  XsDescriptor d;
  EXPECT_FLOAT_EQ(f2xs(1.609f, 1, d), 34.67e-16f);
  const double tail = 0.07762e-16 * (std::log(3000.0) / 3000.0) / (std::log(986.3) / 986.3);
  EXPECT_NEAR(f2xs(3000.0f, 1, d), tail, 2e-5 * tail);
  EXPECT_FLOAT_EQ(f2xs(0.0f, 2, d), 41.28e-16f);
  EXPECT_EQ(f2xs(2.6f, 2, d), 0.0f);  // held at its final 0
  EXPECT_EQ(d.NPROD, 1);
  EXPECT_EQ(d.ICOLION, -1);
  EXPECT_FLOAT_EQ(f2xs(0.4334f, 3, d), 2.425e-16f);
  EXPECT_EQ(f2xs(8.0f, 3, d), 0.0f);
  EXPECT_FLOAT_EQ(f2xs(4.049f, 5, d), 0.009856e-16f);  // non-zero below its 4.34 eV threshold
  EXPECT_EQ(d.THRESH, 4.34f);
  EXPECT_EQ(d.NPROD, 2);
  EXPECT_FLOAT_EQ(f2xs(135.2f, 8, d), 1.218e-16f);
  EXPECT_EQ(d.EBAR, 15.0f);
  EXPECT_EQ(d.EBION, 15.69f);
  // Every table row is continuous where its ln(E)/E tail takes over.
  const float ends[] = {t::F2_EF2MT_E.back(),
                        0.0f,
                        0.0f,
                        t::F2_EF2E1_E.back(),
                        t::F2_EF2E2_E.back(),
                        t::F2_EF2E3_E.back(),
                        t::F2_EF2E4_E.back(),
                        t::F2_EF2ION_E.back()};
  for (int I : {1, 4, 5, 6, 7, 8}) {
    const float EN = ends[I - 1];
    EXPECT_NEAR(f2xs(EN * 1.00001f, I, d), f2xs(EN, I, d), 1e-4f * f2xs(EN, I, d)) << I;
  }
  const WorkDeb saved = workdeb;
  workdeb.DEBYE2 = 552000.0f * 3.0f / 1e10f;
  EXPECT_EQ(f2pxs(2.0f, 1, d), coulomb_momentum_xs(2.0f));
  EXPECT_EQ(fmxs(2.0f, 1, d), coulomb_momentum_xs(2.0f));
  EXPECT_EQ(d.ISPCOL, 999);
  EXPECT_EQ(fpxs(2.0f, 1, d), coulomb_momentum_xs(2.0f));
  EXPECT_FLOAT_EQ(f2pxs(2.0f, 2, d), 3.37e-15f / 2.0f);
  EXPECT_EQ(d.NPROD, 2);
  EXPECT_EQ(d.THRESH, 0.0001f);
  EXPECT_FLOAT_EQ(fpxs(1.0f, 2, d), 7.21e-21f);
  EXPECT_EQ(d.NPROD, 1);
  EXPECT_EQ(d.PRODUCTS[0], "F");
  EXPECT_TRUE(std::isfinite(fpxs(0.0f, 2, d)));
  EXPECT_EQ(fmxs(2.0f, 2, d), 0.0f);
  EXPECT_EQ(d.NPROD, 0);
  workdeb = saved;
}

}  // namespace
}  // namespace duvo
