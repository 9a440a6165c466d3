// Water, hydrogen peroxide, hydroxyl and the carbon oxides: log-log lookups,
// the vibrationally excited water, the processes "OH" takes from carbon
// monoxide and the threshold gate of carbon monoxide.
#include <gtest/gtest.h>

#include <cmath>

#include "sigmabank/species.h"
#include "xs_cases.h"
#include "sigmabank/xsec_tables.h"
#include "sigmabank/xsformulas.h"
#include "sigmabank_state.h"

namespace duvo {
namespace {

using test::call;
using test::lnfall;
using Case = test::XsCase;


TEST(WaterCarbon, ProcessesAgainstStatedPointsAndClosedForms) {
  const Case cases[] = {
      {"H2O momentum at its first point", h2oxs, 1, 0.001861f, 430.3e-16},
      {"H2O momentum, stated minimum", h2oxs, 1, 1.989f, 3.975e-16},
      {"H2O momentum at 200 eV", h2oxs, 1, 200.0f, 1e-16 * 0.5},
      {"H2O stretch, half the shared curve at its peak", h2oxs, 2, 0.58f, 0.5 * 2.32e-16},
      {"H2O+ production peak", h2oxs, 10, 80.0f, 1.31e-16},
      {"H2O+ production at 1000 eV", h2oxs, 10, 1000.0f, 0.432e-16},
      {"H2O+ production at 2000 eV", h2oxs, 10, 2000.0f, 0.432e-16 * lnfall(1000.0, 2000.0)},
      // Itikawa and Mason, J. Phys. Chem. Ref. Data 34, 1 (2005): O+ from H2O,
      // 6.95e-18 cm2 at 100 eV; the table's onset lies at the stated 25 eV, not
      // at the data's 19 eV, which lowers it a little there.
      {"O+ production at 100 eV", h2oxs, 12, 100.0f, 6.95e-18, 0.1},
      {"H2O+ recombination", h2opxs, 2, 1.0f, 3.37e-15},
      {"H2O2 momentum", h2o2xs, 1, 7.0f, 5.0e-15},
      {"H2O2 attachment at 0 eV", h2o2xs, 2, 0.0f, 5.62e-18},
      {"H2O2 attachment peak", h2o2xs, 3, 0.5109f, 3.472e-17},
      {"H2O2 attachment at 3 eV", h2o2xs, 2, 3.0f, 0.0},
      {"H2O2 attachment above 3 eV", h2o2xs, 3, 5.0f, 0.0},
      {"OH- detachment beyond its table", ohmxs, 2, 781.6f, 5.835e-16 * lnfall(390.8, 781.6)},
      {"OH ionisation peak", ohxs, 20, 48.09f, 1.594e-16},
      {"OH V1 below 1.0092 eV", ohxs, 2, 1.0f, 0.0},
      {"CO momentum above its table", coxs, 1, 50.0f, 1.0796e-15},
      {"CO momentum peak", coxs, 1, 1.845f, 49.309e-16},
      {"CO A1Pi at its threshold", coxs, 3, 8.4854f, 1e-19},
      {"CO A1Pi just below its threshold", coxs, 3, 8.4853f, 0.0},
      {"CO A3Pi at its threshold", coxs, 10, 6.1433f, 5.733e-17},
      {"CO total excitation below 6.1433 eV", coxs, 20, 5.0f, 0.0},
      {"CO+ X2Sigma peak", coxs, 15, 70.38f, 8.574e-17},
      {"CO2 momentum, stated minimum", co2xs, 1, 1.585f, 4.692e-16},
      {"CO2 vib 4 at 5 eV", co2xs, 5, 5.0f, 0.0},
      {"CO2 ionisation, stated point", co2xs, 13, 87.1f, 3.547e-16},
      {"CO2+ recombination", co2pxs, 2, 1.0f, 3.37e-15},
      {"CO+ recombination", copxs, 2, 1.0f, 2.25e-16},
  };
  test::expect_cases(cases);
  // Beyond their last energy: 1/E for CO, ln(E)/E for CO2 process 12.
  EXPECT_FLOAT_EQ(call(coxs, 2012.8f, 3), 0.5f * call(coxs, 1006.4f, 3));
  EXPECT_NEAR(call(co2xs, 200.0f, 12), call(co2xs, 100.0f, 12) * 0.5 * std::log(200.0) / std::log(100.0),
              1e-5 * call(co2xs, 200.0f, 12));
  // CO2 process 4 has no gate: its table starts at 0.167 eV, below 0.291 eV.
  EXPECT_GT(call(co2xs, 0.25f, 4), 0.0f);
}

TEST(WaterCarbon, WaterLogLogLookupsAndTheirEnds) {
  // Momentum transfer: log-log between two table points.
  const auto& e = xsec_tables::H2O_MT_E;
  const auto& x = xsec_tables::H2O_MT_X;
  const double E = std::sqrt(static_cast<double>(e[4]) * e[5]);
  const double mid = 1e-16 * std::sqrt(static_cast<double>(x[4]) * x[5]);
  EXPECT_NEAR(call(h2oxs, static_cast<float>(E), 1), mid, 1e-4 * mid);
  // The two stretching modes share one curve from 0.53 eV up; the vibrational
  // and attachment tables end with 0.
  for (float E2 : {0.53f, 0.58f, 1.0f, 5.0f, 24.9f}) EXPECT_EQ(call(h2oxs, E2, 2), call(h2oxs, E2, 4)) << E2;
  EXPECT_EQ(call(h2oxs, 25.5f, 2), 0.0f);
  EXPECT_EQ(call(h2oxs, 25.5f, 4), 0.0f);
  EXPECT_EQ(call(h2oxs, 30.5f, 3), 0.0f);
  EXPECT_EQ(call(h2oxs, 10.5f, 5), 0.0f);
  EXPECT_EQ(call(h2oxs, 14.5f, 6), 0.0f);
  EXPECT_EQ(call(h2oxs, 12.5f, 7), 0.0f);
  // "H2OL" is water process by process under its own names.
  for (int I = 1; I <= 14; ++I) {
    for (float E3 : {0.5f, 5.0f, 15.0f, 100.0f, 3000.0f}) {
      XsDescriptor l, w;
      EXPECT_EQ(h2olxs(E3, I, l), h2oxs(E3, I, w)) << I << " " << E3;
      EXPECT_EQ(l.THRESH, w.THRESH);
      EXPECT_EQ(l.NPROD, w.NPROD);
      EXPECT_EQ(l.PRODUCTS[1], w.PRODUCTS[1]);
      EXPECT_EQ(l.EBAR, w.EBAR);
      EXPECT_NE(l.ISPCOL, w.ISPCOL);
    }
  }
  XsDescriptor d;
  h2olxs(20.0f, 10, d);
  EXPECT_EQ(d.TITLE, "H2OL > H2OL^");
  EXPECT_EQ(d.PRODUCTS[0], "H2OL^");
  EXPECT_EQ(h2olxs(20.0f, 15, d), 0.0f);
  EXPECT_EQ(d.NPROD, 0);
}

TEST(WaterCarbon, VibrationallyExcitedWater) {
  // Its three de-excitations carry 1e-10 of their detailed-balance value.
  EXPECT_NEAR(call(h2ovxs, 1.0f, 2), 1e-10 * call(h2oxs, 1.4535f, 2) * 1.4535 / 1.001,
              1e-5 * call(h2ovxs, 1.0f, 2));
  // The averaged de-excitation: the mean of the three excitations at
  // E + 0.0001 + 0.372 eV, times that energy over E + 0.001.
  const double up = call(h2oxs, 1.3721f, 2) + call(h2oxs, 1.3721f, 3) + call(h2oxs, 1.3721f, 4);
  EXPECT_NEAR(call(h2ovxs, 1.0f, 20), up / 3.0 * 1.3721 / 1.001, 1e-5 * up);
  // Processes 5 to 19: water at E + 0.372 eV with the threshold lowered.
  XsDescriptor d;
  EXPECT_EQ(h2ovxs(13.128f, 10, d), 0.0f);
  EXPECT_NEAR(d.THRESH, 13.128f, 1e-5);
  EXPECT_EQ(d.EBION, d.THRESH);
  EXPECT_EQ(d.EBAR, 12.6f);
  for (float E : {6.0f, 20.0f, 200.0f}) EXPECT_EQ(call(h2ovxs, E, 15), call(h2oxs, E + 0.372f, 15)) << E;
}

TEST(WaterCarbon, HydroxylTakesCarbonMonoxideProcesses) {
  for (int I = 1; I <= 14; ++I) {
    for (float E : {1.5f, 9.0f, 12.0f, 40.0f, 2000.0f}) {
      EXPECT_EQ(call(ohxs, E, I), call(coxs, E, I)) << I << " " << E;
    }
  }
  for (int I = 15; I <= 19; ++I) {
    XsDescriptor d;
    EXPECT_EQ(ohxs(1000.0f, I, d), 0.0f) << I;
    EXPECT_EQ(d.ICOLION, 1);
    EXPECT_EQ(d.EBAR, 0.0f);
  }
  // Family values where the functions leave them open.
  XsDescriptor d;
  ohxs(30.0f, 4, d);
  EXPECT_EQ(d.XLIFE, 1e10f);
  EXPECT_EQ(d.XNSCAT, 0.5f);
  EXPECT_EQ(d.NPROD, 2);
  coxs(30.0f, 18, d);
  EXPECT_EQ(d.XLIFE, 1e10f);
  EXPECT_EQ(d.XNSCAT, 0.5f);
}

TEST(WaterCarbon, CarbonMonoxideGateKeepsTheRowDescriptors) {
  // Below the threshold the cross section is 0 but the descriptor is the
  // process's own, as above it.
  for (int I : {4, 15, 18, 20}) {
    XsDescriptor below, above;
    EXPECT_EQ(coxs(1.0f, I, below), 0.0f) << I;
    coxs(500.0f, I, above);
    EXPECT_EQ(below.EBION, above.EBION) << I;
    EXPECT_EQ(below.NPROD, above.NPROD) << I;
    EXPECT_EQ(below.ICOLION, above.ICOLION) << I;
    EXPECT_EQ(below.TITLE, above.TITLE) << I;
  }
  // The total excitation at 7 eV: the A3Pi lookup plus the first values of
  // the ten other tables, which all start above 7 eV (1e-19 cm^2 each).
  EXPECT_NEAR(call(coxs, 7.0f, 20), call(coxs, 7.0f, 10) + 10 * 1e-19, 1e-22);
  EXPECT_EQ(call(coxs, 7.0f, 3), 0.0f);
}

TEST(WaterCarbon, IonsHaveTheCoulombProcess) {
  const WorkDeb saved = workdeb;
  workdeb.DEBYE2 = 1e-3f;
  for (SpeciesXsFn fn : {h2opxs, ohmxs, co2pxs, copxs}) {
    EXPECT_EQ(call(fn, 3.0f, 1), coulomb_momentum_xs(3.0f));
    EXPECT_TRUE(std::isfinite(call(fn, 0.0f, 2)));
  }
  XsDescriptor d;
  ohmxs(3.0f, 1, d);
  EXPECT_EQ(d.XNSCAT, 0.5f);
  ohmxs(30.0f, 2, d);
  EXPECT_EQ(d.EBION, 0.0f);
  EXPECT_EQ(d.XNSCAT, 2.0f);
  copxs(1.0f, 2, d);
  EXPECT_EQ(d.ISPCOL, 999);
  workdeb = saved;
}

}  // namespace
}  // namespace duvo
