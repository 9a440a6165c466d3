// Option checks of the field solvers, the electron Monte Carlo options, the
// run settings, the species lists, the energy bins, the microwave solver,
// sputtering, RF power normalisation, the potential solution and the
// feedback controller.
#include <algorithm>
#include <cstdlib>

#include "jex/check_rules.h"
#include "jexbig.h"
#include "workcon.h"
#include "workjexc1.h"
#include "workjexc3.h"
#include "workjexi1.h"
#include "workjexi10.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr5.h"
#include "workjexr6.h"
#include "workjexr7.h"

namespace duvo {

// Validates combinations of run options held in global work blocks that the checks share. Each
// check takes a CheckRun, reports contradictions to it as errors or warnings, and goes on to its
// next test, so one run can list several problems. Many checks also rewrite options, some after a
// warning and some silently, so the order in which they are called matters: a later check sees the
// values an earlier one left behind. In particular, the field solver check folds the tensor solver
// into ITARSEL, which the microwave check relies on, and the electron Monte Carlo switches go
// through a table of rules instead of inline tests.
void check_field_solvers(CheckRun& run) {
  Workjexi2& i2 = workjexi2;
  // This test has to come before ITARSEL is overwritten below. After that both switches are 1 in
  // every tensor run, and the conflict could no longer be told from a valid input.
  if (i2.ITARSEL == 1 && i2.ITARSEL_TENSOR == 1)
    run.error("(/,/,'**** ERROR ****',/,5X,'ITARSEL=1 and ITARSEL_TENSOR=1 which is not allowed.',/)");
  // From here on ITARSEL = 1 covers the tensor solver as well.
  if (i2.ITARSEL_TENSOR == 1) i2.ITARSEL = 1;
  if (i2.ITARSEL_TENSOR == 1 && i2.IRIE < 0 && i2.IPWRNORM_CIR == 1)
    run.error(
        "(/,/,'**** ERROR ****',/,5X,'ITARSEL_TENSOR=1, IRIE< 0 and IPWRNORM_CIR=1 which is',/,5X,"
        "'which is not allowed.')");
  // The electrostatic correction of the tensor solver is made by its sparse
  // solve only: with the relaxation it would do nothing, except in a coil set
  // whose relaxation diverged and was solved as a sparse system instead.
  if (i2.ITARSEL_TENSOR == 1 && i2.ISPARSE == 0 && i2.IEF_STATIC > 0 && i2.IBFIELD > 0)
    run.error(
        "(/,/,'**** ERROR ****',/,5X,'IEF_STATIC =',I4,' > 0 WITH ISPARSE = 0 (ITARSEL_TENSOR=1, IBFIELD > 0).',/,5X,"
        "'THE ELECTROSTATIC CORRECTION IS ONLY MADE BY THE SPARSE SOLVE:',/,5X,"
        "'SET ISPARSE = 1, OR IEF_STATIC = 0.',/)",
        i2.IEF_STATIC);
  // Cleared silently, so the IVOK_TENSOR test further down can only fire when the tensor solver is
  // selected.
  if (i2.ITARSEL_TENSOR == 0) i2.IVOK_TENSOR = 0;
  // The timed ITARSEL option survives only with ITEVOK = 2 and the non-tensor solver. The tensor
  // solver has to be excluded by name here, because ITARSEL is already 1 for it as well.
  if (!(i2.ITEVOK == 2 && i2.ITARSEL != 0 && i2.ITARSEL_TENSOR != 1)) i2.ITE_ITARSEL_TIMED = 0;
  if (i2.IWVOK != 0) {
    // Limits the magnitude of IWVOK to the number of iterations and keeps its sign: with
    // ITERATIONS = 20, an IWVOK of -50 becomes -20 and an IWVOK of 50 becomes 20.
    const std::int32_t n = std::min(std::abs(i2.IWVOK), i2.ITERATIONS);
    i2.IWVOK = i2.IWVOK < 0 ? -n : n;
  }
  if (i2.IVOK_TENSOR == 1 && workjexi4.IVOK == 1 && i2.IXZ == 1)
    run.error(
        "(/,/,'**** ERROR ****',/,5X,'IVOK=1, IVOK_TENSOR=1 and IXZ=1.',/,5X,"
        "'CARTESIAN OPTION NOT ALLOWED FOR IVOK_TENSOR=1.')");
  // Only a warning, and ILANDAU keeps its value: without the tensor solver the option has no
  // effect on the run.
  if (i2.ILANDAU == 1 && i2.ITARSEL_TENSOR == 0)
    run.warning(
        "(/,/,'****WARNING****',/,5X,'ITARSEL_TENSOR=0 and ILANDAU=1, which is inconsistent.',/,5X,"
        "'Landau damping is only included if ITARSEL_TENSOR=1.',/)");
}

namespace {

// True when at least one of four switches asks for electron Monte Carlo. IVOK has to be exactly 1,
// so IVOK = -1 does not count here, although check_species_lists accepts it; the other three count
// with any nonzero value.
bool electron_mc_on() {
  const Workjexi2& i2 = workjexi2;
  return workjexi4.IVOK == 1 || i2.ISECONDARY != 0 || i2.IEBEAM != 0 || i2.IEBTHERFIELD != 0;
}

// IBF = 1 or 2 counts as a magnetic field by itself, while IBF = 3 counts only together with a
// field solver. Both solver switches are tested, so the answer does not depend on whether
// ITARSEL_TENSOR was already folded into ITARSEL.
bool magnetic_field_in_use() {
  const Workjexi2& i2 = workjexi2;
  const bool field_solver = i2.ITARSEL == 1 || i2.ITARSEL_TENSOR == 1 || i2.IMICW == 1 || i2.IMAXWELL > 0;
  return i2.IBFIELD != 0 || i2.IBF == 1 || i2.IBF == 2 || (i2.IBF == 3 && field_solver);
}

// Electron Monte Carlo switches that contradict each other: each warning
// resets the switch that cannot be honoured.
const CheckRule kElectronMcRules[] = {
    {false, [] { return workjexi2.ITIMESPLIT == 1 && electron_mc_on() && !magnetic_field_in_use(); },
     [] {
       // In this table the leading flag is true for errors and false for warnings, followed by the
       // condition, the message and the reset. Errors have no reset and carry nullptr. The entries
       // build on each other, so they need to be applied from top to bottom; a new rule belongs
       // after those whose resets it depends on.
       return format_lines(
           "(/,/,'****WARNING****',/,5X,'ITIMESPLIT=1 but magnetic fields are not being used.',/,5X,"
           "'Setting ITIMESPLIT=0.',/)");
     },
     [] { workjexi2.ITIMESPLIT = 0; }},
    {false, [] { return workjexi4.IVOK == 1 && workjexi2.ITIMESPLIT != 0 && workjexi2.IJEVOK != 0; },
     [] {
       // Unlike the rule above, this one reacts to any nonzero ITIMESPLIT, whether or not a
       // magnetic field is present. Non-collisional heating wins over time splitting: IJEVOK stays
       // as it is.
       return format_lines(
           "(/,/,'****WARNING****',/,5X,'NON-COLLISIONAL HEATING CANNOT BE USED WITH TIME',/,5X,"
           "'SPLITING ALGORITHIMS IN VOK',/,5X,'ITIMESPLIT IS BEING SET TO 0',/)");
     },
     [] { workjexi2.ITIMESPLIT = 0; }},
    {false, [] { return workjexi4.IVOK != 1 && workjexi2.ISTOCH != 0; },
     [] {
       // The message prints the rejected value, so it has to be formatted before the reset runs;
       // otherwise it would report 0. The same holds for the other rules that print the switch
       // they clear.
       return format_lines(
           "(/,/,'****WARNING****',/,5X,'IVOK.NE.1 WHILE ISTOCH = ',I3,'. THIS IS INCONSISTENT.',/,5X,"
           "'ISTOCH IS BEING SET TO 0.',/,/)",
           workjexi2.ISTOCH);
     },
     [] { workjexi2.ISTOCH = 0; }},
    {false, [] { return workjexi4.IVOK != 1 && workjexi2.IJEVOK != 0; },
     [] {
       return format_lines(
           "(/,/,'****WARNING****',/,5X,'IVOK.NE.1 WHILE IJEVOK = ',I3,'. THIS IS INCONSISTENT.',/,5X,"
           "'IJEVOK IS BEING SET TO 0.',/,/)",
           workjexi2.IJEVOK);
     },
     [] { workjexi2.IJEVOK = 0; }},
    {false, [] { return workjexi2.ISHEATH != 0 && workjexi2.ITHINSHEATH == 0; },
     [] {
       // Here the dependent switch is turned on instead of the requesting one being turned off:
       // ISHEATH keeps its value and pulls ITHINSHEATH up to 1.
       return format_lines(
           "(/,/,'****WARNING****',/,5X,'ITHINSHEATH=0 WHILE ISHEATH > 0. THIS IS INCONSISTENT.',/,5X,"
           "'ITHINSHEATH IS BEING SET TO 1.',/,/)");
     },
     [] { workjexi2.ITHINSHEATH = 1; }},
    {false, [] { return workjexi4.IVOK != 1 && workjexi2.IONTHEFLY != 0; },
     [] {
       // Start of a chain from IONTHEFLY to IHARMONIC to IBETTERSTATS. With IVOK = 0 and the
       // values 10, 20 and 30, this rule clears IONTHEFLY, the next clears IHARMONIC, and the
       // IBETTERSTATS rule then finds IHARMONIC = 0 and clears the last one.
       return format_lines(
           "(/,/,'****WARNING****',/,5X,'IVOK.NE.1 WHILE IONTHEFLY=',I3,'. THIS IS NOT',/,5X,"
           "'CONSISTENT. IONTHEFLY IS BEING SET TO 0.',/,/)",
           workjexi2.IONTHEFLY);
     },
     [] { workjexi2.IONTHEFLY = 0; }},
    {false, [] { return workjexi4.IVOK != 1 && workjexi2.IHARMONIC != 0; },
     [] {
       return format_lines(
           "(/,/,'****WARNING****',/,5X,'IVOK.NE.1 WHILE IHARMONIC=',I3,'. THIS IS NOT',/,5X,"
           "'CONSISTENT. IHARMONIC IS BEING SET TO 0.',/,/)",
           workjexi2.IHARMONIC);
     },
     [] { workjexi2.IHARMONIC = 0; }},
    {false,
     [] {
       // Harmonics may not start before the on-the-fly option: IONTHEFLY = 5 with IHARMONIC = 3
       // raises IHARMONIC to 5. A zero in either switch means off and is left to the other rules.
       const Workjexi2& i2 = workjexi2;
       return i2.IONTHEFLY != 0 && i2.IHARMONIC != 0 && i2.IHARMONIC < i2.IONTHEFLY;
     },
     [] {
       return format_lines(
           "(/,/,'****WARNING****',/,5X,'IHARMONIC < IONTHEFLY. THIS IS INCONSISTENT.',/,5X,"
           "'IHARMONIC IS BEING SET TO IONTHEFLY.',/,/)");
     },
     [] { workjexi2.IHARMONIC = workjexi2.IONTHEFLY; }},
    {false, [] { return workjexi2.IONTHEFLY == 0 && workjexi2.IHARMONIC != 0; },
     [] {
       // Reached with IVOK = 1 when IONTHEFLY was never set; for other IVOK values the earlier
       // rule has already cleared IHARMONIC.
       return format_lines(
           "(/,/,'****WARNING****',/,5X,'IHARMONIC.NE.0, WHILE IONTHEFLY=0. THIS IS INCONSISTENT.',/,5X,"
           "'IHARMONIC IS BEING SET TO 0.',/,/)");
     },
     [] { workjexi2.IHARMONIC = 0; }},
    {false, [] { return workjexi2.IHARMONIC == 0 && workjexi2.IBETTERSTATS != 0; },
     [] {
       return format_lines(
           "(/,/,'****WARNING****',/,5X,'IHARMONIC=0, WHILE IBETTERSTATS.NE.0. THIS IS ','INCONSISTENT.',/,5X,"
           "'IBETTERSTATS IS BEING SET TO 0.',/,/)");
     },
     [] { workjexi2.IBETTERSTATS = 0; }},
    {false,
     [] {
       // Must follow the rule that may raise IHARMONIC. With IONTHEFLY = 5, IHARMONIC = 3 and
       // IBETTERSTATS = 4, IHARMONIC first becomes 5, and only then is 4 seen to be too small and
       // raised to 5.
       const Workjexi2& i2 = workjexi2;
       return i2.IHARMONIC != 0 && i2.IBETTERSTATS != 0 && i2.IBETTERSTATS < i2.IHARMONIC;
     },
     [] {
       return format_lines(
           "(/,/,'****WARNING****',/,5X,'IBETTERSTATS < IHARMONIC. THIS IS INCONSISTENT.',/,5X,"
           "'IBETTERSTATS IS BEING SET TO IHARMONIC.',/,/)");
     },
     [] { workjexi2.IBETTERSTATS = workjexi2.IHARMONIC; }},
    {true, [] { return workjexi2.IHARMONIC != 0 && workjexi2.INHARMONICS > NHARMONICDIM1; },
     [] {
       // The two size limits on harmonics matter only while IHARMONIC is still nonzero after the
       // resets above, so oversized counts left in an input with harmonics switched off are no
       // error.
       return format_lines("(/,/,'**** ERROR ****',/,5X,'INHARMONICS =',I5,' > NHARMONICDIM1=',I5,'.',/,/)",
                           workjexi2.INHARMONICS, NHARMONICDIM1);
     },
     nullptr},
    {true, [] { return workjexi2.IHARMONIC != 0 && workjexi2.INUMBREACS > ISIFTRDIM1; },
     [] {
       return format_lines("(/,/,'**** ERROR ****',/,5X,'INUMBREACS =',I5,' > ISIFTRDIM1=',I5,'.',/,/)",
                           workjexi2.INUMBREACS, ISIFTRDIM1);
     },
     nullptr},
    {true, [] { return workjexi2.IONTHEFLY != 0 && workjexi2.ICOUNTONFLY == 0; },
     [] {
       // Together with the last rule of the table this requires ICOUNTONFLY to be at least 1
       // whenever IONTHEFLY is on; zero and negative values get separate messages.
       return format_lines(
           "(/,/,'**** ERROR ****',/,5X,'IONTHEFLY =',I5,' WHILE ICOUNTONFLY = 0 ','WHICH IS NOT PERMITTED.',/,/)",
           workjexi2.IONTHEFLY);
     },
     nullptr},
    // The push keeps the accelerations of two sub-steps.
    {true, [] { return workjexi4.IVOK == 1 && workjexi2.ITIMESPLIT == 0 && (workjexi2.IUPDATE < 1 || workjexi2.IUPDATE > 2); },
     [] {
       // IUPDATE matters only without time splitting, and the first two rules can bring that
       // about: ITIMESPLIT = 1 with no magnetic field is reset to 0, after which an IUPDATE of 0
       // becomes an error.
       return format_lines(
           "(/,/,'**** ERROR ****',/,5X,'IUPDATE =',I5,' (DATAIN_VOK) MUST BE 1 (CONSTANT ACCELERATION) OR 2 ',"
           "'(PREDICTOR-CORRECTOR).',/,/)",
           workjexi2.IUPDATE);
     },
     nullptr},
    {true, [] { return workjexi2.IONTHEFLY != 0 && workjexi2.ICOUNTONFLY < 0; },
     [] {
       return format_lines("(/,/,'**** ERROR ****',/,5X,'ICOUNTONFLY =',I5,' < 0 WHILE IONTHEFLY =',I5,"
                           "' WHICH IS NOT PERMITTED.',/,/)",
                           workjexi2.ICOUNTONFLY, workjexi2.IONTHEFLY);
     },
     nullptr},
};

}  // namespace

// The resets change the shared options for whatever runs later. For example, check_run_settings
// rejects IJEVOK > 0 with ISTOCH = 2; once these rules have run, both are 0 unless IVOK is 1, and
// that error cannot occur.
void check_electron_mc_options(CheckRun& run) { apply_rules(run, kElectronMcRules); }

void check_run_settings(CheckRun& run) {
  Workjexi2& i2 = workjexi2;
  // Silently forced into 1 to kRZCentersMax, so 0 becomes 1. The explicit types are needed because
  // std::clamp deduces one type from all three arguments.
  i2.IRZCENTERS = std::clamp(i2.IRZCENTERS, std::int32_t{1}, std::int32_t{kRZCentersMax});
  workjexr4.CONDMETAL = 0.0f;
  // The plot intervals are settled only when the controller is off. In both of them -1 stands for
  // the full number of iterations, and IWJEX cannot leave this block as zero.
  if (workconi1.ICONTROL == 0) {
    // Plot intervals: the Tecplot interval bounds the jex.pdt interval.
    if (i2.IWJEX == -1 || i2.IWJEX > i2.ITERATIONS) i2.IWJEX = i2.ITERATIONS;
    if (i2.ITECPLOT == -1) i2.ITECPLOT = i2.ITERATIONS;
    // With ITERATIONS = 100, IWJEX = -1 and ITECPLOT = 20, IWJEX first becomes 100 and is then cut
    // to 20. IWJEX = 0 also takes over the 20. With ITECPLOT = 0 there is no bound, and a nonzero
    // IWJEX stays as it is.
    if (i2.ITECPLOT != 0 && i2.IWJEX > i2.ITECPLOT)
      i2.IWJEX = i2.ITECPLOT;
    else if (i2.IWJEX == 0)
      i2.IWJEX = i2.ITECPLOT;
    // Both intervals are off, so the jex.pdt interval falls back to every iteration.
    if (i2.IWJEX == 0 && i2.ITECPLOT == 0) i2.IWJEX = 1;
  }
  if (i2.IJEVOK > 0 && i2.ISTOCH == 2)
    run.error(
        "(/,/,'**** ERROR ****',/,5X,'IJEVOK = ',I4,' > 0 WHILE ISTOCH = 2.',/,5X,"
        "'THESE ASSIGNMENTS ARE INCONSISTENT. IF IJEVOK > 0',/,5X,'THEN ISTOCH < 2.',/)",
        i2.IJEVOK);
  if (i2.IPUMPSPEED > 0 && workjexi4.IFLOW != 3) {
    run.warning(
        "(/,/,'****WARNING****',/,5X,'IPUMPSPEED = ',I2,' > 0 WHILE IFLOW = ',I2,' IS NOT =3.',/,5X,"
        "'THIS IS INCONSISTENT SINCE PUMPSPEED IS ONLY USED FOR ','IFLOW=3.',/,5X,"
        "'IPUMPSPEED IS BEING SET TO 0.',/)",
        i2.IPUMPSPEED, workjexi4.IFLOW);
    // Cleared only after the warning above has printed the old value.
    i2.IPUMPSPEED = 0;
  }
  // IREGIONS may be negative; its magnitude is the number of regions that has to fit.
  if (std::abs(i2.IREGIONS) > IREGIONDIM)
    run.error("(/,/,'**** ERROR ****',/,5X,'THE NUMBER OF REGIONS =',I3,' > IREGIONDIM =',I3,'.',/)",
              std::abs(i2.IREGIONS), IREGIONDIM);
}

// The whole check, including the tests on HV species, is skipped unless the electron Monte Carlo
// is selected with IVOK = 1 or -1, or IKINETICS is 1. For IHVSFLAG, 0 means no HV species, 1 means
// HV species without reactions, and other values count as species with reactions.
void check_species_lists(CheckRun& run, std::int32_t IHVSFLAG) {
  const Workjexi2& i2 = workjexi2;
  if (!(std::abs(workjexi4.IVOK) == 1 || i2.IKINETICS == 1)) return;
  const Workjexc1& c1 = workjexc1;
  const int nspec_nam = list_bound(i2.NSPEC_NAM, 26);
  const int isnum = list_bound(workjexi4.ISNUM, ISPECDIM);
  // The raw counts are compared, not the bounded ones used as loop limits, so a count beyond the
  // table size still shows up as a mismatch. The two passes then name the extra species on each
  // side: A, B, C in jex.nam against A, B in jex.dat reports C.
  if (workjexi4.ISNUM != i2.NSPEC_NAM) {
    run.error(
        "(/,/,'**** ERROR ****',/,5X,'THE NUMBER OF SPECIES IN jex.dat DOES NOT MATCH THE',/,5X,"
        "'NUMBER OF SPECIES IN jex.nam.')");
    for (int j = 1; j <= nspec_nam; ++j)
      if (!mechanism_has_species(c1.CSPEC_NAM(j))) run.error("(10X,A10,' is in jex.nam but not jex.dat.')", c1.CSPEC_NAM(j));
    for (int s = 1; s <= isnum; ++s) {
      bool in_deck = false;
      for (int j = 1; j <= nspec_nam && !in_deck; ++j) in_deck = c1.CSPEC_NAM(j) == c1.SPNAME(s);
      if (!in_deck) run.error("(10X,A10,' is in jex.dat but not jex.nam.')", c1.SPNAME(s));
    }
  }
  if (IHVSFLAG != 0 && i2.IHVBEAM == 0) {
    run.error("(/,/,'**** ERROR ****',/,5X,'THERE HV SPECIES IN jex.dat AND IHVBEAM=0.',/)");
    // Nothing is lost by leaving here, since the remaining tests all need a nonzero IHVBEAM.
    return;
  }
  if (IHVSFLAG == 1 && i2.IHVBEAM != 0)
    run.error("(/,/,'**** ERROR ****',/,5X,'THERE HV SPECIES IN jex.dat BUT NO REACTIONS.',/)");
  if (IHVSFLAG == 0 && i2.IHVBEAM != 0)
    run.error("(/,/,'**** ERROR ****',/,/,5X,'THERE HV NO SPECIES IN jex.dat AND IHVBEAM > 0.',/)");
  if (i2.IHVBEAM != 0 && workjexi10.IRADTRANS != 0)
    run.error("(/,/,'**** ERROR ****',/,/,5X,'IHVBEAM > 0 and IRADTRANS > 0, which is not allowed.',/)");
}

void check_photon_beam(CheckRun& run) {
  const Workjexi2& i2 = workjexi2;
  const Workjexr2& r2 = workjexr2;
  if (i2.IHVBEAM == 0) return;
  if (i2.IPHOTPULSE > 100)
    run.error("(/,/,'**** ERROR ****',/,5X,'IPHOTPULSE = ',I6,' > 100, the points PHOTPULSE_TIME and',/,5X,"
              "'PHOTPULSE_POWER hold.',/)",
              i2.IPHOTPULSE);
  // Written as a negated comparison so that a NaN period is refused along with zero and negative
  // ones.
  if (i2.IPHOTPULSE > 0 && !(r2.PHOTPULSE_TPERIOD > 0.0f))
    run.error("(/,/,'**** ERROR ****',/,5X,'IPHOTPULSE > 0 and PHOTPULSE_TPERIOD = ',1P,E10.3,"
              "': the pulse period must be > 0.',/)",
              r2.PHOTPULSE_TPERIOD);
  // Two equal waveform times make an interval of zero width.
  for (int i = 1; i <= std::min(i2.IPHOTPULSE, 100) - 1; ++i)
    if (r2.PHOTPULSE_TIME(i) == r2.PHOTPULSE_TIME(i + 1))
      run.error("(/,/,'**** ERROR ****',/,5X,'PHOTPULSE_TIME(',I3,') = PHOTPULSE_TIME(',I3,') = ',1P,E10.3,"
                "': the waveform times',/,5X,'of the IPHOTPULSE points must differ.',/)",
                i, i + 1, r2.PHOTPULSE_TIME(i));
  // The first nonzero value wins, in the order IPINITHVB, IPINITEB, IPINIT. With 0, 0 and 50000
  // the beam gets 50000 particles, and that number has to fit in IPARTDIM.
  const int photons = i2.IPINITHVB != 0 ? i2.IPINITHVB : (i2.IPINITEB != 0 ? i2.IPINITEB : i2.IPINIT);
  if (photons > IPARTDIM)
    run.error("(/,/,'**** ERROR ****',/,5X,'IHVBEAM > 0 and IPINITHVB (or its fallback IPINITEB, IPINIT) = ',I8,/,5X,"
              "'> IPARTDIM = ',I8,'.',/)",
              photons, IPARTDIM);
  const int rows = list_bound(i2.NSPEC_HVB, 25);
  for (int s = 1; s <= list_bound(workjexi4.ISNUM, ISPECDIM); ++s) {
    // Only species flagged as photons need a row in the photon data; the others are skipped. Each
    // flagged species without a matching name gets its own error.
    if (workjexi1.IHVSPEC(s) != 1) continue;
    bool found = false;
    for (int m = 1; m <= rows && !found; ++m) found = workjexc1.CSPEC_HVB(m) == workjexc1.SPNAME(s);
    if (!found)
      run.error("(/,/,5X,'*** COULD NOT FIND INFORMATION FOR ',A10,' IN PHOTON DATA *** ')", workjexc1.SPNAME(s));
  }
}

void check_cross_terms_and_bins(CheckRun& run) {
  Workjexi2& i2 = workjexi2;
  // A recommendation only, nothing is changed: with ICROSS = 10, an IMOM of 10 draws the warning
  // and an IMOM of 5 does not.
  if (i2.ICROSS != 0 && i2.IMOM >= i2.ICROSS)
    run.warning(
        "(/,/,'****WARNING****',/,/,5X,'IMOM=',I4,', ICROSS=',I4,'.',/,5X,"
        "'IT IS RECOMMENDED TO USE ION MOMENTUM WHEN ',/,5X,'INCLUDING CROSS TERMS. ',"
        "'SET IMOM > 0 AND IMOM < ICROSS.')",
        i2.IMOM, i2.ICROSS);
  if (i2.ICROSS != 0 && i2.IBFIELD == 0) {
    run.warning("(/,/,'****WARNING****',/,/,5X,'ICROSS=',I3,' WHILE IBFIELD=0. SETTING ICROSS=0.')", i2.ICROSS);
    // Cross terms need the magnetic field. Later tests of ICROSS, such as the one in check_itavek
    // for ITAVEK = 2, then see them as switched off.
    i2.ICROSS = 0;
  }
  if (i2.IRANGES > IRANGEDIM)
    run.error("(/,/,'**** ERROR ****',/,5X,'IRANGES = ',I3,' > IRANGEDIM = ',I3,'.')", i2.IRANGES, IRANGEDIM);
  // The loop limit is bounded by IRANGEDIM, so an oversized IRANGES, already reported above, does
  // not lead to reads past the range table.
  for (int i = 1; i <= list_bound(i2.IRANGES, IRANGEDIM); ++i)
    if (workjexi1.IBINS(i) > IMAXBINS)
      run.error("(/,/,'**** ERROR ****',/,5X,'IBINS(',I2,')=',I4,' > IMAXBINS = ',I4,'.')", i, workjexi1.IBINS(i),
                IMAXBINS);
}

void check_microwave(CheckRun& run) {
  Workjexi2& i2 = workjexi2;
  if (i2.IMICW != 1) return;
  if (i2.ICOILP != 1) {
    run.warning(
        "(/,/,'**** WARNING ****',/,5X,'ICOILP = ',I3,' with IMICW=1 which is not allowed.',/,5X,"
        "'Resetting ICOILP=1 which is required with IMICW=1.')",
        i2.ICOILP);
    i2.ICOILP = 1;
  }
  // Looks at ITARSEL alone although the message names both switches. That covers the tensor solver
  // only if check_field_solvers has run first and set ITARSEL to 1 for it.
  if (i2.ITARSEL == 1)
    run.error(
        "(/,/,'**** ERROR ****',/,5X,'ITARSEL=1 or ITARSEL_TENSOR=1 and IMICW=1, ','which is not allowed.')");
  if (i2.IMWSOURCE == 0) run.error("(/,/,'**** ERROR ****',/,5X,'IMICW=1 and IMWSOURCE=0.')");
  refuse_materials_not_in_mesh(run, "CMWSOURCE", workjexc3.CMWSOURCE, i2.IMWSOURCE,
                               "that entry would feed no cell of the waveguide");
  // The solver uses as many leading absorber codes as the list has codes.
  const auto used_codes = [](const FArray<FString<1>, 1, 16>& list) {
    // Counts the filled entries among all 16, treating both a blank and a null character as empty.
    // The result serves as a leading length, so codes should be packed at the front: A, blank, B
    // counts 2 and covers entries 1 and 2, not the B in entry 3.
    int n = 0;
    for (int k = 1; k <= 16; ++k) n += list(k)[0] != ' ' && list(k)[0] != '\0';
    return n;
  };
  refuse_materials_not_in_mesh(run, "CMWBABSORB", workjexc3.CMWBABSORB, used_codes(workjexc3.CMWBABSORB),
                               "that bottom absorber would absorb nothing");
  refuse_materials_not_in_mesh(run, "CMWTABSORB", workjexc3.CMWTABSORB, used_codes(workjexc3.CMWTABSORB),
                               "that top absorber would absorb nothing");
  // With the next test this limits NMODE to 1 through 4.
  if (i2.NMODE > 4) run.error("(/,/,'**** ERROR ****',/,5X,'IMICW=1 and NMODE = ',I3,'> 4.')", i2.NMODE);
  if (i2.NMODE < 1) run.error("(/,/,'**** ERROR ****',/,5X,'IMICW=1 and NMODE = ',I3,' < 1.')", i2.NMODE);
  if (i2.IBFIELD > 0 && i2.ITENSOR == 0)
    run.warning("(/,/,'****WARNING****',/,5X,'IMICW=1, IBFIELD > 0 but ITENSOR=0 !')");
  if (i2.IBFIELD > 0 && workjexr4.FACANOM == 0.0f)
    run.warning("(/,/,'****WARNING****',/,5X,'IMICW=1, IBFIELD > 0 but FACANOM=0. !')");
  if (i2.IXZ == 1)
    run.error("(/,/,'**** ERROR ****',/,5X,'IMICW=1 and IXZ=1. CARTESIAN OPTION NOT ','ALLOWED WITH IMICW=1.')");
}

// Applies only to IBFIELD = 1; other values return before any coil or magnet data is looked at.
void check_static_field(CheckRun& run) {
  const Workjexi2& i2 = workjexi2;
  if (i2.IBFIELD != 1) return;
  refuse_materials_not_in_mesh(run, "CMAGM", workjexc3.CMAGM, i2.IMAGM,
                               "that coil or magnet would have no cells and give no field");
  const int entries = list_bound(i2.IMAGM, 16);
  // Two facts are gathered from the entries in use: whether one has a nonzero strength RMAGM, and
  // whether one is a current coil of type C. The coil test looks at the type alone, not at its
  // current.
  bool source = false, coil = false;
  for (int k = 1; k <= entries; ++k) {
    source = source || workjexr7.RMAGM(k) != 0.0f;
    coil = coil || workjexc3.CMAGTYPE(k) == "C";
  }
  const float bnorm = workjexr5.BNORM;
  // A nonzero BNORM scales the computed field, which needs something nonzero to scale. A permanent
  // magnet with RMAGM set is enough here, whereas the BNORM = 0 case below insists on a coil.
  if (bnorm != 0.0f && !source)
    run.error("(/,/,'**** ERROR ****',/,5X,'IBFIELD = 1 and BNORM =',1P,E11.3,' G, but no coil or magnet has a source:',/,"
              "5X,'RMAGM(1..IMAGM) are all 0 (IMAGM =',I3,'). The field to scale would be zero:',/,5X,"
              "'give each coil its relative current and each magnet its magnetisation (RMAGM).')",
              bnorm, i2.IMAGM);
  // Without the scaling the coil currents set the field.
  if (bnorm == 0.0f && !coil)
    run.error("(/,/,'**** ERROR ****',/,5X,'IBFIELD = 1 and BNORM = 0, but no entry of CMAGTYPE(1..IMAGM) is a current',/,"
              "5X,'coil (\"C\"; IMAGM =',I3,'): the coil currents RMAGM set the field without BNORM.',/,5X,"
              "'Add a coil, or give the field at (BNORMR, BNORMZ) as BNORM.')",
              i2.IMAGM);
}

void check_sputtering(CheckRun& run) {
  Workjexi2& i2 = workjexi2;
  if (i2.ISPUTTER <= 0) return;
  if (ISIZEPARAM18 != 1)
    run.size_error(full_build_lines(), "(/,/,'**** ERROR ****',/,5X,'ISPUTTER > 0 but ISIZEPARAM18 is not equal 1.')");
  // Equal values are accepted: ISPUTTER_START = 10 with ISPUTTER = 10 passes, and 11 does not.
  if (i2.ISPUTTER_START > i2.ISPUTTER)
    run.error(
        "(/,/,'**** ERROR ****',/,5X,'ISPUTTER_START=',I4,' > ISPUTTER=',I4,'.',/,5X,"
        "'ISPUTTER_START must be <= ISPUTTER.')",
        i2.ISPUTTER_START, i2.ISPUTTER);
  // This comparison uses ISPUTHEAT as given in the input; the reset further down may still raise
  // it afterwards without this test being repeated.
  if (i2.ISPUTHEAT > i2.ISPUTTER)
    run.warning(
        "(/,/,'****WARNING****',/,5X,'ISPUTHEAT=',I4,' > ISPUTTER=',I4,'.',/,5X,"
        "'SPUTTER HEATING WILL NOT BE USED FOR ITERATIONS',' < ISPUTTER')",
        i2.ISPUTHEAT, i2.ISPUTTER);
  if (i2.ISPUTHEAT > 0 && i2.ISPUTHEAT <= i2.ISPUTYIELD) {
    run.warning(
        "(/,/,'****WARNING****',/,5X,'ISPUTHEAT=',I4,' <= ISPUTYIELD=',I4,/,5X,"
        "'WHICH IS NOT ALLOWED. RESETTING ISPUTHEAT=ISPUTYIELD+1.')",
        i2.ISPUTHEAT, i2.ISPUTYIELD);
    // Heating has to start after the yield calculation: ISPUTHEAT = 10 with ISPUTYIELD = 20
    // becomes 21. An ISPUTHEAT of 0 means off and is never raised.
    i2.ISPUTHEAT = i2.ISPUTYIELD + 1;
  }
  if (i2.ISPUTTER_TIMED == 1 && i2.ISPUTTER_STACK > ISPUTTER_STACKDIM)
    run.error(
        "(/,/,'**** ERROR ****',/,5X,'ISPUTTER_TIMED=1 while ISPUTTER_STACK=',I6,/,5X,"
        "' > ISPUTTER_STACKDIM =',I6,'.',/,5X,'ISPUTTER_STACKDIM must be >= ISPUTTER_STACK.')",
        i2.ISPUTTER_STACK, ISPUTTER_STACKDIM);
  if (i2.ISPUTYIELD > 0 && i2.IYIELDTYPE != 1 && i2.IYIELDTYPE != 2)
    run.error(
        "(/,/,'**** ERROR ****',/,5X,'ISPUTYIELD > 0 AND IYIELDTYPE = ',I2,' WHICH IS NOT ALLOWED.',/,5X,"
        "'IYIELDTYPE CAN ONLY BE 1 OR 2')",
        i2.IYIELDTYPE);
  // Formula 1, the default, has no threshold and hardly depends on the
  // target: a notice in the report names the published fit.
  bool computed_yields = false;
  // Only pairs with ISPUTTYPE = 1 take their yield from a formula, so the notice is held back when
  // no listed pair is of that type.
  for (int k = 1; k <= list_bound(i2.ISPUTSPECS, ISPUTSPECDIM); ++k) computed_yields |= workjexi3.ISPUTTYPE(k) == 1;
  if (i2.ISPUTYIELD > 0 && i2.IYIELDTYPE == 1 && computed_yields)
    run.warning_to(Sink::ReportOnly,
                   "(/,/,' ***** NOTICE *****',/,5X,'IYIELDTYPE = 1: THE SPUTTER YIELDS COME FROM FORMULA 1, WHICH HAS NO',"
                   "/,5X,'THRESHOLD ENERGY AND HARDLY DEPENDS ON THE TARGET (ARGON IONS OF 50 EV',/,5X,"
                   "'GIVE 0.33 TO 0.40 ON CU, SI AND AL). FORMULA 2 (IYIELDTYPE = 2) IS THE',/,5X,"
                   "'PUBLISHED FIT OF MEASURED YIELDS, WITH ITS THRESHOLD.')");
  if (i2.ISPUTYIELD > 0 && workjexi4.ISNUM > ISPUTDIM)
    run.error(
        "(/,/,'**** ERROR ****',/,5X,'ISPUTYIELD > 0 AND ISPUTDIM =',I2,' < ISNUM =',I2,"
        "' WHICH IS NOT ALLOWED.')",
        ISPUTDIM, workjexi4.ISNUM);
  // Launch laws and pair kinds the module knows.
  if (i2.ISENERGY < 0 || i2.ISENERGY > 2)
    run.error("(/,/,'**** ERROR ****',/,5X,'ISENERGY =',I6,' WHICH IS NOT ALLOWED.',/,5X,'ISENERGY CAN ONLY BE 0, 1 OR 2')",
              i2.ISENERGY);
  if (i2.ISPUTTER_TIMED != 0 && i2.ISPUTTER_TIMED != 1)
    run.error(
        "(/,/,'**** ERROR ****',/,5X,'ISPUTTER_TIMED =',I6,' WHICH IS NOT ALLOWED.',/,5X,"
        "'ISPUTTER_TIMED CAN ONLY BE 0 OR 1')",
        i2.ISPUTTER_TIMED);
  for (int k = 1; k <= list_bound(i2.ISPUTSPECS, ISPUTSPECDIM); ++k)
    if (workjexi3.ISPUTTYPE(k) != 1 && workjexi3.ISPUTTYPE(k) != 2)
      run.error(
          "(/,/,'**** ERROR ****',/,5X,'ISPUTTYPE(',I2,') =',I6,' WHICH IS NOT ALLOWED.',/,5X,"
          "'ISPUTTYPE CAN ONLY BE 1 OR 2')",
          k, workjexi3.ISPUTTYPE(k));
  // A pair can draw up to three errors, since its sputtered species, its ion and its target
  // material are looked up independently: the first two in the mechanism, the last in the mesh.
  for (int k = 1; k <= list_bound(i2.ISPUTSPECS, ISPUTSPECDIM); ++k) {
    const FString<10>& spec = workjexc1.CSPUTSPEC(k);
    const FString<10>& ion = workjexc1.CSPUTION(k);
    const FString<1>& mat = workjexc3.CSPUTMAT(k);
    if (!mechanism_has_species(spec))
      run.error(
          "(/,/,'**** ERROR ****',/,5X,'CSPUTSPEC(',I2,')=',A10,' which is not a species',/,5X,"
          "'in the reaction mechanism.')",
          k, spec);
    if (!mechanism_has_species(ion))
      run.error(
          "(/,/,'**** ERROR ****',/,5X,'CSPUTION(',I2,')=',A10,' which is not a species',/,5X,"
          "'in the reaction mechanism.')",
          k, ion);
    if (!mesh_has_material(mat))
      run.error(
          "(/,/,'**** ERROR ****',/,5X,'CSPUTMAT(',I2,')=',A1,' which is not a material',/,5X,'in the mesh.')", k,
          mat);
  }
}

// Power can be prescribed either as one total, RFPNORM, or per metal, RFPNORMA. The total takes
// precedence, and having neither is an error as long as IRFPOW is positive.
void check_rf_power_normalisation(CheckRun& run) {
  Workjexi4& i4 = workjexi4;
  if (i4.IRFPOW <= 0) return;
  const int imetals = list_bound(workjexi2.IMETALS, IMATERIALDIM);
  Workjexr6& r6 = workjexr6;
  const float rfpnorm = workjexr5.RFPNORM;
  if (rfpnorm != 0.0f) {
    // One total power for all electrodes: per-electrode powers are dropped.
    for (int m = 1; m <= imetals; ++m) {
      if (r6.RFPNORMA(m) == 0.0f) continue;
      run.warning(
          "(/,/,'****WARNING****',/,5X,'RFPNORMA(',I2,')=',1PE10.3,' FOR METAL ',A1,' IS > 0 ',"
          "'WHILE RFPNORMA (=',1PE10.3,') > 0.',/,5X,'RFPNORMA(',I2,') IS BEING SET TO ZERO')",
          m, r6.RFPNORMA(m), workjexc3.CMETAL(m), rfpnorm, m);
      // Zeroed after the warning, which still prints the dropped value. Afterwards no metal in the
      // list keeps a power of its own beside the total.
      r6.RFPNORMA(m) = 0.0f;
    }
  } else {
    bool any = false;
    for (int m = 1; m <= imetals; ++m) any = any || r6.RFPNORMA(m) != 0.0f;
    if (!any)
      run.error(
          "(/,/,'**** ERROR ****',/,5X,'IRFPOW > 0 but RFPNORM=0 and RFPNORMA() for all',/,5X,"
          "'metals. Set IRFPOW = 0 or set a value for RFPNORM',/,5X,'or RFPNORMA().',/)");
  }
  // An end that does not lie after the start is taken as no end at all: IRFPOW = 50 with
  // IRFPOW_END = 0 and ITERATIONS = 200 runs the normalisation to iteration 200.
  if (i4.IRFPOW_END <= i4.IRFPOW) {
    run.warning(
        "(/,/,'****WARNING****',/,5X,'IRFPOW > 0 while IRFPOW_END <= IRFPOW',/,5X,"
        "'Setting IRFPOW_END = ITERATIONS.',/)");
    i4.IRFPOW_END = workjexi2.ITERATIONS;
  }
}

// ITAVEK = 2 and 3 both exclude the sheath option and require ICONDUCTION, while only 2 also
// excludes cross terms; other values are not tested. Run after check_cross_terms_and_bins, it does
// not complain about an ICROSS that was cleared for lack of a magnetic field.
void check_itavek(CheckRun& run) {
  const Workjexi2& i2 = workjexi2;
  const Workjexi4& i4 = workjexi4;
  if (i4.ITAVEK == 2) {
    if (i2.ICROSS != 0)
      run.error("(/,/,'**** ERROR ****',/,5X,'ICROSS=',I4,' > 0 ','WHICH IS NOT ALLOWED FOR ITAVEK = 2')", i2.ICROSS);
    if (i2.ISHEATH != 0)
      run.error("(/,/,'**** ERROR ****',/,5X,'ISHEATH=',I4,' > 0 ','WHICH IS NOT ALLOWED FOR ITAVEK = 2.')",
                i2.ISHEATH);
    if (i4.ICONDUCTION == 0)
      run.error("(/,/,'**** ERROR ****',/,5X,'ICONDUCTION=',I4,' ','WHICH IS NOT ALLOWED FOR ITAVEK = 2')",
                i4.ICONDUCTION);
  } else if (i4.ITAVEK == 3) {
    if (i2.ISHEATH != 0)
      run.error("(/,/,'**** ERROR ****',/,5X,'ISHEATH=',I4,' > 0 ','WHICH IS NOT ALLOWED FOR ITAVEK = 3.')",
                i2.ISHEATH);
    if (i4.ICONDUCTION == 0)
      run.error("(/,/,'**** ERROR ****',/,5X,'ICONDUCTION=',I4,' ','WHICH IS NOT ALLOWED FOR ITAVEK = 3')",
                i4.ICONDUCTION);
  }
}

// Nothing is tested unless ICONTROL is exactly 1, so oversized controller counts left in an input
// with the controller off do no harm.
void check_controller(CheckRun& run) {
  const Workconi1& c = workconi1;
  if (c.ICONTROL != 1) return;
  // Controllers above type 1 pair each sensor with one actuator, hence the equal counts. The type
  // of the first controller decides for the whole set.
  if (c.ICONTROLLER_TYPE(1) > 1 && c.ISENSORS != c.IACTUATORS)
    run.error("(/,/,'**** ERROR ****',/,/,/,'ISENSORS IS NOT EQUAL TO IACTUATORS FOR','ICONTROLLER_TYPE > 1 (PID)')");
  if (c.ICONTROL_TYPE == 1 && c.ICONTROL_CASES > ICONTROLCASEDIM)
    run.size_error(same_limit_lines("ICONTROLCASEDIM", ICONTROLCASEDIM, c.ICONTROL_CASES),
        "(/,/,'**** ERROR ****',/,5X,'ICONTROLCASEDIM =',I3,' < ICONTROL_CASES =',I3,'.',/,5X,"
        "'INCREASE ICONTROLCASEDIM, ','REWRITE JEXBIG.MAC,JEXA.MAC ','AND RECOMPILE.')",
        ICONTROLCASEDIM, c.ICONTROL_CASES);
  // Sensors and actuators share the limit ICONTROLDIM but are tested separately, so each message
  // carries the count that has to fit. If both are too large, the larger of the two sets the size
  // needed.
  if (c.ISENSORS > ICONTROLDIM)
    run.size_error(same_limit_lines("ICONTROLDIM", ICONTROLDIM, c.ISENSORS),
        "(/,/,'**** ERROR ****',/,5X,'ICONTROLDIM =',I3,' < ISENSORS =',I3,'.',/,5X,"
        "'INCREASE ICONTROLDIM, REWRITE JEXBIG.MAC,JEXA.MAC ','AND RECOMPILE.')",
        ICONTROLDIM, c.ISENSORS);
  if (c.IACTUATORS > ICONTROLDIM)
    run.size_error(same_limit_lines("ICONTROLDIM", ICONTROLDIM, c.IACTUATORS),
        "(/,/,'**** ERROR ****',/,5X,'ICONTROLDIM =',I3,' < IACTUATORS =',I3,'.',/,5X,"
        "'INCREASE ICONTROLDIM, REWRITE JEXBIG.MAC,JEXA.MAC ','AND RECOMPILE.')",
        ICONTROLDIM, c.IACTUATORS);
}

}  // namespace duvo
