// Atomic and molecular hydrogen and their ions: the analytic forms of the
// atom against their closed forms and against a published atomic-hydrogen
// set, the de-excitations by detailed balance, the low-energy laws of the
// molecular ions and the continuations above their tables.
#include <gtest/gtest.h>

#include <cmath>

#include "sigmabank/species.h"
#include "sigmabank/xsec_tables.h"
#include "sigmabank_state.h"
#include "xs_cases.h"

namespace duvo {
namespace {

using test::call;
using Case = test::XsCase;
namespace t = xsec_tables;

// The atom's forms in double precision, written from their definitions.
double elastic_poly(double E) {
  const double x = 0.5927 * std::sqrt(std::max(E, 0.001));
  return (39.48 + 44.96 * x - 258.3 * x * x + 341 * std::pow(x, 3) - 189.3 * std::pow(x, 4) + 38.19 * std::pow(x, 5)) *
         1e-16;
}
double drawin(double E, double ET, double F, double BETA) {
  const double u = E / ET;
  return std::pow(13.605 / ET, 2) * 3.519e-16 * F * (u - 1) * std::log(1.25 * BETA * u) / (u * u);
}
double vriens_one(double E, double EJ) {
  const double u = E / EJ;
  return 650 / (EJ * EJ) * 1e-16 / u * std::pow((u - 1) / (u + 1), 1.5) *
         (1 + 2.0 / 3.0 * (1 - std::log(2.7 + std::sqrt(u - 1)) / (2 * u)));
}
double ground_ion(double E) {
  const double u = E / 13.56;
  return 2.34e-16 * (u - 1) * std::log(1.25 * u) / (u * u);
}

TEST(Hydrogen, AtomAgainstItsForms) {
  const Case cases[] = {
      {"elastic at 0 (energy clamped at 0.001 eV)", hxs, 1, 0.0f, elastic_poly(0.001)},
      {"elastic at 0.0005 eV", hxs, 1, 0.0005f, elastic_poly(0.001)},
      {"elastic at 0.001 eV", hxs, 1, 0.001f, elastic_poly(0.001)},
      {"elastic at 8 eV (polynomial)", hxs, 1, 8.0f, elastic_poly(8.0)},
      {"elastic just above 8 eV (power law)", hxs, 1, 8.001f, 3.068e-15 / std::pow(8.001, 0.819)},
      {"elastic at 100 eV", hxs, 1, 100.0f, 3.068e-15 / std::pow(100.0, 0.819)},
      {"H > H* at 30 eV", hxs, 2, 30.0f, drawin(30, 10.09, 0.4162, 1.25)},
      {"H > H** at 50 eV", hxs, 3, 50.0f, drawin(50, 11.96, 0.0791, 1.77)},
      {"H > H*** at 12.71 eV (threshold)", hxs, 4, 12.71f, 0.0},
      {"H > H+ at 13.56 eV (threshold)", hxs, 5, 13.56f, 0.0},
      {"H > H+ at 20 eV", hxs, 5, 20.0f, ground_ion(20)},
      {"H* elastic is the atom's", hsxs, 1, 3.0f, elastic_poly(3.0)},
      {"H* > H** at 10 eV", hsxs, 3, 10.0f, drawin(10, 1.87, 0.08, 1.25)},
      {"H*** > H^ at 1 eV (Vriens, one shell)", hsssxs, 5, 1.0f, vriens_one(1.0, 0.85)},
      {"H2* > H2^ at 20 eV", h2sxs, 3, 20.0f, vriens_one(20.0, 6.63)},
  };
  test::expect_cases(cases);
  // The statement's figures: 4.02e-15, 6.04e-16 at 8 eV, 5.59e-16 just above
  // (a small step down), 3.1e-17 at 20 eV.
  EXPECT_NEAR(call(hxs, 0.0f, 1), 4.02e-15, 0.01e-15);
  EXPECT_NEAR(call(hxs, 8.0f, 1), 6.04e-16, 0.01e-16);
  EXPECT_NEAR(call(hxs, 8.0001f, 1), 5.59e-16, 0.01e-16);
  EXPECT_NEAR(call(hxs, 20.0f, 5), 3.1e-17, 0.05e-17);
  // The ionisation descriptors are set below the threshold too.
  XsDescriptor d;
  EXPECT_EQ(hxs(13.56f, 5, d), 0.0f);
  EXPECT_EQ(d.ICOLION, 1);
  EXPECT_EQ(d.EBAR, 12.0f);
  EXPECT_EQ(d.EBION, 13.56f);
  EXPECT_EQ(d.ISPCOL, 29);
  EXPECT_EQ(hsssxs(0.5f, 5, d), 0.0f);
  EXPECT_EQ(d.EBION, 0.85f);
}

// Reference points of the Morgan atomic-hydrogen set (W.L. Morgan, Kinema
// Research & Software; www.lxcat.net/Morgan, as held in shared/data), in cm^2.
TEST(Hydrogen, AtomAgainstThePublishedSet) {
  struct Point {
    float E;
    double morgan;
  };
  // Ionisation H -> H+ from 20 to 100 eV: within 20 %.
  for (const Point p : {Point{20, 2.97e-17}, {25, 4.33e-17}, {30, 5.09e-17}, {40, 5.85e-17}, {50, 6.2e-17},
                        {70, 6.06e-17}, {100, 5.49e-17}}) {
    EXPECT_NEAR(call(hxs, p.E, 5) / p.morgan, 1.0, 0.20) << p.E;
  }
  // n = 2 excitation, 2s + 2p, from 15 to 200 eV: within 35 %.
  for (const Point p : {Point{15, 5.153e-17}, {20, 6.0298e-17}, {30, 6.8966e-17}, {45, 7.0878e-17},
                        {70, 6.611e-17}, {100, 5.8609e-17}, {200, 4.1338e-17}}) {
    EXPECT_NEAR(call(hxs, p.E, 2) / p.morgan, 1.0, 0.35) << p.E;
  }
  // Elastic momentum transfer near zero energy (3.94e-15 at 0 and 3.91e-15
  // at 0.1 eV in the set): within 5 % at 0.001 eV.
  EXPECT_NEAR(call(hxs, 0.001f, 1) / 3.94e-15, 1.0, 0.05);
}

TEST(Hydrogen, DeexcitationsByDetailedBalance) {
  // sigma(E) = sigma_up(E + dE) (E + dE) / (E + 0.001), the lower state's
  // excitation evaluated at the raised energy.
  const test::XsDown downs[] = {
      {"H* > H", hsxs, 2, hxs, 2, 10.09f},     {"H** > H", hssxs, 2, hxs, 3, 11.96f},
      {"H** > H*", hssxs, 3, hsxs, 3, 1.87f},  {"H*** > H", hsssxs, 2, hxs, 4, 12.71f},
      {"H*** > H*", hsssxs, 3, hsxs, 4, 2.62f}, {"H*** > H**", hsssxs, 4, hssxs, 4, 0.75f},
      {"H2* > H2", h2sxs, 2, h2xs, 6, 8.8f},
  };
  test::expect_downward(downs, 0.0f, {0.5f, 3.0f, 20.0f});
  // At E = 0 the lower excitation sits on its threshold: 0; just above 0 it is
  // finite thanks to the guard.
  EXPECT_EQ(call(hsxs, 0.0f, 2), 0.0f);
  EXPECT_GT(call(hsxs, 0.01f, 2), 0.0f);
  EXPECT_TRUE(std::isfinite(call(hsxs, 0.01f, 2)));
  // "H2*" returns to "H2": nothing once E + 8.8 passes the table's last point
  // (0 at 89.47 eV).
  EXPECT_GT(call(h2sxs, 70.0f, 2), 0.0f);
  EXPECT_EQ(call(h2sxs, 80.67f, 2), 0.0f);
  EXPECT_EQ(call(h2sxs, 200.0f, 2), 0.0f);
}

TEST(Hydrogen, MoleculeTablesWeightsAndEnds) {
  const auto& mt = t::H2_MT_X;
  const Case cases[] = {
      {"elastic, 0.85 of the table at its first point", h2xs, 1, t::H2_MT_E[0], 0.85 * mt[0]},
      {"elastic, held above the table", h2xs, 1, 5000.0f, 0.85 * mt.back()},
      {"c3Pi, 0.464 of the table at a table point", h2xs, 7, t::H2_C3P_E[10], 0.464 * t::H2_C3P_X[10]},
      {"dissociation through B, 0.995 of the table, held", h2xs, 11, 2000.0f, 0.995 * t::H2_B1S_X.back()},
      {"ionisation held above 947.3 eV", h2xs, 9, 3000.0f, 2.393e-17},
      {"Balmer alpha held above 400.9 eV", h2xs, 10, 1000.0f, 3.655e-19},
      {"rotation 0-2 above its table (ends in 0)", h2xs, 2, 50.0f, 0.0},
      {"b3Sigma above its table (ends in 0)", h2xs, 6, 100.0f, 0.0},
      {"H2* elastic is H2's", h2sxs, 1, 2.0f, call(h2xs, 2.0f, 1)},
  };
  test::expect_cases(cases);
  XsDescriptor d;
  h2xs(1.0f, 1, d);
  EXPECT_EQ(d.IUNK, 7);
  EXPECT_EQ(d.XNSCAT, 0.0f);
  h2xs(1.0f, 4, d);
  EXPECT_EQ(d.IUNK, 0);
  EXPECT_EQ(d.XNSCAT, 2.0f);
  h2xs(20.0f, 9, d);
  EXPECT_EQ(d.EBAR, 8.3f);
  EXPECT_EQ(d.EBION, 15.425f);
  h2sxs(8.0f, 3, d);
  EXPECT_EQ(d.ICOLION, 1);
  EXPECT_EQ(d.EBION, 6.63f);
}

TEST(Hydrogen, IonsLowEnergyLawsAndContinuations) {
  const WorkDeb saved = workdeb;
  workdeb.DEBYE2 = 1e-6f;
  const Case cases[] = {
      {"H2+ > H+ + H at 0: 1.3 x 102e-17", h2pxs, 2, 0.0f, 1.326e-15},
      {"H2+ > H+ + H at 3.45 eV", h2pxs, 2, 3.45f, 1.02e-15},
      {"H2+ > H+ + H halfway down", h2pxs, 2, 1.725f, 1.02e-15 * 1.15},
      {"H2+ > H+ + H above 715 eV", h2pxs, 2, 1430.0f, 4e-17 * 0.5},
      {"H2+ > H + H at 0: 223e-17 x 0.33/0.01", h2pxs, 3, 0.0f, 223e-17 * 0.33 / 0.01},
      {"H2+ > H + H at 0.33 eV", h2pxs, 3, 0.33f, 223e-17 * 0.33 / 0.34},
      {"H2+ > H + H above 4.01 eV", h2pxs, 3, 8.02f, 19e-17 * 0.5},
      {"H2+ > H+ + H- above 3.831 eV", h2pxs, 4, 7.662f, 1e-18 * 0.5},
      {"H3+ > H+ + H above 611 eV", h3pxs, 2, 1222.0f, 29.9e-17 * 0.5},
      {"H3+ > H + H2 below 0.38 eV", h3pxs, 3, 0.1f, 238e-17 * 0.38 / 0.11},
      {"H3+ > H2 + H above 1.284 eV", h3pxs, 4, 2.568f, 2.868e-18 * 0.25},
      {"H3+ > H + H + H above 1.284 eV", h3pxs, 5, 2.568f, 7.17e-18 * 0.25},
      {"H3+ > H^ + H + H below 17.8 eV", h3pxs, 6, 17.0f, 0.0},
      {"H3+ > H^ + H + H above 928.9 eV", h3pxs, 6, 1857.8f, 3.849e-18 * test::lnfall(928.9, 1857.8)},
      {"H- detachment above 458.8 eV", hmxs, 2, 917.6f, 4.297e-16 * test::lnfall(458.8, 917.6)},
      {"H+ recombination at 0.01 eV", hpxs, 2, 0.01f, 9.45e-19},
      {"H+ recombination at 1 eV", hpxs, 2, 1.0f, 9.45e-21},
  };
  test::expect_cases(cases);
  // E = 0: the Coulomb rows give 0 and the recombination stays finite.
  for (SpeciesXsFn fn : {hpxs, hmxs, h2pxs, h3pxs}) EXPECT_EQ(call(fn, 0.0f, 1), 0.0f);
  EXPECT_TRUE(std::isfinite(call(hpxs, 0.0f, 2)));
  XsDescriptor d;
  hmxs(1.0f, 1, d);
  EXPECT_EQ(d.XNSCAT, 0.5f);
  hmxs(10.0f, 2, d);
  EXPECT_EQ(d.ICOLION, 1);
  EXPECT_EQ(d.EBAR, 0.0f);
  hpxs(1.0f, 1, d);
  EXPECT_EQ(d.XNSCAT, 0.0f);
  h3pxs(1.0f, 5, d);
  EXPECT_EQ(d.NPROD, 3);
  EXPECT_EQ(d.PRODUCTS[2], "H");
  EXPECT_EQ(d.ICOLION, -1);
  workdeb = saved;
}

}  // namespace
}  // namespace duvo
