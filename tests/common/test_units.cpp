#include <gtest/gtest.h>

#include "common/errors.h"
#include "common/messages.h"
#include "common/units.h"
#include "test_support.h"

namespace duvo {
namespace {

using test::read_file;
using test::ScratchDir;
using test::write_file;

TEST(Units, NewRefusesAnExistingFileAndNamesIt) {
  ScratchDir dir;
  write_file("jex.out", "earlier results\n");
  try {
    open_unit(kReportUnit, "jex.out", FileStatus::New);
    FAIL() << "expected IoError";
  } catch (const IoError& e) {
    EXPECT_NE(std::string(e.what()).find("\"jex.out\""), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("already exists"), std::string::npos) << e.what();
  }
  EXPECT_EQ(read_file("jex.out"), "earlier results\n");  // untouched
}

TEST(Units, OldRequiresTheFile) {
  ScratchDir dir;
  EXPECT_THROW(open_unit(5, "jex.nam", FileStatus::Old), IoError);
  write_file("jex.nam", "TITLE\nsecond\n");
  open_unit(5, "jex.nam", FileStatus::Old);
  std::string l;
  ASSERT_TRUE(read_line(5, l));
  EXPECT_EQ(l, "TITLE");
  EXPECT_EQ(unit_line_number(5), 1);
  ASSERT_TRUE(read_line(5, l));
  EXPECT_FALSE(read_line(5, l));
  rewind_unit(5);
  EXPECT_EQ(unit_line_number(5), 0);
  ASSERT_TRUE(read_line(5, l));
  EXPECT_EQ(l, "TITLE");
  EXPECT_EQ(unit_file_name(5), "jex.nam");
}

TEST(Units, AppendUnknownReplaceAndScratch) {
  ScratchDir dir;
  open_unit(89, "jex.out", FileStatus::New);
  write_line(89, "first");
  close_unit(89);
  open_unit(89, "jex.out", FileStatus::Unknown, FileForm::Formatted, FilePosition::Append);
  write_line(89, "second");
  close_unit(89);
  EXPECT_EQ(read_file("jex.out"), "first\nsecond\n");
  open_unit(89, "jex.out", FileStatus::Replace);
  write_line(89, "only");
  close_unit(89);
  EXPECT_EQ(read_file("jex.out"), "only\n");

  open_unit(30, "", FileStatus::Scratch);
  write_line(30, "scratch line");
  rewind_unit(30);
  std::string l;
  ASSERT_TRUE(read_line(30, l));
  EXPECT_EQ(l, "scratch line");
  close_unit(30);
  EXPECT_FALSE(unit_is_open(30));
}

TEST(Units, ReadsCrLfAndAMissingFinalLineEnd) {
  ScratchDir dir;
  write_file("a.dat", "one\r\ntwo");
  open_unit(7, "a.dat", FileStatus::Old);
  std::string l;
  ASSERT_TRUE(read_line(7, l));
  EXPECT_EQ(l, "one");
  ASSERT_TRUE(read_line(7, l));
  EXPECT_EQ(l, "two");
  EXPECT_FALSE(read_line(7, l));
}

TEST(Units, UnopenedUnitIsAnError) {
  EXPECT_THROW(write_line(77, "x"), IoError);
  std::string l;
  EXPECT_THROW(read_line(77, l), IoError);
}

TEST(Messages, OrderOfSinks) {
  ScratchDir dir;
  open_unit(kReportUnit, "jex.out", FileStatus::New);
  testing::internal::CaptureStdout();
  message(Sink::ReportFirst, {"", "**** ERROR ****", "     ISPEC TOO LARGE"});
  message(Sink::TerminalOnly, {"terminal only"});
  message(Sink::ReportOnly, {"report only"});
  const std::string out = testing::internal::GetCapturedStdout();
  close_unit(kReportUnit);
  EXPECT_EQ(out, "\n**** ERROR ****\n     ISPEC TOO LARGE\nterminal only\n");
  EXPECT_EQ(read_file("jex.out"), "\n**** ERROR ****\n     ISPEC TOO LARGE\nreport only\n");
}

TEST(RunProgram, StatusesAndUnitsClosed) {
  ScratchDir dir;
  EXPECT_EQ(run_program([] {}), 0);
  EXPECT_EQ(run_program([] { normal_stop(); }), 0);
  EXPECT_EQ(run_program([] { error_stop(); }), 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(run_program([] {
              open_unit(kReportUnit, "jex.out", FileStatus::New);
              throw InputError("jex.nam, line 3: unknown key 'FOO' in &DATAIN");
            }),
            1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("unknown key 'FOO'"), std::string::npos);
  EXPECT_FALSE(unit_is_open(kReportUnit));
  EXPECT_NE(read_file("jex.out").find("unknown key 'FOO'"), std::string::npos);
}

TEST(ParallelErrors, FirstErrorRethrownAfterTheRegion) {
  ParallelErrors errs;
#pragma omp parallel for
  for (int i = 0; i < 64; ++i)
    errs.run([i] {
      if (i == 17) throw InputError("bad 17");
    });
  EXPECT_TRUE(errs.failed());
  EXPECT_THROW(errs.rethrow(), InputError);
}

}  // namespace
}  // namespace duvo
