// The chlorine molecule: the "CL2" set with "CL2V" and the ions, CCl4, and
// the "CL20" set with its vibrational levels, excited state and ions.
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

TEST(Cl2, FirstSetFiguresAndTails) {
  const test::XsCase cases[] = {
      {"cl2xs 2", cl2xs, 2, 0.0f, 2.016e-16},
      {"cl2xs 2", cl2xs, 2, 14.0f, 1e-22},
      {"cl2xs 2", cl2xs, 2, 60.0f, 1e-22},
      {"cl2xs 2", cl2xs, 2, 5000.0f, 1e-22},
      {"cl2xs 4", cl2xs, 4, 2.5f, 1e-17},
      {"cl2xs 4", cl2xs, 4, 5.7f, 1.71e-16},
      {"cl2xs 4", cl2xs, 4, 30.0f, 0.0},
      {"cl2xs 4", cl2xs, 4, 200.0f, 1e-22 / 8.0},
      {"cl2xs 1", cl2xs, 1, 0.5f, 2.5e-16},
      {"cl2xs 1", cl2xs, 1, 4.05f, 40e-16},
      {"cl2xs 1", cl2xs, 1, 50.0f, 13e-16},
      {"cl2xs 1", cl2xs, 1, 300.0f, 13e-16 * lnfall(100.0, 300.0)},
      {"cl2xs 3", cl2xs, 3, 0.4f, 2.2e-16},
      {"cl2xs 3", cl2xs, 3, 400.0f, 1e-21 / 4.0},
      {"cl2xs 5", cl2xs, 5, 10.0f, 2.36e-16},
      {"cl2xs 7", cl2xs, 7, 80.0f, 5.58e-16},
      {"cl2xs 7", cl2xs, 7, 250.0f, 5.52e-16 * lnfall(100.0, 250.0)},
  };
  test::expect_cases(cases);
  EXPECT_LT(call(cl2xs, 2.4999f, 4), 1e-18f);  // a step at the six repeated 2.5 eV points
  XsDescriptor d;
  cl2xs(20.0f, 7, d);
  EXPECT_EQ(d.EBAR, 15.0f);
  EXPECT_EQ(d.EBION, 11.47f);
  cl2xs(1.0f, 2, d);
  EXPECT_EQ(d.NPROD, 2);
  EXPECT_EQ(d.ICOLION, -1);
}

TEST(Cl2, VibrationalStateThroughTheGroundState) {
  XsDescriptor d;
  // Super-elastic row: 0 at E = 0 (the upward row at its threshold point),
  // the factor E'/(E + 0.001) = 62.7 at 0.0001 eV.
  EXPECT_EQ(cl2vxs(0.0f, 3, d), 0.0f);
  EXPECT_EQ(d.THRESH, -0.0689f);
  EXPECT_EQ(d.XNSCAT, 1.5f);
  for (float E : {0.0001f, 0.2f, 3.0f, 150.0f}) {
    const float EP = E + 0.0689f;
    const double want = call(cl2xs, EP, 3) * static_cast<double>(EP) / (E + 0.001);
    EXPECT_NEAR(cl2vxs(E, 3, d), want, 1e-5 * want) << E;
  }
  EXPECT_NEAR(cl2vxs(0.0001f, 3, d) / call(cl2xs, 0.069f, 3), 62.7, 0.05);
  // Rows 4 to 7 start at the thresholds of "CL2" less 0.0689 eV.
  EXPECT_EQ(cl2vxs(2.42f, 4, d), 0.0f);
  EXPECT_NEAR(d.THRESH, 2.4211f, 1e-5f);
  EXPECT_EQ(cl2vxs(2.4211f, 4, d), call(cl2xs, 2.49f, 4));
  EXPECT_EQ(cl2vxs(10.0f, 6, d), call(cl2xs, 10.0f + 0.0689f, 6));
  EXPECT_EQ(d.TITLE, "CL2-EL 3 (2 1 PI, 2 1 SIG)");
  EXPECT_EQ(d.PRODUCTS[0], "CL2V");
  EXPECT_EQ(d.XNSCAT, 3.0f);
  cl2vxs(30.0f, 7, d);
  EXPECT_NEAR(d.THRESH, 11.4011f, 1e-5f);
  EXPECT_EQ(d.EBION, d.THRESH);
  EXPECT_EQ(d.ICOLION, 1);
  EXPECT_EQ(cl2vxs(1.0f, 2, d), call(cl2xs, 1.0f, 2));
  EXPECT_EQ(d.NPROD, 1);
  EXPECT_EQ(d.ICOLION, -1);
}

TEST(Cl2, IonRecombinationLaw) {
  for (SpeciesXsFn fn : {cl2pxs, ccl3pxs, hclpxs, hbrpxs, ccl2f2pxs, so2pxs}) {
    XsDescriptor d;
    EXPECT_FLOAT_EQ(fn(0.1f, 2, d), 5e-15f);
    EXPECT_NEAR(fn(1.0f, 2, d), 3.54e-16, 0.005e-16);
    EXPECT_EQ(d.THRESH, 0.001f);
    EXPECT_EQ(d.ICOLION, -1);
    XsDescriptor e;
    fn(1.0f, 1, e);
    EXPECT_EQ(d.XNSCAT, e.XNSCAT);  // the recombination row reports the elastic row's value
  }
}

TEST(Ccl4, LogTablesCutsAndPartialIonisation) {
  XsDescriptor d;
  for (float E : {0.0f, 1e-6f, 0.005f, 0.01f}) EXPECT_NEAR(ccl4xs(E, 1, d), std::pow(10.0, -12.6), 1e-5 * 2.5e-13);
  EXPECT_NEAR(ccl4xs(0.005f, 2, d), std::pow(10.0, -13.35), 1e-5 * 4.5e-14);
  EXPECT_EQ(ccl4xs(11.1999f, 2, d), 0.0f);  // between -18 and -30 the value drops below 1e-29
  EXPECT_GT(ccl4xs(10.07f, 2, d), 0.0f);
  for (float E : {11.2f, 20.0f, 2000.0f}) EXPECT_EQ(ccl4xs(E, 2, d), 0.0f);
  const float thresholds[] = {0.027f, 0.0389f, 0.0567f, 0.096f};
  for (int I = 3; I <= 6; ++I) {
    EXPECT_EQ(ccl4xs(thresholds[I - 3], I, d), 0.0f) << I;
    EXPECT_EQ(ccl4xs(0.5f * thresholds[I - 3], I, d), 0.0f) << I;
  }
  EXPECT_NEAR(ccl4xs(std::pow(10.0f, -1.357f), 3, d), std::pow(10.0, -15.96), 1e-4 * 1.1e-16);
  EXPECT_NEAR(ccl4xs(std::pow(10.0f, 1.411f), 7, d), std::pow(10.0, -14.75), 1e-4 * 1.8e-15);
  EXPECT_EQ(d.XNSCAT, 1.5f);
  // Tails beyond the log tables, in the linear energy.
  const double e1 = std::pow(10.0, 0.6094), v1 = std::pow(10.0, -16.98);
  EXPECT_NEAR(ccl4xs(20.0f, 5, d), v1 * std::pow(e1 / 20.0, 1.5), 1e-4 * v1);
  const double eN = std::pow(10.0, 2.998), vN = std::pow(10.0, -16.14);
  EXPECT_NEAR(ccl4xs(5000.0f, 1, d), vN * lnfall(eN, 5000.0), 1e-4 * vN * lnfall(eN, 5000.0));
  // Partial ionisation tables in their units, ln(E)/E beyond 180 eV.
  const test::XsCase cases[] = {
      {"ccl4xs 8", ccl4xs, 8, 12.0f, 0.0},
      {"ccl4xs 8", ccl4xs, 8, 100.0f, 6.15e-16},
      {"ccl4xs 9", ccl4xs, 9, 95.0f, 9.84e-17},
      {"ccl4xs 10", ccl4xs, 10, 35.0f, 7.54e-17},
      {"ccl4xs 11", ccl4xs, 11, 50.0f, 3.88e-17},
      {"ccl4xs 12", ccl4xs, 12, 50.0f, 5.93e-18},
      {"ccl4xs 13", ccl4xs, 13, 50.0f, 5.22e-18},
      {"ccl4xs 14", ccl4xs, 14, 100.0f, 1.11e-17},
      {"ccl4xs 15", ccl4xs, 15, 95.0f, 1.53e-18},
      {"ccl4xs 15", ccl4xs, 15, 34.5f, 0.0},
      {"ccl4xs 8", ccl4xs, 8, 360.0f, 4.41e-16 * lnfall(180.0, 360.0)},
      {"ccl4xs 14", ccl4xs, 14, 900.0f, 0.8e-17 * lnfall(180.0, 900.0)},
  };
  test::expect_cases(cases);
  ccl4xs(100.0f, 14, d);
  EXPECT_EQ(d.ICOLION, 2);
  EXPECT_EQ(d.EBION, 33.0f);
  EXPECT_EQ(d.PRODUCTS[0], "CCL3^");
  EXPECT_EQ(d.PRODUCTS[1], "CL");
  ccl4xs(100.0f, 13, d);
  EXPECT_EQ(d.ICOLION, 1);
  // E <= 0 is looked up below every table: the first values, no NaN.
  for (int I = 1; I <= 15; ++I) {
    const float x = ccl4xs(-1.0f, I, d);
    EXPECT_TRUE(std::isfinite(x)) << I;
  }
}

TEST(Cl20, GroundLevelFigures) {
  const test::XsCase cases[] = {
      {"cl20xs 1", cl20xs, 1, 0.001f, 4.029e-15},
      {"cl20xs 1", cl20xs, 1, 0.25f, 1.45e-16},
      {"cl20xs 1", cl20xs, 1, 10.93f, 2.022e-15},
      {"cl20xs 16", cl20xs, 16, 0.0f, 9.531e-17},
      {"cl20xs 16", cl20xs, 16, 0.05f, 1.403e-16},
      {"cl20xs 9", cl20xs, 9, 60.0f, 6.143e-17 / 8.0},
      {"cl20xs 12", cl20xs, 12, 1800.0f, 1.63e-16 * (900.0 / 1800.0) * std::log(1800.0) / std::log(900.0)},
      {"cl20xs 2", cl20xs, 2, 2.59f, 3.2029e-16},
      {"cl20xs 3", cl20xs, 3, 2.65f, 1.6667e-16},
      {"cl20xs 18", cl20xs, 18, 2.68f, 1.017e-16},
      {"cl20xs 19", cl20xs, 19, 2.72f, 6.6739e-17},
      {"cl20xs 20", cl20xs, 20, 2.75f, 4.6302e-17},
      {"cl20xs 11", cl20xs, 11, 20.0f, 2.58e-18},
      {"cl20xs 11", cl20xs, 11, 79.0f, 4.28e-18},
      {"cl20xs 5", cl20xs, 5, 10.04f, 4.387e-17},
      {"cl20xs 5", cl20xs, 5, 15.09f, 4.387e-17},
  };
  test::expect_cases(cases);
  for (int I : {2, 3, 16, 18, 19, 20}) {
    for (float E : {9.01f, 9.5f, 100.0f}) EXPECT_EQ(call(cl20xs, E, I), 0.0f) << I << " at " << E;
  }
  // Rows 4 and 17 share the 3Pi_u table: equal, and together the whole of it.
  for (float E : {3.0f, 15.05f, 50.0f, 200.0f}) {
    EXPECT_EQ(call(cl20xs, E, 4), call(cl20xs, E, 17));
  }
  EXPECT_NEAR(call(cl20xs, 15.05f, 4) + call(cl20xs, 15.05f, 17), 6.099e-17, 1e-5 * 6.1e-17);
  const double tail = 8.71e-18 * lnfall(97.4, 200.0);
  EXPECT_NEAR(call(cl20xs, 200.0f, 4) + call(cl20xs, 200.0f, 17), tail, 2e-5 * tail);
  XsDescriptor d;
  cl20xs(50.0f, 17, d);
  EXPECT_EQ(d.PRODUCTS[1], "CL12");
  cl20xs(50.0f, 4, d);
  EXPECT_EQ(d.PRODUCTS[1], "CL32");
  cl20xs(50.0f, 15, d);
  EXPECT_EQ(d.EBION, 43.5f);
  EXPECT_EQ(d.NPROD, 2);
}

TEST(Cl20, ExcitedStateAndIons) {
  XsDescriptor d;
  EXPECT_EQ(cl20sxs(0.78f, 3, d), 0.0f);
  EXPECT_EQ(d.EBAR, 15.0f);
  EXPECT_EQ(d.EBION, 0.79f);
  EXPECT_EQ(cl20sxs(0.0f, 2, d), 0.0f);
  EXPECT_NEAR(cl20sxs(1.0f, 2, d), call(cl20xs, 11.7f, 10) * 11.7 / 1.001, 1e-5 * 1e-17);
  EXPECT_EQ(d.XNSCAT, 2.5f);
  EXPECT_EQ(d.THRESH, -10.7f);
  cl20sxs(1.0f, 1, d);
  EXPECT_EQ(d.XNSCAT, 0.0f);
  // Detachment of CL32-: half of the table each, the second level 0.11 eV up.
  EXPECT_EQ(cl32mxs(3.72f, 3, d), 0.0f);
  EXPECT_NEAR(d.THRESH, 3.723f, 1e-5f);
  EXPECT_FLOAT_EQ(cl32mxs(30.11f, 3, d), 0.75e-16f);
  EXPECT_FLOAT_EQ(cl32mxs(30.0f, 2, d), 0.75e-16f);
  EXPECT_EQ(d.ICOLION, 1);
  EXPECT_EQ(d.EBAR, 15.0f);
  EXPECT_FLOAT_EQ(clmxs(30.0f, 2, d), 1.5e-16f);
  for (float E : {0.001f, 1.0f, 20.0f}) EXPECT_EQ(call(cl0pxs, E, 2), call(cl0pxs, E, 3));
  EXPECT_FLOAT_EQ(call(cl0pxs, 1.0f, 2), 3.605e-21f);
  const WorkDeb saved = workdeb;
  workdeb.DEBYE2 = 552000.0f * 3.0f / 1e10f;
  EXPECT_EQ(call(cl32mxs, 2.0f, 1), coulomb_momentum_xs(2.0f));
  EXPECT_EQ(call(cl0pxs, 2.0f, 1), coulomb_momentum_xs(2.0f));
  workdeb = saved;
}

const SpeciesXsFn kLevels[6] = {cl20xs, cl20v1xs, cl20v2xs, cl20v3xs, cl20v4xs, cl20v5xs};
const float kLevelE[6] = {0.0f, 0.069f, 0.137f, 0.204f, 0.271f, 0.337f};

TEST(Cl20, VibrationalLevelsBorrowFromTheGround) {
  XsDescriptor d;
  for (int v = 1; v <= 5; ++v) {
    SCOPED_TRACE(v);
    const SpeciesXsFn fn = kLevels[v];
    const float eps = v == 2 ? 0.139f : kLevelE[v];
    for (float E : {0.01f, 5.0f, 40.0f}) EXPECT_EQ(fn(E, 1, d), call(cl20xs, E, 1));
    for (int I = 5; I <= 15; ++I) {
      XsDescriptor g;
      cl20xs(1.0f, I, g);
      EXPECT_EQ(fn(30.0f, I, d), call(cl20xs, 30.0f + eps, I)) << I;
      EXPECT_NEAR(d.THRESH, g.THRESH - eps, 2e-6f) << I;
      EXPECT_EQ(d.XNSCAT, g.XNSCAT) << I;
      EXPECT_EQ(d.ICOLION, g.ICOLION) << I;
      EXPECT_EQ(d.EBION, g.EBION) << I;
    }
    const float first_da[6] = {0.0f, 3.86e-16f, 7.711e-16f, 1.111e-15f, 1.263e-15f, 1.204e-15f};
    EXPECT_EQ(fn(0.0f, 16, d), first_da[v]);
    EXPECT_EQ(d.ICOLION, -1);
    EXPECT_EQ(d.PRODUCTS[1], "CL32");
    for (int I : {16, 20}) EXPECT_EQ(fn(9.01f, I, d), 0.0f) << I;
  }
  // Level 1: rows 4 and 17 are equal, each a quarter of the 3Pi_u table at E + 0.069.
  for (float E : {5.0f, 15.0f, 150.0f}) {
    EXPECT_EQ(call(cl20v1xs, E, 4), call(cl20v1xs, E, 17));
    EXPECT_EQ(call(cl20v1xs, E, 4), 0.5f * call(cl20xs, E + 0.069f, 4));
  }
  cl20v2xs(10.0f, 4, d);
  EXPECT_NEAR(d.THRESH, 3.221f, 1e-5f);
  EXPECT_EQ(call(cl20v2xs, 10.0f, 4), 0.5f * call(cl20xs, 10.0f + 0.139f, 4));
  cl20v2xs(10.0f, 17, d);
  EXPECT_NEAR(d.THRESH, 3.223f, 1e-5f);
  EXPECT_EQ(d.PRODUCTS[1], "CL32");
  EXPECT_EQ(call(cl20v2xs, 10.0f, 17), 0.5f * call(cl20xs, 10.0f + 0.137f, 4));
  cl20v3xs(20.0f, 12, d);
  EXPECT_NEAR(d.THRESH, 11.286f, 1e-5f);
  EXPECT_EQ(d.EBION, 11.49f);
  EXPECT_EQ(d.TITLE, "CL20V3 > CL2^");
  EXPECT_EQ(d.ISPCOL, 3067);
  cl20v5xs(20.0f, 17, d);
  EXPECT_EQ(d.ISPCOL, 3112);
  EXPECT_EQ(d.TITLE, "CL20V5-DIS 3PI_Ua");
  cl20v4xs(1.0f, 10, d);
  EXPECT_EQ(d.TITLE, "CL20V4-ESC 1SIG_UB");
  EXPECT_EQ(d.XNSCAT, 2.5f);
  EXPECT_FLOAT_EQ(call(cl20v1xs, 0.05f, 16), 5.788e-16f);
  EXPECT_FLOAT_EQ(call(cl20v5xs, 0.07f, 16), 2.453e-15f);
  EXPECT_FLOAT_EQ(call(cl20v2xs, 1.51f, 18), 3.5327e-16f);
}

// Every link of the ladder: up links from the level's own table (0 at and
// beyond 9.01 eV), down links by detailed balance with the lower level's
// upward row, their gaps the differences of the level energies.
TEST(Cl20, LadderLinksFollowDetailedBalance) {
  const int rows[5] = {2, 3, 18, 19, 20};
  // Row of level `lo` that excites to level `hi` (0 the ground).
  const auto up_row = [](int lo, int hi) {
    if (lo == 0) return hi <= 2 ? hi + 1 : hi + 15;
    const int order[6][6] = {
        {0}, {0, 0, 3, 18, 19, 20}, {0, 0, 0, 18, 19, 20}, {0, 0, 0, 0, 19, 20}, {0, 0, 0, 0, 0, 20}, {0}};
    return order[lo][hi];
  };
  for (int v = 1; v <= 5; ++v) {
    // The other levels in row order: level 1 (or the ground for v = 1), the
    // ground (or level 2), then the rest ascending.
    int others[5];
    int n = 0;
    others[n++] = v == 1 ? 0 : 1;
    others[n++] = v == 1 ? 2 : 0;
    for (int w = 2; w <= 5; ++w) {
      if (w != v && !(v == 1 && w == 2)) others[n++] = w;
    }
    for (int j = 0; j < 5; ++j) {
      const int w = others[j], I = rows[j];
      SCOPED_TRACE(testing::Message() << "v=" << v << " row " << I << " to " << w);
      XsDescriptor d;
      kLevels[v](1.0f, I, d);
      const float gap = std::abs(kLevelE[v] - kLevelE[w]);
      EXPECT_NEAR(std::abs(d.THRESH), gap, 2e-6f);
      EXPECT_EQ(d.XNSCAT, 1.5f);
      if (w > v) {
        EXPECT_GT(d.THRESH, 0.0f);
        EXPECT_GT(call(kLevels[v], 1.5f, I), 0.0f);
        EXPECT_EQ(call(kLevels[v], 9.01f, I), 0.0f);
        continue;
      }
      EXPECT_LT(d.THRESH, 0.0f);
      const float g = -d.THRESH;
      for (float E : {0.0f, 0.02f, 1.0f, 8.0f}) {
        const float EP = E + g;
        const double up = call(kLevels[w], EP, up_row(w, v));
        const double lhs = call(kLevels[v], E, I) * (E + 0.001);
        EXPECT_NEAR(lhs, up * EP, 2e-5 * up * EP + 1e-40) << E;
      }
      EXPECT_EQ(call(kLevels[v], 9.02f - g, I), 0.0f);
      EXPECT_TRUE(std::isfinite(call(kLevels[v], 0.0f, I)));
    }
  }
  XsDescriptor d;
  EXPECT_NEAR(cl20v2xs(1.0f, 2, d), call(cl20v1xs, 1.068f, 3) * 1.068 / 1.001, 1e-5 * 3e-16);
  EXPECT_EQ(d.THRESH, -0.068f);
  EXPECT_EQ(d.TITLE, "CL20V2 > CL20V1");
  EXPECT_EQ(d.ISPCOL, 2707);
}

}  // namespace
}  // namespace duvo
