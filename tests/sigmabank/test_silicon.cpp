// The silicon atom, disilane and its ions: the slid excitation tables, the
// ionisation sum and its ln(E)/E continuation, the momentum-transfer tail,
// the 0.7 : 0.3 split of the dissociation and the ion recombination.
#include <gtest/gtest.h>

#include <cmath>

#include "sigmabank/species.h"
#include "sigmabank/xsec_tables.h"
#include "xs_cases.h"

namespace duvo {
namespace {

namespace t = xsec_tables;
using test::call;
using test::XsCase;

TEST(SiliconAtom, StatedFiguresAndTails) {
  const XsCase cases[] = {
      {"momentum transfer at twice its last energy", sixs, 1, 1949.6f, 0.2024 * 5.681e-16 * std::pow(2.0, -1.5)},
      {"momentum transfer at its first point", sixs, 1, 0.136f, 0.2024 * 6.083e-14},
      // The slid tables put their stated points at E + (threshold - first energy).
      {"3P-4S peak (shift 0.303 eV)", sixs, 2, 13.343f, 1.2469e-16},
      {"3P-3D peak (shift -0.049 eV)", sixs, 3, 14.451f, 1.652e-16},
      {"3P-6S peak (shift 0.525 eV)", sixs, 9, 14.855f, 4.881e-18},
      {"ionisation at 27 eV: single peak plus twice the double", sixs, 10, 27.0f, 6.69e-16 + 2 * 3e-18},
      {"ionisation at 200 eV", sixs, 10, 200.0f, 3.9e-16 + 2 * 2e-17},
      {"ionisation at 400 eV: the held sum times (200/E) ln E / ln 200", sixs, 10, 400.0f,
       (3.9e-16 + 2 * 2e-17) * 0.5 * std::log(400.0) / std::log(200.0)},
      {"Si2H6+ ionisation falls as 1/E", si2h6xs, 5, 1726.2f, 2.309e-17 / 2},
      {"SiH3+ half the table at its peak", si2h6xs, 7, 49.83f, 0.5 * 5.853e-16},
      {"Si2H5+ recombination at 0.1 eV", si2h5pxs, 2, 0.1f, 5e-15},
      {"Si2H2+ recombination at 1 eV", si2h2pxs, 2, 1.0f, 5e-15 * std::pow(0.1, 1.15)},
  };
  test::expect_cases(cases);
  // Zero on every threshold: the slid tables start there.
  for (int I = 2; I <= 10; ++I) {
    XsDescriptor d;
    sixs(0.0f, I, d);
    EXPECT_EQ(call(sixs, d.THRESH, I), 0.0f) << I;
    EXPECT_GT(call(sixs, d.THRESH + 0.5f, I), 0.0f) << I;
  }
}

TEST(SiliconAtom, SlidTablesContinueAsLnEOverE) {
  // Rows 2 to 8: the ln(E)/E tail at the shifted energy; row 9 with the
  // unshifted energy in the ratio.
  const double shift2 = 4.928 - 4.625, EN2 = 4882.0, EE2 = 9000.0 - shift2;
  EXPECT_NEAR(call(sixs, 9000.0f, 2), 2.41e-18 * EN2 / EE2 * std::log(EE2) / std::log(EN2), 1e-5 * 2.41e-18 * 0.6);
  const double shift9 = 7.347 - 6.822, EN9 = 4769.0, EE9 = 9000.0 - shift9;
  EXPECT_NEAR(call(sixs, 9000.0f, 9), 9.884e-20 * EN9 / 9000.0 * std::log(EE9) / std::log(EN9), 1e-5 * 9.884e-20);
}

TEST(Disilane, SplitsAndDescriptors) {
  for (float E : {8.0f, 20.0f, 63.53f, 190.6f, 500.0f}) {
    EXPECT_NEAR(call(si2h6xs, E, 4) / call(si2h6xs, E, 10), 0.7 / 0.3, 1e-5) << E;
    EXPECT_EQ(call(si2h6xs, E, 7), call(si2h6xs, E, 11)) << E;
    EXPECT_EQ(call(si2h6xs, E, 9), call(si2h6xs, E, 12)) << E;
  }
  EXPECT_NEAR(call(si2h6xs, 7.837f, 9), 0.5 * 2.376e-19, 1e-6 * 2.376e-19);
  EXPECT_EQ(call(si2h6xs, 10.5f, 9), 0.0f);  // nothing above 10.03 eV
  XsDescriptor d = test::stale();
  si2h6xs(20.0f, 8, d);
  EXPECT_EQ(d.NPROD, 3);
  EXPECT_EQ(d.PRODUCTS[0], "SI2H2^");
  EXPECT_EQ(d.PRODUCTS[1], "H2");
  EXPECT_EQ(d.PRODUCTS[2], "H2");  // Si2H6 -> Si2H2+ + 2 H2
  EXPECT_EQ(d.EBION, 11.5f);
  d = test::stale();
  si2h6xs(20.0f, 1, d);
  EXPECT_EQ(d.IUNK, 10);
  EXPECT_EQ(d.XNSCAT, 2.0f);
}

}  // namespace
}  // namespace duvo
