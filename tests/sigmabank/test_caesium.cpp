// Caesium: lumped levels with detailed balance, the ion, and the
// fine-structure-resolved levels.
#include <gtest/gtest.h>

#include <cmath>

#include "sigmabank/species.h"
#include "sigmabank/xsformulas.h"

namespace duvo {
namespace {

float call(SpeciesXsFn fn, float E, int I) {
  XsDescriptor d;
  return fn(E, I, d);
}

TEST(CaesiumLumped, GroundLevelFigures) {
  XsDescriptor d;
  EXPECT_FLOAT_EQ(csxs(0.005f, 1, d), std::pow(10.0f, -12.88f));
  EXPECT_FLOAT_EQ(csxs(10.0f, 1, d), std::pow(10.0f, -14.87f));
  EXPECT_FLOAT_EQ(csxs(100.0f, 1, d), std::pow(10.0f, -15.47f));
  // The peak lies at log10 E = -0.5229 (0.3 eV within 32-bit rounding).
  EXPECT_NEAR(csxs(0.3f, 1, d), std::pow(10.0, -12.59), 1e-4 * std::pow(10.0, -12.59));
  EXPECT_EQ(d.XNSCAT, 0.05f);
  EXPECT_EQ(csxs(1.45f, 2, d), 0.0f);
  EXPECT_EQ(csxs(1.0f, 2, d), 0.0f);
  EXPECT_FLOAT_EQ(csxs(60.9f, 2, d), 81.66f * 8.806e-17f * std::pow(0.5f, 0.7f));
  EXPECT_FLOAT_EQ(csxs(100.0f, 6, d), 8.9e-16f * std::pow(0.5f, 0.9f));
  EXPECT_EQ(d.ICOLION, 1);
  EXPECT_EQ(d.EBAR, 3.89f);
  EXPECT_EQ(d.EBION, 3.89f);
  // 6S -> 5D rises linearly from its threshold to the 30 eV point.
  EXPECT_FLOAT_EQ(csxs(15.895f, 3, d), 0.5f * 3.41f * 8.806e-17f);
  for (int I = 1; I <= 6; ++I) {
    const float x = csxs(1e-10f, I, d);
    EXPECT_TRUE(std::isfinite(x)) << I;
  }
  EXPECT_EQ(csxs(5.0f, 7, d), 0.0f);
}

TEST(CaesiumLumped, ExcitedLevelsAndIon) {
  XsDescriptor d;
  const float x0 = cs6pxs(0.0f, 2, d);
  const float EE = 1.45f + 0.0001f;
  EXPECT_FLOAT_EQ(x0, call(csxs, EE, 2) * ((EE / 0.001f) * 0.5f));
  EXPECT_GT(x0, 0.0f);
  EXPECT_EQ(d.THRESH, -1.45f);
  EXPECT_EQ(d.TITLE, "CS6P > CS");
  EXPECT_EQ(d.ISPCOL, 2894);
  EXPECT_EQ(d.PRODUCTS[0], "CS");
  EXPECT_EQ(cs6pxs(1.27f, 5, d), 0.0f);
  EXPECT_EQ(cs6pxs(1.0f, 5, d), 0.0f);
  EXPECT_EQ(cs6pxs(3.0f, 5, d), general_forbidden_xs(3.0f, 1.27f, 1.0f));
  const float f = fosc_function(781000.0f, 34909.0f, 4.0f, 4.0f);
  EXPECT_EQ(cs6pxs(2.0f, 3, d), drawin_xs(2.0f, 0.34f, f, 1.0f, 1.0f));
  EXPECT_GT(cs6pxs(2.0f, 3, d), 0.0f);
  for (float E : {0.0f, 1000.0f}) {
    EXPECT_EQ(cs5dxs(E, 1, d), 5e-15f);
    EXPECT_EQ(d.XNSCAT, 0.05f);
  }
  EXPECT_EQ(cs6pxs(3.0f, 6, d), vriens(3.0f, 2.44f, 1.0f));
  EXPECT_EQ(d.EBAR, 10.0f);
  EXPECT_EQ(d.EBION, 2.44f);
  EXPECT_FLOAT_EQ(cspxs(1.0f, 2, d), 7.21e-21f);
  EXPECT_EQ(d.THRESH, 0.0001f);
  EXPECT_EQ(d.XNSCAT, 2.5f);
  EXPECT_EQ(d.ICOLION, -1);
  EXPECT_EQ(d.PRODUCTS[0], "CS6P");
  for (SpeciesXsFn fn : {csxs, cs6pxs, cs5dxs, cs7sxs, cs7pxs}) EXPECT_EQ(fn(3.0f, 7, d), 0.0f);
}

// Each downward process: sigma(E) = sigma_up(EE) (EE / (E + 0.001)) g_M / g_L,
// EE = (E + 0.0001) + gap; finite and positive at E = 0.
TEST(CaesiumLumped, DownwardProcessesFollowDetailedBalance) {
  struct Case {
    SpeciesXsFn self;
    int I;
    SpeciesXsFn lower;
    int k;
    float gap, r;
  };
  const Case cases[] = {
      {cs6pxs, 2, csxs, 2, 1.45f, 0.5f}, {cs5dxs, 2, cs6pxs, 3, 0.34f, 1.0f}, {cs5dxs, 3, csxs, 3, 1.79f, 0.5f},
      {cs7sxs, 2, cs6pxs, 4, 0.84f, 2.0f}, {cs7sxs, 3, cs5dxs, 4, 0.5f, 2.0f}, {cs7sxs, 4, csxs, 4, 2.29f, 1.0f},
      {cs7pxs, 2, cs6pxs, 5, 1.27f, 1.0f}, {cs7pxs, 3, cs5dxs, 5, 0.93f, 1.0f}, {cs7pxs, 4, cs7sxs, 5, 0.43f, 0.5f},
      {cs7pxs, 5, csxs, 5, 2.72f, 0.5f},
  };
  for (const auto& c : cases) {
    XsDescriptor d;
    c.self(1e-10f, c.I, d);
    EXPECT_EQ(d.THRESH, -c.gap);
    for (float E : {0.0f, 0.5f, 5.0f, 200.0f}) {
      const float EE = (E + 0.0001f) + c.gap;
      const double want = call(c.lower, EE, c.k) * (EE / (E + 0.001)) * c.r;
      EXPECT_NEAR(c.self(E, c.I, d), want, 3e-6 * want) << c.I << " " << E;
      EXPECT_GT(want, 0.0);
    }
  }
}

}  // namespace
}  // namespace duvo
