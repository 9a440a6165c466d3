// The option checks, rule by rule: a valid base configuration plus one
// change gives the expected message lines, error flag and corrected
// options.
#include <gtest/gtest.h>

#include <string>

#include "check_fixture.h"
#include "workiivok.h"
#include "workjexc1.h"
#include "workjexc3.h"
#include "workjexc5.h"
#include "workjexc8.h"
#include "workjexd1.h"
#include "workjexd2.h"
#include "workjexd8.h"
#include "workjexi1.h"
#include "workjexi10.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexpc.h"
#include "workjexr2.h"
#include "workjexr5.h"
#include "workjexr6.h"
#include "workjexr7.h"

namespace duvo {
namespace {

using test::Lines;
using test::OptionChecks;
using test::Pass;
using test::base_configuration;

// An integer right-aligned in four columns (the I4 of the messages).
std::string width4(int v) {
  std::string t = std::to_string(v);
  // The comparison guards an unsigned subtraction: for a text longer than four characters, 4 -
  // t.size() would wrap to a huge count and the string constructor would throw. So 7 becomes three
  // blanks and "7", while 12345 comes back whole and unpadded, wider than its field.
  return std::string(t.size() < 4 ? 4 - t.size() : 0, ' ') + t;
}

// One change, the messages it adds (exactly, in order), whether they set the
// error flag, and what the options hold afterwards.
struct Case {
  // The name also becomes the last part of the generated test's name, so it must hold letters and
  // digits alone and be unique within the table; GoogleTest rejects blanks, punctuation and
  // duplicates there.
  const char* name;
  // The change writes straight into the global option blocks, and the test calls it once, before
  // the checks run. Several fields may be set, since a row often has to satisfy neighbouring rules
  // to leave one rule broken.
  std::function<void()> change;
  // Each Lines is one whole message, blank lines and trailing blanks included. An empty list is a
  // claim too: the change must add no message at all.
  std::vector<Lines> messages;
  bool error;
  // It runs after the checks and so sees the options as they were corrected. The empty default
  // lets a row end at the error flag when no option value needs testing.
  std::function<void()> verify = [] {};
};

// The circuit model on with `legs` unpowered legs on the metal "M".
void circuit_on(int legs) {
  // All 16 entries of CSHEATH get a mesh material whatever the count, so that 13 legs are refused
  // for their number and not for a blank name. The loop stops at 16 even for 17 legs, because the
  // list ends there. A row that wants another material on a leg must set it after this call, or it
  // is overwritten.
  workcsi1.ICIR = 1;
  workcsi1.NLEGS = legs;
  for (int k = 1; k <= 16; ++k) workcsc1.CSHEATH(k) = "M";
}

// The rows are built once, during static initialisation, but the stored lambdas write to the
// option blocks only when a test calls them. Several rows lean on values of the base configuration
// that show in the expected texts: ITERATIONS = 100, IVOK = 1, IBFIELD = 0, ICOILP = 1, one metal,
// and a mesh of the materials M and D. A change to any of these there means going through this
// table again. Limits written as digits in the texts must likewise follow their constants.
const Case kCases[] = {
    {"TwoInductiveSolvers",
     [] {
       // The conflict is reported and left as it stands: ITARSEL is still 1 afterwards. The second
       // message is a side effect of switching an inductive solver on, because the list size
       // ICOILPDIM = 2 exceeds the one coil circuit of the base configuration. It comes back in
       // the two rows that follow.
       workjexi2.ITARSEL = 1;
       workjexi2.ITARSEL_TENSOR = 1;
     },
     {{"", "", "**** ERROR ****", "     ITARSEL=1 and ITARSEL_TENSOR=1 which is not allowed.", ""},
      {"", "     *****WARNING****", "     ITARSEL=1 and ICOILPDIM= 2 > ICOILP= 1.",
       "     This results dimensioning large, unused arrays.", "     Recommend recompiling with ICOILPDIM= 1."}},
     true, [] { EXPECT_EQ(workjexi2.ITARSEL, 1); }},
    // The tensor solver's electrostatic correction is made by its sparse
    // solve alone: with the relaxation the option is refused.
    {"ElectrostaticCorrectionWithRelaxationRefused",
     [] {
       // ISPARSE is not set here and the expected text shows it as 0, which is what makes
       // IEF_STATIC = 2 refused. The storage warning follows although this row switches on
       // ITARSEL_TENSOR alone; its wording names ITARSEL all the same.
       workjexi2.ITARSEL_TENSOR = 1;
       workjexi2.IBFIELD = 2;
       workjexi2.IEF_STATIC = 2;
     },
     {{"", "", "**** ERROR ****", "     IEF_STATIC =   2 > 0 WITH ISPARSE = 0 (ITARSEL_TENSOR=1, IBFIELD > 0).",
       "     THE ELECTROSTATIC CORRECTION IS ONLY MADE BY THE SPARSE SOLVE:", "     SET ISPARSE = 1, OR IEF_STATIC = 0.",
       ""},
      {"", "     *****WARNING****", "     ITARSEL=1 and ICOILPDIM= 2 > ICOILP= 1.",
       "     This results dimensioning large, unused arrays.", "     Recommend recompiling with ICOILPDIM= 1."}},
     true},
    {"ElectrostaticCorrectionWithSparseSolve",
     [] {
       workjexi2.ITARSEL_TENSOR = 1;
       workjexi2.IBFIELD = 2;
       workjexi2.IEF_STATIC = 2;
       // This assignment is the one difference from the row above. The refusal goes away, and the
       // storage warning that remains does not set the error flag.
       workjexi2.ISPARSE = 1;
     },
     {{"", "     *****WARNING****", "     ITARSEL=1 and ICOILPDIM= 2 > ICOILP= 1.",
       "     This results dimensioning large, unused arrays.", "     Recommend recompiling with ICOILPDIM= 1."}},
     false},
    {"PushKeepsTwoSubSteps", [] { workjexi2.IUPDATE = 3; },
     {{"", "", "**** ERROR ****",
       "     IUPDATE =    3 (DATAIN_VOK) MUST BE 1 (CONSTANT ACCELERATION) OR 2 (PREDICTOR-CORRECTOR).", "", ""}},
     true},
    {"MonteCarloPlotIntervalLimitedByIterations",
     [] {
       // The limit applies to the magnitude and the sign survives: with 200 iterations -500
       // becomes -200, not 200. The correction is silent, so the verify step is the one place
       // where it shows.
       workjexi2.ITERATIONS = 200;
       workjexi2.IWVOK = -500;
     },
     {}, false, [] { EXPECT_EQ(workjexi2.IWVOK, -200); }},
    {"MonteCarloPlotIntervalWithinIterationsStays", [] { workjexi2.IWVOK = 50; }, {}, false,
     [] { EXPECT_EQ(workjexi2.IWVOK, 50); }},
    {"NegativeSheathSwitchNeedsThinSheath",
     [] {
       // The warning comes for ISHEATH = -1 as well, although its text speaks of > 0, so the check
       // cannot rest on ISHEATH > 0 alone. The inconsistency is settled by raising ITHINSHEATH to
       // 1 and leaves the error flag clear.
       workjexi2.ISHEATH = -1;
       workjexi2.ITHINSHEATH = 0;
     },
     {{"", "", "****WARNING****", "     ITHINSHEATH=0 WHILE ISHEATH > 0. THIS IS INCONSISTENT.",
       "     ITHINSHEATH IS BEING SET TO 1.", "", ""}},
     false, [] { EXPECT_EQ(workjexi2.ITHINSHEATH, 1); }},
    {"StochasticHeatingWithoutElectronMonteCarlo",
     [] {
       // The base configuration runs with IVOK = 1, so the row has to switch it off first. The
       // warning prints the ISTOCH value as given, 2, and the option then holds 0.
       workjexi4.IVOK = -1;
       workjexi2.ISTOCH = 2;
     },
     {{"", "", "****WARNING****", "     IVOK.NE.1 WHILE ISTOCH =   2. THIS IS INCONSISTENT.",
       "     ISTOCH IS BEING SET TO 0.", "", ""}},
     false, [] { EXPECT_EQ(workjexi2.ISTOCH, 0); }},
    {"PlotIntervalsSettled",
     [] {
       // The negative interval does not survive: IWJEX ends at 20, the value given for ITECPLOT,
       // and ITECPLOT keeps its own. No message tells of the change.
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
       // With both intervals 0 neither holds a usable value, and IWJEX ends at 1 instead of
       // staying 0.
       workjexi2.IWJEX = 0;
       workjexi2.ITECPLOT = 0;
     },
     {}, false, [] { EXPECT_EQ(workjexi2.IWJEX, 1); }},
    {"RegionsBeyondTheLimit", [] { workjexi2.IREGIONS = -2; },
     {{"", "", "**** ERROR ****", "     THE NUMBER OF REGIONS =  2 > IREGIONDIM =  1.", ""}}, true,
     [] { EXPECT_EQ(workjexi2.IREGIONS, -2); }},
    {"PumpSpeedWithoutPumpFlow",
     [] {
       // IFLOW is set to 1 so that the pump speed has no use. The checks drop the unused option
       // with a warning and do not stop the run for it.
       workjexi2.IPUMPSPEED = 1;
       workjexi4.IFLOW = 1;
     },
     {{"", "", "****WARNING****", "     IPUMPSPEED =  1 > 0 WHILE IFLOW =  1 IS NOT =3.",
       "     THIS IS INCONSISTENT SINCE PUMPSPEED IS ONLY USED FOR IFLOW=3.", "     IPUMPSPEED IS BEING SET TO 0.",
       ""}},
     false, [] { EXPECT_EQ(workjexi2.IPUMPSPEED, 0); }},
    {"CrossTermsWithoutMagneticField",
     [] {
       // IMOM = ICROSS = 3 sits on the boundary of the advice IMOM < ICROSS, so equality already
       // draws the first warning. That warning still prints ICROSS = 3, which shows that the
       // momentum check comes before ICROSS is reset to 0 for want of a magnetic field. Swapping
       // the two checks would change the text.
       workjexi2.ICROSS = 3;
       workjexi2.IMOM = 3;
     },
     {{"", "", "****WARNING****", "", "     IMOM=   3, ICROSS=   3.", "     IT IS RECOMMENDED TO USE ION MOMENTUM WHEN ",
       "     INCLUDING CROSS TERMS. SET IMOM > 0 AND IMOM < ICROSS."},
      {"", "", "****WARNING****", "", "     ICROSS=  3 WHILE IBFIELD=0. SETTING ICROSS=0."}},
     false, [] { EXPECT_EQ(workjexi2.ICROSS, 0); }},
    {"EnergyBinBeyondTheLimit",
     [] {
       // The value is one above the limit of 100. IRANGES is raised to 2 along with it, because
       // the row places the bad value in the second entry and the message must name that index.
       workjexi2.IRANGES = 2;
       workjexi1.IBINS(2) = 101;
     },
     {{"", "", "**** ERROR ****", "     IBINS( 2)= 101 > IMAXBINS =  100."}}, true},
    {"MicrowaveKeepsOneCoil",
     [] {
       // The source D is a material of the mesh, which keeps the row to its one warning; a source
       // code unknown to the mesh would add an error, as MicrowaveMaterialsNotInTheMesh shows.
       // ICOILP = 2 is still within ICOILPDIM = 2, so the reset to 1 comes from the microwave
       // option and not from the list size.
       workjexi2.IMICW = 1;
       workjexi2.IMWSOURCE = 1;
       workjexc3.CMWSOURCE(1) = "D";
       workjexi2.ICOILP = 2;
     },
     {{"", "", "**** WARNING ****", "     ICOILP =   2 with IMICW=1 which is not allowed.",
       "     Resetting ICOILP=1 which is required with IMICW=1."}},
     false, [] { EXPECT_EQ(workjexi2.ICOILP, 1); }},
    {"PowerWindowEndBeforeItsStart",
     [] {
       // Start and end are equal, the boundary of the rule: an end at the start counts as too
       // early. The end moves to ITERATIONS, which is 100 in the base configuration.
       workjexi4.IRFPOW = 5;
       workjexi4.IRFPOW_END = 5;
       workjexr6.RFPNORMA(1) = 100.0f;
     },
     {{"", "", "****WARNING****", "     IRFPOW > 0 while IRFPOW_END <= IRFPOW", "     Setting IRFPOW_END = ITERATIONS.",
       ""}},
     false, [] { EXPECT_EQ(workjexi4.IRFPOW_END, 100); }},
    {"TotalPowerDropsElectrodePowers",
     [] {
       // When a total and an electrode power are both given, the total wins: RFPNORM = 300 stays
       // in force and the 100 of electrode 1 is set to zero. The text prints both numbers, so the
       // message has to be written before the zeroing.
       workjexi4.IRFPOW = 2;
       workjexr5.RFPNORM = 300.0f;
       workjexr6.RFPNORMA(1) = 100.0f;
     },
     {{"", "", "****WARNING****", "     RFPNORMA( 1)= 1.000E+02 FOR METAL M IS > 0 WHILE RFPNORMA (= 3.000E+02) > 0.",
       "     RFPNORMA( 1) IS BEING SET TO ZERO"}},
     false, [] { EXPECT_EQ(workjexr6.RFPNORMA(1), 0.0f); }},
    {"PotentialOptionTwoRefusesThreeSettings",
     [] {
       // Three settings clash with ITAVEK = 2, and each gets its own error in this order. The
       // others keep further messages away: IBFIELD = 2 prevents the reset of ICROSS seen in
       // CrossTermsWithoutMagneticField, and ITHINSHEATH = 1 prevents the sheath warning. With
       // IMOM = 0 the advice on ion momentum stays silent too.
       workjexi4.ITAVEK = 2;
       workjexi2.IBFIELD = 2;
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
    {"WaferMaterialsBeyondTheLimit", [] { workjexi2.IWAFERMAT = IMATSTATSDIM + 1; },
     {{"", "", "**** ERROR ****",
       "     IWAFERMAT=" + width4(IMATSTATSDIM + 1) + " > IMATSTATSDIM = " + width4(IMATSTATSDIM) +
           " WHICH IS NOT ALLOWED."}},
     true},
    {"NamedWaferCountsAsOneWaferMaterial",
     [] {
       // A name in the list outweighs the zero count: the count is raised to 1 and the name kept.
       // NoWaferBlanksItsCode, the next row, gives the same zero count with no name set by its
       // change, and there the code must end blank.
       workjexi2.IWAFERMAT = 0;
       workjexc3.CWAFER(1) = "W";
     },
     {}, false,
     [] {
       EXPECT_EQ(workjexi2.IWAFERMAT, 1);
       EXPECT_EQ(workjexc3.CWAFER(1).view(), "W");
     }},
    {"NoWaferBlanksItsCode", [] { workjexi2.IWAFERMAT = 0; }, {}, false,
     [] { EXPECT_TRUE(workjexc3.CWAFER(1).is_blank()); }},
    {"StatisticsClearedWithoutElectronMonteCarlo",
     [] {
       // Unlike ISTOCH under the same condition, these two options are zeroed without a warning,
       // so the expected message list is empty.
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
       // Both ends of the window count: iterations 10 to 500 make 500 - 10 + 1 = 491, more than
       // the 405 that fit. ITERATIONS is raised to 1000 so that the window lies within the run,
       // and ICUSTOM(1) = -1 meets the waveform condition tested in the next row. ITERREC_ON ends
       // at 1 even though the window is refused.
       workjexi2.ITERATIONS = 1000;
       workjexi2.ITERREC = 10;
       workjexi2.IRECEND = 500;
       workjexi2.ICUSTOM(1) = -1;
     },
     {{"", "", "**** ERROR ****", "     ITDIM= 405 < IRECEND - ITERREC =  491 WHICH IS NOT ALLOWED."}}, true,
     [] { EXPECT_EQ(workjexi2.ITERREC_ON, 1); }},
    {"RecordedIterationsNeedCustomWaveformWithoutRie",
     [] {
       // The window of 41 iterations fits and ICUSTOM(1) is negative as required, which leaves
       // IRIE = 1 as the sole reason for the warning. Both ITERREC and the switch ITERREC_ON must
       // end at 0, or later code could find recording half enabled.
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
       // Negative values stand for "not given": start and end both become 100, the last iteration
       // of the base configuration, and the cycles become 1. A start of 0 is treated differently,
       // as MovieStartBelowOne in the second table shows.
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
       // IRIE is set to 0 explicitly, so the row does not depend on the base value. The asterisks
       // around WARNING are uneven in this text and are compared as they stand, like each other
       // character.
       workjexi2.INOSHEATHHEAT_VOK = 2;
       workjexi2.IRIE = 0;
     },
     {{"", "", "****WARNING***", "     INOSHEATHHEAT_VOK > 0 but IRIE=0 which is not proper.",
       "     Setting INOSHEATHHEAT_VOK = 0 and continuing.", "", ""}},
     false, [] { EXPECT_EQ(workjexi2.INOSHEATHHEAT_VOK, 0); }},
    {"BeamParticleStoreFromTheElectronStore",
     [] {
       // The order of the checks shows in the three messages. IPARTMAXEB = 0 is first filled from
       // IPARTMAX, and the filled value of 200000 is then measured against half of IPARTDIM,
       // 250000 / 2 = 125000. IPARTMAX itself fails the same advice last. Beyond half the store is
       // a warning; beyond the whole store is an error, as in the next row. The beam source M is
       // in the mesh, so the emitter check adds nothing.
       workjexi2.IEBEAM = 1;
       workjexc3.CEBEAM(1) = "M";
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
       // The second leg is powered and has a frequency of its own, so the harmonics fall from 3 to
       // 1. The blank CCIR_METAL(1) is filled from the electrode CSHEATH(1), giving M. The X of
       // leg 2 is not a mesh material, yet as a CCIR_METAL code it draws no message here.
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
       // The metal code is left blank and taken over from CSHEATH(1), as the row above verifies,
       // so leg 1 is compared with metal M. Its 100 V supply differs from the 150 V of VRFM(1),
       // and neither value is adjusted to the other.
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
       // Thirteen legs fit the list of 16 entries but not the solver's storage for 12, so this
       // bound is tested apart from the list bound. With 17 legs, in the next row, the list
       // message alone is expected. No legs at all is a warning and not an error.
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
       // The X must be written after circuit_on, which fills all the entries with M. The message
       // names the leg by its number, so the bad value is put in the second one to show that the
       // index is right.
       circuit_on(2);
       workcsc1.CSHEATH(2) = "X";
     },
     {{"", "", "**** ERROR ****", "     In the CIRCUIT module, leg  2: CSHEATH( 2) = \"X\"",
       "     which is not a material in the mesh."}},
     true},
    {"CircuitElectrodeCapacitanceZero",
     [] {
       // Zero is the boundary case of "must be > 0" and is refused. The next row takes a negative
       // CPTB on leg 2, where the sign uses up the blank after "=" in the printed number.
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
       // Three legs have two couplings between them, so entries 1 and 2 count. Both zeros are
       // written, but one message is expected, for coupling 2; a check that ran up to NLEGS would
       // report entry 3 as well and fail the row.
       circuit_on(3);
       workcsd1.CPTC(2) = 0.0;
       workcsd1.CPTC(3) = 0.0;  // no coupling element after the last leg
     },
     {{"", "", "**** ERROR ****", "     In the CIRCUIT module, coupling  2: CPTC( 2) = 0.0000E+00",
       "     which is not allowed. CPTC must be > 0."}},
     true},
    {"CircuitSheathTimesAndMach",
     [] {
       // Two bad values on one leg give two messages in one pass: the checks carry on after the
       // first error, so a user sees the whole list at once.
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
       // The exact message list also shows that NREP = 0 causes no further complaint from the
       // checks that use NREP, such as those on NREP*NPC and on NREP against NCYC.
       circuit_on(1);
       workcsi1.NREP = 0;
     },
     {{"", "", "**** ERROR ****", "     In the CIRCUIT module, NREP =     0 which is not allowed.",
       "     NREP must be > 0."}},
     true},
    {"CircuitNoStepsOrHarmonics",
     [] {
       // The messages must come as NPC, then NHAR. NHAR = 0 is refused outright and not raised to
       // 1.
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
       // Both frequencies are zero but one error is expected, because leg 1 has no supply voltage.
       // With D as the metal code of leg 2, its 100 V draw no voltage message against the metal M.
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
       // With no leg powered, the first frequency is what sets the time step, so it must be
       // positive even though nothing is driven. Its text differs from that of the powered leg
       // above.
       circuit_on(1);
       workcsd1.FREQX(1) = -1.0;
     },
     {{"", "", "**** ERROR ****", "     In the CIRCUIT module, FREQX( 1) =-1.0000E+00 and no leg is",
       "     powered, which is not allowed: FREQX(1) sets the time step."}},
     true},
    {"MetalListedTwiceMissingFromTheMesh",
     [] {
       // The same unknown metal in two entries gives the same message twice: entries are tested
       // one by one and repeats are not merged.
       workjexi2.IMETALS = 2;
       workjexc3.CMETAL(1) = "Z";
       workjexc3.CMETAL(2) = "Z";
     },
     {{"", "     **** ERROR ****", "     Metal Material = Z does not appear in the mesh.", ""},
      {"", "     **** ERROR ****", "     Metal Material = Z does not appear in the mesh.", ""}},
     true},
    {"CoilMaterialTestedOnlyWithInductiveSolver",
     [] {
       // The mesh has no material C, yet nothing is reported, because neither inductive solver is
       // switched on in this row. An unused coil list may therefore hold codes unknown to the
       // mesh.
       workjexi2.ICOILS = 1;
       workjexc3.CCOIL(1) = "C";
     },
     {}, false},
    {"AccelerationStartRaisedToTwo",
     [] {
       // The correction comes first and the comparison after it: the start 0 is raised to 2, and 2
       // > IACCEL = 1 is then the error. That is why the message prints 2, a number the input
       // never held.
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
       // IMOM and NMOM are tested independently, so leaving both at 0 gives two errors. The rows
       // elsewhere that use IMOM_NMOM set both to 1 to stay clear of them.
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
       // Two rules answer to one change. Two regions exceed the limit of 1, an error, and the
       // positive XMOLEF_TG is then set to 0 with a warning: the checks go on correcting after an
       // error. One line of the expected warning begins without the usual indent and has to stay
       // that way.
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
       // One bad outlet sets off several rules: P is not in the mesh, no valid pump port is then
       // left, and its pressure is 0. The nozzle error comes in between because the row gives no
       // nozzle data. IPRESSTYPE is corrected to 4 last, although errors were already found.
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
       // The name and the temperature of the entry are cleared together, and each is reported by
       // itself, the name first.
       workjexi2.ITMAT = 1;
       workjexc3.CTMAT(1) = " ";
       workjexr7.TMAT(1) = 0.0f;
     },
     {{"", "", "**** ERROR ****", "     ITMAT > 0 and CTMAT( 1) is not set.", ""},
      {"", "", "**** ERROR ****", "     ITMAT > 0 and TMAT( 1)=0.", ""}},
     true},
    {"LockstepNeedsGasStepBelowPositionStep",
     [] {
       // DT_TGAS is copied from the float DTPOS, so the two are exactly equal; writing 1.0e-9 as a
       // double could differ from it in the last digits. Equality must be refused, because the
       // rule asks for DT_TGAS < DTPOS. DT_TION is set to the same value to satisfy the equal-step
       // rule tested by LockstepNeedsEqualSteps.
       workjexi2.ITEMP_LOCKSTEP = -1;
       workjexd1.DT_TGAS = static_cast<double>(workjexr5.DTPOS);
       workjexd1.DT_TION = workjexd1.DT_TGAS;
     },
     {{"", "", "**** ERROR ****", "     ITEMP_LOCKSTEP= -1 while DT_TGAS =  1.000E-09 s", "     > DTPOS =  1.000E-09 s. For",
       "     ITEMP_LOCKSTEP = -1, must have DT_TGAS < DTPOS."}},
     true},
    {"MassChangingReactionsNeedDustFirst",
     [] {
       // The lower-case "du" in first place does not satisfy the rule for DU, so the comparison
       // depends on case.
       workjexi2.IMASSRXN = 1;
       workjexi2.IDTS = 1;
       workjexc5.CHNGSPEC(1) = "du";
     },
     {{"", "     **** ERROR ****", "     With IMASSRXN=1 and IDTS=1, the DU species",
       "     must be the first species in the CHNGSPEC list."}},
     true},
    {"IonPumpOutletMustBeAnInsulator",
     [] {
       // Most of these values satisfy other rules: IMOM and NMOM are positive for IMOM_NMOM, the
       // outlet is a mesh material with a flow, and nozzle 1 has a gas and a rate. What is left is
       // the conductivity of D, 1E-8 against the limit of 1E-10. The answer is a warning, so the
       // flag stays clear.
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
       // The list ends at 16, so the loop fills entries 2 to 16 and writes no seventeenth. Naming
       // M in each keeps the row free of messages about metals missing from the mesh; the count
       // alone is refused.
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
    // Emitting surfaces the mesh (materials M and D) does not have: each
    // entry is named, an entry never given (zero bytes) shown blank.
    {"EmittersNotInTheMesh",
     [] {
       // The electron store is given as 20000 so that it is neither filled from IPARTMAX nor above
       // half the limit. ISECONDARY = -2 still has its two entries tested, so the number of
       // emitters is its magnitude. CEBTHERFIELD(1) is deliberately not written: it is the entry
       // shown blank. The M and D entries belong to the mesh and draw nothing.
       Workjexi2& i2 = workjexi2;
       i2.IPARTMAXEB = 20000;
       i2.IEBEAM = 2;
       workjexc3.CEBEAM(1) = "M";
       workjexc3.CEBEAM(2) = "X";
       i2.IEBTHERFIELD = 1;
       i2.ISECONDARY = -2;
       workjexc3.CSECONDARY(1) = "D";
       workjexc3.CSECONDARY(2) = "Q";
     },
     {{"", "", "**** ERROR ****", "     CEBEAM( 2) = \"X\" which is not a material of the mesh:",
       "     the electron beam of that entry would have no source.", "     The materials of zoneplan.out are: M D"},
      {"", "", "**** ERROR ****", "     CEBTHERFIELD( 1) = \" \" which is not a material of the mesh:",
       "     the thermionic emitter of that entry would emit nothing.", "     The materials of zoneplan.out are: M D"},
      {"", "", "**** ERROR ****", "     CSECONDARY( 2) = \"Q\" which is not a material of the mesh:",
       "     the secondary emitter of that entry would emit nothing.", "     The materials of zoneplan.out are: M D"}},
     true},
    {"SecondaryEmittersBeyondTheirList", [] { workjexi2.ISECONDARY = -17; },
     {{"", "", "**** ERROR ****", "     ISECONDARY =        -17 WHICH IS NOT ALLOWED.",
       "     CSECONDARY holds at most 16 secondary emitters."}},
     true},
    {"ElectronMonteCarloWithoutElectrons", [] { workjexi2.IPINIT = 0; },
     {{"", "", "**** ERROR ****", "     IVOK = 1 and IPINIT =          0: the electron Monte Carlo",
       "     would launch no electron. Set IPINIT > 0 (DATAIN_CONTROL), the number",
       "     of electrons it follows; at most IPARTMAX."}},
     true},
    {"NoElectronsNeededWithoutTheMonteCarlo",
     [] {
       // With the electron Monte Carlo off, the same IPINIT = 0 that the row above refuses is
       // accepted without a word.
       workjexi4.IVOK = -1;
       workjexi2.IPINIT = 0;
     },
     {}, false},
    // The source and the absorbers of the microwave: the solver uses as many
    // leading absorber codes as the list holds codes, so a gap is an entry.
    {"MicrowaveMaterialsNotInTheMesh",
     [] {
       workjexi2.IMICW = 1;
       workjexi2.IMWSOURCE = 1;
       workjexc3.CMWSOURCE(1) = "X";
       // Both absorber lists are blanked first, so that the codes set below are the ones counted.
       // The bottom list then holds two codes, D in entry 1 and M in entry 3, and entries 1 to 2
       // are examined: entry 2 is the blank one reported, and entry 3 is not reached.
       for (int k = 1; k <= 16; ++k) workjexc3.CMWBABSORB(k) = workjexc3.CMWTABSORB(k) = " ";
       workjexc3.CMWBABSORB(1) = "D";
       workjexc3.CMWBABSORB(3) = "M";
     },
     {{"", "", "**** ERROR ****", "     CMWSOURCE( 1) = \"X\" which is not a material of the mesh:",
       "     that entry would feed no cell of the waveguide.", "     The materials of zoneplan.out are: M D"},
      {"", "", "**** ERROR ****", "     CMWBABSORB( 2) = \" \" which is not a material of the mesh:",
       "     that bottom absorber would absorb nothing.", "     The materials of zoneplan.out are: M D"}},
     true},
    // The static field: a coil outside the mesh, a scale with nothing to
    // scale, and absolute currents without a current coil.
    {"StaticFieldScaledWithoutASource",
     [] {
       // Two rules fail separately: X is no mesh material, and BNORM = 50 asks for a scaling while
       // the RMAGM of both coils is 0. A zero field cannot be scaled to a finite value, hence the
       // second error.
       workjexi2.IBFIELD = 1;
       workjexi2.IMAGM = 2;
       workjexc3.CMAGM(1) = "D";
       workjexc3.CMAGM(2) = "X";
       workjexc3.CMAGTYPE(1) = workjexc3.CMAGTYPE(2) = "C";
       workjexr5.BNORM = 50.0f;
     },
     {{"", "", "**** ERROR ****", "     CMAGM( 2) = \"X\" which is not a material of the mesh:",
       "     that coil or magnet would have no cells and give no field.", "     The materials of zoneplan.out are: M D"},
      {"", "", "**** ERROR ****", "     IBFIELD = 1 and BNORM =  5.000E+01 G, but no coil or magnet has a source:",
       "     RMAGM(1..IMAGM) are all 0 (IMAGM =  2). The field to scale would be zero:",
       "     give each coil its relative current and each magnet its magnetisation (RMAGM)."}},
     true},
    {"StaticFieldOfMagnetsAloneNeedsItsScale",
     [] {
       // RMAGM is nonzero, so the source rule of the row above is met. What is refused is a magnet
       // without BNORM: with no entry of type C there is no current to fix the strength of the
       // field.
       workjexi2.IBFIELD = 1;
       workjexi2.IMAGM = 1;
       workjexc3.CMAGM(1) = "D";
       workjexc3.CMAGTYPE(1) = "M";
       workjexr7.RMAGM(1) = 800.0f;
     },
     {{"", "", "**** ERROR ****", "     IBFIELD = 1 and BNORM = 0, but no entry of CMAGTYPE(1..IMAGM) is a current",
       "     coil (\"C\"; IMAGM =  1): the coil currents RMAGM set the field without BNORM.",
       "     Add a coil, or give the field at (BNORMR, BNORMZ) as BNORM."}},
     true},
    {"StaticFieldOfACoilInTheMesh",
     [] {
       // The accepted counterpart of the two rows above: a coil on a mesh material with a nonzero
       // current needs no BNORM, and no message may appear.
       workjexi2.IBFIELD = 1;
       workjexi2.IMAGM = 1;
       workjexc3.CMAGM(1) = "D";
       workjexc3.CMAGTYPE(1) = "C";
       workjexr7.RMAGM(1) = 2700.0f;
     },
     {}, false},
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// Case. Without it a failing test would describe its parameter as a dump of raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The option fixture supplies run and added, and WithParamInterface adds GetParam, which lets
// TEST_P use a fixture that knows nothing of parameters.
class RuleCases : public OptionChecks, public ::testing::WithParamInterface<Case> {};

// The comparison of the whole list makes a missing, extra or reordered message a failure, and the
// error flag is tested in both directions. EXPECT is used and not ASSERT, so a wrong text does not
// hide a wrong flag or a wrong correction: verify runs in any case.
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

// The generator turns each row's name into the test name, as in
// OptionChecks/RuleCases.MessagesFlagAndCorrections/TwoInductiveSolvers, so a single row can be
// picked with a filter. A new row in the table needs no further registration.
INSTANTIATE_TEST_SUITE_P(OptionChecks, RuleCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Changes whose other messages depend on the size switches of the build:
// the listed messages must be among those written, and the flag is set.
struct PresentCase {
  // There is no error field and no verify step as in Case: the test expects the flag to be set for
  // each row, so a change that merely warns does not belong in this table, and corrected values
  // are not looked at.
  const char* name;
  std::function<void()> change;
  std::vector<Lines> messages;
};

// Since the rows list a part of the output, an additional message does not fail them. A rule that
// must stay silent can therefore be tested in the first table alone.
const PresentCase kPresentCases[] = {
    {"PcmcBoxCornersOutOfOrder",
     [] {
       // Equality of the first two radii, 2.0 and 2.0, is enough for the listed message, whose
       // text says ">". Radii 3 and 4 are in falling order as well, but the row lists no message
       // for them.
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
       // The cycle of 2E-7 s is compared with the length of the run, DTPOS * ITERATIONS = 1E-9 s *
       // 100 = 1E-7 s. The duty cycle of 1.5 lies outside 0 to 1 and is reported separately for
       // the same metal.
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
       // The lockstep compares two pairs, and the row breaks both: NERG = 2 against IERG = 3, and
       // a gas step of 1E-9 s against an ion step of 2E-9 s. Each pair has its own error.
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
       // Five exclusions are met at once. IMOM = 3 fails because it exceeds IMAXWELL = 2, and 17
       // cables are one more than allowed. The ITAVEK text is a warning about the value 1 from the
       // base configuration; the flag comes from the errors around it.
       workjexi2.IMAXWELL = 2;
       workjexi2.IRIE = 0;
       workjexi2.ISHEATH = 1;
       workjexi2.ITHINSHEATH = 1;
       workjexi2.IMOM = 3;
       workjexi2.ICABLES = 17;
     },
     {{"", "", "**** ERROR ****", "     IRIE = 0 and IMAXWELL > 0 which is not allowed.", ""},
      {"", "", "**** ERROR ****", "     ISHEATH > 0 and IMAXWELL > 0 which is ",
       "     not allowed. Set ISHEATH = 0 if IMAXWELL > 0.", ""},
      {"", "", "**** ERROR ****", "     IMOM =   3 and IMAXWELL =   2 which is not", "     allowed. Set IMOM <= IMAXWELL.", ""},
      {"", "", "     ***** WARNING *****", "     ITAVEK =  1. With IMAXWELL > 0, ITAVEK ",
       "     will be set to ITAVEK=3 for ITERATION >= IMAXWELL.", "     This is required by the solution method.", ""},
      {"", "", "     **** ERROR ****", "     ICABLES =     17 > 16 which is not allowed.", ""}}},
    {"CircuitRepetitionsBeyondTheLimit",
     [] {
       // The product is what counts for the first limit: 100 * 200 = 20000 against 12500, though
       // neither factor is large. NREP = 100 is also more than NCYC = 80, which is the second
       // error.
       workcsi1.ICIR = 1;
       workcsi1.NHAR = 1;
       workcsi1.NREP = 100;
       workcsi1.NPC = 200;
       workcsi1.NCYC = 80;
     },
     {{"", "", "**** ERROR ****", "     In the CIRCUIT module, NREP*NPC =20000> NREPDIM =12500",
       "     which is not allowed. Increase NREPDIM.",
       "     No build of this project has NREPDIM >= 20000 (every build has 12500);",
       "     a larger limit needs an edit of src/include/jexbig.h.in and a rebuild."},
      {"", "", "**** ERROR ****", "     In the CIRCUIT module, NREP =  100> NCYC =   80", "     which is not allowed."}}},
    {"NeutralWindowReversed", [] { workjexi2.INEUTRAL_NOPLASMA1 = 5; },
     {{"", "", "**** ERROR ****", "     INEUTRAL_NOPLASMA1=   5 > INEUTRAL_NOPLASMA2=   0     which is not allowed."}}},
    {"SputterYieldNeedsKnownSpecies",
     [] {
       // The start 6 lies after ISPUTTER = 5, the yield type 3 is neither 1 nor 2, and CU and Q
       // are unknown names. The refusal for ISPUTDIM can be expected only in a build where it is
       // below 2; otherwise its place in the list repeats the first message, which asks for
       // nothing new and keeps the row valid in both builds.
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
      // The sputter tallies hold every species in the full build.
      ISPUTDIM < 2
          ? Lines{"", "", "**** ERROR ****", "     ISPUTYIELD > 0 AND ISPUTDIM = 1 < ISNUM = 2 WHICH IS NOT ALLOWED."}
          : Lines{"", "", "**** ERROR ****", "     ISPUTTER_START=   6 > ISPUTTER=   5.",
                  "     ISPUTTER_START must be <= ISPUTTER."},
      {"", "", "**** ERROR ****", "     CSPUTSPEC( 1)=CU         which is not a species", "     in the reaction mechanism."},
      {"", "", "**** ERROR ****", "     CSPUTMAT( 1)=Q which is not a material", "     in the mesh."}}},
    // Launch laws, pair kinds and store modes the sputter module knows; more
    // pairs than its lists hold.
    {"SputterOptionsOutsideTheirValues",
     [] {
       // The pair itself is valid, with AR, AR^ and the mesh material M, so the listed errors are
       // about the three option values: ISENERGY = 3, ISPUTTYPE(1) = 0 and ISPUTTER_TIMED = 2,
       // each just outside its range.
       workjexi2.ISPUTTER = 5;
       workjexi2.ISPUTTER_START = 1;
       workjexi2.ISPUTSPECS = 1;
       workjexc1.CSPUTSPEC(1) = "AR";
       workjexc1.CSPUTION(1) = "AR^";
       workjexc3.CSPUTMAT(1) = "M";
       workjexi2.ISENERGY = 3;
       workjexi3.ISPUTTYPE(1) = 0;
       workjexi2.ISPUTTER_TIMED = 2;
     },
     {{"", "", "**** ERROR ****", "     ISENERGY =     3 WHICH IS NOT ALLOWED.", "     ISENERGY CAN ONLY BE 0, 1 OR 2"},
      {"", "", "**** ERROR ****", "     ISPUTTER_TIMED =     2 WHICH IS NOT ALLOWED.",
       "     ISPUTTER_TIMED CAN ONLY BE 0 OR 1"},
      {"", "", "**** ERROR ****", "     ISPUTTYPE( 1) =     0 WHICH IS NOT ALLOWED.", "     ISPUTTYPE CAN ONLY BE 1 OR 2"}}},
    {"SputterPairCountBeyondItsList",
     [] {
       // The count is one above the limit whatever the build's ISPUTSPECDIM is. The expected text
       // pads the count to 11 columns and the limit to 6. These subtractions are unsigned and,
       // unlike width4, have no guard, so a limit of more than six digits would wrap and throw.
       workjexi2.ISPUTTER = 5;
       workjexi2.ISPUTTER_START = 1;
       workjexi2.ISPUTSPECS = ISPUTSPECDIM + 1;
     },
     {{"", "", "**** ERROR ****",
       "     ISPUTSPECS =" + std::string(10 - std::to_string(ISPUTSPECDIM + 1).size(), ' ') + " " +
           std::to_string(ISPUTSPECDIM + 1) + " > ISPUTSPECDIM =" +
           std::string(6 - std::to_string(ISPUTSPECDIM).size(), ' ') + std::to_string(ISPUTSPECDIM) +
           " WHICH IS NOT ALLOWED.",
       "     The list it counts has only " + std::string(6 - std::to_string(ISPUTSPECDIM).size(), ' ') +
           std::to_string(ISPUTSPECDIM) + " entries."}}},
    {"ImplicitElectronsNeedTheSparseSolver",
     [] {
       // The sparse option 3 is larger than IEIMPLICIT = 2, so the implicit electrons would start
       // before the sparse solve they need; the message asks for a positive IPOISSON_SPARSE no
       // greater than IEIMPLICIT.
       workjexi4.IEIMPLICIT = 2;
       workjexi4.IPOISSON_SPARSE = 3;
     },
     {{"", "", "**** ERROR ****", "     IEIMPLICIT =    2 and IPOISSON_SPARSE =    3 which is not allowed. ",
       "     If IEIMPLICIT > 0, then IPOISSON_SPARSE <= IEIMPLICIT and ", "     IPOISSON_SPARSE > 0."}}},
    {"UnknownSparseSolverType",
     [] {
       // IPOISSON_SPARSE is switched on so that the solver type matters. This row takes 5, just
       // above the permitted 1 to 4, and the next one takes -2, so both ends of the range are
       // covered.
       workjexi4.IPOISSON_SPARSE = 1;
       workjexi4.IPOISSON_SPARSE_TYPE = 5;
     },
     {{"", "", "**** ERROR ****", "     IPOISSON_SPARSE_TYPE =     5 which is not allowed.",
       "     Permitted values are only 1, 2, 3 or 4."}}},
    {"NegativeSparseSolverType",
     [] {
       workjexi4.IPOISSON_SPARSE = 1;
       workjexi4.IPOISSON_SPARSE_TYPE = -2;
     },
     {{"", "", "**** ERROR ****", "     IPOISSON_SPARSE_TYPE =    -2 which is not allowed.",
       "     Permitted values are only 1, 2, 3 or 4."}}},
    {"RadiationIsotopesBeyondTheLimit",
     [] {
       // The isotope count is derived from the limit, so the row fails the check in builds of
       // either size. NE is not among the species and gives the second error.
       workjexi10.IRADTRANS = 1;
       workjexi10.INOISOTOPES(1) = IMAXISODIM + 1;
       workjexi10.IFOREIGN = 1;
       workjexc8.FOREIGNSPECIES(1) = "NE";
     },
     {[] {
        // The message is built by a lambda called on the spot, because its last lines depend on
        // the build. The numbers use other widths than four columns: insert adds a blank to make
        // five, and substr(1) drops one to leave three. A limit of 5 therefore prints as four
        // blanks and "5", and the count 6 as two blanks and "6".
        Lines m{"", "", "**** ERROR ****",
                "     IMAXISODIM = " + width4(IMAXISODIM).insert(0, " ") + " < INOISOTOPES( 1) = " +
                    width4(IMAXISODIM + 1).substr(1),
                "     Increase IMAXISODIM, write new .mac files and recompile."};
        // A user of the full build is told that no larger one exists, while a user of a smaller
        // build is pointed to the full one. The 5 and 6 in these texts are literals and must be
        // changed together with the full build's IMAXISODIM.
        if (kFullSize) {
          m.push_back("     No build of this project has IMAXISODIM >= 6 (the full build has 5);");
          m.push_back("     a larger limit needs an edit of src/include/jexbig.h.in and a rebuild.");
        } else {
          m.push_back("     The full build of this project has IMAXISODIM = 5: cmake --preset full");
        }
        return m;
      }(),
      {"", "", "**** ERROR ****", "     IRADTRANS > 0 and FOREIGNSPECIES = NE        ", "     is not in the species list."}}},
    {"RadiationLinesPartnersAndSpectrum",
     [] {
       // The line count works out as 2 isotopes, each with itself and 3 hyperfine components: 2 *
       // (1 + 3) = 8, above 5. The partners add up to 20 + 10 = 30, above 25, though neither
       // number exceeds it alone. XTNATURAL(1) is not set and is reported as 0, and one point is
       // too few for the spectra that IWSPECTRUM = -1 asks for.
       workjexi10.IRADTRANS = 1;
       workjexi10.IHVTRANSITION = 1;
       workjexi10.INOISOTOPES(1) = 2;
       workjexi10.INOHFS(1) = workjexi10.INOHFS(2) = 3;
       workjexc8.CUP(1) = "XX";
       workjexi10.IFOREIGN = 20;
       workjexi10.ISAME = 10;
       workjexi10.ISYNTHPNTS = 1;
       workjexi4.IWSPECTRUM = -1;
     },
     {{"", "", "**** ERROR ****", "     IRADTRANS > 0 and CUP( 1) = XX        ", "     is not in the species list."},
      {"", "", "**** ERROR ****", "     IRADTRANS > 0 and XTNATURAL( 1) =  0.000E+00 is not a positive lifetime."},
      {"", "", "**** ERROR ****", "     IRADTRANS > 0: transition  1 has   8 lines (its isotopes and the hyperfine",
       "     components of INOHFS); at most 5 are allowed."},
      {"", "", "**** ERROR ****", "     IRADTRANS > 0 and IFOREIGN + ISAME =   30 broadening partners;",
       "     at most 25 are allowed."},
      {"", "", "**** ERROR ****", "     IRADTRANS > 0 and IWSPECTRUM =   -1 writes the escape spectra,",
       "     but ISYNTHPNTS =      1 is below 2 points."}}},
    {"MovieFramesBeyondTheLimit",
     [] {
       // The limit applies to the product: 100 frames * 51 cycles = 5100, the first whole number
       // of cycles beyond 5000.
       workjexi4.IMOVIE = 1;
       workjexi4.IMOVIE_FRAMES = 100;
       workjexi2.IMOVIE_CYCLES = 51;
     },
     {{"", "", "**** ERROR ****", "     IMOVIE_FRAMES*IMOVIE_CYCLES =  5100 > IFRAMESDIM =  5000."}}},
    {"MovieStartBelowOne",
     [] {
       // Zero is refused and not replaced, while -1 is turned into the last iteration in
       // MovieWindowDefaultsToTheLastIteration.
       workjexi4.IMOVIE = 1;
       workjexi4.IMOVIE_FRAMES = 10;
       workjexi2.IMOVIE_START = 0;
       workjexi2.IMOVIE_END = 4;
     },
     {{"", "", "**** ERROR ****", "     IMOVIE_START =     0 < 1 WITH IMOVIE_END =     4.",
       "     THE TIME-RESOLVED MOVIE STARTS ON ITERATION IMOVIE_START: SET IT TO 1 OR MORE."}}},
    {"ControllerSensorsAndActuators",
     [] {
       // The 21 sensors break two rules: they do not equal the 2 actuators, which controller types
       // above 1 require, and they are one more than ICONTROLDIM = 20. The first text has a line
       // without indent and without a blank after FOR, and must match as it stands.
       workconi1.ICONTROL = 1;
       workconi1.ICONTROLLER_TYPE(1) = 2;
       workconi1.ISENSORS = 21;
       workconi1.IACTUATORS = 2;
     },
     {{"", "", "**** ERROR ****", "", "", "ISENSORS IS NOT EQUAL TO IACTUATORS FORICONTROLLER_TYPE > 1 (PID)"},
      {"", "", "**** ERROR ****", "     ICONTROLDIM = 20 < ISENSORS = 21.",
       "     INCREASE ICONTROLDIM, REWRITE JEXBIG.MAC,JEXA.MAC AND RECOMPILE.",
       "     No build of this project has ICONTROLDIM >= 21 (every build has 20);",
       "     a larger limit needs an edit of src/include/jexbig.h.in and a rebuild."}}},
    // The coupled ion-neutral momentum update has no friction at the ion
    // Monte Carlo's collision rates: the two are refused together.
    {"CoupledMomentumWithTheIonMonteCarlo",
     [] {
       // IMOM and NMOM are set to 1 because IMOM_NMOM needs both; the conflict that remains is the
       // one with IIVOK_ITER.
       workjexi2.IMOM_NMOM = 1;
       workjexi2.IMOM = workjexi2.NMOM = 1;
       workiivok2.IIVOK_ITER = 1;
     },
     {{"", "     **** ERROR ****", "     IMOM_NMOM = 1 and IIVOK_ITER > 0. The IIVOK option",
       "     is not compatible with the IMOM_NMOM option."}}},
    // The ion Monte Carlo: no energy bins, a species name the mechanism
    // does not hold, a material code the mesh does not hold.
    {"IonMonteCarloBinsAndNames",
     [] {
       // IEBINS_IVOK is left unset and is reported as 0. The names are checked in two separate
       // lists: XX against the species of the mechanism, Q against the materials of the mesh.
       workiivok2.IIVOK_ITER = 1;
       workiivok2.ISPEC_IVOK = 1;
       workiivok3.CSPEC_IVOK(1) = "XX";
       workiivok2.IMAT_IVOK = 1;
       workiivok3.CMAT_IVOK(1) = "Q";
     },
     {{"", "", "**** ERROR ****", "     IEBINS_IVOK =     0 < 1 WHICH IS NOT ALLOWED."},
      {"", "", "**** ERROR ****", "     CSPEC_IVOK( 1) = XX NAMES NO SPECIES OF THE MECHANISM."},
      {"", "", "**** ERROR ****", "     CMAT_IVOK( 1) = Q NAMES NO MATERIAL OF THE MESH."}}},
    // Six inlet materials of the flow model: the Monte Carlo keeps five.
    {"IonMonteCarloSixInletMaterials",
     [] {
       workiivok2.IIVOK_ITER = 1;
       workiivok2.IEBINS_IVOK = 10;
       workjexi4.IFLOW = 3;
       workjexi4.ISNUM = 2;
       workjexi3.IMATS = 6;
       const char* codes[6] = {"A", "B", "C", "D", "E", "F"};
       for (int m = 1; m <= 6; ++m) workjexc3.CMATSA(m) = codes[m - 1];
       // The two rows of CFLOW overlap: the first gets A to D, the second C to F. Eight entries
       // thus hold six different codes, and the message says 6, so a material shared by two
       // species is counted once.
       for (int n = 1; n <= 4; ++n) {
         workjexc3.CFLOW(1, n) = codes[n - 1];
         workjexc3.CFLOW(2, n) = codes[n + 1];
       }
     },
     {{"", "", "**** ERROR ****", "     THE ION MONTE CARLO FOLLOWS AT MOST 5 INLET MATERIALS;", "     CFLOW NAMES  6."}}},
    {"CableNotInTheMesh",
     [] {
       // IRIE = 1 and ITAVEK = 3 meet the demands of the full-wave solver seen in
       // FullWaveSolverExclusions. The first cable is on M, a mesh material, so the error has to
       // name entry 2.
       workjexi2.IMAXWELL = 2;
       workjexi2.IRIE = 1;
       workjexi4.ITAVEK = 3;
       workjexi2.ICABLES = 2;
       workjexc3.CCABLE(1) = "M";
       workjexc3.CCABLE(2) = "Z";
     },
     {{"", "", "**** ERROR ****", "     CCABLE( 2) = \"Z\" which is not a material of the mesh:",
       "     the wave would have no cable of that entry to enter through.", "     The materials of zoneplan.out are: M D"}}},
    // A radiating line whose levels are species but whose decay the
    // mechanism (no reactions here) does not hold.
    {"RadiativeDecayNotInTheMechanism",
     [] {
       // The species names, the positive lifetime and the single isotope satisfy the rules broken
       // in RadiationLinesPartnersAndSpectrum. The line then fails for want of a reaction that
       // takes AR^ to AR.
       workjexi10.IRADTRANS = 1;
       workjexi10.IHVTRANSITION = 1;
       workjexi10.INOISOTOPES(1) = 1;
       workjexc8.CUP(1) = "AR^";
       workjexc8.CLO(1) = "AR";
       workjexd8.XTNATURAL(1) = 2.0e-9;
       workjexd8.XCENTERWAVE(1) = 106.7;
     },
     {{"", "", "**** ERROR ****", "     IRADTRANS > 0 and no reaction of jex.dat decays CUP( 1) = AR^ to CLO( 1) = AR:",
       "     the line needs one with AR^ as its one reactant and AR as its",
       "     one product (\"AR^ > AR : ...\")."}}},
    {"ThreadedMonteCarloWithOnTheFlyStatistics",
     [] {
       // The two options are refused as a pair; neither is switched off in favour of the other.
       workjexi2.IVOK_THREADS = 1;
       workjexi2.IONTHEFLY = 2;
       workjexi2.ICOUNTONFLY = 1;
     },
     {{"", "", "**** ERROR ****", "     IONTHEFLY =  2 > 0, while IVOK_THREADS =  1> 0",
       "     is not allowed. IONTHEFLY > 0 is not supported for", "     IVOK_THREADS > 0."}}},
};

// The default sputter yield formula is named in the report, with the
// published fit beside it, whenever yields are computed with it (whatever
// else the build's sizes make the checks say); not with formula 2, nor when
// every pair keeps its fixed yield, nor before yields are computed at all.
TEST_F(OptionChecks, SputterYieldFormulaOneIsNoticed) {
  // The whole text is held here once, since it serves both for the search and for picking out the
  // message whose sink is tested.
  const Lines notice{"", "", " ***** NOTICE *****",
                     "     IYIELDTYPE = 1: THE SPUTTER YIELDS COME FROM FORMULA 1, WHICH HAS NO",
                     "     THRESHOLD ENERGY AND HARDLY DEPENDS ON THE TARGET (ARGON IONS OF 50 EV",
                     "     GIVE 0.33 TO 0.40 ON CU, SI AND AL). FORMULA 2 (IYIELDTYPE = 2) IS THE",
                     "     PUBLISHED FIT OF MEASURED YIELDS, WITH ITS THRESHOLD."};
  // This local type hides the table's Case inside the test. Its integers follow the order formula,
  // kind of pair, yield switch, which the initialisers below depend on.
  struct Case {
    int IYIELDTYPE, ISPUTTYPE, ISPUTYIELD;
    bool noticed;
  };
  // The first entry has all the conditions for the notice. Each of the others changes one of them:
  // formula 2, a pair of kind 2 with its fixed yield, and no yields computed. So each condition is
  // shown to be necessary by itself.
  for (const Case c : {Case{1, 1, 2, true}, Case{2, 1, 2, false}, Case{1, 2, 2, false}, Case{1, 1, 0, false}}) {
    SCOPED_TRACE(testing::Message() << c.IYIELDTYPE << " " << c.ISPUTTYPE << " " << c.ISPUTYIELD);
    // The loop makes four passes within one test, and the option blocks are global. Without this
    // reset, the settings and corrections of one pass would carry over into the next.
    base_configuration();
    workjexi2.ISPUTTER = 5;
    workjexi2.ISPUTTER_START = 1;
    workjexi2.ISPUTYIELD = c.ISPUTYIELD;
    workjexi2.IYIELDTYPE = c.IYIELDTYPE;
    workjexi2.ISPUTSPECS = 1;
    workjexi3.ISPUTTYPE(1) = c.ISPUTTYPE;
    workjexc1.CSPUTSPEC(1) = "AR";
    workjexc1.CSPUTION(1) = "AR^";
    workjexc3.CSPUTMAT(1) = "M";
    const Pass r = run();
    EXPECT_EQ(has(r.outcome, notice), c.noticed);
    // Finding the notice is not enough: it must go to the report and not to the terminal as well.
    // In the three cases without a notice the loop finds nothing and tests nothing.
    for (const auto& m : r.outcome.messages)
      if (m.lines == notice) {
        EXPECT_EQ(m.sink, Sink::ReportOnly);
      }
  }
}

// The overload for the second table's rows; like the first, it has to be in the namespace of its
// type to be found.
void PrintTo(const PresentCase& c, std::ostream* os) { *os << c.name; }

// A separate fixture class is needed because the parameter type differs, and a test suite is bound
// to one.
class PresentCases : public OptionChecks, public ::testing::WithParamInterface<PresentCase> {};

// Each listed message is looked up by itself, so neither the order nor further messages matter
// here. The flag is required to be set once for the whole row.
TEST_P(PresentCases, MessagesWrittenAndFlagSet) {
  const PresentCase& c = GetParam();
  c.change();
  const Pass r = run();
  // On a failure the output starts with a telling line of the message sought: the fourth when
  // there are more than three, since the first ones are often blank or a banner, else the second.
  // A listed message thus needs at least two lines. The terminal text follows, to show what was
  // written instead.
  for (const Lines& m : c.messages) EXPECT_TRUE(has(r.outcome, m)) << m.at(m.size() > 3 ? 3 : 1) << "\n" << r.terminal;
  EXPECT_TRUE(r.outcome.error);
}

// The prefix is the same as for the first table, but the suite name keeps the tests apart. The row
// names must be unique within this table only.
INSTANTIATE_TEST_SUITE_P(OptionChecks, PresentCases, ::testing::ValuesIn(kPresentCases),
                         [](const auto& info) { return std::string(info.param.name); });
}  // namespace
}  // namespace duvo
