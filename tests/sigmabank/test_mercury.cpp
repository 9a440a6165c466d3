// Mercury: lumped model, isotopes, resolved levels and mercury bromide.
#include <gtest/gtest.h>

#include <cmath>

#include "sigmabank/species.h"

namespace duvo {
namespace {

float call(SpeciesXsFn fn, float E, int I) {
  XsDescriptor d;
  return fn(E, I, d);
}

double bethe_tail(double xn, double en, double e) { return xn * (en / std::log(en)) * (std::log(e) / e); }

TEST(MercuryLumped, GroundStateFigures) {
  XsDescriptor d;
  EXPECT_EQ(hgxs(0.05f, 1, d), 2.474e-15f);
  EXPECT_EQ(hgxs(28.8403f, 1, d), 8.777e-16f);
  EXPECT_NEAR(hgxs(100.0f, 1, d), bethe_tail(8.777e-16, 28.8403, 100.0), 1e-5 * 8.777e-16);
  EXPECT_EQ(d.XNSCAT, 0.5f);
  const float first[] = {4.6677f, 4.8868f, 5.4609f, 6.7041f, 10.2226f, 10.43f};
  for (int I = 2; I <= 7; ++I) {
    EXPECT_EQ(hgxs(first[I - 2], I, d), 0.0f) << I;
    EXPECT_EQ(hgxs(first[I - 2] - 0.5f, I, d), 0.0f) << I;
    EXPECT_GT(hgxs(first[I - 2] + 0.5f, I, d), 0.0f) << I;
  }
  EXPECT_NEAR(hgxs(60.0f, 7, d), bethe_tail(4.517e-16, 28.43, 60.0), 1e-5 * 4.517e-16);
  EXPECT_EQ(d.ICOLION, 1);
  EXPECT_EQ(d.EBAR, 15.8f);
  EXPECT_EQ(d.EBION, 10.43f);
  EXPECT_EQ(hgxs(14.1461f, 5, d), 3.025e-16f);
}

TEST(MercuryLumped, ExcitedStateFigures) {
  XsDescriptor d;
  EXPECT_EQ(hgsxs(0.0f, 1, d), 1e-14f);
  EXPECT_EQ(hgsxs(1000.0f, 1, d), 1e-14f);
  EXPECT_EQ(hgsxs(0.0f, 2, d), 0.0f);  // 4.667 eV lies below every excitation table
  EXPECT_EQ(d.THRESH, -4.667f);
  EXPECT_EQ(d.IUNK, 0);
  const float EP = 5.667f;
  const float s0 = call(hgxs, EP, 2), s1 = call(hgxs, EP, 3), s2 = call(hgxs, EP, 4), s3 = call(hgxs, EP, 5);
  EXPECT_FLOAT_EQ(hgsxs(1.0f, 2, d), (0.25f * (s1 + s3) + (0.083333f * s0 + 0.416667f * s2)) *
                                         ((EP / 1.0001f) * 0.083333f));
  EXPECT_GT(hgsxs(1.0f, 2, d), 0.0f);
  EXPECT_NEAR(hgsxs(2000.0f, 3, d), bethe_tail(7.05572e-17, 1026.5138, 2000.0), 1e-5 * 7.05572e-17);
  EXPECT_EQ(hgsxs(7.30413f, 3, d), 2.95577e-14f);
  // The ionisation table steps back after its 10th point (5.26088 -> 5.23964
  // eV): the interpolation brackets by the first point above E, so the value
  // stays between the neighbouring table values.
  const float a = hgsxs(5.2375f, 3, d), b = hgsxs(5.26088f, 3, d), m = hgsxs(5.25f, 3, d);
  EXPECT_GT(m, a);
  EXPECT_LT(m, b);
}

TEST(MercuryLumped, IsotopesCarryTheirOwnNames) {
  XsDescriptor d, ref;
  for (float E : {3.0f, 6.0f, 20.0f}) {
    EXPECT_EQ(hg201xs(E, 4, d), hgxs(E, 4, ref));
    EXPECT_EQ(d.THRESH, 5.4609f);
    EXPECT_EQ(d.TITLE, "HG201-3P2");
    EXPECT_EQ(d.PRODUCTS[0], "HG201*");
    EXPECT_EQ(d.ISPCOL, 2146);
    EXPECT_EQ(d.NPROD, 1);
  }
  EXPECT_EQ(hg199sxs(2.0f, 2, d), hgsxs(2.0f, 2, ref));
  EXPECT_EQ(d.TITLE, "HG199*-SUPERELASTIC");
  EXPECT_EQ(d.PRODUCTS[0], "HG199");
  EXPECT_EQ(d.ISPCOL, 1972);
  hg196xs(1.0f, 1, d);
  EXPECT_EQ(d.TITLE, "HG196-MOMENTUM TRANSFER");
  EXPECT_EQ(d.PRODUCTS[0], "HG196");
  hg196xs(1.0f, 7, d);
  EXPECT_EQ(d.PRODUCTS[0], "HG196^");
  EXPECT_EQ(d.ISPCOL, 2128);
  hg204sxs(1.0f, 1, d);
  EXPECT_EQ(d.TITLE, "HG204* ELASTIC");
  EXPECT_EQ(d.ISPCOL, 2169);
  EXPECT_EQ(hg204sxs(1.0f, 4, d), 0.0f);
}

}  // namespace
}  // namespace duvo
