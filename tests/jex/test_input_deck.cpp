// Reading jex.nam: title, groups with their rewinds and gates, missing-group
// reports, the three record tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/units.h"
#include "deck_builder.h"
#include "jex/jex_main.h"
#include "jex/option_catalogue.h"
#include "test_support.h"
#include "workcon.h"
#include "workcs.h"
#include "workiivok.h"
#include "workjexc1.h"
#include "workjexc2.h"
#include "workjexc3.h"
#include "workjexd1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr5.h"

namespace duvo {
// Named, not anonymous: the suite compiles its files in batches.
namespace input_deck_cases {

using test::Deck;
using test::region_record;
using test::species_record;

struct DeckRun {
  int status = 0;       // 0: read; otherwise the stop status
  std::string error;    // message of a read error
  std::string report;   // jex.out afterwards
  std::vector<std::string> report_lines;
};

// Reads `text` as jex.nam in a fresh directory, after the defaults.
DeckRun read_deck(const std::string& text) {
  test::ScratchDir dir;
  test::write_file("jex.nam", text);
  zero_state_blocks();
  DeckRun r;
  open_unit(5, "jex.nam", FileStatus::Old);
  open_unit(kReportUnit, "jex.out", FileStatus::New);
  setdefault(jexmain.CONVERGE);
  try {
    read_input_deck();
  } catch (const RunStop& s) {
    r.status = s.status;
  } catch (const InputError& e) {
    r.status = 1;
    r.error = e.what();
  }
  close_all_units();
  r.report = test::read_file("jex.out");
  r.report_lines = test::read_lines("jex.out");
  return r;
}

// A copy of every option block, to compare two reads.
std::vector<char> snapshot() {
  std::vector<char> v;
  for (const auto& b : option_blocks()) {
    const char* p = static_cast<const char*>(b.address);
    v.insert(v.end(), p, p + b.size);
  }
  return v;
}

bool contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

class InputDeck : public ::testing::Test {
 protected:
  void TearDown() override { zero_state_blocks(); }
};

TEST_F(InputDeck, MinimalDeckWritesTitleBlockAndWarnings) {
  Deck d = Deck::minimal();
  d.title = std::string(100, 'T').replace(0, 12, "ARGON DECK 1");
  d.groups["DATAIN_MODULES"] = "ITERATIONS = 3";
  const DeckRun r = read_deck(d.text());
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(workjexc2.RunTitle.view(), d.title.substr(0, 79));
  EXPECT_EQ(workjexi2.ITERATIONS, 3);
  ASSERT_GE(r.report_lines.size(), 5u);
  EXPECT_EQ(r.report_lines[0], "");
  EXPECT_EQ(r.report_lines[1], "");
  EXPECT_EQ(r.report_lines[2], " " + d.title.substr(0, 79));
  EXPECT_EQ(r.report_lines[3], "");
  EXPECT_EQ(r.report_lines[4], "");
  // The three optional groups are reported, in group order, and the deck ends
  // with three empty lines.
  const std::vector<std::string> tail(r.report_lines.begin() + 5, r.report_lines.end());
  const std::vector<std::string> expected{"", "", "     ***** WARNING: DID NOT FIND DATAIN_RARE ****",
                                          "", "", "     ***** WARNING: DID NOT FIND DATAIN_EBEAM ****",
                                          "", "", "     ***** WARNING: DID NOT FIND DATAIN_HV ****",
                                          "", "", ""};
  EXPECT_EQ(tail, expected);
  EXPECT_EQ(workjexi2.IHVBEAM, 0);
  EXPECT_EQ(workjexi2.NSPEC_HVB, 0);
}

TEST_F(InputDeck, IterationsZeroUnlessGiven) {
  const DeckRun r = read_deck(Deck::minimal().text());
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(workjexi2.ITERATIONS, 0);
  EXPECT_EQ(workjexi4.IVOK, 1);
  EXPECT_EQ(workjexi2.ISEED, 45837);
}

TEST_F(InputDeck, GroupOrderDoesNotMatter) {
  Deck d = Deck::minimal();
  d.groups["DATAIN_MODULES"] = "ITERATIONS = 4, IPCMC = 1, ICIR = 1";
  d.groups["DATAIN_MODELS"] = "IAMBI = 1, NMOM = 2";
  d.groups["DATAIN_CONDITIONS"] = "PRES = 0.01, FREQ = 13.56E6, IREGIONS = 1";
  d.groups["DATAIN_MATERIAL"] = "IMETALS = 2, CMETAL = 'A', 'B', VRFM = 100.0, 50.0";
  d.groups["DATAIN_PCMC"] = "IPCMCSPEC = 2, CPCMCSPEC = 'AR+', 'E'";
  d.groups["DATAIN_AMBI"] = "IAMBIMAX = 7";
  d.groups["DATAIN_CIRCUIT"] = "NLEGS = 1, VSUP(1) = 250.0";
  d.groups["DATAIN_HV"] = "HVBANGSP = 0.2";
  const DeckRun forward = read_deck(d.text());
  ASSERT_EQ(forward.status, 0) << forward.error;
  const std::vector<char> a = snapshot();

  // Reversed: only DATAIN keeps its place right after the title.
  std::reverse(d.order.begin() + 1, d.order.end());
  const DeckRun reversed = read_deck(d.text());
  ASSERT_EQ(reversed.status, 0) << reversed.error;
  EXPECT_TRUE(a == snapshot());
  EXPECT_EQ(forward.report, reversed.report);
  EXPECT_EQ(workcsd1.VSUP(1), 250.0);
  EXPECT_EQ(workjexi4.IAMBIMAX, 7);
  EXPECT_EQ(workjexc1.CPCMCSPEC(2), "E");
}

// &DATAIN_CONTROLLER standing first must not be taken for &DATAIN_CONTROL,
// nor &DATAIN_MODULES (before &DATAIN) for &DATAIN.
TEST_F(InputDeck, GroupNameThatPrefixesAnotherIsNotConfused) {
  Deck d = Deck::minimal();
  d.groups["DATAIN_CONTROLLER"] = "ICONTROL_CASES = 3";
  d.groups["DATAIN_CONTROL"] = "ITMAX = 77";
  d.groups["DATAIN"] = "IRANGES = 2";
  d.order = {"DATAIN_MODULES", "DATAIN", "DATAIN_CONTROLLER", "DATAIN_CONTROL", "DATAIN_MODELS",
             "DATAIN_CONDITIONS", "DATAIN_MATERIAL", "DATAIN_INITIAL", "DATAIN_GEOMETRY", "DATAIN_IO",
             "DATAIN_VOK", "DATAIN_KIN"};
  d.groups["DATAIN_MODULES"] = "ITERATIONS = 6";
  d.groups["DATAIN_VOK"] = "ISEED = 11";
  const DeckRun r = read_deck(d.text());
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(workjexi4.ITMAX, 77);
  EXPECT_EQ(workjexi2.IRANGES, 2);
  EXPECT_EQ(workjexi2.ITERATIONS, 6);
  EXPECT_EQ(workconi1.ICONTROL_CASES, 0);  // ICONTROL is 0: the controller group is not read
  EXPECT_EQ(workjexi2.ISEED, 11);
}

TEST_F(InputDeck, KeyInTwoGroupsTakesTheLaterGroupsValue) {
  Deck d = Deck::minimal();
  d.groups["DATAIN"] = "IRANGES = 3";
  d.groups["DATAIN_VOK"] = "IRANGES = 4";
  d.groups["DATAIN_MODULES"] = "IBFIELD = 1, ICIR = 2, IMACHINE = 5, IMAXWELL = 1";
  d.groups["DATAIN_MODELS"] = "IBFIELD = 2";
  d.groups["DATAIN_CONDITIONS"] = "INORMPOW = 0";
  d.groups["DATAIN_MATERIAL"] = "CMURABC_TOP = 'A', 'B', CMURABC_BOT = 'C'";
  d.groups["DATAIN_MAXWELL"] = "CMURABC_TOP = 'Q'";
  d.groups["DATAIN_CIRCUIT"] = "ICIR = 0, IMACHINE = 6";
  // The later group comes first in the file: the reading order decides.
  d.order = {"DATAIN", "DATAIN_MAXWELL", "DATAIN_CIRCUIT", "DATAIN_VOK", "DATAIN_MODELS", "DATAIN_MODULES",
             "DATAIN_CONDITIONS", "DATAIN_MATERIAL", "DATAIN_INITIAL", "DATAIN_GEOMETRY", "DATAIN_IO",
             "DATAIN_CONTROL", "DATAIN_KIN"};
  const DeckRun r = read_deck(d.text());
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(workjexi2.IRANGES, 4);
  EXPECT_EQ(workjexi2.IBFIELD, 2);
  EXPECT_EQ(workcsi1.ICIR, 0);  // the circuit group was sought on ICIR = 2, then set it to 0
  EXPECT_EQ(workjexi2.IMACHINE, 6);
  EXPECT_EQ(workjexi2.INORMPOW, 0);  // absent from DATAIN_RARE: keeps the value read
  EXPECT_EQ(workjexc3.CMURABC_TOP(1), "Q");
  EXPECT_EQ(workjexc3.CMURABC_TOP(2), "B");
  EXPECT_EQ(workjexc3.CMURABC_BOT(1), "C");
}

// One-element arrays take KEY(1) = v as well as KEY = v; array keys take
// lists, subscripts and repeat counts.
TEST_F(InputDeck, ArrayKeysTakeSubscriptsListsAndRepeats) {
  Deck d = Deck::minimal();
  d.groups["DATAIN_CONDITIONS"] = "PRES(1) = 0.02, TGAS = 300.0, CINS(2) = 5.0E-7";
  d.groups["DATAIN_MATERIAL"] = "CMETAL = 'A', 'B', VRFM = 2*150.0D0, FREQM(2) = 2.0E6, CPSENSOR = 'P'";
  d.groups["DATAIN_MODULES"] = "ISPUTTER = 1";
  d.groups["DATAIN_SPUTTER"] = "CSPUTSPEC(1) = 'CU', CSPUTION = 'AR+'";
  const DeckRun r = read_deck(d.text());
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(workjexr2.PRES(1), 0.02f);
  EXPECT_EQ(workjexr2.TGAS(1), 300.0f);
  EXPECT_EQ(workjexr5.CINS(1), 1.0E-6f);  // default kept
  EXPECT_EQ(workjexr5.CINS(2), 5.0E-7f);
  EXPECT_EQ(workjexc3.CMETAL(2), "B");
  EXPECT_TRUE(workjexc3.CMETAL(3).is_unset());
  EXPECT_EQ(workjexd1.VRFM(1), 150.0);
  EXPECT_EQ(workjexd1.VRFM(2), 150.0);
  EXPECT_EQ(workjexd1.FREQM(1), 0.0);
  EXPECT_EQ(workjexd1.FREQM(2), 2.0E6);
  EXPECT_EQ(workjexc3.CPSENSOR, "P");
  EXPECT_EQ(workjexc1.CSPUTSPEC(1).view(), "CU        ");
  EXPECT_EQ(workjexc1.CSPUTION(1).view(), "AR+       ");
}

TEST_F(InputDeck, GroupGivenTwiceUsesTheFirst) {
  Deck d = Deck::minimal();
  d.groups["DATAIN_GEOMETRY"] = "DEPTH = 3.0";
  std::string text = d.text() + " &DATAIN_GEOMETRY DEPTH = 99.0 /\n";
  const DeckRun r = read_deck(text);
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(workjexr2.DEPTH, 3.0f);
}

// ---------------------------------------------------------------------------
// The species table.

TEST_F(InputDeck, SpeciesMoleFractionsAreNormalised) {
  Deck d = Deck::minimal();
  d.species = {species_record("AR", "0.9"), species_record("O2", "0.3"), "*"};
  const DeckRun r = read_deck(d.text());
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(workjexi2.NSPEC_NAM, 2);
  EXPECT_EQ(workjexc1.CSPEC_NAM(1), "AR");
  EXPECT_EQ(workjexc1.CSPEC_NAM(2), "O2");
  EXPECT_FLOAT_EQ(workjexr1.XMOLE_NAM(1, 1), 0.75f);
  EXPECT_FLOAT_EQ(workjexr1.XMOLE_NAM(2, 1), 0.25f);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(workjexr2.XFLOW_NAM(1, k), 0.0f);
    EXPECT_EQ(workjexr2.XFLOW_NAM(2, k), 0.0f);
  }
}

TEST_F(InputDeck, SpeciesFieldsAndNozzles) {
  Deck d = Deck::minimal();
  // "5" without a decimal point has four implied decimals: 0.0005.
  d.species = {species_record("AR", "5", {{"0.8", "N"}, {"", ""}, {"1.0", "M"}}),
               species_record("O2", "1.0", {{"0.2", "N"}}), "*"};
  const DeckRun r = read_deck(d.text());
  ASSERT_EQ(r.status, 0) << r.error;
  const float sum = 0.0f + 0.0005f + 1.0f;
  EXPECT_EQ(workjexr1.XMOLE_NAM(1, 1), 0.0005f / sum);
  EXPECT_EQ(workjexr1.XMOLE_NAM(2, 1), 1.0f / sum);
  const float n1 = 1.0E-20f + 0.8f + 0.2f;
  EXPECT_EQ(workjexr2.XFLOW_NAM(1, 1), 0.8f / n1);
  EXPECT_EQ(workjexr2.XFLOW_NAM(2, 1), 0.2f / n1);
  EXPECT_EQ(workjexr2.XFLOW_NAM(1, 2), 0.0f);  // a column of zeros stays zero
  EXPECT_EQ(workjexr2.XFLOW_NAM(1, 3), 1.0f / (1.0E-20f + 1.0f));
  EXPECT_EQ(workjexc3.CFLOW(1, 1), "N");
  EXPECT_EQ(workjexc3.CFLOW(1, 2).view(), " ");
  EXPECT_EQ(workjexc3.CFLOW(1, 3), "M");
}

TEST_F(InputDeck, PhotonSpeciesGetNoNozzles) {
  Deck d = Deck::minimal();
  d.species = {species_record("AR", "0.5", {{"0.5", "A"}}), species_record("HV1", "0.5", {{"0.5", "A"}}),
               species_record("H2", "0.0", {{"0.5", "A"}}), species_record(" HV", "0.0", {{"0.5", "A"}}), "*"};
  const DeckRun r = read_deck(d.text());
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(workjexi2.NSPEC_NAM, 4);
  EXPECT_FLOAT_EQ(workjexr1.XMOLE_NAM(1, 1), 0.5f);
  EXPECT_FLOAT_EQ(workjexr1.XMOLE_NAM(2, 1), 0.5f);  // counts in the sum
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(workjexr2.XFLOW_NAM(2, k), 0.0f) << k;
    EXPECT_EQ(workjexc3.CFLOW(2, k), "?") << k;
  }
  const float n1 = 1.0E-20f + 0.5f + 0.5f + 0.5f;
  EXPECT_EQ(workjexr2.XFLOW_NAM(1, 1), 0.5f / n1);
  EXPECT_EQ(workjexr2.XFLOW_NAM(3, 1), 0.5f / n1);  // H2
  EXPECT_EQ(workjexr2.XFLOW_NAM(4, 1), 0.5f / n1);  // " HV": not a photon
  EXPECT_EQ(workjexc3.CFLOW(4, 1), "A");
}

TEST_F(InputDeck, EndRecordIsAnAsteriskInColumnOne) {
  Deck d = Deck::minimal();
  d.species = {species_record("AR", "1.0"), species_record(" *", "1.0"), "*         0.3"};
  const DeckRun r = read_deck(d.text());
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(workjexi2.NSPEC_NAM, 2);
  EXPECT_EQ(workjexc1.CSPEC_NAM(2), " *");
  EXPECT_EQ(workjexc1.CSPEC_NAM(3), "*");

  d.species = {"*"};
  const DeckRun empty = read_deck(d.text());
  ASSERT_EQ(empty.status, 0) << empty.error;
  EXPECT_EQ(workjexi2.NSPEC_NAM, 0);
}

// Mole fractions that sum to zero have no normalised value: they stay zero
// rather than becoming NaN.
TEST_F(InputDeck, ZeroMoleFractionsStayZero) {
  Deck d = Deck::minimal();
  d.species = {species_record("AR", "0.0", {{"1.0", "N"}}), species_record("O2", ""), "*"};
  d.groups["DATAIN_CONDITIONS"] = "IREGIONS = -2";
  d.regions = {region_record("AR", {"0.0", "0.0"}), region_record("O2", {"", ""}), "*"};
  const DeckRun r = read_deck(d.text());
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(workjexr1.XMOLE_NAM(1, 1), 0.0f);
  EXPECT_EQ(workjexr1.XMOLE_NAM(2, 1), 0.0f);
  EXPECT_EQ(workjexr2.XFLOW_NAM(1, 1), 1.0f / (1.0E-20f + 1.0f));
}

TEST_F(InputDeck, TablesHoldTwentyFiveSpecies) {
  Deck d = Deck::minimal();
  d.species.clear();
  d.photons.clear();
  for (int n = 1; n <= 25; ++n) {
    d.species.push_back(species_record("S" + std::to_string(n), "1.0"));
    d.photons.push_back(species_record("P" + std::to_string(n), std::to_string(n) + ".0", {{"2.0", "A"}}));
  }
  d.species.push_back("*");
  d.photons.push_back(species_record("*", "9.0", {{"9.0", "Z"}}));
  d.groups["DATAIN_HV"] = "IHVBEAM = 1";
  const DeckRun r = read_deck(d.text());
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(workjexi2.NSPEC_NAM, 25);
  EXPECT_FLOAT_EQ(workjexr1.XMOLE_NAM(25, 1), 1.0f / 25.0f);
  EXPECT_EQ(workjexc1.CSPEC_NAM(26), "*");
  EXPECT_EQ(workjexi2.NSPEC_HVB, 25);
  EXPECT_EQ(workjexr2.XHVB(25), 25.0f);
  EXPECT_EQ(workjexc1.CSPEC_HVB(26), "*");
  EXPECT_EQ(workjexr2.XFLOW_HVB(25, 1), 2.0f);  // no normalisation
}

TEST_F(InputDeck, PhotonBeamTableReadsImpliedDecimals) {
  Deck d = Deck::minimal();
  d.groups["DATAIN_HV"] = "IHVBEAM = 2";
  d.photons = {species_record("HV1", "5", {{"1", "A"}, {"2.5", "B"}}), "*"};
  const DeckRun r = read_deck(d.text());
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(workjexi2.NSPEC_HVB, 1);
  EXPECT_EQ(workjexr2.XHVB(1), 0.0005f);
  EXPECT_EQ(workjexr2.XFLOW_HVB(1, 1), 0.0001f);
  EXPECT_EQ(workjexr2.XFLOW_HVB(1, 2), 2.5f);
  EXPECT_EQ(workjexc3.CFLOW_HVB(1, 2), "B");
}

TEST_F(InputDeck, RegionTableReplacesNamesAndNormalisesEachRegion) {
  Deck d = Deck::minimal();
  d.species = {species_record("AR", "1.0", {{"1.0", "N"}}), species_record("CL2", "1.0"),
               species_record("HV", "1.0"), "*"};
  d.groups["DATAIN_CONDITIONS"] = "IREGIONS = 2";
  d.regions = {region_record("AR", {"0.6", "0.1"}), region_record("CL2", {"0.2", "0.3"}),
               region_record("HV", {"0.5", "0.5"}), "*"};
  const DeckRun r = read_deck(d.text());
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(workjexi2.NSPEC_NAM, 3);
  EXPECT_FLOAT_EQ(workjexr1.XMOLE_NAM(1, 1), 0.75f);
  EXPECT_FLOAT_EQ(workjexr1.XMOLE_NAM(2, 1), 0.25f);
  EXPECT_EQ(workjexr1.XMOLE_NAM(3, 1), 0.0f);
  EXPECT_EQ(workjexc3.CFLOW(1, 1), "N");  // nozzles stay with their records
}

// ---------------------------------------------------------------------------
// Missing groups and bad input.

TEST_F(InputDeck, MissingGroupsAreAllReportedThenTheRunStops) {
  Deck d = Deck::minimal();
  d.groups.erase("DATAIN_MODELS");
  d.groups.erase("DATAIN_KIN");
  d.groups["DATAIN_MODULES"] = "IRESTART = 1";
  testing::internal::CaptureStdout();
  const DeckRun r = read_deck(d.text());
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(r.status, 0);
  EXPECT_TRUE(r.error.empty()) << r.error;
  const auto models = r.report.find("     ***** ERROR: DID NOT FIND DATAIN_MODELS ****");
  const auto kin = r.report.find("     ***** ERROR: DID NOT FIND DATAIN_KIN ****");
  const auto restart = r.report.find(" *** THIS IS A RESTART ***");
  ASSERT_NE(models, std::string::npos);
  ASSERT_NE(kin, std::string::npos);
  ASSERT_NE(restart, std::string::npos);
  EXPECT_LT(models, kin);
  EXPECT_LT(kin, restart);
  EXPECT_TRUE(contains(out, " *** THIS IS A RESTART ***"));
  EXPECT_FALSE(contains(out, "DID NOT FIND"));  // the missing-group texts go to jex.out only
}

TEST_F(InputDeck, GatedGroupsAreSoughtOnlyWhenSwitchedOn) {
  struct Case {
    const char* modules;
    const char* models;
    const char* text;  // nullptr: not sought, nothing written
  };
  const Case cases[] = {
      {"IPCMC = 0", "", nullptr},
      {"IPCMC = 1", "", "     ***** DID NOT FIND DATAIN_PCMC ****"},
      {"IRADTRANS = 1", "", "     ***** DID NOT FIND DATAIN_RADTRANS ****"},
      {"ISPUTTER = 1", "", "     ***** ERROR: DID NOT FIND DATAIN_SPUTTER ****"},
      {"", "IAMBI = -1", "     ***** ERROR: DID NOT FIND DATAIN_AMBI ****"},
      {"ICIR = 1", "", "     ***** ERROR: DID NOT FIND DATAIN_CIRCUIT ****"},
      {"IMICW = 1", "", "     ***** ERROR: DID NOT FIND DATAIN_MICROWAVE ****"},
      {"ICONTROL = 1", "", "     ***** ERROR: DID NOT FIND DATAIN_CONTROLLER ****"},
      {"IIVOK_ITER = 3", "", "     ***** ERROR: DID NOT FIND DATAIN_IVOK ****"},
      {"IMAXWELL = 1", "", "     ***** ERROR: DID NOT FIND DATAIN_MAXWELL ****"},
      {"IDTS = 1, IMASSRXN = 0", "", "     ***** ERROR: DID NOT FIND DATAIN_MASSRXN ****"},
      {"IMASSRXN = 1", "", "     ***** ERROR: DID NOT FIND DATAIN_MASSRXN ****"},
  };
  for (const auto& c : cases) {
    Deck d = Deck::minimal();
    d.groups["DATAIN_MODULES"] = c.modules;
    d.groups["DATAIN_MODELS"] = c.models;
    const DeckRun r = read_deck(d.text());
    EXPECT_TRUE(r.error.empty()) << c.modules << ": " << r.error;
    if (c.text) {
      EXPECT_NE(r.status, 0) << c.modules << c.models;
      EXPECT_TRUE(contains(r.report, c.text)) << c.modules << c.models;
    } else {
      EXPECT_EQ(r.status, 0) << c.modules;
      EXPECT_FALSE(contains(r.report, "PCMC"));
    }
  }
}

// The columns between the fields of the species and photon-beam tables are
// not read: a value written one column late would be read cut (gfortran reads
// "1.0E-10" in columns 15-21 with E10.4 at 11-20 as 1.0E-1), so a character
// there is refused, naming the line and the column.
TEST_F(InputDeck, CharactersBetweenTheTableFieldsAreRefused) {
  struct Case {
    const char* name;
    std::string record;  // the table's first record (line 3 of the deck)
    bool photon;         // in the photon-beam table (line 6) instead
    const char* says;    // empty: read
  };
  const std::string fields = species_record("AR", "1.0", {{"", "?"}, {"", "?"}, {"", "?"}});
  const Case cases[] = {
      {"mole fraction one column late", "AR" + std::string(12, ' ') + "1.0E-10", false,
       "jex.nam, line 3, column 21: \"0\" stands in a column that the species table after &DATAIN does not read"},
      {"inflow past its field", species_record("AR", "1.0") + std::string(5, ' ') + "1.0E-10", false,
       "line 3, column 32: \"0\""},
      {"nozzle code one column late", species_record("AR", "1.0", {{"0.5", ""}}) + "N", false,
       "line 3, column 34: \"N\""},
      {"fourth inflow past its field", fields + " 1.00000E-10", false, "line 3, column 71: \"0\""},
      {"every field in its columns", fields + " 1.00000E-9 N", false, ""},
      {"photon-beam table", species_record("HV1", "100.0", {{"1.0", ""}}) + "W", true,
       "line 6, column 34: \"W\" stands in a column that the photon-beam table after &DATAIN_HV does not read"},
      {"photon record in its columns", species_record("HV1", "100.0", {{"1.0", "W"}}), true, ""},
  };
  for (const Case& c : cases) {
    Deck d = Deck::minimal();
    d.order = {"DATAIN", "DATAIN_HV", "DATAIN_MODULES", "DATAIN_MODELS", "DATAIN_CONDITIONS", "DATAIN_MATERIAL",
               "DATAIN_INITIAL", "DATAIN_GEOMETRY", "DATAIN_IO", "DATAIN_CONTROL", "DATAIN_VOK", "DATAIN_KIN"};
    d.species = {c.photon ? species_record("AR", "1.0") : c.record, "*"};
    if (c.photon) {
      d.groups["DATAIN_HV"] = "IHVBEAM = 1";
      d.photons = {c.record, "*"};
    }
    const DeckRun r = read_deck(d.text());
    if (std::string(c.says).empty()) {
      EXPECT_EQ(r.status, 0) << c.name << ": " << r.error;
    } else {
      EXPECT_EQ(r.status, 1) << c.name;
      EXPECT_TRUE(contains(r.error, c.says)) << c.name << ": " << r.error;
    }
  }
  // The end record's fields are not used: its separators are not tested.
  Deck d = Deck::minimal();
  d.species = {species_record("AR", "1.0"), "*" + std::string(19, ' ') + "x"};
  EXPECT_EQ(read_deck(d.text()).status, 0);
}

TEST_F(InputDeck, BadInputIsAClearError) {
  struct Case {
    std::string name;
    std::string text;
    std::vector<std::string> says;  // parts the message must hold
  };
  std::vector<Case> cases;
  {
    Deck d = Deck::minimal();
    d.groups["DATAIN_MODULES"] = "ITERATIONS = 2, IFOO = 3";
    cases.push_back({"unknown key", d.text(), {"jex.nam", "IFOO"}});
  }
  {
    Deck d = Deck::minimal();
    d.groups["DATAIN_MODULES"] = "ITERATIONS = 'many'";
    cases.push_back({"string for an integer", d.text(), {"jex.nam", "ITERATIONS"}});
  }
  {
    Deck d = Deck::minimal();
    d.groups["DATAIN_GEOMETRY"] = "DEPTH = 1.0.0";
    cases.push_back({"malformed real", d.text(), {"jex.nam", "DEPTH"}});
  }
  {
    Deck d = Deck::minimal();
    d.groups["DATAIN_CONTROL"] = "ITMAX = 150, IPARTMAX = 1";
    d.groups["DATAIN_MODULES"] = "ITERATIONS = 2, ITMAX = 5";  // a key of another group
    cases.push_back({"key of another group", d.text(), {"jex.nam", "ITMAX"}});
  }
  {
    Deck d = Deck::minimal();
    d.species.clear();
    for (int n = 1; n <= 26; ++n) d.species.push_back(species_record("S" + std::to_string(n), "1.0"));
    d.species.push_back("*");
    cases.push_back({"26 species", d.text(), {"jex.nam", "species table", "25"}});
  }
  {
    Deck d = Deck::minimal();
    d.groups["DATAIN_HV"] = "IHVBEAM = 1";
    for (int n = 1; n <= 26; ++n) d.photons.push_back(species_record("HV" + std::to_string(n), "1.0"));
    d.photons.push_back("*");
    cases.push_back({"26 photon records", d.text(), {"jex.nam", "photon-beam table", "25"}});
  }
  {
    Deck d = Deck::minimal();
    d.groups["DATAIN_CONDITIONS"] = "IREGIONS = 2";
    for (int n = 1; n <= 26; ++n) d.regions.push_back(region_record("S" + std::to_string(n), {"1.0", "1.0"}));
    d.regions.push_back("*");
    cases.push_back({"26 region records", d.text(), {"jex.nam", "region table", "25"}});
  }
  {
    Deck d = Deck::minimal();
    d.species = {species_record("AR", "1.0")};
    d.groups = {{"DATAIN", ""}};
    cases.push_back({"table without end record", d.text(), {"jex.nam", "species table", "end of the file"}});
  }
  {
    Deck d = Deck::minimal();
    d.species = {species_record("AR", "1.0X"), "*"};
    cases.push_back({"bad table field", d.text(), {"jex.nam", "species table"}});
  }
  cases.push_back({"no DATAIN", "TITLE\n &DATAIN_MODULES /\n", {"jex.nam", "DATAIN"}});
  cases.push_back({"empty file", "", {"jex.nam"}});
  {
    Deck d = Deck::minimal();
    d.groups["DATAIN_CONDITIONS"] = "IREGIONS = 7";
    d.regions = {"*"};
    cases.push_back({"seven regions", d.text(), {"IREGIONS"}});
  }
  for (const auto& c : cases) {
    const DeckRun r = read_deck(c.text);
    EXPECT_NE(r.status, 0) << c.name;
    for (const auto& s : c.says) EXPECT_TRUE(contains(r.error, s)) << c.name << ": \"" << r.error << "\" lacks " << s;
  }
}

}  // namespace
}  // namespace duvo
