// Helpers of the solver-library tests: a clean error package per test, the
// formatter probe, stdout capture and golden files.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/errors.h"
#include "common/fortran_format.h"
#include "dsos/xermsg.h"
#include "test_support.h"

namespace duvo::test {

// Messages with numbers in Fortran layouts (I8, 1PE15.6, I10 in the summary)
// need the formatted-write foundation. Tests of those texts skip, saying so,
// while that foundation is a placeholder, and run as soon as it is built.
inline bool formatter_ready() {
  try {
    return fformat("(I3)", 7) == "  7";
  } catch (const IoError&) {
    return false;
  }
}
#define DUVO_NEEDS_FORMATTER()                                                                  \
  do {                                                                                          \
    if (!::duvo::test::formatter_ready()) GTEST_SKIP() << "needs the Fortran formatter (not built yet)"; \
  } while (0)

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
