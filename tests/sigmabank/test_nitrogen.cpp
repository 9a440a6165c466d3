// Molecular and atomic nitrogen and the nitrogen-family ions. Expected values
// are the stated table points and closed forms, written out here.
#include <gtest/gtest.h>

#include <cmath>

#include "sigmabank/species.h"
#include "xs_cases.h"
#include "sigmabank/xsformulas.h"
#include "sigmabank_state.h"

namespace duvo {
namespace {

using test::call;
using test::lnfall;
using Case = test::XsCase;

double pow15(double r) { return std::sqrt(r) * r; }

// The Tabata forms in double precision, written from their definitions.
double f1(double X, double C1, double C2) { return C1 * 1e-16 * std::pow(X / 0.01361, C2); }
double f2(double X, double C1, double C2, double C3, double C4) {
  return f1(X, C1, C2) / (1.0 + std::pow(X / C3, C2 + C4));
}
double momentum_fit(double E) {  // N20 process 1 before its factors
  const double X = std::max(E, 1e-6) / 1000.0;
  return f1(X, 137, 0.582) / (1.0 + std::pow(X / 0.000401, 0.582 + 0.128) + std::pow(X / 0.00929, 0.582 + 1.545)) +
         f2(X, 1.96e7, 7.82, 0.00237, 5.87);
}
double a3_fit(double E) { return f2((E - 6.17) / 1000.0, 0.397, 0.933, 0.0133, 2.503); }
double ion_fit(double E) {  // N20 process 26
  const double Ek = E / 1000.0, ETHk = 0.0155, Dk = (E - 15.5) / 1000.0;
  return 1e-16 * 0.002639 * std::log(E / 15.5) / (ETHk * Ek * std::pow(1.0 + 0.0469 / Dk, 0.975));
}

TEST(Nitrogen, ProcessesAgainstStatedPointsAndClosedForms) {
  const Case cases[] = {
      {"N2 elastic, stated point", xn2xs, 1, 2.5f, 19e-16},
      {"N2 elastic beyond 1000 eV", xn2xs, 1, 2000.0f, 1e-16 * 0.5},
      {"N2 vib 1 peak", xn2xs, 3, 2.032f, 3.1773e-16},
      {"N2 A3Sigma doubled at its peak", xn2xs, 11, 10.69f, 2e-16 * 0.5274},
      {"N2 A3Sigma beyond 50 eV", xn2xs, 11, 100.0f, 2e-16 * 0.05 * pow15(0.5)},
      {"N2 singlets beyond 299.4 eV", xn2xs, 16, 598.8f, 1e-16 * 0.6245 * pow15(0.5)},
      {"N2 ionisation peak", xn2xs, 17, 110.0f, 8.791e-17 * 2.874},
      {"N2 ionisation beyond 1000 eV", xn2xs, 17, 2000.0f, 8.791e-17 * 1.05 * 1000.0 / 2000.0},
      {"N2 dissociative ionisation, first point", xn2xs, 18, 21.31f, 1.87e-19},
      {"N2 dissociative ionisation, zero up to 21 eV", xn2xs, 18, 21.0f, 0.0},
      {"N2(a') ionisation beyond 101.7 eV", xn2axs, 2, 203.4f, 3.229e-16 * lnfall(101.7, 203.4)},
      {"N2* ionisation at threshold", xn2sxs, 4, 9.33f, 0.0},
      {"N20 momentum below 0.01 eV", xn20xs, 1, 0.001f, momentum_fit(0.01)},
      {"N20 momentum at 1 eV", xn20xs, 1, 1.0f, momentum_fit(1.0)},
      {"N20 momentum, factor 1 at 50 eV", xn20xs, 1, 50.0f, momentum_fit(50.0)},
      {"N20 momentum, factor 5.5 at 500 eV", xn20xs, 1, 500.0f, 5.5 * momentum_fit(500.0)},
      {"N20 A3Sigma at 100 eV", xn20xs, 20, 100.0f, a3_fit(100.0)},
      {"N20 A3Sigma at 800 eV", xn20xs, 20, 800.0f, a3_fit(400.0) * pow15(0.5)},
      {"N20 A3Sigma at its threshold", xn20xs, 20, 6.17f, 0.0},
      {"N20 ionisation at 100 eV", xn20xs, 26, 100.0f, ion_fit(100.0)},
      {"N20 ionisation at 3000 eV", xn20xs, 26, 3000.0f, ion_fit(2000.0) * lnfall(2000.0, 3000.0)},
      {"N20 ionisation at its threshold", xn20xs, 26, 15.5f, 0.0},
      {"N ionisation, table from 25 eV", xnxs, 4, 25.0f, 0.457e-16},
      {"N ionisation below threshold", xnxs, 4, 14.5f, 0.0},
      {"N 4S-2D beyond the table", xnxs, 2, 104.78f, 1e-16 * 0.1016 / 8.0},
      {"N(2D) 2D-2P at its threshold", xnsxs, 3, 1.19f, 0.0},
      {"N(2D) ionisation at its threshold", xnsxs, 4, 12.169f, 0.0},
  };
  test::expect_cases(cases);
  // N ionisation below 25 eV: the Gryzinski form for three electrons, scaled.
  const double u = 24.99 / 14.549, w = (u - 1) / (u + 1);
  const double gry = 3 * 8.79e-17 * std::pow(13.598 / 14.549, 2) * std::pow(w, 1.5) / u *
                     (1 + 2.0 / 3.0 * (1 - 1 / (2 * u)) * std::log(2.7 + std::sqrt(u - 1)));
  EXPECT_NEAR(call(xnxs, 24.99f, 4), 1.63174 * gry, 1e-5 * gry);
}

TEST(Nitrogen, SummedAndBorrowedProcesses) {
  // The rotational process is the sum of the eight vibrational levels, which
  // live between 1.3 and 3.8 eV only.
  for (float E : {0.5f, 1.2f, 1.3f, 1.7f, 2.0f, 2.5f, 3.0f, 3.5f, 3.8f, 4.0f, 10.0f}) {
    float sum = 0.0f;
    for (int I = 3; I <= 10; ++I) sum += call(xn2xs, E, I);
    EXPECT_FLOAT_EQ(call(xn2xs, E, 2), sum) << E;
    EXPECT_FLOAT_EQ(call(xn20xs, E, 2), sum) << E;
    if (E <= 1.3f || E >= 3.8f) {
      EXPECT_EQ(sum, 0.0f) << E;
    }
  }
  EXPECT_GT(call(xn2xs, 2.0f, 2), 0.0f);
  for (float E : {12.0f, 20.0f, 69.29f, 500.0f, 3000.0f}) {
    EXPECT_FLOAT_EQ(call(xn20xs, E, 25), 5.0f * call(xn2xs, E, 16)) << E;
    EXPECT_FLOAT_EQ(call(xn2sxs, E, 5), call(xn20xs, E + 6.17f, 25)) << E;
    EXPECT_FLOAT_EQ(call(xn2vxs, E, 3), call(xn2xs, E, 11) + call(xn2xs, E, 12) + call(xn2xs, E, 13) +
                                            call(xn2xs, E, 14))
        << E;
  }
  // The C3Pi/E3Sigma fit has its second term only above 11.9 eV.
  const float C3[8] = {682.0f, 4.75f, 0.00306f, 3.62f, 1.0f, 1.212f, 0.00617f, 1.529f};
  EXPECT_FLOAT_EQ(call(xn20xs, 11.5f, 24), tabata_sigma3(11.5f, 11.1f, C3));
  EXPECT_GT(call(xn20xs, 12.5f, 24), tabata_sigma3(12.5f, 11.1f, C3));
  EXPECT_EQ(call(xn20xs, 11.1f, 24), 0.0f);
}

TEST(Nitrogen, DeexcitationsAndTheirGuards) {
  // N2V at E = 0: N2 vib 1 at 0.29 eV is 0 (below its table), so 0.
  EXPECT_EQ(call(xn2vxs, 0.0f, 2), 0.0f);
  EXPECT_NEAR(call(xn2vxs, 1.8f, 2), call(xn2xs, 2.09f, 3) * 2.09 / 1.8, 1e-5 * call(xn2xs, 2.09f, 3));
  // N2* to the ground state divides by E itself: finite (0) at E = 0.
  EXPECT_EQ(call(xn2sxs, 0.0f, 3), 0.0f);
  EXPECT_NEAR(call(xn2sxs, 5.0f, 3), call(xn2xs, 11.17f, 11) * 11.17 / 5.0, 1e-5 * call(xn2sxs, 5.0f, 3));
  // N2* to N2V: E' = E + 0.29 + 5.88 divided by E + 0.29.
  EXPECT_NEAR(call(xn2sxs, 1.0f, 2), call(xn2xs, 7.17f, 11) * 7.17 / 1.29, 1e-5 * call(xn2sxs, 1.0f, 2));
  // N2(a') at E = 0 is finite through its guard.
  const float a0 = call(xn2axs, 0.0f, 3);
  EXPECT_TRUE(std::isfinite(a0));
  EXPECT_NEAR(a0, call(xn2xs, 8.4f, 11) * 8.4 / 0.001, 1e-5 * a0);
  EXPECT_GT(a0, 0.0f);
  // N(2D) to N(4S): 0 at E = 0 (the excitation on its threshold), then
  // detailed balance with the guard 0.001.
  EXPECT_EQ(call(xnsxs, 0.0f, 2), 0.0f);
  EXPECT_NEAR(call(xnsxs, 1.0f, 2), call(xnxs, 3.38f, 2) * 3.38 / 1.001, 1e-5 * call(xnsxs, 1.0f, 2));
  // N20V: 1.301 eV is added although detailed balance with the 0.289 eV
  // threshold would need 0.289 eV (the process is kept as defined).
  EXPECT_NEAR(call(xn20vxs, 0.0f, 2), call(xn20xs, 1.301f, 3) * 1.301 / 1e-10, 1e-5 * call(xn20vxs, 0.0f, 2));
  EXPECT_NEAR(call(xn20sxs, 1.0f, 3), call(xn20xs, 7.171f, 20) * 7.171 / 1.001, 1e-5 * call(xn20sxs, 1.0f, 3));
}

TEST(Nitrogen, BorrowingStatesReportTheirOwnDescriptors) {
  struct Row {
    SpeciesXsFn fn;
    int I;
    const char* title;
    const char* product;
    int ispcol;
    float thresh;
  };
  const Row rows[] = {
      {xn2vxs, 2, "N2V-SUPER", "N2", 874, -0.29f},          {xn2vxs, 4, "N2V-IONIZATION", "N2^", 876, 15.5f},
      {xn2sxs, 5, "N+N Shifted N2-Singlets", "N", 3383, 6.08f}, {xn2axs, 3, "N2AP1S-SUPERELASTIC", "N2", 2748, -8.4f},
      {xn20vxs, 2, "N20V-SUPER", "N20", 2947, -0.289f},     {xnsxs, 2, "N 2D-4S", "N", 1083, -2.38f},
  };
  for (const auto& r : rows) {
    XsDescriptor d;
    r.fn(20.0f, r.I, d);
    EXPECT_EQ(d.TITLE, r.title);
    EXPECT_EQ(d.PRODUCTS[0], r.product);
    EXPECT_EQ(d.ISPCOL, r.ispcol);
    EXPECT_EQ(d.THRESH, r.thresh);
  }
  XsDescriptor d;
  xn2vxs(30.0f, 1, d);
  EXPECT_EQ(d.IUNK, 0);  // the ground state's elastic scattering model stays its own
  xn2xs(30.0f, 1, d);
  EXPECT_EQ(d.IUNK, 8);
  xnsxs(3.0f, 2, d);
  EXPECT_EQ(d.XNSCAT, 1.5f);
}

TEST(Nitrogen, TabataPartialTerms) {
  // At X = C3 the denominator of f2 is 2.
  for (float C2 : {0.933f, -0.328f, 4.75f}) {
    EXPECT_FLOAT_EQ(tabata_f2(0.0133f, 0.397f, C2, 0.0133f, 2.503f), 0.5f * tabata_f1(0.0133f, 0.397f, C2));
  }
  EXPECT_NEAR(tabata_f1(0.01361f, 2.0f, 0.7f), 2e-16, 1e-22);
  // Finite far above the fitted range.
  EXPECT_TRUE(std::isfinite(call(xn20xs, 2e6f, 1)));
}

// Reference points of the published sets (ionisation of N2 at 100 eV).
TEST(NitrogenPhysics, IonisationAt100eVMatchesPublishedSets) {
  const float x = call(xn2xs, 100.0f, 17);
  // Phelps set, N2+ plus N2+(B2Sigma): 2.344e-16 + 1.74e-17 = 2.52e-16 cm^2
  // (Phelps and Pitchford, Phys. Rev. A 31, 2932 (1985), LXCat).
  EXPECT_NEAR(x / 2.52e-16, 1.0, 0.05);
  // Biagi (MAGBOLTZ 8.97, LXCat): 2.48e-16 cm^2.
  EXPECT_NEAR(x / 2.48e-16, 1.0, 0.05);
}

TEST(NitrogenIons, CoulombAndRecombinationLaws) {
  const WorkDeb saved = workdeb;
  const SpeciesXsFn ions[] = {xnpxs, xn2pxs, xn3pxs, xn4pxs, xnopxs, xn2opxs, xnhpxs, xnh2pxs, xnh3pxs, xnh4pxs};
  const float E = 2.0f;
  const double b2 = 5.17e-15 / 4.0;
  for (SpeciesXsFn fn : ions) {
    workdeb.DEBYE2 = static_cast<float>(b2);
    EXPECT_NEAR(call(fn, E, 1), 12.56636 * b2 * std::log(std::sqrt(2.0)), 1e-5 * b2);
    workdeb.DEBYE2 = 0.0f;
    EXPECT_EQ(call(fn, E, 1), 0.0f);
    EXPECT_EQ(call(fn, 0.0f, 1), 0.0f);
    const float r0 = call(fn, 0.0f, 2);  // held finite at E = 0
    EXPECT_TRUE(std::isfinite(r0) && r0 >= 0.0f);
    XsDescriptor d;
    EXPECT_EQ(fn(1.0f, 3, d), 0.0f);
    EXPECT_EQ(d.EBAR, 0.0f);
  }
  workdeb.TEDEB = 3.0f;
  const Case laws[] = {
      {"N+", xnpxs, 2, 0.5f, 7.2e-21 / 0.5},
      {"N2+ at 0.1 eV", xn2pxs, 2, 0.1f, 5e-15},
      {"N2+ at 1 eV", xn2pxs, 2, 1.0f, 5e-15 * std::pow(0.1, 1.15)},
      {"N4+", xn4pxs, 2, 1.0f, 3.9e-14 * std::pow(0.1, 1.15)},
      {"NO+", xnopxs, 2, 0.2f, 2.5e-15 * 0.5},
      {"N2O+", xn2opxs, 2, 0.5f, 9e-16 * std::pow(3.0, 0.11) / 0.5},
      {"NH+ below 0.05 eV", xnhpxs, 2, 0.04f, 1.5e-14},
      {"NH2+ above 0.05 eV", xnh2pxs, 2, 0.1f, 4.5e-15},
      {"NH3+ at 0.09 eV", xnh3pxs, 2, 0.09f, 1.55e-14 * 0.07 / 0.09},
      {"NH3+ above 0.09 eV", xnh3pxs, 2, 0.09001f, 3.25e-15 * 0.2 / 0.09001},
      {"NH4+ at 0.5 eV", xnh4pxs, 2, 0.5f, 5.4e-15 * std::pow(0.2, 1.4)},
      {"NH4+ above 0.5 eV", xnh4pxs, 2, 0.50001f, 2.5e-16 * std::pow(0.5 / 0.50001, 3.43)},
  };
  test::expect_cases(laws);
  // N2O+ doubles when E halves; without electrons it has none.
  EXPECT_FLOAT_EQ(call(xn2opxs, 0.25f, 2), 2.0f * call(xn2opxs, 0.5f, 2));
  workdeb.TEDEB = 0.0f;
  EXPECT_EQ(call(xn2opxs, 0.5f, 2), 0.0f);
  workdeb.TEDEB = -1.0f;
  EXPECT_EQ(call(xn2opxs, 0.5f, 2), 0.0f);
  XsDescriptor d;
  xn3pxs(1.0f, 2, d);
  EXPECT_EQ(d.NPROD, 2);
  EXPECT_EQ(d.PRODUCTS[0], "N2");
  EXPECT_EQ(d.PRODUCTS[1], "N");
  EXPECT_EQ(d.ICOLION, -1);
  xnpxs(1.0f, 2, d);
  EXPECT_EQ(d.NPROD, 1);
  EXPECT_EQ(d.THRESH, 1.0e-4f);
  workdeb = saved;
}

}  // namespace
}  // namespace duvo
