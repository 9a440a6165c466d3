// List-directed READ: the lr_* decks of tests/common/data/namelist read as
// the gfortran runtime reads them (golden.txt), in-memory line sources, and
// the messages of bad input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/errors.h"
#include "common/fortran_format.h"
#include "namelist_cases.h"
#include "test_support.h"

namespace duvo {
namespace {

// Takes only the cases whose name starts with "lr_"; test_namelist.cpp runs the others. The
// closing count guards against a case table that was empty or not matched, which would otherwise
// pass without testing anything.
TEST(ListRead, ReadsEveryCaseAsGfortranDoes) {
  test::ScratchDir dir;
  const auto golden = test::load_golden();
  int list_cases = 0;
  for (const auto& c : test::load_cases()) {
    if (c.name.rfind("lr_", 0) != 0) continue;
    ++list_cases;
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(golden.count(c.name)) << "no golden for " << c.name;
    EXPECT_EQ(test::run_case(c), golden.at(c.name));
  }
  EXPECT_GT(list_cases, 20);
}

// A read finishes its whole line even if the items end earlier, so next is 1 after 'ab' and the
// text behind it is lost. "3*7" offers three values; a and b take two, and the third does not
// carry over to a later read.
TEST(ListRead, InMemoryLinesAdvancePastTheLastLineRead) {
  const std::vector<std::string> lines = {"1, 2.5 'ab' rest of line ignored", "3*7", "next"};
  LineSource src{0, lines, 0, "table"};
  std::int32_t i = 0;
  double d = 0;
  std::string s;
  read_list(src, i, d, s);
  EXPECT_EQ(i, 1);
  EXPECT_EQ(d, 2.5);
  EXPECT_EQ(s, "ab");
  EXPECT_EQ(src.next, 1u);
  std::int64_t a = 0, b = 0;
  read_list(src, a, b);
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, 7);
  EXPECT_EQ(src.next, 2u);
}

TEST(ListRead, BadInputNamesSourceLineAndItem) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<const char*> says;
  };
  const std::vector<Case> cases = {
      {{"1 2", "3 x"}, {"\"table\"", "line 2", "item 4", "\"x\"", "integer"}},
      {{"1 2"}, {"line 1", "end of the file", "2 of 4"}},
      {{"1 2 3 9999999999"}, {"item 4", "9999999999"}},
      {{"1 2 3 '4'"}, {"item 4", "'4'"}},
      {{"0*1 2 3 4"}, {"line 1", "repeat count"}},
      {{"1 2 3 4.0"}, {"item 4", "\"4.0\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines[0]);
    LineSource src{0, c.lines, 0, "table"};
    std::int32_t a, b, cc, d;
    std::string msg;
    try {
      read_list(src, a, b, cc, d);
    } catch (const InputError& e) {
      msg = e.what();
    }
    ASSERT_FALSE(msg.empty());
    for (const char* s : c.says) EXPECT_NE(msg.find(s), std::string::npos) << "message: " << msg << "\nlacks: " << s;
  }
}

// Every prefix of some valid inputs reads or gives an InputError, never a
// crash (AddressSanitizer in the checked build) or another exception.
TEST(ListRead, TruncatedInputNeverCrashes) {
  const std::string text = "1, 2*2.5 ,, 'it''s\n more' \"q\" 3*T .f. 4*\n 1.5D3 -7 abc /";
  int reads = 0;
  for (std::size_t n = 0; n <= text.size(); ++n, ++reads) {
    std::vector<std::string> lines;
    std::string rest = text.substr(0, n);
    // Cuts the prefix at its newlines. The remainder is added even when empty, so the source has
    // at least one line, also for n = 0.
    for (std::size_t p; (p = rest.find('\n')) != std::string::npos; rest.erase(0, p + 1)) lines.push_back(rest.substr(0, p));
    lines.push_back(rest);
    LineSource src{0, lines, 0, "cut"};
    std::int32_t i = 0;
    double d[2]{};
    std::string s1, s2;
    bool b[4]{};
    float x[3]{};
    try {
      // Mixes the target types so that a cut can fall inside a number, a repeat, a quoted string
      // or a logical. Only InputError is caught; another exception fails the test.
      read_list(src, i, d[0], d[1], s1, s2, b[0], b[1], b[2], b[3], x[0], x[1], x[2]);
    } catch (const InputError&) {
    }
  }
  EXPECT_GT(reads, 50);
}

}  // namespace
}  // namespace duvo
