// Chlorine atom: the momentum-transfer fit, the shared excitation set, the
// fine-structure levels, the excited levels with their de-excitations by
// detailed balance, and the ion.
#include <gtest/gtest.h>

#include <cmath>

#include "sigmabank/species.h"
#include "sigmabank/xsec_tables.h"
#include "sigmabank/xsformulas.h"
#include "xs_cases.h"

namespace duvo {
namespace {

using test::call;

TEST(ChlorineAtom, MomentumTransferFitAndTables) {
  const double bethe200 = 0.3e-16 * (100.0 / 200.0) * std::log(200.0) / std::log(100.0);
  // The momentum-transfer figures are stated to four or five digits.
  const test::XsCase cases[] = {
      {"CL momentum transfer", clxs, 1, 0.0f, 3.1095e-15, 2e-5},
      {"CL momentum transfer", clxs, 1, 0.1f, 3.1095e-15, 2e-5},
      {"CL momentum transfer", clxs, 1, 0.2f, 3.1095e-15, 2e-5},
      {"CL momentum transfer", clxs, 1, 1.0f, 4.632e-16, 1e-4},
      {"CL momentum transfer", clxs, 1, 10.0f, 1.7832e-15, 2e-5},
      {"CL momentum transfer", clxs, 1, 40.0f, 1.7832e-15 * (10.0 / 40.0) * std::log(40.0) / std::log(10.0), 2e-5},
      {"clxs 2", clxs, 2, 20.0f, 0.45e-16},
      {"cl32xs 2", cl32xs, 2, 20.0f, 0.45e-16},
      {"clxs 2", clxs, 2, 200.0f, bethe200},
      {"cl32xs 3", cl32xs, 3, 13.5f, 1.35e-16},
      {"cl32xs 10", cl32xs, 10, 81.5f, 5.58e-16},
      {"clxs 10", clxs, 10, 100.0f, 5.52e-16},
      {"cl32xs 1", cl32xs, 1, 12.789f, 23.038e-16},
      {"cl12xs 1", cl12xs, 1, 12.963f, 22.481e-16},
      {"cl32xs 11", cl32xs, 11, 0.32365f, 0.65772e-16},
      {"cl32xs 11", cl32xs, 11, 0.109f, 0.0},
      {"clpxs 2", clpxs, 2, 1.0f, 7.21e-21},
  };
  test::expect_cases(cases);
  // The fit is continuous where the ln(E)/E tail takes over.
  EXPECT_NEAR(call(clxs, 10.0001f, 1), call(clxs, 10.0f, 1), 1e-4 * 1.7832e-15);
}

TEST(ChlorineAtom, UnusedRowsAndFineStructureLevel) {
  XsDescriptor d;
  for (SpeciesXsFn fn : {clxs, cl32xs, cl12xs}) {
    for (int I : {8, 9}) {
      for (float E : {5.0f, 50.0f, 500.0f}) EXPECT_EQ(fn(E, I, d), 0.0f);
      EXPECT_EQ(d.XNSCAT, 1.5f);
    }
  }
  cl32xs(1.0f, 8, d);
  EXPECT_EQ(d.THRESH, 12.5f);
  cl32xs(1.0f, 9, d);
  EXPECT_EQ(d.THRESH, 12.6f);
  cl12xs(1.0f, 8, d);
  EXPECT_NEAR(d.THRESH, 12.391f, 1e-5f);
  cl12xs(1.0f, 9, d);
  EXPECT_NEAR(d.THRESH, 12.491f, 1e-5f);
  EXPECT_EQ(d.ISPCOL, 2697);
  // "CL12" rows 2 to 10 are those of "CL32" 0.109 eV higher, unscaled.
  // At its threshold "CL12" row 2 looks "CL32" row 2 up at 8.9 eV, its 0
  // (8.791 + 0.109 rounds a step above 8.9 in 32 bits: a trace remains).
  EXPECT_LT(cl12xs(8.791f, 2, d), 1e-22f);
  EXPECT_EQ(cl12xs(8.79f, 2, d), 0.0f);
  EXPECT_NEAR(d.THRESH, 8.791f, 1e-5f);
  for (int I = 2; I <= 10; ++I) {
    for (float E : {9.0f, 15.0f, 300.0f}) EXPECT_EQ(call(cl12xs, E, I), call(cl32xs, E + 0.109f, I)) << I;
  }
  cl12xs(30.0f, 10, d);
  EXPECT_NEAR(d.THRESH, 12.881f, 1e-5f);
  EXPECT_EQ(d.ICOLION, 1);
  EXPECT_EQ(d.EBAR, 12.99f);
  EXPECT_EQ(d.EBION, 0.0f);
  cl32xs(30.0f, 10, d);
  EXPECT_EQ(d.EBAR, 15.0f);
  EXPECT_EQ(d.EBION, 12.99f);
  EXPECT_EQ(d.XNSCAT, 3.0f);
}

// Every de-excitation of the atom against its upward partner:
// sigma(E) (E + 0.001) = sigma_up(E') E', E' = E + gap.
TEST(ChlorineAtom, DeExcitationsFollowDetailedBalance) {
  struct Case {
    SpeciesXsFn self;
    int I;
    SpeciesXsFn up;
    int k;
    float gap;
  };
  const Case cases[] = {
      {cl12xs, 11, cl32xs, 11, 0.109f}, {clsxs, 4, cl32xs, 2, 8.9f},   {clsxs, 6, cl12xs, 2, 8.79f},
      {clssxs, 3, clsxs, 2, 1.5f},      {clssxs, 4, cl32xs, 3, 10.4f}, {clssxs, 6, cl12xs, 3, 10.29f},
      {clsssxs, 2, clssxs, 2, 0.5f},    {clsssxs, 3, clsxs, 3, 2.0f},  {clsssxs, 4, cl32xs, 4, 10.9f},
      {clsssxs, 6, cl12xs, 4, 10.79f},
  };
  for (const auto& c : cases) {
    XsDescriptor d;
    c.self(1.0f, c.I, d);
    EXPECT_EQ(d.THRESH, -c.gap) << c.I;
    int positive = 0;
    for (float E : {0.0f, 0.0005f, 0.3f, 2.0f, 20.0f, 250.0f}) {
      const float EP = E + c.gap;
      const double up = call(c.up, EP, c.k);
      const double lhs = call(c.self, E, c.I) * (E + 0.001);
      EXPECT_NEAR(lhs, up * EP, 2e-5 * up * EP) << c.I << " at " << E;
      positive += up > 0.0;
    }
    EXPECT_GE(positive, 3) << c.I;
  }
  // At E = 0 a de-excitation sits on its partner's threshold: 0 from the
  // tables; "CL*" row 6 looks "CL32" row 2 up at 8.899 eV, below 8.9 eV.
  EXPECT_EQ(call(clsxs, 0.0f, 6), 0.0f);
  EXPECT_EQ(call(cl12xs, 0.0f, 11), 0.0f);
  // "CL12" row 11: the factor E'/(E + 0.001) is 109 at E = 0, near 1 far above.
  const float small = call(cl12xs, 0.01f, 11);
  EXPECT_NEAR(small, call(cl32xs, 0.119f, 11) * 0.119 / 0.011, 1e-5 * small);
}

TEST(ChlorineAtom, ExcitedLevelIonisationAndExcitation) {
  // The ionisation thresholds of the excited levels are 12.99 eV less their
  // energies (8.9, 10.4 and 10.9 eV).
  struct Case {
    SpeciesXsFn fn;
    float level;
  };
  for (const auto& c : {Case{clsxs, 8.9f}, Case{clssxs, 10.4f}, Case{clsssxs, 10.9f}}) {
    XsDescriptor d;
    const float below = c.fn(0.5f * (12.99f - c.level), 5, d);
    EXPECT_EQ(below, 0.0f);
    EXPECT_NEAR(d.THRESH, 12.99f - c.level, 1e-5f);
    EXPECT_EQ(d.ICOLION, 1);
    EXPECT_EQ(d.EBAR, 12.0f);  // at every energy, also below the threshold
    EXPECT_EQ(d.EBION, d.THRESH);
    EXPECT_EQ(c.fn(d.THRESH, 5, d), 0.0f);
    // Above: the Vriens form with weight 1, written out.
    const double T = d.THRESH, E = 3.0 * T, u = 3.0, w = 0.5;
    const double want = 650e-16 / (T * T) / u * std::pow(w, 1.5) *
                        (1.0 + 2.0 / 3.0 * (1.0 - std::log(2.7 + std::sqrt(2.0)) / (2.0 * u)));
    EXPECT_NEAR(c.fn(static_cast<float>(E), 5, d), want, 1e-5 * want);
    EXPECT_EQ(d.XNSCAT, 2.5f);
  }
  // Drawin excitations between excited levels, with their line strengths.
  struct Up {
    SpeciesXsFn fn;
    int I;
    double T, F;
  };
  for (const auto& c : {Up{clsxs, 2, 1.5, 0.1142}, Up{clsxs, 3, 2.0, 0.0579}, Up{clssxs, 2, 0.5, 0.0927}}) {
    const double u = 4.0, r = 13.605 / c.T;
    const double want = r * r * 3.519e-16 * c.F * (u - 1.0) * std::log(1.25 * u) / (u * u);
    EXPECT_NEAR(call(c.fn, static_cast<float>(4.0 * c.T), c.I), want, 1e-5 * want) << c.I;
    EXPECT_EQ(call(c.fn, static_cast<float>(c.T), c.I), 0.0f);
  }
  for (SpeciesXsFn fn : {clsxs, clssxs, clsssxs}) {
    EXPECT_EQ(call(fn, 3.0f, 1), call(cl32xs, 3.0f, 1));
    XsDescriptor d;
    fn(3.0f, 1, d);
    EXPECT_EQ(d.XNSCAT, 2.5f);
  }
}

}  // namespace
}  // namespace duvo
