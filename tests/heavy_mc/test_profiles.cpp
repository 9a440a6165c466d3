// The profile files of the surface distributions against a gfortran
// transcript (tests/heavy_mc/data/pcmc_prof.f90), the case-file names, and
// the rewrite and append of pcmc.prof.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/units.h"
#include "heavy_mc/profiles.h"
#include "state_registry.h"
#include "test_support.h"
#include "workcon.h"
#include "workjexc1.h"
#include "workjexc3.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexpc.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workkin.h"
#include "workpcmc.h"

namespace duvo {
namespace {

using test::read_lines;
using test::ScratchDir;
using test::source_path;

// One statistics material "W" (number 4) in columns 2 and 3 of row 1 of a
// mesh of 0.5 cm columns, the ion AR^, 10 energy and 3 angle bins, and two
// runs accumulated in DIST.
class HeavyProfiles : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all_state();
    Workjexi2& i2 = workjexi2;
    i2.ITER = 7;
    i2.IPCMCSPEC = 1;
    i2.IMATSTATS = 1;
    i2.IEBINSPCMC = 10;
    i2.ITHBINSPCMC = 3;
    workjexpc.THMAXNPCMC = 90.0f;
    workjexpc.THMAXIPCMC = 45.0f;
    workjexpc.EMAXNPCMC = 50.0f;
    workjexpc.EMAXIPCMC = 100.0f;
    workjexc1.CPCMCSPEC(1) = "AR^";
    workjexc3.CMATSTATS(1) = "W";
    workjexi1.IRBINS = 4;
    workjexi1.IZBINS = 3;
    workjexr2.DR = 0.5f;
    workjexr4.RADIUST = 2.0f;
    workjexi3.IMATSA(2) = 4;
    workpcmci1.ISTATMAT(1) = 2;
    workjexi3.IMESH(2, 1) = workjexi3.IMESH(3, 1) = workjexi3.IMESHM(2, 1) = workjexi3.IMESHM(3, 1) = 4;
    workpcmc.NPCMC_AVE = 2;
    for (int s = 1; s <= 2; ++s)
      for (int b = 1; b <= 2; ++b)
        for (int a = 1; a <= 3; ++a)
          for (int e = 1; e <= 10; ++e)
            workpcmc.DIST(e, a, b, s, 1) = (e + 10.0f * a + 100.0f * b) * 1.37e3f / s;
  }
  void TearDown() override { reset_all_state(); }
};

std::vector<std::string> trimmed(std::vector<std::string> lines) {
  for (std::string& l : lines)
    while (!l.empty() && l.back() == ' ') l.pop_back();
  return lines;
}

TEST_F(HeavyProfiles, ProfileFileMatchesTheFortranTranscript) {
  ScratchDir dir;
  writeprof();
  const auto got = trimmed(read_lines("pcmc.prof"));
  const auto want = trimmed(read_lines(source_path("tests/heavy_mc/data/pcmc_prof.golden")));
  EXPECT_EQ(got, want);
  // A species block of 10 x 3 bins: 60 values on 9 lines, the last of 4.
  ASSERT_GE(got.size(), 16u);
  EXPECT_EQ(got[15].size(), 44u);
  EXPECT_EQ(workjexc1.CPCMCSPEC(2), "ION-TOT");
}

TEST_F(HeavyProfiles, LaterCallsRewriteOrAppend) {
  ScratchDir dir;
  writeprof();
  const auto first = read_lines("pcmc.prof");
  workkini2.IPCMC_PROFW_ON = 0;
  writeprof();  // rewritten from its start
  EXPECT_EQ(read_lines("pcmc.prof"), first);
  workkini2.IPCMC_PROFW_ON = -1;
  writeprof();  // a block appended
  EXPECT_EQ(read_lines("pcmc.prof").size(), 2 * first.size());
}

TEST_F(HeavyProfiles, CaseFilesAreNamedByIterationOrCase) {
  EXPECT_EQ(zolt_profile_name(7), "pcmc_zolt_007.prof");
  EXPECT_EQ(zolt_profile_name(42), "pcmc_zolt_042.prof");
  EXPECT_EQ(zolt_profile_name(123), "pcmc_zolt_123.prof");
  EXPECT_EQ(zolt_profile_name(1234), "pcmc_zolt_1234.prof");  // the full number, not asterisks
  ScratchDir dir;
  writezoltprof(3);
  EXPECT_TRUE(std::filesystem::exists("pcmc_zolt_007.prof"));
  EXPECT_EQ(trimmed(read_lines("pcmc_zolt_007.prof")), trimmed(read_lines(source_path("tests/heavy_mc/data/pcmc_prof.golden"))));
  workconi1.ICONTROL = 1;
  writezoltprof(3);
  EXPECT_TRUE(std::filesystem::exists("pcmc_zolt_003.prof"));
  // A second file of one number in the same run replaces the run's own file;
  // a file of an earlier run is refused.
  workjexi2.ITER = 8;
  writezoltprof(3);
  EXPECT_EQ(read_lines("pcmc_zolt_003.prof")[0], "         8");
  test::write_file("pcmc_zolt_004.prof", "an earlier run's\n");
  EXPECT_ANY_THROW(writezoltprof(4));
  EXPECT_EQ(test::read_file("pcmc_zolt_004.prof"), "an earlier run's\n");
}

}  // namespace
}  // namespace duvo
