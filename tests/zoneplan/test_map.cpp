// Reading, checking and expanding the material map zoneplan.dat.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/units.h"
#include "test_support.h"
#include "zoneplan/generator.h"

namespace duvo::zoneplan {
namespace {

using test::ScratchDir;
using test::write_file;

constexpr std::string_view kSections = "*\n*\n*\n";

struct Outcome {
  int status = 0;        // 0: read; 1: error stop
  std::string terminal;  // what was written to standard output
  std::string error;     // the message of an InputError
};

// Reads `text` as zoneplan.dat into g, then expands it.
Outcome read(Generator& g, const std::string& text, bool expand = false) {
  ScratchDir dir;
  write_file("zoneplan.dat", text);
  open_unit(kMapUnit, "zoneplan.dat", FileStatus::Old);
  Outcome o;
  testing::internal::CaptureStdout();
  try {
    read_map(g, kMapUnit);
    if (expand) expand_map(g);
  } catch (const RunStop& s) {
    o.status = s.status;
  } catch (const InputError& e) {
    o.status = -1;
    o.error = e.what();
  }
  std::fflush(stdout);
  o.terminal = testing::internal::GetCapturedStdout();
  close_unit(kMapUnit);
  return o;
}

const std::string kMap =
    "*###    ###*\n"
    "#AAAAAAAAAA\n"
    " AAA0000AAA\n"
    " AAAb0Q AAA\n"
    "#AAAAAAAAAA\n"
    "*\n";

TEST(MapInput, HeaderRowsAndMaterialTable) {
  auto g = std::make_unique<Generator>();
  const auto o = read(*g, kMap + std::string(kSections));
  ASSERT_EQ(o.status, 0) << o.terminal << o.error;
  EXPECT_EQ(g->IRLIM, 10);
  EXPECT_EQ(g->IRFIRST, 4);
  EXPECT_EQ(g->IRLAST, 7);
  EXPECT_EQ(g->NRPLASMA, 4);
  EXPECT_EQ(g->IZLIM, 4);
  EXPECT_EQ(g->IZFIRST, 2);
  EXPECT_EQ(g->IZLAST, 3);
  EXPECT_EQ(g->NZPLASMA, 2);
  // A lower-case letter and a blank are plasma.
  EXPECT_EQ(g->IMESH0(4, 3), 0);
  EXPECT_EQ(g->IMESH0(7, 3), 0);
  EXPECT_EQ(g->IMESH0(6, 3), 26);
  // First appearance: A, then 0 (column 11 of row 1, under the closing "*"), Q.
  ASSERT_EQ(g->NMATS, 3);
  EXPECT_EQ(g->IMATS(1), 10);
  EXPECT_EQ(g->IMATS(2), 0);
  EXPECT_EQ(g->IMATS(3), 26);
}

TEST(MapInput, MaterialSections) {
  auto g = std::make_unique<Generator>();
  std::string text = kMap +
                     "Q 3.8\n"
                     "a 9.9\n"     // not a map character: ignored
                     "A  25\n"     // no decimal point: 2.5
                     "*\n"
                     "Q    7\n"
                     "*\n"
                     "A      1.000E-02\n"
                     "Q          12345\n"  // no exponent, no point: 12.345 scaled by 1P
                     "*\n";
  const auto o = read(*g, text);
  ASSERT_EQ(o.status, 0) << o.terminal << o.error;
  EXPECT_FLOAT_EQ(g->EPS(26), 3.8f);
  EXPECT_FLOAT_EQ(g->EPS(10), 2.5f);
  EXPECT_FLOAT_EQ(g->EPS(0), 0.0f);
  EXPECT_EQ(g->IELECTRODE(26), 7);
  EXPECT_EQ(g->IELECTRODE(10), 0);
  EXPECT_FLOAT_EQ(g->CONDMAT(10), 0.01f);
  EXPECT_FLOAT_EQ(g->CONDMAT(26), 1.2345f);
}

TEST(MapInput, SectionOfTwentyTwoLinesNeedsNoEndLine) {
  auto g = std::make_unique<Generator>();
  std::string eps;
  for (int i = 0; i < 22; ++i) eps += "A 1.5\n";
  // The "*" after 22 lines is taken as the (empty) electrode section.
  const auto o = read(*g, kMap + eps + "*\nQ      2.000E+00\n*\n");
  ASSERT_EQ(o.status, 0) << o.terminal << o.error;
  EXPECT_FLOAT_EQ(g->EPS(10), 1.5f);
  EXPECT_FLOAT_EQ(g->CONDMAT(26), 2.0f);
}

// Every bad map stops with a message that says what is wrong, and all the
// errors found while reading are reported together.
TEST(MapInput, BadMapsAreRefusedWithClearMessages) {
  struct Case {
    std::string name, text;
    std::vector<std::string> expect;
  };
  std::string wide = "*" + std::string(301, ' ') + "#*\n#" + std::string(302, 'A') + "\n " +
                     std::string(301, '0') + "A\n#" + std::string(302, 'A') + "\n*\n";
  std::string tall = "*  #*\n#AAA\n";
  for (int i = 0; i < 251; ++i) tall += " 0 A\n";
  tall += "#AAA\n*\n";
  std::string many = "*" + std::string(23, ' ') + "#*\n#" + std::string(24, 'A') + "\n 0BCDEFGHIJKLMNOPQRSTUVWXA\n#" +
                     std::string(24, 'A') + "\n*\n";
  const std::vector<Case> cases = {
      {"tab in a row", "*    #*\n#AAAAA\n 0\t00A\n#AAAAA\n*\n", {"line 3, column 2: a tab is not a map character"}},
      {"short row", "*    #*\n#AAAAA\n 00\n#AAAAA\n*\n", {"line 3 is shorter than the header", "5 columns"}},
      {"long row", "*    #*\n#AAAAA\n 000AA   X\n#AAAAA\n*\n", {"line 3 is longer than the header"}},
      {"no # column right of the plasma zone", "*     *\n#AAAAA\n 000AA\n#AAAAA\n*\n", {"no \"#\" column right"}},
      {"first row is plasma", "*    #*\n 000AA\n#AAAAA\n*\n", {"top edge of the plasma zone"}},
      {"no # row below the plasma rows", "*    #*\n#AAAAA\n 000AA\n*\n", {"No \"#\" row", "no bottom edge"}},
      {"no * in the header", "     #\n#AAAAA\n 000AA\n#AAAAA\n*\n", {"IRLIM=0. This likely occured because the number"}},
      {"end line right after the header", "*    #*\n*\n", {"IZLIM=0. This likely occured because the number"}},
      {"too wide for IMESHRDIM", wide, {"The number of plasma radial points =  301 which", "exceeds IMESHRDIM =  300."}},
      {"too tall for IMESHZDIM", tall, {"The number of plasma axial points =  251 which", "exceeds IMESHZDIM =  250."}},
      {"more materials than slots", many, {"The map holds  25 materials; at most IMATERIALDIM =  22"}},
      {"permittivity too wide for the mesh file", kMap + "A1000\n*\n*\n*\n", {"the permittivity 100.0 of material \"A\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto g = std::make_unique<Generator>();
    const auto o = read(*g, c.text + (c.name.starts_with("permittivity") ? "" : std::string(kSections)));
    EXPECT_EQ(o.status, 1) << o.error;
    EXPECT_NE(o.terminal.find(" ***** ERROR *****"), std::string::npos) << o.terminal;
    for (const auto& e : c.expect) EXPECT_NE(o.terminal.find(e), std::string::npos) << o.terminal;
  }
}

TEST(MapInput, HeaderErrorAndAxialOverflowAreBothReported) {
  std::string text = "     #\n#AAAAA\n";
  for (int i = 0; i < 251; ++i) text += " 000AA\n";
  text += "#AAAAA\n*\n";
  auto g = std::make_unique<Generator>();
  const auto o = read(*g, text + std::string(kSections));
  EXPECT_EQ(o.status, 1);
  const auto m1 = o.terminal.find("IRLIM=0.");
  const auto m4 = o.terminal.find("The number of plasma axial points =  251");
  EXPECT_NE(m1, std::string::npos) << o.terminal;
  EXPECT_NE(m4, std::string::npos) << o.terminal;
  EXPECT_LT(m1, m4);
}

TEST(MapInput, FileEndingEarlyIsAnInputError) {
  for (const std::string& text : {std::string("*    #*\n#AAAAA\n 000AA\n"), kMap + "Q 3.8\n*\nQ    1\n"}) {
    auto g = std::make_unique<Generator>();
    const auto o = read(*g, text);
    EXPECT_EQ(o.status, -1);
    EXPECT_NE(o.error.find("\"zoneplan.dat\" ends after line"), std::string::npos) << o.error;
  }
}

TEST(Expansion, FactorsMoveThePlasmaZone) {
  auto g = std::make_unique<Generator>();
  g->IMULTX = 2;
  g->IMULTY = 1;
  auto o = read(*g, kMap + std::string(kSections), true);
  ASSERT_EQ(o.status, 0) << o.terminal;
  EXPECT_EQ(g->IRLIM, 20);
  EXPECT_EQ(g->IRFIRST, 7);
  EXPECT_EQ(g->NRPLASMA, 8);
  EXPECT_EQ(g->IMESH0(11, 3), 26);  // Q was column 6: now columns 11 and 12
  EXPECT_EQ(g->IMESH0(12, 3), 26);
  EXPECT_EQ(g->IMESH0(13, 3), 0);

  auto h = std::make_unique<Generator>();
  h->IMULTX = 1;
  h->IMULTY = 2;
  o = read(*h, kMap + std::string(kSections), true);
  ASSERT_EQ(o.status, 0) << o.terminal;
  EXPECT_EQ(h->IZLIM, 8);
  EXPECT_EQ(h->IZLAST, 6);
  EXPECT_EQ(h->NZPLASMA, 4);
  EXPECT_EQ(h->IMESH0(6, 5), 26);  // row 3 is now rows 5 and 6
  EXPECT_EQ(h->IMESH0(6, 6), 26);
  EXPECT_EQ(h->IMESH0(6, 7), 10);
}

TEST(Expansion, LimitsAndHalfCells) {
  // 100 map columns: by 3 fits (300), by 4 does not (400 > 340).
  const std::string wide = "*" + std::string(99, ' ') + "#*\n#" + std::string(100, 'A') + "\n 0" +
                           std::string(99, 'A') + "\n#" + std::string(100, 'A') + "\n*\n" + std::string(kSections);
  auto g = std::make_unique<Generator>();
  g->IMULTX = 3;
  auto o = read(*g, wide, true);
  EXPECT_EQ(o.status, 0) << o.terminal;
  EXPECT_EQ(g->IRLIM, 300);
  g = std::make_unique<Generator>();
  g->IMULTX = 4;
  o = read(*g, wide, true);
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.terminal.find(" IMULTX*IRLIM =  400 exceeds IMESHRDIM+IHIGHF 340."), std::string::npos) << o.terminal;

  // Two half cells and an expansion: one line each, then the stop.
  const std::string diag = "*    #*\n#AAAAA\n 0/\\AA\n#AAAAA\n*\n" + std::string(kSections);
  g = std::make_unique<Generator>();
  g->IMULTY = 2;
  o = read(*g, diag, true);
  EXPECT_EQ(o.status, 1);
  const std::string line = "     ZONEPLAN.DAT SHOULD NOT CONTAIN \\ OR / IF YOU WANT TO EXPAND MATERIAL CELLS\n";
  EXPECT_EQ(o.terminal, line + line);
  // Without expansion the same map is accepted.
  g = std::make_unique<Generator>();
  o = read(*g, diag, true);
  EXPECT_EQ(o.status, 0) << o.terminal;

  // Factors below 1 are refused.
  g = std::make_unique<Generator>();
  g->IMULTX = 2;
  g->IMULTY = 0;
  o = read(*g, diag, true);
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.terminal.find("an expansion factor must be 1 or more"), std::string::npos) << o.terminal;
}

}  // namespace
}  // namespace duvo::zoneplan
