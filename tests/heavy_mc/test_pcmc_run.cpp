// The plasma-chemistry Monte Carlo through the whole program: the argon
// example with the Monte Carlo switched on, run inside the kinetics from
// iteration 2 with averaged distributions, and at the end.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "jexbig.h"
#include "run_fixture.h"
#include "test_support.h"

namespace duvo {
namespace {

const char* kPcmcGroup =
    " &DATAIN_PCMC IPCMCSPEC = 1, CPCMCSPEC = 'AR^', NPCMCMAX = 4, NPCMCMIN = 1,\n"
    "    IEBINSPCMC = 10, ITHBINSPCMC = 3, EMAXIPCMC = 50.0, THMAXIPCMC = 90.0,\n"
    "    EMAXNPCMC = 1.0, THMAXNPCMC = 90.0, IMATSTATS = 1, CMATSTATS = 'W' /\n";

// The example, three short iterations, the sheath model of the fluid step
// off, and the Monte Carlo options `modules` added to DATAIN_MODULES.
void prepare(const std::string& modules, const std::string& pcmc = kPcmcGroup) {
  test::prepare_example();
  test::shorten_fluid_calls();
  test::set_deck_option("ITERATIONS", "3, " + modules);
  test::set_deck_option("ISHEATH", "0");
  std::string deck = test::read_file("jex.nam");
  std::filesystem::remove("jex.nam");
  test::write_file("jex.nam", deck + pcmc);
}

std::vector<double> profile_values(const std::vector<std::string>& lines, int first, int last) {
  std::vector<double> v;
  for (int l = first; l <= last; ++l)
    for (std::size_t at = 0; at + 11 <= lines[l].size(); at += 11) v.push_back(std::stod(lines[l].substr(at, 11)));
  return v;
}

// From iteration 2 the Monte Carlo runs inside the kinetics, averaging its
// distributions and writing a case file on each run; the last iteration
// writes the averaged distributions to pcmc.prof.
TEST(PlasmaChemistryRun, StatisticsRunsInsideTheKineticsAndAveragedProfilesAtTheEnd) {
  test::ScratchDir dir;
  prepare("IPCMC = 1, IPCMC_START = 2",
          std::string(kPcmcGroup)
              .replace(std::string(kPcmcGroup).find(" /\n"), 3,
                       ", IPCMC_PROF_AVE = 2, IPCMC_PROFW = 2, IPCMC_PROFW_ITER = 1 /\n"));
  const int rc = test::run_duvo();
  ASSERT_TRUE(WIFEXITED(rc));
  ASSERT_EQ(WEXITSTATUS(rc), 0) << test::read_file("stdout.txt") << test::read_file("stderr.txt");
  EXPECT_TRUE(std::filesystem::exists("pcmc_zolt_002.prof"));
  EXPECT_TRUE(std::filesystem::exists("pcmc_zolt_003.prof"));
  ASSERT_TRUE(std::filesystem::exists("pcmc.prof"));
  const auto lines = test::read_lines("pcmc.prof");
  // Header, one material, two species blocks of 10 x 3 bins (60 values on 9
  // lines each).
  ASSERT_EQ(lines.size(), 6u + 2u * 10u);
  EXPECT_EQ(lines[0], "         3");
  EXPECT_EQ(lines[1], "         2");
  EXPECT_EQ(lines[6].substr(0, 3), "AR^");
  EXPECT_EQ(lines[16].substr(0, 7), "ION-TOT");
  const auto ion = profile_values(lines, 7, 15);
  const auto sum = profile_values(lines, 17, 25);
  ASSERT_EQ(ion.size(), 60u);
  double total = 0.0;
  for (std::size_t k = 0; k < ion.size(); ++k) {
    EXPECT_GE(ion[k], 0.0);
    EXPECT_DOUBLE_EQ(ion[k], sum[k]);  // the only charged species is the sum
    total += ion[k];
  }
  EXPECT_GT(total, 0.0) << "no ion reached the wafer";
  const std::string report = test::read_file("jex.out");
  EXPECT_NE(report.find("**** PLASMA CHEMISTRY MONTE CARLO SIMULATION ****"), std::string::npos);
  EXPECT_NE(report.find("species are being written to \"pcmc.prof\":"), std::string::npos);
}

// Sum of the wafer distribution of the first species in pcmc.prof.
double wafer_total() {
  const auto lines = test::read_lines("pcmc.prof");
  if (lines.size() < 16u) return -1.0;
  double total = 0.0;
  for (double v : profile_values(lines, 7, 15)) total += v;
  return total;
}

// The recorded window of a custom-waveform run (the substrate on custom
// waveform 1, iterations 1 to 3 of 1e-6 s recorded) reaches the Monte Carlo
// at the end of the run: it flies the ions through the recorded fields and
// only for the 2e-6 s the window spans, so against the same run without the
// window, whose ions fly until they land, only those born within a few
// millimetres of the wafer reach it.
TEST(PlasmaChemistryRun, RecordedWindowOfACustomWaveformDrivesTheIons) {
  double totals[2] = {}, above_first_bin = 0.0;
  for (int window = 0; window <= 1; ++window) {
    SCOPED_TRACE(window);
    test::ScratchDir dir;
    prepare("IPCMC = 1", std::string(kPcmcGroup)
                             .replace(std::string(kPcmcGroup).find(" /\n"), 3,
                                      window ? ", ITERREC = 1, IRECEND = 3 /\n" : " /\n"));
    test::edit_deck("VRFM = 3*0.0,", "VRFM = 3*0.0, ICUSTOM = 0, -1, 0, ITPULSE1 = 1, 3, VPULSE1 = 2*0.0,");
    test::edit_deck("DTPOS = 1.0E-7, DTPOSFIRST = 1.0E-7, DTPOSLAST = 1.0E-7",
                    "DTPOS = 1.0E-6, DTPOSFIRST = 1.0E-6, DTPOSLAST = 1.0E-6");
    const int rc = test::run_duvo();
    ASSERT_TRUE(WIFEXITED(rc));
    ASSERT_EQ(WEXITSTATUS(rc), 0) << test::read_file("stdout.txt") << test::read_file("stderr.txt");
    totals[window] = wafer_total();
    if (window) {
      const auto v = profile_values(test::read_lines("pcmc.prof"), 7, 15);  // 10 energies fastest
      for (std::size_t k = 0; k < v.size(); ++k) above_first_bin += k % 10 != 0 ? v[k] : 0.0;
    }
  }
  EXPECT_GT(totals[0], 0.0);
  EXPECT_GT(totals[1], 0.0);
  EXPECT_LT(totals[1], 0.1 * totals[0]);
  // Through zero fields the ions would land with their thermal energies,
  // all in the first 5 eV bin: the recorded fields have accelerated them
  // (some 40 % above 5 eV).
  EXPECT_GT(above_first_bin, 0.25 * totals[1]);
}

TEST(PlasmaChemistryRun, ZeroEnergyBinsAreRefusedBeforeTheRun) {
  test::ScratchDir dir;
  prepare("IPCMC = 1", std::string(kPcmcGroup).replace(std::string(kPcmcGroup).find("IEBINSPCMC = 10"), 15,
                                                          "IEBINSPCMC = 0"));
  const int rc = test::run_duvo();
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 1);
  EXPECT_NE(test::read_file("stdout.txt").find("IEBINSPCMC=     0"), std::string::npos) << test::read_file("stdout.txt");
  EXPECT_FALSE(std::filesystem::exists("pcmc.prof"));
}

// One species more than the build follows (1 by default, 10 in the full
// build): refused before the run, naming the limit.
TEST(PlasmaChemistryRun, SpeciesBeyondTheCompiledLimitAreRefused) {
  test::ScratchDir dir;
  const std::string count = "IPCMCSPEC = " + std::to_string(IPCMCDIM + 1);
  prepare("IPCMC = 1", std::string(kPcmcGroup).replace(std::string(kPcmcGroup).find("IPCMCSPEC = 1"), 13, count));
  const int rc = test::run_duvo();
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 1);
  char line[80];
  std::snprintf(line, sizeof line, "IPCMCSPEC=%4d > IPCMCDIM = %4d WHICH IS NOT ALLOWED.", IPCMCDIM + 1, IPCMCDIM);
  EXPECT_NE(test::read_file("stdout.txt").find(line), std::string::npos) << test::read_file("stdout.txt");
  EXPECT_FALSE(std::filesystem::exists("pcmc.prof"));
}


// The velocity box from a deck: in a build with its storage the final run
// fills it and writes velocity.prof and its notice; elsewhere the option
// check refuses it before the run. An inconsistent box is refused either way.
TEST(PlasmaChemistryRun, VelocityBoxFromADeck) {
  const std::string box =
      ", VDISRMIN_SH = 2.2, VDISRMAX_SH = 4.2, VDISZMIN_SH = 3.2, VDISZMAX_SH = 6.2, DRRPCMC_SH = 0.5,\n"
      "    DZZPCMC_SH = 0.5, VDIS_MAX_SH = 50.0, IENG_BINS_SH = 11, VELO_MAX_SH = 2.0E6, IVELO_BINS_SH = 11,\n"
      "    VDISANGMAX_SH = 90.0, IVDISANGBINS_SH = 3 /\n";
  auto group = [&](const std::string& extra) {
    return std::string(kPcmcGroup).replace(std::string(kPcmcGroup).find(" /\n"), 3, extra);
  };
  {
    test::ScratchDir dir;
    prepare("IPCMC = 1, IPCMCVELO = 1", group(box));
    const int rc = test::run_duvo();
    ASSERT_TRUE(WIFEXITED(rc));
    if (ISIZEPARAM15 == 1) {
      ASSERT_EQ(WEXITSTATUS(rc), 0) << test::read_file("stdout.txt") << test::read_file("stderr.txt");
      const auto lines = test::read_lines("velocity.prof");
      ASSERT_GE(lines.size(), 8u);
      EXPECT_EQ(lines[1], "        31        28         5         7        11        11");
      EXPECT_EQ(lines[3], "     4.0000E+00     2.0000E+00     6.0000E+00     3.0000E+00");
      EXPECT_EQ(lines[7].substr(0, 3), "AR^");
      EXPECT_NE(test::read_file("jex.out").find("species are being written to \"velocity.prof\":"), std::string::npos);
    } else {
      EXPECT_EQ(WEXITSTATUS(rc), 1);
      EXPECT_NE(test::read_file("stdout.txt").find("ISIZEPARAM15=0"), std::string::npos) << test::read_file("stdout.txt");
      EXPECT_FALSE(std::filesystem::exists("velocity.prof"));
    }
  }
  test::ScratchDir dir;
  prepare("IPCMC = 1, IPCMCVELO = 1, IPCMCPHASE = 1", group(", IPHASE_BINS_SH = 9" + box));
  const int rc = test::run_duvo();
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 1);
  const std::string out = test::read_file("stdout.txt");
  EXPECT_NE(out.find(ISIZEPARAM15 == 1 ? "IPHASE_BINS_SH =      9" : "ISIZEPARAM15=0"), std::string::npos) << out;
  EXPECT_FALSE(std::filesystem::exists("velocity.prof"));
}


// The ion Monte Carlo from a deck: from iteration 2 it follows the argon ions
// and atoms, the next fluid step takes their temperatures and rate
// coefficients, the last iteration writes both distribution plots and the
// result file their densities. Builds without its storage refuse it before
// the run.
TEST(IonMonteCarloRun, FromADeckToTheResultFile) {
  test::ScratchDir dir;
  prepare("IIVOK_ITER = 2",
          " &DATAIN_IVOK ISPEC_IVOK = 2, CSPEC_IVOK = 'AR^', 'AR', NMAX_IVOK = 4, 4, NMIN_IVOK = 1, 1,\n"
          "    IEBINS_IVOK = 20, EMAXI_IVOK = 50.0, EMAXN_IVOK = 0.5, TIMEMAX_IVOK = 1.0E-5,\n"
          "    IPLOT_IVOK = 1, RIVOK_PLOT = 5.0, ZIVOK_PLOT = 5.0 /\n");
  const int rc = test::run_duvo();
  ASSERT_TRUE(WIFEXITED(rc));
  if (ISIZEPARAM10 != 1) {
    EXPECT_EQ(WEXITSTATUS(rc), 1);
    EXPECT_NE(test::read_file("stdout.txt").find("ISIZEPARAM10=0"), std::string::npos) << test::read_file("stdout.txt");
    return;
  }
  ASSERT_EQ(WEXITSTATUS(rc), 0) << test::read_file("stdout.txt") << test::read_file("stderr.txt");
  const auto ied = test::read_lines("ivok_ied_tec1d.pdt");
  const auto ned = test::read_lines("ivok_ned_tec1d.pdt");
  ASSERT_GE(ied.size(), 5u);
  ASSERT_GE(ned.size(), 5u);
  EXPECT_EQ(ied[0], "     TITLE = \"ION ENERGY DISTRIBUTION    \"");
  EXPECT_EQ(ned[0], "     TITLE = \"NEUTRAL ENERGY DISTRIBUTION\"");
  EXPECT_EQ(ied[3], "     ZONE  I= 19, F=BLOCK,");
  const std::string pdt = test::read_file("jex.pdt");
  EXPECT_NE(pdt.find("\nivokAR^       "), std::string::npos);
  EXPECT_NE(pdt.find("\nivokAR        "), std::string::npos);
}

// The lines of the block `name` of jex.pdt: the name line and its values.
std::string pdt_block(const std::string& name) {
  const auto lines = test::read_lines("jex.pdt");
  std::string block;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    if (lines[l].rfind(name, 0) != 0) continue;
    block = lines[l] + "\n";
    for (++l; l < lines.size() && !lines[l].empty() && (lines[l][0] == ' ' || lines[l][0] == '-'); ++l)
      block += lines[l] + "\n";
    break;
  }
  return block;
}

// Through the whole loop, with the ion energy and momentum equations on:
// started at the last iteration, the Monte Carlo's results reach no fluid
// step, so the ion temperatures the run writes are those of the run without
// it; started one iteration earlier, the last fluid step takes the Monte
// Carlo's temperatures (which count the ions' directed energy: a mean of
// 7,700 K against the equation's 460 K in this chamber).
TEST(IonMonteCarloRun, FluidTakesTheResultsFromTheIterationAfterTheFirstCall) {
  if (ISIZEPARAM10 != 1) GTEST_SKIP() << "the ion Monte Carlo needs the storage of the full-size builds";
  auto ion_temperature = [](const std::string& start) {
    test::ScratchDir dir;
    prepare("IIVOK_ITER = " + start,
            " &DATAIN_IVOK ISPEC_IVOK = 2, CSPEC_IVOK = 'AR^', 'AR', NMAX_IVOK = 4, 4, NMIN_IVOK = 1, 1,\n"
            "    IEBINS_IVOK = 20, EMAXI_IVOK = 50.0, EMAXN_IVOK = 0.5, TIMEMAX_IVOK = 1.0E-5 /\n");
    test::edit_deck("&DATAIN_MODELS ", "&DATAIN_MODELS IERG = 1, IMOM = 1, ");  // the ion equations, which take the results
    const int rc = test::run_duvo();
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << test::read_file("stdout.txt") << test::read_file("stderr.txt");
    return pdt_block("T-AR^ ");
  };
  const std::string none = ion_temperature("0");
  ASSERT_GT(none.size(), 100u);
  EXPECT_EQ(ion_temperature("3"), none);
  EXPECT_NE(ion_temperature("2"), none);
}

// The values of a block of jex.pdt (its name line left out).
std::vector<double> block_values(const std::string& block) {
  std::istringstream in(block.substr(block.find('\n') + 1));
  std::vector<double> v;
  for (double x; in >> x;) v.push_back(x);
  return v;
}

// The ion temperature the ion Monte Carlo hands to the fluid is the ions'
// mean energy, whatever the bins of its energy tally: 20 bins of 2.5 eV and
// 1,000 bins of 0.05 eV (the same histories: the bins draw no random number)
// give the fluid the same ion temperatures to the last digit, far below the
// 14,500 K of the coarse tally's first bin centre, which floored every ion
// before (a bulk of 15,130 K against 1,721 K with the fine bins).
TEST(IonMonteCarloRun, IonTemperatureIsTheMeanEnergyWhateverTheBins) {
  if (ISIZEPARAM10 != 1) GTEST_SKIP() << "the ion Monte Carlo needs the storage of the full-size builds";
  auto ion_temperature = [](int bins) {
    test::ScratchDir dir;
    prepare("IIVOK_ITER = 2",
            " &DATAIN_IVOK ISPEC_IVOK = 2, CSPEC_IVOK = 'AR^', 'AR', NMAX_IVOK = 4, 4, NMIN_IVOK = 1, 1,\n"
            "    IEBINS_IVOK = " + std::to_string(bins) +
                ", EMAXI_IVOK = 50.0, EMAXN_IVOK = 0.5, TIMEMAX_IVOK = 1.0E-5 /\n");
    test::edit_deck("&DATAIN_MODELS ", "&DATAIN_MODELS IERG = 1, IMOM = 1, ");
    const int rc = test::run_duvo();
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << test::read_file("stdout.txt") << test::read_file("stderr.txt");
    return pdt_block("T-AR^ ");
  };
  const std::string coarse = ion_temperature(20), fine = ion_temperature(1000);
  ASSERT_GT(fine.size(), 100u);
  EXPECT_EQ(coarse, fine);
  const std::vector<double> T = block_values(coarse);
  ASSERT_FALSE(T.empty());
  double mean = 0.0;
  for (double t : T) mean += t / static_cast<double>(T.size());
  RecordProperty("mean_ion_temperature_K", std::to_string(mean));
  EXPECT_LT(mean, 0.5 * 1.25 * 11594.2);
}

}  // namespace
}  // namespace duvo
