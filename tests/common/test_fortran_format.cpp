// The formatter against gfortran's own output (goldens made by
// tools/fortran_goldens/make_goldens.py from the case tables in data/), and
// its errors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/fstring.h"
#include "common/units.h"
#include "test_support.h"

namespace duvo {
namespace {

using test::read_file;
using test::ScratchDir;
using test::write_file;

// A missing file is recorded as a failure and yields no lines; the size assertions in the callers
// then stop the test.
std::vector<std::string> data_lines(const std::string& name) {
  std::ifstream in(std::string(DUVO_TEST_DATA) + "/" + name);
  EXPECT_TRUE(in.good()) << "missing test data " << name;
  std::vector<std::string> v;
  std::string s;
  while (std::getline(in, s)) v.push_back(s);
  return v;
}

// Case-table lines (comments and blank lines dropped), split at " | ".
std::vector<std::vector<std::string>> cases(const std::string& name) {
  std::vector<std::vector<std::string>> out;
  for (const auto& raw : data_lines(name)) {
    // Lines holding only blanks are skipped too, so they take no case number. Golden numbers count
    // the remaining lines from 1.
    if (raw.empty() || raw[0] == '#' || raw.find_first_not_of(' ') == std::string::npos) continue;
    std::vector<std::string> parts;
    std::size_t b = 0;
    // Splits without trimming, so blanks inside a text value or an input line survive. The step of
    // 3 passes over the separator " | ".
    while (true) {
      const std::size_t e = raw.find(" | ", b);
      parts.push_back(raw.substr(b, e == std::string::npos ? std::string::npos : e - b));
      if (e == std::string::npos) break;
      b = e + 3;
    }
    // The layout is written with blanks around it.
    auto& f = parts[0];
    f.erase(0, f.find_first_not_of(' '));
    f.erase(f.find_last_not_of(' ') + 1);
    out.push_back(std::move(parts));
  }
  return out;
}

// Golden blocks: "@@ n" followed by the lines of case n.
std::map<int, std::vector<std::string>> goldens(const std::string& name) {
  // Lines ahead of the first "@@" header would land under key 0 and upset the size comparison made
  // by the callers.
  std::map<int, std::vector<std::string>> g;
  int current = 0;
  for (const auto& l : data_lines(name)) {
    if (l.rfind("@@ ", 0) == 0) {
      current = std::atoi(l.c_str() + 3);
      // Creates the entry even if no lines follow, so a case with empty output still counts and
      // can be found.
      g[current];
    } else {
      g[current].push_back(l);
    }
  }
  return g;
}

// Spells out the infinities and negative zero; other text goes through strtod.
double real_value(const std::string& t) {
  if (t == "inf") return HUGE_VAL;
  if (t == "-inf") return -HUGE_VAL;
  if (t == "-0") return -0.0;
  return std::strtod(t.c_str(), nullptr);
}

// Builds the item list of a table line from its tagged values, formats it and compares the
// resulting lines with the golden block of the same number. A line such as "(I3,F5.1) | i:7 |
// r:2.5" gives one integer and one REAL(4) item. The size checks come first so that an empty or
// mismatched table cannot pass unnoticed.
void check_writes(const std::string& table_file, const std::string& golden_file) {
  const auto table = cases(table_file);
  const auto gold = goldens(golden_file);
  ASSERT_GT(table.size(), 50u);
  ASSERT_EQ(gold.size(), table.size());
  for (std::size_t n = 0; n < table.size(); ++n) {
    const auto& c = table[n];
    // A text item is passed as a view, and a deque does not move its elements when it grows; a
    // vector of short strings would leave earlier views dangling.
    std::deque<std::string> texts;  // stable storage for the string views
    std::vector<FItem> items;
    for (std::size_t k = 1; k < c.size(); ++k) {
      const std::string tag = c[k].substr(0, 2), t = c[k].substr(2);
      if (tag == "i:") {
        items.emplace_back(static_cast<std::int64_t>(std::strtoll(t.c_str(), nullptr, 10)));
      } else if (tag == "r:") {
        // Parsed straight to float, so the item is a REAL(4) and the value is rounded once, not
        // first to double and then to float.
        items.emplace_back(t == "-0" ? -0.0f : t == "inf" ? HUGE_VALF : t == "-inf" ? -HUGE_VALF : std::strtof(t.c_str(), nullptr));
      } else if (tag == "d:") {
        items.emplace_back(real_value(t));
      } else if (tag == "a:") {
        texts.push_back(t);
        items.emplace_back(std::string_view(texts.back()));
      } else {
        // Any tag not handled above ends here, and only the exact text "T" counts as true.
        items.emplace_back(FLogical{t == "T"});
      }
    }
    std::vector<std::string> got;
    // A layout of "*" selects list-directed output, which is compared as a single line.
    if (c[0] == "*")
      got = {list_items(items)};
    else
      got = format_items(c[0], items);
    // Table indices start at 0 and golden numbers at 1.
    const auto it = gold.find(static_cast<int>(n + 1));
    ASSERT_NE(it, gold.end());
    EXPECT_EQ(got, it->second) << table_file << " case " << n + 1 << ": " << c[0];
  }
}

// Here the columns are the layout, the target types and then the input lines. In "(I5,A3) | i a3 |
// 42abc" the second column asks for a 32-bit integer and a three-character string. After the read,
// the targets are compared one by one with the golden lines, which hold one value per item.
void check_reads(const std::string& table_file, const std::string& golden_file) {
  const auto table = cases(table_file);
  const auto gold = goldens(golden_file);
  ASSERT_GT(table.size(), 20u);
  ASSERT_EQ(gold.size(), table.size());
  for (std::size_t n = 0; n < table.size(); ++n) {
    const auto& c = table[n];
    std::vector<std::string> types;
    {
      // The added blank ensures that the last word is followed by a separator, so the find for its
      // end always succeeds: "i a3 " yields "i" and "a3".
      std::string t = c[1] + " ";
      std::size_t b = t.find_first_not_of(' ');
      while (b != std::string::npos) {
        const std::size_t e = t.find(' ', b);
        types.push_back(t.substr(b, e - b));
        b = t.find_first_not_of(' ', e);
      }
    }
    const std::vector<std::string> lines(c.begin() + 2, c.end());
    // Storage for each target kind; deques keep addresses stable.
    std::deque<std::int32_t> i32;
    std::deque<std::int64_t> i64;
    std::deque<float> f32;
    std::deque<double> f64;
    std::deque<std::string> chars;
    std::deque<bool> logicals;  // std::deque<bool> is a real container of bool
    // Keeps the targets in item order, while the values themselves sit in a separate deque for
    // each type.
    std::vector<FOut> outs;
    for (const auto& t : types) {
      // Targets start at values such as -99 or '?', so one that the reader leaves untouched is
      // likely to show up in the comparison. Logicals have no spare value and start false.
      switch (t[0]) {
        case 'i': outs.emplace_back(&i32.emplace_back(-99)); break;
        case 'j': outs.emplace_back(&i64.emplace_back(-99)); break;
        case 'r': outs.emplace_back(&f32.emplace_back(-99.0f)); break;
        case 'd': outs.emplace_back(&f64.emplace_back(-99.0)); break;
        case 'l': outs.emplace_back(&logicals.emplace_back(false)); break;
        default: {
          // The number after the letter is the length: "a3" makes a string of three '?' that the
          // reader fills in place, without changing its size.
          auto& s = chars.emplace_back(static_cast<std::size_t>(std::atoi(t.c_str() + 1)), '?');
          outs.emplace_back(FCharOut{s.data(), s.size()});
        }
      }
    }
    LineSource src{0, lines, 0, "cases"};
    ASSERT_NO_THROW(read_items(src, c[0], outs)) << "case " << n + 1 << ": " << c[0];
    const auto& want = gold.at(static_cast<int>(n + 1));
    ASSERT_EQ(want.size(), types.size()) << "case " << n + 1;
    // One counter per deque turns the item order back into positions by type. For types "i r i"
    // the third item is i32[1], because ki has moved on once.
    std::size_t ki = 0, kj = 0, kr = 0, kd = 0, ka = 0, kl = 0;
    for (std::size_t k = 0; k < types.size(); ++k) {
      const std::string& w = want[k];
      const std::string label = table_file + " case " + std::to_string(n + 1) + " " + c[0] + " item " + std::to_string(k + 1);
      switch (types[k][0]) {
        case 'i': EXPECT_EQ(i32[ki++], std::atoi(w.c_str())) << label; break;
        case 'j': EXPECT_EQ(i64[kj++], std::strtoll(w.c_str(), nullptr, 10)) << label; break;
        case 'r': {
          const float e = std::strtof(w.c_str(), nullptr), g = f32[kr++];
          // Compares bytes, since == would accept 0.0 where the golden value is -0.0.
          EXPECT_EQ(std::memcmp(&e, &g, sizeof e), 0) << label << ": " << g << " vs " << w;
          break;
        }
        case 'd': {
          const double e = std::strtod(w.c_str(), nullptr), g = f64[kd++];
          EXPECT_EQ(std::memcmp(&e, &g, sizeof e), 0) << label << ": " << g << " vs " << w;
          break;
        }
        case 'l': EXPECT_EQ(logicals[kl++], w == "T") << label; break;
        // Golden text values stand in brackets, which keeps their leading and trailing blanks
        // visible.
        default: EXPECT_EQ("[" + chars[ka++] + "]", w) << label;
      }
    }
  }
}

// Hand-picked cases: every descriptor, reversion, overflow, ties, negative
// zero, three-digit exponents, tabs, literals.
TEST(FortranFormat, WritesMatchGfortran) { check_writes("fortran_write_cases.txt", "fortran_write_golden.txt"); }
TEST(FortranFormat, ReadsMatchGfortran) { check_reads("fortran_read_cases.txt", "fortran_read_golden.txt"); }
// Seeded random values and fields over the real descriptors.
TEST(FortranFormat, RandomWritesMatchGfortran) {
  check_writes("fortran_write_random_cases.txt", "fortran_write_random_golden.txt");
}
TEST(FortranFormat, RandomReadsMatchGfortran) {
  check_reads("fortran_read_random_cases.txt", "fortran_read_random_golden.txt");
}

// Covers the step from C++ arguments to items: an FString<6> is written at its full length,
// padding included, a vector supplies one item per element, and a bool goes to an L descriptor.
TEST(FortranFormat, ArgumentMarshalling) {
  FString<6> name("AR");
  std::vector<double> v{1.0, 2.0, 3.0};
  EXPECT_EQ(fformat("(A,'|',3F4.1,I3,L2)", name, v, 7, true), "AR    | 1.0 2.0 3.0  7 T");
  EXPECT_EQ(fformat("(A)", "x"), "x");
  // The layout takes two values, so the third starts it again on a new record; fformat joins
  // records with a newline.
  EXPECT_EQ(fformat("(2I3)", 1, 2, 3), "  1  2\n  3");
  // REAL(4) values keep their own digits (not those of a double near them).
  EXPECT_EQ(fformat("F12.9", 0.1f), " 0.100000001");
  EXPECT_EQ(list_line(0.1f, 0.1), "  0.100000001      0.10000000000000001     ");
  FString<10> out;
  std::int32_t i = 0;
  const std::vector<std::string> lines{"SPECIES     42"};
  LineSource src{0, lines};
  // A10 takes columns 1-10, the name with three blanks, and I4 takes columns 11-14, "  42".
  read_fmt(src, "(A10,I4)", out, i);
  EXPECT_EQ(out, FString<10>("SPECIES"));
  EXPECT_EQ(i, 42);
}

// Tests the field parsers without a layout. The second column is the number of implied decimals,
// used only if the field has no point: "5" with 4 gives 0.0005, while "1.5" stays 1.5. Blanks
// inside a field are dropped, so "1 2 3" with 1 is 123 / 10 = 12.3 and "1e+1 0" has exponent 10.
// An exponent may lack its letter, as in "2.5-3". Overflow is refused, but underflow gives zero.
TEST(FortranFormat, ParseFieldTable) {
  struct RealCase {
    const char* field;
    int d;
    bool ok;
    double value;
  };
  const RealCase reals[] = {
      {"         5", 4, true, 0.0005}, {"      1.5 ", 4, true, 1.5},  {"", 2, true, 0.0},
      {"   ", 2, true, 0.0},           {"1 2 3", 1, true, 12.3},      {"-1.5D2", 0, true, -150.0},
      {"2.5-3", 0, true, 2.5e-3},      {"1e+1 0", 0, true, 1e10},     {"1.2.3", 0, false, 0},
      {"abc", 0, false, 0},            {"1.5E", 0, false, 0},         {"1.0E999", 0, false, 0},
      {"1e-400", 0, true, 0.0},        {".", 0, false, 0},            {"-", 0, true, 0.0},
      {"1,5", 0, false, 0},
  };
  for (const auto& c : reals) {
    // Starts at -1, which no accepted row expects, so a parser that reports success without
    // storing a value is caught.
    double v = -1;
    EXPECT_EQ(parse_fortran_real(c.field, c.d, v), c.ok) << "\"" << c.field << "\"";
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value) << "\"" << c.field << "\"";
    }
  }
  struct IntCase {
    const char* field;
    bool ok;
    std::int64_t value;
  };
  // Blanks are dropped here as well, so " -3 4" is -34, and an empty field is 0. Both ends of the
  // 64-bit range are accepted, and one past the upper end is refused.
  const IntCase ints[] = {
      {"  12", true, 12},  {" -3 4", true, -34}, {"", true, 0}, {"+7", true, 7}, {"1.5", false, 0}, {"x", false, 0},
      {"9223372036854775807", true, INT64_MAX}, {"9223372036854775808", false, 0},
      {"-9223372036854775808", true, INT64_MIN},
  };
  for (const auto& c : ints) {
    std::int64_t v = -1;
    EXPECT_EQ(parse_fortran_int(c.field, v), c.ok) << "\"" << c.field << "\"";
    if (c.ok) {
      EXPECT_EQ(v, c.value) << "\"" << c.field << "\"";
    }
  }
}

// Returns a fixed text when nothing is thrown, so a search for the expected words fails with a
// readable message instead of needing a separate check.
std::string message_of(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no exception)";
}

TEST(FortranFormat, ProgrammingErrorsThrowIoError) {
  // A descriptor that does not suit its value, and layouts that cannot be parsed.
  EXPECT_THROW(fformat("(I5)", 1.5), IoError);
  EXPECT_THROW(fformat("(F5.1)", 3), IoError);
  EXPECT_THROW(fformat("(A5)", 3), IoError);
  EXPECT_THROW(fformat("(L2)", 3), IoError);
  // The message has to quote the descriptor at fault, not only report a mismatch.
  EXPECT_NE(message_of([] { fformat("(2X,I5)", 1.5); }).find("I5"), std::string::npos);
  for (const char* bad : {"(I5", "I5)", "(Q5)", "(F10)", "(E10)", "(I)", "('abc", "(0I5)", "(-2X)", "(T0,I5)"}) {
    const std::string m = message_of([&] { fformat(bad, 1); });
    EXPECT_NE(m.find("invalid record layout"), std::string::npos) << bad << ": " << m;
  }
  // More values than a layout without data descriptors can take; a reversion
  // group without data descriptors would never consume a value.
  EXPECT_THROW(fformat("('abc')", 1), IoError);
  EXPECT_THROW(fformat("(I5,2('x'))", 1, 2, 3), IoError);
  // Scale factors outside the range E can show.
  EXPECT_THROW(fformat("(-3P,E10.3)", 1.0), IoError);
  // With three decimals, E allows scale factors above -3 and below 5, so -3 and 5 are the first
  // values refused on either side.
  EXPECT_THROW(fformat("(5P,E10.3)", 1.0), IoError);
  // A read into a target of the wrong type.
  const std::vector<std::string> lines{"  1.5"};
  double x;
  std::int32_t i;
  LineSource s1{0, lines};
  EXPECT_THROW(read_fmt(s1, "(I5)", x), IoError);
  LineSource s2{0, lines};
  EXPECT_THROW(read_fmt(s2, "(F5.1)", i), IoError);
}

// Follows one unit through a good line, a bad line and the end of the file. Order matters: each
// read consumes a line, and the line numbers in the messages depend on the reads before.
TEST(FortranFormat, BadInputNamesFileLineAndColumns) {
  ScratchDir dir;
  write_file("table.dat", "    1  2.5\n    2  x.5\n");
  open_unit(20, "table.dat", FileStatus::Old);
  std::int32_t n = 0;
  double v = 0;
  read_fmt(20, "(I5,F5.1)", n, v);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(v, 2.5);
  // I5 takes columns 1-5 of the second line, so the F5.1 field that fails is columns 6-10, "
  // x.5".
  const std::string m = message_of([&] { read_fmt(20, "(I5,F5.1)", n, v); });
  EXPECT_NE(m.find("\"table.dat\", line 2, columns 6-10 (F5.1)"), std::string::npos) << m;
  EXPECT_NE(m.find("\"  x.5\""), std::string::npos) << m;
  // Running out of lines is its own error, naming the file.
  try {
    read_fmt(20, "(I5)", n);
    FAIL() << "expected EndOfInput";
  } catch (const EndOfInput& e) {
    EXPECT_NE(std::string(e.what()).find("\"table.dat\""), std::string::npos) << e.what();
  }
  close_unit(20);

  const std::vector<std::string> lines{"99999999999", "  1 2", "  1 2"};
  std::int32_t i = 0;
  LineSource s{0, lines, 0, "counts.dat"};
  // Eleven nines fit the I11 field but exceed 2147483647, the largest value of the 32-bit target.
  const std::string m2 = message_of([&] { read_fmt(s, "(I11)", i); });
  EXPECT_NE(m2.find("does not fit"), std::string::npos) << m2;
  EXPECT_NE(m2.find("\"counts.dat\", line 1"), std::string::npos) << m2;
  // A "/" needing a line past the end.
  LineSource s3{0, std::span<const std::string>(lines).subspan(2)};
  // The source holds a single line: the first I5 reads it, and the slash then asks for a second.
  EXPECT_THROW(read_fmt(s3, "(I5,/,I5)", i, i), EndOfInput);
  // Bad logical value.
  const std::vector<std::string> ll{"  X"};
  LineSource s4{0, ll};
  bool b;
  EXPECT_THROW(read_fmt(s4, "(L3)", b), InputError);
}

// The leading slash ends an empty record, hence the blank first line. The list-directed record
// follows on a line of its own, with the integer ending in column 12.
TEST(FortranFormat, WriteFmtGoesThroughTheUnit) {
  ScratchDir dir;
  open_unit(21, "out.txt", FileStatus::New);
  write_fmt(21, "(/,1X,A,I3)", "n=", 5);
  write_list(21, 1, "a");
  close_unit(21);
  EXPECT_EQ(read_file("out.txt"), "\n n=  5\n           1 a\n");
}

// Eight threads format with the same changing layouts, so lookups and insertions in the cache can
// overlap. A thread keeps its last result, which is checked once they have finished.
TEST(FortranFormat, ThreadsShareTheLayoutCache) {
  std::vector<std::thread> threads;
  std::vector<std::string> results(8);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t, &results] {
      std::string s;
      for (int k = 0; k < 200; ++k) {
        // A fresh layout text per round so that the cache is written while
        // other threads read it.
        const std::string f = "(I" + std::to_string(3 + k % 5) + ",1P,E12.4," + std::to_string(1 + k % 3) + "X)";
        s = fformat(f, t, 1.5 * t);
      }
      // The vector has its final size before the threads start, and a thread writes only its own
      // element, so no lock is needed here. The results are read after the joins.
      results[static_cast<std::size_t>(t)] = s;
    });
  }
  for (auto& th : threads) th.join();
  // The last round is k = 199, where 199 % 5 = 4 selects I7. The closing 2X adds nothing to the
  // line, so the expected layout omits it.
  for (int t = 0; t < 8; ++t)
    EXPECT_EQ(results[static_cast<std::size_t>(t)], fformat("(I7,1P,E12.4)", t, 1.5 * t));
}

}  // namespace
}  // namespace duvo
