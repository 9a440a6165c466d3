// The cosine of the push's RF phases against the library cosine: over the
// arguments the push makes (2 pi times a fraction of the cycle plus a field
// phase) and far beyond, at the quadrant edges where the reduction cancels,
// and for arguments it leaves to the library.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "rates/rf_cosine.h"

namespace duvo {
namespace {

TEST(RfCosine, AgreesWithTheLibraryCosineToTheLastPlace) {
  std::mt19937_64 gen(12345);
  // The push's arguments: 2 pi phase + a phase of a few pi either way; then
  // wider arguments up to the end of the reduced range.
  for (const double span : {10.0, 1.0e3, 1.0e5}) {
    std::uniform_real_distribution<double> x(-span, span);
    double worst = 0.0;
    for (int k = 0; k < 200000; ++k) {
      const double a = x(gen);
      worst = std::max(worst, std::abs(rf_cos(a) - std::cos(a)));
    }
    // One unit in the last place of values near 1 is 2.2e-16.
    EXPECT_LE(worst, 2.3e-16) << "arguments within +-" << span;
  }
  // Near the multiples of pi/2 the remainder cancels: the error stays that
  // of the two-part constant, far below a field's own precision.
  for (int k = -40000; k <= 40000; k += 7) {
    const double a = k * (M_PI / 2.0);
    for (const double a2 : {a, std::nextafter(a, 1e9), std::nextafter(a, -1e9)})
      EXPECT_NEAR(rf_cos(a2), std::cos(a2), 1.0e-20 + 2.3e-16 * std::abs(std::cos(a2))) << a2;
  }
}

// The cosine and sine from one reduction: the cosine is rf_cos's bit for
// bit, the sine the library's to the last place, in every quadrant (the
// azimuths of the Coulomb partners, 0 to 2 pi, and either side of 0).
TEST(RfCosine, CosineAndSineFromOneReduction) {
  std::mt19937_64 gen(2718);
  std::uniform_real_distribution<double> x(-10.0, 10.0);
  double worst = 0.0;
  for (int k = 0; k < 200000; ++k) {
    const double a = x(gen);
    double c = 0.0, s = 0.0;
    rf_cos_sin_reduced(a, c, s);
    ASSERT_EQ(c, rf_cos(a)) << a;
    worst = std::max(worst, std::abs(s - std::sin(a)));
  }
  EXPECT_LE(worst, 2.3e-16);
  for (int k = -8; k <= 8; ++k) {
    double c = 0.0, s = 0.0;
    rf_cos_sin_reduced(k * (M_PI / 4.0), c, s);
    EXPECT_NEAR(s, std::sin(k * (M_PI / 4.0)), 2.3e-16) << "k " << k;
    EXPECT_NEAR(c * c + s * s, 1.0, 4.5e-16) << "k " << k;
  }
}

TEST(RfCosine, ExactValuesAndArgumentsLeftToTheLibrary) {
  EXPECT_EQ(rf_cos(0.0), 1.0);
  EXPECT_EQ(rf_cos(-0.0), 1.0);
  EXPECT_EQ(rf_cos(1.0e-9), std::cos(1.0e-9));
  for (const double a : {2.0e5, -3.0e12, 1.0e300})
    EXPECT_EQ(rf_cos(a), std::cos(a)) << a;
  EXPECT_TRUE(std::isnan(rf_cos(std::numeric_limits<double>::quiet_NaN())));
  EXPECT_TRUE(std::isnan(rf_cos(std::numeric_limits<double>::infinity())));
}

}  // namespace
}  // namespace duvo
