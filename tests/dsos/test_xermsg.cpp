// Error-message package and machine constants.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "dsos/dsos.h"
#include "dsos/dslucs.h"
#include "dsos/sparse_storage.h"
#include "dsos/xermsg.h"
#include "dsos_blocks.h"
#include "dsos_test_util.h"

namespace duvo {
namespace {

using test::captured;
using test::golden;

// Several tests compare absolute counts such as NMSG == 1, so each has to start with an empty
// message table and the default settings. Those that need a second clean start within one test
// call xer_reset themselves.
class Xermsg : public test::XerTest {};

TEST_F(Xermsg, PrinterWrapsAtBlanksAndLineMarks) {
  const std::string s72(72, 'A');
  struct Case {
    std::string prefix;
    // -1 takes the prefix at its own length, up to 16 characters, and 0 prints no prefix.
    int npref;
    std::string text;
    // The width applies to the text alone. A line of 72 characters behind a 4-character prefix is
    // 76 characters long.
    int nwrap;
    std::string expected;
  };
  const Case cases[] = {
      // 72 characters, a line mark and more text: two lines, no empty one.
      {" *  ", -1, s72 + "$$NEXT", 72, " *  " + s72 + "\n *  NEXT\n"},
      // No blank within the width: a hard cut at the width.
      {" *  ", -1, std::string(80, 'B'), 72, " *  " + std::string(72, 'B') + "\n *  " + std::string(8, 'B') + "\n"},
      // Cut before the last blank among the first 73, which is dropped.
      {"> ", -1, std::string(20, 'C') + " " + std::string(60, 'D'), 72,
       "> " + std::string(20, 'C') + "\n> " + std::string(60, 'D') + "\n"},
      // Prefix length 0, and a blank text prints one blank.
      {"XXXX", 0, "PLAIN", 72, "PLAIN\n"},
      {" ***", -1, "   ", 72, " *** \n"},
      {"", 0, "", 72, " \n"},
      // Width below 16 acts as 16; a long prefix is cut to 16.
      {"", 0, std::string(20, 'E'), 3, std::string(16, 'E') + "\n" + std::string(4, 'E') + "\n"},
      {std::string(20, 'P'), -1, "T", 72, std::string(16, 'P') + "T\n"},
      // Width above 132 acts as 132.
      {"", 0, std::string(140, 'F'), 500, std::string(132, 'F') + "\n" + std::string(8, 'F') + "\n"},
      // A mark at the start prints nothing for it; trailing blanks vanish.
      {"", 0, "$$ONE$$TWO   ", 72, "ONE\nTWO\n"},
  };
  for (const auto& c : cases) {
    const std::string out = captured([&] { xerprn(c.prefix, c.npref, c.text, c.nwrap); });
    EXPECT_EQ(out, c.expected) << "text: " << c.text;
  }
}

TEST_F(Xermsg, InformativeMessageLayoutAndPrintLimit) {
  // Level 0 is informative: the run continues and the message may repeat up to the print limit.
  const std::string out = captured([] { xermsg("SLATEC", "TESTER", "SOMETHING HAPPENED", 1, 0); });
  EXPECT_EQ(out,
            " ***MESSAGE FROM ROUTINE TESTER IN LIBRARY SLATEC.\n"
            " ***INFORMATIVE MESSAGE, PROG CONTINUES, TRACEBACK REQUESTED\n"
            " *  SOMETHING HAPPENED\n"
            " *  ERROR NUMBER = 1\n"
            " *   \n"
            " ***END OF MESSAGE\n"
            " \n");
  // Printed the first 10 times; the 11th prints nothing but is counted.
  for (int i = 2; i <= 10; ++i) EXPECT_FALSE(captured([] { xermsg("SLATEC", "TESTER", "SOMETHING HAPPENED", 1, 0); }).empty());
  EXPECT_EQ(captured([] { xermsg("SLATEC", "TESTER", "SOMETHING HAPPENED", 1, 0); }), "");
  // Repeats of one message share a table row, so eleven calls give one row with a count of 11.
  EXPECT_EQ(xerblk.NMSG, 1);
  EXPECT_EQ(xerblk.KOUNT[0], 11);
  EXPECT_EQ(j4save(1, 0, false), 1);  // last error number
}

TEST_F(Xermsg, WarningOnceAndErrorNumberWithoutBlanks) {
  // Level -1 prints a given message only once. The number fills all eight characters of its field
  // and is the lowest accepted, since -10000000 is refused as invalid.
  EXPECT_NE(captured([] { xermsg("SLATEC", "TESTER", "ONCE", -9999999, -1); }).find(" *  ERROR NUMBER = -9999999\n"),
            std::string::npos);
  // The same library, routine, text, number and level make this a repeat, which prints nothing.
  EXPECT_EQ(captured([] { xermsg("SLATEC", "TESTER", "ONCE", -9999999, -1); }), "");
}

TEST_F(Xermsg, ControlFlagZeroPrintsNothingAndLenientFlagReturns) {
  // Setting 2 is the control flag, and true stores it. At 0 a level 1 message is neither printed
  // nor fatal.
  j4save(2, 0, true);
  EXPECT_EQ(captured([] { xermsg("SLATEC", "TESTER", "QUIET", 3, 1); }), "");
  j4save(2, -1, true);  // negative: no introduction, no error number
  EXPECT_EQ(captured([] { xermsg("SLATEC", "TESTER", "SHORT", 3, 1); }),
            " ***MESSAGE FROM ROUTINE TESTER IN LIBRARY SLATEC.\n"
            " *  SHORT\n"
            " *   \n"
            " ***END OF MESSAGE\n"
            " \n");
  // With flag 1 a level 1 error is reported and control returns to the caller.
  j4save(2, 1, true);
  // Starts as true so that the false below must have come from captured.
  bool stopped = true;
  const std::string out = captured([] { xermsg("SLATEC", "TESTER", "BACK", 4, 1); }, &stopped);
  EXPECT_FALSE(stopped);
  EXPECT_NE(out.find("POTENTIALLY RECOVERABLE ERROR, PROG CONTINUES,"), std::string::npos);
}

TEST_F(Xermsg, InvalidCallStopsTheRun) {
  // With an empty table there is no summary to print.
  for (const auto& call : {std::pair{0, 1}, std::pair{1, 3}, std::pair{100000000, 0}, std::pair{-10000000, 0}}) {
    const int nerr = call.first, level = call.second;  // named copies: a lambda captures them
    // A row left by an earlier round would add a summary to the output and break the exact
    // comparison.
    xer_reset();
    j4save(2, 1, true);  // stops whatever the flag
    bool stopped = false;
    const std::string out = captured([&] { xermsg("SLATEC", "TESTER", "X", nerr, level); }, &stopped);
    EXPECT_TRUE(stopped);
    EXPECT_EQ(out,
              " ***FATAL ERROR IN...\n"
              " *** XERMSG -- INVALID ERROR NUMBER OR LEVEL\n"
              " *** JOB ABORT DUE TO FATAL ERROR.\n");
  }
}

TEST_F(Xermsg, TableOverflowIsCounted) {
  // Eleven different texts and numbers need eleven rows, one more than the table holds.
  for (int i = 1; i <= 11; ++i) {
    const std::string text = "NOTE " + std::string(i < 10 ? "0" : "") + std::to_string(i);
    EXPECT_FALSE(captured([&] { xermsg("SLATEC", "TESTER", text, i, 0); }).empty()) << "printed though not tabulated";
  }
  // The ten rows stay as they are, and the eleventh message goes into KOUNTX without a row of its
  // own.
  EXPECT_EQ(xerblk.NMSG, 10);
  EXPECT_EQ(xerblk.KOUNTX, 1);
}

TEST_F(Xermsg, SummaryAfterTableOverflowGolden) {
  for (int i = 1; i <= 11; ++i) {
    const std::string text = "NOTE " + std::string(i < 10 ? "0" : "") + std::to_string(i);
    captured([&] { xermsg("SLATEC", "TESTER", text, i, 0); });
  }
  int k = 0;
  // A zero fourth argument asks xersve to print the table and clear it. The other arguments only
  // fill the call.
  EXPECT_EQ(captured([&] { xersve(" ", " ", " ", 0, 0, 0, k); }), golden("xersve_overflow_summary.txt"));
  EXPECT_EQ(xerblk.NMSG, 0);
  // The overflow count has to be cleared along with the rows, or the next summary would report old
  // messages.
  EXPECT_EQ(xerblk.KOUNTX, 0);
  EXPECT_EQ(captured([&] { xersve(" ", " ", " ", 0, 0, 0, k); }), "");  // empty table: nothing
}

TEST_F(Xermsg, RecoverableErrorTranscriptsGolden) {
  std::vector<double> x(1), rw(100);
  std::vector<int> iw(10);
  int iflag = 0;
  // A valid residual is passed so that the faults under test lie in the other arguments.
  const auto f = [](std::span<const double> v, int) { return v[0]; };
  bool stopped = false;
  // neq = 0 is the bad argument here, since there must be at least one equation.
  EXPECT_EQ(captured([&] { dsos(f, 0, x, 0.0, 0.0, 0.0, iflag, rw, 100, iw, 10); }, &stopped),
            golden("xermsg_dsos_neq0.txt"));
  EXPECT_TRUE(stopped);
  // Empties the table so that the first error does not appear in the second transcript.
  xer_reset();
  // neq is now valid, and the negative relative tolerance -1.5e-3 is the bad argument.
  EXPECT_EQ(captured([&] { dsos(f, 1, x, -1.5e-3, 2.0e4, 0.0, iflag, rw, 100, iw, 10); }, &stopped),
            golden("xermsg_dsos_tolerances.txt"));
  EXPECT_TRUE(stopped);
}

TEST_F(Xermsg, DchkwShortIntegerArrayEndsTheRunGolden) {
  // Tridiagonal 3 x 3: NL = NU = 2, LOCIW = 29, LOCW = 29.
  std::vector<int> ia{1, 2, 1, 2, 3, 2, 3}, ja{1, 1, 2, 2, 2, 3, 3};
  // The matrix has 2 on the diagonal and -1 beside it, so the exact solution for this b is 1, 1,
  // 1.
  std::vector<double> a{2, -1, -1, 2, -1, -1, 2}, b{1, 0, 1}, x(3, 0.0), rw(29);
  std::vector<int> iw(29);
  double tol = 1e-10, err = 0;
  int iter = 0, ierr = 0;
  bool stopped = false;
  // iw really has 29 elements, and only the length passed, 28, is one short. The check works on
  // the stated lengths.
  EXPECT_EQ(captured([&] { dslucs(3, b, x, 7, ia, ja, a, 0, 2, tol, 10, iter, err, ierr, 0, rw, 29, iw, 28); }, &stopped),
            golden("xermsg_dchkw_dslucs.txt"));
  EXPECT_TRUE(stopped);
  // With a lenient flag the call comes back with IERR = 1, nothing solved.
  xer_reset();
  // Lets the length error return to the caller, so that the output arguments can be examined.
  lenient();
  // Now the real work array is the one stated a place short, while the integer length is exact.
  captured([&] { dslucs(3, b, x, 7, ia, ja, a, 0, 2, tol, 10, iter, err, ierr, 0, rw, 28, iw, 29); });
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(iter, 0);
  // The largest double marks the error estimate as unusable, in contrast to the smallest normal
  // value set when the check passes.
  EXPECT_EQ(err, DBL_MAX);
  // x still holds the starting guess, so the solver returned before iterating.
  EXPECT_EQ(x, std::vector<double>(3, 0.0));
  // Exact lengths pass.
  captured([&] { dslucs(3, b, x, 7, ia, ja, a, 0, 2, tol, 10, iter, err, ierr, 0, rw, 29, iw, 29); });
  // ierr was 1 from the call before, so 0 shows that it is set afresh.
  EXPECT_EQ(ierr, 0);
}

TEST_F(Xermsg, MachineConstants) {
  // Entries 2 and 4 are the units for standard output and for error messages, both 6 here.
  EXPECT_EQ(i1mach(2), 6);
  EXPECT_EQ(i1mach(4), 6);
  EXPECT_EQ(i1mach(9), 2147483647);
  // Entries 14 to 16 describe double precision: 53 binary digits and exponents from -1021 to 1024.
  EXPECT_EQ(i1mach(14), 53);
  EXPECT_EQ(i1mach(15), -1021);
  EXPECT_EQ(i1mach(16), 1024);
  EXPECT_EQ(d1mach(1), std::ldexp(1.0, -1022));
  // The largest double is (1 - 2^-53) * 2^1024. Since 2^1024 itself overflows, the product goes
  // through 2^1023 and doubles at the end.
  EXPECT_EQ(d1mach(2), (1.0 - std::ldexp(1.0, -53)) * std::ldexp(1.0, 1023) * 2.0);
  // Entries 3 and 4 are the smallest and largest relative spacing of doubles, a factor of 2 apart.
  EXPECT_EQ(d1mach(3), std::ldexp(1.0, -53));
  EXPECT_EQ(d1mach(4), std::ldexp(1.0, -52));
  // Compared to within a few units in the last place, because the logarithm is rounded.
  EXPECT_DOUBLE_EQ(d1mach(5), std::log10(2.0));
}

TEST_F(Xermsg, MachineConstantOutOfBoundsStops) {
  bool stopped = false;
  // I1MACH accepts 1 to 16 and D1MACH 1 to 5, so 0 and 6 test one index just below and one just
  // above a range.
  std::string out = captured([] { (void)i1mach(0); }, &stopped);
  EXPECT_TRUE(stopped);
  EXPECT_NE(out.find("I1MACH(I): I ="), std::string::npos);
  EXPECT_NE(out.find("is out of bounds."), std::string::npos);
  out = captured([] { (void)d1mach(6); }, &stopped);
  EXPECT_TRUE(stopped);
  EXPECT_NE(out.find("D1MACH(I): I ="), std::string::npos);
}

TEST_F(Xermsg, SortCountMessageEndsTheRunOrReturns) {
  std::vector<int> k{2, 1}, c{1, 2};
  std::vector<double> v{1.0, 2.0};
  // Without this the first message would end the run, and the checks after it could not be
  // reached.
  lenient();
  // The count is 0 while the sort flag is valid, so the message can only concern the count.
  const std::string out = captured([&] { qs2i1d(k, c, v, 0, 1); });
  EXPECT_NE(out.find(" *  The number of values to be sorted was not positive.\n"), std::string::npos);
  EXPECT_NE(out.find(" ***MESSAGE FROM ROUTINE QS2I1D IN LIBRARY SLATEC.\n"), std::string::npos);
  const std::string out2 = captured([&] { qs2i1d(k, c, v, 2, 2); });
  // An ascending sort would have given 1, 2, so the unchanged order shows that the call returned
  // before moving anything.
  EXPECT_EQ(k, (std::vector<int>{2, 1}));  // nothing sorted
  EXPECT_NE(out2.find(" *  The sort control parameter, K, was not 1 or -1.\n *  ERROR NUMBER = 2\n"), std::string::npos);
}

}  // namespace
}  // namespace duvo
