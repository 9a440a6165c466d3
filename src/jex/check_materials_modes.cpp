// Option checks of the materials named in the deck, custom waveforms,
// heavy-particle velocity sampling, acceleration, solver threads, the
// electron-impact reaction count, momentum and regions, pressure sensor,
// prescribed flow, node lists, material temperatures, the threaded electron
// Monte Carlo, temperature lockstep, aerosols, ion pumping, mass-changing
// reactions, surface kinetics and the low-frequency RF mode.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "jex/check_rules.h"
#include "services/vavuzeror.h"
#include "jexbig.h"
#include "sparse_solver.h"
#include "workiivok.h"
#include "workjexc1.h"
#include "workjexc3.h"
#include "workjexc5.h"
#include "workjexd1.h"
#include "workjexd2.h"
#include "workjexi10.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr5.h"
#include "workjexr7.h"

namespace duvo {

namespace {

// Checks the deck's materials and a series of run modes against the mesh, the species table, the
// compiled sizes and each other. The check functions are rule groups that run_option_checks calls
// in a fixed order; they share the global option blocks and report through the CheckRun they are
// given. A combination that cannot run is written as an error and the pass goes on, while some
// conflicts get a warning and the option is reset in the shared block, where later groups see the
// new value. A few groups also set run values, such as the solver threads and the electron-impact
// reaction count. This type is one row of the table behind the material check.
struct MaterialList {
  std::string_view label;
  // Read through a function when the check runs, so that the row follows corrections made to the
  // count after the table was built.
  std::int32_t (*count)();
  // Points at the list in the global block; the table owns no codes of its own.
  const FArray<FString<1>, 1, 16>* codes;
  // False skips the whole list, as for the coils when ITARSEL is not positive.
  bool (*tested)();
};

// The label is printed directly before the one-letter code, which is why each ends in "= ". A new
// material list needs only a row here, provided that its codes are held in a list of 16.
const MaterialList kMaterialLists[] = {
    {"Metal Material = ", [] { return workjexi2.IMETALS; }, &workjexc3.CMETAL, [] { return true; }},
    {"Coil Material = ", [] { return workjexi2.ICOILS; }, &workjexc3.CCOIL, [] { return workjexi2.ITARSEL > 0; }},
    {"Dielectric Material = ", [] { return workjexi3.IDIE; }, &workjexc3.CDIE, [] { return true; }},
    {"Dielectric Constant Material = ", [] { return workjexi2.IEPSM; }, &workjexc3.CEPSM, [] { return true; }},
    {"Conductivity Constant Material = ", [] { return workjexi2.ICONDM; }, &workjexc3.CCONDM,
     [] { return true; }},
};

}  // namespace

// Looks up each listed code by itself and writes one error for each that is missing, so a code
// listed twice is reported twice. The loops are bounded by 16, the size of the code lists, because
// a count refused earlier still arrives here unchanged.
void check_materials_in_mesh(CheckRun& run) {
  for (const MaterialList& l : kMaterialLists) {
    if (!l.tested()) continue;
    for (int j = 1; j <= list_bound(l.count(), 16); ++j)
      if (!mesh_has_material((*l.codes)(j)))
        run.error("(/,5X,'**** ERROR ****',/,5X,A,A1,' does not appear in the mesh.',/)", l.label, (*l.codes)(j));
  }
}

// Tests the metals that have a negative ICUSTOM and a positive TCYCLE_CUSTOM; the others are
// passed over. A zero or negative IRIE skips the group.
void check_custom_waveforms(CheckRun& run) {
  const Workjexi2& i2 = workjexi2;
  if (i2.IRIE <= 0) return;
  // The simulated time that one custom cycle has to fit into. ITERATIONS = 100 with DTPOS = 1.0E-6
  // gives 1.0E-4 s, so a cycle of 2.0E-4 s is refused, while a cycle exactly as long as the run
  // passes.
  const float run_time = static_cast<float>(i2.ITERATIONS) * workjexr5.DTPOS;
  const Workjexd2& d2 = workjexd2;
  for (int j = 1; j <= list_bound(i2.IMETALS, IMATERIALDIM); ++j) {
    if (!(i2.ICUSTOM(j) < 0 && d2.TCYCLE_CUSTOM(j) > 0.0)) continue;
    if (d2.TCYCLE_CUSTOM(j) > static_cast<double>(run_time))
      run.error(
          "(/,/,'*** ERROR ****',/,5X,'For METAL = ',I3,/,5X,'TCYCLE_CUSTOM =',1PE10.3,' s > ',/,5X,"
          "'DTPOS*ITERATIONS =',1PE10.3,' s > ',/,5X,'which is not allowed.',/)",
          j, d2.TCYCLE_CUSTOM(j), run_time);
    // Both ends are allowed: 0.0 and 1.0 pass. The test is independent of the one above, so a
    // metal can get both errors.
    if (d2.DUTY_CYCLE_CUSTOM(j) < 0.0 || d2.DUTY_CYCLE_CUSTOM(j) > 1.0)
      run.error(
          "(/,/,'*** ERROR ****',/,5X,'For METAL = ',I3,/,5X,'DUTY_CYCLE_CUSTOM=',F8.3,' > 1 OR < 0',/,5X,"
          "'which is not allowed.',/)",
          j, d2.DUTY_CYCLE_CUSTOM(j));
  }
}

// The order of the three tests keeps one conflict from being reported twice. With IPCMCVELO = 1,
// IPCMCPHASE = 1 and IPCMC = 0, the first test clears both options, and neither of the other two
// then fires.
void check_velocity_sampling(CheckRun& run) {
  Workjexi2& i2 = workjexi2;
  if (i2.IPCMCVELO > 0 && i2.IPCMC == 0) {
    run.warning(
        "(/,5X,'**** WARNING ****',/,5X,'IPCMCVELO > 0 and IPCMC = 0, which is not',/,5X,"
        "'allowed. Setting IPCMCVELO = IPCMCPHASE = 0.',/)");
    i2.IPCMCVELO = 0;
    i2.IPCMCPHASE = 0;
  }
  // Tested after the correction, so a build without the arrays is refused only if the sampling is
  // still on.
  if (i2.IPCMCVELO > 0 && i2.IPCMC > 0 && ISIZEPARAM15 != 1)
    run.size_error(full_build_lines(),
        "(/,/,'**** ERROR ****',/,5X,'ISIZEPARAM15=0 (or not equal to 1) and ','IPCMCVEL0 > 0 which is not "
        "allowed.',/,5X,'Set ISIZEPARAM15=1, rewrite jexbig.mac,jexa.mac ','and recompile.')");
  // Catches a deck that asks for IPCMCPHASE alone; the case cleared above has IPCMCPHASE = 0 by
  // now.
  if (i2.IPCMCVELO == 0 && i2.IPCMCPHASE > 0) {
    run.warning(
        "(/,5X,'**** WARNING ****',/,5X,'IPCMCVELO = 0 and IPCMCPHASE > 0',/,5X,"
        "'which is not allowed. Setting IPCMCPHASE = 0',/)");
    i2.IPCMCPHASE = 0;
  }
}

// Raises both start iterations to at least 2 without a message, then compares them. IACCEL = 1
// with IACCEL_START = 0 is therefore refused, because the start has become 2. IACCEL = 2 with the
// same start passes, since equal values are allowed. An IACCEL or IACCELN of 0 skips its
// comparison.
void check_acceleration_start(CheckRun& run) {
  Workjexi4& i4 = workjexi4;
  i4.IACCEL_START = std::max(i4.IACCEL_START, std::int32_t{2});
  i4.IACCELN_START = std::max(i4.IACCELN_START, std::int32_t{2});
  if (i4.IACCEL != 0 && i4.IACCEL < i4.IACCEL_START)
    run.error(
        "(/,5X,'**** ERROR ****',/,5X,'IACCEL_START =',I4,' > IACCEL which is',/,5X,"
        "'not allowed. Reset IACCEL_START < IACCEL.',/)",
        i4.IACCEL_START);
  if (i4.IACCELN != 0 && i4.IACCELN < i4.IACCELN_START)
    run.error(
        "(/,5X,'**** ERROR ****',/,5X,'IACCELN_START =',I4,' > IACCELN which is',/,5X,"
        "'not allowed. Reset IACCELN_START < IACCELN.',/)",
        i4.IACCELN_START);
}

// Besides its one size check, this group prepares run values: the thread count, the averaging
// window and a multigrid switch of exactly 0 or 1.
void check_threads_and_multigrid(CheckRun& run) {
  Workjexi4& i4 = workjexi4;
  // check_radiation_transport runs earlier in the pass, so a value it might store in this word
  // would not survive.
  workjexi10.IRADTRANS_ACTIVE = 0;
  const bool library_solver = i4.IPOISSON_SPARSE_TYPE == 3 || i4.IPOISSON_SPARSE_TYPE == 4;
  // The two calls exclude each other through library_solver, so the thread count is set at most
  // once. The first needs IKINETICS on and solver type 3 or 4, the second another type and
  // IPARALLEL_OPENMP = 1. NUM_THREADS = 0 makes no call and leaves the solver's own setting alone.
  if (workjexi2.IKINETICS != 0 && library_solver && i4.NUM_THREADS != 0) set_solver_threads(i4.NUM_THREADS);
  if (i4.IPARALLEL_OPENMP == 1 && !library_solver && i4.NUM_THREADS != 0) set_solver_threads(i4.NUM_THREADS);
  // Power averaging needs a window of at least one iteration; the power
  // bookkeeping's averaging sums start empty (zero) with the run.
  i4.IRFPOW_AVE = std::max(i4.IRFPOW_AVE, std::int32_t{1});
  // Normalised before the test, so that a comparison with 1 covers each positive setting: 5
  // becomes 1 and -3 becomes 0.
  i4.ISOR_MULTIGRID = i4.ISOR_MULTIGRID <= 0 ? 0 : 1;
  if (i4.ISOR_MULTIGRID == 1 && ISIZEPARAM17 != 1)
    run.size_error(full_build_lines(),
        "(/,/,'**** ERROR ****',/,5X,'ISIZEPARAM17=0 (or not equal to 1) and ','ISOR_MULTIGRID = 1 which is not "
        "allowed.',/,5X,'Set ISIZEPARAM17=1, rewrite jexbig.mac,jexa.mac ','and recompile.')");
}

// Wraps the species table lookup for check_eimpact_count and keeps only the process count. The
// lookup works on a copy of the name, so the caller's cannot change. A species the table does not
// have counts as 0 and raises no message here.
std::int32_t species_table_process_count(const SpeciesName& name) {
  SpeciesName n = name;
  std::int32_t icoll = 0, ichg = 0, ifound = 0;
  float epslj = 0, siglj = 0, stick = 0, xmass = 0, xgamma = 0;
  vavuzeror(n, icoll, ichg, epslj, siglj, stick, xmass, xgamma, ifound);
  return ifound == 1 ? icoll : 0;
}

// Adds up the process counts of the mechanism's species and leaves the sum in NREAC_EIMPACT for
// the run. The count for one species comes from the function passed in, so the sum does not depend
// on the species table itself.
void check_eimpact_count(CheckRun& run, const ProcessCount& process_count) {
  // A reference to the global word: it is cleared first so that a second pass does not add to the
  // first. Three species with 40, 25 and 0 processes leave 65.
  std::int32_t& n = workjexi2.NREAC_EIMPACT;
  n = 0;
  for (int s = 1; s <= list_bound(workjexi4.ISNUM, ISPECDIM); ++s) n += process_count(workjexc1.SPNAME(s));
  // A sum equal to IREACDIM still fits. The remedy says that no build has more, as this limit is
  // the same in each.
  if (n > IREACDIM)
    run.size_error_to(Sink::TerminalFirst, same_limit_lines("IREACDIM", IREACDIM, n),
                 "(/,5X,'**** Error ****',/,5X,'Number of e-impact reactions from sigmabank =',/,5X,I4,"
                 "' > IREACDIM = ',I4,'.',/,5X,'Increase IREACDIM in jexbig.mac and jexa.mac.')",
                 n, IREACDIM);
}

void check_momentum_and_regions(CheckRun& run) {
  const Workjexi2& i2 = workjexi2;
  Workjexd2& d2 = workjexd2;
  const std::int32_t regions = i2.IREGIONS;
  // True for two or more regions that are not connected, for example IREGIONS = 3 with
  // IREGIONS_CONNECT = 0. Both mole fraction corrections below depend on it.
  const bool separate = regions >= 2 && i2.IREGIONS_CONNECT == 0;
  constexpr Sink kT = Sink::TerminalFirst;
  // The tests in this block are independent, so one deck can collect several of these errors in a
  // pass.
  if (i2.IMOM_NMOM == 1) {
    if (i2.IMOM == 0)
      run.error_to(kT,
                   "(/,5X,'**** ERROR ****',/,5X,'IMOM_NMOM = 1 and IMOM = 0. IMOM must be > 0 when',/,5X,"
                   "'using the IMOM_NMOM option.')");
    if (i2.NMOM == 0)
      run.error_to(kT,
                   "(/,5X,'**** ERROR ****',/,5X,'IMOM_NMOM = 1 and NMOM = 0. NMOM must be > 0 when',/,5X,"
                   "'using the IMOM_NMOM option.')");
    if (d2.XMOLEF_MOMCOL > 1.0 || d2.XMOLEF_MOMCOL < 0.0)
      run.error_to(kT,
                   "(/,5X,'**** ERROR ****',/,5X,'IMOM_NMOM = 1 and XMOLEF_MOMCOL = ',1PE10.3,' > 1.',/,5X,"
                   "'The allowed values are 0 <= XMOLEF_MOMCOL <= 1.')",
                   d2.XMOLEF_MOMCOL);
    if (workiivok2.IIVOK_ITER > 0)
      run.error_to(kT,
                   "(/,5X,'**** ERROR ****',/,5X,'IMOM_NMOM = 1 and IIVOK_ITER > 0. The IIVOK option',/,5X,"
                   "'is not compatible with the IMOM_NMOM option.')");
    if (workjexi4.ICYCLEFAC != 1)
      run.error_to(kT,
                   "(/,5X,'**** ERROR ****',/,5X,'IMOM_NMOM = 1 and ICYCLEFAC = ',I5,' which is ',/,5X,"
                   "'not allowed. You must have ICYCLEFAC=1 with the',/,5X,'IMOM_NMOM option.')",
                   workjexi4.ICYCLEFAC);
    // Follows the range test, which must see the deck's value: 1.5 with separate regions gets the
    // error first and is then set to 0.
    if (separate && d2.XMOLEF_MOMCOL > 0.0) {
      run.warning_to(kT,
                     "(/,5X,'**** WARNING ****',/,5X,'IMOM_NMOM = 1, IREGIONS_CONNECT=0, and ',/,"
                     "'ABS(IREGIONS) = ',I3,'> 1. Having',/,5X,'ABS(IREGIONS) > 1 with IREGIONS_CONNECT=0 ',/,"
                     "'(that is, IREGIONS < 0) is not compatible with ',/,5X,'XMOLEF_MOMCOL = ',5X,1PE10.3,' > 0.',/,"
                     "5X,'Setting XMOLEF_MOMCOL = 0.')",
                     regions, d2.XMOLEF_MOMCOL);
      // Reset only after the warning, which prints the old value.
      d2.XMOLEF_MOMCOL = 0.0;
    }
  }
  // Stands outside the IMOM_NMOM block, so XMOLEF_TG is cleared for separate regions whatever that
  // option is.
  if (separate && d2.XMOLEF_TG > 0.0) {
    run.warning_to(kT,
                   "(/,5X,'**** WARNING ****',/,5X,'IREGIONS_CONNECT=0, and ABS(IREGIONS)=',I3,'> 1.',/,5X,"
                   "'Having ABS(IREGIONS) > 1 with IREGIONS_CONNECT=0 ',/,"
                   "'(that is, IREGIONS < 0) is not compatible with ',/,5X,'XMOLEF_TG = ',5X,1PE10.3,' > 0.',/,5X,"
                   "'Setting XMOLEF_TG = 0.')",
                   regions, d2.XMOLEF_TG);
    d2.XMOLEF_TG = 0.0;
  }
}

// Warns without changing anything: with IBOLTZ = 50 and ITERATIONS = 200 the run goes ahead, but
// the tables stop being updated before its end. IBOLTZ = 0 or IBOLTZ = ITERATIONS gives no
// warning.
void check_tabulated_rates(CheckRun& run) {
  const Workjexi2& i2 = workjexi2;
  if (workjexi4.IVOK == -1 && i2.IBOLTZ > 0 && i2.IBOLTZ < i2.ITERATIONS)
    run.warning_to(Sink::TerminalFirst,
                   "(/,5X,'**** WARNING ****',/,5X,'The electron energy equation is being solved',/,5X,"
                   "'with IBOLTZ = ',I5,' < ITERATIONS = ',I5,'.',/,5X,'The Derivuzad tables will not be updated to',"
                   "/,5X,'the end of the case.')",
                   i2.IBOLTZ, i2.ITERATIONS);
}

// Works in two steps: it looks for the sensor material in the mesh, then refuses it if IREGIONSC
// is above 1. Pressure control types other than 1 and 3 leave at once, as does a mesh without
// materials.
void check_pressure_sensor(CheckRun& run) {
  const std::int32_t type = workjexi4.IPRESSTYPE;
  if (!(type == 1 || type == 3) || workjexi3.IMATS <= 0) return;
  bool sensor_in_mesh = false;
  // A matching code is not enough; its IMATSA entry must be non-zero as well.
  for (int k = 1; k <= list_bound(workjexi3.IMATS, IMATERIALDIM); ++k)
    if (workjexc3.CMATSA(k) == workjexc3.CPSENSOR && workjexi3.IMATSA(k) != 0) sensor_in_mesh = true;
  if (sensor_in_mesh && workjexi2.IREGIONSC > 1)
    run.error_to(Sink::TerminalFirst,
                 "(/,5X,'**** ERROR ****',/,5X,'A pressure censor is being used (material=',A1,')',/,5X,"
                 "'which is not allowed if IREGIONS > 1 with',/,5X,'IPRESSTYPE =',I2,' if the regions are not',/,5X,"
                 "'interconnected. For interconnected regions, you set',/,5X,'ABS(IREGIONS) > 1 and IREGIONS < 0.',/)",
                 workjexc3.CPSENSOR, type);
}

// A blank COUTLET marks an unused outlet and is skipped. A named one with a PRESOUT of exactly 0
// is an error, written once for each such outlet.
void check_prescribed_flow(CheckRun& run) {
  if (workjexi4.IFLOW != 4) return;
  for (int k = 1; k <= 5; ++k)
    if (!(workjexc3.COUTLET(k) == " ") && workjexr5.PRESOUT(k) == 0.0f)
      run.error_to(Sink::TerminalFirst,
                   "(/,5X,'**** ERROR ****',/,5X,'IFLOW=4 and COUTLET(',I2,')=',A1,' while',/,5X,'PRESOUT(',I2,"
                   "')=0. PRESOUT() must be finite for',/,5X,'all non-null values of COUTLET().',/)",
                   k, workjexc3.COUTLET(k), k);
  if (workjexi4.IPRESSTYPE != 4) {
    run.warning_to(Sink::TerminalFirst,
                   "(/,5X,'**** WARNING ****',/,5X,'IFLOW=4 and IPRESSTYPE=',I2,'. For IFLOW=4, you',/,5X,"
                   "'Must have IPRESSTYPE=4. Resetting IPRESSTYPE.',/)",
                   workjexi4.IPRESSTYPE);
    // check_pressure_sensor has already run on the deck's IPRESSTYPE. Moving this correction ahead
    // of it would change which pressure type that rule tests.
    workjexi4.IPRESSTYPE = 4;
  }
}

// A value such as 2 gets only the first error, because the later tests ask for exactly 1. With 1,
// the reminder about the supported subroutines is written even when the size check has failed.
void check_node_lists(CheckRun& run) {
  const std::int32_t list = workjexi2.INODE_LIST;
  if (list == 0) return;
  if (list != 1)
    run.error_to(Sink::TerminalFirst,
                 "(/,5X,'**** ERROR ****',/,5X,'INODE_LIST=',I5,'. Permitted values are only 0 or 1.',/)", list);
  if (list == 1 && ISIZEPARAM19 != 1)
    run.size_error_to(Sink::TerminalFirst, full_build_lines(),
                 "(/,/,'**** ERROR ****',/,5X,'ISIZEPARAM19=0 (or not equal to 1) and ',"
                 "'INODE_LIST = 1 which is not allowed.',/,5X,'Set ISIZEPARAM19=1, rewrite jexbig.mac,jexa.mac ',"
                 "'and recompile.')");
  if (list == 1)
    run.warning(
        "(/,/,'****WARNING****',/,5X,'INODE_LIST=1 option is only implemented in the ','following subroutines:',/,"
        "5X,'CPMUPDATE_NMUPDATE, RATESUB, ELECTRON_UPDATE, ','TE_UPDATE',/)");
}

// The two tests are independent, so an entry with neither a material nor a temperature gets two
// errors. A TMAT of exactly 0 counts as not set.
void check_material_temperatures(CheckRun& run) {
  for (int i = 1; i <= list_bound(workjexi2.ITMAT, 16); ++i) {
    if (workjexc3.CTMAT(i) == " ")
      run.error("(/,/,'**** ERROR ****',/,5X,'ITMAT > 0 and CTMAT(',I2,') is not set.',/)", i);
    if (workjexr7.TMAT(i) == 0.0f) run.error("(/,/,'**** ERROR ****',/,5X,'ITMAT > 0 and TMAT(',I2,')=0.',/)", i);
  }
}

// Threading is off at 0, and any other value goes through the tests. IONTHEFLY and IST_ANG stop
// the run, while IST_HARM and ISHEATH only bring a warning and stay in force.
void check_threaded_electron_mc(CheckRun& run) {
  const Workjexi2& i2 = workjexi2;
  const std::int32_t v = i2.IVOK_THREADS;
  if (v != 0) {
    // The remedy depends on the request: if this build has 1 slice and the full build 16, asking
    // for 8 names the full build, and asking for 32 says that no build has that many.
    if (v > ITHREADDIM)
      run.size_error(limit_lines("ITHREADDIM", ITHREADDIM, ITHREADDIM_FULL, v),
                     "(/,/,'**** ERROR ****',/,5X,'IVOK_THREADS=',I4,' > ITHREADDIM = ',I4,' WHICH IS NOT ALLOWED.')",
                     v, ITHREADDIM);
    if (ISIZEPARAM20 != 1)
      run.size_error(full_build_lines(),
          "(/,/,'**** ERROR ****',/,5X,'ISIZEPARAM20=0 (or not equal to 1) and ','IVOK_THREADS > 0 which is not "
          "allowed.',/,5X,'Set ISIZEPARAM20=1, rewrite jexbig.mac,jexa.mac ','and recompile.')");
    if (i2.IONTHEFLY != 0)
      run.error(
          "(/,/,'**** ERROR ****',/,5X,'IONTHEFLY =',I3,' > 0, while IVOK_THREADS =',I3,'> 0',/,5X,"
          "'is not allowed. IONTHEFLY > 0 is not supported for',/,5X,'IVOK_THREADS > 0.')",
          i2.IONTHEFLY, v);
    if (i2.IST_HARM != 0)
      run.warning(
          "(/,/,'**** WARNING ****',/,5X,'IST_HARM =',I3,' > 0, while IVOK_THREADS =',I3,'> 0.',/,5X,"
          "'The IST_HARM option with IVOK_THREADS >0 has not been',/,5X,'validated. Use at your own risk.')",
          i2.IST_HARM, v);
    if (i2.ISHEATH != 0)
      run.warning(
          "(/,/,'**** WARNING ****',/,5X,'ISHEATH =',I3,' > 0, while IVOK_THREADS =',I3,'> 0.',/,5X,"
          "'The ISHEATH option with IVOK_THREADS >0 has not been',/,5X,'validated. Use at your own risk.')",
          i2.ISHEATH, v);
    if (i2.IST_ANG != 0)
      run.error(
          "(/,/,'**** ERROR ****',/,5X,'IST_ANG =',I3,' > 0, while IVOK_THREADS =',I3,'> 0',/,5X,"
          "'is not allowed. IST_ANG > 0 is not supported for',/,5X,'IVOK_THREADS > 0.')",
          i2.IST_ANG, v);
  }
}

// Gathers the idle arrays first and writes a single warning, or none if the list stays empty. It
// changes no option.
void check_unused_arrays(CheckRun& run) {
  const Workjexi2& i2 = workjexi2;
  std::vector<std::string> unused;
  if (ISIZEPARAM11 == 1 && i2.IMAXWELL == 0) unused.emplace_back("       the full-wave field (IMAXWELL = 0)");
  if (ISIZEPARAM13 == 1 && i2.IEMOM == 0) unused.emplace_back("       the electron momentum equations (IEMOM = 0)");
  if (ISIZEPARAM15 == 1 && i2.IPCMCVELO == 0)
    unused.emplace_back("       the velocity box of the plasma-chemistry Monte Carlo (IPCMCVELO = 0)");
  const std::int32_t v = i2.IVOK_THREADS;
  // With ITHREADDIM = 16, IVOK_THREADS = 4 reports slices 5 to 16, and 0 reports 1 to 16. The max
  // keeps a negative setting from giving a first slice below 1. A build with one slice has nothing
  // to report.
  if (ITHREADDIM > 1 && ITHREADDIM > v)
    unused.push_back(fformat("(7X,'slices',I3,' to',I3,' of the threaded electron push (IVOK_THREADS =',I3,')')",
                             std::max(v, 0) + 1, ITHREADDIM, v));
  if (unused.empty()) return;
  std::vector<std::string> lines{"", "", "****WARNING****",
                                 "     This build carries arrays that the run does not use; they take memory,",
                                 "     nothing else (the default build has them at size one):"};
  lines.insert(lines.end(), unused.begin(), unused.end());
  run.emit(Sink::ReportFirst, false, std::move(lines));
}

// Applies to ITEMP_LOCKSTEP = 1 and -1; other values leave the group at once. Both need the same
// number of steps and the same step length for the gas and ion temperatures.
void check_temperature_lockstep(CheckRun& run) {
  const Workjexi2& i2 = workjexi2;
  if (std::abs(i2.ITEMP_LOCKSTEP) != 1) return;
  const Workjexd1& d1 = workjexd1;
  if (i2.IERG != i2.NERG)
    run.error(
        "(/,/,'**** ERROR ****',/,5X,'ITEMP_LOCKSTEP =',I2,' while NERG =',I4,/,5X,'and IERG =',I4,"
        "'. FOR IABS(ITEMP_LOCKSTEP)=1,',/,5X,'you must have NERG=IERG.')",
        i2.ITEMP_LOCKSTEP, i2.NERG, i2.IERG);
  // An exact comparison: the two steps must be the same number, and a nearly equal pair is
  // refused.
  if (d1.DT_TGAS != d1.DT_TION)
    run.error(
        "(/,/,'**** ERROR ****',/,5X,'ITEMP_LOCKSTEP=',I2,' while DT_TGAS =',1PE11.3,' s',/,5X,'and DT_TION =',"
        "1PE11.3,' s. For',/,5X,'IABS(ITEMP_LOCKSTEP)=1, must have DT_TGAS=DT_TION.')",
        i2.ITEMP_LOCKSTEP, d1.DT_TGAS, d1.DT_TION);
  // Only -1 has this extra condition. A DT_TGAS equal to DTPOS is refused too.
  if (i2.ITEMP_LOCKSTEP == -1 && d1.DT_TGAS >= static_cast<double>(workjexr5.DTPOS))
    run.error(
        "(/,/,'**** ERROR ****',/,5X,'ITEMP_LOCKSTEP= -1 while DT_TGAS =',1PE11.3,' s',/,5X,'> DTPOS =',1PE11.3,"
        "' s. For',/,5X,'ITEMP_LOCKSTEP = -1, must have DT_TGAS < DTPOS.')",
        d1.DT_TGAS, workjexr5.DTPOS);
}

// Because IMOM_NMOM must be 1 here, an aerosol run also has to meet the conditions that
// check_momentum_and_regions ties to that option, such as ICYCLEFAC = 1.
void check_aerosol(CheckRun& run) {
  const Workjexi2& i2 = workjexi2;
  if (i2.IAEROSOL <= 0) return;
  if (i2.IMOM_NMOM != 1) run.error("(/,/,5X,'***** ERROR: For IAEROSOL > 0, you must have IMOM_NMOM=1.')");
  if (i2.IREGIONS > 1) run.error("(/,/,5X,'***** ERROR: For IAEROSOL > 0, you must have IREGIONS=1.')");
}

namespace {

// Ion pumping needs the fluid flow with pump ports and the drift-diffusion
// ions with momentum, and none of the field or electron models that bypass it.
const CheckRule kIonPumpingRules[] = {
    {true, [] { return workjexi4.IFLOW != 3 && workjexi4.IFLOW != 4; },
     [] {
       // The text is a function that apply_rules calls only once the rule applies, so it prints
       // the value at that moment. The null last member means that the rule reports and corrects
       // nothing.
       return format_lines("(/,5X,'**** ERROR: For IPUMPFLOW_ION=1, IFLOW must be 3 or 4:',' IFLOW =',I3,'.')",
                           workjexi4.IFLOW);
     },
     nullptr},
    {true, [] { return workjexi2.ISHEATH != 0; },
     [] {
       // The test is for any non-zero value, so a negative setting is refused as well.
       return format_lines("(/,5X,'**** ERROR: For IPUMPFLOW_ION=1, ISHEATH must be 0:',' ISHEATH =',I3,'.')",
                           workjexi2.ISHEATH);
     },
     nullptr},
    {true, [] { return workjexi2.IMAXWELL != 0; },
     [] {
       return format_lines("(/,5X,'**** ERROR: For IPUMPFLOW_ION=1, IMAXWELL must be 0:',' IMAXWELL =',I3,'.')",
                           workjexi2.IMAXWELL);
     },
     nullptr},
    {true, [] { return workjexi2.IEMOM != 0; },
     [] {
       return format_lines("(/,5X,'**** ERROR: For IPUMPFLOW_ION=1, IEMOM must be 0:',' IEMOM =',I3,'.')",
                           workjexi2.IEMOM);
     },
     nullptr},
    {true, [] { return workjexi4.IEIMPLICIT != 0; },
     [] {
       return format_lines("(/,5X,'**** ERROR: For IPUMPFLOW_ION=1, IEIMPLICIT must be 0:',' IEIMPLICIT =',I3,'.')",
                           workjexi4.IEIMPLICIT);
     },
     nullptr},
    {true, [] { return workjexi2.IMOM_NMOM == 0; },
     [] { return format_lines("(/,5X,'**** ERROR: For IPUMPFLOW_ION=1, IMOM_NMOM must be > 0:',' IMOM_NMOM=0.')"); },
     nullptr},
    {true, [] { return workjexi2.IMOM == 0; },
     [] { return format_lines("(/,5X,'**** ERROR: For IPUMPFLOW_ION=1, IMOM must be > 0:',' IMOM=0.')"); }, nullptr},
};

}  // namespace

// After the table of option rules, each named outlet is checked as a material: it must be among
// the dielectrics, and a noticeable conductivity brings a warning.
void check_ion_pumping(CheckRun& run) {
  if (workjexi2.IPUMPFLOW_ION != 1) return;
  apply_rules(run, kIonPumpingRules);
  const Workjexc3& c3 = workjexc3;
  const int idie = list_bound(workjexi3.IDIE, 16);
  for (int k = 1; k <= 5; ++k) {
    const FString<1>& outlet = c3.COUTLET(k);
    if (outlet == " ") continue;
    bool dielectric = false;
    // Stops at the first match, so dielectric stays true once it is set.
    for (int j = 1; j <= idie && !dielectric; ++j) dielectric = c3.CDIE(j) == outlet;
    if (workjexi3.IDIE < 1 || !dielectric) {
      run.error("(/,5X,'**** ERROR: For IPUMPFLOW_ION=1, outlet ',A1,/,'     is not on the list of dielectrics.',/)",
                outlet);
      // An outlet that is not a dielectric gets this error alone; its conductivity is not looked
      // at.
      continue;
    }
    // Goes through the whole list, so a material entered twice can warn twice. A CONDM of 1.0E-8
    // warns, while 1.0E-12 passes.
    for (int j = 1; j <= list_bound(workjexi2.ICONDM, 16); ++j)
      if (c3.CCONDM(j) == outlet && workjexr7.CONDM(j) > 1.0E-10f)
        run.warning(
            "(/,5X,'**** WARNING: For IPUMPFLOW_ION=1, outlet material ',A1,/,5X,'    has a conductivity of ',1PE10.2,"
            "' > 1.E-10 /ohm-cm.',/,5X,'    Pump materials should have negligible conductivities.',/)",
            outlet, workjexr7.CONDM(j));
  }
}

// Only the first place in CHNGSPEC is looked at; DU further down the list does not satisfy the
// rule.
void check_mass_changing(CheckRun& run) {
  const Workjexi2& i2 = workjexi2;
  if (i2.IMASSRXN == 1 && i2.IDTS > 0 && !(workjexc5.CHNGSPEC(1) == "DU"))
    run.error(
        "(/,5X,'**** ERROR ****',/,5X,'With IMASSRXN=1 and IDTS=1, the DU species',/,5X,"
        "'must be the first species in the CHNGSPEC list.')");
}

// Any non-zero ISURF needs the arrays, a negative one included.
void check_surface_kinetics(CheckRun& run) {
  if (workjexi2.ISURF != 0 && ISIZEPARAM21 != 1)
    run.size_error(full_build_lines(),
        "(/,/,'**** ERROR ****',/,5X,'ISIZEPARAM21=0 (or not equal to 1) and ','ISURF > 0 which is not allowed.',/,"
        "5X,'Set ISIZEPARAM21=1, rewrite jexbig.mac,jexa.mac ','and recompile.')");
}

// The tests are independent, so one pass lists each conflict of the low-frequency mode. Only the
// IPCMC = 0 case is a warning, as its cost is unused memory.
void check_low_frequency(CheckRun& run) {
  const Workjexi2& i2 = workjexi2;
  if (i2.IFREQ_LF != 1) return;
  if (ISIZEPARAM22 != 1)
    run.size_error(full_build_lines(),
        "(/,/,'**** ERROR ****',/,5X,'ISIZEPARAM22=0 (or not equal to 1) and ','IFREQ_LF = 1 which is not allowed.',"
        "/,5X,'Set ISIZEPARAM22=1, rewrite jexbig.mac,jexa.mac ','and recompile.')");
  if (i2.IPCMC == 0)
    run.warning(
        "(/,/,'**** WARNING ****',/,5X,'IFREQ_LF = 1 but IPCMC = 0, which results in ',/,5X,"
        "'large arrays that are not used.')");
  if (i2.IPCMC_START != 0)
    run.error(
        "(/,/,'**** ERROR ****',/,5X,'IFREQ_LF = 1 while IPCMC_START > 0 which is ',/,5X,"
        "'not allowed.  IFREQ_LF option can only be used',/,5X,'with PCMC on last iteration.')");
  // ITRF_LF equal to ITDIM_LF still fits. The remedy does not point to the full build, since this
  // limit is the same there.
  if (i2.ITRF_LF > ITDIM_LF)
    run.size_error(same_limit_lines("ITDIM_LF", ITDIM_LF, i2.ITRF_LF),
        "(/,/,'**** ERROR ****',/,5X,'ITRF_LF = ',I4,' > ITDIM_LF = ',I4,/,5X,"
        "'which is not allowed. Increase ITDIM_LF.')",
        i2.ITRF_LF, ITDIM_LF);
  if (i2.ISHEATH > 0)
    run.error(
        "(/,/,'**** ERROR ****',/,5X,'IFREQ_LF = 1 and ISHEATH > 0 which is not',/,5X,"
        "'allowed. With IFREQ_LF=1, must have ISHEATH=0.')");
  // Only 0 is refused: a negative IRIE passes here, although check_custom_waveforms skips its
  // tests for it.
  if (i2.IRIE == 0)
    run.error(
        "(/,/,'**** ERROR ****',/,5X,'IFREQ_LF = 1 and IRIE = 0 which is not',/,5X,"
        "'allowed. With IFREQ_LF=1, must have IABS(IRIE) > 0.')");
  if (workiivok2.IIVOK_ITER != 0)
    run.error(
        "(/,/,'**** ERROR ****',/,5X,'IFREQ_LF = 1 and IIVOK_ITER > 0 which is not',/,5X,"
        "'allowed. With IFREQ_LF=1, must have IIVOK = 0.')");
}

}  // namespace duvo
