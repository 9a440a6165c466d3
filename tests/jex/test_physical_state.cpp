// A run whose state leaves physics stops with status 1, naming the quantity,
// the place and the iteration, and writes no result or restart file from
// that state: jex1.res keeps the last iteration that wrote it. Before, such
// runs ended "normally" (the argon example with the full wave: electrons at
// 1e27 cm^-3 and 2e20 W into them, status 0).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

#include "jex/physical_state.h"
#include "potential_arrays.h"
#include "run_fixture.h"
#include "workchem.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexr2.h"
#include "workkin.h"
#include "workquenor.h"
#include "workvok.h"

namespace duvo::test {
namespace {

// The closed argon chamber with metastables AR*; `runaway` adds a reaction
// that multiplies them at 1.2e10 /s, an e-fold every 83 ps, which no loss
// holds, and makes the iterations 1 ns long: they pass a hundred times the
// gas density (3.2e14 cm^-3) in the third.
void write_metastable_run(bool runaway, int iterations) {
  write_closed_chamber_run("CLOSED ARGON CHAMBER WITH METASTABLES", "", "");
  std::string deck = read_file("jex.nam");
  const std::string count = "ITERATIONS = 2";
  deck.replace(deck.find(count), count.size(), "ITERATIONS = " + std::to_string(iterations));
  if (runaway) {
    const std::string span = "DTPOS = 1.0E-7, DTPOSFIRST = 1.0E-7, DTPOSLAST = 1.0E-7";
    deck.replace(deck.find(span), span.size(), "DTPOS = 1.0E-9, DTPOSFIRST = 1.0E-9, DTPOSLAST = 1.0E-9");
  }
  const std::string ion = "AR^           1.0E-6\n";
  deck.insert(deck.find(ion), "AR*           1.0E-6\n");
  write_file("jex.nam", deck);
  std::string mechanism =
      "AR        : 0 ; 39.95   & 0.0 ] 1 [ 1.0 @AR        ! ground state\n"
      "AR*       : 0 ; 39.95   & 1.0 ] 1 [ 1.0 @AR        ! metastable, quenched on every wall\n"
      "AR^       : 1 ; 39.95   & 1.0 ] 1 [ 1.0 @AR        ! ion\n"
      "E         :-1 ; 5.45E-4 & 1.0 ] 1 [ 0.0 @E         ! electrons\n"
      "*\n"
      "E + AR > AR + E                 : 0.0 ; 1        ! momentum transfer\n"
      "E + AR > AR^ + E + E            : 0.0 ; 4        ! ionisation\n"
      "AR^ + AR > AR + AR^             : 4.6E-10 ; 0.0 & 0.0 ] 103   ! charge exchange\n";
  if (runaway) mechanism += "AR* > AR* + AR*                 : 1.2E10 ; 0.0 & 0.0 ] 104   ! runaway\n";
  write_file("jex.dat", mechanism + "*\n");
}

TEST(PhysicalState, RunThatLeavesPhysicsStopsAndKeepsTheLastRestartFile) {
  std::string error, terminal;
  // The state of the second iteration, as a run that ends after it writes it.
  std::string second;
  {
    ScratchDir dir;
    write_metastable_run(true, 2);
    ASSERT_EQ(run_jex_in_place(error, &terminal), 0) << error << terminal;
    second = read_file("jex1.res");
  }
  ScratchDir dir;
  write_metastable_run(true, 4);
  EXPECT_EQ(run_jex_in_place(error, &terminal), 1) << error;
  EXPECT_EQ(error, "");
  const std::string report = read_file("jex.out");
  EXPECT_NE(report.find("**** ERROR: THE RUN HAS LEFT PHYSICS ****"), std::string::npos) << report;
  EXPECT_NE(report.find("Iteration    3: the density of AR* is "), std::string::npos) << report;
  EXPECT_NE(report.find(", plasma region 1, more than 100 times the gas density 3.2180E+14 cm^-3"), std::string::npos);
  EXPECT_NE(report.find("jex1.res holds the state of iteration    2, the last that wrote it."), std::string::npos);
  EXPECT_NE(terminal.find("THE RUN HAS LEFT PHYSICS"), std::string::npos);
  EXPECT_EQ(report.find("Writing to jex1.res on iteration =    3"), std::string::npos);
  // The file of iteration 2, whole.
  EXPECT_FALSE(second.empty());
  EXPECT_TRUE(read_file("jex1.res") == second);
}

// What each kind of fault names, on the state a short run of the chamber
// leaves: a density far above the gas density, values that are not finite,
// an electron temperature far beyond the rate tables.
TEST(PhysicalState, FaultsNameTheQuantityAndThePlace) {
  ScratchDir dir;
  write_metastable_run(false, 2);
  std::string error, terminal;
  ASSERT_EQ(run_jex_in_place(error, &terminal), 0) << error << terminal;
  ASSERT_EQ(physical_state_fault(), std::nullopt);
  const int i = 3, j = 4;  // a plasma node
  ASSERT_EQ(workjexi1.IPLASMA(i, j), 1);
  const double gas = 9.654e18 * 0.010 / 300.0;
  double top = 0.0;
  for (int c = 1; c <= quenorworki.IENBOLTZ; ++c) top = std::max(top, static_cast<double>(quenorworkr.TEBOLTZ(c, 1)));
  ASSERT_GT(top, 9.0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    double* value;
    double set;
    const char* says;
  } cases[] = {
      {"dense", &workchemd3.DEN(i, j, 2), 101.0 * gas, "the density of AR* is 3.2502E+16 cm^-3 at node (3, 4) (r = 1.000 cm, "
                                                      "z = 1.500 cm), plasma region 1, more than 100 times the gas "
                                                      "density 3.2180E+14 cm^-3 of PRES and TGAS"},
      {"density not finite", &workchemd3.DEN(i, j, 4), nan, "the density of E is NaN at node (3, 4)"},
      {"hot", &vok_electron_temperature.TEFL(i, j), 2.05 * top, "the electron temperature is 2.0436E+01 eV at node (3, 4) (r = 1.000 cm, "
                                                 "z = 1.500 cm), plasma region 1, more than 2.0 times the highest "
                                                 "temperature of the rate tables, 9.9686E+00 eV"},
      {"temperature not finite", &vok_electron_temperature.TEFL(i, j), nan, "the electron temperature is NaN at node (3, 4)"},
      {"potential not finite", &workkind2.PHI(i, j), nan, "the potential is NaN at node (3, 4)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double kept = *c.value;
    *c.value = c.set;
    const std::optional<std::string> fault = physical_state_fault();
    *c.value = kept;
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->substr(0, std::string(c.says).size()), c.says) << *fault;
  }
  // Within the bounds: the density just below them, the temperature at the
  // tables' top and twice it.
  workchemd3.DEN(i, j, 2) = 99.0 * gas;
  vok_electron_temperature.TEFL(i, j) = 2.0 * top;
  EXPECT_EQ(physical_state_fault(), std::nullopt);
  // A temperature beyond the tables where the electrons are all but gone (a
  // sheath node below a thousandth of the peak density) carries no power or
  // rates; at a hundredth of the peak it is a fault.
  double peak = 0.0;
  for (int b = 1; b <= workjexi1.IZBINS; ++b)
    for (int a = 1; a <= workjexi1.IRBINS; ++a)
      if (workjexi1.IPLASMA(a, b) == 1) peak = std::max(peak, workchemd3.DEN(a, b, 4));
  vok_electron_temperature.TEFL(i, j) = 2.05 * top;
  workchemd3.DEN(i, j, 4) = 1.0e-4 * peak;
  EXPECT_EQ(physical_state_fault(), std::nullopt);
  workchemd3.DEN(i, j, 4) = 1.0e-2 * peak;
  EXPECT_TRUE(physical_state_fault().has_value());
}

}  // namespace
}  // namespace duvo::test
