// The fluorocarbons: the two CF4 sets, the oxyfluorides, CF3, the two C2F4
// sets, C2F5, C2F6, C4F6, C4F8, C5F8, the CFx radicals and ions, CHF3, and
// the forbidden-transition, allowed-transition and CHF3 vibrational forms.
// Expected values are stated figures or the closed forms worked in double.
#include <gtest/gtest.h>

#include <cmath>

#include "sigmabank/species.h"
#include "sigmabank/xsec_tables.h"
#include "sigmabank/xsformulas.h"
#include "sigmabank_state.h"
#include "xs_cases.h"

namespace duvo {
namespace {

namespace t = xsec_tables;

using test::call;
using test::lnfall;

// 1e-16 F0 / W^2 (W/E)^OMEGA (1 - (W/E)^ALPHA)^BETA
double forbidden(double E, double W, double F0, double OMEGA, double ALPHA, double BETA) {
  const double r = W / E;
  return 1e-16 * F0 / (W * W) * std::pow(r, OMEGA) * std::pow(1.0 - std::pow(r, ALPHA), BETA);
}

TEST(AnalyticForms, ForbiddenTransitionLowersOmegaAboveThreshold) {
  float OMEGA = 0.939f;
  EXPECT_EQ(analytic_forb(0.16f, 0.16f, 26.707f, OMEGA, 0.001f, 0.5248f), 0.0f);
  EXPECT_EQ(OMEGA, 0.939f);  // untouched at E = W
  EXPECT_EQ(analytic_forb(0.1f, 0.16f, 26.707f, OMEGA, 0.001f, 0.5248f), 0.0f);
  EXPECT_EQ(OMEGA, 0.939f);
  // Just above W: small and positive (1 - (W/E)^ALPHA is a difference of
  // nearly equal 32-bit numbers there, so only a few digits are kept).
  const float s = analytic_forb(0.1601f, 0.16f, 26.707f, OMEGA, 0.001f, 0.5248f);
  EXPECT_GT(s, 0.0f);
  EXPECT_NEAR(OMEGA, -0.061f, 1e-6f);
  EXPECT_NEAR(s, forbidden(0.1601, 0.16, 26.707, 0.939, 0.001, 0.5248), 0.05 * s);
  EXPECT_LT(s, 0.1 * forbidden(0.5, 0.16, 26.707, 0.939, 0.001, 0.5248));
  float O2 = 1.2279f;
  const double want = forbidden(3.0, 0.12, 22.0825, 1.2279, 0.0057, 0.8252);
  EXPECT_NEAR(analytic_forb(3.0f, 0.12f, 22.0825f, O2, 0.0057f, 0.8252f), want, 1e-4 * want);
  // A threshold, energy or transition energy that is not positive gives 0.
  for (float W : {0.0f, -1.0f}) EXPECT_EQ(analytic_forb(1.0f, W, 26.707f, OMEGA, 0.001f, 0.5248f), 0.0f);
  EXPECT_EQ(analytic_forb(-1.0f, -2.0f, 26.707f, OMEGA, 0.001f, 0.5248f), 0.0f);
}

TEST(AnalyticForms, AllowedTransitionAndCf8Dissociation) {
  const auto allowed = [](double E, double T) {
    return 1e-16 * 466.663 * std::pow(1.0 - std::pow(T / E, 0.7426), 1.016) * std::log(4.0 * 0.76 * E / T + 2.71828) /
           (E * T);
  };
  EXPECT_EQ(analytic_allow(8.0f, 8.0f, 466.663f, 0.76f, 0.7426f, 1.016f), 0.0f);
  EXPECT_EQ(analytic_allow(5.0f, 8.0f, 466.663f, 0.76f, 0.7426f, 1.016f), 0.0f);
  EXPECT_EQ(analytic_allow(5.0f, 0.0f, 466.663f, 0.76f, 0.7426f, 1.016f), 0.0f);
  EXPECT_EQ(analytic_allow(0.0f, -1.0f, 466.663f, 0.76f, 0.7426f, 1.016f), 0.0f);
  const double at16 = 1e-16 * 466.663 * std::pow(1.0 - std::pow(0.5, 0.7426), 1.016) *
                      std::log(4.0 * 0.76 * 2.0 + 2.71828) / 128.0;
  EXPECT_NEAR(call(c4f8xs, 16.0f, 3), at16, 1e-5 * at16);
  EXPECT_NEAR(call(c4f8xs, 60.0f, 3), allowed(60.0, 8.0), 1e-5 * allowed(60.0, 8.0));
  EXPECT_EQ(call(c4f8xs, 8.0f, 3), 0.0f);
  // Just above the threshold it rises from 0 as (1 - (T/E)^ALPHA)^BETA.
  const float near = call(c4f8xs, 8.001f, 3);
  EXPECT_GT(near, 0.0f);
  EXPECT_LT(near, 1e-3f * at16);
}

TEST(AnalyticForms, Chf3VibrationalShape) {
  EXPECT_EQ(xsvibchf3(0.13f, 0.13f, 4e-16f), 0.0f);
  EXPECT_NEAR(xsvibchf3(0.65f, 0.13f, 4e-16f), 4e-16, 1e-5 * 4e-16);
  EXPECT_GT(xsvibchf3(6.49f, 0.13f, 4e-16f), 0.0f);
  EXPECT_EQ(xsvibchf3(6.51f, 0.13f, 4e-16f), 0.0f);
  EXPECT_EQ(xsvibchf3(1.0f, 0.0f, 4e-16f), 0.0f);
  // The shape ((e - W)/W) exp(-(e - W)/(4W)) over its value 4/e at 5 W.
  const double W = 0.37, e = 2.0;
  const double f = (e - W) / W * std::exp(-(e - W) / (4.0 * W)) / (4.0 / std::exp(1.0));
  EXPECT_NEAR(xsvibchf3(2.0f, 0.37f, 1.5e-16f), 1.5e-16 * f, 1e-5 * 1.5e-16 * f);
}

TEST(Cf4z, StatedFiguresTailsAndTheCf3Copies) {
  const test::XsCase cases[] = {
      {"cf4zxs 1", cf4zxs, 1, 6079.0f, 0.01174e-16},
      {"cf4zxs 1", cf4zxs, 1, 12158.0f, 0.01174e-16 * 0.25},
      {"cf4zxs 1", cf4zxs, 1, 1e-4f, 65.59e-16},
      {"cf4zxs 1", cf4zxs, 1, 0.2404f, 0.7235e-16},
      {"cf4zxs 1", cf4zxs, 1, 7.913f, 7.207e-16},
      {"cf4zxs 2", cf4zxs, 2, 0.08372f, 0.5221e-16},
      {"cf4zxs 5", cf4zxs, 5, 2.0f * 9081.0f, 0.04467e-16 * 0.5},
      {"cf4zxs 6", cf4zxs, 6, 4.0f * 8760.0f, 0.522e-16 * 0.5},
      {"cf4zxs 7", cf4zxs, 7, 117.6f, 3.652e-16},
      {"cf4zxs 7", cf4zxs, 7, 20000.0f, 0.1843e-16 * lnfall(8906.0, 20000.0)},
      // Row 7 between its table start (16.25 eV, 0) and its threshold 16.5
      // eV: small and non-zero, on the line to 0.00628 at 17.25 eV.
      {"cf4zxs 7", cf4zxs, 7, 16.4f, 0.00628e-16 * 0.15},
      {"cf3xs 6", cf3xs, 6, 65.0f, 0.38e-16},
      {"cf3xs 7", cf3xs, 7, 18.0f, 0.06e-16},
      {"cf3xs 9", cf3xs, 9, 400.0f, 0.26e-16 * lnfall(200.0, 400.0)},
      {"c2f4xs 1", c2f4xs, 1, 200.0f, 8.3559e-16 * 0.25},
      {"c2f4xs 1", c2f4xs, 1, 0.0f, 2.45e-15},
      {"c2f4xs 4", c2f4xs, 4, 5.5f, 3.1e-18},
      {"c2f4xs 4", c2f4xs, 4, 90.0f, 1.7124e-16 * lnfall(45.0, 90.0)},
      {"c2f4xs 5", c2f4xs, 5, 85.0f, 6.62e-17},
      {"c2f4xs 7", c2f4xs, 7, 300.0f, 1.42e-16 * lnfall(100.0, 300.0)},
  };
  test::expect_cases(cases);
  EXPECT_EQ(call(cf4zxs, 16.25f, 7), 0.0f);
  // Vibrational and attachment rows end at 0: nothing beyond their tables.
  for (int I : {2, 3, 4}) {
    EXPECT_EQ(call(cf4zxs, 1000.0f, I), 0.0f) << I;
    EXPECT_EQ(call(cf3xs, 1000.0f, I), 0.0f) << I;
  }
  // "CF3" rows 1 to 5 are those of "CF4Z" (its row 5 the electronic table).
  for (float E : {0.05f, 0.3f, 6.0f, 100.0f, 20000.0f}) {
    for (int I = 1; I <= 5; ++I) EXPECT_EQ(call(cf3xs, E, I), call(cf4zxs, E, I)) << I << " " << E;
  }
  XsDescriptor d;
  cf4zxs(100.0f, 7, d);
  EXPECT_EQ(d.THRESH, 16.5f);
  EXPECT_EQ(d.EBAR, 12.0f);
  EXPECT_EQ(d.EBION, 16.5f);
  EXPECT_EQ(d.PRODUCTS[1], "F");
  cf3xs(100.0f, 8, d);
  EXPECT_EQ(d.NPROD, 3);
  EXPECT_EQ(d.ISPCOL, 1183);
}

TEST(Cf4z, C2f4VibrationalRowsSetTheirCoefficientsOnEveryCall) {
  EXPECT_EQ(call(c2f4xs, 0.16f, 2), 0.0f);
  EXPECT_EQ(call(c2f4xs, 0.1f, 2), 0.0f);
  const double v1 = forbidden(0.5, 0.16, 26.707, 0.939, 0.001, 0.5248);
  const double v2 = forbidden(2.0, 0.23, 78.56, 0.937, 9.15e-05, 0.519);
  for (int k = 0; k < 3; ++k) {  // the same value on every call
    EXPECT_NEAR(call(c2f4xs, 0.5f, 2), v1, 1e-4 * v1);
    EXPECT_NEAR(call(c2f4xs, 2.0f, 3), v2, 1e-4 * v2);
  }
  const double v8 = forbidden(1.0, 0.12, 22.0825, 1.2279, 0.0057, 0.8252);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(call(c4f8xs, 1.0f, 2), v8, 1e-4 * v8);
}

TEST(Cf4z, C2f4IonisationAtTheRepeatedPoint) {
  // The grids list 75 eV twice with one value; the lookup at exactly 75 eV
  // returns it (the bracket is the first point above 75 eV).
  struct Rep {
    SpeciesXsFn fn;
    int I;
    std::span<const float> E, X;
  };
  const Rep reps[] = {{c2f4xs, 5, t::C2F4_EION1_E, t::C2F4_EION1_X},
                      {c2f4xs, 6, t::C2F4_EION2_E, t::C2F4_EION2_X},
                      {c2f4xs, 7, t::C2F4_EION3_E, t::C2F4_EION3_X}};
  for (const auto& r : reps) {
    std::size_t k = 0;
    while (r.E[k] != 75.0f) ++k;
    ASSERT_EQ(r.E[k + 1], 75.0f);
    EXPECT_EQ(r.X[k], r.X[k + 1]);
    EXPECT_EQ(call(r.fn, 75.0f, r.I), r.X[k]) << r.I;
    EXPECT_NEAR(call(r.fn, 74.999f, r.I), r.X[k], 1e-4 * r.X[k]);  // continuous through it
  }
}

TEST(Cf4, SummedTablesAndStatedFigures) {
  const test::XsCase cases[] = {
      {"cf4xs 1", cf4xs, 1, 200.0f, 3.85e-16 * 0.5},
      {"cf4xs 1", cf4xs, 1, 0.14f, 0.15e-16},
      {"cf4xs 1", cf4xs, 1, 20.0f, 14.1e-16},
      // Resonance terms: 0.11 and 0.33 at 6 eV, peaks 1.4 and 4.2 at 8 eV,
      // added to the vibrational tables.
      {"cf4xs 2", cf4xs, 2, 0.14f, 0.43e-16},
      {"cf4xs 2", cf4xs, 2, 120.0f, 0.005e-16 * lnfall(60.0, 120.0)},
      {"cf4xs 3", cf4xs, 3, 0.275f, 8.11e-16},
      {"cf4xs 3", cf4xs, 3, 300.0f, 0.18e-16 * lnfall(60.0, 300.0)},
      // Row 4 at 3.5 eV: the second attachment table alone (the first
      // starts at 4.4 eV), half-way up to 1e-5 at 4 eV.
      {"cf4xs 4", cf4xs, 4, 3.5f, 0.5e-5 * 1e-16},
      {"cf4xs 5", cf4xs, 5, 8.0f, 0.003e-16},
      {"cf4xs 6", cf4xs, 6, 12.0f, (0.0003 + 2e-05) * 1e-16},
      {"cf4xs 8", cf4xs, 8, 150.0f, 0.05e-16},
      {"cf4xs 8", cf4xs, 8, 360.0f, 0.049e-16 * lnfall(180.0, 360.0)},
      {"cf4xs 10", cf4xs, 10, 180.0f, (0.25 + 0.153 + 0.232 + 0.067) * 1e-16},
      {"cf4xs 10", cf4xs, 10, 540.0f, (0.25 + 0.153 + 0.232 + 0.067) * 1e-16 * lnfall(180.0, 540.0)},
      {"cf4xs 12", cf4xs, 12, 18.0f, 3e-17},
      {"cf4xs 12", cf4xs, 12, 20.0f, 2.2e-18},
      {"cf4xs 12", cf4xs, 12, 125.0f, 0.39e-16},
      {"cf4xs 13", cf4xs, 13, 35.0f, 0.15e-16},
      {"cf4xs 14", cf4xs, 14, 340.0f, 0.198e-16 * lnfall(170.0, 340.0)},
  };
  test::expect_cases(cases);
  // Rows 2 and 3 add a resonance term between 5 and 11 eV only.
  EXPECT_GT(call(cf4xs, 8.0f, 2), 1.4e-16f);
  EXPECT_LT(call(cf4xs, 12.0f, 3), call(cf4xs, 10.0f, 3));
  // The attachment and ion-pair rows end at 12, 11 and 100 eV.
  EXPECT_EQ(call(cf4xs, 12.5f, 4), 0.0f);
  EXPECT_EQ(call(cf4xs, 11.5f, 5), 0.0f);
  EXPECT_EQ(call(cf4xs, 150.0f, 6), 0.0f);
  // Row 8 (CF3+ + F+) frees two electrons and is 0 below 35 eV; no
  // ionisation row gives a secondary-electron spread.
  XsDescriptor d;
  EXPECT_EQ(cf4xs(34.9f, 8, d), 0.0f);
  EXPECT_EQ(d.ICOLION, 2);
  for (int I = 7; I <= 11; ++I) {
    cf4xs(100.0f, I, d);
    EXPECT_EQ(d.EBAR, 0.0f) << I;
    EXPECT_EQ(d.EBION, 0.0f) << I;
    EXPECT_EQ(d.XNSCAT, 2.0f) << I;
  }
  cf4xs(20.0f, 6, d);
  EXPECT_EQ(d.ICOLION, 0);  // the ion pair removes no electron
  EXPECT_EQ(d.PRODUCTS[1], "F-");
  cf4xs(20.0f, 1, d);
  EXPECT_EQ(d.XNSCAT, 0.0f);
}

TEST(Cf4, OxyfluoridesRepeatTheCf3Dissociation) {
  for (float E : {0.0f, 12.0f, 15.0f, 18.0f, 20.0f, 125.0f, 170.0f, 171.0f, 500.0f, 5000.0f}) {
    const float cf4 = call(cf4xs, E, 12);
    EXPECT_EQ(call(cf3o2xs, E, 1), cf4) << E;
    EXPECT_EQ(call(cof2xs, E, 1), cf4) << E;
  }
  XsDescriptor d;
  cf3o2xs(20.0f, 1, d);
  EXPECT_EQ(d.PRODUCTS[1], "O2");
  EXPECT_EQ(d.ISPCOL, 1117);
  EXPECT_EQ(d.XNSCAT, 2.0f);
  cof2xs(20.0f, 1, d);
  EXPECT_EQ(d.PRODUCTS[0], "COF");
  EXPECT_EQ(d.ISPCOL, 1118);
}

TEST(Chf3, StatedFiguresAndVibrationalRows) {
  const test::XsCase cases[] = {
      {"chf3xs 1", chf3xs, 1, 0.001f, std::pow(10.0, -12.67)},
      {"chf3xs 1", chf3xs, 1, 0.0f, std::pow(10.0, -12.67)},
      {"chf3xs 1", chf3xs, 1, 1000.0f, std::pow(10.0, -16.62)},
      {"chf3xs 1", chf3xs, 1, 2000.0f, std::pow(10.0, -16.62) * 0.5},
      {"chf3xs 2", chf3xs, 2, 1.85f, 3e-16},
      {"chf3xs 4", chf3xs, 4, 0.65f, 8e-16},
      {"chf3xs 5", chf3xs, 5, 10.0f, 2.4e-19},
      {"chf3xs 5", chf3xs, 5, 5.0f, 0.3 * 5e-20},
      {"chf3xs 6", chf3xs, 6, 15.0f, 2.5e-19},
      {"chf3xs 6", chf3xs, 6, 13.25f, 1.25e-19},  // every point of the table is stated
      {"chf3xs 7", chf3xs, 7, 20.0f, 7.5e-17},
      {"chf3xs 7", chf3xs, 7, 15.5f, 0.65 * 0.5e-16 + 5e-16 * 0.02 * 4.5 / 9.0},
      {"chf3xs 7", chf3xs, 7, 400.0f, 5e-16 * 0.44 * lnfall(200.0, 400.0)},
      {"chf3xs 10", chf3xs, 10, 190.0f, 5e-16 * 0.018},
      {"chf3xs 11", chf3xs, 11, 40.0f, 2.5e-16 * 0.24},
      {"chf3xs 12", chf3xs, 12, 40.0f, 2.5e-16 * 0.24},
      {"chf3xs 13", chf3xs, 13, 240.0f, 2.22e-16 * lnfall(120.0, 240.0)},
      {"chf3xs 17", chf3xs, 17, 240.0f, 2.88e-16 * lnfall(120.0, 240.0)},
      {"chf3xs 19", chf3xs, 19, 240.0f, 0.151e-16 * lnfall(120.0, 240.0)},
  };
  test::expect_cases(cases);
  for (float E : {0.0f, 0.1f, 0.13f, 6.51f, 100.0f}) EXPECT_EQ(call(chf3xs, E, 4), 0.0f) << E;
  EXPECT_EQ(call(chf3xs, 18.6f, 2), 0.0f);
  EXPECT_GT(call(chf3xs, 18.4f, 2), 0.0f);
  // Above 30 eV only the dissociation table remains in row 7.
  EXPECT_NEAR(call(chf3xs, 30.0f, 7), 5e-16 * xintrp(30.0f, t::CHF3_ENEU1_E, t::CHF3_ENEU1_X), 1e-22);
  // Row 13 between its threshold 15.2 eV and its table start 15.7 eV.
  EXPECT_EQ(call(chf3xs, 15.5f, 13), 0.0f);
  EXPECT_GT(call(chf3xs, 15.8f, 13), 0.0f);
  EXPECT_EQ(call(chf3xs, 100.0f, 11), call(chf3xs, 100.0f, 12));
  XsDescriptor d;
  chf3xs(50.0f, 16, d);
  EXPECT_EQ(d.EBAR, 10.0f);
  EXPECT_EQ(d.EBION, 19.8f);
  EXPECT_EQ(d.NPROD, 3);
  chf3xs(50.0f, 6, d);
  EXPECT_EQ(d.ICOLION, 0);  // ion pair
  chf3xs(1.0f, 1, d);
  EXPECT_EQ(d.XNSCAT, 0.0f);
  chf3xs(1.0f, 3, d);
  EXPECT_EQ(d.XNSCAT, 2.0f);
  EXPECT_EQ(d.PRODUCTS[0], "CHF3v25");
}

TEST(C2f6, FullerC2f4SetTails) {
  const test::XsCase cases[] = {
      {"c2f40xs 1", c2f40xs, 1, 2000.0f, 8.55e-18},
      {"c2f40xs 1", c2f40xs, 1, 0.0f, 4.818e-14},
      {"c2f40xs 2", c2f40xs, 2, 20.0f, 4.072e-26},
      {"c2f40xs 7", c2f40xs, 7, 10.0f, 1.594e-24},
      {"c2f40xs 9", c2f40xs, 9, 2000.0f, 2.53e-21 * 0.25},
      {"c2f40xs 10", c2f40xs, 10, 2000.0f, 1.1e-20 * std::pow(0.5, 1.5)},
      {"c2f40xs 12", c2f40xs, 12, 4000.0f, 2.14e-20 * 0.25},
      {"c2f40xs 19", c2f40xs, 19, 32.36f, 3.454e-16},
      {"c2f40xs 20", c2f40xs, 20, 11.48f, 3.146e-19},
      {"c2f40xs 20", c2f40xs, 20, 3000.0f, 4.28e-17 * lnfall(1000.0, 3000.0)},
      {"c2f40xs 26", c2f40xs, 26, 2000.0f, 1.08e-18 * 0.5},
      {"c2f40xs 30", c2f40xs, 30, 288.4f, 2.7e-19},
  };
  test::expect_cases(cases);
  for (int I : {3, 4, 5, 6, 8, 15, 18, 24}) EXPECT_EQ(call(c2f40xs, 2000.0f, I), 0.0f) << I;
  // Row 24 keeps its threshold 15.14 eV but reads its table from 1.514 eV.
  XsDescriptor d;
  EXPECT_GT(c2f40xs(5.0f, 24, d), 0.0f);
  EXPECT_EQ(d.THRESH, 15.14f);
  EXPECT_NEAR(c2f40xs(3.09f, 24, d), 3.148e-19, 1e-5 * 3.148e-19);
  // Attachment rows report the secondary-electron figures like ionisations.
  c2f40xs(3.0f, 6, d);
  EXPECT_EQ(d.ICOLION, -1);
  EXPECT_EQ(d.EBAR, 12.0f);
  EXPECT_EQ(d.EBION, 2.138f);
  EXPECT_EQ(d.PRODUCTS[1], "CF");
  c2f40xs(3.0f, 2, d);
  EXPECT_EQ(d.EBION, 0.0f);
  c2f40xs(100.0f, 29, d);
  EXPECT_EQ(d.NPROD, 3);
  EXPECT_EQ(d.ISPCOL, 3427);
  c2f40xs(100.0f, 19, d);
  EXPECT_EQ(d.NPROD, 1);
}

TEST(C2f6, SharedSetAndTheSplitAttachment) {
  // C2F6 rows 5 and 10 share the attachment table one sixth to five sixths;
  // C2F5 row 5 takes all of it.
  for (float E : {2.5f, 3.0f, 4.022f, 5.0f, 5.6f}) {
    const double whole = call(c2f5xs, E, 5);
    EXPECT_NEAR(call(c2f6xs, E, 5) + call(c2f6xs, E, 10), whole, 1e-6 * whole) << E;
    EXPECT_NEAR(call(c2f6xs, E, 10), 5.0 * call(c2f6xs, E, 5), 1e-5 * whole) << E;
  }
  EXPECT_NEAR(call(c2f5xs, 4.022f, 5), 1.317e-17, 1e-5 * 1.317e-17);
  for (float E : {0.0f, 0.1f, 0.2345f, 1.0f, 12.0f, 70.9f, 1500.0f}) {
    for (int I : {1, 2, 3, 4, 6, 7, 8}) EXPECT_EQ(call(c2f5xs, E, I), call(c2f6xs, E, I)) << I << " " << E;
  }
  const test::XsCase cases[] = {
      {"c2f6xs 1", c2f6xs, 1, 0.0005f, 2.616e-14},
      {"c2f6xs 1", c2f6xs, 1, 2002.0f, 4.232e-17 * 0.25},
      {"c2f6xs 3", c2f6xs, 3, 867.6f, 1.021e-18 * 0.5},
      {"c2f6xs 8", c2f6xs, 8, 38.27f, 2.529e-16},
      {"c2f6xs 9", c2f6xs, 9, 2020.0f, 2.022e-16 * lnfall(1010.0, 2020.0)},
      {"c2f5xs 9", c2f5xs, 9, 14.659f, 1.72e-17},
      {"c2f5xs 10", c2f5xs, 10, 68.0628f, 1.24732e-16},
      {"c2f5xs 10", c2f5xs, 10, 400.0f, 7.312e-17 * lnfall(200.0, 400.0)},
  };
  test::expect_cases(cases);
  // The third vibration starts at 0.153 eV, below its threshold 0.155 eV,
  // with 0 up to the threshold.
  EXPECT_EQ(call(c2f6xs, 0.154f, 4), 0.0f);
  // The electronic table steps back at its start (11.1, 11.2, 11.13 eV).
  EXPECT_EQ(t::C2F6_EE2_E[2], 11.13f);
  EXPECT_GT(call(c2f6xs, 11.15f, 7), 0.0f);
  XsDescriptor d;
  for (int I = 1; I <= 4; ++I) {
    c2f6xs(1.0f, I, d);
    EXPECT_EQ(d.ISPCOL, 999) << I;
  }
  c2f6xs(100.0f, 9, d);
  EXPECT_EQ(d.EBAR, 12.0f);
  EXPECT_EQ(d.EBION, 14.2f);
  c2f6xs(100.0f, 8, d);
  EXPECT_EQ(d.EBAR, 0.0f);
  c2f5xs(100.0f, 10, d);
  EXPECT_EQ(d.ISPCOL, 1909);
  EXPECT_EQ(d.EBION, 12.5f);
}

TEST(C4f8, LargeFluorocarbons) {
  const test::XsCase cases[] = {
      {"c4f8xs 1", c4f8xs, 1, 200.0f, 2.0172e-15 * 0.5},
      {"c4f8xs 1", c4f8xs, 1, 0.5f, 3.6e-15},
      {"c4f8xs 4", c4f8xs, 4, 0.0f, 1e-16},
      {"c4f8xs 5", c4f8xs, 5, 7.0f, 6.9e-18},
      {"c4f8xs 6", c4f8xs, 6, 400.0f, 4.52e-16 * lnfall(200.0, 400.0)},
      {"c4f6xs 1", c4f6xs, 1, 0.0f, 8.3895e-15},
      {"c4f6xs 1", c4f6xs, 1, 0.0001f, 8.39e-15},
      {"c4f6xs 1", c4f6xs, 1, 724.0f, 1.1e-16 * lnfall(362.0, 724.0)},
      {"c4f6xs 2", c4f6xs, 2, 0.0001f, 9e-15},
      {"c4f6xs 6", c4f6xs, 6, 220.0f, 1e-18 / 8.0},
      {"c4f6xs 7", c4f6xs, 7, 200.0f, 5e-18 / 8.0},
      {"c4f6xs 8", c4f6xs, 8, 400.0f, 4e-18 / 8.0},
      {"c4f6xs 3", c4f6xs, 3, 0.6f, 2.816e-15},
      {"c4f6xs 10", c4f6xs, 10, 15.185f, 4.6051e-17},
      {"c4f6xs 14", c4f6xs, 14, 127.41f, 5.959e-16},
  };
  test::expect_cases(cases);
  EXPECT_EQ(call(c4f8xs, 12.3f, 6), 0.0f);  // threshold 11.5 eV, table from 12.3 eV
  EXPECT_EQ(call(c4f8xs, 5.0f, 4), 0.0f);
  for (int I : {3, 4, 5}) EXPECT_EQ(call(c4f6xs, 100.0f, I), 0.0f) << I;
  // Row 15 interpolates between its second point (14.382 eV, below the
  // first) and its third (19.022 eV) from the first energy on.
  const float x3 = t::C4F6_EION4_X[2];
  for (float E : {15.5f, 17.0f, 19.0f}) {
    const double want = 1.7369e-18 + (E - 14.382) * (x3 - 1.7369e-18) / (19.022 - 14.382);
    EXPECT_NEAR(call(c4f6xs, E, 15), want, 1e-5 * want) << E;
  }
  EXPECT_EQ(call(c4f6xs, 15.475f, 15), 0.0f);
  // "C5F8" names five processes and returns 0 for every one.
  for (int I = 1; I <= 5; ++I) {
    for (float E : {0.0f, 1.0f, 20.0f, 500.0f}) {
      XsDescriptor d = test::stale();
      EXPECT_EQ(c5f8xs(E, I, d), 0.0f);
      EXPECT_EQ(d.ICOLION, 0);
      EXPECT_EQ(d.XNSCAT, 2.0f);
      EXPECT_EQ(d.NPROD, 1);
      EXPECT_EQ(d.ISPCOL, 2308 + I);
    }
  }
  XsDescriptor d;
  c4f6xs(1.0f, 2, d);
  EXPECT_EQ(d.EBAR, 12.0f);
  EXPECT_EQ(d.EBION, 0.0f);
  c4f6xs(100.0f, 12, d);
  EXPECT_EQ(d.EBION, 10.779f);
  c4f6xs(10.0f, 8, d);
  EXPECT_EQ(d.NPROD, 3);
  c4f8xs(100.0f, 9, d);
  EXPECT_EQ(d.EBION, 12.7f);
  EXPECT_EQ(d.PRODUCTS[1], "C3F5");
}

TEST(CfRadicals, TablesAndIons) {
  const test::XsCase cases[] = {
      {"cf2xs 1", cf2xs, 1, 12158.0f, 2.935e-19},
      {"cf2xs 1", cf2xs, 1, 0.0f, 65.59e-16},
      {"cf2xs 5", cf2xs, 5, 130.7f, 1.061e-16},
      {"cf2xs 5", cf2xs, 5, 18162.0f, 0.04467e-16 * 0.5},
      {"cf2xs 6", cf2xs, 6, 400.0f, 0.49e-16 * lnfall(200.0, 400.0)},
      {"cf2xs 8", cf2xs, 8, 70.0f, 0.6e-16},
      {"cfxs 1", cfxs, 1, 0.1f, 94.64e-16},
      {"cfxs 1", cfxs, 1, 367.2f, 0.6473e-16 * 0.5},
      // From 0.11371 eV the vibrational row rises linearly to 7.4118 at
      // 0.2189 eV, so it is already about 1.65e-16 at its threshold.
      {"cfxs 2", cfxs, 2, 0.1371f, 7.4118e-16 * (0.1371 - 0.11371) / (0.2189 - 0.11371)},
      {"cfxs 2", cfxs, 2, 0.3278f, 7.9154e-16},
      {"cfxs 3", cfxs, 3, 15.32f, 0.9546e-16},
      {"cfxs 3", cfxs, 3, 400.0f, 0.1124e-16 * lnfall(200.0, 400.0)},
      {"cfxs 4", cfxs, 4, 80.0f, 1.26e-16},
  };
  test::expect_cases(cases);
  for (int I : {2, 3, 4}) EXPECT_EQ(call(cf2xs, 1000.0f, I), 0.0f) << I;
  EXPECT_EQ(call(cfxs, 0.1137f, 2), 0.0f);
  XsDescriptor d;
  cfxs(20.0f, 4, d);
  EXPECT_EQ(d.EBAR, 10.38f);
  EXPECT_EQ(d.EBION, 0.0f);
  EXPECT_EQ(d.XNSCAT, 2.5f);
  cf2xs(20.0f, 7, d);
  EXPECT_EQ(d.EBAR, 12.0f);
  EXPECT_EQ(d.EBION, 14.0f);
  EXPECT_EQ(d.PRODUCTS[1], "F");
  cf2xs(0.1f, 2, d);
  EXPECT_EQ(d.TITLE, "CF2-VIB 2,4");  // the borrowed row keeps CF2's own descriptor
  EXPECT_EQ(d.ISPCOL, 1110);
}

TEST(CfRadicals, TemperatureDependentRecombination) {
  const WorkDeb saved = workdeb;
  workdeb.DEBYE2 = 552000.0f * 2.0f / 1e10f;
  workdeb.TEDEB = 1.0f;
  XsDescriptor d;
  EXPECT_FLOAT_EQ(cf3pxs(1.0f, 2, d), 9e-16f);
  EXPECT_EQ(d.ICOLION, -1);
  EXPECT_EQ(d.THRESH, 0.001f);
  EXPECT_EQ(d.XNSCAT, 0.0f);  // as on the elastic row
  EXPECT_EQ(d.NPROD, 2);
  EXPECT_FLOAT_EQ(cf2pxs(0.5f, 2, d), 1.8e-15f);
  workdeb.TEDEB = 2.0f;
  EXPECT_NEAR(cf3pxs(1.0f, 2, d), 9e-16 * std::pow(2.0, 0.11), 1e-5 * 9e-16);
  EXPECT_NEAR(cf2pxs(4.0f, 2, d), 9e-16 * std::pow(2.0, 0.11) / 4.0, 1e-5 * 9e-16);
  // No electron temperature: no recombination; E = 0 stays finite.
  workdeb.TEDEB = 0.0f;
  EXPECT_EQ(cf3pxs(1.0f, 2, d), 0.0f);
  workdeb.TEDEB = 1.0f;
  EXPECT_TRUE(std::isfinite(cf3pxs(0.0f, 2, d)));
  // Elastic rows: the Coulomb momentum transfer.
  for (SpeciesXsFn fn : {cf3pxs, cf3mxs, cf2pxs}) {
    EXPECT_EQ(fn(3.0f, 1, d), coulomb_momentum_xs(3.0f));
    EXPECT_EQ(fn(0.0f, 1, d), 0.0f);
    EXPECT_EQ(d.XNSCAT, 0.0f);
  }
  workdeb = saved;
}

}  // namespace
}  // namespace duvo
