// Species exclusion: jex.dat rewritten to jex_exc.dat without the species of
// jex.exc, then read by the mechanism reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "jex/species_exclusion.h"
#include "mechanism_run.h"
#include "workjexc1.h"
#include "workjexc4.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexi5.h"
#include "workjexr6.h"

namespace duvo {
namespace {

using test::lines;

struct ExclusionRun {
  int status = 0;
  std::string report, terminal;
  std::vector<std::string> rewritten;  // jex_exc.dat
  bool says(const std::string& part) const { return report.find(part) != std::string::npos; }
};

// The main program's sequence: pre-read, copy, then the mechanism reader on
// the copy (when read_copy).
ExclusionRun run_exclusion(const std::string& dat, const std::string& exc, bool read_copy = true) {
  test::ScratchDir dir;
  test::write_file("jex.dat", dat);
  test::write_file("jex.exc", exc);
  open_unit(kReportUnit, "jex.out", FileStatus::New);
  open_unit(20, "jex.dat", FileStatus::Old);
  open_unit(50, "jex_exc.dat", FileStatus::New);
  open_unit(11, "jex.exc", FileStatus::Old);
  ExclusionRun r;
  testing::internal::CaptureStdout();
  try {
    int iusift = 20, iuexc = 11, iuexc_dat = 50;
    siftit_shuffle_dat(iusift);
    rewind_unit(20);
    shuffle_dat(iuexc, iuexc_dat, iusift);
    close_unit(20);
    close_unit(11);
    if (read_copy) {
      int unit = 50, flag = 0;
      rewind_unit(50);
      siftit(unit, flag);
    }
  } catch (const RunStop& s) {
    r.status = s.status;
  }
  r.terminal = testing::internal::GetCapturedStdout();
  close_all_units();
  r.report = test::read_file("jex.out");
  if (std::filesystem::exists("jex_exc.dat")) r.rewritten = test::read_lines("jex_exc.dat");
  return r;
}

std::string pad132(const std::string& s) { return (s + std::string(132, ' ')).substr(0, 132); }

class SpeciesExclusion : public ::testing::Test {
 protected:
  void SetUp() override { test::reset_mechanism_state("SQWP"); }
  void TearDown() override { test::reset_mechanism_state(); }
};

// Golden: tests/fixtures/mechanisms/exclusion/jex_exc.dat was derived by hand
// from jex.dat: comment lines go; AR* goes with its return line, its four
// reactions and the reverse line of the last; AR^ (species line and wafer
// return line) returns as AR instead of AR*; the "*" and the text after it
// stay; every line is 132 characters.
TEST_F(SpeciesExclusion, RewriteMatchesTheGolden) {
  const std::string dir = "tests/fixtures/mechanisms/exclusion/";
  const ExclusionRun r = run_exclusion(test::read_file(test::source_path(dir + "jex.dat")),
                                       test::read_file(test::source_path(dir + "jex.exc")));
  ASSERT_EQ(r.status, 0) << r.report;
  EXPECT_EQ(r.rewritten, test::read_lines(test::source_path(dir + "jex_exc.dat")));
  const std::string warning = " ***** WARNING *****\n For AR^       : Return species AR*        has been replaced by AR"
                              "        .\n\n";
  EXPECT_EQ(r.terminal, warning + warning);
  EXPECT_EQ(r.report, warning + warning);
  // The reduced mechanism is what the reader then holds.
  ASSERT_EQ(workjexi4.ISNUM, 4);
  EXPECT_EQ(workjexc1.SPNAME(2), "AR^");
  EXPECT_EQ(workjexi2.IRNUM, 4);
  EXPECT_EQ(workjexi5.NRETURN(2, 3), 1);
  EXPECT_EQ(workjexc4.CRETURN(2, 3, 1), "AR");
  EXPECT_EQ(workjexr6.FRACRET(2, 3, 1), 0.5f);
  EXPECT_EQ(workjexc4.CRETURN(2, 1, 1), "AR");
  EXPECT_EQ(workjexi2.IEXCLUDEA, 1);
  EXPECT_EQ(workjexc1.CEXCL(1), "AR*");
}

const std::string kFluorocarbon = lines({
    "CF4       : 0 ; 88.0 & 0.0 ] 1 [ 1.0 @CF4       !",
    "CF3       : 0 ; 69.0 & 0.1 ] 1 [ 1.0 @CF4       ! radical",
    ">         :W & 0.5 [ 1.0 @CF4       ! on the wafer",
    "CF3^      : 1 ; 69.0 & 1.0 ] 1 [ 1.0 @CF3       ! ion",
    "F         : 0 ; 19.0 & 0.1 ] 1 [ 1.0 @F         !",
    "E         :-1 ; 5.45E-4 & 1.0 ] 1 [ 0.0 @E     !",
    "*",
    "CF4 + F > CF3 + F + F : 1.0E-11 ; 0.0 & 0.0 ] 11",
    "> : 1.0E-12 ; 0.0 & 0.0 ]",
    "E + CF4 > CF3^ + F + E + E : 0.0 ; 12",
    "CF3 + F > CF4 : 2.0E-11 ; 13",
    "*",
});

TEST_F(SpeciesExclusion, UnreplaceableReturnSpeciesStopsAfterTheCopy) {
  const ExclusionRun r = run_exclusion(kFluorocarbon, "CF3\n*\n");
  EXPECT_EQ(r.status, 1);
  const std::string error = "\n ***** ERROR *****\n For CF3^      : Return species CF3        is on the exclusion\n"
                            " list and needs to be replaced in jex.dat.\n\n";
  EXPECT_EQ(r.terminal, error);
  EXPECT_EQ(r.report, error);
  // The copy is complete on disk: CF3, its return line and its reactions
  // (with the reverse line) are gone; CF3^ keeps its return name.
  const std::vector<std::string> expected{
      pad132("CF4       : 0 ; 88.0 & 0.0 ] 1 [ 1.0 @CF4       !"),
      pad132("CF3^      : 1 ; 69.0 & 1.0 ] 1 [ 1.0 @CF3       ! ion"),
      pad132("F         : 0 ; 19.0 & 0.1 ] 1 [ 1.0 @F         !"),
      pad132("E         :-1 ; 5.45E-4 & 1.0 ] 1 [ 0.0 @E     !"),
      pad132("*"),
      pad132("E + CF4 > CF3^ + F + E + E : 0.0 ; 12"),
      pad132("*"),
  };
  EXPECT_EQ(r.rewritten, expected);
}

TEST_F(SpeciesExclusion, ListsThatRemoveNothing) {
  struct Case {
    const char* name;
    std::string exc;
  };
  for (const Case& c : {Case{"empty list", "*\n"}, Case{"no such species", "XE\n*\n"},
                        Case{"list without its closing line", "XE\n"}}) {
    test::reset_mechanism_state();
    const ExclusionRun r = run_exclusion("! a comment\n" + kFluorocarbon, c.exc);
    ASSERT_EQ(r.status, 0) << c.name << r.report;
    std::vector<std::string> expected;
    for (const auto& l : test::read_lines_of(kFluorocarbon)) expected.push_back(pad132(l));
    EXPECT_EQ(r.rewritten, expected) << c.name;  // everything but the comment
    EXPECT_EQ(r.terminal, "") << c.name;
  }
}

TEST_F(SpeciesExclusion, TooManyNamesOnTheList) {
  std::string exc;
  for (int n = 1; n <= 176; ++n) exc += "X" + std::to_string(n) + "\n";
  const ExclusionRun r = run_exclusion(kFluorocarbon, exc + "*\n", false);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.says("jex.exc LISTS MORE THAN 175 SPECIES TO EXCLUDE (LINE 176)")) << r.report;
  EXPECT_EQ(workjexi2.IEXCLUDEA, 175);
}

TEST_F(SpeciesExclusion, PreReadReportsBadReactionsAndEmptyFiles) {
  ExclusionRun r = run_exclusion(kFluorocarbon + "", "*\n", false);
  ASSERT_EQ(r.status, 0);
  test::reset_mechanism_state();
  r = run_exclusion(lines({"CF4       : 0 ; 88.0 & 0.0 ] 1 [ 1.0 @CF4 !", "*", "CF4 + XE > CF4 : 1.0 ; 1",
                           "CF4 + CF4 > CF4 + CF4 + CF4 + CF4 + CF4 + CF4 : 1.0 ; 2"}),
                    "*\n", false);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.says(" *** ERROR *** SPECIE \"XE\" IN REACTION NOT FOUND IN LIST\n CF4 + XE > CF4 \n"));
  EXPECT_TRUE(r.says(" *** ERROR *** TOO MANY SPECIES ON RIGHT\n"));
  EXPECT_TRUE(r.rewritten.empty());  // stopped before the copy
  test::reset_mechanism_state();
  r = run_exclusion("! nothing\nCF4       : 0 ; 88.0 & 0.0 ] 1 [ 1.0 @CF4 !\n", "*\n", false);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.report, "\n**** jex.dat IS EMPTY OR CANNOT BE FOUND. ****\n");
}

TEST(CheckReturn, ReplacesTheReturnNameInItsField) {
  test::reset_mechanism_state();
  workjexc1.CEXCL(1) = "AR*";
  workjexc1.CEXCL(2) = "AR2^";
  const std::vector<SpeciesName> names{"AR", "AR*", "AR^", "AR2^", "E"};
  struct Case {
    int species;
    std::string line, expected;
    int iexit;
  };
  const Case cases[] = {
      {3, "AR^ : 1 ; 39.95 & 1.0 ] 1 [ 1.0 @AR* ! narrow field", "AR^ : 1 ; 39.95 & 1.0 ] 1 [ 1.0 @AR  ! narrow field",
       0},
      {3, ">  :W & 1.0 [ 1.0 @AR*!", ">  :W & 1.0 [ 1.0 @AR !", 0},  // field of three: the name is cut to it
      {4, "AR2^ : 1 ; 79.9 & 1.0 ] 1 [ 1.0 @AR2^ !", "AR2^ : 1 ; 79.9 & 1.0 ] 1 [ 1.0 @AR2^ !", 1},  // AR2 unknown
      {3, "AR^ : 1 ; 39.95 & 1.0 ] 1 [ 1.0 @AR ! kept", "AR^ : 1 ; 39.95 & 1.0 ] 1 [ 1.0 @AR ! kept", 0},
      // No "!", or none after the last "@": no return field; reported, as
      // its species might be excluded.
      {3, "AR^ : 1 ; 39.95 & 1.0 ] 1 [ 1.0 @AR*", "AR^ : 1 ; 39.95 & 1.0 ] 1 [ 1.0 @AR*", 1},
      {3, ">  :W & 1.0 [ 1.0 !AR* @ wall", ">  :W & 1.0 [ 1.0 !AR* @ wall", 1},
  };
  for (const Case& c : cases) {
    std::string line = pad132(c.line);
    int iexit = 0;
    testing::internal::CaptureStdout();
    check_return(c.species, line, 2, names, iexit);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(line, pad132(c.expected)) << c.line;
    EXPECT_EQ(iexit, c.iexit) << c.line;
  }
  test::reset_mechanism_state();
}

}  // namespace
}  // namespace duvo
