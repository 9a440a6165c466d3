// Settings of the error-message package and the dump of its message table.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "dsos/xerctl.h"
#include "dsos_blocks.h"
#include "dsos_test_util.h"

namespace duvo {
namespace {

using test::captured;

class Xerctl : public test::XerTest {};

TEST_F(Xerctl, ControlFlagRangeAndRefusal) {
  for (int k = -2; k <= 2; ++k) {
    xsetf(k);
    // 99 lies outside the accepted flags, so a match proves that xgetf stored a result.
    int got = 99;
    xgetf(got);
    EXPECT_EQ(got, k);
  }
  for (const int bad : {3, -3}) {
    // Clears what the previous refusal recorded, so that each bad flag is judged on its own.
    xer_reset();
    bool stopped = false;
    const std::string out = captured([&] { xsetf(bad); }, &stopped);
    EXPECT_TRUE(stopped) << "an invalid flag is a fatal error";
    EXPECT_NE(out.find("INVALID ARGUMENT = " + fformat("(I8)", bad)), std::string::npos) << out;
    EXPECT_NE(out.find("JOB ABORT DUE TO FATAL ERROR."), std::string::npos) << out;
    // j4save numbers its settings from 1, with the control flag second. A false last argument
    // reads the setting without storing the 0.
    EXPECT_EQ(j4save(2, 0, false), 2) << "nothing changed";
  }
}

TEST_F(Xerctl, UnitsPrintLimitAndLastError) {
  xsetua(std::array<int, 5>{6, 21, 22, 23, 24}, 5);
  // In order: last error number, control flag, first unit, print limit, number of units, then
  // units two to five. The first unit therefore sits apart from the others.
  EXPECT_EQ(xerblk.IPARAM, (std::array<int, 9>{0, 2, 6, 10, 5, 21, 22, 23, 24}));
  xer_reset();
  xsetua(std::array<int, 3>{7, 8, 9}, 3);
  xsetun(11);
  int u = 0;
  xgetun(u);
  EXPECT_EQ(u, 11);
  EXPECT_EQ(xerblk.IPARAM, (std::array<int, 9>{0, 2, 11, 10, 1, 8, 9, 0, 0})) << "units 2, 3 stay, count 1";
  // These are the counts just outside the accepted 1 to 5. The array has five elements, so 6 must
  // be refused before a sixth is read.
  for (const int n : {0, 6}) {
    xer_reset();
    bool stopped = false;
    const std::string out = captured([&] { xsetua(std::array<int, 5>{6, 6, 6, 6, 6}, n); }, &stopped);
    EXPECT_TRUE(stopped);
    EXPECT_NE(out.find("INVALID NUMBER OF UNITS, N = " + fformat("(I8)", n)), std::string::npos) << out;
    EXPECT_EQ(xerblk.IPARAM[4], 1);
  }
  xer_reset();
  xermax(-4);  // no range check
  EXPECT_EQ(j4save(4, 0, false), -4);
  captured([] { xermsg("SLATEC", "TESTER", "NOTED", 17, 0); });
  // The last error number remains readable after the message until xerclr zeroes it.
  EXPECT_EQ(j4save(1, 0, false), 17);
  xerclr();
  EXPECT_EQ(j4save(1, 0, false), 0);
}

TEST_F(Xerctl, DumpPrintsOnEveryUnitThenClears) {
  EXPECT_EQ(captured([] { xerdmp(); }), "");  // empty table
  // Two identical messages share one row with count 2. The dump shows the first 20 characters of
  // the text, so this one ends at "TEXT I".
  captured([] {
    xermsg("SLATEC", "TESTER", "FIRST MESSAGE TEXT IS LONG", 3, 0);
    xermsg("SLATEC", "TESTER", "FIRST MESSAGE TEXT IS LONG", 3, 0);
    xermsg("SLATEC", "OTHER", "SECOND", 4, -1);
  });
  const std::string table =
      "0          ERROR MESSAGE SUMMARY\n"
      " LIBRARY    SUBROUTINE MESSAGE START             NERR     LEVEL     COUNT\n"
      " SLATEC     TESTER     FIRST MESSAGE TEXT I         3         0         2\n"
      " SLATEC     OTHER      SECOND                       4        -1         1\n"
      " \n";
  xsetua(std::array<int, 2>{0, 6}, 2);  // the standard unit twice
  // The table may be cleared only after the last unit has been served, otherwise the second copy
  // would be missing.
  EXPECT_EQ(captured([] { xerdmp(); }), table + table);
  EXPECT_EQ(xerblk.NMSG, 0);
  EXPECT_EQ(captured([] { xerdmp(); }), "");
  // No output unit: the table is only cleared.
  captured([] { xermsg("SLATEC", "TESTER", "AGAIN", 5, 0); });
  // Setting 5 is the number of units, so storing 0 leaves nowhere to print.
  j4save(5, 0, true);
  EXPECT_EQ(captured([] { xerdmp(); }), "");
  EXPECT_EQ(xerblk.NMSG, 0);
}

}  // namespace
}  // namespace duvo
