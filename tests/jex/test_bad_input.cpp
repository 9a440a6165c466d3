// Bad values in the deck or the mechanism: the built program stops with
// status 1 before any iteration, standard error names the key, or the file
// and the line, and no file is left that the corrected rerun would trip over.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <map>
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
    // A frequency whose square overflows, or far beyond any source: every
    // driving frequency of the deck, whatever its sign.
    {"FrequencyOfTheLargestReal", "DATAIN_CONDITIONS", "FREQ = 1.0E308", nullptr, nullptr,
     {"FREQ =  1.0000+308 which is not allowed.", "FREQ is a frequency (Hz): its magnitude must not exceed  1.0E+12."}},
    {"TerahertzSource", "DATAIN_CONDITIONS", "FREQ = 2.0E12", nullptr, nullptr, {"FREQ =  2.0000E+12"}},
    {"NegativeLowFrequency", "DATAIN_CONDITIONS", "FREQ_LF = -3.0E12", nullptr, nullptr, {"FREQ_LF = -3.0000E+12"}},
    {"CoilFrequency", "DATAIN_MATERIAL", "FREQC = 13.56E6, 5.0E15", nullptr, nullptr, {"FREQC(2) =  5.0000E+15"}},
    {"MetalFrequency", "DATAIN_MATERIAL", "FREQM_2 = 1.0E13", nullptr, nullptr, {"FREQM_2(1) =  1.0000E+13"}},
    {"CircuitLegFrequency", "DATAIN_CIRCUIT", "ICIR = 1, NLEGS = 1, CSHEATH = 'S', FREQX = 1.0E200", nullptr, nullptr,
     {"FREQX(1) =  1.0000+200"}, "DATAIN_MODULES", "ICIR = 1"},
    // IRESTART is -1 (no restart file), 0 (a fresh start) or 1 (a restart).
    {"RestartSwitchSeven", "DATAIN_MODULES", "IRESTART = 7", nullptr, nullptr,
     {"IRESTART =          7 which is not allowed.", "-1 (no restart file), 0 (a fresh start) or 1 (a restart)"}},
    {"RestartSwitchMinusTwo", "DATAIN_MODULES", "IRESTART = -2", nullptr, nullptr, {"IRESTART =         -2"}},
    // A key naming a material the mesh does not have, or asking for no
    // electron at all, would switch its part of the run off without a word:
    // each is refused at start-up (the small chamber's materials are Z, D, W,
    // S and F).
    {"BeamMaterialNotInTheMesh", "DATAIN_EBEAM", "IEBEAM = 1, CEBEAM = 'X', EBCUR = 1.0", nullptr, nullptr,
     {"CEBEAM( 1) = \"X\" which is not a material of the mesh:",
      "the electron beam of that entry would have no source."}},
    {"SecondaryEmitterNotInTheMesh", "DATAIN_EBEAM", "ISECONDARY = 2, CSECONDARY = 'S', 'X'", nullptr, nullptr,
     {"CSECONDARY( 2) = \"X\" which is not a material of the mesh:"}},
    {"ThermionicEmitterNotInTheMesh", "DATAIN_EBEAM", "IEBTHERFIELD = 1, CEBTHERFIELD = 'Q'", nullptr, nullptr,
     {"CEBTHERFIELD( 1) = \"Q\" which is not a material of the mesh:"}},
    {"BeamCountBeyondItsList", "DATAIN_EBEAM", "IEBEAM = 17", nullptr, nullptr,
     {"IEBEAM =         17 > CEBEAM entries =    16 WHICH IS NOT ALLOWED."}},
    {"ElectronMonteCarloWithoutElectrons", "DATAIN_CONTROL", "IPINIT = 0", nullptr, nullptr,
     {"IVOK = 1 and IPINIT =          0: the electron Monte Carlo", "would launch no electron."}, "DATAIN_MODULES",
     "IVOK = 1"},
    {"MicrowaveSourceNotInTheMesh", "DATAIN_MICROWAVE", "IMWSOURCE = 1, CMWSOURCE = 'X'", nullptr, nullptr,
     {"CMWSOURCE( 1) = \"X\" which is not a material of the mesh:",
      "that entry would feed no cell of the waveguide."},
     "DATAIN_MODULES", "IMICW = 1"},
    {"MicrowaveAbsorberNotInTheMesh", "DATAIN_MICROWAVE", "IMWSOURCE = 1, CMWSOURCE = 'D', CMWTABSORB = 'X'", nullptr,
     nullptr, {"CMWTABSORB( 1) = \"X\" which is not a material of the mesh:"}, "DATAIN_MODULES", "IMICW = 1"},
    {"CableNotInTheMesh", "DATAIN_MAXWELL", "ICABLES = 1, CCABLE = 'X'", nullptr, nullptr,
     {"CCABLE( 1) = \"X\" which is not a material of the mesh:"}, "DATAIN_MODULES", "IMAXWELL = 1"},
    {"StaticFieldCoilNotInTheMesh", "DATAIN_MATERIAL", "IMAGM = 1, CMAGM = 'X', CMAGTYPE = 'C', RMAGM = 100.0", nullptr,
     nullptr, {"CMAGM( 1) = \"X\" which is not a material of the mesh:"}, "DATAIN_MODULES", "IBFIELD = 1"},
    {"StaticFieldScaledWithoutASource", "DATAIN_MATERIAL", "IMAGM = 1, CMAGM = 'D', CMAGTYPE = 'C', BNORM = 100.0",
     nullptr, nullptr,
     {"IBFIELD = 1 and BNORM =  1.000E+02 G, but no coil or magnet has a source:",
      "RMAGM(1..IMAGM) are all 0 (IMAGM =  1)."},
     "DATAIN_MODULES", "IBFIELD = 1"},
    // A return species that is no species is quoted, a blank inside it shown.
    {"ReturnSpeciesWithABlankInside", nullptr, nullptr, "1 [ 1.0 @AR        ! ion", "1 [ 1.0 @ A R      ! ion",
     {"RETURN SPECIES \"A R\" FOR AR^", "IS NOT A SPECIES LISTED IN jex.dat."}},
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
  const std::map<std::string, std::string> inputs = test::directory_files();
  const int rc = test::run_duvo();
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 1);
  const std::string err = test::read_file("stderr.txt");
  for (const auto& text : c.says) EXPECT_NE(err.find(text), std::string::npos) << "missing: " << text << "\n" << err;
  EXPECT_TRUE(test::directory_files() == inputs) << "a refused start leaves no file behind";
}

INSTANTIATE_TEST_SUITE_P(BadInput, BadInputs, ::testing::ValuesIn(kBadInputs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace duvo
