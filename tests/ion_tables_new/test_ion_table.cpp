// The interpolation every ion mobility table uses and the evaluation of a
// table at one reduced field.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "ion_tables_new/ion_tables.h"

namespace duvo {
namespace {

const IonMobilityTable& table(std::string_view routine) {
  for (const auto& t : ion_mobility_tables()) {
    if (t.routine == routine) return t;
  }
  ADD_FAILURE() << "no table " << routine;
  return ion_mobility_tables().front();
}

struct Result {
  float vdrift = -1.0f, xmob = -1.0f, sigmom = -1.0f, sigcx = -1.0f;
  SpeciesName ionname;
};

Result evaluate(std::string_view routine, float ebyn) {
  Result r;
  evaluate_ion_table(table(routine), ebyn, r.vdrift, r.xmob, r.sigmom, r.sigcx, r.ionname);
  return r;
}

// A small grid with an uneven second column, so that every segment has its
// own slope and a wrong segment shows.
constexpr std::array<float, 4> kX = {1.0f, 2.0f, 4.0f, 8.0f};
constexpr std::array<float, 4> kY = {10.0f, 30.0f, 20.0f, 60.0f};

TEST(Xinterpion, ClampsInterpolatesAndBracketsLikeTheTableRoutines) {
  struct Case {
    float x;
    float expected;
    const char* what;
  };
  const Case cases[] = {
      {0.0f, 10.0f, "below the first point: the first value"},
      {1.0f, 10.0f, "on the first point (equality clamps)"},
      {1.5f, 20.0f, "first segment"},
      {2.0f, 30.0f, "on an inner point: bracketed by the next one, its own value"},
      {3.0f, 25.0f, "second segment, falling"},
      {4.0f, 20.0f, "on the next inner point"},
      {6.0f, 40.0f, "last segment"},
      {8.0f, 60.0f, "on the last point"},
      {100.0f, 60.0f, "above the last point"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(xinterpion(c.x, kX, kY, 4), c.expected) << c.what << " at " << c.x;
  }
  // A one-point table is a constant.
  EXPECT_EQ(xinterpion(5.0f, std::span(kX).first(1), std::span(kY).first(1), 1), 10.0f);
  // Only the first NPTS points count.
  EXPECT_EQ(xinterpion(5.0f, kX, kY, 3), 20.0f);
}

TEST(Xinterpion, EvaluatesInSinglePrecisionInTheStatedOrder) {
  const std::array<float, 2> x = {0.1f, 0.7f};
  const std::array<float, 2> y = {1.3f, 2.9f};
  const float xv = 0.35f;
  const float expected = y[0] + (xv - x[0]) * (y[1] - y[0]) / (x[1] - x[0]);
  EXPECT_EQ(xinterpion(xv, x, y, 2), expected);
}

TEST(IonTable, OxygenAnionInNitrogenAroundAndBeyondItsGrid) {
  // Below the first point (1 Td) the first drift value scales with E/N.
  Result r = evaluate("n2om", 0.5f);
  EXPECT_EQ(r.xmob, 2.6f);
  EXPECT_FLOAT_EQ(r.vdrift, 350.0f);
  // Inside: 1e4 x (0.07 + (3 - 1)(0.35 - 0.07)/(5 - 1)).
  r = evaluate("n2om", 3.0f);
  EXPECT_EQ(r.xmob, 2.6f);
  EXPECT_FLOAT_EQ(r.vdrift, 2100.0f);
  // Above the last point (1000 Td): the last K0, the last drift x E/N / 1000.
  r = evaluate("n2om", 2000.0f);
  EXPECT_EQ(r.xmob, 1.7f);
  EXPECT_FLOAT_EQ(r.vdrift, table("n2om").drift.back() * 1.0e4f * 2.0f);
  EXPECT_EQ(r.sigmom, 1.088425e-14f);
  EXPECT_EQ(r.sigcx, 0.0f);
  EXPECT_TRUE(r.ionname == "O-");
}

TEST(IonTable, DriftVelocityOfTheEdgeCases) {
  // Argon ion in argon at zero field: the first K0, no drift, the charge
  // exchange cross section of the symmetric pair.
  Result r = evaluate("ararp", 0.0f);
  EXPECT_EQ(r.xmob, 1.53f);
  EXPECT_EQ(r.vdrift, 0.0f);
  EXPECT_EQ(r.sigcx, 9.33705e-15f);
  // Half the first E/N (8 Td): half the first drift velocity 0.329e4 cm/s.
  EXPECT_FLOAT_EQ(evaluate("ararp", 4.0f).vdrift, 1645.0f);
  // H2^ in H2 has no drift data: zero everywhere, also beyond the grid.
  for (const float e : {0.0f, 100.0f, 22528.3f, 30000.0f}) {
    EXPECT_EQ(evaluate("h2h2p", e).vdrift, 0.0f) << e;
  }
  EXPECT_EQ(evaluate("h2h2p", 0.0f).xmob, 41.94f);
  // CF3^ in CF4 has no drift column: K0 x standard density x field.
  r = evaluate("cf4cf3p", 30.0f);
  EXPECT_EQ(r.xmob, 0.941f);
  EXPECT_FLOAT_EQ(r.vdrift, 0.941f * 2.68756e19f * 30.0e-17f);
  EXPECT_NEAR(r.vdrift, 7587.0f, 1.0f);
}

TEST(IonTable, EveryTableAtZeroFieldGivesItsLowFieldMobilityAndItsIon) {
  for (const auto& t : ion_mobility_tables()) {
    SCOPED_TRACE(std::string(t.routine));
    Result r;
    evaluate_ion_table(t, 0.0f, r.vdrift, r.xmob, r.sigmom, r.sigcx, r.ionname);
    EXPECT_EQ(r.xmob, t.k0.front());
    EXPECT_EQ(r.vdrift, 0.0f);
    EXPECT_TRUE(r.ionname == t.ion);
    EXPECT_EQ(r.sigmom, t.sigmom);
    EXPECT_EQ(r.sigcx, t.sigcx);
  }
}

}  // namespace
}  // namespace duvo
