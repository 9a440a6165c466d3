// Bromine: rows borrowed from chlorine at shifted energies, the excited
// atom, the ions, and Br2 with its own attachment and ionisation tables.
#include <gtest/gtest.h>

#include <cmath>

#include "sigmabank/species.h"
#include "sigmabank/xsformulas.h"
#include "sigmabank_state.h"
#include "xs_cases.h"

namespace duvo {
namespace {

using test::call;

TEST(Bromine, AtomStartsEachChlorineRowAtTheBromineThreshold) {
  // Row I of "BR" at its threshold plus x is row I of "CL" at the chlorine
  // threshold plus x.
  const float br[10] = {0.0f, 7.9f, 8.3f, 8.6f, 10.6f, 10.7f, 11.4f, 0.0f, 0.0f, 11.8f};
  const float cl[10] = {0.0f, 8.9f, 10.4f, 10.9f, 11.8f, 12.0f, 12.4f, 0.0f, 0.0f, 12.99f};
  for (int I : {2, 3, 4, 5, 6, 7, 10}) {
    XsDescriptor d;
    EXPECT_EQ(brxs(br[I - 1] - 0.01f, I, d), 0.0f) << I;
    EXPECT_EQ(d.THRESH, br[I - 1]);
    for (float x : {0.5f, 5.0f, 80.0f}) {
      const float b = call(brxs, br[I - 1] + x, I), c = call(clxs, cl[I - 1] + x, I);
      EXPECT_NEAR(b, c, 1e-4f * c) << I << " +" << x;
      EXPECT_GT(c, 0.0f);
    }
  }
  EXPECT_EQ(call(brxs, 7.9f, 2), call(clxs, 8.9f, 2));
  EXPECT_EQ(call(brxs, 3.0f, 1), call(clxs, 3.0f, 1));
  XsDescriptor d;
  for (int I : {8, 9}) {
    EXPECT_EQ(brxs(20.0f, I, d), 0.0f);
    EXPECT_EQ(d.THRESH, 0.0f);
    EXPECT_EQ(d.XNSCAT, 0.0f);
  }
  brxs(30.0f, 10, d);
  EXPECT_EQ(d.ICOLION, 1);
  EXPECT_EQ(d.EBAR, 0.0f);
  EXPECT_EQ(d.EBION, 0.0f);
  EXPECT_EQ(d.TITLE, "BR-IONIZATION");
  EXPECT_EQ(d.ISPCOL, 1015);
}

TEST(Bromine, ExcitedAtomAndIons) {
  XsDescriptor d;
  EXPECT_EQ(brsxs(4.09f, 1, d), 0.0f);
  EXPECT_EQ(d.ICOLION, 1);
  EXPECT_EQ(d.EBAR, 12.0f);  // at every energy
  EXPECT_EQ(d.EBION, 4.09f);
  EXPECT_EQ(d.THRESH, 4.09f);
  EXPECT_EQ(d.XNSCAT, 2.5f);
  EXPECT_EQ(d.TITLE, "BR* > BR^");
  EXPECT_EQ(d.ISPCOL, 1035);
  EXPECT_EQ(d.PRODUCTS[0], "BR^");
  // 3.885677e-15 is 650e-16 / 4.09^2: the Vriens form of the 4s chlorine level.
  for (float E : {5.0f, 8.18f, 60.0f}) {
    EXPECT_NEAR(brsxs(E, 1, d), vriens(E, 4.09f, 1.0f), 2e-6 * vriens(E, 4.09f, 1.0f)) << E;
    EXPECT_EQ(brsxs(E, 1, d), call(clsxs_old, E, 1));
  }
  clsxs_old(8.0f, 1, d);
  EXPECT_EQ(d.TITLE, "CL* > CL^");
  EXPECT_EQ(d.ISPCOL, 785);
  const WorkDeb saved = workdeb;
  workdeb.DEBYE2 = 552000.0f * 3.0f / 1e10f;
  for (int I : {1, 2}) {
    for (float E : {0.5f, 3.7f, 300.0f}) {
      XsDescriptor b, c;
      EXPECT_EQ(brpxs(E, I, b), clpxs(E, I, c));
      EXPECT_EQ(b.THRESH, c.THRESH);
      EXPECT_EQ(b.XNSCAT, c.XNSCAT);
      EXPECT_EQ(b.ICOLION, c.ICOLION);
      EXPECT_EQ(brmxs(E, I, b), clmxs(E, I, c));
      EXPECT_EQ(b.EBION, c.EBION);
      EXPECT_EQ(b.NPROD, 1);
    }
  }
  brmxs(10.0f, 2, d);
  EXPECT_EQ(d.TITLE, "BR- DETTACHMENT");
  EXPECT_EQ(d.PRODUCTS[0], "BR");
  EXPECT_EQ(d.ISPCOL, 1039);
  EXPECT_EQ(d.ICOLION, 1);
  brpxs(1.0f, 2, d);
  EXPECT_EQ(d.PRODUCTS[0], "BR");
  EXPECT_EQ(d.ISPCOL, 1037);
  EXPECT_EQ(brpxs(1.0f, 3, d), 0.0f);
  EXPECT_EQ(d.NPROD, 0);
  workdeb = saved;
}

TEST(Bromine, MoleculeTablesAndLevel) {
  XsDescriptor d;
  // Ionisation: 0 below 10.52 eV, a straight ramp to 0.203e-16 at 10.8 eV,
  // the table, then 1/E beyond 98 eV.
  EXPECT_EQ(br2xs(10.51f, 9, d), 0.0f);
  EXPECT_NEAR(br2xs(10.66f, 9, d), 0.5 * 0.203e-16, 1e-5 * 0.203e-16);
  EXPECT_FLOAT_EQ(br2xs(10.8f, 9, d), 0.203e-16f);
  EXPECT_FLOAT_EQ(br2xs(74.0f, 9, d), 10.3e-16f);
  EXPECT_NEAR(br2xs(196.0f, 9, d), 10.2e-16 / 2.0, 1e-5 * 5.1e-16);
  // Attachment: held below 0.0999 eV, E^-5 ln E beyond 9.8 eV, continuous.
  EXPECT_FLOAT_EQ(br2xs(0.01f, 2, d), 16.4e-16f);
  EXPECT_FLOAT_EQ(br2xs(0.251f, 2, d), 7.63e-16f);
  const double at20 = 0.181e-16 * std::pow(9.8 / 20.0, 5.0) * std::log(20.0) / std::log(9.8);
  EXPECT_NEAR(br2xs(20.0f, 2, d), at20, 2e-5 * at20);
  EXPECT_NEAR(br2xs(9.8001f, 2, d), br2xs(9.8f, 2, d), 1e-4 * 0.181e-16);
  // Borrowed rows of Cl2.
  for (int I : {1, 4, 5, 6, 7, 8}) EXPECT_EQ(call(br2xs, 12.0f, I), call(cl20xs, 12.0f, I)) << I;
  EXPECT_EQ(call(br2xs, 2.0f, 3), call(cl20xs, 2.0f + 0.03f, 2));
  // "BR2V": the levels' rows 0.04 eV up; the de-excitation by detailed
  // balance with "BR2" row 3, which at E = 0 is "CL20" row 2 at 0.0701 eV.
  EXPECT_NEAR(call(br2vxs, 0.0f, 3), call(cl20xs, 0.0701f, 2) * 40.1, 1e-4 * call(br2vxs, 0.0f, 3));
  EXPECT_GT(call(br2vxs, 0.0f, 3), 0.0f);
  for (float E : {0.0f, 0.5f, 3.0f}) {
    const float EP = E + 0.0401f;
    const double up = call(br2xs, EP, 3);
    EXPECT_NEAR(call(br2vxs, E, 3) * (E + 0.001), up * EP, 2e-5 * up * EP) << E;
  }
  for (int I = 4; I <= 9; ++I) EXPECT_EQ(call(br2vxs, 20.0f, I), call(br2xs, 20.0f + 0.04f, I)) << I;
  br2vxs(20.0f, 9, d);
  EXPECT_EQ(d.THRESH, 10.48f);
  EXPECT_EQ(d.ICOLION, 1);
  EXPECT_EQ(d.EBAR, 0.0f);
  EXPECT_EQ(br2vxs(10.47f, 9, d), 0.0f);
}

}  // namespace
}  // namespace duvo
