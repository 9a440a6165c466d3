// Namelist reader and writer: every deck of tests/common/data/namelist is
// read as the gfortran runtime reads it (golden.txt, made by
// tools/namelist_goldens), bad input gives a message naming the file, line,
// group and key, truncated and mangled decks never crash, and the writer's
// output reads back (with gfortran too: the deck writer.nml is one of the
// golden cases).
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <filesystem>
#include <limits>
#include <random>
#include <string>

#include "common/errors.h"
#include "common/farray.h"
#include "common/namelist.h"
#include "common/units.h"
#include "namelist_cases.h"
#include "test_support.h"

namespace duvo {
namespace {

using test::OracleVars;

const std::filesystem::path kDir = std::filesystem::path(DUVO_TEST_DATA) / "namelist";
constexpr int kUnit = 10;

TEST(Namelist, ReadsEveryCaseAsGfortranDoes) {
  test::ScratchDir dir;
  const auto golden = test::load_golden();
  int namelist_cases = 0;
  for (const auto& c : test::load_cases()) {
    if (c.name.rfind("lr_", 0) == 0) continue;  // list-directed cases: test_list_read.cpp
    ++namelist_cases;
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(golden.count(c.name)) << "no golden for " << c.name;
    EXPECT_EQ(test::run_case(c), golden.at(c.name));
  }
  EXPECT_GT(namelist_cases, 40);  // the table was found and read
}

std::vector<NmlBinding> datain(OracleVars& v) {
  return {nml_bind("I", v.i),         nml_bind("X", v.x),         nml_bind("D", v.d),
          nml_bind("C", v.c),         nml_bind("L", v.l),         nml_bind_array("IA", v.ia),
          nml_bind_array("XA", v.xa), nml_bind_array("DA", v.da), nml_bind_array("CA", v.ca),
          nml_bind_array("LA", v.la), nml_bind_array("IB", v.ib, -1)};
}

// Reads group DATAIN from a deck written to "deck.nml"; returns the message
// of the InputError (empty when the read succeeds).
std::string read_error(const std::string& text, OracleVars& v) {
  test::write_file("deck.nml", text);
  open_unit(kUnit, "deck.nml", FileStatus::Old);
  std::string msg;
  try {
    const auto keys = datain(v);
    read_namelist(kUnit, "DATAIN", keys);
  } catch (const InputError& e) {
    msg = e.what();
  }
  close_unit(kUnit);
  return msg;
}

TEST(Namelist, BadInputNamesFileLineGroupAndKey) {
  test::ScratchDir dir;
  struct Case {
    const char* deck;
    std::vector<const char*> says;
  };
  const std::vector<Case> cases = {
      {"title\n&datain\n zz = 1 /\n", {"deck.nml", "line 3", "&DATAIN", "unknown key ZZ"}},
      {"&datain\n i = 1,\n i = ABC /\n", {"line 3", "key I", "\"ABC\"", "integer"}},
      {"&datain i = 1.5 /\n", {"line 1", "key I", "\"1.5\"", "integer"}},
      {"&datain ia(0) = 1 /\n", {"key IA", "index 0", "1:5"}},
      {"&datain ib(3) = 1 /\n", {"key IB", "index 3", "-1:2"}},
      {"&datain\n\n ia = 1, 2, 3, 4, 5,\n 6 /\n", {"line 4", "key IA", "too many values", "\"6\""}},
      {"&datain ia(4) = 1, 2, 3 /\n", {"key IA", "too many values"}},
      {"&datain xa = 5*1.0 /\n", {"key XA", "repeat count 5"}},
      {"&datain i = 3000000000 /\n", {"key I", "3000000000"}},
      {"&datain c = abc /\n", {"key C", "between quotes"}},
      {"&datain x = 1e50 /\n", {"key X", "out of the range"}},
      {"&datain d = -1d400 /\n", {"key D", "out of the range"}},
      {"&datain i(1) = 2 /\n", {"key I", "scalar"}},
      {"&datain ia(2 = 2 /\n", {"key IA", "\")\""}},
      {"&datain ia = 1 &datain_x /\n", {"&DATAIN", "not closed", "&datain_x"}},
      {"&datain\n i = 1\n x = 2.0\n", {"line 3", "begins on line 1", "not closed", "end of the file"}},
      {"&datain c = 'abc /\n", {"key C", "line 1", "not closed before the end of the file"}},
      {"&datain 5 = i /\n", {"expected a key name", "\"5 = i /\""}},
      {"&datain ia = 0*1 /\n", {"key IA", "repeat count"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.deck);
    OracleVars v;
    const std::string msg = read_error(c.deck, v);
    ASSERT_FALSE(msg.empty()) << "no error";
    for (const char* s : c.says) EXPECT_NE(msg.find(s), std::string::npos) << "message: " << msg << "\nlacks: " << s;
  }
}

// Where the gfortran runtime reads a deck surprisingly, the reader follows
// the language instead; each case here differs from gfortran on purpose.
TEST(Namelist, DeliberateDifferencesFromGfortran) {
  // The runtime treats "TRUE" (without the dots) as the start of a key name;
  // a logical value is T or F followed by any letters, so it reads as true.
  test::ScratchDir dir;
  OracleVars v;
  EXPECT_EQ(read_error("&datain l = TRUE, la = FALSE, TRUE /\n", v), "");
  EXPECT_TRUE(v.l);
  EXPECT_FALSE(v.la[0]);
  EXPECT_TRUE(v.la[1]);
  // Subnormal and underflowing values are kept as the nearest representable
  // value; only finite numbers beyond the largest value are refused.
  EXPECT_EQ(read_error("&datain x = 1e-40, d = 1d-320, da = 1e-999 /\n", v), "");
  EXPECT_EQ(v.x, 1e-40f);
  EXPECT_EQ(v.d, 1e-320);
  EXPECT_EQ(v.da[0], 0.0);
  // A comment after a comma is passed over like a line end: the list goes on
  // with the next line (gfortran takes a null value there, so 3 would land
  // in IA(4)).
  EXPECT_EQ(read_error("&datain ia = 1, 2,  ! comment\n  3 /\n", v), "");
  EXPECT_EQ(v.ia[2], 3);
  EXPECT_EQ(v.ia[3], -7);
}

TEST(Namelist, SearchFromCurrentPositionLeavesUnitAtEndWhenAbsent) {
  test::ScratchDir dir;
  test::write_file("deck.nml", "title\n&a i = 1 /\n");
  open_unit(kUnit, "deck.nml", FileStatus::Old);
  std::int32_t i = 0;
  const std::array keys{nml_bind("I", i)};
  EXPECT_FALSE(read_namelist(kUnit, "B", keys, false));
  std::string line;
  EXPECT_FALSE(read_line(kUnit, line));
  EXPECT_TRUE(read_namelist(kUnit, "A", keys, true));
  EXPECT_EQ(i, 1);
  close_unit(kUnit);
}

// Option arrays as the state blocks hold them: FArray slots, one-character
// material codes, a lower bound other than 1.
TEST(Namelist, BindsFixedBoundArraysAndOneCharacterCodes) {
  test::ScratchDir dir;
  test::write_file("jex.nam",
                   "title\n&DATAIN_MATERIAL\n CMETAL = 'A', \"B\", IMETALS = 2,\n BIAS0(3) = 2*-1.5D2 PRESOUT(0:1) = 2*0.5 /\n*\n");
  FArray<FString<1>, 1, 16> cmetal;
  FArray<double, 1, 16> bias0;
  FArray<float, 0, 4> presout;
  std::int32_t imetals = 0;
  const std::array keys{nml_bind_array("CMETAL", cmetal), nml_bind_array("BIAS0", bias0), nml_bind("IMETALS", imetals),
                        nml_bind_array("PRESOUT", presout, 0)};
  open_unit(5, "jex.nam", FileStatus::Old);
  ASSERT_TRUE(read_namelist(5, "DATAIN_MATERIAL", keys));
  std::string next;
  ASSERT_TRUE(read_line(5, next));
  close_unit(5);
  EXPECT_EQ(next, "*");
  EXPECT_EQ(cmetal(1).view(), "A");
  EXPECT_EQ(cmetal(2).view(), "B");
  EXPECT_TRUE(cmetal(3).is_unset());
  EXPECT_EQ(imetals, 2);
  EXPECT_EQ(bias0(2), 0.0);
  EXPECT_EQ(bias0(3), -150.0);
  EXPECT_EQ(bias0(4), -150.0);
  EXPECT_EQ(bias0(5), 0.0);
  EXPECT_EQ(presout(0), 0.5f);
  EXPECT_EQ(presout(1), 0.5f);
  EXPECT_EQ(presout(2), 0.0f);
}

// Every prefix of the valid decks, and decks with bytes replaced at random,
// give a successful read, "not found" or an InputError: never a crash (the
// checked build runs this under AddressSanitizer), a hang or another error.
TEST(Namelist, TruncatedAndMangledDecksNeverCrash) {
  test::ScratchDir dir;
  std::vector<std::string> decks;
  for (const char* name : {"scalars", "repeats", "subscripts", "quotes", "comments", "multiline", "nulls",
                           "dollar_end", "exponents", "writer"})
    decks.push_back(test::read_file(kDir / (std::string(name) + ".nml")));
  auto try_read = [](const std::string& text) {
    test::write_file("deck.nml", text);
    open_unit(kUnit, "deck.nml", FileStatus::Old);
    OracleVars v;
    try {
      const auto keys = datain(v);
      read_namelist(kUnit, "datain", keys);
    } catch (const InputError&) {
    }
    close_unit(kUnit);
  };
  std::mt19937 rng(12345);
  const std::string alphabet = "&$/!,=*()'\" \n\tTFiaxd0123456789.+-eDE:";
  int reads = 0;
  for (const auto& deck : decks) {
    for (std::size_t n = 0; n <= deck.size(); ++n, ++reads) try_read(deck.substr(0, n));
    for (int k = 0; k < 60; ++k, ++reads) {
      std::string m = deck;
      for (int j = 0; j < 3 && !m.empty(); ++j)
        m[rng() % m.size()] = alphabet[rng() % alphabet.size()];
      try_read(m);
    }
  }
  EXPECT_GT(reads, 1000);
}

// The values of the writer deck (tests/common/data/namelist/writer.nml, also
// read by gfortran for golden.txt).
OracleVars writer_values() {
  OracleVars v;
  v.i = 12;
  v.x = 0.1f;
  v.d = 1.0 / 3.0;
  v.c = "it's";
  v.l = true;
  v.ia = {1, -2, 3, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()};
  v.xa = {std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(), -0.0f, 5.0f};
  v.da = {1e300, -2.5e-310, 6.02214076e23};
  v.ca = {"a", "", "b\"'"};
  v.la = {true, false, true, false};
  v.ib = {0, 1, 2, 3};
  return v;
}

TEST(Namelist, WriterOutputIsTheGoldenDeckAndReadsBackExactly) {
  test::ScratchDir dir;
  OracleVars v = writer_values();
  open_unit(20, "out.nml", FileStatus::New);
  write_namelist(20, "DATAIN", datain(v));
  close_unit(20);
  EXPECT_EQ(test::read_file("out.nml"), test::read_file(kDir / "writer.nml"));

  OracleVars back;  // defaults differ from every written value
  open_unit(20, "out.nml", FileStatus::Old);
  const auto keys = datain(back);
  ASSERT_TRUE(read_namelist(20, "DATAIN", keys));
  close_unit(20);
  EXPECT_EQ(test::dump_vars(back), test::dump_vars(v));
}

TEST(Namelist, WriterKeepsSpecialValuesAndUnsetStringsReadable) {
  test::ScratchDir dir;
  float x = std::numeric_limits<float>::infinity();
  double d = std::numeric_limits<double>::quiet_NaN();
  std::array<double, 2> a{-std::numeric_limits<double>::infinity(), 1.0};
  FString<6> unset;  // six zero bytes
  const std::array keys{nml_bind("X", x), nml_bind("D", d), nml_bind_array("A", a), nml_bind("S", unset)};
  open_unit(20, "out.nml", FileStatus::New);
  write_namelist(20, "G", keys);
  close_unit(20);
  EXPECT_EQ(test::read_file("out.nml"), "&G\n X = Inf\n D = NaN\n A = -Inf, 1.0\n S = ''\n/\n");
  x = 0;
  d = 0;
  a = {0, 0};
  open_unit(20, "out.nml", FileStatus::Old);
  ASSERT_TRUE(read_namelist(20, "G", keys));
  close_unit(20);
  EXPECT_TRUE(std::isinf(x) && x > 0);
  EXPECT_TRUE(std::isnan(d));
  EXPECT_TRUE(std::isinf(a[0]) && a[0] < 0);
  EXPECT_TRUE(unset.is_blank());
}

}  // namespace
}  // namespace duvo
