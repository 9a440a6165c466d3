// The built program on the bundled example deck: the iteration banners, the
// report blocks and the CPU time lines of every iteration in jex.out.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

TEST(ExampleRun, ShortRunReportsEveryIteration) {
  test::ScratchDir dir;
  test::prepare_example();
  if (HasFatalFailure()) return;
  // Three iterations without the fluid kinetics (whose unchanged densities
  // would end the run on global convergence at the second).
  std::string deck = test::read_file("jex.nam");
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"IKINETICS = 1", "IKINETICS = 0"},
                                 {"ITERATIONS = 20", "ITERATIONS = 3"}}) {
    const auto at = deck.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    deck.replace(at, from.size(), to);
  }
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
  EXPECT_EQ(lines.back(), "     COMPUTER TIME USED:  0: 0: 0: 0 (DAYS:HOURS:MINS:SECS)");
}

TEST(ExampleRun, BundledDeckEndsOnConvergence) {
  test::ScratchDir dir;
  test::prepare_example();
  if (HasFatalFailure()) return;
  const ProcessRun p = run_duvo();
  ASSERT_EQ(p.status, 0) << p.err;
  const auto lines = test::read_lines("jex.out");
  // The kinetics is not built yet: the densities do not change, and the run
  // ends at the first convergence test, on iteration 2.
  EXPECT_EQ(cpu_lines(lines), std::vector<std::string>{"   1"});
  const std::string notice = "     ******* DUVO IS ENDING BASED ON GLOBAL CONVERGENCE OF  1.000E-03. ******";
  EXPECT_NE(std::find(lines.begin(), lines.end(), notice), lines.end());
  EXPECT_TRUE(std::filesystem::exists("jex.pdt")) << "written once on convergence, before its first plot iteration";
  EXPECT_EQ(lines.back(), "     COMPUTER TIME USED:  0: 0: 0: 0 (DAYS:HOURS:MINS:SECS)");
}

}  // namespace
}  // namespace duvo
