// Hydrogen halides: HF and HCl with their levels and Cl-, and the two HBr
// sets.
#include <gtest/gtest.h>

#include <cmath>

#include "sigmabank/species.h"
#include "sigmabank/xsec_tables.h"
#include "xs_cases.h"

namespace duvo {
namespace {

using test::call;

using test::lnfall;

// An energy stated through its log10 in a table.
float at_log(float L) { return std::pow(10.0f, L); }

TEST(HfHcl, Figures) {
  const double mt0 = std::pow(10.0, -12.44);
  const test::XsCase cases[] = {
      {"hfxs 1", hfxs, 1, 0.0f, mt0},
      {"hfxs 1", hfxs, 1, 0.01f, mt0},
      {"hfxs 2", hfxs, 2, 5.0f, 1e-18 * 58.5 * 3.87 / 5.0},
      {"hfxs 2", hfxs, 2, 0.51f, 711e-18},
      {"hfxs 2", hfxs, 2, 0.3599f, 0.0},
      {"hfxs 3", hfxs, 3, 0.83f, 0.0},
      {"hfxs 4", hfxs, 4, 11.9f, 1e-16 * 5.34e-07 / 1024.0},
      {"hfxs 4", hfxs, 4, 3.75f, 3.03e-21},
      {"hfxs 5", hfxs, 5, 10.69f, 0.0},
      {"hfxs 6", hfxs, 6, 15.99f, 0.0},
      {"hfxs 6", hfxs, 6, 95.5f + 3.26f, std::pow(10.0, -15.29)},
      {"hclxs 6", hclxs, 6, 95.5f, std::pow(10.0, -15.29)},
      {"hclxs 2", hclxs, 2, 0.7f, 0.0},
      {"hclxs 2", hclxs, 2, 1.3f, 0.0},
      {"hclxs 2", hclxs, 2, 0.8266f, std::pow(10.0, -16.89)},
      {"hclxs 3", hclxs, 3, at_log(-0.32975f), std::pow(10.0, -14.9), 1e-4},
      {"hclxs 3", hclxs, 3, 14.0f, 0.0},
      {"hclxs 4", hclxs, 4, 8.0f, 0.0},
      {"hclxs 5", hclxs, 5, 5.0f, 0.0},
      {"hclpxs 2", hclpxs, 2, 0.1f, 5e-15},
      {"clmxs 2", clmxs, 2, 200.0f, 0.99e-16 * (100.0 / 200.0) * std::log(200.0) / std::log(100.0)},
      {"clmxs 2", clmxs, 2, 3.613f, 0.0},
      {"hfv1xs 2", hfv1xs, 2, 0.47f, 0.0},
      {"hfv1xs 4", hfv1xs, 4, 3.2f, 5.07e-20},
      {"hfv2xs 4", hfv2xs, 4, 2.7f, 4.06e-19},
      {"hclv1xs 2", hclv1xs, 2, 0.6801f, std::pow(10.0, -15.86)},
      {"hclv2xs 2", hclv2xs, 2, 0.1002f, std::pow(10.0, -14.02)},
      {"hclv2xs 2", hclv2xs, 2, 1.4f, 0.0},
  };
  test::expect_cases(cases);
  for (float E : {0.005f, 0.7f, 30.0f, 2000.0f}) {
    EXPECT_EQ(call(hclxs, E, 1), call(hfxs, E, 1));
    EXPECT_EQ(call(hclv1xs, E, 1), call(hfxs, E, 1));
    EXPECT_EQ(call(hfv2xs, E, 1), call(hfxs, E, 1));
  }
  // HF takes the electronic and ionisation curves of HCl 5.2 and 3.26 eV higher.
  for (float E : {6.0f, 34.4f, 300.0f, 3000.0f}) {
    EXPECT_EQ(call(hfxs, E + 5.2f, 5), call(hclxs, (E + 5.2f) - 5.2f, 5));
    EXPECT_EQ(call(hfxs, E + 3.26f, 6), call(hclxs, (E + 3.26f) - 3.26f, 6));
    EXPECT_NEAR(call(hfxs, E + 5.2f, 5), call(hclxs, E, 5), 1e-4 * call(hclxs, E, 5));
  }
  // The levels' dissociation and ionisation are HF's at E + the level energy.
  EXPECT_EQ(call(hfv1xs, 20.0f, 5), call(hfxs, 20.0f + 0.36f, 5));
  EXPECT_EQ(call(hfv2xs, 20.0f, 6), call(hfxs, 20.0f + 0.84f, 6));
  EXPECT_EQ(call(hfv1xs, 15.63f, 6), 0.0f);
  XsDescriptor d;
  hfv2xs(20.0f, 6, d);
  EXPECT_EQ(d.EBION, 15.16f);
  EXPECT_EQ(d.XNSCAT, 5.0f);
  hclv2xs(20.0f, 5, d);
  EXPECT_EQ(d.THRESH, 12.74f);
  EXPECT_EQ(d.TITLE, "HCLV2-IONIZATION");
  clmxs(20.0f, 2, d);
  EXPECT_EQ(d.ICOLION, 1);
  EXPECT_EQ(d.EBION, 3.613f);
  // Beyond the log tables: the ln(E)/E tail in the linear energy.
  const double eN = std::pow(10.0, 3.002), vN = std::pow(10.0, -16.5);
  EXPECT_NEAR(call(hfxs, 4000.0f, 1), vN * lnfall(eN, 4000.0), 1e-4 * vN * lnfall(eN, 4000.0));
  const double iN = std::pow(10.0, 3.009), wN = std::pow(10.0, -15.79);
  EXPECT_NEAR(call(hclxs, 5000.0f, 6), wN * lnfall(iN, 5000.0), 1e-4 * wN * lnfall(iN, 5000.0));
}

// Every super-elastic row of HF and HCl against its upward partner.
TEST(HfHcl, SuperelasticRowsFollowDetailedBalance) {
  struct Case {
    SpeciesXsFn self;
    int I;
    SpeciesXsFn up;
    int k;
    float gap;  // E' = E + gap (+ 0.0001 in the HF rows)
    float extra;
  };
  const Case cases[] = {
      {hfv1xs, 3, hfxs, 2, 0.36f, 0.0001f}, {hfv2xs, 2, hfv1xs, 2, 0.48f, 0.0001f},
      {hfv2xs, 3, hfxs, 3, 0.84f, 0.0001f}, {hclv1xs, 3, hclxs, 3, 0.357f, 0.0f},
      {hclv2xs, 3, hclxs, 4, 0.7f, 0.0f},
  };
  for (const auto& c : cases) {
    int positive = 0;
    for (float E : {0.0f, 0.05f, 0.2f, 1.0f, 3.0f}) {
      const float EP = (E + c.gap) + c.extra;
      const double up = call(c.up, EP, c.k);
      EXPECT_NEAR(call(c.self, E, c.I) * (E + 0.001), up * EP, 2e-5 * up * EP + 1e-40) << c.I << " at " << E;
      positive += up > 0.0;
    }
    EXPECT_GE(positive, 2) << c.I;
  }
  EXPECT_NEAR(call(hfv2xs, 0.0f, 2), call(hfxs, 0.3601f, 2) * 0.4801 / 0.001, 1e-4 * call(hfv2xs, 0.0f, 2));
  EXPECT_GT(call(hfv2xs, 0.0f, 2), 0.0f);
}

TEST(HydrogenBromide, FirstSet) {
  const test::XsCase cases[] = {
      {"hbrxs 1", hbrxs, 1, 0.0f, 1.904e-19, 1e-4},
      {"hbrv1xs 1", hbrv1xs, 1, 0.0f, 1.904e-19, 1e-4},
      {"hbrxs 1", hbrxs, 1, at_log(-1.76095f), 1.817e-14, 1e-4},
      {"hbrxs 1", hbrxs, 1, 300.0f, 1.267e-17 * lnfall(100.0, 300.0), 1e-4},
      {"hbrxs 2", hbrxs, 2, 0.3f, 0.0},
      {"hbrxs 2", hbrxs, 2, at_log(-0.46852f), 2.151e-15, 1e-4},
      {"hbrxs 2", hbrxs, 2, 5.0001f, 0.0},
      {"hbrxs 4", hbrxs, 4, at_log(0.10380f), 3.29e-17, 1e-4},
      {"hbrxs 5", hbrxs, 5, 6.5f, 0.0},
      {"hbrxs 5", hbrxs, 5, 150.0f, 1.188e-18, 1e-4},
      {"hbrxs 6", hbrxs, 6, 500.0f, 6.174e-19, 1e-4},
      {"hbrxs 7", hbrxs, 7, at_log(1.24304f), 3.45e-17, 1e-4},
      {"hbrxs 8", hbrxs, 8, at_log(-0.53313f), 2.71e-16, 1e-4},
      {"hbrxs 9", hbrxs, 9, 12.74f, 0.0},
      {"hbrxs 9", hbrxs, 9, 10.0f, 0.0},
      // The ionisation is HF's table, whose -15.29 and -15.79 are the stated
      // 5.129e-16 and 1.622e-16 cm^2 to their four figures.
      {"hbrxs 9", hbrxs, 9, at_log(1.98f), 5.129e-16, 3e-4},
      {"hbrv1xs 9", hbrv1xs, 9, at_log(1.98f), 5.129e-16, 3e-4},
      {"hbrxs 9", hbrxs, 9, at_log(3.009f), 1.622e-16, 3e-4},
      {"hbrv1xs 2", hbrv1xs, 2, 4.7f, 0.0},
      {"hbrv1xs 3", hbrv1xs, 3, at_log(-0.46597f), 7.31e-16, 1e-4},
      {"hbrv1xs 8", hbrv1xs, 8, at_log(-0.90658f), 6.311e-15, 1e-4},
      {"hbrv1xs 8", hbrv1xs, 8, 0.07f, 0.0},
      {"hbrpxs 2", hbrpxs, 2, 0.1f, 5e-15},
  };
  test::expect_cases(cases);
  EXPECT_GT(call(hbrxs, 5.0f, 2), 0.0f);
  // De-excitation by detailed balance, E' = E + 0.303 eV exactly.
  EXPECT_NEAR(call(hbrv1xs, 0.0f, 2), call(hbrxs, 0.303f, 2) * 303.0, 1e-4 * call(hbrv1xs, 0.0f, 2));
  for (float E : {0.0f, 0.1f, 1.0f, 4.0f}) {
    const float EP = E + 0.303f;
    const double up = call(hbrxs, EP, 2);
    EXPECT_NEAR(call(hbrv1xs, E, 2) * (E + 0.001), up * EP, 2e-5 * up * EP) << E;
  }
  XsDescriptor d;
  hbrv1xs(1.0f, 2, d);
  EXPECT_EQ(d.THRESH, -0.303f);
  EXPECT_EQ(d.XNSCAT, 0.0f);
  hbrxs(20.0f, 9, d);
  EXPECT_EQ(d.ICOLION, 1);
  EXPECT_EQ(d.EBAR, 15.0f);
  EXPECT_EQ(d.EBION, 12.74f);
}

TEST(HydrogenBromide, SecondSetLadder) {
  const test::XsCase cases[] = {
      {"hbraxs 1", hbraxs, 1, 0.0f, 1.34e-13},
      {"hbraxs 1", hbraxs, 1, 0.01713f, 1.34e-13},
      {"hbraxs 1", hbraxs, 1, 10000.0f, 7.446e-18},
      {"hbraxs 1", hbraxs, 1, 9999.0f, 7.446e-18, 1e-3},
      {"hbraxs 1", hbraxs, 1, 40000.0f, 7.446e-18 / 4.0},
      {"hbraxs 2", hbraxs, 2, 0.394f, 5.731e-16},
      {"hbraxs 2", hbraxs, 2, 8.0f, 3.176e-21 * std::pow(0.5, 7.0) * std::log(8.0) / std::log(4.0)},
      {"hbraxs 3", hbraxs, 3, 0.29f, 0.0},
      {"hbraxs 3", hbraxs, 3, 0.3f, 0.0},
      {"hbraxs 3", hbraxs, 3, 0.32f, 2.18e-15},
      {"hbraxs 10", hbraxs, 10, 55.0f, 5.215e-16},
      {"hbraxs 10", hbraxs, 10, 16.04f, 1.379e-16},
      {"hbraxs 10", hbraxs, 10, 20000.0f, 1.815e-17 / 2.0},
      {"hbrav1xs 2", hbrav1xs, 2, 0.12f, 6.67e-15},
      {"hbrav1xs 2", hbrav1xs, 2, 2.34f, 2.35e-17 * std::pow(0.5, 10.0) * std::log(2.34) / std::log(1.17)},
      {"hbrav1xs 6", hbrav1xs, 6, 6.2f, 0.0},

      {"hbrav2xs 2", hbrav2xs, 2, 0.0f, 2.12e-14},
      {"hbrav2xs 2", hbrav2xs, 2, 1.0f, 0.0},
      {"hbrav2xs 2", hbrav2xs, 2, 0.95f, 1.37e-16 * std::pow(0.89 / 0.95, 9.0) * std::log(0.95) / std::log(0.89)},
      {"hbrav2xs 3", hbrav2xs, 3, 0.38f, 5.1e-16},
  };
  test::expect_cases(cases);
  // The 12 repeated points at the end of the momentum transfer are never
  // reached: the cross section falls steadily up to 10 keV.
  float prev = call(hbraxs, 1400.0f, 1);
  for (float E = 1500.0f; E <= 10000.0f; E *= 1.2f) {
    const float x = call(hbraxs, E, 1);
    EXPECT_LT(x, prev) << E;
    prev = x;
  }
  for (float E : {0.0f, 0.5f, 0.95f, 2.0f}) EXPECT_EQ(call(hbrav3xs, E, 2), call(hbrav2xs, E, 2));
  EXPECT_EQ(call(hbrav1xs, 20.0f, 7), call(hbraxs, 20.0f + 0.3f, 7));
  // At its threshold, 6.26 eV, row 6 of a level looks "HBRA" row 6 up at its
  // first point, 0 (6.26 + 0.3 rounds a step above 6.56 in 32 bits).
  EXPECT_LT(call(hbrav1xs, 6.26f, 6), 1e-22f);
  EXPECT_EQ(call(hbrav3xs, 20.0f, 10), call(hbraxs, 20.0f + 0.9f, 10));
  for (SpeciesXsFn fn : {hbraxs, hbrav1xs, hbrav2xs, hbrav3xs}) {
    XsDescriptor d;
    fn(50.0f, 10, d);
    EXPECT_EQ(d.ICOLION, 1);
    EXPECT_EQ(d.EBAR, 0.0f);
    EXPECT_EQ(d.EBION, 0.0f);
    EXPECT_EQ(fn(50.0f, 11, d), 0.0f);
    EXPECT_EQ(d.NPROD, 0);
  }
  // Every de-excitation against the lower level's upward row.
  struct Case {
    SpeciesXsFn self;
    int I;
    SpeciesXsFn up;
    int k;
    float shift;
  };
  const Case links[] = {
      {hbrav1xs, 5, hbraxs, 3, 0.3001f},          {hbrav2xs, 4, hbrav1xs, 3, 0.3001f},
      {hbrav2xs, 5, hbraxs, 4, 0.6f + 0.0001f},   {hbrav3xs, 3, hbrav2xs, 3, 0.3001f},
      {hbrav3xs, 4, hbrav1xs, 4, 0.6f + 0.0001f}, {hbrav3xs, 5, hbraxs, 5, 0.9001f},
  };
  for (const auto& c : links) {
    XsDescriptor d;
    c.self(1.0f, c.I, d);
    EXPECT_NEAR(-d.THRESH, c.shift, 2e-4f);
    for (float E : {0.0f, 0.1f, 1.0f, 3.0f}) {
      const float EP = E + c.shift;
      const double up = call(c.up, EP, c.k);
      EXPECT_NEAR(call(c.self, E, c.I) * (E + 0.001), up * EP, 2e-5 * up * EP) << c.I << " at " << E;
      EXPECT_GT(up, 0.0) << c.I << " at " << E;
    }
  }
  EXPECT_NEAR(call(hbrav1xs, 0.0f, 5), call(hbraxs, 0.3001f, 3) * 300.1, 1e-4 * call(hbrav1xs, 0.0f, 5));
}

}  // namespace
}  // namespace duvo
