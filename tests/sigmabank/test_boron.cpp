// The boron chlorides, boron fluorides and boron: stated figures, closed
// forms, the continuations beyond the tables, the excited BCl3's borrowed
// rows and its de-excitation by detailed balance, the nitrogen-fluoride
// curves BF2 and BF take over, and the descriptors the rows report.
#include <gtest/gtest.h>

#include <cmath>

#include "sigmabank/species.h"
#include "xs_cases.h"

namespace duvo {
namespace {

using test::call;
using test::gryzinski_n;
using test::lnfall;
using test::XsCase;

TEST(BoronChlorides, StatedFiguresAndClosedForms) {
  const XsCase cases[] = {
      {"BCl3 capture at 0", bcl3xs, 2, 0.0f, 5.4e-14},
      {"BCl3 capture at 0.01 eV", bcl3xs, 2, 0.01f, 5.4e-14 * std::exp(-1.0)},
      {"BCl3 capture at 0.015 eV, still positive", bcl3xs, 2, 0.015f, 5.4e-14 * std::exp(-std::pow(1.5, 5))},
      {"BCl3 momentum transfer held below 1 eV", bcl3xs, 1, 0.5f, 2.483e-15},
      {"BCl3 momentum-transfer peak", bcl3xs, 1, 5.0f, 3.189e-15},
      {"BCl3 momentum transfer, 1/E beyond 35 eV", bcl3xs, 1, 70.0f, 1.546e-15 / 2},
      {"BCl3 attachment peak", bcl3xs, 3, 0.395f, 2.773e-17},
      {"BCl3 attachment, 1/E^2 beyond 0.9805 eV", bcl3xs, 3, 1.961f, 9.259e-18 / 4},
      {"BCl3 nu3, E^-1.5 beyond 30.44 eV", bcl3xs, 6, 60.88f, 1.523e-17 / std::pow(2.0, 1.5)},
      {"BCl3 nu4, 1/E beyond 30.14 eV", bcl3xs, 4, 60.28f, 2.519e-18 / 2},
      {"BCl3 dissociation to BCl + Cl2, 1/E^2", bcl3xs, 8, 61.72f, 1.555e-18 / 4},
      {"BCl3 ionisation to BCl3+, 3 electrons", bcl3xs, 9, 50.0f, gryzinski_n(50.0, 12.03, 3)},
      {"BCl3 ionisation to BCl2+, 7 electrons", bcl3xs, 10, 50.0f, gryzinski_n(50.0, 13.01, 7)},
      {"BCl3V ionisation at the raised energy, bound by 12.0 eV", bcl3vxs, 9, 50.0f, gryzinski_n(50.03, 12.0, 3)},
      {"BCl3V attachment at 0.2 eV = BCl3's at 0.23 eV", bcl3vxs, 3, 0.2f, call(bcl3xs, 0.23f, 3)},
      {"BCl3V momentum transfer = BCl3's", bcl3vxs, 1, 7.0f, call(bcl3xs, 7.0f, 1)},
      {"BCl2 momentum transfer held below 0.25 eV", bcl2xs, 1, 0.1f, 2.596e-15},
      {"BCl2 momentum transfer, 1/E beyond 50 eV", bcl2xs, 1, 100.0f, 8.699e-16 / 2},
      {"BCl2 ionisation, 6 electrons", bcl2xs, 2, 30.0f, gryzinski_n(30.0, 7.8, 6)},
      {"BCl3+ recombination at 0.1 eV", bcl3pxs, 2, 0.1f, 5e-15},
      {"BCl2+ recombination at 0.1 eV", bcl2pxs, 2, 0.1f, 5e-15},
  };
  test::expect_cases(cases);
  EXPECT_EQ(call(bcl3xs, 0.0151f, 2), 0.0f);  // cut above 0.015 eV
  EXPECT_EQ(call(bcl3vxs, 0.113f, 3), 0.0f);  // BCl3's attachment threshold
  // The excited form ionises from 11.97 eV on while its threshold reads 12.0.
  EXPECT_EQ(call(bcl3vxs, 11.969f, 9), 0.0f);
  EXPECT_GT(call(bcl3vxs, 11.98f, 9), 0.0f);
}

TEST(BoronChlorides, DeexcitationByDetailedBalance) {
  // At E = 0 the electron leaves with 0.0301 eV: BCl3's nu4 excitation there
  // times 0.0301 / 0.001.
  EXPECT_NEAR(call(bcl3vxs, 0.0f, 4), call(bcl3xs, 0.0301f, 4) * 30.1, 1e-5 * call(bcl3xs, 0.0301f, 4) * 30.1);
  EXPECT_GT(call(bcl3vxs, 0.0f, 4), 0.0f);
  const test::XsDown down[] = {{"BCl3(v) -> BCl3", bcl3vxs, 4, bcl3xs, 4, 0.03f}};
  test::expect_downward(down, 0.0001f, {0.01f, 0.1f, 1.0f, 10.0f, 100.0f});
  XsDescriptor d = test::stale();
  bcl3vxs(1.0f, 4, d);
  EXPECT_EQ(d.THRESH, -0.03f);
  EXPECT_EQ(d.ISPCOL, 3570);
}

TEST(BoronChlorides, Descriptors) {
  // Thresholds of the excited form: BCl3's lowered by 0.03 eV, in single.
  const float lowered[10] = {0.0f, 0.0f, 0.113f, -0.03f, 0.0274f, 0.088f, 4.58f, 5.62f, 12.0f, 12.98f};
  for (int I = 1; I <= 10; ++I) {
    XsDescriptor d = test::stale();
    bcl3vxs(20.0f, I, d);
    EXPECT_NEAR(d.THRESH, lowered[I - 1], 2e-6f) << I;
    EXPECT_EQ(d.ISPCOL, 3566 + I) << I;
  }
  XsDescriptor d = test::stale();
  bcl3vxs(20.0f, 9, d);
  EXPECT_EQ(d.EBION, d.THRESH);
  EXPECT_EQ(d.EBAR, 15.0f);
  d = test::stale();
  bcl3vxs(20.0f, 8, d);  // the excited form names BCl + Cl2 where BCl3 names Cl, BCl2
  EXPECT_EQ(d.PRODUCTS[0], "CL2");
  EXPECT_EQ(d.PRODUCTS[1], "BCL");
  d = test::stale();
  bcl3xs(20.0f, 8, d);
  EXPECT_EQ(d.PRODUCTS[0], "CL");
  EXPECT_EQ(d.PRODUCTS[1], "BCL2");
  d = test::stale();
  bcl3xs(20.0f, 10, d);
  EXPECT_EQ(d.NPROD, 2);
  EXPECT_EQ(d.ICOLION, 1);
  EXPECT_EQ(d.EBION, 13.01f);
  // The recombinations leave XNSCAT unset: they report the elastic row's 0.
  for (SpeciesXsFn fn : {bcl3pxs, bcl2pxs, bf2pxs, bfpxs}) {
    d = test::stale();
    fn(1.0f, 2, d);
    EXPECT_EQ(d.XNSCAT, 0.0f);
    EXPECT_EQ(d.ICOLION, -1);
  }
  d = test::stale();
  bcl3pxs(1.0f, 2, d);
  EXPECT_EQ(d.NPROD, 2);
  EXPECT_EQ(d.PRODUCTS[1], "CL");
}

TEST(BoronFluorides, StatedFiguresAndContinuations) {
  const XsCase cases[] = {
      {"BF3 momentum transfer held below 1e-4 eV", bf3xs, 1, 5e-5f, 9.8e-15},
      {"BF3 momentum transfer, E^-1.5 beyond 1000 eV", bf3xs, 1, 4000.0f, 2.51e-17 / 8},
      {"BF3 nu1 peak", bf3xs, 4, 0.19f, 2.974e-16},
      {"BF3 harmonics peak", bf3xs, 6, 3.0f, 9e-17},
      {"BF3 attachment peak", bf3xs, 7, 11.5f, 2.5e-18},
      {"BF3 dissociation plateau", bf3xs, 8, 80.0f, 1.89e-16},
      {"BF3 dissociation, 1/E^2 beyond 1000 eV", bf3xs, 8, 2000.0f, 5e-17 / 4},
      {"BF3 ionisation peak", bf3xs, 9, 130.0f, 4.93e-16},
      {"BF3 ionisation, ln(E)/E beyond 1000 eV", bf3xs, 9, 2000.0f, 2.07e-16 * lnfall(1000, 2000)},
      {"BF2 ionisation peak", bf2xs, 6, 86.41f, 4.996e-16},
      {"BF2 ionisation, ln(E)/E beyond 4968 eV", bf2xs, 6, 9936.0f, 5.286e-17 * lnfall(4968, 9936)},
      {"BF ionisation peak", bfxs, 4, 93.48f, 3.154e-16},
      {"BF ionisation, ln(E)/E beyond 4795 eV", bfxs, 4, 9590.0f, 3.348e-17 * lnfall(4795, 9590)},
      {"B 2P-4P peak", bxs, 2, 3.842f, 1.473e-15},
      {"B 2P-4P, 1/E^2 beyond 40.47 eV", bxs, 2, 80.94f, 2.139e-17 / 4},
      {"B 2P-3S, (ln E / ln E_N)^2 / E beyond 40.59 eV", bxs, 3, 81.18f,
       1.272e-16 / 2 * std::pow(std::log(81.18) / std::log(40.59), 2)},
      {"B 2P-2D, 1/E beyond 40.55 eV", bxs, 4, 81.1f, 1.273e-16 / 2},
      {"B 2P-3P peak", bxs, 5, 6.787f, 1.585e-16},
      {"B 2P-3D, E^-0.35 beyond 40.78 eV", bxs, 6, 81.56f, 1.596e-16 * std::pow(0.5, 0.35)},
      // Single plus twice the double ionisation, each 1/E beyond its table.
      {"B ionisation far above both tables", bxs, 7, 20000.0f, 2.009e-17 * 4667 / 20000 + 2 * 4.673e-19 * 10070 / 20000},
      {"B+ recombination at 1 eV", bpxs, 2, 1.0f, 7.2e-21},
      {"BF2+ recombination at 0.1 eV", bf2pxs, 2, 0.1f, 5e-15},
      {"BF+ recombination at 0.1 eV", bfpxs, 2, 0.1f, 5e-15},
  };
  test::expect_cases(cases);
  // The BF3 attachment only between 9.5 and 14 eV; the tables ending in 0
  // stay 0 beyond them.
  EXPECT_EQ(call(bf3xs, 9.4f, 7), 0.0f);
  EXPECT_EQ(call(bf3xs, 14.5f, 7), 0.0f);
  EXPECT_EQ(call(bf3xs, 20.0f, 2), 0.0f);
  EXPECT_EQ(call(bf3xs, 1000.0f, 5), 0.0f);
  // Boron's ionisation below 40 eV is the single ionisation alone, and its
  // double ionisation enters twice above it.
  EXPECT_EQ(call(bxs, 8.992f, 7), 0.0f);
  EXPECT_GT(call(bxs, 45.17f, 7), 4.078e-16f);
  EXPECT_LT(call(bxs, 39.9f, 7), 4.078e-16f);
}

// BF2 processes 1 to 5 and 7 and BF processes 1 to 3 are NF2's and NF's: the
// nitrogen fluorides' stated figures and continuations.
TEST(BoronFluorides, NitrogenFluorideCurves) {
  const XsCase cases[] = {
      {"NF2 momentum transfer held below 0.1391 eV", bf2xs, 1, 0.1f, 94.64e-16},
      {"NF2 momentum transfer, 1/E beyond 183.6 eV", bf2xs, 1, 367.2f, 0.6473e-16 / 2},
      {"NF2 first vibration peak", bf2xs, 2, 2.053f, 0.028355e-16},
      {"NF2 first vibration, (200/E)^2", bf2xs, 2, 400.0f, 0.0002738e-16 / 4},
      {"NF2 second vibration peak", bf2xs, 3, 0.3278f, 7.9154e-16},
      {"NF2 second vibration, ln(E)/E beyond 200 eV", bf2xs, 3, 400.0f, 0.005969e-16 * lnfall(200, 400)},
      {"NF2 > NF + F at its stated point", bf2xs, 4, 7.544f, 0.3676e-16},
      {"NF2 > NF + F, ln(E)/E beyond 200 eV", bf2xs, 4, 400.0f, 0.1124e-16 * lnfall(200, 400)},
      {"NF2 > N + 2F peak", bf2xs, 5, 45.21f, 1.203e-16},
      {"NF2 > N + 2F, ln(E)/E beyond 200 eV", bf2xs, 5, 400.0f, 0.4525e-16 * lnfall(200, 400)},
      {"NF2 attachment peak (NF3's)", bf2xs, 7, 1.693f, 1.376e-16},
      {"NF momentum transfer held below 0.1391 eV", bfxs, 1, 0.1f, 94.64e-16},
      {"NF second vibration peak", bfxs, 2, 0.3278f, 7.9154e-16},
      {"NF > N + F peak", bfxs, 3, 15.32f, 0.9546e-16},
  };
  test::expect_cases(cases);
  EXPECT_EQ(call(bf2xs, 0.15f, 7), 0.0f);  // NF2's own attachment threshold
  EXPECT_EQ(call(bf2xs, 5.0f, 7), 0.0f);   // held at its last value, 0
  // Borrowed rows report the nitrogen fluoride's threshold and XNSCAT under
  // the radical's own title, products and special number.
  XsDescriptor d = test::stale();
  bf2xs(10.0f, 5, d);
  EXPECT_EQ(d.THRESH, 8.9f);
  EXPECT_EQ(d.XNSCAT, 0.0f);
  EXPECT_EQ(d.ISPCOL, 2187);
  EXPECT_EQ(d.NPROD, 3);
  EXPECT_EQ(d.PRODUCTS[0], "B");
  d = test::stale();
  bf2xs(1.0f, 7, d);
  EXPECT_EQ(d.ICOLION, -1);
  EXPECT_EQ(d.THRESH, 0.15f);
  EXPECT_EQ(d.PRODUCTS[1], "F-");
}

TEST(BoronFluorides, Descriptors) {
  // Boron's ionisation row reports no ionisation: ICOLION 0, EBAR and EBION 0.
  XsDescriptor d = test::stale();
  bxs(50.0f, 7, d);
  EXPECT_EQ(d.ICOLION, 0);
  EXPECT_EQ(d.EBAR, 0.0f);
  EXPECT_EQ(d.EBION, 0.0f);
  EXPECT_EQ(d.XNSCAT, 0.5f);
  EXPECT_EQ(d.PRODUCTS[0], "B^");
  // Its momentum transfer is the nitrogen atom's.
  for (float E : {0.01f, 1.0f, 30.0f, 3000.0f}) EXPECT_EQ(call(bxs, E, 1), call(xnxs, E, 1)) << E;
  d = test::stale();
  bxs(1.0f, 1, d);
  EXPECT_EQ(d.XNSCAT, 0.5f);
  EXPECT_EQ(d.TITLE, "B-MOMENTUM");
  // B+'s elastic row leaves ICOLION unset: it reports 0.
  d = test::stale();
  bpxs(1.0f, 1, d);
  EXPECT_EQ(d.ICOLION, 0);
  d = test::stale();
  bf3xs(20.0f, 9, d);
  EXPECT_EQ(d.EBAR, 15.0f);
  EXPECT_EQ(d.EBION, 16.0f);
  EXPECT_EQ(d.PRODUCTS[1], "F");
  d = test::stale();
  bf2xs(20.0f, 6, d);
  EXPECT_EQ(d.ICOLION, 1);
  EXPECT_EQ(d.EBAR, 9.4f);
  EXPECT_EQ(d.XNSCAT, 2.5f);
}

}  // namespace
}  // namespace duvo
