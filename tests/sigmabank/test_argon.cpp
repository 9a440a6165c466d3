// Argon: lumped model, resolved AR3S and AR0 sets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "xs_cases.h"
#include "sigmabank/species.h"
#include "sigmabank/xsformulas.h"
#include "sigmabank_state.h"

namespace duvo {
namespace {

using test::call;

// ------------------------------------------------------------ one-time warnings
TEST(ArgonWarnings, GroundStatesWarnOnceOnTheirFirstCallWhoeverMakesIt) {
  const XsCallCounters saved = xscalls;
  xscalls = XsCallCounters{};
  XsDescriptor d;
  testing::internal::CaptureStdout();
  arsxs(1.0f, 2, d);  // the first call of arxs comes through a superelastic process
  const std::string first = testing::internal::GetCapturedStdout();
  EXPECT_EQ(first,
            "\n"
            " WARNING!!! The cross section set for Ar has been\n"
            " revised effective 1-Sept-2009 to include Ar***.\n"
            " If you DO NOT have Ar*** in your mechanism, for \n"
            " backwards compatibility include in jex.dat the\n"
            " additional reaction \"e + Ar > Ar* + e\" with \n"
            " Special Number 2382 (argon's processes and their special\n"
            " numbers: docs/input.md, \"Reaction lines\").\n"
            "\n");
  testing::internal::CaptureStdout();
  arxs(1.0f, 1, d);
  arlxs(1.0f, 1, d);
  arlsxs(1.0f, 2, d);
  ar0xs(1.0f, 1, d);
  ar04smxs(1.0f, 2, d);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // The AR3S warning is independent of the lumped one.
  testing::internal::CaptureStdout();
  ar4smxs(0.0f, 2, d);
  ar3sxs(1.0f, 1, d);
  const std::string second = testing::internal::GetCapturedStdout();
  EXPECT_EQ(second,
            "\n"
            " WARNING!!! The cross section set for Ar3s has been\n"
            " revised effective 10-Aug-2012 to include Ar4d.\n"
            " This includes revisions to AR4SM,AR4SR,AR4SPM,\n"
            " AR4SPR, AR4P. If you are using this version of\n"
            " SIGMABANK, you must use a version of VAVUZEROR\n"
            " dated at least 8/10/12. The species table built into\n"
            " this program is that version: nothing to do.\n"
            "\n");
  xscalls = saved;
}

// ------------------------------------------------------------ lumped model
TEST(ArgonLumped, GroundStateFigures) {
  XsDescriptor d;
  EXPECT_EQ(arxs(11.59f, 2, d), 0.0f);
  EXPECT_EQ(arxs(11.6f, 2, d), 0.0f);
  EXPECT_EQ(arxs(12.21f, 2, d), 0.5f * 3.031e-19f);
  const double tail = 0.5 * 1.808e-18 * (1785.0 / std::log(1785.0)) * (std::log(3000.0) / 3000.0);
  EXPECT_NEAR(arxs(3000.0f, 2, d), tail, tail * 1e-5);
  EXPECT_EQ(arxs(15.0f, 5, d), 0.0f);
  EXPECT_EQ(d.THRESH, 16.0f);
  EXPECT_EQ(d.EBAR, 10.0f);
  EXPECT_EQ(d.EBION, 16.0f);
  EXPECT_EQ(d.ICOLION, 1);
  EXPECT_EQ(d.XNSCAT, 3.5f);
  EXPECT_EQ(arxs(90.0f, 5, d), 3.25f * 8.7915e-17f);
  const double ion_tail = 1000.0 / std::log(1000.0) * 1.04 * std::log(5000.0) / 5000.0 * 8.7915e-17;
  EXPECT_NEAR(arxs(5000.0f, 5, d), ion_tail, ion_tail * 1e-5);
  EXPECT_EQ(arxs(20000.0f, 1, d), 4.9e-19f);  // no fall-off for momentum transfer
  EXPECT_EQ(arxs(0.0f, 1, d), 1e-15f);
  EXPECT_NEAR(arxs(0.3f, 1, d), 1.51e-17f, 1.51e-17f * 1e-4);  // log-log: 10^log10 of the point in 32 bits
  EXPECT_EQ(arlxs(8000.0f, 1, d), 7e-19f);
  EXPECT_EQ(arlxs(0.005f, 1, d), 5.09e-16f);
  EXPECT_EQ(arlxs(11.6f, 2, d), 0.0f);
  EXPECT_EQ(d.ISPCOL, 2423);
  EXPECT_EQ(d.TITLE, "ARL > ARL*");
}

TEST(ArgonLumped, TheTwoFourSStatesShareTheirExcitation) {
  for (float E : {11.0f, 11.6f, 12.0f, 20.0f, 45.81f, 300.0f, 1785.0f, 5000.0f}) {
    XsDescriptor a, b;
    EXPECT_EQ(arxs(E, 2, a), arxs(E, 3, b)) << E;
    EXPECT_EQ(a.ISPCOL, 2);
    EXPECT_EQ(b.ISPCOL, 2382);
    EXPECT_EQ(a.PRODUCTS[0], "AR*");
    EXPECT_EQ(b.PRODUCTS[0], "AR***");
    EXPECT_EQ(a.THRESH, b.THRESH);
    EXPECT_EQ(a.XNSCAT, b.XNSCAT);
  }
}

TEST(ArgonLumped, ExcitedStateFigures) {
  XsDescriptor d;
  EXPECT_EQ(arsxs(0.075f, 3, d), 0.0f);
  EXPECT_EQ(arsxs(0.0751f, 3, d), 1e-15f);
  EXPECT_FLOAT_EQ(arsxs(207.4f, 4, d), 9.261e-16f / 16.0f);
  EXPECT_FLOAT_EQ(arsxs(235.0f, 5, d), 5.396e-16f / 2.0f);
  EXPECT_EQ(d.EBAR, 12.0f);
  EXPECT_EQ(d.EBION, 4.425f);
  EXPECT_EQ(arssxs(2.9f, 5, d), 0.0f);
  for (float E : {3.0f, 10.0f, 100.0f}) EXPECT_NEAR(arssxs(E, 5, d), vriens(E, 2.9f, 1.0f), vriens(E, 2.9f, 1.0f) * 1e-6);
  EXPECT_EQ(arsssxs(0.0f, 3, d), 0.0f);
  EXPECT_FLOAT_EQ(arsssxs(1.0f, 3, d), 1e-15f * 1.075f / 1.001f);
  EXPECT_EQ(arsxs(1e3f, 1, d), 5e-15f);
}

TEST(ArgonLumped, SuperelasticProcessesComeFromTheReverseExcitation) {
  struct Case {
    SpeciesXsFn self;
    int I;
    SpeciesXsFn lower;
    int k;
    float D;
    float thresh;
    const char* title;
  };
  const Case cases[] = {
      {arsxs, 2, arxs, 2, 11.61f, -11.6f, "AR* > AR"},         {arsssxs, 2, arxs, 3, 11.61f, -11.6f, "AR*** > AR"},
      {arsssxs, 3, arsxs, 3, 0.075f, -0.075f, "AR*** > AR*"},  {arssxs, 2, arxs, 4, 13.11f, -13.1f, "AR** > AR"},
      {arssxs, 3, arsxs, 4, 1.581f, -1.58f, "AR** > AR*"},     {arssxs, 4, arsssxs, 4, 1.581f, -1.58f, "AR** > AR***"},
      {arlsxs, 2, arlxs, 2, 11.61f, -11.6f, "ARL* > ARL"},
  };
  for (const auto& c : cases) {
    for (float E : {0.0f, 1e-10f, 0.5f, 5.0f, 50.0f, 2000.0f}) {
      XsDescriptor d;
      const float xs = c.self(E, c.I, d);
      const float EE = E + c.D;
      EXPECT_EQ(xs, call(c.lower, EE, c.k) * EE / (E + 0.001f)) << c.title << " at " << E;
      EXPECT_EQ(d.THRESH, c.thresh);
      EXPECT_EQ(d.TITLE, c.title);  // the inner call wrote only scratch outputs
      EXPECT_EQ(d.XNSCAT, 2.5f);
    }
  }
  // At E = 0 the shifted energy lies inside the upward table: a finite, positive value.
  EXPECT_GT(call(arsxs, 0.0f, 2), 0.0f);
  EXPECT_EQ(call(arsxs, 0.0f, 2), call(arxs, 11.61f, 2) * 11.61f / 0.001f);
}

TEST(ArgonLumped, Ions) {
  const WorkDeb saved = workdeb;
  workdeb.DEBYE2 = 552000.0f * 3.0f / 1e10f;
  XsDescriptor d;
  EXPECT_EQ(ar2pxs(1.0f, 2, d), 3.37e-15f);
  EXPECT_EQ(d.NPROD, 2);
  EXPECT_EQ(d.PRODUCTS[0], "AR*");
  EXPECT_EQ(d.PRODUCTS[1], "AR");
  EXPECT_EQ(d.ICOLION, -1);
  ar2pxs(1.0f, 1, d);
  EXPECT_EQ(d.NPROD, 1);
  EXPECT_EQ(arhpxs(2.0f, 2, d), 7.21e-21f / 2.0f);
  EXPECT_EQ(d.PRODUCTS[1], "H");
  for (SpeciesXsFn f : {arpxs, ar2pxs, arhpxs}) {
    for (int I : {1, 2}) {
      EXPECT_TRUE(std::isfinite(call(f, 1e-10f, I)));
      EXPECT_TRUE(std::isfinite(call(f, 0.0f, I)));
    }
    EXPECT_EQ(call(f, 2.0f, 1), coulomb_momentum_xs(2.0f));
  }
  EXPECT_EQ(arpxs(0.5f, 2, d), 7.21e-21f / 0.5f);
  EXPECT_EQ(d.THRESH, 0.0001f);
  EXPECT_EQ(d.XNSCAT, 2.5f);
  workdeb = saved;
}

// ------------------------------------------------------------ AR3S set
TEST(ArgonAr3s, GroundLevelFigures) {
  XsDescriptor d;
  EXPECT_EQ(ar3sxs(11.548f, 2, d), 0.0f);
  EXPECT_FLOAT_EQ(ar3sxs(2.0f * 11.548f, 2, d), 4e-16f * 3.0f / 114.0f);
  const double p6 = 1.9e-16 * 15.0 / (std::pow(2.0, 7.5) + 20.0) + 1.3e-16 / 4.0;
  EXPECT_NEAR(ar3sxs(2.0f * 14.164f, 9, d), 0.35 * p6, 0.35 * p6 * 1e-5);
  EXPECT_NEAR(ar3sxs(2.0f * 12.907f, 6, d), p6, p6 * 1e-5);
  EXPECT_EQ(ar3sxs(15.9f, 13, d), 0.0f);
  EXPECT_EQ(d.ICOLION, 1);
  EXPECT_EQ(d.EBAR, 10.0f);
  EXPECT_EQ(d.EBION, 16.0f);
  EXPECT_EQ(d.XNSCAT, 3.5f);
  for (float E : {0.0f, 0.3f, 10.0f, 20000.0f}) EXPECT_EQ(call(ar3sxs, E, 1), call(arxs, E, 1));
  for (float E : {10.0f, 90.0f, 3000.0f}) EXPECT_EQ(call(ar3sxs, E, 13), call(arxs, E, 5));
  for (int I = 2; I <= 12; ++I) {  // every excitation formula is 0 at x = 1
    ar3sxs(0.0f, I, d);
    EXPECT_EQ(call(ar3sxs, d.THRESH, I), 0.0f) << I;
    EXPECT_GT(call(ar3sxs, 2.0f * d.THRESH, I), 0.0f) << I;
  }
}

TEST(ArgonAr3s, ExcitedSpeciesFigures) {
  XsDescriptor d;
  const float EE = 0.0001f + 11.548f;
  EXPECT_EQ(ar4smxs(0.0f, 2, d), call(ar3sxs, EE, 2) * (EE / 0.001f) * 0.2f);
  EXPECT_EQ(d.THRESH, -11.548f);
  EXPECT_EQ(d.XNSCAT, 0.0f);
  EXPECT_EQ(d.TITLE, "AR4SM > AR3S");
  const float E2 = 0.0001f + 1.0f + 0.076f;
  const double ref = 3.4782e-15 * std::pow(E2 - 0.076, 0.46) / E2 * (E2 / 1.001) * 1.6666666;
  EXPECT_NEAR(ar4srxs(1.0f, 3, d), ref, ref * 1e-5);
  EXPECT_EQ(ar4spmxs(0.105f, 5, d), 0.0f);
  EXPECT_EQ(d.XNSCAT, 2.0f);
  EXPECT_EQ(ar4smxs(0.076f, 3, d), 0.0f);
  const float gap = 12.907f - 11.548f;
  EXPECT_EQ(ar4smxs(gap, 6, d), 0.0f);
  EXPECT_EQ(ar4smxs(1.3f, 6, d), 0.0f);
  for (float E : {1.5f, 2.0f, 2.29f}) EXPECT_EQ(ar4smxs(E, 6, d), drawin_xs(E, gap, 0.1f, 1.0f, 1.0f)) << E;
  EXPECT_EQ(d.XNSCAT, 2.5f);
  const float E4 = 3.0f + 0.0001f + 1.804f;
  EXPECT_EQ(ar4dxs(3.0f, 7, d), call(ar4pxs, E4, 7) * (E4 / 3.001f) * 0.15f);
  EXPECT_EQ(ar4dxs(2.0f, 8, d), vriens(2.0f, 1.289f, 1.0f));
  EXPECT_EQ(d.EBAR, 12.0f);
  EXPECT_EQ(d.EBION, 1.289f);
  EXPECT_EQ(d.ICOLION, 1);
}

TEST(ArgonAr3s, TitlesAndProducts) {
  const char* sm[8] = {"AR4SM-ELASTIC", "AR4SM > AR3S", "AR4SM > AR4SR", "AR4SM > AR4SPM",
                       "AR4SM > AR4SPR", "AR4SM>AR4P,3D,5S,5P", "AR4SM > AR4D,6S,RYD", "AR4SM > AR^"};
  const char* smp[8] = {"AR4SM", "AR3S", "AR4SR", "AR4SPM", "AR4SPR", "AR4P", "AR4D", "AR^"};
  const char* p[8] = {"AR4P-ELASTIC", "AR4P > AR3S", "AR4P > AR4SM", "AR4P > AR4SR",
                      "AR4P > AR4SPM", "AR4P > AR4SPR", "AR4P > AR4D,6S,RYD", "AR4P > AR^"};
  for (int I = 1; I <= 8; ++I) {
    XsDescriptor d;
    ar4smxs(1.0f, I, d);
    EXPECT_EQ(d.TITLE, sm[I - 1]);
    EXPECT_EQ(d.PRODUCTS[0], smp[I - 1]);
    EXPECT_EQ(d.ISPCOL, I == 7 ? 2629 : (I == 8 ? 2445 : 2438 + I));
    ar4pxs(1.0f, I, d);
    EXPECT_EQ(d.TITLE, p[I - 1]);
  }
  XsDescriptor d;
  ar4dxs(1.0f, 7, d);
  EXPECT_EQ(d.TITLE, "AR4D > AR4P,3D,5S,5P");
  EXPECT_EQ(d.PRODUCTS[0], "AR4P");
}

// ------------------------------------------------------------ AR0 set
TEST(ArgonAr0, GroundLevelFigures) {
  XsDescriptor d;
  EXPECT_EQ(ar0xs(0.0f, 1, d), 6.2984e-16f);
  EXPECT_EQ(ar0xs(0.0005f, 1, d), 6.2984e-16f);
  EXPECT_EQ(ar0xs(0.23027f, 1, d), 9.7629e-18f);
  EXPECT_EQ(ar0xs(10.614f, 1, d), 1.6569e-15f);
  EXPECT_EQ(ar0xs(2000.0f, 1, d), 1.7048e-17f * xstrap(965.05f, 2000.0f));
  EXPECT_EQ(ar0xs(200.0f, 8, d), 2.9506e-18f * xstrap(100.84f, 200.0f));
  EXPECT_EQ(ar0xs(15.7f, 13, d), 0.0f);
  EXPECT_EQ(d.ICOLION, 1);
  EXPECT_EQ(d.EBAR, 10.0f);
  EXPECT_EQ(d.EBION, 15.76f);
  EXPECT_EQ(d.PRODUCTS[0], "AR0^");
  EXPECT_EQ(ar0xs(78.954f, 13, d), 2.8358e-16f);
  const double tail = 964.27 / std::log(964.27) * 9.2408e-17 * std::log(3000.0) / 3000.0;
  EXPECT_NEAR(ar0xs(3000.0f, 13, d), tail, tail * 1e-5);
  // Below its first point an excitation table gives its first value, 0.
  for (int I = 2; I <= 12; ++I) {
    ar0xs(0.0f, I, d);
    EXPECT_EQ(call(ar0xs, d.THRESH, I), 0.0f) << I;
    EXPECT_EQ(call(ar0xs, 5.0f, I), 0.0f) << I;
  }
}

TEST(ArgonAr0, ExcitedSpeciesFigures) {
  XsDescriptor d;
  EXPECT_EQ(ar04smxs(3.0f, 7, d), 0.0f);  // its 6s term alone would not be
  EXPECT_GT(drawin_xs(3.0f, 14.214f - 11.548f, 0.01f, 1.0f, 1.0f), 0.0f);
  const float E = 3.163f;
  const float sum = general_forbidden_xs(E, 14.711f - 11.548f, 1.0f) + drawin_xs(E, 14.214f - 11.548f, 0.01f, 1.0f, 1.0f) +
                    drawin_xs(E, 15.004f - 11.548f, 0.01f, 1.0f, 1.0f) + general_forbidden_xs(E, 15.66f - 11.548f, 1.0f);
  EXPECT_EQ(ar04smxs(E, 7, d), sum);
  EXPECT_GT(sum, 0.0f);
  const float EE = 0.0001f + 14.711f;
  EXPECT_EQ(ar04dxs(0.0f, 2, d), call(ar0xs, EE, 10) * (EE / 0.001f) * 0.05f);
  const float E7 = 2.0f + 0.0001f + 1.804f;
  EXPECT_EQ(ar04dxs(2.0f, 7, d), call(ar04pxs, E7, 7) * (E7 / 2.001f));  // no weight factor
  ar04pxs(1.0f, 7, d);
  EXPECT_EQ(d.TITLE, "AR04P > AR04D,AR06S,AR07S,AR0R");
  EXPECT_EQ(d.TITLE.trimmed().size(), 30u);
  ar04spmxs(1.0f, 7, d);
  EXPECT_EQ(d.TITLE, "AR04SPM > AR04D,AR06S,AR07S,AR");
  ar04smxs(1.0f, 6, d);
  EXPECT_EQ(d.TITLE, "AR04SM > AR04P,AR03D,AR05S");
  ar04dxs(1.0f, 7, d);
  EXPECT_EQ(d.TITLE, "AR04D > AR04P,AR03D,AR05S");
  for (SpeciesXsFn f : {ar04smxs, ar04srxs, ar04spmxs, ar04sprxs, ar04pxs, ar04dxs}) {
    f(1.0f, 8, d);
    EXPECT_EQ(d.PRODUCTS[0], "AR0^ + E");
    EXPECT_EQ(d.EBION, d.THRESH);
  }
  EXPECT_EQ(ar04smxs(1.0f, 3, d), 5.797e-16f * std::pow(1.0f - 0.076f, 0.46f) / 1.0f);
  ar04srxs(0.0f, 1, d);
  EXPECT_EQ(d.ISPCOL, 3343);
  ar04dxs(0.0f, 8, d);
  EXPECT_EQ(d.ISPCOL, 3382);
}

// Every superelastic process of both resolved sets is the detailed balance of
// the matching upward process of the lower species: g_up s_down(E) (E + 0.001)
// = g_low s_up(EE) EE with EE = E + |THRESH| + 0.0001, g the statistical
// weights (1, 5, 3, 1, 3, 20, 20). The lower species' process must lead back
// to this species with the same energy gap.
TEST(ArgonResolved, SuperelasticProcessesObeyDetailedBalance) {
  struct Set {
    SpeciesXsFn fns[7];
    const char* names[7];
    float g4d4p;  // the one factor that is not a weight ratio
  };
  const Set sets[] = {
      {{ar3sxs, ar4smxs, ar4srxs, ar4spmxs, ar4sprxs, ar4pxs, ar4dxs},
       {"AR3S", "AR4SM", "AR4SR", "AR4SPM", "AR4SPR", "AR4P", "AR4D"},
       0.15f},
      {{ar0xs, ar04smxs, ar04srxs, ar04spmxs, ar04sprxs, ar04pxs, ar04dxs},
       {"AR0", "AR04SM", "AR04SR", "AR04SPM", "AR04SPR", "AR04P", "AR04D"},
       1.0f},
  };
  const double g[7] = {1, 5, 3, 1, 3, 20, 20};
  int checked = 0;
  for (const auto& set : sets) {
    for (int s = 1; s <= 6; ++s) {
      for (int I = 2; I <= 7; ++I) {
        XsDescriptor d;
        set.fns[s](1.0f, I, d);
        if (d.THRESH >= 0.0f) continue;
        int low = -1;
        for (int k = 0; k < 7; ++k) {
          if (d.PRODUCTS[0] == set.names[k]) low = k;
        }
        ASSERT_GE(low, 0) << set.names[s] << " " << I;
        ASSERT_LT(low, s);
        // Find the lower species' process that excites this species.
        int k_up = -1;
        float gap = 0.0f;
        for (int k = 2; k <= 13; ++k) {
          XsDescriptor u;
          set.fns[low](1.0f, k, u);
          if (u.PRODUCTS[0] == set.names[s]) {
            k_up = k;
            gap = u.THRESH;
            break;
          }
        }
        ASSERT_GT(k_up, 0) << set.names[s] << " " << I;
        EXPECT_NEAR(gap, -d.THRESH, 1e-6) << set.names[s] << " " << I;
        const double G = (s == 6 && low == 5) ? set.g4d4p : g[low] / g[s];
        for (float E : {0.0f, 0.3f, 2.0f, 20.0f, 300.0f}) {
          const float EE = 0.0001f + E + std::fabs(d.THRESH);
          const double up = call(set.fns[low], EE, k_up);
          const double down = call(set.fns[s], E, I);
          EXPECT_NEAR(g[s] * down * (E + 0.001), g[s] * G * up * EE, 1e-5 * g[s] * G * up * EE + 1e-40)
              << set.names[s] << " process " << I << " at " << E;
        }
        ++checked;
      }
    }
  }
  EXPECT_EQ(checked, 2 * (1 + 2 + 3 + 4 + 5 + 6));
}

}  // namespace
}  // namespace duvo
