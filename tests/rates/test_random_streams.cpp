// The random-number streams against the deviates and seeds the generator's
// description states, their restart rule, and the per-slice copies of the
// threaded push.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/urand.h"
#include "state_registry.h"
#include "rates/random_streams.h"
#include "test_support.h"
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

// A slice stream is the serial generator: the same seed gives the same
// sequence, the restart comes at the same draw, and slices never touch each
// other.
TEST_F(RandomStreams, SliceStreamsRepeatTheSerialGeneratorIndependently) {
  rnset1(45894, 1);
  rnset1_th(45894, 1, 24, 3);
  rnset1_th(45894, 1, 24, 24);
  rnset1_th(7, 1, 24, 5);
  for (int n = 0; n < 1000; ++n) {
    const float u = rnunf1(1);
    ASSERT_EQ(rnunf1_th(1, 3), u) << "draw " << n + 1;
    if (n % 2 == 0) rnunf1_th(1, 5);  // another slice drawing between
    ASSERT_EQ(rnunf1_th(1, 24), u) << "draw " << n + 1;
  }
  EXPECT_EQ(work_ran3th.LAST(24), work_ran3th.LAST(3));
  EXPECT_EQ(work_ran3i.IY(1), work_ran3th.IY(1, 3));

  // An unseeded stream of a slice starts from 0: IC / 2^31.
  EXPECT_FLOAT_EQ(rnunf1_th(9, 2), 453816693.0f / 2147483648.0f);

  // The restart after five million draws: seed + 28.
  rnset1_th(100, 4, 24, 1);
  rnset1_th(128, 4, 24, 2);
  for (int n = 0; n < 4999999; ++n) rnunf1_th(4, 1);
  EXPECT_EQ(rnunf1_th(4, 1), rnunf1_th(4, 2));
  EXPECT_EQ(work_ran3th.ISEEDRN(4, 1), 128);
  EXPECT_EQ(work_ran3th.NDRAWRN(4, 1), 0);
}

// Deviates drawn in runs are the deviates drawn one by one, serial and of a
// slice: from an unused stream (whose first draw derives the constants) and
// across the restart after five million draws, in runs of every length the
// push asks for and longer ones the run draws many at a time, from seeds
// of either sign and the largest; the counter, current value and last
// deviate end the same.
TEST_F(RandomStreams, RunsOfDrawsAreTheDrawsOneByOne) {
  for (const std::int32_t seed : {45894, -123457, 2147483647}) {
    for (const bool slice : {false, true}) {
      SCOPED_TRACE(std::string(slice ? "slice" : "serial") + ", seed " + std::to_string(seed));
      reset_all_state();
      auto seed_stream = [slice](int stream, int s) {
        if (slice) {
          rnset1_th(s, stream, 24, 7);
        } else {
          rnset1(s, stream);
        }
      };
      auto one = [slice](int stream) { return slice ? rnunf1_th(stream, 7) : rnunf1(stream); };
      auto many = [slice](int stream, std::span<float> out) {
        if (slice) {
          rnunf1_th_many(stream, 7, out);
        } else {
          rnunf1_many(stream, out);
        }
      };
      seed_stream(3, seed);
      seed_stream(4, seed);
      // Close to the restart: both streams 4,999,990 draws in.
      for (int stream : {3, 4}) {
        if (slice) {
          work_ran3th.NDRAWRN(stream, 7) = 4999990;
        } else {
          work_ran3i.NDRAWRN(stream) = 4999990;
        }
      }
      std::vector<float> batch(2000);
      std::size_t at = 0;
      for (const std::size_t run : {1, 2, 0, 64, 128, 5, 15, 16, 17, 33, 1000}) {
        many(4, std::span(batch).subspan(at, run));
        at += run;
      }
      for (std::size_t k = 0; k < at; ++k) ASSERT_EQ(batch[k], one(3)) << "deviate " << k;
      if (slice) {
        EXPECT_EQ(work_ran3th.NDRAWRN(4, 7), work_ran3th.NDRAWRN(3, 7));
        EXPECT_EQ(work_ran3th.IY(4, 7), work_ran3th.IY(3, 7));
        EXPECT_EQ(work_ran3th.ISEEDRN(4, 7), wrap_add(seed, 28));
        EXPECT_EQ(work_ran3th.LAST(7), batch[at - 1]);
      } else {
        EXPECT_EQ(work_ran3i.NDRAWRN(4), work_ran3i.NDRAWRN(3));
        EXPECT_EQ(work_ran3i.IY(4), work_ran3i.IY(3));
        EXPECT_EQ(work_ran3i.ISEEDRN(4), wrap_add(seed, 28));
      }
    }
  }
}

// The tables hold 24 slices: seeding all of them writes nothing (the
// seeding and the drawing share one table, there is no size to compare).
TEST_F(RandomStreams, TwentyFourSlicesSeedSilently) {
  testing::internal::CaptureStdout();
  for (int k = 1; k <= 24; ++k)
    for (int s : {1, 147}) rnset1_th(100 + k, s, 24, k);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "");
  EXPECT_EQ(work_ran3th.ISEEDRN(147, 24), 124);
}

TEST_F(RandomStreams, MoreSlicesThanTheTablesHoldStop) {
  const std::string out = test::output_of_stop([] { rnset1_th(1, 1, 25, 1); });
  EXPECT_NE(out.find("The ITHREADDIMA (=  24) parameter in RNSET1_TH"), std::string::npos) << out;
  EXPECT_NE(out.find("is smaller than IVOK_THREADS=  25. Please"), std::string::npos) << out;
}


}  // namespace
}  // namespace duvo
