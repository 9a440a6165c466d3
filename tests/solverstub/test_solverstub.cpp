// The stub linked without the sparse-solver binding: solver choices 3 and 4
// are refused at their first solve (terminal first, then jex.out) and stop
// the run with status 1; the thread count only warns (jex.out first); the
// error reports write nothing.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/units.h"
#include "sparse_solver.h"
#include "test_support.h"

namespace duvo {
namespace {

// Replaces standard output by a stream that keeps what is written and, at
// each write, how many bytes jex.out held: a block written to the terminal
// before the report sees an empty jex.out.
class TerminalSpy {
 public:
  TerminalSpy() {
    std::fflush(stdout);
    saved_ = stdout;
    cookie_io_functions_t io{nullptr, &TerminalSpy::write, nullptr, nullptr};
    stdout = fopencookie(this, "w", io);
  }
  ~TerminalSpy() {
    std::fclose(stdout);
    stdout = saved_;
  }
  TerminalSpy(const TerminalSpy&) = delete;
  TerminalSpy& operator=(const TerminalSpy&) = delete;

  std::string text;
  std::vector<std::uintmax_t> report_size_at_write;

 private:
  static ssize_t write(void* self, const char* buf, size_t size) {
    auto* spy = static_cast<TerminalSpy*>(self);
    spy->text.append(buf, size);
    spy->report_size_at_write.push_back(std::filesystem::exists("jex.out") ? std::filesystem::file_size("jex.out") : 0);
    return static_cast<ssize_t>(size);
  }
  std::FILE* saved_;
};

std::string block(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

// A small valid system, which the stub never looks at.
struct System {
  std::vector<double> b{1.0, 2.0}, x{0.0, 0.0}, a{4.0, 1.0, 3.0};
  std::vector<int> ia{1, 2, 2}, ja{1, 1, 2};
  std::vector<double> rwork = std::vector<double>(100);
  std::array<int, 128> ipar{};
  std::array<int, 64> iparm{};
  int ierr = -99;
};

struct RefusalCase {
  const char* name;
  std::function<void(System&)> solve;
  char type;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class StubRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(StubRefusal, TerminalThenReportThenStopWithStatusOne) {
  const RefusalCase& c = GetParam();
  test::ScratchDir dir;
  System s;
  int status = -1;
  TerminalSpy spy;
  {
    status = run_program([&] {
      open_unit(kReportUnit, "jex.out", FileStatus::New);
      c.solve(s);
      write_line(kReportUnit, "the run went on");
    });
  }
  std::fflush(stdout);
  const std::string expected = block({"", " **** ERROR ****",
                                      std::string(" IPOISSON_SPARSE_TYPE = ") + c.type + " but the sparse solver ",
                                      " libraries were not linked with.", ""});
  EXPECT_EQ(status, 1);
  EXPECT_EQ(spy.text, expected);
  ASSERT_FALSE(spy.report_size_at_write.empty());
  EXPECT_EQ(spy.report_size_at_write.front(), 0u) << "the terminal copy comes first";
  EXPECT_EQ(test::read_file("jex.out"), expected);
  EXPECT_EQ(s.ierr, -99);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, StubRefusal,
    ::testing::Values(RefusalCase{"Fgmres",
                                  [](System& s) {
                                    sparse_fgmres(2, s.b, s.x, 3, s.ia, s.ja, s.a, 1e-6, 100, 20, s.rwork, 100,
                                                  s.ierr, s.ipar);
                                  },
                                  '3'},
                      RefusalCase{"Direct",
                                  [](System& s) {
                                    sparse_direct(2, s.b, s.x, 3, s.ia, s.ja, s.a, 0, s.ierr, s.iparm, 0);
                                  },
                                  '4'}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StubThreads, WarnsInTheReportFirstAndGoesOn) {
  test::ScratchDir dir;
  const std::string expected = block({"", "", "****WARNING****",
                                      "     IPARRALLEL_OPENMP = 1 and NUM_THREADS > 0 while linking",
                                      "     with SOLVERSTUB. This is permitted to execute",
                                      "     code that was optimized for use with OpenMP. If the,",
                                      "     the code is compiled to run in parallel, the number",
                                      "     of threads must be set by setting a system parameter:",
                                      "     setenv OMP_NUM_THREADS 4 ", ""});
  open_unit(kReportUnit, "jex.out", FileStatus::New);
  {
    TerminalSpy spy;
    set_solver_threads(8);
    std::fflush(stdout);
    EXPECT_EQ(spy.text, expected);
    ASSERT_FALSE(spy.report_size_at_write.empty());
    EXPECT_EQ(spy.report_size_at_write.front(), expected.size()) << "jex.out holds the block before the terminal";
  }
  close_all_units();
  EXPECT_EQ(test::read_file("jex.out"), expected);
}

TEST(StubErrorChecks, WriteNothingForAnyCode) {
  test::ScratchDir dir;
  open_unit(kReportUnit, "jex.out", FileStatus::New);
  const std::array<int, 128> ipar{};
  const std::array<int, 64> iparm{};
  testing::internal::CaptureStdout();
  for (int code : {0, 7, -1, -4, -12, -104, -500, -10000}) {
    fgmres_error_check(code, ipar);
    direct_error_check(code, iparm);
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  close_all_units();
  EXPECT_EQ(test::read_file("jex.out"), "");
}

}  // namespace
}  // namespace duvo
