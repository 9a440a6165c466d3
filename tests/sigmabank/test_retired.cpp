// Retired cross-section sets: descriptors of their processes and no cross
// section (the old C2F4 set: its tables with their continuations); none is
// reachable through the dispatcher.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "sigmabank/sigmabank.h"
#include "sigmabank/species.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {
namespace {

TEST(RetiredSets, DescriptorsAndZeroCrossSections) {
  struct Case {
    SpeciesXsFn fn;
    int nproc;
  };
  const Case cases[] = {{arxs_old, 4},   {h2oxs_old, 8},  {acl2xs, 7},           {c2h2xs_old, 8},
                        {bcl3xs_old, 9}, {bf3xs_old, 7},  {xnf3axs_original, 9}, {tr_cl2xs, 7},
                        {tr_clxs, 10},   {tr_clsxs, 1},   {tr_clmxs, 2}};
  for (const auto& c : cases) {
    for (int I = 1; I <= c.nproc; ++I) {
      for (float E : {0.0f, 1e-10f, 15.0f, 5000.0f}) {
        XsDescriptor d;
        EXPECT_EQ(c.fn(E, I, d), 0.0f);
        EXPECT_FALSE(d.TITLE.is_blank());
        EXPECT_GE(d.NPROD, 1);
        EXPECT_LE(d.NPROD, 3);
        EXPECT_EQ(d.IUNK, (c.fn == arxs_old && I == 1) ? 6 : 0);
        EXPECT_EQ(d.XLIFE, 1e10f);
      }
    }
    XsDescriptor d;
    EXPECT_EQ(c.fn(10.0f, c.nproc + 1, d), 0.0f);
    EXPECT_TRUE(d.TITLE.is_blank());
  }
  XsDescriptor d;
  bcl3xs_old(1.0f, 9, d);
  EXPECT_EQ(d.ICOLION, 1);
  EXPECT_EQ(d.EBAR, 15.0f);
  EXPECT_EQ(d.EBION, 12.03f);
  EXPECT_EQ(d.NPROD, 2);
  EXPECT_EQ(d.PRODUCTS[0], "BCL2^");
  EXPECT_EQ(d.PRODUCTS[1], "CL");
  xnf3axs_original(1.0f, 5, d);
  EXPECT_EQ(d.NPROD, 3);
  EXPECT_EQ(d.PRODUCTS[2], "F");
  arxs_old(1.0f, 4, d);
  EXPECT_EQ(d.EBAR, 10.0f);
  EXPECT_EQ(d.EBION, 16.0f);
  tr_clmxs(1.0f, 2, d);
  EXPECT_EQ(d.TITLE, "CL- DETTACHMENT");
  EXPECT_EQ(d.XNSCAT, 5.0f);
}

TEST(RetiredSets, NoNameRoutesToThem) {
  // The current functions answer for these species; the retired process
  // lists are not reachable by name.
  for (const auto& r : xsection_routes()) {
    const std::string n(r.name);
    EXPECT_TRUE(r.fn != arxs_old && r.fn != h2oxs_old && r.fn != acl2xs && r.fn != tr_clxs && r.fn != c2f4xs_old)
        << n;
  }
}

// ------------------------------------------------------------- old C2F4 set
namespace t = xsec_tables;

struct C2f4Process {
  const char* title;
  const char* products[2];
  int nprod;
  int ispcol;
  float thresh;
  float xnscat;
  int icolion;
  float ebar;
  float ebion;
  std::span<const float> e;
  std::span<const float> x;
};

const C2f4Process kC2f4[9] = {
    {"C2F4-MOM TRANSF", {"C2F4"}, 1, 999, 0.0f, 0.1f, 0, 0.0f, 0.0f, t::C2F4OLD_EMT_E, t::C2F4OLD_EMT_X},
    {"C2F4-VIB 1", {"C2F4"}, 1, 999, 0.089f, 2.0f, 0, 0.0f, 0.0f, t::C2F4OLD_EV1_E, t::C2F4OLD_EV1_X},
    {"C2F4-VIB 2", {"C2F4"}, 1, 999, 0.1387f, 2.0f, 0, 0.0f, 0.0f, t::C2F4OLD_EV2_E, t::C2F4OLD_EV2_X},
    {"C2F4-VIB 3", {"C2F4"}, 1, 999, 0.155f, 3.0f, 0, 0.0f, 0.0f, t::C2F4OLD_EV3_E, t::C2F4OLD_EV3_X},
    {"C2F4-ATT", {"F-", "C2F3"}, 2, 832, 2.494f, 0.5f, -1, 0.0f, 0.0f, t::C2F4OLD_EAT_E, t::C2F4OLD_EAT_X},
    {"C2F4-ELEC 1", {"C2F4"}, 1, 999, 7.2f, 2.5f, 0, 0.0f, 0.0f, t::C2F4OLD_EE1_E, t::C2F4OLD_EE1_X},
    {"C2F4-ELEC 2", {"C2F4"}, 1, 999, 11.1f, 3.5f, 0, 0.0f, 0.0f, t::C2F4OLD_EE2_E, t::C2F4OLD_EE2_X},
    {"C2F4-NEUT DISS", {"CF2", "CF2"}, 2, 537, 12.3f, 3.5f, 0, 0.0f, 0.0f, t::C2F4OLD_EDN_E, t::C2F4OLD_EDN_X},
    {"C2F4-ION", {"CF2^", "CF2"}, 2, 831, 14.2f, 4.5f, 1, 12.0f, 14.2f, t::C2F4OLD_EION_E, t::C2F4OLD_EION_X},
};

TEST(RetiredC2f4, DescriptorsOfEveryProcess) {
  for (int I = 1; I <= 9; ++I) {
    const C2f4Process& p = kC2f4[I - 1];
    SCOPED_TRACE(p.title);
    for (float E : {1e-10f, 50.0f}) {
      XsDescriptor d;
      c2f4xs_old(E, I, d);
      EXPECT_EQ(d.TITLE, p.title);
      EXPECT_EQ(d.NPROD, p.nprod);
      EXPECT_EQ(d.PRODUCTS[0], p.products[0]);
      if (p.nprod == 2) {
        EXPECT_EQ(d.PRODUCTS[1], p.products[1]);
      }
      EXPECT_EQ(d.ISPCOL, p.ispcol);
      EXPECT_EQ(d.THRESH, p.thresh);
      EXPECT_EQ(d.XNSCAT, p.xnscat);
      EXPECT_EQ(d.ICOLION, p.icolion);
      EXPECT_EQ(d.EBAR, p.ebar);
      EXPECT_EQ(d.EBION, p.ebion);
      EXPECT_EQ(d.XLIFE, 1e10f);
      EXPECT_EQ(d.IUNK, 0);
    }
  }
  // A process number it does not serve: 0, the neutral descriptor (nothing of
  // the previous call left behind) with XNSCAT 2.
  for (int I : {0, 10}) {
    XsDescriptor d;
    c2f4xs_old(1.0f, 9, d);
    EXPECT_EQ(c2f4xs_old(20.0f, I, d), 0.0f);
    EXPECT_EQ(d.XNSCAT, 2.0f);
    EXPECT_TRUE(d.TITLE.is_blank());
    EXPECT_EQ(d.ICOLION, 0);
    EXPECT_EQ(d.THRESH, 0.0f);
    EXPECT_EQ(d.EBAR, 0.0f);
    EXPECT_EQ(d.ISPCOL, 0);
  }
}

TEST(RetiredC2f4, TablesHaveTheirCountsAndRanges) {
  struct Grid {
    int n;
    float e1, en;
  };
  const Grid grids[9] = {{142, 0.001001f, 1001.0f}, {122, 0.089f, 25.54f}, {143, 0.1387f, 433.8f},
                         {164, 0.153f, 1004.0f},    {87, 2.494f, 5.65f},   {144, 7.2f, 24.56f},
                         {107, 11.1f, 1007.0f},     {119, 12.3f, 1007.0f}, {134, 14.2f, 1010.0f}};
  for (int k = 0; k < 9; ++k) {
    SCOPED_TRACE(kC2f4[k].title);
    EXPECT_EQ(kC2f4[k].e.size(), static_cast<std::size_t>(grids[k].n));
    EXPECT_EQ(kC2f4[k].e.front(), grids[k].e1);
    EXPECT_EQ(kC2f4[k].e.back(), grids[k].en);
  }
}

TEST(RetiredC2f4, EachProcessInterpolatesItsOwnTable) {
  for (int I = 1; I <= 9; ++I) {
    const C2f4Process& p = kC2f4[I - 1];
    SCOPED_TRACE(p.title);
    XsDescriptor d;
    for (std::size_t k = 0; k < p.e.size(); ++k) {
      EXPECT_EQ(c2f4xs_old(p.e[k], I, d), p.x[k]) << "point " << k + 1;
    }
    // Halfway between two points: the mean of their values.
    const std::size_t k = p.e.size() / 2;
    const float mid = 0.5f * (p.e[k] + p.e[k + 1]);
    EXPECT_NEAR(c2f4xs_old(mid, I, d), 0.5f * (p.x[k] + p.x[k + 1]), 1e-5f * p.x[k]);
    // Below the first point: the first value (0 for the inelastic processes).
    EXPECT_EQ(c2f4xs_old(0.5f * p.e.front(), I, d), p.x.front());
    if (I > 1) {
      EXPECT_EQ(c2f4xs_old(p.thresh * 0.999f, I, d), 0.0f);
      EXPECT_GT(c2f4xs_old(p.thresh * 1.01f, I, d), 0.0f);
    }
  }
  XsDescriptor d;
  EXPECT_EQ(c2f4xs_old(0.154f, 4, d), 0.0f);  // between the first point 0.153 eV and the threshold
}

TEST(RetiredC2f4, TailsAboveTheTables) {
  XsDescriptor d;
  // Momentum transfer falls as 1/E^2: a quarter at twice the last energy.
  const float mt_last = t::C2F4OLD_EMT_X.back();
  EXPECT_EQ(c2f4xs_old(2002.0f, 1, d), 0.25f * mt_last);
  EXPECT_GT(mt_last, 0.0f);
  // Attachment and the first electronic excitation keep their last value.
  for (float E : {5.66f, 6.0f, 100.0f, 1e4f}) {
    EXPECT_EQ(c2f4xs_old(E, 5, d), t::C2F4OLD_EAT_X.back()) << E;
    EXPECT_EQ(c2f4xs_old(E + 20.0f, 6, d), t::C2F4OLD_EE1_X.back()) << E;
  }
  EXPECT_GT(t::C2F4OLD_EAT_X.back(), 0.0f);
  // Vibrations fall as 1/E; excitation, dissociation and ionisation as ln(E)/E.
  for (int I = 2; I <= 9; ++I) {
    if (I == 5 || I == 6) continue;
    const C2f4Process& p = kC2f4[I - 1];
    SCOPED_TRACE(p.title);
    const double en = p.e.back();
    const double sn = p.x.back();
    for (double f : {1.5, 4.0}) {
      const double E = en * f;
      const double want = I <= 4 ? sn / f : sn / f * std::log(E) / std::log(en);
      EXPECT_NEAR(c2f4xs_old(static_cast<float>(E), I, d), want, 1e-5 * want) << E;
    }
    // Continuous at the last point.
    EXPECT_NEAR(c2f4xs_old(p.e.back() * 1.0001f, I, d), sn, 2e-4 * sn);
  }
}

TEST(RetiredC2f4, FiniteNonNegativeOverTheWholeRange) {
  for (int I = 1; I <= 9; ++I) {
    SCOPED_TRACE(kC2f4[I - 1].title);
    XsDescriptor d;
    EXPECT_EQ(c2f4xs_old(0.0f, I, d), kC2f4[I - 1].x.front());
    for (float E = 1e-4f; E <= 1e4f; E *= 1.01f) {
      const float s = c2f4xs_old(E, I, d);
      ASSERT_TRUE(std::isfinite(s) && s >= 0.0f) << "E = " << E << ": " << s;
    }
    EXPECT_TRUE(std::isfinite(c2f4xs_old(1e4f, I, d)));
  }
}

TEST(RetiredC2f4, ShapesOfTheirPhysicalKind) {
  // Where each constructed curve has its maximum, against the kind of process.
  auto peak_energy = [](const C2f4Process& p) {
    return p.e[std::max_element(p.x.begin(), p.x.end()) - p.x.begin()];
  };
  // Vibrations: peaked just above their thresholds.
  for (int I = 2; I <= 4; ++I) EXPECT_LT(peak_energy(kC2f4[I - 1]), 2.0f * kC2f4[I - 1].thresh) << I;
  // Attachment: one resonance inside its range, rising to it and falling after.
  const auto& at = kC2f4[4];
  const auto pk = std::max_element(at.x.begin(), at.x.end()) - at.x.begin();
  EXPECT_TRUE(std::is_sorted(at.x.begin(), at.x.begin() + pk + 1));
  EXPECT_TRUE(std::is_sorted(at.x.rbegin(), at.x.rend() - pk));
  EXPECT_GT(pk, 0);
  EXPECT_LT(pk, static_cast<long>(at.x.size()) - 1);
  // Electronic excitation, dissociation and ionisation: broad maxima a few
  // times the threshold.
  for (int I = 7; I <= 9; ++I) {
    const float r = peak_energy(kC2f4[I - 1]) / kC2f4[I - 1].thresh;
    EXPECT_GT(r, 2.0f) << I;
    EXPECT_LT(r, 8.0f) << I;
  }
  // Momentum transfer: the largest cross section of the set at a few eV.
  const float mt_peak = *std::max_element(kC2f4[0].x.begin(), kC2f4[0].x.end());
  for (int I = 2; I <= 9; ++I) {
    EXPECT_GT(mt_peak, *std::max_element(kC2f4[I - 1].x.begin(), kC2f4[I - 1].x.end())) << I;
  }
}

}  // namespace
}  // namespace duvo
