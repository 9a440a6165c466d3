// The hydrocarbons and CH2F2: ethane and its levels, ethylene, acetylene,
// QZ and their ions, methane, the CHx radicals and their fitted formulas,
// methanol, difluoromethane. Expected values are stated figures or the
// closed forms worked in double.
#include <gtest/gtest.h>

#include <cmath>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "common/fpmode.h"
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

double p10(double x) { return std::pow(10.0, x); }

TEST(Ethane, LogTablesThresholdsAndTails) {
  const test::XsCase cases[] = {
      {"c2h6xs 1", c2h6xs, 1, 0.001f, p10(-14.31)},
      {"c2h6xs 1", c2h6xs, 1, 2000.0f, p10(-16.98) * std::pow(0.5, 1.5) * std::log(2000.0) / std::log(1000.0), 2e-4},
      {"c2h6xs 2", c2h6xs, 2, 10.69f, p10(-15.83) / 1e4, 1e-4},
      {"c2h6xs 2", c2h6xs, 2, 7.69f, p10(-17.29) / 1e4, 5e-4},
      {"c2h6xs 3", c2h6xs, 3, 100.0f, p10(-17.51) * (50.35 / 100.0) * (50.35 / 100.0), 2e-4},
      {"c2h6xs 3", c2h6xs, 3, 0.157f, p10(-17.32), 1e-4},
      {"c2h6xs 4", c2h6xs, 4, 0.367f, 1e-19, 1e-4},
      {"c2h6xs 7", c2h6xs, 7, 78.16f, p10(-15.16), 1e-4},
      {"c2h6xs 7", c2h6xs, 7, 1968.0f, p10(-15.76) * lnfall(984.0, 1968.0), 2e-4},
  };
  test::expect_cases(cases);
  EXPECT_EQ(call(c2h6xs, 0.366f, 4), 0.0f);  // below the threshold, no clamp on this row
  EXPECT_EQ(call(c2h6xs, 7.6f, 2), 0.0f);
  EXPECT_EQ(call(c2h6xs, 14.5f, 2), 0.0f);  // beyond the attachment table (-30)
  EXPECT_EQ(call(c2h6xs, 0.155f, 3), 0.0f);  // its first point, -30
  EXPECT_EQ(call(c2h6xs, 11.9f, 7), 0.0f);
}

TEST(Ethane, LevelsBorrowAndDetailedBalance) {
  XsDescriptor d;
  // Shifted rows: the ground state at E + level energy, zero below their own
  // thresholds through the ground-state threshold test.
  for (float E : {5.0f, 7.46f, 8.0f, 10.0f, 30.0f, 500.0f}) {
    for (int I : {2, 5, 6, 7}) {
      EXPECT_EQ(call(c2h6v24xs, E, I), call(c2h6xs, E + 0.155f, I)) << I << " " << E;
      EXPECT_EQ(call(c2h6v13xs, E, I), call(c2h6xs, E + 0.367f, I)) << I << " " << E;
    }
  }
  EXPECT_EQ(call(c2h6v24xs, 7.4f, 2), 0.0f);
  // De-excitations: sigma(E) (E + 1e-10) = sigma_up(E') E', no weights.
  for (float E : {0.0f, 1e-3f, 0.1f, 1.0f, 7.0f, 60.0f}) {
    const float E24 = E + 0.155f, E13 = E + 0.367f, E1324 = E + (0.367f - 0.155f);
    const double down24 = call(c2h6xs, E24, 3) * static_cast<double>(E24) / (E + 1e-10);
    const double down13 = call(c2h6xs, E13, 4) * static_cast<double>(E13) / (E + 1e-10);
    const double down1324 = call(c2h6v24xs, E1324, 4) * static_cast<double>(E1324) / (E + 1e-10);
    EXPECT_NEAR(call(c2h6v24xs, E, 3), down24, 1e-5 * down24 + 1e-30) << E;
    EXPECT_NEAR(call(c2h6v13xs, E, 4), down13, 1e-5 * down13 + 1e-30) << E;
    EXPECT_NEAR(call(c2h6v13xs, E, 3), down1324, 1e-5 * down1324 + 1e-30) << E;
  }
  EXPECT_TRUE(std::isfinite(call(c2h6v13xs, 0.0f, 4)));
  // V2,4 -> V1,3 is the ground-state V2,4 excitation moved onto 0.212 eV.
  EXPECT_EQ(call(c2h6v24xs, 0.212f, 4), 0.0f);
  for (float E : {0.3f, 1.0f, 7.6f}) EXPECT_EQ(call(c2h6v24xs, E, 4), call(c2h6xs, E - 0.05700001f, 3)) << E;
  c2h6v13xs(20.0f, 7, d);
  EXPECT_NEAR(d.THRESH, 11.633f, 1e-5f);
  EXPECT_EQ(d.EBION, d.THRESH);
  EXPECT_EQ(d.EBAR, 15.0f);
  c2h6v13xs(1.0f, 3, d);
  EXPECT_NEAR(d.THRESH, -0.212f, 1e-6f);
  EXPECT_EQ(d.PRODUCTS[0], "C2H6V24");
  c2h6v24xs(1.0f, 2, d);
  EXPECT_EQ(d.NPROD, 2);
  EXPECT_EQ(d.XNSCAT, 0.0f);
}

TEST(Ethylene, AcetyleneQzAndTheIons) {
  const test::XsCase cases[] = {
      {"c2h4xs 1", c2h4xs, 1, 0.001f, p10(-14.98)},
      {"c2h4xs 1", c2h4xs, 1, 1.419f, p10(-14.64), 1e-4},
      {"c2h4xs 7", c2h4xs, 7, 2014.0f, p10(-15.83) * lnfall(1007.0, 2014.0), 2e-4},
      {"c2h2xs 3", c2h2xs, 3, 2.0f * 10.59f, 1e-18 / 8.0, 2e-4},
      {"c2h2xs 5", c2h2xs, 5, 2.0f * 69.98f, 1e-18 / 2.0, 2e-4},
      {"c2h2xs 2", c2h2xs, 2, 4.0f * 46.99f, 1e-18 / 8.0, 2e-4},
      {"c2h2xs 9", c2h2xs, 9, 8.1f, p10(-19.39), 1e-4},
      {"c2h2xs 1", c2h2xs, 1, 200.0f, p10(-15.82) * std::pow(0.5, 1.5) * std::log(200.0) / std::log(100.0), 2e-4},
  };
  test::expect_cases(cases);
  EXPECT_EQ(call(c2h4xs, 0.1002f, 2), 0.0f);  // -30: cut to 0
  for (float E : {10.01f, 50.0f}) EXPECT_EQ(call(c2h2xs, E, 4), 0.0f);
  for (float E : {30.0f, 100.0f}) EXPECT_EQ(call(c2h2xs, E, 6), 0.0f);
  for (float E : {11.0f, 40.0f}) EXPECT_EQ(call(c2h2xs, E, 9), 0.0f);
  const WorkDeb saved = workdeb;
  workdeb.DEBYE2 = 552000.0f * 3.0f / 1e10f;
  XsDescriptor d;
  EXPECT_NEAR(c2h2pxs(0.05f, 2, d), 1.4e-14, 1e-5 * 1.4e-14);
  EXPECT_NEAR(c2h2pxs(0.2f, 2, d), 3.0469e-15, 1e-5 * 3.0469e-15);
  EXPECT_NEAR(c2h2pxs(0.1f, 2, d), 7e-15, 1e-5 * 7e-15);
  EXPECT_NEAR(c2h2pxs(0.1001f, 2, d), 7e-15, 2e-3 * 7e-15);  // the two pieces meet
  EXPECT_EQ(d.XNSCAT, 0.5f);  // as on the elastic row
  EXPECT_EQ(d.NPROD, 1);
  EXPECT_FLOAT_EQ(c2h4pxs(0.1f, 2, d), 5e-15f);
  EXPECT_FLOAT_EQ(xqzpxs(0.1f, 2, d), 5e-15f);
  EXPECT_EQ(d.PRODUCTS[0], "QZ");
  for (SpeciesXsFn fn : {c2h4pxs, c2h2pxs, xqzpxs}) {
    EXPECT_EQ(fn(2.0f, 1, d), coulomb_momentum_xs(2.0f));
    EXPECT_EQ(d.XNSCAT, 0.5f);
    EXPECT_TRUE(std::isfinite(fn(0.0f, 2, d)));
  }
  workdeb = saved;
  // QZ: box-shaped processes.
  const test::XsCase qz[] = {
      {"xqzxs 1", xqzxs, 1, 4.0f, 1e-15},          {"xqzxs 2", xqzxs, 2, 4.0f, 4e-19},
      {"xqzxs 2", xqzxs, 2, 9.0f, 4e-19},          {"xqzxs 2", xqzxs, 2, 9.0001f, 0.0},
      {"xqzxs 2", xqzxs, 2, 3.999f, 0.0},          {"xqzxs 3", xqzxs, 3, 0.75f, 0.0},
      {"xqzxs 3", xqzxs, 3, 1.0f, 5e-17},          {"xqzxs 3", xqzxs, 3, 5.0001f, 0.0},
      {"xqzxs 4", xqzxs, 4, 7.999f, 0.0},          {"xqzxs 4", xqzxs, 4, 800.0f, 1e-16},
      {"xqzxs 5", xqzxs, 5, 14.0f, 1.2e-16},       {"xqzxs 5", xqzxs, 5, 13.99f, 0.0},
  };
  test::expect_cases(qz);
  EXPECT_TRUE(std::isfinite(call(xqzxs, 0.0f, 1)));
  xqzxs(20.0f, 5, d);
  EXPECT_EQ(d.ICOLION, 1);
  EXPECT_EQ(d.EBAR, 0.0f);
  EXPECT_EQ(d.EBION, 0.0f);
  xqzxs(20.0f, 4, d);
  EXPECT_EQ(d.TITLE, "QZ-ELECTRONIC  EXCITATION");
}

TEST(Methane, TablesScalesAndDescriptors) {
  const double nd20 = xintrp(20.0f, t::CH4_ECH4ND_E, t::CH4_ECH4ND_X);
  const test::XsCase cases[] = {
      {"ch4xs 1", ch4xs, 1, 0.01f, 7.169e-16},
      {"ch4xs 1", ch4xs, 1, 4.0f * 1364.0f, 1.759e-16 * 0.5},
      {"ch4xs 1", ch4xs, 1, 9.659f, 1.878e-15},
      {"ch4xs 4", ch4xs, 4, 9.946f, 2.5 * 7.68e-17},
      {"ch4xs 5", ch4xs, 5, 25.81f, 0.067 * 1.5 * 2.605e-16},
      {"ch4xs 7", ch4xs, 7, 1360.4f, 0.8 * 1.5 * 1.104e-16 * lnfall(680.2, 1360.4)},
      {"ch4xs 8", ch4xs, 8, 77.97f, 1.796e-16},
      {"ch4xs 12", ch4xs, 12, 22.28f, 1.333e-20},
      {"ch4xs 13", ch4xs, 13, 10.86f, 4.268e-20},
  };
  test::expect_cases(cases);
  // The three dissociation rows split one total in the ratio 0.067 : 0.133 : 0.8.
  EXPECT_NEAR(call(ch4xs, 20.0f, 5) + call(ch4xs, 20.0f, 6) + call(ch4xs, 20.0f, 7), 1.5 * nd20, 1e-5 * nd20);
  for (float E : {8.1f, 8.2f, 8.297f}) EXPECT_EQ(call(ch4xs, E, 14), 0.0f) << E;
  for (int I : {2, 3, 4, 13, 14}) EXPECT_EQ(call(ch4xs, 1000.0f, I), 0.0f) << I;
  XsDescriptor d;
  const int iunk[14] = {1, 0, 0, 2, 0, 3, 3, 0, 0, 0, 0, 0, 0, 0};
  for (int I = 1; I <= 14; ++I) {
    ch4xs(50.0f, I, d);
    EXPECT_EQ(d.IUNK, iunk[I - 1]) << I;
    EXPECT_EQ(d.ISPCOL, 2105 + I);
    if (d.ICOLION == 1) {
      EXPECT_EQ(d.EBAR, 7.3f);
      EXPECT_EQ(d.EBION, d.THRESH);
    }
  }
}

TEST(Methane, RamsauerTownsendMinimumOfTheMomentumTransfer) {
  // Published CH4 momentum-transfer data have a Ramsauer-Townsend minimum
  // between 0.2 and 0.5 eV, below 1e-16 cm^2, rising on both sides.
  float emin = 0.0f, smin = INFINITY;
  for (float E = 0.05f; E <= 2.0f; E *= 1.01f) {
    const float s = call(ch4xs, E, 1);
    if (s < smin) {
      smin = s;
      emin = E;
    }
  }
  EXPECT_GE(emin, 0.2f);
  EXPECT_LE(emin, 0.5f);
  EXPECT_LT(smin, 1e-16f);
  EXPECT_GT(call(ch4xs, 0.05f, 1), 4.0f * smin);
  EXPECT_GT(call(ch4xs, 2.0f, 1), 4.0f * smin);
}

// A (1 + 0.29 NH) 3.46e-15 RB (1 - ETH/E)^3 ln(0.15 E + 2.71827) / E
double neut_channel(double E, int NH, double ETH, double RB) {
  if (E < ETH) return 0.0;
  const double p = 1.0 - ETH / E;
  return (1.0 + 0.29 * NH) * 3.46e-15 * RB * p * p * p * std::log(0.15 * E + 2.71827) / E;
}

// 1e-13 / (E Eth) [A1 ln(E/Eth) + sum A_j (1 - Eth/E)^(j-1)]
double ion_fit(double E, double Eth, const double (&A)[6]) {
  const double p = 1.0 - Eth / E;
  double s = A[0] * std::log(E / Eth);
  for (int j = 1; j < 6; ++j) s += A[j] * std::pow(p, j);
  return 1e-13 / (E * Eth) * s;
}

TEST(Methane, RadicalFormulas) {
  // CH2 row 4 at 8.3 eV: only channel 1 open, XS(1)^2 / XS(1) = XS(1).
  EXPECT_NEAR(call(ch2xs, 8.3f, 4), neut_channel(8.3, 2, 8.2, 0.9), 1e-4 * neut_channel(8.3, 2, 8.2, 0.9));
  EXPECT_EQ(call(ch2xs, 8.2f, 4), 0.0f);
  for (float E : {8.3f, 10.0f, 13.9f}) EXPECT_EQ(call(ch2xs, E, 7), 0.0f) << E;
  // All three channels open: channel k weighted by the share of channel 1.
  const double x1 = neut_channel(40.0, 3, 9.5, 0.83), x2 = neut_channel(40.0, 3, 10.0, 0.14),
               x3 = neut_channel(40.0, 3, 15.0, 0.03);
  EXPECT_NEAR(call(ch3xs, 40.0f, 6), x1 * x2 / (x1 + x2 + x3), 1e-4 * x1 * x2 / (x1 + x2 + x3));
  EXPECT_NEAR(call(ch3xs, 40.0f, 8), x1 * x3 / (x1 + x2 + x3), 1e-4 * x1 * x3 / (x1 + x2 + x3));
  // No channel open, or no weights at all (NH = 1): 0, not 0/0.
  EXPECT_EQ(chx_neut_dis(50.0f, 1, 1), 0.0f);
  EXPECT_EQ(chx_neut_dis(9.5f, 2, 3), 0.0f);
  EXPECT_EQ(chx_neut_dis(50.0f, 4, 3), 0.0f);
#if defined(__SSE__)
  // The program runs with denormals flushed to zero: near threshold the
  // channel value (about 1e-21 cm^2 at 8.3 eV) must not vanish, as the
  // product XS(1)^2 (about 2e-42) would.
  const unsigned mxcsr = _mm_getcsr();
  set_flush_to_zero();
  const float ftz = call(ch2xs, 8.3f, 4);
  _mm_setcsr(mxcsr);
  EXPECT_NEAR(ftz, neut_channel(8.3, 2, 8.2, 0.9), 1e-4 * neut_channel(8.3, 2, 8.2, 0.9));
#endif
  // Ionisation: the fit at 11 eV (CH3+) and 50 eV (CH+ + H from CH2).
  const double a31[6] = {1.9725, -2.1011, 1.0593, -6.3438, 8.014, -4.244};
  const double a22[6] = {0.81919, -0.75016, -0.0038063, 1.4065, -3.6447, 2.622};
  EXPECT_NEAR(call(ch3xs, 11.0f, 5), ion_fit(11.0, 9.8, a31), 1e-3 * ion_fit(11.0, 9.8, a31));
  EXPECT_NEAR(call(ch2xs, 50.0f, 8), ion_fit(50.0, 15.53, a22), 1e-4 * ion_fit(50.0, 15.53, a22));
  // Just above its threshold the CH3+ fit is negative down to -2.2e-18 cm^2
  // (to about 10.63 eV): the row stays at 0 there and then rises
  // continuously from 0.
  EXPECT_LT(ion_fit(10.2, 9.8, a31), -2e-18);
  for (float E : {9.8f, 9.81f, 10.0f, 10.3f, 10.6f, 10.62f}) EXPECT_EQ(call(ch3xs, E, 5), 0.0f) << E;
  float prev = 0.0f;
  for (float E = 10.63f; E < 10.8f; E += 0.01f) {
    const float s = call(ch3xs, E, 5);
    EXPECT_GE(s, prev) << E;
    EXPECT_LT(s - prev, 1e-18f) << E;  // no jump
    prev = s;
  }
  EXPECT_GT(prev, 0.0f);
  for (float E : {14.01f, 14.5f, 15.2f}) EXPECT_EQ(call(ch3xs, E, 7), 0.0f) << E;
  EXPECT_EQ(call(ch2xs, 10.41f, 6), 0.0f);
  EXPECT_EQ(chx_ionization(50.0f, 6, 2), 0.0f);  // CH2 has five channels
  EXPECT_EQ(chx_ionization(50.0f, 1, 1), 0.0f);
}

TEST(Methane, RadicalsBorrowFromMethane) {
  for (float E : {0.01f, 0.2f, 0.5f, 5.0f, 3000.0f}) {
    EXPECT_EQ(call(ch2xs, E, 1), call(ch4xs, E, 1));
    EXPECT_EQ(call(ch3xs, E, 2), call(ch4xs, E, 2));
    EXPECT_EQ(call(ch2xs, E, 2), call(ch4xs, E + 0.05f, 2));
    EXPECT_EQ(call(ch3xs, E, 3), call(ch4xs, E, 3));
    EXPECT_EQ(call(chxxs, E, 1), call(ch4xs, E, 1));
  }
  EXPECT_EQ(call(ch2xs, 0.12f, 2), 0.0f);
  XsDescriptor d;
  ch2xs(0.5f, 2, d);
  EXPECT_EQ(d.TITLE, "CH2-VIBRATION 2,4");
  EXPECT_EQ(d.XNSCAT, 0.5f);
  EXPECT_EQ(d.IUNK, 0);
  chxxs(1.0f, 1, d);
  EXPECT_EQ(d.IUNK, 1);  // from CH4's elastic row
  EXPECT_EQ(d.ISPCOL, 0);
  // CHX ionisations: 8.6e-14 (x - 1) ln(1.25 x) / E^2, x = E / EION.
  EXPECT_EQ(call(chxxs, 14.3f, 2), 0.0f);
  EXPECT_EQ(call(chxxs, 15.1f, 3), 0.0f);
  const double x = 40.0 / 15.1, want = 8.6e-14 * (x - 1.0) * std::log(1.25 * x) / 1600.0;
  EXPECT_NEAR(call(chxxs, 40.0f, 3), want, 1e-5 * want);
  chxxs(40.0f, 2, d);
  EXPECT_EQ(d.EBAR, 12.0f);
  EXPECT_EQ(d.EBION, 14.3f);
  // CHX^: recombination 1.5e-14 / E, unbounded as E falls, finite at 0.
  EXPECT_FLOAT_EQ(call(chxpxs, 1.0f, 2), 1.5e-14f);
  EXPECT_FLOAT_EQ(call(chxpxs, 0.01f, 2), 1.5e-12f);
  EXPECT_TRUE(std::isfinite(call(chxpxs, 0.0f, 2)));
  chxpxs(1.0f, 2, d);
  EXPECT_EQ(d.XNSCAT, 0.0f);
  EXPECT_EQ(d.PRODUCTS[1], "H");
}

TEST(Methanol, BorrowedDissociationAndIonisationContinuation) {
  const test::XsCase cases[] = {
      {"ch3ohxs 8", ch3ohxs, 8, 400.0f,
       0.75 * 1.2335e-16 * (std::log(400.0) / 400.0) / (std::log(200.0) / 200.0)},
      {"ch3ohxs 8", ch3ohxs, 8, 150.0f, (1.0 - 0.25 / 2) * 1.2335e-16},
      {"ch3ohxs 8", ch3ohxs, 8, 200.0f, 0.75 * 1.2335e-16},
      {"ch3ohxs 8", ch3ohxs, 8, 55.0f, 1.2713e-16},
      {"ch3ohxs 10", ch3ohxs, 10, 200.0f, 0.85 * 0.5101e-16},
      {"ch3ohxs 7", ch3ohxs, 7, 15.0f, 0.0197e-16},
      {"ch3ohxs 15", ch3ohxs, 15, 25.0f, 0.001e-16},
  };
  test::expect_cases(cases);
  EXPECT_NEAR(call(ch3ohxs, 200.001f, 8), call(ch3ohxs, 200.0f, 8), 1e-5 * 0.75 * 1.2335e-16);
  EXPECT_NEAR(call(ch3ohxs, 100.001f, 8), 1.2335e-16, 1e-5 * 1.2335e-16);
  for (float E : {20.0f, 20.99f}) EXPECT_EQ(call(ch3ohxs, E, 14), 0.0f);
  EXPECT_EQ(call(ch3ohxs, 23.3f, 15), 0.0f);
  // Dissociation: methane's total at E + (10 eV - threshold), times 1.5 and
  // the row's share: at 16.7 eV row 4 is 0.6 of methane's three rows at 20.
  const double ch4_total = call(ch4xs, 20.0f, 5) + call(ch4xs, 20.0f, 6) + call(ch4xs, 20.0f, 7);
  EXPECT_NEAR(call(ch3ohxs, 16.7f, 4), 0.6 * ch4_total, 1e-5 * ch4_total);
  EXPECT_NEAR(call(ch3ohxs, 20.0f - 2.3f, 5), 0.3 * ch4_total, 1e-5 * ch4_total);
  EXPECT_NEAR(call(ch3ohxs, 18.5f, 6), 0.1 * ch4_total, 1e-5 * ch4_total);
  EXPECT_EQ(call(ch3ohxs, 6.7f, 4), 0.0f);
  const double nd_end = 1.5 * 0.6 * 1.104e-16;
  EXPECT_NEAR(call(ch3ohxs, 2000.0f - 3.3f, 4), nd_end * lnfall(680.2, 2000.0), 1e-4 * nd_end);
  EXPECT_EQ(call(ch3ohxs, 0.13f, 2), 0.0f);
  EXPECT_EQ(call(ch3ohxs, 0.5f, 2), call(ch4xs, 0.54f, 2));
  XsDescriptor d;
  ch3ohxs(50.0f, 14, d);
  EXPECT_EQ(d.PRODUCTS[2], "H + H2");
  EXPECT_EQ(d.EBAR, 7.3f);
  EXPECT_EQ(d.EBION, 21.0f);
  ch3ohxs(0.5f, 2, d);
  EXPECT_EQ(d.TITLE, "CH3OH-VIBRATION 2,4");
  EXPECT_EQ(d.IUNK, 0);
}

TEST(Difluoromethane, StatedFiguresAndTails) {
  const test::XsCase cases[] = {
      {"ch2f2xs 1", ch2f2xs, 1, 200.0f, 4.69e-16 * 0.25},
      {"ch2f2xs 1", ch2f2xs, 1, 0.5f, 19.28e-16},
      {"ch2f2xs 2", ch2f2xs, 2, 11.5f, 1.64e-17},
      {"ch2f2xs 2", ch2f2xs, 2, 200.0f, 0.024e-16 * 0.5},
      {"ch2f2xs 3", ch2f2xs, 3, 16.0f, 0.15e-16},
      {"ch2f2xs 4", ch2f2xs, 4, 140.0f, 3.83e-17 * 0.5 * std::log(140.0) / std::log(70.0)},
      {"ch2f2xs 4", ch2f2xs, 4, 22.0f, 0.0292e-16},
      {"ch2f2xs 7", ch2f2xs, 7, 65.0f, 0.706e-16},
      {"ch2f2xs 8", ch2f2xs, 8, 55.0f, 0.0763e-16},
  };
  test::expect_cases(cases);
  EXPECT_EQ(call(ch2f2xs, 11.4f, 2), 0.0f);
  EXPECT_EQ(call(ch2f2xs, 11.4f, 3), 0.0f);
  EXPECT_EQ(call(ch2f2xs, 14.0f, 6), 0.0f);
  for (float E : {12.0f, 20.0f}) EXPECT_EQ(call(ch2f2xs, E, 4), 0.0f);
  XsDescriptor d;
  ch2f2xs(100.0f, 8, d);
  EXPECT_EQ(d.NPROD, 1);
  EXPECT_EQ(d.PRODUCTS[0], "CH2F2^");
  EXPECT_EQ(d.EBAR, 12.0f);
  EXPECT_EQ(d.EBION, 18.0f);
  ch2f2xs(100.0f, 4, d);
  EXPECT_EQ(d.NPROD, 3);
  ch2f2xs(100.0f, 1, d);
  EXPECT_EQ(d.XNSCAT, 0.5f);
}

}  // namespace
}  // namespace duvo
