// The reports of a failed solve in jex.out, line by line as the layout is
// specified (header, code, explanation, footer), and nothing on the
// terminal.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "common/units.h"
#include "sparse_solver.h"
#include "test_support.h"

namespace duvo {
namespace {

struct ReportCase {
  const char* name;
  bool direct;
  int ierr;
  std::vector<std::string> lines;
};

void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

class ErrorReport : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ErrorReport, GoldenLinesInTheReportOnly) {
  const ReportCase& c = GetParam();
  test::ScratchDir dir;
  open_unit(kReportUnit, "jex.out", FileStatus::New);
  const std::array<int, 128> ipar{};
  const std::array<int, 64> iparm{};
  testing::internal::CaptureStdout();
  if (c.direct)
    direct_error_check(c.ierr, iparm);
  else
    fgmres_error_check(c.ierr, ipar);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  close_all_units();
  EXPECT_EQ(test::read_lines("jex.out"), c.lines);
}

const std::string kFgmresHeader = "     **** Error from FGMRES Solver *****";
const std::string kDirectHeader = "     **** Error from Direct Sparse Solver *****";
const std::string kFooter = "     **** Refer to the solver documentation for details. ****";

INSTANTIATE_TEST_SUITE_P(
    Codes, ErrorReport,
    ::testing::Values(
        ReportCase{"DirectZeroPivot",
                   true,
                   -4,
                   {"", kDirectHeader, "     **** Error code =  -4 *****",
                    "     **** Zero pivot, numerical factorization or ", "     **** iterative refinement problem",
                    kFooter, ""}},
        ReportCase{"DirectInputMatrix",
                   true,
                   -1,
                   {"", kDirectHeader, "     **** Error code =  -1 *****", "     **** Input matrix may be in error.****",
                    kFooter, ""}},
        ReportCase{"DirectUnlisted", true, -12, {"", kDirectHeader, "     **** Error code = -12 *****", kFooter, ""}},
        ReportCase{"DirectSuccess", true, 0, {"", kDirectHeader}},
        ReportCase{"FgmresZeroPivotStep",
                   false,
                   7,
                   {"", kFgmresHeader, "     **** Error code =   7 *****", "     **** Zero pivot at step     7.",
                    kFooter, ""}},
        ReportCase{"FgmresUnlisted", false, -500, {"", kFgmresHeader, "     **** Error code =-500 *****", kFooter, ""}},
        ReportCase{"FgmresSuccess", false, 0, {"", kFgmresHeader}},
        ReportCase{"FgmresIterationLimit",
                   false,
                   -1,
                   {"", kFgmresHeader, "     **** Error code =  -1 *****",
                    "     **** Maximum number of iteration reached.****", kFooter, ""}},
        ReportCase{"FgmresIlutMemory",
                   false,
                   -104,
                   {"", kFgmresHeader, "     **** Error code =-104 *****", "     **** Insufficient memory for ILUT ****",
                    kFooter, ""}},
        ReportCase{"FgmresFailedTask",
                   false,
                   -10000,
                   {"", kFgmresHeader, "     **** Error code =**** *****", "     **** Failed to complete the task ****",
                    kFooter, ""}},
        ReportCase{"FgmresOtherLargeCode",
                   false,
                   -2000,
                   {"", kFgmresHeader, "     **** Error code =**** *****",
                    "     **** Problems with FGMRES check routine  ****", kFooter, ""}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace duvo
