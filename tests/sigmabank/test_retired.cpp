// Retired cross-section sets: descriptors of their processes and no cross
// section; none is reachable through the dispatcher.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "sigmabank/sigmabank.h"
#include "sigmabank/species.h"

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
    EXPECT_TRUE(r.fn != arxs_old && r.fn != h2oxs_old && r.fn != acl2xs && r.fn != tr_clxs) << n;
  }
}

}  // namespace
}  // namespace duvo
