// The push's branch-free max(x, 0) against std::max over the values that
// decide the cloud's shares, the edges of the float range among them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "rates/branch_free.h"

namespace duvo {
namespace {

TEST(PositivePart, EqualsTheLargerOfTheValueAndZero) {
  using L = std::numeric_limits<float>;
  for (const float x : {1.5f, -1.5f, 0.0f, 0.25f, -1.0e-30f, L::denorm_min(), -L::denorm_min(), L::min(), -L::min(),
                        L::max(), -L::max(), L::infinity(), -L::infinity(), std::nextafter(0.0f, 1.0f)}) {
    EXPECT_EQ(positive_part(x), std::max(x, 0.0f)) << x;
    EXPECT_FALSE(std::signbit(positive_part(x))) << x;
  }
  // A negative zero becomes +0 (std::max keeps its sign): no product or sum
  // of the cloud's shares can tell the two apart.
  EXPECT_EQ(positive_part(-0.0f), 0.0f);
  EXPECT_FALSE(std::signbit(positive_part(-0.0f)));
}

}  // namespace
}  // namespace duvo
