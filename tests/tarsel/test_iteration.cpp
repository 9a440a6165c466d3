// The relaxation of one coil set: blocks of 50 sweeps, the convergence rule,
// the sweep budget, the relaxation schedule and the message of a set that
// does not settle.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "report_capture.h"
#include "tarsel/tarsel_state.h"

namespace duvo {
namespace {

struct BlockRun {
  IterationResult result;
  std::vector<float> relax;  // relaxation factor of every sweep (index = sweep)
};

// The block loop with a sweep that records its factor and a measure given by
// `change(block)`.
template <class F>
BlockRun run_blocks(bool circuit, F change) {
  BlockRun r;
  r.relax.push_back(0.0f);
  int block = 0;
  r.result = iterate_blocks(
      circuit,
      [&](int n, float w) {
        EXPECT_EQ(n, static_cast<int>(r.relax.size()));
        r.relax.push_back(w);
      },
      [&] { return change(++block); });
  return r;
}

TEST(CoilSetIteration, BlocksStopOnTheConvergenceRule) {
  struct Case {
    const char* name;
    bool circuit;
    float (*change)(int block);
    int sweeps;
  };
  const Case cases[] = {
      {"settled field: three passing blocks", false, [](int) { return 0.0f; }, 150},
      {"a failing block restarts the count", false, [](int b) { return b == 2 ? 1.0f : 1.0e-7f; }, 250},
      {"a measure that is not a number never passes", false,
       [](int b) { return b <= 4 ? std::numeric_limits<float>::quiet_NaN() : 0.0f; }, 350},
      {"circuit model: no test before sweep 2000", true, [](int) { return 0.0f; }, 2100},
      {"never settles: the whole budget", false, [](int) { return 1.0f; }, 50000},
  };
  for (const Case& c : cases) {
    const BlockRun r = run_blocks(c.circuit, c.change);
    EXPECT_EQ(r.result.sweeps, c.sweeps) << c.name;
    EXPECT_EQ(static_cast<int>(r.relax.size()) - 1, c.sweeps) << c.name;
  }
}

TEST(CoilSetIteration, RelaxationFallsFromSweep2001To1_01AtSweep7001) {
  const BlockRun r = run_blocks(false, [](int) { return 1.0f; });
  ASSERT_EQ(r.result.sweeps, 50000);
  EXPECT_FLOAT_EQ(r.result.change, 1.0f);
  EXPECT_EQ(r.relax[1], 1.3f);
  EXPECT_EQ(r.relax[2000], 1.3f);
  EXPECT_EQ(r.relax[2001], 1.3f);
  EXPECT_NEAR(r.relax[4501], 1.3f - 0.29f * 2500.0f / 5000.0f, 1e-6f);
  EXPECT_GT(r.relax[7000], 1.01f);
  for (int n : {7001, 7002, 20000, 50000}) EXPECT_EQ(r.relax[static_cast<std::size_t>(n)], 1.01f) << n;
  for (std::size_t n = 2; n < r.relax.size(); ++n) ASSERT_LE(r.relax[n], r.relax[n - 1]) << n;
}

TEST(CoilSetIteration, UnsettledSetIsReportedAndTheRunGoesOn) {
  test::ReportCapture report;
  report_no_convergence(2, {50000, 1.234e-5f});
  EXPECT_EQ(report.lines(),
            (std::vector<std::string>{"", "", "",
                                      "     **** TARSEL FOR COIL  2 DID NOT CONVERGE AFTER  50000 ITERATIONS "
                                      "WITH DIFMAX= 1.234E-05 ****",
                                      "", "", ""}));
}

}  // namespace
}  // namespace duvo
