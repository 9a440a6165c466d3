// Bad values in the deck or the mechanism: the built program stops with
// status 1 before any iteration, and standard error names the key, or the
// file and the line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "run_fixture.h"
#include "test_support.h"

namespace duvo {
namespace {

struct BadInput {
  const char* name;
  const char* group;        // deck group that gets `setting` (none: the deck is valid)
  const char* setting;
  const char* line_from;    // mechanism line text replaced (none: the mechanism is valid)
  const char* line_to;
  std::vector<std::string> says;  // on standard error
  const char* group2 = nullptr;   // a second deck group and its setting, when the value
  const char* setting2 = nullptr;  // matters only with another option on
};

const BadInput kBadInputs[] = {
    {"NanConvergenceCriterion", "DATAIN_MODULES", "CONVERGE = NaN", nullptr, nullptr,
     {"CONVERGE =         NaN which is not allowed.", "A real option must be a finite number."}},
    {"InfiniteRadius", "DATAIN_GEOMETRY", "RADIUS = Inf", nullptr, nullptr, {"RADIUS =    Infinity"}},
    {"NanHeight", "DATAIN_GEOMETRY", "HEIGHT = NaN", nullptr, nullptr, {"HEIGHT =         NaN"}},
    {"NanPressure", "DATAIN_CONDITIONS", "PRES = NaN", nullptr, nullptr, {"PRES(1) =         NaN"}},
    {"NanGasTemperature", "DATAIN_CONDITIONS", "TGAS = NaN", nullptr, nullptr, {"TGAS(1) =         NaN"}},
    {"NanFrequency", "DATAIN_CONDITIONS", "FREQ = NaN", nullptr, nullptr, {"FREQ =         NaN"}},
    {"NanPositionStep", "DATAIN_KIN", "DTPOS = NaN", nullptr, nullptr, {"DTPOS =         NaN"}},
    {"NegativePressure", "DATAIN_CONDITIONS", "PRES = -0.01", nullptr, nullptr,
     {"PRES(1) = -1.0000E-02 which is not allowed.", "PRES is a pressure: it must not be negative."}},
    {"ZeroPositionStep", "DATAIN_KIN", "DTPOS = 0.0", nullptr, nullptr,
     {"DTPOS =  0.0000E+00 which is not allowed.", "iteration: DTPOS must be positive."},
     "DATAIN_MODULES", "IKINETICS = 1, IVOK = 0, ITERATIONS = 2"},
    {"NegativeGasTemperature", "DATAIN_CONDITIONS", "TGAS = -300.0", nullptr, nullptr,
     {"TGAS is a temperature: it must not be negative."}},
    {"NegativeCoilCount", "DATAIN_MATERIAL", "ICOILS = -1", nullptr, nullptr,
     {"ICOILS =         -1 WHICH IS NOT ALLOWED.", "A count must not be negative."}},
    {"NegativePermittivityCount", "DATAIN_MATERIAL", "IEPSM = -2", nullptr,
     nullptr, {"IEPSM =         -2 WHICH IS NOT ALLOWED."}},
    {"RegionCountWithoutMagnitude", "DATAIN_CONDITIONS", "IREGIONS = -2147483648", nullptr, nullptr,
     {"&DATAIN_CONDITIONS of \"jex.nam\": IREGIONS = -2147483648 lies outside -2147483647..2147483647"}},
    {"FirstPlotIterationBelowMinusOne", "DATAIN_IO", "IWJEX = -2", nullptr, nullptr,
     {"IWJEX =         -2 which is not allowed."}},
    {"NanMass", nullptr, nullptr, "AR        : 0 ; 39.95", "AR        : 0 ; NaN  ",
     {"THE MASS (BETWEEN ; AND &) IS NOT A FINITE NUMBER", "LINE 4 OF jex.dat:"}},
    {"NegativeRateCoefficient", nullptr, nullptr, ": 4.6E-10 ;", ": -4.6E-10 ;",
     {"THE RATE COEFFICIENT RATEA (BETWEEN : AND ;) MUST NOT BE NEGATIVE", "LINE 10 OF jex.dat:"}},
    {"SpecialNumberWithoutMagnitude", nullptr, nullptr, ": 0.0 ; 4 ", ": 0.0 ; -2147483648 ",
     {"THE SPECIAL NUMBER LIES OUTSIDE -2147483647 TO 2147483647", "LINE 9 OF jex.dat:"}},
    {"StickingCoefficientAboveOne", nullptr, nullptr, "39.95   & 1.0 ]", "39.95   & 1.5 ]",
     {"THE STICKING COEFFICIENT (BETWEEN & AND ]) MUST LIE BETWEEN 0 AND 1", "LINE 5 OF jex.dat:"}},
};

class BadInputs : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputs, StopWithStatusOneNamingTheKeyOrTheLine) {
  const BadInput& c = GetParam();
  test::ScratchDir dir;
  test::Deck deck = test::meshed_deck();
  if (c.group) {
    std::string& body = deck.groups[c.group];
    body += (body.empty() ? "" : ", ") + std::string(c.setting);
  }
  if (c.group2) {
    std::string& body = deck.groups[c.group2];
    body += (body.empty() ? "" : ", ") + std::string(c.setting2);
  }
  test::write_small_run(deck);
  if (c.line_from) {
    std::string mechanism = test::argon_mechanism();
    const auto at = mechanism.find(c.line_from);
    ASSERT_NE(at, std::string::npos);
    mechanism.replace(at, std::string(c.line_from).size(), c.line_to);
    test::write_file("jex.dat", mechanism);
  }
  const int rc = test::run_duvo();
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 1);
  const std::string err = test::read_file("stderr.txt");
  for (const auto& text : c.says) EXPECT_NE(err.find(text), std::string::npos) << "missing: " << text << "\n" << err;
  EXPECT_EQ(test::read_file("jex.out").find("ITERATION"), std::string::npos) << "no iteration may start";
}

INSTANTIATE_TEST_SUITE_P(BadInput, BadInputs, ::testing::ValuesIn(kBadInputs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace duvo
