// The built program on the bundled example deck: the iteration banners, the
// report blocks and the CPU time lines of every iteration in jex.out.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "common/fortran_format.h"
#include "run_fixture.h"
#include "test_support.h"

namespace duvo {
namespace {

struct ProcessRun {
  int status;
  std::string out, err;
};

ProcessRun run_duvo() {
  const int rc = std::system((std::string(DUVO_EXE) + " > stdout.txt 2> stderr.txt < /dev/null").c_str());
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : 128 + WTERMSIG(rc), test::read_file("stdout.txt"),
          test::read_file("stderr.txt")};
}

// The iteration numbers of the CPU time lines, in order.
std::vector<std::string> cpu_lines(const std::vector<std::string>& lines) {
  std::vector<std::string> its;
  const std::string head = "     ITERATION ";
  for (const auto& l : lines) {
    if (l.rfind(head, 0) == 0 && l.find("- CPU TIME THIS ITERATION=") == head.size() + 4)
      its.push_back(l.substr(head.size(), 4));
  }
  return its;
}

// The last line of the report. A run takes seconds (more under the
// sanitizers): its layout, not its figure, is what holds.
bool time_used_line(const std::string& line) {
  return std::regex_match(line, std::regex(R"(     COMPUTER TIME USED:  0: 0:[ \d]\d:[ \d]\d \(DAYS:HOURS:MINS:SECS\))"));
}

TEST(ExampleRun, ShortRunReportsEveryIteration) {
  test::ScratchDir dir;
  test::prepare_example();
  if (HasFatalFailure()) return;
  // Three iterations.
  std::string deck = test::read_file("jex.nam");
  const std::string from = "ITERATIONS = 20";
  const auto at = deck.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  deck.replace(at, from.size(), "ITERATIONS = 3");
  std::filesystem::remove("jex.nam");
  test::write_file("jex.nam", deck);
  const ProcessRun p = run_duvo();
  ASSERT_EQ(p.status, 0) << p.err;
  const auto lines = test::read_lines("jex.out");
  EXPECT_EQ(cpu_lines(lines), (std::vector<std::string>{"   1", "   2", "   3"}));
  int banners = 0, totals = 0;
  for (const auto& l : lines) {
    banners += l.rfind("  ITERATION=", 0) == 0;
    totals += l == "   TOTAL POWER DEPOSITION              ";
  }
  EXPECT_EQ(banners, 3);
  EXPECT_EQ(totals, 3);
  EXPECT_NE(p.out.find("     ITERATION    3- CPU TIME THIS ITERATION="), std::string::npos);
  EXPECT_TRUE(time_used_line(lines.back())) << lines.back();
}

TEST(ExampleRun, BundledDeckRunsItsIterations) {
  test::ScratchDir dir;
  test::prepare_example();
  if (HasFatalFailure()) return;
  const ProcessRun p = run_duvo();
  ASSERT_EQ(p.status, 0) << p.err;
  const auto lines = test::read_lines("jex.out");
  // Without the fluid kinetics there is no convergence test: all 20
  // iterations run.
  std::vector<std::string> all;
  for (int n = 1; n <= 20; ++n) all.push_back(fformat("(I4)", n));
  EXPECT_EQ(cpu_lines(lines), all);
  for (const auto& l : lines) EXPECT_EQ(l.find("DUVO IS ENDING BASED ON GLOBAL"), std::string::npos) << l;
  EXPECT_TRUE(std::filesystem::exists("jex.pdt")) << "created on its first plot iteration, IWJEX = 10";
  EXPECT_TRUE(time_used_line(lines.back())) << lines.back();
}

}  // namespace
}  // namespace duvo
