// The silicon chlorides: stated figures, the Gryzinski ionisations and their
// descriptors, the tails of the SiCl2 excitations.
#include <gtest/gtest.h>

#include <cmath>

#include "sigmabank/species.h"
#include "xs_cases.h"

namespace duvo {
namespace {

using test::call;
using test::gryzinski_n;
using test::XsCase;

TEST(SiliconChlorides, StatedFiguresAndClosedForms) {
  const XsCase cases[] = {
      {"SiCl4 momentum-transfer peak", sicl4xs, 1, 3.75f, 4.176e-15},
      {"SiCl4 momentum transfer, 1/E beyond 50 eV", sicl4xs, 1, 100.0f, 1.553e-15 / 2},
      {"SiCl3 momentum transfer held below 0.5 eV", sicl3xs, 1, 0.1f, 4.023e-15},
      {"SiCl momentum-transfer peak", siclxs, 1, 0.5f, 6.964e-15},
      {"SiCl2 A1B1 peak", sicl2xs, 4, 8.0f, 2.3e-16},
      {"SiCl2 a3B1, ln(E)/E beyond 50 eV", sicl2xs, 2, 100.0f, 8.7e-19 * 0.5 * std::log(100.0) / std::log(50.0)},
      {"SiCl2 1B1 at its last point", sicl2xs, 8, 50.0f, 1e-16},
      {"SiCl4 ionisation, 10 electrons", sicl4xs, 2, 50.0f, gryzinski_n(50.0, 11.79, 10)},
      {"SiCl3 ionisation, 4 electrons", sicl3xs, 2, 50.0f, gryzinski_n(50.0, 12.0, 4)},
      {"SiCl2 ionisation, 6 electrons", sicl2xs, 9, 30.0f, gryzinski_n(30.0, 10.93, 6)},
      {"SiCl2+ recombination at 0.1 eV", sicl2pxs, 2, 0.1f, 5e-15},
  };
  test::expect_cases(cases);
  // The tables that end in 0 stay 0 beyond 50 eV (3A2 from 40 eV on).
  for (int I : {3, 5, 6}) EXPECT_EQ(call(sicl2xs, 80.0f, I), 0.0f) << I;
  EXPECT_EQ(call(sicl2xs, 45.0f, 3), 0.0f);
}

TEST(SiliconChlorides, IonisationDescriptors) {
  XsDescriptor d = test::stale();
  sicl4xs(30.0f, 2, d);  // SiCl4 -> SiCl2+ + 2 Cl, EBAR its own threshold
  EXPECT_EQ(d.NPROD, 3);
  EXPECT_EQ(d.PRODUCTS[0], "SICL2^");
  EXPECT_EQ(d.PRODUCTS[1], "CL");
  EXPECT_EQ(d.PRODUCTS[2], "CL");
  EXPECT_EQ(d.EBAR, 11.79f);
  EXPECT_EQ(d.ICOLION, 1);
  d = test::stale();
  sicl3xs(30.0f, 2, d);
  EXPECT_EQ(d.EBAR, 10.93f);
  EXPECT_EQ(d.EBION, 12.0f);
  d = test::stale();
  sicl2pxs(1.0f, 2, d);
  EXPECT_EQ(d.XNSCAT, 0.0f);  // left unset by the row: the elastic row's value
  EXPECT_EQ(d.NPROD, 1);
}

}  // namespace
}  // namespace duvo
