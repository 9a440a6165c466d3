// The option checks: a valid base configuration plus one change gives the
// expected message lines, error flag and corrected options; all errors are
// reported before the run stops; warnings never stop it; options that need a
// size switch are refused only where the build leaves the switch off.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/units.h"
#include "deck_builder.h"
#include "jex/check_input.h"
#include "jex/check_rules.h"
#include "jex/jex_main.h"
#include "jex/vavuzeror.h"
#include "jexbig.h"
#include "run_fixture.h"
#include "test_support.h"
#include "workcon.h"
#include "workcs.h"
#include "workiivok.h"
#include "workjex.h"

namespace duvo {
namespace {

using Lines = std::vector<std::string>;

// A small valid run: argon with its ion, a mesh with a metal "M" and a
// dielectric "D", 100 iterations of 1 ns, the electron Monte Carlo on.
void base_configuration() {
  zero_state_blocks();
  setdefault(jexmain.CONVERGE);
  Workjexi2& i2 = workjexi2;
  i2.ITERATIONS = 100;
  workjexr5.DTPOS = 1.0e-9f;
  workjexr2.TGAS(1) = 300.0f;
  workjexr2.PRES(1) = 10.0f;
  i2.IPARTMAX = 20000;
  i2.IPINIT = 1000;
  // Mesh (as the mesh reader leaves it).
  i2.IRMIN = 0;
  i2.IRMAX = 11;
  i2.IZMIN = 0;
  i2.IZMAX = 11;
  workjexi1.IRBINS = 10;
  workjexi1.IZBINS = 10;
  i2.IREGIONSC = 1;
  i2.IREGIONS_CONNECT = 0;
  workjexi3.IMATS = 2;
  workjexi3.IMATSA(1) = 1;
  workjexi3.IMATSA(2) = 2;
  workjexc3.CMATSA(1) = "M";
  workjexc3.CMATSA(2) = "D";
  i2.IMETALS = 1;
  workjexc3.CMETAL(1) = "M";
  workjexi3.IDIE = 1;
  workjexc3.CDIE(1) = "D";
  // Species of the deck and of the mechanism.
  i2.NSPEC_NAM = 2;
  workjexi4.ISNUM = 2;
  for (int s : {1, 2}) {
    const char* name = s == 1 ? "AR" : "AR^";
    workjexc1.CSPEC_NAM(s) = name;
    workjexc1.SPNAME(s) = name;
  }
}

struct Pass {
  CheckOutcome outcome;
  std::string terminal;
};

class OptionChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    open_unit(kReportUnit, "jex.out", FileStatus::New);
    base_configuration();
    base_ = run().outcome;
    base_configuration();
  }
  void TearDown() override {
    close_all_units();
    vavuzeror_reset();
    zero_state_blocks();
  }

  Pass run(std::int32_t ihvsflag = 0) {
    testing::internal::CaptureStdout();
    Pass r{run_option_checks(ihvsflag), ""};
    r.terminal = testing::internal::GetCapturedStdout();
    return r;
  }

  // Messages of a run that the base configuration does not write.
  std::vector<CheckMessage> added(const CheckOutcome& o) const {
    std::vector<CheckMessage> out;
    for (const auto& m : o.messages) {
      const bool in_base = std::any_of(base_.messages.begin(), base_.messages.end(),
                                       [&](const CheckMessage& b) { return b.lines == m.lines; });
      if (!in_base) out.push_back(m);
    }
    return out;
  }
  static bool has(const CheckOutcome& o, const Lines& lines) {
    return std::any_of(o.messages.begin(), o.messages.end(), [&](const CheckMessage& m) { return m.lines == lines; });
  }
  static bool has_line(const CheckOutcome& o, const std::string& line) {
    for (const auto& m : o.messages)
      if (std::find(m.lines.begin(), m.lines.end(), line) != m.lines.end()) return true;
    return false;
  }

  test::ScratchDir dir_;
  CheckOutcome base_;
};

TEST_F(OptionChecks, BaseConfigurationHasNoError) {
  EXPECT_FALSE(base_.error);
  for (const auto& m : base_.messages) EXPECT_FALSE(m.error) << m.lines.at(2);
}

// One change, the messages it adds (exactly, in order), whether they set the
// error flag, and what the options hold afterwards.
struct Case {
  const char* name;
  std::function<void()> change;
  std::vector<Lines> messages;
  bool error;
  std::function<void()> verify = [] {};
};

// The circuit model on with `legs` unpowered legs on the metal "M".
void circuit_on(int legs) {
  workcsi1.ICIR = 1;
  workcsi1.NLEGS = legs;
  for (int k = 1; k <= 16; ++k) workcsc1.CSHEATH(k) = "M";
}

const Case kCases[] = {
    {"TwoInductiveSolvers",
     [] {
       workjexi2.ITARSEL = 1;
       workjexi2.ITARSEL_TENSOR = 1;
     },
     {{"", "", "**** ERROR ****", "     ITARSEL=1 and ITARSEL_TENSOR=1 which is not allowed.", ""},
      {"", "     *****WARNING****", "     ITARSEL=1 and ICOILPDIM= 2 > ICOILP= 1.",
       "     This results dimensioning large, unused arrays.", "     Recommend recompiling with ICOILPDIM= 1."}},
     true, [] { EXPECT_EQ(workjexi2.ITARSEL, 1); }},
    {"MonteCarloPlotIntervalLimitedByIterations",
     [] {
       workjexi2.ITERATIONS = 200;
       workjexi2.IWVOK = -500;
     },
     {}, false, [] { EXPECT_EQ(workjexi2.IWVOK, -200); }},
    {"MonteCarloPlotIntervalWithinIterationsStays", [] { workjexi2.IWVOK = 50; }, {}, false,
     [] { EXPECT_EQ(workjexi2.IWVOK, 50); }},
    {"NegativeSheathSwitchNeedsThinSheath",
     [] {
       workjexi2.ISHEATH = -1;
       workjexi2.ITHINSHEATH = 0;
     },
     {{"", "", "****WARNING****", "     ITHINSHEATH=0 WHILE ISHEATH > 0. THIS IS INCONSISTENT.",
       "     ITHINSHEATH IS BEING SET TO 1.", "", ""}},
     false, [] { EXPECT_EQ(workjexi2.ITHINSHEATH, 1); }},
    {"StochasticHeatingWithoutElectronMonteCarlo",
     [] {
       workjexi4.IVOK = -1;
       workjexi2.ISTOCH = 2;
     },
     {{"", "", "****WARNING****", "     IVOK.NE.1 WHILE ISTOCH =   2. THIS IS INCONSISTENT.",
       "     ISTOCH IS BEING SET TO 0.", "", ""}},
     false, [] { EXPECT_EQ(workjexi2.ISTOCH, 0); }},
    {"PlotIntervalsSettled",
     [] {
       workjexi2.IWJEX = -1;
       workjexi2.ITECPLOT = 20;
     },
     {}, false,
     [] {
       EXPECT_EQ(workjexi2.IWJEX, 20);
       EXPECT_EQ(workjexi2.ITECPLOT, 20);
     }},
    {"NoPlotIntervalsGiveOne",
     [] {
       workjexi2.IWJEX = 0;
       workjexi2.ITECPLOT = 0;
     },
     {}, false, [] { EXPECT_EQ(workjexi2.IWJEX, 1); }},
    {"RegionsBeyondTheLimit", [] { workjexi2.IREGIONS = -2; },
     {{"", "", "**** ERROR ****", "     THE NUMBER OF REGIONS =  2 > IREGIONDIM =  1.", ""}}, true,
     [] { EXPECT_EQ(workjexi2.IREGIONS, -2); }},
    {"PumpSpeedWithoutPumpFlow",
     [] {
       workjexi2.IPUMPSPEED = 1;
       workjexi4.IFLOW = 1;
     },
     {{"", "", "****WARNING****", "     IPUMPSPEED =  1 > 0 WHILE IFLOW =  1 IS NOT =3.",
       "     THIS IS INCONSISTENT SINCE PUMPSPEED IS ONLY USED FOR IFLOW=3.", "     IPUMPSPEED IS BEING SET TO 0.",
       ""}},
     false, [] { EXPECT_EQ(workjexi2.IPUMPSPEED, 0); }},
    {"CrossTermsWithoutMagneticField",
     [] {
       workjexi2.ICROSS = 3;
       workjexi2.IMOM = 3;
     },
     {{"", "", "****WARNING****", "", "     IMOM=   3, ICROSS=   3.", "     IT IS RECOMMENDED TO USE ION MOMENTUM WHEN ",
       "     INCLUDING CROSS TERMS. SET IMOM > 0 AND IMOM < ICROSS."},
      {"", "", "****WARNING****", "", "     ICROSS=  3 WHILE IBFIELD=0. SETTING ICROSS=0."}},
     false, [] { EXPECT_EQ(workjexi2.ICROSS, 0); }},
    {"EnergyBinBeyondTheLimit",
     [] {
       workjexi2.IRANGES = 2;
       workjexi1.IBINS(2) = 101;
     },
     {{"", "", "**** ERROR ****", "     IBINS( 2)= 101 > IMAXBINS =  100."}}, true},
    {"MicrowaveKeepsOneCoil",
     [] {
       workjexi2.IMICW = 1;
       workjexi2.IMWSOURCE = 1;
       workjexi2.ICOILP = 2;
     },
     {{"", "", "**** WARNING ****", "     ICOILP =   2 with IMICW=1 which is not allowed.",
       "     Resetting ICOILP=1 which is required with IMICW=1."}},
     false, [] { EXPECT_EQ(workjexi2.ICOILP, 1); }},
    {"PowerWindowEndBeforeItsStart",
     [] {
       workjexi4.IRFPOW = 5;
       workjexi4.IRFPOW_END = 5;
       workjexr6.RFPNORMA(1) = 100.0f;
     },
     {{"", "", "****WARNING****", "     IRFPOW > 0 while IRFPOW_END <= IRFPOW", "     Setting IRFPOW_END = ITERATIONS.",
       ""}},
     false, [] { EXPECT_EQ(workjexi4.IRFPOW_END, 100); }},
    {"TotalPowerDropsElectrodePowers",
     [] {
       workjexi4.IRFPOW = 2;
       workjexr5.RFPNORM = 300.0f;
       workjexr6.RFPNORMA(1) = 100.0f;
     },
     {{"", "", "****WARNING****", "     RFPNORMA( 1)= 1.000E+02 FOR METAL M IS > 0 WHILE RFPNORMA (= 3.000E+02) > 0.",
       "     RFPNORMA( 1) IS BEING SET TO ZERO"}},
     false, [] { EXPECT_EQ(workjexr6.RFPNORMA(1), 0.0f); }},
    {"PotentialOptionTwoRefusesThreeSettings",
     [] {
       workjexi4.ITAVEK = 2;
       workjexi2.IBFIELD = 1;
       workjexi2.ICROSS = 1;
       workjexi2.IMOM = 0;
       workjexi2.ISHEATH = 1;
       workjexi2.ITHINSHEATH = 1;
       workjexi4.ICONDUCTION = 0;
     },
     {{"", "", "**** ERROR ****", "     ICROSS=   1 > 0 WHICH IS NOT ALLOWED FOR ITAVEK = 2"},
      {"", "", "**** ERROR ****", "     ISHEATH=   1 > 0 WHICH IS NOT ALLOWED FOR ITAVEK = 2."},
      {"", "", "**** ERROR ****", "     ICONDUCTION=   0 WHICH IS NOT ALLOWED FOR ITAVEK = 2"}},
     true},
    {"WaferMaterialsBeyondTheLimit", [] { workjexi2.IWAFERMAT = 2; },
     {{"", "", "**** ERROR ****", "     IWAFERMAT=   2 > IMATSTATSDIM =    1 WHICH IS NOT ALLOWED."}}, true},
    {"NoWaferBlanksItsCode",
     [] {
       workjexi2.IWAFERMAT = 0;
       workjexc3.CWAFER(1) = "W";
     },
     {}, false, [] { EXPECT_TRUE(workjexc3.CWAFER(1).is_blank()); }},
    {"StatisticsClearedWithoutElectronMonteCarlo",
     [] {
       workjexi4.IVOK = -1;
       workjexi2.IST_HARM = 3;
       workjexi2.IEE = 1;
     },
     {}, false,
     [] {
       EXPECT_EQ(workjexi2.IST_HARM, 0);
       EXPECT_EQ(workjexi2.IEE, 0);
     }},
    {"RecordedIterationsBeyondTheLimit",
     [] {
       workjexi2.ITERATIONS = 1000;
       workjexi2.ITERREC = 10;
       workjexi2.IRECEND = 500;
       workjexi2.ICUSTOM(1) = -1;
     },
     {{"", "", "**** ERROR ****", "     ITDIM= 405 < IRECEND - ITERREC =  491 WHICH IS NOT ALLOWED."}}, true,
     [] { EXPECT_EQ(workjexi2.ITERREC_ON, 1); }},
    {"RecordedIterationsNeedCustomWaveformWithoutRie",
     [] {
       workjexi2.ITERREC = 10;
       workjexi2.IRECEND = 50;
       workjexi2.IRIE = 1;
       workjexi2.ICUSTOM(1) = -1;
     },
     {{"", "", "****WARNING****", "     ITERREC.GT.0 WHILE (IRIE.NEQ.0).OR.(ICUSTOM(M).GE.0). THIS IS INCONSISTENT.",
       "     ITERREC IS BEING SET TO 0", "", ""}},
     false,
     [] {
       EXPECT_EQ(workjexi2.ITERREC, 0);
       EXPECT_EQ(workjexi2.ITERREC_ON, 0);
     }},
    {"MovieWindowDefaultsToTheLastIteration",
     [] {
       workjexi4.IMOVIE = 1;
       workjexi2.IMOVIE_START = -1;
       workjexi2.IMOVIE_CYCLES = -1;
       workjexi4.IMOVIE_FRAMES = 100;
     },
     {}, false,
     [] {
       EXPECT_EQ(workjexi2.IMOVIE_START, 100);
       EXPECT_EQ(workjexi2.IMOVIE_END, 100);
       EXPECT_EQ(workjexi2.IMOVIE_CYCLES, 1);
     }},
    {"SheathHeatingNeedsRie",
     [] {
       workjexi2.INOSHEATHHEAT_VOK = 2;
       workjexi2.IRIE = 0;
     },
     {{"", "", "****WARNING***", "     INOSHEATHHEAT_VOK > 0 but IRIE=0 which is not proper.",
       "     Setting INOSHEATHHEAT_VOK = 0 and continuing.", "", ""}},
     false, [] { EXPECT_EQ(workjexi2.INOSHEATHHEAT_VOK, 0); }},
    {"BeamParticleStoreFromTheElectronStore",
     [] {
       workjexi2.IEBEAM = 1;
       workjexi2.IPARTMAX = 200000;
       workjexi2.IPINIT = 1000;
       workjexi2.IPARTMAXEB = 0;
     },
     {{"", "", "****WARNING****", "     ISECONDARY > 0 or IEBEAM > 0 or IEBTHERFIELD > 0", "     and IPARTMAXEB=0.",
       "     Setting IPARTMAXEB = IPARTMAX = 200000."},
      {"", "", "****WARNING****", "     ISECONDARY > 0 or IEBEAM > 0 or IEBTHERFIELD > 0",
       "     and IPARTMAXEB = 200000 > IPARTDIM/2 = 125000", "     which is not recommended. Increase IPARTDIM to",
       "     allow for increases in number of particles", "     due to ionization."},
      {"", "", "****WARNING****", "     IVOK > 0 and IPARTMAX = 200000", "     > IPARTDIM/2 = 125000 which is not recommended.",
       "     Increase IPARTDIM to allow for increases", "     in number of particles due to ionization."}},
     false, [] { EXPECT_EQ(workjexi2.IPARTMAXEB, 200000); }},
    {"ElectronStoreBeyondTheLimit", [] { workjexi2.IPARTMAX = 300000; },
     {{"", "", "**** ERROR ****", "     IVOK > 0 and IPARTMAX = 300000", "     > IPARTDIM = 250000 which is not allowed."},
      {"", "", "****WARNING****", "     IVOK > 0 and IPARTMAX = 300000", "     > IPARTDIM/2 = 125000 which is not recommended.",
       "     Increase IPARTDIM to allow for increases", "     in number of particles due to ionization."}},
     true},
    {"CircuitHarmonicsDroppedForDifferentFrequencies",
     [] {
       workcsi1.ICIR = 1;
       workcsi1.NHAR = 3;
       workcsi1.NLEGS = 2;
       workcsd1.FREQX(2) = 2.0e6;
       workcsd1.VSUP(2) = 100.0;
       workcsc1.CCIR_METAL(1) = " ";
       workcsc1.CSHEATH(1) = "M";
       workcsc1.CSHEATH(2) = "D";
       workcsc1.CCIR_METAL(2) = "X";
     },
     {{"", "", "****WARNING****", "     In the CIRCUIT module NHAR (=  3) is being set to 1",
       "     because FREQX are different."}},
     false,
     [] {
       EXPECT_EQ(workcsi1.NHAR, 1);
       EXPECT_EQ(workcsc1.CCIR_METAL(1), "M");
     }},
    {"CircuitLegVoltageDiffersFromItsMetal",
     [] {
       workcsi1.ICIR = 1;
       workcsi1.NHAR = 1;
       workcsi1.NLEGS = 1;
       workcsc1.CCIR_METAL(1) = " ";
       workcsc1.CSHEATH(1) = "M";
       workcsd1.VSUP(1) = 100.0;
       workjexd1.VRFM(1) = 150.0;
     },
     {{"", "", "**** ERROR ****", "     The initial voltages for material \"M\"", "     for VRFM in DATAIN_MATERIALS and VSUP in ",
       "     DATAIN_CIRCUIT are not the same. These values", "     must be initially equal."}},
     true},
    // The circuit model's legs: one clear message for each bad value.
    {"CircuitLegsBeyondTheSolverStorage",
     [] {
       circuit_on(13);
     },
     {{"", "", "**** ERROR ****", "     In the CIRCUIT module, NLEGS = 13> 12 which is not allowed.",
       "     The storage of the nonlinear solver (466 reals, 38 integers)", "     holds 12 legs."}},
     true},
    {"CircuitLegsBeyondTheirList", [] { circuit_on(17); },
     {{"", "", "**** ERROR ****", "     NLEGS =         17 > legs of DATAIN_CIRCUIT =    16 WHICH IS NOT ALLOWED.",
       "     The list it counts has only     16 entries."}},
     true},
    {"CircuitWithoutLegs", [] { circuit_on(0); },
     {{"", "", "****WARNING****", "     ICIR > 0 and NLEGS =  0: the circuit model has no legs",
       "     and drives no electrode."}},
     false},
    {"CircuitElectrodeNotInTheMesh",
     [] {
       circuit_on(2);
       workcsc1.CSHEATH(2) = "X";
     },
     {{"", "", "**** ERROR ****", "     In the CIRCUIT module, leg  2: CSHEATH( 2) = \"X\"",
       "     which is not a material in the mesh."}},
     true},
    {"CircuitElectrodeCapacitanceZero",
     [] {
       circuit_on(1);
       workcsd1.CPTA(1) = 0.0;
     },
     {{"", "", "**** ERROR ****", "     In the CIRCUIT module, leg  1: CPTA( 1) = 0.0000E+00",
       "     which is not allowed. CPTA must be > 0."}},
     true},
    {"CircuitSupplyCapacitanceNegative",
     [] {
       circuit_on(2);
       workcsd1.CPTB(2) = -1.0E-9;
     },
     {{"", "", "**** ERROR ****", "     In the CIRCUIT module, leg  2: CPTB( 2) =-1.0000E-09",
       "     which is not allowed. CPTB must be > 0."}},
     true},
    {"CircuitCouplingCapacitanceZero",
     [] {
       circuit_on(3);
       workcsd1.CPTC(2) = 0.0;
       workcsd1.CPTC(3) = 0.0;  // no coupling element after the last leg
     },
     {{"", "", "**** ERROR ****", "     In the CIRCUIT module, coupling  2: CPTC( 2) = 0.0000E+00",
       "     which is not allowed. CPTC must be > 0."}},
     true},
    {"CircuitSheathTimesAndMach",
     [] {
       circuit_on(1);
       workcsd1.TVE(1) = 0.0;
       workcsd1.XM0(1) = 0.0;
     },
     {{"", "", "**** ERROR ****", "     In the CIRCUIT module, leg  1: TVE( 1) = 0.0000E+00",
       "     which is not allowed. TVE must be > 0."},
      {"", "", "**** ERROR ****", "     In the CIRCUIT module, leg  1: XM0( 1) = 0.0000E+00",
       "     which is not allowed. XM0 must be > 0."}},
     true},
    {"CircuitEmptyReportWindow",
     [] {
       circuit_on(1);
       workcsi1.NREP = 0;
     },
     {{"", "", "**** ERROR ****", "     In the CIRCUIT module, NREP =     0 which is not allowed.",
       "     NREP must be > 0."}},
     true},
    {"CircuitNoStepsOrHarmonics",
     [] {
       circuit_on(1);
       workcsi1.NPC = 0;
       workcsi1.NHAR = 0;
     },
     {{"", "", "**** ERROR ****", "     In the CIRCUIT module, NPC =     0 which is not allowed.",
       "     NPC must be > 0."},
      {"", "", "**** ERROR ****", "     In the CIRCUIT module, NHAR =     0 which is not allowed.",
       "     NHAR must be > 0."}},
     true},
    {"CircuitPoweredLegWithoutFrequency",
     [] {
       circuit_on(2);
       workcsd1.VSUP(2) = 100.0;
       workcsd1.FREQX(1) = 0.0;  // unpowered: the powered leg sets the step
       workcsd1.FREQX(2) = 0.0;
       workcsc1.CCIR_METAL(2) = "D";
     },
     {{"", "", "**** ERROR ****", "     In the CIRCUIT module, leg  2: FREQX( 2) = 0.0000E+00",
       "     on a powered leg, which is not allowed. FREQX must be > 0."}},
     true},
    {"CircuitUnpoweredLegsWithoutFrequency",
     [] {
       circuit_on(1);
       workcsd1.FREQX(1) = -1.0;
     },
     {{"", "", "**** ERROR ****", "     In the CIRCUIT module, FREQX( 1) =-1.0000E+00 and no leg is",
       "     powered, which is not allowed: FREQX(1) sets the time step."}},
     true},
    {"MetalListedTwiceMissingFromTheMesh",
     [] {
       workjexi2.IMETALS = 2;
       workjexc3.CMETAL(1) = "Z";
       workjexc3.CMETAL(2) = "Z";
     },
     {{"", "     **** ERROR ****", "     Metal Material = Z does not appear in the mesh.", ""},
      {"", "     **** ERROR ****", "     Metal Material = Z does not appear in the mesh.", ""}},
     true},
    {"CoilMaterialTestedOnlyWithInductiveSolver",
     [] {
       workjexi2.ICOILS = 1;
       workjexc3.CCOIL(1) = "C";
     },
     {}, false},
    {"AccelerationStartRaisedToTwo",
     [] {
       workjexi4.IACCEL = 1;
       workjexi4.IACCEL_START = 0;
     },
     {{"", "     **** ERROR ****", "     IACCEL_START =   2 > IACCEL which is", "     not allowed. Reset IACCEL_START < IACCEL.",
       ""}},
     true, [] { EXPECT_EQ(workjexi4.IACCEL_START, 2); }},
    {"MultigridSwitchMadeZero", [] { workjexi4.ISOR_MULTIGRID = -3; }, {}, false,
     [] { EXPECT_EQ(workjexi4.ISOR_MULTIGRID, 0); }},
    {"PowerAverageWindowAtLeastOne", [] { workjexi4.IRFPOW_AVE = 0; }, {}, false,
     [] { EXPECT_EQ(workjexi4.IRFPOW_AVE, 1); }},
    {"MomentumOfHeavySpeciesNeedsItsOptions",
     [] {
       workjexi2.IMOM_NMOM = 1;
       workjexi2.IMOM = 0;
       workjexi2.NMOM = 0;
     },
     {{"", "     **** ERROR ****", "     IMOM_NMOM = 1 and IMOM = 0. IMOM must be > 0 when", "     using the IMOM_NMOM option."},
      {"", "     **** ERROR ****", "     IMOM_NMOM = 1 and NMOM = 0. NMOM must be > 0 when",
       "     using the IMOM_NMOM option."}},
     true},
    {"SeparateRegionsDropTheGasTemperatureCoupling",
     [] {
       workjexi2.IREGIONS = 2;
       workjexi2.IREGIONSC = 2;
       workjexd2.XMOLEF_TG = 0.5;
     },
     {{"", "", "**** ERROR ****", "     THE NUMBER OF REGIONS =  2 > IREGIONDIM =  1.", ""},
      {"", "     **** WARNING ****", "     IREGIONS_CONNECT=0, and ABS(IREGIONS)=  2> 1.",
       "     Having ABS(IREGIONS) > 1 with IREGIONS_CONNECT=0 ", "(that is, IREGIONS < 0) is not compatible with ",
       "     XMOLEF_TG =       5.000E-01 > 0.", "     Setting XMOLEF_TG = 0."}},
     true, [] { EXPECT_EQ(workjexd2.XMOLEF_TG, 0.0); }},
    {"PrescribedFlowNeedsOutletPressures",
     [] {
       workjexi4.IFLOW = 4;
       workjexi4.IPRESSTYPE = 2;
       workjexc3.COUTLET(2) = "P";
       workjexr5.PRESOUT(2) = 0.0f;
     },
     {{"", "     **** ERROR ****", "     In specifying pumpports, COUTLET( 2)=P", "     which is not a material in the mesh.", ""},
      {"", "     **** ERROR ****", "     IFLOW= 4but no valid pumpports were specified.", ""},
      {"", "     **** ERROR ****", "     IFLOW= 4 but invalid nozzle parameters."},
      {"", "     **** ERROR ****", "     IFLOW=4 and COUTLET( 2)=P while",
       "     PRESOUT( 2)=0. PRESOUT() must be finite for", "     all non-null values of COUTLET().", ""},
      {"", "     **** WARNING ****", "     IFLOW=4 and IPRESSTYPE= 2. For IFLOW=4, you",
       "     Must have IPRESSTYPE=4. Resetting IPRESSTYPE.", ""}},
     true, [] { EXPECT_EQ(workjexi4.IPRESSTYPE, 4); }},
    {"NodeListValueOutOfRange", [] { workjexi2.INODE_LIST = 2; },
     {{"", "     **** ERROR ****", "     INODE_LIST=    2. Permitted values are only 0 or 1.", ""}}, true},
    {"MaterialTemperatureNotSet",
     [] {
       workjexi2.ITMAT = 1;
       workjexc3.CTMAT(1) = " ";
       workjexr7.TMAT(1) = 0.0f;
     },
     {{"", "", "**** ERROR ****", "     ITMAT > 0 and CTMAT( 1) is not set.", ""},
      {"", "", "**** ERROR ****", "     ITMAT > 0 and TMAT( 1)=0.", ""}},
     true},
    {"LockstepNeedsGasStepBelowPositionStep",
     [] {
       workjexi2.ITEMP_LOCKSTEP = -1;
       workjexd1.DT_TGAS = static_cast<double>(workjexr5.DTPOS);
       workjexd1.DT_TION = workjexd1.DT_TGAS;
     },
     {{"", "", "**** ERROR ****", "     ITEMP_LOCKSTEP= -1 while DT_TGAS =  1.000E-09 s", "     > DTPOS =  1.000E-09 s. For",
       "     ITEMP_LOCKSTEP = -1, must have DT_TGAS < DTPOS."}},
     true},
    {"MassChangingReactionsNeedDustFirst",
     [] {
       workjexi2.IMASSRXN = 1;
       workjexi2.IDTS = 1;
       workjexc5.CHNGSPEC(1) = "du";
     },
     {{"", "     **** ERROR ****", "     With IMASSRXN=1 and IDTS=1, the DU species",
       "     must be the first species in the CHNGSPEC list."}},
     true},
    {"IonPumpOutletMustBeAnInsulator",
     [] {
       workjexi2.IPUMPFLOW_ION = 1;
       workjexi4.IFLOW = 3;
       workjexi2.IMOM_NMOM = 1;
       workjexi2.IMOM = 1;
       workjexi2.NMOM = 1;
       workjexc3.COUTLET(1) = "D";
       workjexr5.SCCMOUT(1) = 10.0f;
       workjexc3.CFLOW(1, 1) = "D";  // argon flows in through nozzle 1
       workjexr2.XFLOW_NAM(1, 1) = 1.0f;
       workjexr5.SCCM(1) = 100.0f;
       workjexi2.ICONDM = 1;
       workjexc3.CCONDM(1) = "D";
       workjexr7.CONDM(1) = 1.0E-8f;
     },
     {{"", "     **** WARNING: For IPUMPFLOW_ION=1, outlet material D", "         has a conductivity of   1.00E-08 > 1.E-10 /ohm-cm.",
       "         Pump materials should have negligible conductivities.", ""}},
     false},
    // Faults mended: counts and values that would overrun a list, divide by
    // zero or leave a sweep undone later in the run.
    {"MetalCountBeyondItsList",
     [] {
       workjexi2.IMETALS = 17;
       for (int m = 2; m <= 16; ++m) workjexc3.CMETAL(m) = "M";
     },
     {{"", "", "**** ERROR ****", "     IMETALS =         17 > IMATERIALDIM =    16 WHICH IS NOT ALLOWED.",
       "     The list it counts has only     16 entries."}},
     true},
    {"PermeabilityCountBeyondItsList", [] { workjexi2.IXMU = 17; },
     {{"", "", "**** ERROR ****", "     IXMU =         17 > IMATERIALDIM =    16 WHICH IS NOT ALLOWED.",
       "     The list it counts has only     16 entries."}},
     true},
    {"CircuitLegCountBeyondItsList", [] { workcsi1.NLEGS = 20; },
     {{"", "", "**** ERROR ****", "     NLEGS =         20 > legs of DATAIN_CIRCUIT =    16 WHICH IS NOT ALLOWED.",
       "     The list it counts has only     16 entries."}},
     true},
    {"CartesianSwitchOutOfRange", [] { workjexi2.IXZ = 2; },
     {{"", "", "**** ERROR ****", "     IXZ =          2 which is not allowed.",
       "     Permitted values are only 0 (cylindrical) or 1 (Cartesian)."}},
     true},
    {"NoRfPhases", [] { workjexi2.ITRF = 0; },
     {{"", "", "**** ERROR ****", "     ITRF = 0 which is not allowed: the RF cycle is divided into ITRF parts.",
       "     Set ITRF > 0."}},
     true},
    {"OpenMpSwitchOutOfRange", [] { workjexi4.IPARALLEL_OPENMP = 2; },
     {{"", "", "**** ERROR ****", "     IPARALLEL_OPENMP =          2 which is not allowed.",
       "     Permitted values are only -1, 0 or 1."}},
     true},
    {"DirectCurrentElectrodeNotAMetal", [] { workjexi2.IVDC_ELEC = 3; },
     {{"", "", "**** ERROR ****", "     IVDC_ELEC =          3 which is not a metal.",
       "     IVDC_ELEC must be 0 (no DC electrode) or a metal number 1 to IMETALS =  1."}},
     true},
    {"OneNodePlasmaZone", [] { workjexi1.IRBINS = 1; },
     {{"", "", "**** ERROR ****", "     IRBINS =   1 and IZBINS =  10 in zoneplan.out.",
       "     The plasma zone must span at least 2 vertices in each direction."}},
     true},
    {"CoilCountBeyondItsListWithoutInductiveSolver", [] { workjexi2.ICOILP = 3; },
     {{"", "     **** ERROR ****", "     ***** ICOILP =   3 > ICOILPDIM =   2 *****"}}, true},
    {"DensityCentresClamped", [] { workjexi2.IRZCENTERS = 40; }, {}, false,
     [] { EXPECT_EQ(workjexi2.IRZCENTERS, kRZCentersMax); }},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RuleCases : public OptionChecks, public ::testing::WithParamInterface<Case> {};

TEST_P(RuleCases, MessagesFlagAndCorrections) {
  const Case& c = GetParam();
  c.change();
  const Pass r = run();
  const auto got = added(r.outcome);
  std::vector<Lines> lines;
  for (const auto& m : got) lines.push_back(m.lines);
  EXPECT_EQ(lines, c.messages);
  EXPECT_EQ(r.outcome.error, c.error);
  c.verify();
}

INSTANTIATE_TEST_SUITE_P(OptionChecks, RuleCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Changes whose other messages depend on the size switches of the build:
// the listed messages must be among those written, and the flag is set.
struct PresentCase {
  const char* name;
  std::function<void()> change;
  std::vector<Lines> messages;
};

const PresentCase kPresentCases[] = {
    {"PcmcBoxCornersOutOfOrder",
     [] {
       workjexi2.IPCMC = 1;
       workjexi2.IPCMC_STENOPTION = 1;
       Workjexpc& pc = workjexpc;
       pc.PCMCBOXR(1) = 2.0f;
       pc.PCMCBOXR(2) = 2.0f;  // equal is refused too
       pc.PCMCBOXR(3) = 3.0f;
       pc.PCMCBOXR(4) = 1.0f;
       pc.PCMCBOXZ(1) = 1.0f;
       pc.PCMCBOXZ(2) = 1.0f;
       pc.PCMCBOXZ(3) = 4.0f;
       pc.PCMCBOXZ(4) = 4.0f;
     },
     {{"     ***** ERROR *****", "     With IPCMC_STENOPTION=1, PCMCBOXR(1)= 2.000E+00 cm",
       "     > PCMCBOXR(2)= 2.000E+00cm which is not allowed.", ""}}},
    {"CustomWaveformLongerThanTheRun",
     [] {
       workjexi2.IRIE = 1;
       workjexi2.ICUSTOM(1) = -1;
       workjexd2.TCYCLE_CUSTOM(1) = 2.0e-7;
       workjexd2.DUTY_CYCLE_CUSTOM(1) = 1.5;
     },
     {{"", "", "*** ERROR ****", "     For METAL =   1", "     TCYCLE_CUSTOM = 2.000E-07 s > ",
       "     DTPOS*ITERATIONS = 1.000E-07 s > ", "     which is not allowed.", ""},
      {"", "", "*** ERROR ****", "     For METAL =   1", "     DUTY_CYCLE_CUSTOM=   1.500 > 1 OR < 0",
       "     which is not allowed.", ""}}},
    {"LockstepNeedsEqualSteps",
     [] {
       workjexi2.ITEMP_LOCKSTEP = 1;
       workjexi2.NERG = 2;
       workjexi2.IERG = 3;
       workjexd1.DT_TGAS = 1.0e-9;
       workjexd1.DT_TION = 2.0e-9;
     },
     {{"", "", "**** ERROR ****", "     ITEMP_LOCKSTEP = 1 while NERG =   2", "     and IERG =   3. FOR IABS(ITEMP_LOCKSTEP)=1,",
       "     you must have NERG=IERG."},
      {"", "", "**** ERROR ****", "     ITEMP_LOCKSTEP= 1 while DT_TGAS =  1.000E-09 s", "     and DT_TION =  2.000E-09 s. For",
       "     IABS(ITEMP_LOCKSTEP)=1, must have DT_TGAS=DT_TION."}}},
    {"FullWaveSolverExclusions",
     [] {
       workjexi2.IMAXWELL = 2;
       workjexi2.IRIE = 0;
       workjexi2.ISHEATH = 1;
       workjexi2.ITHINSHEATH = 1;
       workjexi2.IMOM = 3;
     },
     {{"", "", "**** ERROR ****", "     IRIE = 0 and IMAXWELL > 0 which is not allowed.", ""},
      {"", "", "**** ERROR ****", "     ISHEATH > 0 and IMAXWELL > 0 which is ",
       "     not allowed. Set ISHEATH = 0 if IMAXWELL > 0.", ""},
      {"", "", "**** ERROR ****", "     IMOM =   3 and IMAXWELL =   2 which is not", "     allowed. Set IMOM <= IMAXWELL.", ""},
      {"", "", "     ***** WARNING *****", "     ITAVEK =  1. With IMAXWELL > 0, ITAVEK ",
       "     will be set to ITAVEK=3 for ITERATION >= IMAXWELL.", "     This is required by the solution method.", ""}}},
    {"CircuitRepetitionsBeyondTheLimit",
     [] {
       workcsi1.ICIR = 1;
       workcsi1.NHAR = 1;
       workcsi1.NREP = 100;
       workcsi1.NPC = 200;
       workcsi1.NCYC = 80;
     },
     {{"", "", "**** ERROR ****", "     In the CIRCUIT module, NREP*NPC =20000> NREPDIM =12500",
       "     which is not allowed. Increase NREPDIM."},
      {"", "", "**** ERROR ****", "     In the CIRCUIT module, NREP =  100> NCYC =   80", "     which is not allowed."}}},
    {"NeutralWindowReversed", [] { workjexi2.INEUTRAL_NOPLASMA1 = 5; },
     {{"", "", "**** ERROR ****", "     INEUTRAL_NOPLASMA1=   5 > INEUTRAL_NOPLASMA2=   0     which is not allowed."}}},
    {"SputterYieldNeedsKnownSpecies",
     [] {
       workjexi2.ISPUTTER = 5;
       workjexi2.ISPUTTER_START = 6;
       workjexi2.ISPUTYIELD = 2;
       workjexi2.IYIELDTYPE = 3;
       workjexi2.ISPUTSPECS = 1;
       workjexc1.CSPUTSPEC(1) = "CU";
       workjexc1.CSPUTION(1) = "AR^";
       workjexc3.CSPUTMAT(1) = "Q";
     },
     {{"", "", "**** ERROR ****", "     ISPUTTER_START=   6 > ISPUTTER=   5.", "     ISPUTTER_START must be <= ISPUTTER."},
      {"", "", "**** ERROR ****", "     ISPUTYIELD > 0 AND IYIELDTYPE =  3 WHICH IS NOT ALLOWED.",
       "     IYIELDTYPE CAN ONLY BE 1 OR 2"},
      {"", "", "**** ERROR ****", "     ISPUTYIELD > 0 AND ISPUTDIM = 1 < ISNUM = 2 WHICH IS NOT ALLOWED."},
      {"", "", "**** ERROR ****", "     CSPUTSPEC( 1)=CU         which is not a species", "     in the reaction mechanism."},
      {"", "", "**** ERROR ****", "     CSPUTMAT( 1)=Q which is not a material", "     in the mesh."}}},
    {"ImplicitElectronsNeedTheSparseSolver",
     [] {
       workjexi4.IEIMPLICIT = 2;
       workjexi4.IPOISSON_SPARSE = 3;
     },
     {{"", "", "**** ERROR ****", "     IEIMPLICIT =    2 and IPOISSON_SPARSE =    3 which is not allowed. ",
       "     If IEIMPLICIT > 0, then IPOISSON_SPARSE <= IEIMPLICIT and ", "     IPOISSON_SPARSE > 0."}}},
    {"UnknownSparseSolverType",
     [] {
       workjexi4.IPOISSON_SPARSE = 1;
       workjexi4.IPOISSON_SPARSE_TYPE = 5;
     },
     {{"", "", "**** ERROR ****", "     IPOISSON_SPARSE_TYPE =     5 which is not allowed.",
       "     Permitted values are only 1, 2, 3 or 4."}}},
    {"RadiationIsotopesBeyondTheLimit",
     [] {
       workjexi10.IRADTRANS = 1;
       workjexi10.INOISOTOPES(1) = 2;
       workjexi10.IFOREIGN = 1;
       workjexc8.FOREIGNSPECIES(1) = "NE";
     },
     {{"", "", "**** ERROR ****", "     IMAXISODIM =     1 < INOISOTOPES( 1) =   2",
       "     Increase IMAXISODIM, write new .mac files and recompile."},
      {"", "", "**** ERROR ****", "     IRADTRANS > 0 and FOREIGNSPECIES = NE        ", "     is not in the species list."}}},
    {"MovieFramesBeyondTheLimit",
     [] {
       workjexi4.IMOVIE = 1;
       workjexi4.IMOVIE_FRAMES = 100;
       workjexi2.IMOVIE_CYCLES = 51;
     },
     {{"", "", "**** ERROR ****", "     IMOVIE_FRAMES*IMOVIE_CYCLES =  5100 > IFRAMESDIM =  5000."}}},
    {"ControllerSensorsAndActuators",
     [] {
       workconi1.ICONTROL = 1;
       workconi1.ICONTROLLER_TYPE(1) = 2;
       workconi1.ISENSORS = 21;
       workconi1.IACTUATORS = 2;
     },
     {{"", "", "**** ERROR ****", "", "", "ISENSORS IS NOT EQUAL TO IACTUATORS FORICONTROLLER_TYPE > 1 (PID)"},
      {"", "", "**** ERROR ****", "     ICONTROLDIM = 20 < ISENSORS = 21.",
       "     INCREASE ICONTROLDIM, REWRITE JEXBIG.MAC,JEXA.MAC AND RECOMPILE."}}},
    {"ThreadedMonteCarloWithOnTheFlyStatistics",
     [] {
       workjexi2.IVOK_THREADS = 1;
       workjexi2.IONTHEFLY = 2;
       workjexi2.ICOUNTONFLY = 1;
     },
     {{"", "", "**** ERROR ****", "     IONTHEFLY =  2 > 0, while IVOK_THREADS =  1> 0",
       "     is not allowed. IONTHEFLY > 0 is not supported for", "     IVOK_THREADS > 0."}}},
};

void PrintTo(const PresentCase& c, std::ostream* os) { *os << c.name; }

class PresentCases : public OptionChecks, public ::testing::WithParamInterface<PresentCase> {};

TEST_P(PresentCases, MessagesWrittenAndFlagSet) {
  const PresentCase& c = GetParam();
  c.change();
  const Pass r = run();
  for (const Lines& m : c.messages) EXPECT_TRUE(has(r.outcome, m)) << m.at(m.size() > 3 ? 3 : 1);
  EXPECT_TRUE(r.outcome.error);
}

INSTANTIATE_TEST_SUITE_P(OptionChecks, PresentCases, ::testing::ValuesIn(kPresentCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Entry, neutral-gas-only override and end steps.

TEST_F(OptionChecks, NegativeFrequencyIsFlagged) {
  workjexd1.FREQ = -13.56E6;
  run();
  EXPECT_EQ(workjexd1.FREQ, 13.56E6);
  EXPECT_EQ(workjexi2.IFREQ_NEG, 1);
  base_configuration();
  workjexd1.FREQ = 0.0;
  run();
  EXPECT_EQ(workjexi2.IFREQ_NEG, 0);
}

TEST_F(OptionChecks, NeutralGasOnlyRunPinsThePlasmaSettings) {
  struct Guess {
    float rffac;
    int numguess;
  };
  for (const Guess g : {Guess{50.0f, 10}, Guess{1.0f, 1}, Guess{8.0f, 4}}) {
    base_configuration();
    workjexi2.INOPLASMA = 1;
    workjexi2.ITARSEL = 1;
    workjexi2.IEBEAM = 1;
    workjexr5.RFFAC = g.rffac;
    workjexr5.DTPOS = 2.0e-6f;
    workjexr2.TGAS(1) = 580.0f;
    const Pass r = run();
    EXPECT_FALSE(r.outcome.error) << g.rffac;
    EXPECT_EQ(workjexi4.NUMGUESS, g.numguess) << g.rffac;
    EXPECT_EQ(workjexi2.ITARSEL, 0);
    EXPECT_EQ(workjexi2.IEBEAM, 0);
    EXPECT_EQ(workjexi4.IVOK, 0);
    EXPECT_EQ(workjexi2.IKINETICS, 1);
    EXPECT_EQ(workjexi2.ITRF, 10);
    EXPECT_FLOAT_EQ(workjexr4.TE, 0.05f);  // 580 K in electronvolts
    EXPECT_EQ(workjexr2.TEUPPERLIM, workjexr4.TE);
    // NUMGUESS cycles of the pseudo frequency fill half a position step.
    EXPECT_NEAR(workjexd1.FREQ, 2.0 * g.numguess / 2.0e-6, 1e-6 * workjexd1.FREQ);
    EXPECT_FLOAT_EQ(workjexr5.TGUESS, 1.0e-6f);
    EXPECT_FLOAT_EQ(static_cast<float>(workjexd2.DTKINMAX), 2.0e-6f / g.rffac);
  }
}

TEST_F(OptionChecks, EndStepsSetTheRestartCounterAndMovieMode) {
  workjexi2.IRESTART_ITERS = 0;
  workjexi2.IRESTART = 1;
  workjexi2.IMOVIE_JEX = 1;
  workjexi2.IMOVIE_TEC1D = 3;
  run();
  EXPECT_EQ(workjexi2.IRESTART_ITERS, 1);
  EXPECT_EQ(workjexi2.IRESTART_COUNT, 0);
  EXPECT_EQ(workjexi2.IMOVIE_JEX, 2);
  EXPECT_EQ(workjexi2.IMOVIE_TEC1D, 3);
  base_configuration();
  workjexi2.IRESTART_ITERS = 5;
  run();
  EXPECT_EQ(workjexi2.IRESTART_COUNT, 4);
  EXPECT_EQ(workjexi2.IMOVIE_JEX, 0);
}

TEST_F(OptionChecks, RegionConditionsKeptAsRead) {
  run();
  EXPECT_EQ(workjexr2.TGAS_SAVED(1), 300.0f);
  EXPECT_EQ(workjexr2.PRES_SAVED(1), 10.0f);
}

// ---------------------------------------------------------------------------
// Rules with more than one message or a figure.

TEST_F(OptionChecks, HarmonicsFollowTheOnTheFlyStatistics) {
  workjexi2.IONTHEFLY = 5;
  workjexi2.ICOUNTONFLY = 1;
  workjexi2.IHARMONIC = 3;
  workjexi2.IBETTERSTATS = 1;
  const Pass r = run();
  EXPECT_EQ(workjexi2.IHARMONIC, 5);
  EXPECT_EQ(workjexi2.IBETTERSTATS, 5);
  EXPECT_TRUE(has_line(r.outcome, "     IHARMONIC IS BEING SET TO IONTHEFLY."));
  EXPECT_TRUE(has_line(r.outcome, "     IBETTERSTATS IS BEING SET TO IHARMONIC."));
}

TEST_F(OptionChecks, SpeciesListsComparedByName) {
  workjexi2.NSPEC_NAM = 3;
  workjexc1.CSPEC_NAM(2) = "AR*";
  workjexc1.CSPEC_NAM(3) = "E";
  const Pass r = run();
  const auto got = added(r.outcome);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].lines, (Lines{"", "", "**** ERROR ****", "     THE NUMBER OF SPECIES IN jex.dat DOES NOT MATCH THE",
                                 "     NUMBER OF SPECIES IN jex.nam."}));
  EXPECT_EQ(got[1].lines, Lines{"          AR*        is in jex.nam but not jex.dat."});
  EXPECT_EQ(got[2].lines, Lines{"          E          is in jex.nam but not jex.dat."});
  EXPECT_EQ(got[3].lines, Lines{"          AR^        is in jex.dat but not jex.nam."});
  EXPECT_TRUE(r.outcome.error);
  // Equal counts: names are not compared.
  base_configuration();
  workjexc1.CSPEC_NAM(2) = "AR*";
  EXPECT_FALSE(run().outcome.error);
}

TEST_F(OptionChecks, PhotonSpeciesAndBeam) {
  struct PhotonCase {
    int flag, ihvbeam, iradtrans;
    std::vector<std::string> texts;
  };
  const PhotonCase cases[] = {
      {2, 1, 0, {}},
      {1, 0, 0, {"     THERE HV SPECIES IN jex.dat AND IHVBEAM=0."}},
      {1, 1, 0, {"     THERE HV SPECIES IN jex.dat BUT NO REACTIONS."}},
      {0, 1, 1, {"     THERE HV NO SPECIES IN jex.dat AND IHVBEAM > 0.", "     IHVBEAM > 0 and IRADTRANS > 0, which is not allowed."}},
  };
  for (const PhotonCase& c : cases) {
    base_configuration();
    workjexi2.IHVBEAM = c.ihvbeam;
    workjexi10.IRADTRANS = c.iradtrans;
    const Pass r = run(c.flag);
    std::vector<std::string> texts;
    for (const auto& m : added(r.outcome))
      for (const auto& l : m.lines)
        if (l.find("HV") != std::string::npos) texts.push_back(l);
    EXPECT_EQ(texts, c.texts) << c.flag << c.ihvbeam << c.iradtrans;
  }
}

TEST_F(OptionChecks, PcmcStartLimitedByTheAveragingWindow) {
  workjexi2.IPCMC = 1;
  workjexi2.IPCMC_START = 30;
  workjexi2.IPCMC_PROF_AVE = 20;
  const Pass r = run();
  EXPECT_EQ(workjexi2.IPCMC_START, 20);
  EXPECT_TRUE(has(r.outcome, {"", "", "****WARNING****", "     IPCMC_START is being set to IPCMC_PROF_AVE.", "", ""}));
  // SURFFRAC at its default 0.25 becomes 1 with a warning.
  EXPECT_TRUE(has(r.outcome, {"", "", "****WARNING****", "     IPCMC_START > 0 and abs(IPCMC_PROF_AVE) > 0",
                              "     and SURFFRAC =0.2500. SETTING SURFFRAC=1.", "", ""}));
  EXPECT_EQ(workjexpc.SURFFRAC, 1.0f);
  EXPECT_EQ(workjexi2.ISPUT_PCMC, -1);
}

TEST_F(OptionChecks, PcmcAveragesOverTheLastPulsePeriod) {
  struct Pulse {
    float period, dtpos;
    int prof_ave, start;
    bool late_warning;
  };
  // 25/0.25 = 100 iterations: the whole run; 22.5/0.25 = 90: the last 90.
  for (const Pulse p : {Pulse{25.0f, 0.25f, 0, 0, false}, Pulse{22.5f, 0.25f, 10, 5, false}}) {
    base_configuration();
    workjexi2.IPCMC = 1;
    workjexi2.IPCMC_START = 5;
    workjexi2.IPCMC_PROF_AVE = -1;
    workjexi2.ICOILPULSE = 1;
    workjexr5.COILPULSE_TPERIOD = p.period;
    workjexr5.DTPOS = p.dtpos;
    const Pass r = run();
    EXPECT_EQ(workjexi2.IPCMC_PROF_AVE, p.prof_ave);
    EXPECT_EQ(workjexi2.IPCMC_START, p.start);
    char line[64];
    std::snprintf(line, sizeof line, "     IPCMC_PROF_AVE=%4d which allows", p.prof_ave);
    EXPECT_TRUE(has_line(r.outcome, line));
    EXPECT_FALSE(has_line(r.outcome, "     In order to average IEADS, IPCMC_START > 0."));
  }
}

TEST_F(OptionChecks, PcmcSkippedWhenOffAndStartBeyondTheRun) {
  workjexi2.IPCMC = 0;
  workjexi2.IPCMC_START = 101;
  workjexi2.IPCMCSPEC = 5;  // would be an error with the PCMC on
  const Pass r = run();
  EXPECT_TRUE(added(r.outcome).empty());
  EXPECT_EQ(workjexi2.ISPUT_PCMC, -1);
}

TEST_F(OptionChecks, PcmcStartAtTheLastIterationStillTestsSpecies) {
  workjexi2.IPCMC = 1;
  workjexi2.IPCMC_START = 100;
  workjexi2.IPCMCSPEC = 1;
  workjexc1.CPCMCSPEC(1) = "XE";
  workjexi2.NPCMCMAX(1) = 10;
  workjexi2.NPCMCMIN(1) = 1;
  const Pass r = run();
  EXPECT_TRUE(has_line(r.outcome, "     If IPCMC_START > 0, then IPCMC < ITERATIONS."));
  EXPECT_TRUE(has_line(r.outcome, "     IPCMC=1 or IPCMC_START > 0: Species XE        "));
  EXPECT_TRUE(r.outcome.error);
}

TEST_F(OptionChecks, SputterCouplingToPcmcStatistics) {
  workjexi2.IPCMC = 1;
  workjexi2.IPCMC_START = 0;
  workjexi2.IPCMCSPEC = 1;
  workjexc1.CPCMCSPEC(1) = "AR^";
  workjexi2.NPCMCMAX(1) = 10;
  workjexi2.NPCMCMIN(1) = 1;
  workjexi2.IMATSTATS = 1;
  workjexc3.CMATSTATS(1) = "M";
  run();
  EXPECT_EQ(workjexi2.ISPUT_PCMC, -1);  // averaging rules need IPCMC_START > 0
}

TEST_F(OptionChecks, PcmcSpeciesFoundAmongPhotonsOnlyWithRadiation) {
  workjexi2.IPCMC = 1;
  workjexi2.IPCMCSPEC = 2;
  workjexc1.CPCMCSPEC(1) = "EB-";
  workjexc1.CPCMCSPEC(2) = "HV1";
  workjexi2.NPCMCMAX(1) = 10;
  workjexi2.NPCMCMIN(1) = 1;
  workjexi10.IHVTRANSITION = 1;
  workjexc8.CHVTRANS(1) = "HV1";
  const std::string missing = "     IPCMC=1 or IPCMC_START > 0: Species HV1       ";
  EXPECT_TRUE(has_line(run().outcome, missing));
  base_configuration();
  workjexi2.IPCMC = 1;
  workjexi2.IPCMCSPEC = 1;
  workjexc1.CPCMCSPEC(1) = "HV1";
  workjexi2.NPCMCMAX(1) = 10;
  workjexi2.NPCMCMIN(1) = 1;
  workjexi10.IRADTRANS = 1;
  workjexi10.IHVTRANSITION = 1;
  workjexc8.CHVTRANS(1) = "HV1";
  EXPECT_FALSE(has_line(run().outcome, missing));
}

TEST_F(OptionChecks, PulseTablesFilledAndTested) {
  workjexi2.ITARSEL = 1;
  workjexi2.ICOILP = 2;
  workjexi2.ICOILPULSE = -4;  // four points
  workjexr5.COILPULSE_TPERIOD = 1.0e-5f;
  workjexr5.DTPOS = 2.5e-6f;  // exactly a quarter period: allowed
  Workjexr5& r5 = workjexr5;
  const float t[] = {0.0f, 0.3f, 0.6f, 1.0f};
  for (int n = 1; n <= 4; ++n) {
    r5.COILPULSE_TIME(n) = t[n - 1];
    r5.COILPULSE_POWER(n) = n == 2 ? 500.0f : 100.0f;
    r5.COILPULSE_TIME2(n) = t[n - 1];
    r5.COILPULSE_POWER2(n) = static_cast<float>(n);  // not periodic
  }
  const Pass r = run();
  EXPECT_EQ(r5.COILPULSE_TTAB(1, 2), 0.3f);
  EXPECT_EQ(r5.COILPULSE_PTAB(1, 2), 500.0f);
  EXPECT_EQ(r5.COILPULSE_PTAB(2, 4), 4.0f);
  const auto got = added(r.outcome);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].lines, (Lines{"", "     **** ERROR ****", "     FOR ITARSEL=1 and ABS(ICOILPULSE) > 0...",
                                 "     COILPULSE_POWER 2(1) is not equal to ",
                                 "     COILPULSE_POWER 2(ABS(ICOILPULSE)) which is ",
                                 "     required for a pulse periodic waveform.", ""}));
}

TEST_F(OptionChecks, ElectronImpactReactionsCountedFromTheSpeciesTable) {
  workjexi4.ISNUM = 4;
  workjexc1.SPNAME(3) = "E";
  workjexc1.SPNAME(4) = "HV";
  const auto table = [](const SpeciesName& n) -> std::int32_t {
    if (n == "AR") return 5;
    if (n == "AR^") return 2;
    return 0;  // "E" is not in the table; the photon has no processes
  };
  CheckRun counts;
  testing::internal::CaptureStdout();
  check_eimpact_count(counts, table);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(workjexi2.NREAC_EIMPACT, 7);
  EXPECT_FALSE(counts.failed());

  CheckRun over;
  testing::internal::CaptureStdout();
  check_eimpact_count(over, [](const SpeciesName&) { return std::int32_t{100}; });
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(workjexi2.NREAC_EIMPACT, 400);
  const CheckOutcome o = over.take();
  ASSERT_EQ(o.messages.size(), 1u);
  EXPECT_TRUE(o.error);
  EXPECT_EQ(o.messages[0].sink, Sink::TerminalFirst);
  EXPECT_EQ(o.messages[0].lines, (Lines{"", "     **** Error ****", "     Number of e-impact reactions from sigmabank =",
                                        "      400 > IREACDIM =  350.", "     Increase IREACDIM in jexbig.mac and jexa.mac."}));
}

TEST_F(OptionChecks, ElectronImpactReactionsOfTheBuiltInTable) {
  // AR has 5 processes and AR^ 2; the electron is not in the table and the
  // photon has none.
  workjexi4.ISNUM = 4;
  workjexi2.NSPEC_NAM = 4;
  for (int s : {3, 4}) {
    workjexc1.SPNAME(s) = s == 3 ? "E" : "HV";
    workjexc1.CSPEC_NAM(s) = workjexc1.SPNAME(s);
  }
  EXPECT_FALSE(run().outcome.error);
  EXPECT_EQ(workjexi2.NREAC_EIMPACT, 7);
}

TEST_F(OptionChecks, MessagesGoWhereTheirRuleSays) {
  workjexi2.IMOM_NMOM = 1;  // terminal first
  workjexi2.IMOM = 0;
  workjexi2.NMOM = 1;
  workjexi2.IEBEAM = 1;  // beam-bulk: report only
  workjexi2.IEBEAM_BULK = 1;
  workjexi2.IEE = 0;
  workjexi2.IPARTMAXEB = 2000;
  const Pass r = run();
  for (const auto& m : added(r.outcome)) {
    const std::string& text = m.lines.at(m.lines.size() > 3 ? 3 : m.lines.size() - 1);
    if (text.find("IMOM_NMOM") != std::string::npos) EXPECT_EQ(m.sink, Sink::TerminalFirst) << text;
    else if (text.find("IEBEAM_BULK") != std::string::npos) EXPECT_EQ(m.sink, Sink::ReportOnly) << text;
    else EXPECT_EQ(m.sink, Sink::ReportFirst) << text;
  }
  // Report-only lines reach jex.out and not the terminal.
  const std::string report = test::read_file("jex.out");
  EXPECT_NE(report.find("IEE=0 (or not equal to 1) and IEBEAM_BULK > 0"), std::string::npos);
  EXPECT_EQ(r.terminal.find("IEE=0 (or not equal to 1) and IEBEAM_BULK > 0"), std::string::npos);
  EXPECT_NE(r.terminal.find("IMOM_NMOM = 1 and IMOM = 0."), std::string::npos);
  EXPECT_NE(report.find("IMOM_NMOM = 1 and IMOM = 0."), std::string::npos);
}

TEST_F(OptionChecks, SolverThreadCountPassedToTheStub) {
  workjexi4.IPARALLEL_OPENMP = 1;
  workjexi4.NUM_THREADS = 4;
  workjexi4.IPOISSON_SPARSE_TYPE = 1;
  const Pass r = run();
  const Lines stub{"", "", "****WARNING****", "     IPARRALLEL_OPENMP = 1 and NUM_THREADS > 0 while linking",
                   "     with SOLVERSTUB. This is permitted to execute", "     code that was optimized for use with OpenMP. If the,",
                   "     the code is compiled to run in parallel, the number",
                   "     of threads must be set by setting a system parameter:", "     setenv OMP_NUM_THREADS 4 ", ""};
  std::string block;
  for (const auto& l : stub) block += l + "\n";
  EXPECT_NE(r.terminal.find(block), std::string::npos);
  EXPECT_NE(test::read_file("jex.out").find(block), std::string::npos);
  EXPECT_FALSE(r.outcome.error);
}

// When the start-up checks hand the thread count on: with the kinetics on and
// a library solver, or with OpenMP sweeps and another solver; never with a
// zero count. The stub answers each hand-over with one warning.
struct ThreadCase {
  const char* name;
  std::int32_t ikinetics, iparallel_openmp, num_threads, solver_type;
  int warnings;
};

class SolverThreadHandOver : public OptionChecks, public ::testing::WithParamInterface<ThreadCase> {};

TEST_P(SolverThreadHandOver, WarnsOncePerHandOver) {
  const ThreadCase& c = GetParam();
  workjexi2.IKINETICS = c.ikinetics;
  workjexi4.IPARALLEL_OPENMP = c.iparallel_openmp;
  workjexi4.NUM_THREADS = c.num_threads;
  workjexi4.IPOISSON_SPARSE_TYPE = c.solver_type;
  const std::string report_before = test::read_file("jex.out");
  const Pass r = run();
  const std::string report = test::read_file("jex.out").substr(report_before.size());
  const auto count = [](const std::string& text) {
    int n = 0;
    for (auto p = text.find("with SOLVERSTUB."); p != std::string::npos; p = text.find("with SOLVERSTUB.", p + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count(r.terminal), c.warnings);
  EXPECT_EQ(count(report), c.warnings);
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, SolverThreadHandOver,
    ::testing::Values(ThreadCase{"OpenMpSweeps", 0, 1, 4, 1, 1}, ThreadCase{"OpenMpSweepsNoCount", 0, 1, 0, 1, 0},
                      ThreadCase{"KineticsOtherSolver", 1, 0, 4, 1, 0},
                      ThreadCase{"KineticsLibrarySolver", 1, 0, 4, 3, 1},
                      ThreadCase{"KineticsDirectNoCount", 1, 0, 0, 4, 0},
                      ThreadCase{"OpenMpAndLibrarySolverNoKinetics", 0, 1, 4, 4, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Size switches: an option whose module the build leaves at size one is an
// error there, and accepted where the switch is on.

struct SwitchCase {
  const char* name;
  int isizeparam;
  std::function<void()> change;
  const char* line;  // the error line that names the switch
};

const SwitchCase kSwitchCases[] = {
    {"Sputtering", ISIZEPARAM18, [] { workjexi2.ISPUTTER = 1; }, "     ISPUTTER > 0 but ISIZEPARAM18 is not equal 1."},
    {"ElectronStatisticsStore", ISIZEPARAM1, [] { workjexi2.IST_STORE = 1; },
     "     ISIZEPARAM1=0 (or not equal to 1) and IST_STORE > 0 WHICH IS NOT ALLOWED."},
    {"ElectronElectronCollisions", ISIZEPARAM4,
     [] {
       workjexi2.IEE = 1;
       workjexi2.IONSCAT = 1;
     },
     "     ISIZEPARAM4=0 (or not equal to 1) and IEE=1 WHICH IS NOT ALLOWED."},
    {"RadiationTransport", ISIZEPARAM5, [] { workjexi10.IRADTRANS = 1; },
     "     ISIZEPARAM5=0 (or not equal to 1) and IRADTRANS > 0 WHICH IS NOT ALLOWED."},
    {"SparsePotentialSolver", ISIZEPARAM7, [] { workjexi4.IPOISSON_SPARSE = 1; },
     "     ISIZEPARAM7=0 (or not equal to 1) and IPOISSON_SPARSE > 0 WHICH IS NOT ALLOWED."},
    {"ImplicitElectrons", ISIZEPARAM8,
     [] {
       workjexi4.IEIMPLICIT = 2;
       workjexi4.IPOISSON_SPARSE = 1;
     },
     "     ISIZEPARAM8=0 (or not equal to 1) and IEIMPLICIT > 0 WHICH IS NOT ALLOWED."},
    {"IonMonteCarlo", ISIZEPARAM10, [] { workiivok2.IIVOK_ITER = 1; },
     "     ISIZEPARAM10=0 (or not equal to 1) and IIVOK_ITER > 0 WHICH IS NOT ALLOWED."},
    {"FullWaveSolver", ISIZEPARAM11,
     [] {
       workjexi2.IMAXWELL = 1;
       workjexi2.IRIE = 1;
       workjexi4.ITAVEK = 3;
     },
     "     ISIZEPARAM11=0 (or not equal to 1) and IMAXWELL > 0 WHICH IS NOT ALLOWED."},
    {"DirectSimulationSputtering", ISIZEPARAM12, [] { workjexi2.IDSMC = 1; },
     "     ISIZEPARAM12=0 (or not equal to 1) and IDSMC > 0 WHICH IS NOT ALLOWED."},
    {"ElectronMomentum", ISIZEPARAM13,
     [] {
       workjexi2.IEMOM = 2;
       workjexi4.ICONDUCTION = 1;
     },
     "     ISIZEPARAM13=0 (or not equal to 1) and IEMOM > 0 WHICH IS NOT ALLOWED."},
    {"PcmcPulseGradients", ISIZEPARAM16,
     [] {
       workjexi2.IPCMC = 1;
       workjexi2.IPCMC_DXNPULSE = 1;
       workjexi2.IPCMCSPEC = 1;
       workjexc1.CPCMCSPEC(1) = "AR^";
       workjexi2.NPCMCMAX(1) = 10;
       workjexi2.NPCMCMIN(1) = 1;
     },
     "     ISIZEPARAM16=0 (or not equal to 1) and IPCMC_DXNPULSE > 0 which is not allowed."},
    {"Multigrid", ISIZEPARAM17, [] { workjexi4.ISOR_MULTIGRID = 5; },
     "     ISIZEPARAM17=0 (or not equal to 1) and ISOR_MULTIGRID = 1 which is not allowed."},
    {"ThreadedElectronMonteCarlo", ISIZEPARAM20, [] { workjexi2.IVOK_THREADS = -2; },
     "     ISIZEPARAM20=0 (or not equal to 1) and IVOK_THREADS > 0 which is not allowed."},
    {"SurfaceKinetics", ISIZEPARAM21, [] { workjexi2.ISURF = 1; },
     "     ISIZEPARAM21=0 (or not equal to 1) and ISURF > 0 which is not allowed."},
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class SizeSwitches : public OptionChecks, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SizeSwitches, RefusedOnlyWhereTheSwitchIsOff) {
  const SwitchCase& c = GetParam();
  c.change();
  const Pass r = run();
  EXPECT_EQ(has_line(r.outcome, c.line), c.isizeparam != 1);
  if (c.isizeparam != 1) {
    EXPECT_TRUE(r.outcome.error);
  }
}

INSTANTIATE_TEST_SUITE_P(OptionChecks, SizeSwitches, ::testing::ValuesIn(kSwitchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OptionChecks, OversizeWarningsFollowTheBuild) {
  // Only advice: the base run has no error in either build.
  EXPECT_FALSE(base_.error);
  EXPECT_EQ(has_line(base_, "     ISIZEPARAM11=1 and IMAXWELL=0 which creates"), ISIZEPARAM11 == 1);
  EXPECT_EQ(has_line(base_, "     ISIZEPARAM13=1 and IEMOM=0 which creates"), ISIZEPARAM13 == 1);
  EXPECT_EQ(has_line(base_, "     IVOK_THREADS= 0 and ITHREADDIM > 1, which results"), ITHREADDIM > 1);
  EXPECT_TRUE(has_line(base_, "     ITARSEL=0 and ICOILPDIM= 2 > 1. This results"));
}

TEST_F(OptionChecks, LowFrequencyRfNeedsItsSizeSwitch) {
  workjexi2.IFREQ_LF = 1;
  workjexi2.IPCMC = 1;
  workjexi2.IPCMCSPEC = 1;
  workjexc1.CPCMCSPEC(1) = "AR^";
  workjexi2.NPCMCMAX(1) = 10;
  workjexi2.NPCMCMIN(1) = 1;
  workjexi2.IRIE = 1;
  const Pass r = run();
  if constexpr (ISIZEPARAM22 == 1) {
    EXPECT_FALSE(r.outcome.error);
  } else {
    // Every other low-frequency rule holds, and still the run stops.
    const auto got = added(r.outcome);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].lines, (Lines{"", "", "**** ERROR ****",
                                   "     ISIZEPARAM22=0 (or not equal to 1) and IFREQ_LF = 1 which is not allowed.",
                                   "     Set ISIZEPARAM22=1, rewrite jexbig.mac,jexa.mac and recompile."}));
    EXPECT_TRUE(r.outcome.error);
  }
}

TEST_F(OptionChecks, ThreadSlotsOfTheBuild) {
  workjexi2.IVOK_THREADS = 2;
  const Pass r = run();
  const bool over = 2 > ITHREADDIM;
  EXPECT_EQ(has_line(r.outcome, "     IVOK_THREADS=   2 > ITHREADDIM =    1WHICH IS NOT ALLOWED."), over);
  if constexpr (ISIZEPARAM20 == 1 && ITHREADDIM >= 2) {
    EXPECT_FALSE(r.outcome.error);
  }
}

// ---------------------------------------------------------------------------
// The stop.

TEST_F(OptionChecks, AllErrorsReportedThenTheRunStops) {
  workjexi2.ITARSEL = 1;
  workjexi2.ITARSEL_TENSOR = 1;
  workjexi2.IREGIONS = -2;
  workjexi2.IXZ = 2;
  workjexi2.ISHEATH = 1;  // a warning among them
  workjexi2.ITHINSHEATH = 0;
  std::int32_t flag = 0;
  testing::internal::CaptureStdout();
  int status = -1;
  try {
    check_input(flag);
  } catch (const RunStop& s) {
    status = s.status;
  }
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 1);
  EXPECT_FALSE(unit_is_open(kReportUnit));  // closed and kept
  const std::string report = test::read_file("jex.out");
  const auto at = [&](const char* s) { return report.find(s); };
  ASSERT_NE(at("IXZ =          2"), std::string::npos);
  ASSERT_NE(at("ITARSEL=1 and ITARSEL_TENSOR=1"), std::string::npos);
  ASSERT_NE(at("THE NUMBER OF REGIONS =  2"), std::string::npos);
  EXPECT_LT(at("IXZ =          2"), at("ITARSEL=1 and ITARSEL_TENSOR=1"));
  EXPECT_LT(at("ITARSEL=1 and ITARSEL_TENSOR=1"), at("ITHINSHEATH IS BEING SET TO 1."));
  EXPECT_LT(at("ITHINSHEATH IS BEING SET TO 1."), at("THE NUMBER OF REGIONS =  2"));
  // The end steps ran before the stop.
  EXPECT_EQ(workjexi2.IRESTART_COUNT, 0);
}

TEST_F(OptionChecks, WarningsNeverStopTheRun) {
  workjexi2.ISHEATH = -1;
  workjexi2.ITHINSHEATH = 0;
  workjexi4.ISOR_MULTIGRID = -1;
  std::int32_t flag = 0;
  testing::internal::CaptureStdout();
  EXPECT_NO_THROW(check_input(flag));
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(unit_is_open(kReportUnit));
  EXPECT_EQ(workjexi2.ITHINSHEATH, 1);
}

// The built program: an error ends the run with status 1 after the last
// message; a deck with warnings only runs to the end.
int run_duvo() {
  const int rc = std::system((std::string(DUVO_EXE) + " > stdout.txt 2> stderr.txt < /dev/null").c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : 128 + WTERMSIG(rc);
}

TEST(OptionChecksProgram, ErrorStopsWithNonZeroStatusAfterTheLastMessage) {
  test::ScratchDir dir;
  test::Deck d = test::meshed_deck();
  d.groups["DATAIN_MODULES"] = "ITERATIONS = 2, IPARALLEL_OPENMP = 2";
  d.groups["DATAIN_GEOMETRY"] += ", IXZ = 3";
  test::write_small_run(d);
  EXPECT_EQ(run_duvo(), 1);
  const std::string report = test::read_file("jex.out");
  const auto ixz = report.find("     IXZ =          3 which is not allowed.");
  const auto omp = report.find("     IPARALLEL_OPENMP =          2 which is not allowed.");
  ASSERT_NE(ixz, std::string::npos);
  ASSERT_NE(omp, std::string::npos);
  EXPECT_LT(ixz, omp);
  // Nothing after the checks: no set-up, no iteration, no end-of-run line.
  EXPECT_EQ(report.find("COMPUTER TIME USED"), std::string::npos);
  const std::string terminal = test::read_file("stdout.txt");
  EXPECT_NE(terminal.find("IPARALLEL_OPENMP =          2"), std::string::npos);
  EXPECT_EQ(report.substr(report.size() - 40), terminal.substr(terminal.size() - 40));
}

// A circuit deck with a leg on a code the mesh lacks, a zero electrode
// capacitance and an empty report window: each named once, then status 1.
TEST(OptionChecksProgram, CircuitDeckErrorsStopTheRun) {
  test::ScratchDir dir;
  test::Deck d = test::meshed_deck();
  d.groups["DATAIN_MODULES"] = "ITERATIONS = 2, ICIR = 1";
  d.groups["DATAIN_CIRCUIT"] = "ICIR = 1, NLEGS = 2, CSHEATH = 'S', 'X', CPTA(1) = 0.0, NREP = 0";
  test::write_small_run(d);
  EXPECT_EQ(run_duvo(), 1);
  const std::string report = test::read_file("jex.out");
  for (const char* line : {"     In the CIRCUIT module, leg  2: CSHEATH( 2) = \"X\"",
                           "     In the CIRCUIT module, leg  1: CPTA( 1) = 0.0000E+00",
                           "     In the CIRCUIT module, NREP =     0 which is not allowed."}) {
    const auto at = report.find(line);
    ASSERT_NE(at, std::string::npos) << line << "\n" << report;
    EXPECT_EQ(report.find(line, at + 1), std::string::npos) << "reported once: " << line;
  }
  EXPECT_EQ(report.find("COMPUTER TIME USED"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists("circuit.out"));
}

TEST(OptionChecksProgram, WarningsOnlyRunToTheEnd) {
  test::ScratchDir dir;
  test::Deck d = test::meshed_deck();
  d.groups["DATAIN_MODULES"] = "ITERATIONS = 1";
  d.groups["DATAIN_MODELS"] = "ISHEATH = -1, ITHINSHEATH = 0";
  test::write_small_run(d);
  EXPECT_EQ(run_duvo(), 0);
  const std::string report = test::read_file("jex.out");
  EXPECT_NE(report.find("     ITHINSHEATH IS BEING SET TO 1."), std::string::npos);
  EXPECT_NE(report.find("COMPUTER TIME USED"), std::string::npos);
}

}  // namespace
}  // namespace duvo
