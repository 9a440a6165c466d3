// Silane, its radicals and ions, and germane: stated figures, the ionised
// share, the 0.83 : 0.17 split of the dissociation, the SiH2- triangle, the
// Gryzinski radicals, and germane's one-time warning and equality with silane.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "sigmabank/species.h"
#include "sigmabank_state.h"
#include "xs_cases.h"

namespace duvo {
namespace {

using test::call;
using test::XsCase;

// Gryzinski ionisation with four equivalent electrons, in double.
double gryzinski4(double E, double EI) {
  const double u = E / EI, w = (u - 1) / (u + 1), r = 13.598 / EI;
  return 4 * 8.79e-17 * r * r * std::pow(w, 1.5) / u * (1 + 2.0 / 3 * (1 - 1 / (2 * u)) * std::log(2.7 + std::sqrt(u - 1)));
}

TEST(Silane, StatedFiguresAndClosedForms) {
  const XsCase cases[] = {
      {"SiH2- triangle peak at 9.5 eV", sih4xs, 11, 9.5f, 1.9e-18},
      {"SiH2- triangle, half way up at 8.75 eV", sih4xs, 11, 8.75f, 0.95e-18},
      {"SiH2- triangle, half way down at 10.25 eV", sih4xs, 11, 10.25f, 0.95e-18},
      {"momentum transfer at its first point", sih4xs, 1, 0.01265f, 4.721e-15},
      {"momentum transfer falls as 1/E above 481.8 eV", sih4xs, 1, 963.6f, 3.765e-17 / 2},
      {"SiH2+ held above 967.8 eV times F = 1", sih4xs, 6, 2000.0f, 6.201e-17},
      {"Si+ falls as 1/E above 453.2 eV", sih4xs, 9, 906.4f, 7.199e-18 / 2},
      {"H(alpha) at its last point", sih4xs, 13, 65.0f, 3e-18},
      {"H(alpha) falls as 1/E above 65 eV", sih4xs, 13, 130.0f, 1.5e-18},
      {"SiH A-state excitation falls as 1/E above 20.01 eV", sih4xs, 5, 40.02f, 7.562e-18 / 2},
      // From 100 eV F = 1: only the neutral table remains, read 1.5 eV up.
      {"dissociation into SiH2 at the last neutral point", sih4xs, 4, 798.5f, 1.306e-16 * 1.15 * 0.83},
      {"dissociation into SiH3 held above the table", sih4xs, 14, 5000.0f, 1.306e-16 * 1.15 * 0.17},
      {"SiH3 ionisation (Gryzinski, 4 electrons)", sih3xs, 1, 20.0f, gryzinski4(20.0, 8.14)},
      {"SiH2 ionisation (Gryzinski, 4 electrons)", sih2xs, 1, 50.0f, gryzinski4(50.0, 8.92)},
      {"SiH3+ recombination A/E at 1 eV", sih3pxs, 2, 1.0f, 1.5e-14},
      {"SiH4N+ recombination A/E at 0.1 eV", sih4npxs, 2, 0.1f, 1.5e-13},
  };
  test::expect_cases(cases);
  EXPECT_EQ(call(sih3xs, 8.14f, 1), 0.0f);  // Gryzinski is 0 on its threshold
  EXPECT_EQ(call(sih2xs, 8.92f, 1), 0.0f);
  // The recombination stays finite at E = 0 (E floored).
  EXPECT_TRUE(std::isfinite(call(sih2pxs, 0.0f, 2)));
  EXPECT_EQ(call(sih3npxs, -1.0f, 1), 0.0f);
}

TEST(Silane, IonisedShareAndTheSplitOfTheDissociation) {
  EXPECT_FLOAT_EQ(sih4_ionised_share(10.0f), 0.2f);
  EXPECT_FLOAT_EQ(sih4_ionised_share(55.0f), 0.6f);
  EXPECT_EQ(sih4_ionised_share(100.0f), 1.0f);
  EXPECT_EQ(sih4_ionised_share(700.0f), 1.0f);
  EXPECT_NEAR(sih4_ionised_share(0.0f), 0.2 - 0.8 / 9.0, 1e-6);
  // The ionisation rows carry F times their table; with the dissociation rows
  // they share the table exactly: rows 6+7+8 = F S and rows 4+14 hold
  // 1.15 (D + (1 - F) S) in the ratio 0.83 : 0.17.
  for (float E : {12.5f, 20.0f, 40.0f, 60.83f, 99.0f, 300.0f}) {
    const double r4 = call(sih4xs, E, 4), r14 = call(sih4xs, E, 14);
    EXPECT_NEAR(r4 / r14, 0.83 / 0.17, 1e-5) << E;
    const double F = sih4_ionised_share(E);
    const double ions = double(call(sih4xs, E, 6)) + call(sih4xs, E, 7) + call(sih4xs, E, 8);
    const double D = call(sih4xs, E, 4) / (1.15 * 0.83) - (1.0 - F) / F * ions;
    const double D14 = call(sih4xs, E, 14) / (1.15 * 0.17) - (1.0 - F) / F * ions;
    EXPECT_NEAR(D, D14, 1e-5 * (D + 1e-20)) << E;
    EXPECT_GE(D, -1e-22) << E;  // what remains is the neutral table
  }
}

TEST(Silane, DescriptorsOfTheElectronLossRows) {
  for (float E : {0.5f, 8.0f, 9.0f, 50.0f}) {
    XsDescriptor d = test::stale();
    EXPECT_EQ(sih4xs(E, 12, d), 0.0f);
    EXPECT_EQ(d.THRESH, 8.0f);
    EXPECT_EQ(d.ICOLION, -1);
    EXPECT_EQ(d.PRODUCTS[0], "H-");
    EXPECT_EQ(d.PRODUCTS[1], "SIH3");
    EXPECT_EQ(d.NPROD, 2);
    EXPECT_EQ(d.XNSCAT, 0.0f);  // left unset by the row: reported as 0
  }
  XsDescriptor d = test::stale();
  sih4xs(20.0f, 8, d);  // SiH+ is carried by the SiH2+ species
  EXPECT_EQ(d.PRODUCTS[0], "SIH2^");
  EXPECT_EQ(d.NPROD, 3);
  EXPECT_EQ(d.EBAR, 12.0f);
  EXPECT_EQ(d.EBION, 15.3f);
  EXPECT_EQ(d.ICOLION, 1);
  d = test::stale();
  sih3xs(20.0f, 2, d);  // beyond the single process: the neutral descriptor
  EXPECT_EQ(d.THRESH, 0.0f);
  EXPECT_EQ(d.NPROD, 0);
}

TEST(Germane, WarnsOnceOnStandardOutputAndEqualsSilane) {
  const XsCallCounters saved = xscalls;
  xscalls = XsCallCounters{};
  XsDescriptor g, s;
  testing::internal::CaptureStdout();
  geh4xs(1.0f, 12, g);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "**** WARNING ****\n"
            "Electron impact cross sections for GeH4 are simply\n"
            "duplicates of those for SiH4.\n");
  testing::internal::CaptureStdout();
  for (int I = 1; I <= 14; ++I) {
    for (float E : {0.0f, 0.05f, 0.2f, 5.8f, 8.75f, 9.5f, 12.0f, 15.29f, 17.0f, 60.0f, 500.0f, 2000.0f}) {
      g = test::stale();
      s = test::stale();
      EXPECT_EQ(geh4xs(E, I, g), sih4xs(E, I, s)) << I << " " << E;
      EXPECT_EQ(g.THRESH, s.THRESH);
      EXPECT_EQ(g.XNSCAT, s.XNSCAT);
      EXPECT_EQ(g.ICOLION, s.ICOLION);
      EXPECT_EQ(g.IUNK, s.IUNK);
      EXPECT_EQ(g.EBAR, s.EBAR);
      EXPECT_EQ(g.EBION, s.EBION);
      EXPECT_EQ(g.NPROD, s.NPROD);
      EXPECT_EQ(g.ISPCOL, 3629 + I);
    }
  }
  for (float E : {8.14f, 9.0f, 30.0f}) {
    EXPECT_EQ(call(geh3xs, E, 1), call(sih3xs, E, 1));
    EXPECT_EQ(call(geh2xs, E, 1), call(sih2xs, E, 1));
    EXPECT_EQ(call(geh3pxs, E, 2), call(sih3pxs, E, 2));
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // later calls write nothing
  xscalls = saved;
}

}  // namespace
}  // namespace duvo
