// Molecular oxygen, ozone and atomic oxygen: continuations, the chained
// de-excitations of the metastables, the high-energy forms of the atom and
// reference points of the published sets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "sigmabank/species.h"
#include "xs_cases.h"
#include "sigmabank/xsformulas.h"
#include "sigmabank_state.h"

namespace duvo {
namespace {

using test::call;
using test::lnfall;
using Case = test::XsCase;

TEST(Oxygen, ProcessesAgainstStatedPointsAndClosedForms) {
  const Case cases[] = {
      {"O2 momentum at 0 eV", o2xs, 1, 0.0f, 0.35e-16},
      {"O2 momentum peak", o2xs, 1, 15.0f, 8.8e-16},
      {"O2 momentum beyond 100 eV", o2xs, 1, 200.0f, 6.5e-16 / 2.0},
      {"O2 vib 1 peak", o2xs, 4, 0.57f, 1.85e-16},
      {"O2 dissociative ionisation peak", o2xs, 18, 140.0f, 1.026e-16},
      {"O2+ recombination", o2pxs, 2, 0.1f, 2.25e-15},
      {"O2- detachment below 4 eV", o2mxs, 2, 3.9f, 0.0},
      {"O2- detachment peak", o2mxs, 2, 37.6f, 9.095e-16},
      {"O3 momentum", o3xs, 1, 0.0f, 1.0e-14},
      {"O3 momentum", o3xs, 1, 5000.0f, 1.0e-14},
      {"O3 attachment to O- peak", o3xs, 2, 1.35f, 0.275e-16},
      {"O3 dissociation, stated point", o3xs, 4, 1.5f, 6.367e-18},
      {"O3 dissociation peak", o3xs, 4, 5.0f, 2.123e-17},
      {"O3 dissociation at 100 eV", o3xs, 4, 100.0f, 0.0},
      {"O3 dissociation above 100 eV", o3xs, 4, 300.0f, 0.0},
      {"O3 ionisation at 100 eV", o3xs, 5, 100.0f, 9.94e-17},
      {"O momentum below its table", oxs, 1, 0.5f, 4.206e-16},
      {"O momentum peak", oxs, 1, 4.577f, 7.471e-16},
      {"O 1D peak", oxs, 2, 6.0f, 0.283e-16},
      {"O 1D at 400 eV", oxs, 2, 400.0f, 6.25e-21},
      {"O 1S at 400 eV", oxs, 3, 400.0f, 6400.0 / 6.4e7 * 1e-16},
      {"O 3s 5S0 at 400 eV", oxs, 4, 400.0f, 38800.0 / 6.4e7 * 1e-18},
      {"O 3s 3S0 at 400 eV", oxs, 5, 400.0f, (329.0 * std::log(400.0) - 869.0) * 1e-18 / 400.0},
      {"O 3p 5P at 400 eV", oxs, 6, 400.0f, 18100.0 / 6.4e7 * 1e-18},
      {"O 3p 3P at 400 eV", oxs, 7, 400.0f, 110.0 / 400.0 * 1e-18},
      {"O ionisation peak", oxs, 8, 100.0f, 1.33e-16},
      {"O ionisation at 2000 eV", oxs, 8, 2000.0f, (1.32e-14 * std::log(2000.0) - 4.31e-14) / 2000.0},
      {"O- detachment beyond its table", omxs, 2, 628.2f, 1.449e-17 / 2.0},
      {"O(1D) ionisation at its threshold", osxs, 3, 11.651f, 0.0},
      {"O(1S) ionisation at its threshold", o1sxs, 3, 9.428f, 0.0},
      {"O2* to O2*1S at its threshold", o2sdxs, 10, 0.65f, 0.0},
  };
  test::expect_cases(cases);
  // The forms above 200 eV meet the tables at 200 eV (the table keeps the
  // last value there).
  for (int I = 2; I <= 7; ++I) {
    EXPECT_NEAR(call(oxs, 200.001f, I) / call(oxs, 200.0f, I), 1.0, 2e-3) << I;
  }
  // Continuations: ln(E)/E for process 14, nothing above 100 eV for 2 to 13.
  EXPECT_NEAR(call(o2xs, 1000.0f, 14), call(o2xs, 100.0f, 14) * 0.1 * std::log(1000.0) / std::log(100.0),
              1e-5 * call(o2xs, 1000.0f, 14));
  for (int I = 2; I <= 13; ++I) EXPECT_EQ(call(o2xs, 150.0f, I), 0.0f) << I;
}

TEST(Oxygen, IonisationLessItsDissociativePart) {
  for (float E : {12.0f, 14.0f, 16.9f, 17.5f, 30.0f, 100.0f, 140.0f, 1000.0f, 5000.0f}) {
    const float s16 = call(o2xs, E, 16), s18 = call(o2xs, E, 18);
    EXPECT_GE(s16, 0.0f) << E;
    if (E < 17.0f) {
      EXPECT_EQ(s18, 0.0f) << E;
    }
  }
  EXPECT_EQ(call(o2xs, 12.06f, 16), 0.0f);
  EXPECT_NEAR(call(o2xs, 100.0f, 16) + call(o2xs, 100.0f, 18), 2.9e-16, 1e-21);
}

TEST(Oxygen, ExcitedMoleculesBorrowAndDeexcite) {
  // O2V to O2 by detailed balance with the 0.001 eV guard.
  EXPECT_NEAR(call(o2vxs, 0.01f, 4), call(o2xs, 0.2f, 4) * 0.2 / 0.011, 1e-5 * call(o2vxs, 0.01f, 4) + 1e-30);
  // Its singlet-delta excitation at 0.787 eV reads the ground-state table at
  // 0.977 eV, where it is 0.
  EXPECT_EQ(call(o2vxs, 0.787f, 5), 0.0f);
  // Shifted by the excitation energy, scaled by (T_k / THRESH)^2.
  const double s = 12.06 / 11.083;
  EXPECT_NEAR(call(o2sdxs, 50.0f, 16), call(o2xs, 50.977f, 16) * s * s, 1e-5 * call(o2sdxs, 50.0f, 16));
  const double a = 3.5 / 2.85;
  EXPECT_NEAR(call(o2ssxs, 5.0f, 2), call(o2sdxs, 5.65f, 2) * a * a, 1e-5 * call(o2ssxs, 5.0f, 2) + 1e-30);
  // The chain O2*1S -> O2V -> O2: o2vxs process 6 at 2.437 eV is o2xs
  // process 9 at 2.627 eV scaled by (1.627/1.437)^2.
  const double c = 1.627 / 1.437;
  const double v6 = call(o2xs, 2.627f, 9) * c * c;
  EXPECT_GT(v6, 0.0);
  EXPECT_NEAR(call(o2vxs, 2.437f, 6), v6, 1e-5 * v6);
  EXPECT_NEAR(call(o2ssxs, 1.0f, 19), v6 * 2.437 / 1.001, 1e-5 * v6 * 2.437);
  // Same-energy borrowing of the vibrational levels; own descriptors.
  XsDescriptor d;
  EXPECT_EQ(o2sdxs(1.03f, 6, d), call(o2xs, 1.03f, 6));
  EXPECT_EQ(d.TITLE, "O2*-VIB 3");
  EXPECT_EQ(d.ISPCOL, 2062);
  o2ssxs(1.0f, 19, d);
  EXPECT_EQ(d.XNSCAT, 1.5f);
  EXPECT_EQ(d.THRESH, -1.437f);
}

TEST(Oxygen, ExcitedAtomsDeexciteWithTheSquareRootOfTheEnergyRatio) {
  EXPECT_NEAR(call(osxs, 3.0f, 2), call(oxs, 4.967f, 2) * std::sqrt(4.967 / 3.001), 1e-5 * call(osxs, 3.0f, 2));
  EXPECT_NEAR(call(ossssxs, 2.0f, 2), call(oxs, 12.73f, 6) * std::sqrt(12.73 / 2.001),
              1e-5 * call(ossssxs, 2.0f, 2));
  // O(1S) uses the plain ratio instead.
  EXPECT_NEAR(call(o1sxs, 3.0f, 2), call(oxs, 7.19f, 3) * 7.19 / 3.001, 1e-5 * call(o1sxs, 3.0f, 2));
  // Ionisation of the levels from their own binding energy.
  XsDescriptor d;
  EXPECT_EQ(osssxs(20.0f, 3, d), vriens(20.0f, 4.108f, 1.0f));
  EXPECT_EQ(d.EBION, 4.108f);
  EXPECT_EQ(d.ISPCOL, 2483);
  EXPECT_EQ(o1sxs(20.0f, 3, d), gryzinski(20.0f, 9.428f, 1));
  EXPECT_EQ(d.XNSCAT, 3.0f);
  // The ozone ion pair changes no electron number; "O^" has special number 0.
  o3xs(50.0f, 6, d);
  EXPECT_EQ(d.ICOLION, 0);
  EXPECT_EQ(d.NPROD, 3);
  opxs(1.0f, 1, d);
  EXPECT_EQ(d.ISPCOL, 0);
  EXPECT_EQ(d.TITLE, "O+ -ELASTIC");
}

// Reference points of the IST-Lisbon set (L.L. Alves, J. Phys. Conf. Series
// 565, 012007 (2014), www.lxcat.net) and of Itikawa, J. Phys. Chem. Ref.
// Data 38, 1 (2009) as compiled in the Phelps/IST sets.
TEST(OxygenPhysics, FollowsThePublishedSets) {
  // O2 total ionisation at 100 eV: IST-Lisbon 3.0e-16 cm^2.
  EXPECT_NEAR((call(o2xs, 100.0f, 16) + call(o2xs, 100.0f, 18)) / 3.0e-16, 1.0, 0.05);
  // Dissociative attachment peaks between 6.4 and 7.2 eV at (1.4-1.6)e-18
  // cm^2 (IST-Lisbon 1.56e-18 at 7.0 eV; Itikawa 1.41e-18 at 6.5 eV).
  float best = 0.0f, at = 0.0f;
  for (float E = 4.0f; E <= 12.0f; E += 0.01f) {
    const float x = call(o2xs, E, 2);
    if (x > best) {
      best = x;
      at = E;
    }
  }
  EXPECT_GE(at, 6.4f);
  EXPECT_LE(at, 7.2f);
  EXPECT_GE(best, 1.4e-18f);
  EXPECT_LE(best, 1.6e-18f);
  // Between the stated points: O2 momentum transfer, O(1D) excitation and
  // H2O+ production against IST-Lisbon.
  struct Ref {
    const char* what;
    SpeciesXsFn fn;
    int I;
    float E;
    double ist;
  };
  const Ref refs[] = {
      {"O2 momentum", o2xs, 1, 1.0f, 7.2e-16},  {"O2 momentum", o2xs, 1, 5.0f, 5.6e-16},
      {"O2 momentum", o2xs, 1, 10.0f, 8.0e-16}, {"O2 momentum", o2xs, 1, 50.0f, 7.7e-16},
      {"O(1D)", oxs, 2, 3.0f, 1.54e-17},        {"O(1D)", oxs, 2, 10.0f, 2.28e-17},
      {"O(1D)", oxs, 2, 20.0f, 1.12e-17},       {"O(1D)", oxs, 2, 50.0f, 2.02e-18},
      {"H2O+", h2oxs, 10, 20.0f, 4.11e-17},     {"H2O+", h2oxs, 10, 50.0f, 1.18e-16},
      {"H2O+", h2oxs, 10, 200.0f, 1.12e-16},    {"H2O+", h2oxs, 10, 500.0f, 6.96e-17},
  };
  for (const auto& r : refs) {
    const double ratio = call(r.fn, r.E, r.I) / r.ist;
    std::printf("  %-12s %7.1f eV  ratio to IST-Lisbon %.4f\n", r.what, r.E, ratio);
    EXPECT_NEAR(ratio, 1.0, 0.05) << r.what << " " << r.E;
  }
}

TEST(OxygenIons, CoulombMomentumTransferOfTheNegativeIons) {
  const WorkDeb saved = workdeb;
  workdeb.DEBYE2 = 1e-3f;
  for (SpeciesXsFn fn : {o2pxs, o2mxs, o3mxs, opxs, omxs}) {
    EXPECT_EQ(call(fn, 3.0f, 1), coulomb_momentum_xs(3.0f));
    EXPECT_EQ(call(fn, 0.0f, 1), 0.0f);
  }
  XsDescriptor d;
  EXPECT_EQ(o3mxs(3.0f, 2, d), 0.0f);  // one process only
  EXPECT_EQ(d.NPROD, 0);
  workdeb = saved;
}

}  // namespace
}  // namespace duvo
