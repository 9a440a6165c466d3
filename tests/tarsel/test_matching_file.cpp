// The matching history file TECPLOT_MATCHING.PDT: its Tecplot layout, the
// columns by option, its growth with the iterations and its limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report_capture.h"
#include "rf_fixture.h"
#include "tarsel/tarsel_state.h"
#include "workjexc2.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr5.h"

namespace duvo {
namespace {

using Lines = std::vector<std::string>;

class MatchingFile : public ::testing::Test {
 protected:
  void SetUp() override {
    test::RfChamber c;
    c.rows = test::plasma_map(3, 3);
    test::set_chamber(c);
    workjexc2.RunTitle = "ICP CHAMBER, ONE COIL";
    workjexr5.DTPOSFIRST = 1.0e-10f;
    workjexr5.DTPOS = 2.0e-10f;
    workjexi2.ITERATIONS = 8;
  }
  Lines write(int iter) {
    workjexi2.ITER = iter;
    circuit_matching_teckin();
    return test::read_lines("TECPLOT_MATCHING.PDT");
  }
  test::ReportCapture report_;
};

TEST_F(MatchingFile, OneCoilSetAtTheFirstIteration) {
  worktarselr5.HCINP(1, 1) = 1.0e-15f;
  worktarselr5.HICOIL(1, 1) = 12.5f;
  const Lines expected = {
      " TITLE = \"ITER=   1 : ICP CHAMBER, ONE COIL                            \"",
      "     VARIABLES=\"T (S)\",",
      "        \"CINP                     \",",
      "        \"CINS                     \",",
      "        \"REFLECT (POW)            \",",
      "        \"PWRNORM (W)              \",",
      "        \"REF_POWER (W)            \",",
      "        \"DEP_POWER (W)            \",",
      "        \"ZTOTL_REAL (ohm)         \",",
      "        \"ZTOTL_IMAG (ohm)         \",",
      "        \"COIL CURRENT (A)         \"",
      "     ZONE  I=     1, F=BLOCK,",
      "           T=\"1-D DATA\"",
      "",
      "  1.0000E-10",
      "  1.000E-15",
      "  0.000E+00",
      "  0.000E+00",
      "  0.000E+00",
      "  0.000E+00",
      "  0.000E+00",
      "  0.000E+00",
      "  0.000E+00",
      "  1.250E+01",
      "",
      "",
      "",
  };
  EXPECT_EQ(write(1), expected);
}

TEST_F(MatchingFile, GrowsWithTheIterationsSevenValuesALine) {
  write(1);
  const Lines f = write(8);
  EXPECT_EQ(f[11], "     ZONE  I=     8, F=BLOCK,");
  EXPECT_EQ(f[14], "  1.0000E-10  3.0000E-10  5.0000E-10  7.0000E-10  9.0000E-10  1.1000E-09  1.3000E-09");
  EXPECT_EQ(f[15], "  1.5000E-09");
  // Nine columns of two lines each, then the three closing lines.
  EXPECT_EQ(f.size(), 16u + 18u + 3u);
  EXPECT_EQ(f[16], "  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00");
  EXPECT_EQ(f[17], "  0.000E+00");
}

TEST_F(MatchingFile, CapacitiveAndFrequencyColumnsPerCoilSet) {
  workjexi2.ICOILP = 2;
  workjexi2.IRIE = -3;
  workjexi4.IMATCH_FREQ(1) = 1;
  const Lines f = write(1);
  std::vector<std::string> names;
  for (std::size_t n = 2; n < f.size() && f[n].rfind("     ZONE", 0) != 0; ++n) names.push_back(f[n]);
  ASSERT_EQ(names.size(), 31u);
  EXPECT_EQ(names[0], "        \"CINP 1                   \",");
  EXPECT_EQ(names[9], "        \"POWER_IND (W) 1          \",");
  EXPECT_EQ(names[12], "        \"POWER_RES (Match W) 1    \",");
  EXPECT_EQ(names[15], "        \"FREQ 1                   \",");
  EXPECT_EQ(names[16], "        \"CINP 2                   \",");
  EXPECT_EQ(names[30], "        \"ZCAP_COIL_IMAG (ohm) 2   \"");
  EXPECT_EQ(f[0].substr(0, 22), " TITLE = \"ITER=   1 : ");
}

TEST_F(MatchingFile, MoreIterationsThanTheHistoryHolds) {
  workjexi2.ITERATIONS = 2500;
  testing::internal::CaptureStdout();
  const Lines f = write(1);
  const std::string terminal = testing::internal::GetCapturedStdout();
  const Lines warning = {"",
                         "     **** WARNING ****",
                         "     ITERATIONS =   2500 while IMAXITERDIM=  2000.",
                         "     All iterations will not be written to ",
                         "     TECPLOT_MATCHING.PDT. Increase PARAMETER IMAXITERDIM",
                         ""};
  EXPECT_EQ(report_.lines(), warning);
  EXPECT_NE(terminal.find("ITERATIONS =   2500 while IMAXITERDIM=  2000."), std::string::npos);
  EXPECT_EQ(worktarselr5.HTIME(2000), 1.0e-10f + 1999.0f * 2.0e-10f);
  // Once per run; beyond iteration 2000 the file keeps its last state.
  write(2);
  EXPECT_EQ(report_.lines().size(), warning.size());
  const Lines at2 = test::read_lines("TECPLOT_MATCHING.PDT");
  EXPECT_EQ(write(2001), at2);
}

}  // namespace
}  // namespace duvo
