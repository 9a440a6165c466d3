// Helpers of the solver-library tests: a clean error package per test,
// stdout capture and golden files.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/errors.h"
#include "common/fortran_format.h"
#include "dsos/xermsg.h"
#include "test_support.h"

namespace duvo::test {

// Every test starts from the initial control values and an empty table.
class XerTest : public ::testing::Test {
 protected:
  void SetUp() override { xer_reset(); }
  void TearDown() override { xer_reset(); }
  // Lets level-1 messages return to the caller (control flag 1).
  static void lenient() { j4save(2, 1, true); }
};

inline std::string golden(const std::string& name) { return read_file(std::string(DUVO_TEST_DATA) + "/" + name); }

// Runs f with standard output captured; returns the text and whether the run
// was stopped (RunStop with status 1).
template <class F>
std::string captured(F&& f, bool* stopped = nullptr) {
  ::testing::internal::CaptureStdout();
  bool stop = false;
  try {
    f();
  } catch (const RunStop& s) {
    stop = true;
    EXPECT_EQ(s.status, 1);
  } catch (...) {
    (void)::testing::internal::GetCapturedStdout();
    throw;
  }
  std::string out = ::testing::internal::GetCapturedStdout();
  if (stopped) *stopped = stop;
  return out;
}

}  // namespace duvo::test
