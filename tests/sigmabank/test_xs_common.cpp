// The forms the species functions share: continuation beyond a table,
// borrowed and superelastic processes, the ions' Coulomb and recombination
// processes and the descriptor of a process row. Expected values are the
// closed forms evaluated here in double precision.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "sigmabank/xs_common.h"
#include "sigmabank_state.h"

namespace duvo {
namespace {

// A lower state whose excitation is 1e-16 (E - 2) cm^2 above 2 eV and which
// writes a descriptor of its own, so a leak into the caller shows.
float lower_state(float E, int I, XsDescriptor& d) {
  set_process(d, "LOWER-EXCITATION", "LOWER*", 4242);
  d.THRESH = 2.0f;
  d.XNSCAT = 9.0f;
  d.ICOLION = 1;
  d.EBAR = 5.0f;
  d.EBION = 2.0f;
  d.NPROD = 3;
  return E > 2.0f ? 1e-16f * static_cast<float>(I) * (E - 2.0f) : 0.0f;
}
double lower_ref(double E) { return E > 2.0 ? 1e-16 * (E - 2.0) : 0.0; }

TEST(CommonForms, ContinuationBeyondTheLastPoint) {
  const std::array<float, 3> e{1.0f, 5.0f, 10.0f};
  const std::array<float, 3> x{0.0f, 6.0f, 4.0f};
  const std::array<float, 3> ends_in_zero{0.0f, 6.0f, 0.0f};
  struct Case {
    Tail tail;
    float E;
    double expected;
  };
  const Case cases[] = {
      {Tail::Clamp, 40.0f, 4.0},
      {Tail::Zero, 40.0f, 0.0},
      {Tail::InvE, 40.0f, 1.0},
      {Tail::Sqrt, 40.0f, 2.0},
      {Tail::Pow15, 40.0f, 0.5},
      {Tail::Cube, 20.0f, 0.5},
      {Tail::Fourth, 20.0f, 0.25},
      {Tail::LnE, 40.0f, 4.0 * (std::log(40.0) / 40.0) / (std::log(10.0) / 10.0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.tail));
    EXPECT_NEAR(xs_table(c.E, e, x, c.tail), c.expected, 1e-6 * c.expected + 1e-12);
    // The factor on its own, as a summed process applies it.
    EXPECT_NEAR(4.0f * falloff(c.tail, 10.0f, c.E), c.expected, 1e-6 * c.expected + 1e-12);
    // At the last point itself no factor; inside, the plain interpolation.
    EXPECT_EQ(xs_table(10.0f, e, x, c.tail), 4.0f);
    EXPECT_EQ(falloff(c.tail, 10.0f, 10.0f), 1.0f);
    EXPECT_EQ(xs_table(7.5f, e, x, c.tail), 5.0f);
    // A table that ends in 0 gives 0 above its end whatever the factor.
    EXPECT_EQ(xs_table(100.0f, e, ends_in_zero, c.tail), 0.0f);
  }
}

TEST(CommonForms, BorrowedProcessesKeepTheCallersDescriptor) {
  constexpr XsRow rows[] = {{"OWN-PROCESS", "OWN", 17, 1.5f, 0.5f}};
  XsDescriptor d;
  ASSERT_TRUE(xs_start(1, d, rows));
  const XsDescriptor before = d;
  EXPECT_NEAR(borrowed(lower_state, 1, 7.0f), 5e-16, 1e-22);
  // Shifted by 0.5 eV and scaled by (3/2.5)^2.
  EXPECT_NEAR(borrowed_scaled(lower_state, 1, 6.5f, 0.5f, 3.0f, 2.5f), 5e-16 * 1.44, 1e-21);
  EXPECT_NEAR(superelastic(lower_state, 1, 1.0f, 3.0f, 0.001f), lower_ref(4.0) * 4.0 / 1.001, 1e-21);
  EXPECT_EQ(d.TITLE, before.TITLE);
  EXPECT_EQ(d.PRODUCTS[0], before.PRODUCTS[0]);
  EXPECT_EQ(d.ISPCOL, 17);
  EXPECT_EQ(d.THRESH, 1.5f);
  EXPECT_EQ(d.XNSCAT, 0.5f);
  EXPECT_EQ(d.ICOLION, 0);
  EXPECT_EQ(d.EBAR, 0.0f);
  EXPECT_EQ(d.NPROD, 1);
}

TEST(CommonForms, SuperelasticDetailedBalanceAndItsGuard) {
  struct Case {
    float E, D, g;
    double expected;
  };
  const Case cases[] = {
      {0.0f, 3.0f, 1e-10f, lower_ref(3.0) * 3.0 / 1e-10},  // finite at E = 0 through the guard
      {0.0f, 2.0f, 1e-10f, 0.0},                           // upward process on its threshold
      {0.5f, 3.0f, 0.001f, lower_ref(3.5) * 3.5 / 0.501},
      {10.0f, 0.5f, 0.29f, lower_ref(10.5) * 10.5 / 10.29},
  };
  for (const auto& c : cases) {
    const float s = superelastic(lower_state, 1, c.E, c.D, c.g);
    EXPECT_TRUE(std::isfinite(s));
    EXPECT_NEAR(s, c.expected, 1e-6 * c.expected) << c.E << " " << c.D << " " << c.g;
  }
  // The energy may be raised by more than the gap (E + D + 0.0001 and the like).
  EXPECT_NEAR(superelastic_at(lower_state, 1, 1.0f + 3.0001f, 1.0f, 0.001f), lower_ref(4.0001) * 4.0001 / 1.001,
              1e-21);
  // Without a guard (E'/E): 0 where the upward process is 0, never NaN.
  EXPECT_EQ(downward_over_e(lower_state, 1, 0.0f, 2.0f, 1.0f), 0.0f);
  EXPECT_NEAR(downward_over_e(lower_state, 1, 1.0f, 3.0f, 1.0f), lower_ref(4.0) * 4.0, 1e-21);
}

TEST(CommonForms, RecombinationPowerLaws) {
  struct Case {
    float A, E0, p, E;
    double expected;
  };
  const Case cases[] = {
      {5e-15f, 0.1f, 1.15f, 0.1f, 5e-15},
      {5e-15f, 0.1f, 1.15f, 1.0f, 5e-15 * std::pow(0.1, 1.15)},
      {2.25e-15f, 0.1f, 1.0f, 1.0f, 2.25e-16},
      {3.37e-15f, 1.0f, 1.0f, 2.0f, 1.685e-15},
      {5.4e-15f, 0.1f, 1.4f, 0.5f, 5.4e-15 * std::pow(0.2, 1.4)},
      {2.5e-16f, 0.5f, 3.43f, 1.0f, 2.5e-16 * std::pow(0.5, 3.43)},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(power_law_xs(c.A, c.E0, c.p, c.E), c.expected, 1e-5 * c.expected) << c.A << " " << c.E;
  }
  // At E = 0 the law is held finite (E taken no lower than 1e-10 eV).
  for (float p : {1.0f, 1.15f, 1.4f}) {
    const float x0 = power_law_xs(5e-15f, 0.1f, p, 0.0f);
    EXPECT_TRUE(std::isfinite(x0) && x0 > 0.0f) << p;
    EXPECT_EQ(x0, power_law_xs(5e-15f, 0.1f, p, 1e-10f));
    EXPECT_GT(x0, power_law_xs(5e-15f, 0.1f, p, 1e-6f));
  }
}

float test_recombination(float E, int I) { return I == 2 ? power_law_xs(5e-15f, 0.1f, 1.15f, E) : 0.0f; }

TEST(CommonForms, IonCoulombAndRecombinationProcesses) {
  const WorkDeb saved = workdeb;
  constexpr XsRow rows[] = {{"X2+ -ELASTIC", "X2^", 11, 0.0f, 0.0f},
                            {"X2+ -RECOMBINATION", "X", 12, 0.001f, 0.0f, "X", {}, -1}};
  XsDescriptor d;
  // With the square of the Debye length equal to b2 the logarithm is ln sqrt(2).
  const float E = 4.0f;
  const double b2 = 5.17e-15 / 16.0;
  workdeb.DEBYE2 = static_cast<float>(b2);
  EXPECT_NEAR(xs_ion(E, 1, d, rows, test_recombination), 12.56636 * b2 * std::log(std::sqrt(2.0)), 1e-5 * b2);
  EXPECT_EQ(d.PRODUCTS[0], "X2^");
  EXPECT_EQ(d.NPROD, 1);
  EXPECT_EQ(d.ICOLION, 0);
  // No plasma (L = 0) and E = 0 give 0, never NaN.
  workdeb.DEBYE2 = 0.0f;
  EXPECT_EQ(xs_ion(E, 1, d, rows, test_recombination), 0.0f);
  workdeb.DEBYE2 = 1e-3f;
  EXPECT_EQ(xs_ion(0.0f, 1, d, rows, test_recombination), 0.0f);
  EXPECT_FLOAT_EQ(xs_ion(0.1f, 2, d, rows, test_recombination), 5e-15f);
  EXPECT_EQ(d.ICOLION, -1);
  EXPECT_EQ(d.NPROD, 2);
  EXPECT_EQ(d.PRODUCTS[1], "X");
  EXPECT_EQ(d.THRESH, 0.001f);
  // Beyond the rows: 0 and the neutral descriptor, no read past the rows.
  for (int I : {0, 3, 99}) {
    EXPECT_EQ(xs_ion(1.0f, I, d, rows, test_recombination), 0.0f);
    EXPECT_EQ(d.ISPCOL, 0);
    EXPECT_EQ(d.EBAR, 0.0f);
    EXPECT_TRUE(d.TITLE.is_blank());
  }
  workdeb = saved;
}

TEST(CommonForms, ProcessRowWritesItsProductsAndKind) {
  constexpr XsRow rows[] = {{"A > B + C + D", "B", 7, 9.5f, 2.5f, "C", "D", 1, 12.0f, 9.5f},
                            {"A-ELASTIC", "A", 8, 0.0f, 0.5f}};
  XsDescriptor d;
  ASSERT_TRUE(xs_start(1, d, rows));
  EXPECT_EQ(d.NPROD, 3);
  EXPECT_EQ(d.PRODUCTS[1], "C");
  EXPECT_EQ(d.PRODUCTS[2], "D");
  EXPECT_EQ(d.ICOLION, 1);
  EXPECT_EQ(d.EBAR, 12.0f);
  EXPECT_EQ(d.EBION, 9.5f);
  // The next row leaves nothing of the first behind.
  ASSERT_TRUE(xs_start(2, d, rows));
  EXPECT_EQ(d.NPROD, 1);
  EXPECT_TRUE(d.PRODUCTS[1].is_blank());
  EXPECT_TRUE(d.PRODUCTS[2].is_blank());
  EXPECT_EQ(d.ICOLION, 0);
  EXPECT_EQ(d.EBAR, 0.0f);
  EXPECT_EQ(d.EBION, 0.0f);
  EXPECT_EQ(d.XNSCAT, 0.5f);
  EXPECT_EQ(d.XLIFE, 1e10f);
}

// r^k against the real power for every order the rows use; the special forms
// (r r, sqrt(r) r, ...) agree with it to rounding.
TEST(CommonForms, PowerRatioOfEveryOrder) {
  for (float k : {0.35f, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 9.0f, 10.0f}) {
    for (float r : {1.0f, 0.8f, 0.5f, 0.01f}) {
      const double want = std::pow(static_cast<double>(r), static_cast<double>(k));
      EXPECT_NEAR(power_ratio(r, k), want, 4e-6 * want) << "k=" << k << " r=" << r;
    }
  }
  EXPECT_EQ(power_ratio(0.5f, 3.0f), 0.125f);
  EXPECT_EQ(power_ratio(0.5f, 10.0f), 1.0f / 1024.0f);
}

// Power and power-and-log continuations of any order meet the last point and
// give 0 after a table that ends in 0.
TEST(CommonForms, PowerAndPowerLogContinuations) {
  const std::array<float, 3> e{1.0f, 10.0f, 100.0f};
  const std::array<float, 3> x{0.0f, 4.0f, 2.0f};
  const std::array<float, 3> z{1.0f, 4.0f, 0.0f};
  const double l = std::log(400.0) / std::log(100.0);
  struct Case {
    Tail tail;
    float k;
    double at400;
  };
  const Case cases[] = {
      {Tail::Power, 0.35f, 2.0 * std::pow(0.25, 0.35)}, {Tail::Power, 2.0f, 2.0 / 16.0},
      {Tail::Power, 7.0f, 2.0 / std::pow(4.0, 7.0)},    {Tail::Power, 10.0f, 2.0 / std::pow(4.0, 10.0)},
      {Tail::PowerLog, 1.0f, 2.0 / 4.0 * l},            {Tail::PowerLog, 5.0f, 2.0 / std::pow(4.0, 5.0) * l},
      {Tail::PowerLog, 2.5f, 2.0 / 32.0 * l},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.k);
    EXPECT_EQ(xs_table(100.0f, e, x, c.tail, c.k), 2.0f);
    EXPECT_NEAR(xs_table(400.0f, e, x, c.tail, c.k), c.at400, 1e-5 * c.at400);
    EXPECT_NEAR(xs_table(100.001f, e, x, c.tail, c.k), 2.0f, 3e-4f);  // (1 + 1e-5)^-10 at most
    EXPECT_EQ(xs_table(400.0f, e, z, c.tail, c.k), 0.0f);
  }
}

TEST(CommonForms, TablesOfLogarithmsFloorCutAndTail) {
  // log10 E from -2 to 2, log10 sigma: -30 (no cross section), -16, -15, -17.
  const std::array<float, 4> le{-2.0f, -1.0f, 1.0f, 2.0f};
  const std::array<float, 4> lx{-30.0f, -16.0f, -15.0f, -17.0f};
  // E = 0 with a floor: the lookup below the table, its first value.
  EXPECT_EQ(log_table_xs(0.0f, le, lx, 1e-30f, true, Tail::Clamp), 0.0f);
  EXPECT_FLOAT_EQ(log_table_xs(0.0f, le, lx, 1e-30f, false, Tail::Clamp), 1e-30f);
  EXPECT_FLOAT_EQ(log_table_xs(0.1f, le, lx, 1e-30f, true, Tail::Clamp), 1e-16f);
  // Log-log interpolation between the points at 0.1 and 10 eV.
  EXPECT_NEAR(log_table_xs(1.0f, le, lx, 1e-30f, true, Tail::Clamp), std::pow(10.0, -15.5),
              1e-5 * std::pow(10.0, -15.5));
  // Just above the first point the value is still below 1e-29: cut to 0.
  EXPECT_EQ(log_table_xs(0.0101f, le, lx, 1e-30f, true, Tail::Clamp), 0.0f);
  EXPECT_GT(log_table_xs(0.0101f, le, lx, 1e-30f, false, Tail::Clamp), 0.0f);
  // The scale applies before the cut: 10^-28.5 / 100 falls below it.
  const std::array<float, 2> le2{0.0f, 1.0f};
  const std::array<float, 2> lx2{-28.5f, -28.5f};
  EXPECT_GT(log_table_xs(2.0f, le2, lx2, 1e-30f, true, Tail::Clamp), 0.0f);
  EXPECT_EQ(log_table_xs(2.0f, le2, lx2, 1e-30f, true, Tail::Clamp, 0.0f, 0.01f), 0.0f);
  // Beyond 100 eV the continuation in the linear energy, from the clamped value.
  const double tail = 1e-17 * (std::log(300.0) / 300.0) / (std::log(100.0) / 100.0);
  EXPECT_NEAR(log_table_xs(300.0f, le, lx, 1e-30f, true, Tail::LnE), tail, 2e-5 * tail);
  const double p15 = 1e-17 * std::pow(1.0 / 3.0, 1.5);
  EXPECT_NEAR(log_table_xs(300.0f, le, lx, 1e-30f, true, Tail::Pow15), p15, 2e-5 * p15);
  // Values stored as logarithms over the linear energy.
  const std::array<float, 3> e3{0.5f, 1.0f, 2.0f};
  const std::array<float, 3> x3{-30.0f, -16.0f, -30.0f};
  EXPECT_EQ(log_value_table_xs(0.1f, e3, x3, true), 0.0f);
  EXPECT_FLOAT_EQ(log_value_table_xs(1.0f, e3, x3, true), 1e-16f);
  EXPECT_EQ(log_value_table_xs(5.0f, e3, x3, true), 0.0f);
  EXPECT_NEAR(log_value_table_xs(0.75f, e3, x3, false), 1e-23, 1e-28);
}

TEST(CommonForms, BorrowedOutputsKeepTheCallersIdentity) {
  constexpr XsRow rows[] = {{"OWN > Y + Z", "Y", 12, 3.5f, 2.5f, "Z"}};
  XsDescriptor d;
  ASSERT_TRUE(xs_start(1, d, rows));
  d.IUNK = 7;
  EXPECT_NEAR(borrowed_outputs(lower_state, 1, 5.0f, d), 3e-16, 1e-22);
  // The called row's XNSCAT, ICOLION, IUNK, EBAR and EBION ...
  EXPECT_EQ(d.XNSCAT, 9.0f);
  EXPECT_EQ(d.ICOLION, 1);
  EXPECT_EQ(d.EBAR, 5.0f);
  EXPECT_EQ(d.EBION, 2.0f);
  EXPECT_EQ(d.IUNK, 0);
  // ... under the caller's own title, special number, products and threshold.
  EXPECT_EQ(d.TITLE, "OWN > Y + Z");
  EXPECT_EQ(d.ISPCOL, 12);
  EXPECT_EQ(d.PRODUCTS[1], "Z");
  EXPECT_EQ(d.NPROD, 2);
  EXPECT_EQ(d.THRESH, 3.5f);
}

TEST(CommonForms, GryzinskiRowsIoniseAboveTheirThreshold) {
  constexpr XsRow rows[] = {{"X > X^", "X^", 13, 30.0f, 3.0f}};
  XsDescriptor d;
  xs_start(1, d, rows);
  EXPECT_EQ(gryzinski_row(30.0f, d, 4, 15.0f, 30.0f), 0.0f);
  EXPECT_EQ(d.ICOLION, 1);
  EXPECT_EQ(d.EBAR, 15.0f);
  EXPECT_EQ(d.EBION, 30.0f);
  // Gryzinski at u = 3 written out: N 8.79e-17 (13.598/EI)^2 w^1.5/u (1 + 2/3 (1 - 1/2u) ln(2.7 + sqrt 2)).
  const double w = 0.5, u = 3.0, r = 13.598 / 30.0;
  const double want = 4 * 8.79e-17 * r * r * std::pow(w, 1.5) / u *
                      (1.0 + 2.0 / 3.0 * (1.0 - 1.0 / (2.0 * u)) * std::log(2.7 + std::sqrt(2.0)));
  EXPECT_NEAR(gryzinski_row(90.0f, d, 4, 15.0f, 30.0f), want, 1e-5 * want);
}

TEST(CommonForms, TemperatureScaledRecombination) {
  const WorkDeb saved = workdeb;
  workdeb.TEDEB = 2.0f;
  EXPECT_NEAR(te_recombination_xs(1.0f), 9e-16 * std::pow(2.0, 0.11), 1e-21);
  EXPECT_NEAR(te_recombination_xs(4.0f), 9e-16 * std::pow(2.0, 0.11) / 4.0, 1e-22);
  for (float E : {0.0f, -1.0f}) {
    const float s = te_recombination_xs(E);
    EXPECT_TRUE(std::isfinite(s) && s > 0.0f) << E;
  }
  for (float Te : {0.0f, -1.0f}) {
    workdeb.TEDEB = Te;
    EXPECT_EQ(te_recombination_xs(1.0f), 0.0f) << Te;
  }
  workdeb = saved;
}

}  // namespace
}  // namespace duvo
