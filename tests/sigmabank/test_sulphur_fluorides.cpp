// SF6, its fragments and the sulphur atom: held attachments, the splits of
// the excitation and ionisation tables, the vibrational-level sums, the
// sulphur ionisation form, and the thermal attachment rate of SF6 against
// its published value.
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

TEST(SulphurHexafluoride, StatedFiguresAndTails) {
  const XsCase cases[] = {
      {"SF6- attachment held above 0.4 eV", sf6xs, 3, 1.0f, 1e-18},
      {"SF6- attachment at its first point", sf6xs, 3, 0.0001f, 7617e-16},
      {"SF5- attachment held above 1.9 eV", sf6xs, 4, 5.0f, 5e-19},
      {"SF5- attachment at 0.1 eV", sf6xs, 4, 0.1f, 1.85e-16},
      {"F- attachment (1e-18 scale) held above 15 eV", sf6xs, 5, 40.0f, 3e-19},
      {"F- attachment peak at 5 eV", sf6xs, 5, 5.0f, 4.39e-18},
      {"momentum transfer held below 2.75 eV", sf6xs, 1, 0.5f, 16e-16},
      {"momentum transfer falls as (700/E)^2", sf4xs, 1, 1400.0f, 0.66e-16 / 4},
      {"vibrational excitation just above threshold", sf6xs, 6, 0.09f, 1.9e-16},
      {"SF5 ionisation: half its table at the peak", sf5xs, 3, 100.0f, 2.7e-16},
      {"SF4 ionisation peak", sf4xs, 3, 135.0f, 6.425e-16},
      {"SF ionisation, ln(E)/E beyond 200 eV", sfxs, 3, 400.0f,
       3.848e-16 * 0.5 * std::log(400.0) / std::log(200.0)},
      {"SF2 dissociation: twice the curve at its peak", sf2xs, 2, 11.43f, 2 * 0.1638e-16},
      {"SF4 dissociation: the weighted levels at 25 eV", sf4xs, 2, 25.0f,
       1e-16 * (0.01664 + 0.96078944 * 0.1759 + 0.9231163 * 0.3197 + 0.9048374 * 0.3567 + 0.88692045 * 0.3756)},
  };
  test::expect_cases(cases);
}

TEST(SulphurHexafluoride, SplitRowsSumToTheirTables) {
  for (float E : {12.0f, 25.0f, 150.0f, 200.0f, 300.0f, 450.0f, 2000.0f}) {
    // Rows 2 and 8 share the excitation table (SF5 row 2 reads it unscaled).
    const double exc = double(call(sf6xs, E, 2)) + call(sf6xs, E, 8);
    EXPECT_NEAR(exc, call(sf5xs, E, 2), 1e-6 * exc + 1e-30) << E;
    EXPECT_NEAR(call(sf6xs, E, 7) / 3.52, call(sf6xs, E, 9) / 0.93, 1e-6 * call(sf6xs, E, 7)) << E;
    EXPECT_EQ(call(sf5xs, E, 3), call(sf5xs, E, 4)) << E;
  }
  const double ion150 = double(call(sf6xs, 150.0f, 7)) + call(sf6xs, 150.0f, 9);
  EXPECT_NEAR(ion150, 6.97e-16, 1e-6 * ion150);
  const double ion600 = double(call(sf6xs, 600.0f, 7)) + call(sf6xs, 600.0f, 9);
  const double want600 = 6.09e-16 * 0.5 * std::log(600.0) / std::log(300.0);
  EXPECT_NEAR(ion600, want600, 1e-5 * want600);
}

TEST(SulphurHexafluoride, DissociationSumsAreContinuousAtTheirTableEnds) {
  const test::TableEnd ends[] = {
      {"SF4", sf4xs, 2, t::SF4_EDISV0_E}, {"SF3", sf3xs, 2, t::SF3_EDISV0_E},
      {"SF2", sf2xs, 2, t::SF2_EDISV0_E}, {"SF", sfxs, 2, t::SF_EDISV0_E},
      {"SF6 excitation", sf6xs, 2, t::SF6_EELEC1_E}, {"SF6 ionisation", sf6xs, 7, t::SF6_EION_E},
  };
  test::expect_continuous_ends(ends);
}

TEST(SulphurAtom, IonisationIsFourTimesTheTableThenTheBetheForm) {
  EXPECT_EQ(call(sxs, 13.618f, 2), 0.0f);
  EXPECT_EQ(call(sxs, 5.0f, 2), 0.0f);
  EXPECT_NEAR(call(sxs, 100.0f, 2), 4 * 1.33e-16, 1e-6 * 4 * 1.33e-16);
  const double bethe = 4 * (1.32e-14 * std::log(2000.0) - 4.31e-14) / 2000.0;
  EXPECT_NEAR(call(sxs, 2000.0f, 2), bethe, 1e-5 * bethe);
  // The form meets the table at 1000 eV.
  EXPECT_NEAR(call(sxs, 1000.5f, 2), call(sxs, 1000.0f, 2), 2e-3 * call(sxs, 1000.0f, 2));
  EXPECT_NEAR(call(sxs, 0.1f, 1), 4.206e-16, 1e-6 * 4.206e-16);
  EXPECT_NEAR(call(sxs, 5000.0f, 1), 5.417e-17, 1e-6 * 5.417e-17);
  XsDescriptor d = test::stale();
  sxs(50.0f, 2, d);
  EXPECT_EQ(d.EBAR, 15.0f);
  EXPECT_EQ(d.EBION, 13.618f);
  EXPECT_EQ(d.XNSCAT, 0.5f);
}

// The attachment rate coefficient of SF6 (rows 3 to 5) in a Maxwellian of
// kT = 0.0259 eV lies within a factor 2 of the published 300 K value
// 2.3e-7 cm^3/s (Christophorou and Olthoff, J. Phys. Chem. Ref. Data 29, 267
// (2000)).
TEST(SulphurHexafluoride, ThermalAttachmentRateMatchesThePublishedValue) {
  const double kT = 0.0259, me = 9.10938e-28, eV = 1.602177e-12;
  double rate = 0.0;
  const int n = 40000;
  const double l0 = std::log(1e-7), l1 = std::log(1.0);
  for (int i = 0; i < n; ++i) {
    const double E = std::exp(l0 + (l1 - l0) * (i + 0.5) / n);
    const double dE = E * (l1 - l0) / n;
    const double s = double(call(sf6xs, float(E), 3)) + call(sf6xs, float(E), 4) + call(sf6xs, float(E), 5);
    const double f = 2.0 / std::sqrt(M_PI) * std::pow(kT, -1.5) * std::sqrt(E) * std::exp(-E / kT);
    rate += s * std::sqrt(2.0 * E * eV / me) * f * dE;
  }
  EXPECT_GT(rate, 2.3e-7 / 2);
  EXPECT_LT(rate, 2.3e-7 * 2);
}

}  // namespace
}  // namespace duvo
