// Nitric oxide, nitrogen dioxide, nitrous oxide and ammonia with its
// radicals: interpolation switches, continuations beyond the tables, the
// threshold gates and the processes borrowed at shifted energies.
#include <gtest/gtest.h>

#include <cmath>

#include "sigmabank/species.h"
#include "xs_cases.h"
#include "sigmabank/xsec_tables.h"
#include "sigmabank/xsformulas.h"

namespace duvo {
namespace {

using test::call;
using test::lnfall;
using Case = test::XsCase;


TEST(NitrogenOxides, ProcessesAgainstStatedPointsAndClosedForms) {
  const Case cases[] = {
      {"NO momentum at 0 eV", xnoxs, 1, 0.0f, 50e-16},
      {"NO momentum at 10000 eV", xnoxs, 1, 10000.0f, 0.002e-16},
      {"NO momentum beyond the table", xnoxs, 1, 40000.0f, 0.002e-16 / 8.0},
      {"NO A2Sigma beyond the table", xnoxs, 7, 4000.0f, 1e-16 * 0.00222 * std::sqrt(1000.0 / 4000.0)},
      {"NO vib 1 resonance peak", xnoxs, 2, 0.76f, 3.891e-16},
      {"NO attachment below 6.6 eV", xnoxs, 10, 6.5f, 0.0},
      {"NO attachment peak", xnoxs, 10, 8.2f, 0.0112e-16},
      {"NO attachment above 20 eV", xnoxs, 10, 25.0f, 0.0},
      {"NO ionisation up to its threshold", xnoxs, 13, 9.26f, 0.0},
      {"NO2 ionisation at 1000 eV", xno2xs, 2, 1000.0f, 2.01e-17},
      {"NO2 ionisation at 2000 eV", xno2xs, 2, 2000.0f, 2.01e-17 * lnfall(1000.0, 2000.0)},
      {"NO2 momentum at 0 eV", xno2xs, 1, 0.0f, 2.2e-15},
      {"NO2 momentum beyond 494.3 eV", xno2xs, 1, 988.6f, 2.104e-16 / 2.0},
      {"N2O ionisation at 960 eV", xn2oxs, 9, 960.0f, 1e-16 * 0.947 * lnfall(480.0, 960.0)},
      {"N2O ionisation peak", xn2oxs, 9, 82.0f, 1.63e-16},
      {"N2O bending mode at threshold", xn2oxs, 2, 0.072076f, 0.0},
      {"N2O bending mode just below", xn2oxs, 2, 0.0720759f, 0.0},
      {"N2O momentum at its first point", xn2oxs, 1, 0.0101257f, 5.01255e-15},
      {"N2OV ionisation at 12.81 eV", xn2ovxs, 9, 12.81f, 0.0},
      {"NH3 momentum beyond the table", xnh3xs, 1, 411.2f, 1e-16 * 0.5893 * lnfall(205.6, 411.2)},
      {"NH3 bending mode peak", xnh3xs, 2, 0.167f, 7.04e-16},
      {"NH3V to NH3 at E = 0", xnh3vxs, 2, 0.0f, 0.0},
      {"NH2 ionisation peak", xnh2xs, 8, 50.0f, 1.45e-16},
      {"NH2 ionisation below its threshold", xnh2xs, 8, 11.0f, 0.0},
      {"NH dissociative ionisation peak", xnhxs, 7, 60.0f, 0.4e-16},
  };
  test::expect_cases(cases);
}

TEST(NitrogenOxides, LinearUpTo60eVLogLogAbove) {
  // The two table points around 60 eV: linear at 60 eV, log-log at 60.1 eV.
  const auto& e = xsec_tables::NO_MT_E;
  const auto& x = xsec_tables::NO_MT_X;
  std::size_t k = 1;
  while (e[k] <= 60.1f) ++k;
  ASSERT_LT(e[k - 1], 60.0f);
  const double e0 = e[k - 1], e1 = e[k], x0 = x[k - 1], x1 = x[k];
  const double lin = x0 + (x1 - x0) * (60.0 - e0) / (e1 - e0);
  const double loglog = std::pow(10.0, std::log10(x0) + (std::log10(60.1) - std::log10(e0)) *
                                                            (std::log10(x1) - std::log10(x0)) /
                                                            (std::log10(e1) - std::log10(e0)));
  EXPECT_NEAR(call(xnoxs, 60.0f, 1), 1e-16 * lin, 1e-5 * 1e-16 * lin);
  EXPECT_NEAR(call(xnoxs, 60.1f, 1), 1e-16 * loglog, 1e-5 * 1e-16 * loglog);
  // Halving above the ionisation tables' last point.
  for (int I = 13; I <= 15; ++I) EXPECT_FLOAT_EQ(call(xnoxs, 2000.0f, I), 0.5f * call(xnoxs, 1000.0f, I)) << I;
}

TEST(NitrogenOxides, VibrationallyExcitedStatesBorrowAtShiftedEnergies) {
  // N2OV: the N2O process at E + 0.07 eV; the de-excitation divides by
  // E + 1e-10; thresholds are N2O's less 0.072076 eV.
  EXPECT_NEAR(call(xn2ovxs, 0.01f, 2), call(xn2oxs, 0.08f, 2) * 0.08 / 0.01, 1e-5 * call(xn2ovxs, 0.01f, 2));
  EXPECT_GT(call(xn2ovxs, 0.01f, 2), 0.0f);
  for (int I = 3; I <= 13; ++I) {
    for (float E : {5.0f, 20.0f, 300.0f, 2000.0f}) {
      EXPECT_EQ(call(xn2ovxs, E, I), call(xn2oxs, E + 0.07f, I)) << I << " " << E;
    }
    XsDescriptor v, g;
    xn2ovxs(30.0f, I, v);
    xn2oxs(30.0f, I, g);
    EXPECT_FLOAT_EQ(v.THRESH, g.THRESH - 0.072076f) << I;
    EXPECT_EQ(v.NPROD, g.NPROD) << I;
  }
  XsDescriptor d;
  xn2ovxs(5.0f, 9, d);
  EXPECT_NEAR(d.THRESH, 12.807924f, 1e-5);
  EXPECT_EQ(d.EBION, 12.81f);
  xn2ovxs(5.0f, 1, d);
  EXPECT_EQ(d.PRODUCTS[0], "N2O");
  // NH3V: shifted by 0.1162 eV and scaled by (E0 / THRESH)^2.
  // On its threshold the ammonia ionisation is evaluated at its first point
  // (10.0838 + 0.1162 rounds a hair above 10.2 eV in 32 bits).
  EXPECT_LT(call(xnh3vxs, 10.0838f, 6), 1e-21f);
  const double r = 10.2 / 10.0838;
  EXPECT_NEAR(call(xnh3vxs, 20.0f, 6), call(xnh3xs, 20.1162f, 8) * r * r, 1e-5 * call(xnh3vxs, 20.0f, 6));
  EXPECT_NEAR(call(xnh3vxs, 1.0f, 2), call(xnh3xs, 1.1162f, 2) * 1.1162 / 1.001, 1e-5 * call(xnh3vxs, 1.0f, 2));
  // The radicals share the ammonia tables.
  for (float E : {6.0f, 14.4f, 100.0f, 400.0f}) EXPECT_EQ(call(xnhxs, E, 5), call(xnh3xs, E, 6)) << E;
  xnh3xs(20.0f, 7, d);
  EXPECT_EQ(d.NPROD, 3);
  EXPECT_EQ(d.PRODUCTS[1], "H");
  EXPECT_EQ(d.PRODUCTS[2], "H");
  xnhxs(20.0f, 5, d);
  EXPECT_EQ(d.TITLE, "NH-ELECTRONIC");
  EXPECT_EQ(d.ISPCOL, 2293);
  xno2xs(20.0f, 1, d);
  EXPECT_EQ(d.XNSCAT, 0.0f);
}

}  // namespace
}  // namespace duvo
