// The silicon fluorides: stated figures, the continuations beyond the tables
// (the Bethe form of the dissociations and the ionisation against its
// closed form), the shared momentum transfer, the descriptors and the ions.
#include <gtest/gtest.h>

#include <cmath>

#include "sigmabank/species.h"
#include "sigmabank/xsec_tables.h"
#include "xs_cases.h"

namespace duvo {
namespace {

using test::call;
using test::XsCase;

TEST(SiliconFluorides, StatedFiguresAndContinuations) {
  const double ln2 = std::log(200.0) / std::log(100.0);
  const XsCase cases[] = {
      {"SiF4 momentum transfer at 0", sif4xs, 1, 0.0f, 3.393e-14},
      {"SiF4 momentum transfer, 1/E^2 beyond 100 eV", sif4xs, 1, 200.0f, 6e-16 / 4},
      {"SiF4 vibration 1 peak", sif4xs, 2, 0.07f, 1.591e-15},
      {"SiF4 vibration 2 peak, 0.02 eV higher", sif4xs, 3, 0.09f, 1.591e-15},
      {"SiF4 vibration 1, E^-4 ln E beyond 100 eV", sif4xs, 2, 200.0f, 5e-19 / 16 * ln2},
      {"SiF4 vibration 2, E^-4 ln E beyond 100 eV", sif4xs, 3, 200.0f, 5e-19 / 16 * ln2},
      {"SiF4 vibration 3, E^-10 ln E beyond 100 eV", sif4xs, 4, 200.0f, 9e-19 / 1024 * ln2},
      {"SiF4 attachment peak", sif4xs, 5, 12.2f, 2.301e-18},
      {"SiF4 attachment at 14.1 eV", sif4xs, 5, 14.1f, 6.225e-20},
      {"SiF4 dissociation to SiF3 peak", sif4xs, 6, 75.0f, 8.625e-16},
      {"SiF4 dissociation to SiF3 at 300 eV", sif4xs, 6, 300.0f, 5.25e-16},
      {"SiF4 dissociation to SiF2 peak", sif4xs, 7, 100.0f, 9.15e-17},
      {"SiF4 ionisation at 60 eV", sif4xs, 8, 60.0f, 3.65e-16},
      {"SiF4 ionisation just above threshold", sif4xs, 8, 16.9f, 1e-18},
      {"SiF3+ recombination at 1 eV", sif3pxs, 2, 1.0f, 1.5e-14},
  };
  test::expect_cases(cases);
  // No attachment at and beyond 100 eV, no dissociation or ionisation at
  // their thresholds.
  EXPECT_EQ(call(sif4xs, 100.0f, 5), 0.0f);
  EXPECT_EQ(call(sif4xs, 500.0f, 5), 0.0f);
  EXPECT_EQ(call(sif4xs, 10.2f, 5), 0.0f);
  EXPECT_EQ(call(sif4xs, 10.8f, 6), 0.0f);
  EXPECT_EQ(call(sif4xs, 13.9f, 7), 0.0f);
  EXPECT_EQ(call(sif4xs, 16.8f, 8), 0.0f);
  // The second vibration is the first moved up by 0.02 eV.
  for (float E : {0.04f, 0.06f, 0.3f, 2.0f, 30.0f}) {
    EXPECT_NEAR(call(sif4xs, E + 0.02f, 3), call(sif4xs, E, 2), 1e-4 * call(sif4xs, E, 2)) << E;
  }
  // SiF3 and SiF2 have SiF4's momentum transfer.
  for (float E : {0.0f, 0.3f, 7.0f, 100.0f, 450.0f}) {
    EXPECT_EQ(call(sif3xs, E, 1), call(sif4xs, E, 1)) << E;
    EXPECT_EQ(call(sif2xs, E, 1), call(sif4xs, E, 1)) << E;
  }
}

// Beyond its table a Bethe-form row is C E^-1 ln(E/B) (the tables start at
// E0 = 0), with B the energy for which the form's ratio between the points a
// and b equals the tabulated one: X_N (E_N/E) ln(E/B) / ln(E_N/B).
TEST(SiliconFluorides, BetheContinuations) {
  namespace t = xsec_tables;
  struct Case {
    int I;
    std::span<const float> E, X;
    int a, b;
  };
  const Case cases[] = {{6, t::SIF4_ED1_E, t::SIF4_ED1_X, 4, 7},
                        {7, t::SIF4_ED2_E, t::SIF4_ED2_X, 4, 7},
                        {8, t::SIF4_EION_E, t::SIF4_EION_X, 5, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.I);
    const double Ea = c.E[c.a - 1], Eb = c.E[c.b - 1], Xa = c.X[c.a - 1], Xb = c.X[c.b - 1];
    // ln(B) solves (ln(Ea) - ln B) / Ea : (ln(Eb) - ln B) / Eb = Xa : Xb.
    const double lnB = (Xa * Ea * std::log(Eb) - Xb * Eb * std::log(Ea)) / (Xa * Ea - Xb * Eb);
    const double EN = c.E.back(), XN = c.X.back();
    EXPECT_GT(std::log(EN) - lnB, 0.5);
    for (double f : {1.5, 3.0, 10.0, 100.0}) {
      const double E = EN * f;
      const double want = XN * (EN / E) * (std::log(E) - lnB) / (std::log(EN) - lnB);
      EXPECT_NEAR(call(sif4xs, static_cast<float>(E), c.I), want, 1e-4 * want) << E;
    }
    // Slower than 1/E, and continuous at the last point.
    EXPECT_GT(call(sif4xs, static_cast<float>(2 * EN), c.I), XN / 2);
  }
  const test::TableEnd ends[] = {{"SIF4", sif4xs, 6, t::SIF4_ED1_E},
                                 {"SIF4", sif4xs, 7, t::SIF4_ED2_E},
                                 {"SIF4", sif4xs, 8, t::SIF4_EION_E},
                                 {"SIF4", sif4xs, 2, t::SIF4_EV1_E},
                                 {"SIF4", sif4xs, 4, t::SIF4_EV3_E}};
  test::expect_continuous_ends(ends);
}

TEST(SiliconFluorides, Descriptors) {
  for (int I = 1; I <= 8; ++I) {
    XsDescriptor d = test::stale();
    sif4xs(50.0f, I, d);
    EXPECT_EQ(d.EBAR, I == 8 ? 7.3f : 0.0f) << I;
    EXPECT_EQ(d.EBION, I == 8 ? 16.8f : 0.0f) << I;
    EXPECT_EQ(d.ISPCOL, 910 + I) << I;
  }
  XsDescriptor d = test::stale();
  sif4xs(50.0f, 5, d);
  EXPECT_EQ(d.ICOLION, -1);
  EXPECT_EQ(d.NPROD, 2);
  EXPECT_EQ(d.PRODUCTS[0], "SIF3-");
  EXPECT_EQ(d.PRODUCTS[1], "F");
  // The recombination leaves XNSCAT unset: it reports the elastic row's 0.
  d = test::stale();
  sif3pxs(1.0f, 2, d);
  EXPECT_EQ(d.XNSCAT, 0.0f);
  EXPECT_EQ(d.THRESH, 0.001f);
  EXPECT_EQ(d.PRODUCTS[1], "F");
  // A process number beyond the ions' rows gives 0 and the neutral
  // descriptor, not what the caller passed in.
  for (auto [fn, I] : {std::pair<SpeciesXsFn, int>{sif3pxs, 3}, {sif3nxs, 2}, {sif3nxs, 0}}) {
    d = test::stale();
    EXPECT_EQ(fn(50.0f, I, d), 0.0f);
    EXPECT_EQ(d.THRESH, 0.0f);
    EXPECT_EQ(d.XNSCAT, 0.0f);
    EXPECT_EQ(d.ICOLION, 0);
    EXPECT_TRUE(d.TITLE.is_blank());
  }
}

}  // namespace
}  // namespace duvo
