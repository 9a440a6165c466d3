// The Boltzmann solver driver: its options and case table, its reports, the
// temperature check and the rate table file over the iterations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "boltzmann_state.h"
#include "common/errors.h"
#include "services/vavuzeror.h"
#include "quenor/quenor.h"
#include "solver_fixture.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workvok.h"
#include "workjexr1.h"

namespace duvo {
namespace {

class Driver : public test::SolverState {
 protected:
  void SetUp() override {
    SolverState::SetUp();
    vavuzeror_reset();
  }
  void TearDown() override {
    vavuzeror_reset();
    SolverState::TearDown();
  }
  // Runs the driver on iteration `iter`; returns the exit status (0 when it
  // returned).
  int run(int iter) {
    workjexi2.ITER = iter;
    workjexi4.IVOK = -1;
    if (!unit_is_open(kReportUnit)) open_unit(kReportUnit, "jex.out", FileStatus::Unknown, FileForm::Formatted,
                                             FilePosition::Append);
    testing::internal::CaptureStdout();
    int status = 0;
    try {
      boltzcode(workjexr1.DENS);
    } catch (const RunStop& s) {
      status = s.status;
    } catch (...) {
      terminal_ = testing::internal::GetCapturedStdout();
      close_all_units();
      throw;
    }
    terminal_ = testing::internal::GetCapturedStdout();
    close_all_units();
    return status;
  }
  bool vok_has(const std::string& line) const {
    for (const auto& l : test::read_lines("VOK.OUT"))
      if (l == line) return true;
    return false;
  }
  std::string terminal_;
};

TEST_F(Driver, MaxwellianCasesReportTheirTemperature) {
  test::BoltzmannSetup s;
  s.group = "IENBOLTZ = 2";
  s.cases = {test::boltz_case(1e-16, 1.5, 1e-6, 20.0), test::boltz_case(3e-16, 3.0, 1e-6, 25.0)};
  test::boltzmann_state(s);
  workjexi2.IBOLTZ = -1;
  ASSERT_EQ(run(1), 0) << terminal_;
  EXPECT_TRUE(vok_has("     *****  MAXWELLIAN CASE= 2 ******"));
  EXPECT_TRUE(vok_has("     ELECTRON TEMPERATURE=               3.0 eV"));
  EXPECT_FALSE(vok_has("     FINAL VALUES"));
  EXPECT_TRUE(vok_has("     TRANSPORT COEFFICIENTS"));
  // The tables: two cases, Te of the Maxwellian (3/2 T as mean energy).
  EXPECT_EQ(quenorworki.IENBOLTZ, 2);
  EXPECT_NEAR(quenorworkr.TEBOLTZ(1, 1), 1.5f, 0.02f);
  EXPECT_NEAR(quenorworkr.TEBOLTZ(2, 1), 3.0f, 0.04f);
  EXPECT_NEAR(quenorworkr.ENLOG(2), std::log10(3e-16f), 1e-6);
  EXPECT_FALSE(std::filesystem::exists("VOK.PDT"));
}

TEST_F(Driver, CaseRecordsAndDefaults) {
  test::BoltzmannSetup s;
  // A digits-only field takes three implied decimals: "30000" is 30.0.
  s.group = "IENBOLTZ = 1, IFREQ_BOLTZ = 0, FREQ_BOLTZ = 13.56E6";
  s.cases = {"   1.000E-16   1.000E+00   1.000E-06       30000"};
  test::boltzmann_state(s);
  workjexi2.IBOLTZ = 3;
  workjexi2.IWVOK = 1;
  ASSERT_EQ(run(1), 0) << terminal_;
  EXPECT_FLOAT_EQ(quenorworkr.EMAXBOLTZ(1), 30.0f);
  EXPECT_EQ(quenorworki.NBINBOLTZ, 60);
  EXPECT_EQ(quenorworki.IUPDATBOLTZ, 500);
  EXPECT_FLOAT_EQ(quenorworkr.AIMPL, 1.0f);
  EXPECT_FLOAT_EQ(vokworkbr.FREQ_BOLTZ, 0.0f);
  EXPECT_TRUE(vok_has("     AC FREQUENCY=                         0.000E+00 1/s"));
  EXPECT_TRUE(vok_has("     MAXIMUM ITERATIONS FOR EDF=            500"));
  EXPECT_TRUE(vok_has("     FINAL VALUES"));
  // Rows 2..24 of the built-in table stay in the arrays, unused.
  EXPECT_FLOAT_EQ(quenorworkr.ENBOLTZ(24), 1e-14f);
  // The plot records of the case.
  const auto plot = test::read_lines("VOK.PDT");
  ASSERT_GT(plot.size(), 2u);
  EXPECT_EQ(trim_right(plot[0]), "TINY BOLTZMANN DECK");
  EXPECT_EQ(plot[1], "   60    3    1    1    7");
}

TEST_F(Driver, OptionLimitsStopTheRun) {
  struct Case {
    const char* name;
    std::string group;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"TooManyCases", "IENBOLTZ = 61", {"     *** IENBOLTZ =  61 > IENBOLTZDIM IN QUENOR ***"}},
      {"OscillatingFieldWithoutFrequency", "IFREQ_BOLTZ = 1", {"     *** IFREQ_BOLTZ = 1 but FREQ_BOLTZ = 0. ***"}},
      {"Both",
       "IENBOLTZ = 61, IFREQ_BOLTZ = 1",
       {"     *** IENBOLTZ =  61 > IENBOLTZDIM IN QUENOR ***", "     *** IFREQ_BOLTZ = 1 but FREQ_BOLTZ = 0. ***"}},
      {"NoTemperature", "IENBOLTZ = 1", {"     DATAIN_BOLTZCODE case  1: the initial electron temperature  0.000E+00 eV must be positive."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zero_state_blocks();
    test::BoltzmannSetup s;
    s.group = c.group;
    s.cases = {test::boltz_case(1e-16, 0.0, 1e-6, 20.0)};
    test::boltzmann_state(s);
    workjexi2.IBOLTZ = 1;
    std::filesystem::remove("jex.out");
    EXPECT_EQ(run(1), 1);
    const std::string report = test::read_file("jex.out") + terminal_;
    for (const auto& m : c.messages) EXPECT_NE(report.find(m), std::string::npos) << report;
  }
}

TEST_F(Driver, MissingGroupIsAnInputError) {
  test::boltzmann_state({});
  test::write_file("jex.nam", "TITLE\n &DATAIN_VOK /\n");
  workjexi2.IBOLTZ = 1;
  try {
    run(1);
    ADD_FAILURE() << "the run must stop";
  } catch (const InputError& e) {
    EXPECT_NE(std::string(e.what()).find("DATAIN_BOLTZCODE"), std::string::npos) << e.what();
  }
}

// Te = 2/3 of the mean energy must lie in 0.01 .. 1000 eV unless the check
// is switched off; out of range, every case is still reported and the run
// stops before the tables are built.
TEST_F(Driver, ElectronTemperatureCheck) {
  struct Case {
    float te0;
    int nocheck;
    int status;
  };
  for (const Case c : {Case{0.02f, 0, 0}, Case{0.005f, 0, 1}, Case{0.005f, 1, 0}}) {
    SCOPED_TRACE(c.te0);
    zero_state_blocks();
    vavuzeror_reset();
    for (const char* f : {"VOK.OUT", "vavuzeror.scr", "jex.out"}) std::filesystem::remove(f);
    test::BoltzmannSetup s;
    s.group = "IENBOLTZ = 1, IBOLTZ_NOCHECK = " + std::to_string(c.nocheck);
    s.cases = {test::boltz_case(1e-16, c.te0, 1e-6, 0.0)};
    s.bins = {100};
    s.emax = {0.2f};
    test::boltzmann_state(s);
    workjexi2.IBOLTZ = -1;  // the Maxwellian of Te0
    EXPECT_EQ(run(1), c.status);
    const bool reported = terminal_.find("which is not in the range of (0.01,1000) eV.") != std::string::npos;
    EXPECT_EQ(reported, c.status == 1) << terminal_;
    EXPECT_EQ(quenorworki.IRSBOLTZ != 0, c.status == 0) << "tables built only after a passed check";
  }
}

TEST_F(Driver, ReportOffWritesOnlyItsNotice) {
  test::boltzmann_state({});
  workjexi2.IBOLTZ = 2;
  workjexi2.IWVOKOUT = 0;
  ASSERT_EQ(run(2 - 1), 0) << terminal_;
  const auto lines = test::read_lines("VOK.OUT");
  EXPECT_EQ(lines, (std::vector<std::string>{"", "     *** ITERATION =    1 ***", "     *** NOT WRITING BOLTZ DATA TO VOK.OUT ***"}));
  EXPECT_EQ(quenorworki.IENBOLTZ, 1);
}

// The cases of a region share their processes while their bins agree: every
// case of a table, after a table of another gas, equals that case solved
// alone (the second case reuses the first's processes, the third has fewer
// bins, the second table follows one of another gas).
TEST_F(Driver, CasesSharingProcessesEqualTheCasesAlone) {
  const std::vector<std::string> records = {test::boltz_case(1e-16, 1.0, 1e-5, 30.0),
                                            test::boltz_case(2e-16, 1.0, 1e-5, 30.0),
                                            test::boltz_case(3e-16, 1.0, 5e-6, 20.0)};
  const std::vector<test::BoltzmannSpecies> argon{{"AR", 1.0f, 3.2e14f}, {"HE", 1.0e-6f, 3.2e8f}, {"E", 1.0e-6f, 1.0e10f}};
  const std::vector<test::BoltzmannSpecies> mixture{{"AR", 0.5f, 1.6e14f}, {"HE", 0.5f, 1.6e14f}, {"E", 1.0e-6f, 1.0e10f}};
  int iteration = 0;  // VOK.OUT is created on the first
  const auto table = [&](const std::vector<test::BoltzmannSpecies>& gas, const std::vector<std::string>& cases) {
    test::BoltzmannSetup s;
    s.species = gas;
    s.group = "IENBOLTZ = " + std::to_string(cases.size()) + ", IUPDATBOLTZ = 3000";
    s.cases = cases;
    test::boltzmann_state(s);
    workjexi2.IBOLTZ = 2;
    vokworkbi.IDENSVAR = 1;  // the densities as given
    EXPECT_EQ(run(++iteration), 0) << terminal_;
    std::vector<std::vector<float>> columns;
    for (int c = 1; c <= static_cast<int>(cases.size()); ++c) {
      std::vector<float> column;
      for (int p = 1; p <= vokworkbi.NPROC + 3; ++p) column.push_back(quenorworkr.RATETAB(c, p, 1));
      columns.push_back(column);
    }
    return columns;
  };
  std::vector<std::vector<float>> alone;
  for (const auto& r : records) alone.push_back(table(mixture, {r})[0]);
  table(argon, records);
  const auto together = table(mixture, records);
  // The tables hold log10 of the rates; a case of a table starts from the
  // electron density its predecessor left, the last digits differ.
  for (std::size_t c = 0; c < records.size(); ++c) {
    SCOPED_TRACE(c + 1);
    ASSERT_EQ(together[c].size(), alone[c].size());
    for (std::size_t p = 0; p < alone[c].size(); ++p)
      EXPECT_NEAR(together[c][p], alone[c][p], 1e-5 * std::max(1.0f, std::abs(alone[c][p])));
  }
  // The field changes the rates: the cases are not copies of one another.
  EXPECT_NE(alone[0], alone[1]);
}

// boltz.rates is created on iteration IWBOLTZ and rewritten from its start on
// the later solver iterations; VOK.OUT is created on iteration 1 and
// rewritten on every later one.
TEST_F(Driver, FilesOverTheIterations) {
  test::boltzmann_state({});
  workjexi2.IBOLTZ = 5;
  workjexi2.IWBOLTZ = 3;
  std::string tail;
  for (int k = 0; k < 200; ++k) tail += "TAIL OF AN EARLIER, LONGER CONTENT\n";
  for (int iter = 1; iter <= 5; ++iter) {
    SCOPED_TRACE(iter);
    ASSERT_EQ(run(iter), 0) << terminal_;
    EXPECT_EQ(std::filesystem::exists("boltz.rates"), iter >= 3);
    if (iter == 3) {
      // A longer earlier content leaves no tail behind.
      for (const char* f : {"boltz.rates", "VOK.OUT"}) test::write_file(f, test::read_file(f) + tail);
    }
  }
  EXPECT_EQ(test::read_file("boltz.rates").find("TAIL OF AN EARLIER"), std::string::npos);
  EXPECT_EQ(test::read_file("VOK.OUT").find("TAIL OF AN EARLIER"), std::string::npos);
  EXPECT_TRUE(vok_has("                         *****  ITERATION,IREGION =   5,   1 ******"));
}

}  // namespace
}  // namespace duvo
