// The serial random-number streams against the deviates and seeds the
// generator's description states, and their restart rule.
#include <gtest/gtest.h>

#include "state_registry.h"
#include "vok/random_streams.h"
#include "work_ran3.h"

namespace duvo {
namespace {

class RandomStreams : public ::testing::Test {
 protected:
  void SetUp() override { reset_all_state(); }
  void TearDown() override { reset_all_state(); }
};

TEST_F(RandomStreams, DefaultSeedGivesTheStatedDeviatesOfStreamOne) {
  // ISEED 45837 seeds stream 1 with 45837 + 1 + 56.
  rnset1(45894, 1);
  const float expected[] = {0.7430758f, 0.4096325f, 0.6681252f};
  const int iy[] = {1595743171, 879679036, 1434787841};
  for (int n = 0; n < 3; ++n) {
    EXPECT_FLOAT_EQ(rnunf1(1), expected[n]) << "draw " << n + 1;
    EXPECT_EQ(work_ran3i.IY(1), iy[n]) << "draw " << n + 1;
  }
  // The constants derived from the 32-bit word.
  EXPECT_EQ(work_ran3i.M2RN(1), 1073741824);
  EXPECT_EQ(work_ran3i.IARN(1), 843314861);
  EXPECT_EQ(work_ran3i.ICRN(1), 453816693);
  EXPECT_EQ(work_ran3i.MICRN(1), 1693666955);
}

TEST_F(RandomStreams, RestartFromSeedPlus28AfterFiveMillionDraws) {
  rnset1(45894, 1);
  rnset1(45922, 2);  // the seed stream 1 restarts from
  for (int n = 0; n < 4999999; ++n) rnunf1(1);
  const float restarted = rnunf1(1);
  EXPECT_EQ(work_ran3i.ISEEDRN(1), 45894 + 28);
  EXPECT_EQ(work_ran3i.NDRAWRN(1), 0);
  EXPECT_EQ(restarted, rnunf1(2)) << "the first deviate of the new sequence";
}

TEST_F(RandomStreams, SeedingAgainKeepsTheDrawCounter) {
  rnset1(45894, 1);
  rnunf1(1);
  rnunf1(1);
  rnset1(45894, 1);
  EXPECT_EQ(work_ran3i.NDRAWRN(1), 2);
  EXPECT_FLOAT_EQ(rnunf1(1), 0.7430758f);
}

TEST_F(RandomStreams, DeviatesStayInsideTheOpenInterval) {
  // An unseeded stream starts from IY = 0: its first deviate is IC / 2^31.
  rnset1(1, 0);
  EXPECT_FLOAT_EQ(rnunf1(5), 453816693.0f / 2147483648.0f);
  for (int n = 0; n < 100000; ++n) {
    const float r = rnunf1(5);
    ASSERT_GE(r, 1.0e-8f);
    ASSERT_LE(r, 0.9999999f);
  }
}

}  // namespace
}  // namespace duvo
