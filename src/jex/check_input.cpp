// The frame of the option checks: entry, the neutral-gas-only override, the
// order of the rule groups, the end steps and the stop after errors.
#include "jex/check_input.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/errors.h"
#include "common/messages.h"
#include "common/units.h"
#include "common/test_seams.h"
#include "jex/check_rules.h"
#include "jexbig.h"
#include "workcon.h"
#include "workcs.h"
#include "workiivok.h"
#include "workjexc1.h"
#include "workjexc3.h"
#include "workjexd1.h"
#include "workjexd2.h"
#include "workjexi1.h"
#include "workjexi10.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr5.h"

namespace duvo {

// Drives the option checks of a run over the option values held in global blocks such as
// workjexi2. check_input opens the message stage and calls run_option_checks, which passes one
// CheckRun through the rule groups and collects their messages and the error flag in one outcome.
// Groups may correct the shared blocks as well as read them, so a later group sees what an earlier
// one changed and the order is part of the result. An error only sets the flag, which lets one
// pass report several problems before check_input stops the run.
void CheckRun::emit(Sink sink, bool is_error, std::vector<std::string> lines) {
  message(sink, std::span<const std::string>(lines));
  if (is_error) outcome_.error = true;
  // The move empties lines, so it has to come after the message is written.
  outcome_.messages.push_back(CheckMessage{sink, is_error, std::move(lines)});
}

// Rules are tested one at a time, so a correction made by one is in force when the next one's
// applies() runs. Reordering a table can change which messages appear.
void apply_rules(CheckRun& run, std::span<const CheckRule> rules) {
  for (const CheckRule& r : rules) {
    if (!r.applies()) continue;
    // The text is built before the correction runs, so it can still show the refused value.
    run.emit(Sink::ReportFirst, r.is_error, r.text());
    if (r.correct) r.correct();
  }
}

// Only reports: array sizes are fixed when the program is compiled, so there is nothing to correct
// at run time.
void apply_size_switch_rules(CheckRun& run, std::span<const SizeSwitchRule> rules) {
  for (const SizeSwitchRule& r : rules)
    if (r.needs() && r.isizeparam != 1) run.size_error(full_build_lines(), r.layout);
}

std::vector<std::string> full_build_lines() {
  return {"     The full build of this project has these arrays: cmake --preset full"};
}

namespace {
// The lines for a limit no build has: `builds` says which builds have what.
std::vector<std::string> no_build_lines(std::string_view name, long long needed, const std::string& builds) {
  return {"     No build of this project has " + std::string(name) + " >= " + std::to_string(needed) + " (" + builds + ");",
          "     a larger limit needs an edit of src/include/jexbig.h.in and a rebuild."};
}
}  // namespace

// Picks the remedy for a count that the caller has already found too large for this build. With
// here = 16 and full = 64 in a smaller build, needed = 40 names the full build, while needed = 100
// gets the no-build lines with "the full build has 64". If here is 64 as well, they say "every
// build has 64".
std::vector<std::string> limit_lines(std::string_view name, int here, int full, long long needed) {
  if (!kFullSize && full >= needed)
    return {"     The full build of this project has " + std::string(name) + " = " + std::to_string(full) +
            ": cmake --preset full"};
  // The full build knows its own sizes only: there a limit of its own size
  // is the full build's (a limit that every build shares comes through
  // same_limit_lines).
  return no_build_lines(name, needed,
                        (!kFullSize && here == full ? "every build has " : "the full build has ") + std::to_string(full));
}

std::vector<std::string> same_limit_lines(std::string_view name, int limit, long long needed) {
  return no_build_lines(name, needed, "every build has " + std::to_string(limit));
}

// Puts the remedy after the last line that has text, so that blank lines closing the block stay at
// its end. For the lines "", "ERROR", "text", "" it goes between "text" and the final empty line;
// if no line has text, it goes to the front.
std::vector<std::string> with_remedy(std::vector<std::string> lines, const std::vector<std::string>& remedy) {
  auto at = lines.end();
  while (at != lines.begin() && (at - 1)->find_first_not_of(' ') == std::string::npos) --at;
  lines.insert(at, remedy.begin(), remedy.end());
  return lines;
}

bool mesh_has_material(const FString<1>& code) {
  for (int k = 1; k <= list_bound(workjexi3.IMATS, IMATERIALDIM); ++k)
    if (workjexc3.CMATSA(k) == code) return true;
  return false;
}

// Looks up each code on its own, so a code listed twice is reported twice. The mesh codes are
// joined once before the loop, as in " A B C", and the same text closes each message.
void refuse_materials_not_in_mesh(CheckRun& run, std::string_view key, const FArray<FString<1>, 1, 16>& codes,
                                  int entries, std::string_view lost) {
  if (entries > 16) return;  // the count itself is refused
  std::string materials;
  for (int k = 1; k <= list_bound(workjexi3.IMATS, IMATERIALDIM); ++k)
    (materials += ' ') += workjexc3.CMATSA(k).view();
  for (int k = 1; k <= list_bound(entries, 16); ++k) {
    const FString<1>& code = codes(k);
    if (mesh_has_material(code)) continue;
    run.error("(/,/,'**** ERROR ****',/,5X,A,'(',I2,') = \"',A,'\" which is not a material of the mesh:',/,5X,A,'.',/,"
              "5X,'The materials of zoneplan.out are:',A)",
              key, k, code.is_unset() ? std::string_view(" ") : code.view(), lost, materials);
  }
}

bool mechanism_has_species(const SpeciesName& name) {
  for (int s = 1; s <= list_bound(workjexi4.ISNUM, ISPECDIM); ++s)
    if (workjexc1.SPNAME(s) == name) return true;
  return false;
}

namespace {

// A run of the neutral gas alone: every plasma module off, the plasma
// settings pinned, and the fluid time step tied to the position step.
void neutral_gas_only() {
  Workjexi2& i2 = workjexi2;
  Workjexi4& i4 = workjexi4;
  // These are cleared before the groups that follow entry, so those groups test the pinned values
  // and not the deck's. A new plasma switch that must be off in such a run has to be added here.
  for (std::int32_t* p : {&i2.ITARSEL, &i2.ITARSEL_TENSOR, &i2.IMICW, &i2.IRIE, &i2.IMAXWELL, &i2.IBFIELD,
                          &i2.IMAGNETRON, &i2.ISPUTTER, &i2.IDSMC, &i2.IDSMC_SPUTTER, &i2.ILOOKINIT, &i2.ITEVOK,
                          &i2.ITE_ITARSEL_TIMED, &i2.IBOLTZ, &i2.IERG, &i2.IMOM, &i2.IMOM_NMOM, &i2.ISHEATH,
                          &i2.ISHEATHHEAT, &i2.ITHINSHEATH, &i2.IJEVOK, &i2.IJEVOK_AVE, &i2.ISTOCH, &i2.ISTOCH_AVE,
                          &i2.ICROSS, &i2.IBF, &i2.ILANDAU, &i2.ISPARSE, &i2.IEF_STATIC, &i2.IVOK_TENSOR, &i2.IEBEAM,
                          &i2.ISECONDARY, &i2.IEBTHERFIELD, &i2.IMWSOURCE, &i2.IWMAXWELL, &i2.IWVOK, &i2.IWVOKOUT,
                          &i2.IWBOLTZ, &i4.IVOK, &i4.IRFPOW, &i4.IRFPOW_END, &i4.ICIRCUIT, &i4.ICONDUCTION, &i4.IAMBI,
                          &i4.IAMBI1, &i4.IWSPECTRUM, &i4.IRECFIELDS, &i4.IRESSHEATH, &i4.IAVETE, &i4.IPOISSON_SPARSE,
                          &i4.IEIMPLICIT, &i4.IDISPCUR, &i4.ITAFI, &workcsi1.ICIR, &workcsi1.IWCIRCUIT,
                          &workiivok2.IIVOK_ITER})
    *p = 0;
  for (int m = 1; m <= 16; ++m) workjexd2.BIAS0(m) = 0.0;

  i2.IKINETICS = 1;
  i2.NMOM = 1;
  i4.ICYCLEFAC = 1;
  i4.ITAVEK = 1;
  i4.ICHECKFAC = 1;
  i2.ITRF = 10;
  // The smallest non-zero IACCELN that check_acceleration_start can accept, since it raises
  // IACCELN_START to at least 2.
  i4.IACCELN = 2;
  workjexr4.XNEINIT = 1.0f;
  for (int r = 1; r <= IREGIONDIM; ++r) workjexr2.TION(r) = 1.0f;
  workjexd2.FACD = 1.0;
  workjexr5.XMULTDTN = 1.0f;
  for (int m = 1; m <= 16; ++m) {
    workjexr5.CAPMIN(m) = 1.0f;
    workjexr5.CAPMAX(m) = 1.0f;
  }
  workjexr5.PWRNORM(1) = 1.0E-20f;
  workjexr5.PWRNORM(2) = 1.0E-20f;
  // Electrons at the gas temperature (kelvin to electronvolt).
  workjexr4.TE = workjexr2.TGAS(1) / 11600.0f;
  // Equal limits leave a single permitted value: TGAS(1) = 300 gives about 0.0259 for all three.
  workjexr2.TELOWERLIM = workjexr4.TE;
  workjexr2.TEUPPERLIM = workjexr4.TE;
  const float dtpos = workjexr5.DTPOS;
  const float rffac = workjexr5.RFFAC;
  workjexd2.DTKINMAX = static_cast<double>(dtpos / rffac);
  if (i4.IACCEL == 0) {
    // About half of RFFAC, cut to a whole number from 1 to 10: RFFAC = 5 gives 2.5025 and so 2,
    // while RFFAC = 1 gives 0.5005, which is cut to 0 and raised to 1. The test against 10 comes
    // before the cast, so a huge value is not converted to an integer. With IACCEL other than 0,
    // NUMGUESS keeps its value.
    const float guesses = 0.5005f * rffac;
    i4.NUMGUESS = guesses >= 10.0f ? 10 : std::max(static_cast<std::int32_t>(guesses), std::int32_t{1});
  }
  // A pseudo frequency for which NUMGUESS cycles fill half a position step.
  workjexd1.FREQ = static_cast<double>(2.0f * static_cast<float>(i4.NUMGUESS) / dtpos);
  // Needs the new FREQ as its divisor. NUMGUESS = 2 and DTPOS = 1.0E-6 give FREQ = 4.0E6 and
  // TGUESS = 5.0E-7, half of DTPOS.
  workjexr5.TGUESS = static_cast<float>(static_cast<double>(i4.NUMGUESS) / workjexd1.FREQ);
}

// Moves the sign of FREQ into IFREQ_NEG and goes on with the magnitude. This must precede
// neutral_gas_only, which replaces FREQ; check_frequencies has run by then and saw the signed
// value.
void entry() {
  Workjexi2& i2 = workjexi2;
  if (workjexd1.FREQ < 0.0) {
    workjexd1.FREQ = std::abs(workjexd1.FREQ);
    i2.IFREQ_NEG = 1;
  } else {
    i2.IFREQ_NEG = 0;
  }
  if (i2.INOPLASMA == 1) neutral_gas_only();
  // IREGIONS may be negative, hence the absolute value: -3 saves regions 1 to 3.
  for (int r = 1; r <= list_bound(std::abs(i2.IREGIONS), IREGIONDIM); ++r) {
    workjexr2.TGAS_SAVED(r) = workjexr2.TGAS(r);
    workjexr2.PRES_SAVED(r) = workjexr2.PRES(r);
  }
}

// Comes after the last rule group, so the groups see the movie switches and restart counts before
// these changes. An IRESTART_ITERS of 0 or less becomes 1 and gives a count of 0; 5 gives 4.
void end_steps() {
  Workjexi2& i2 = workjexi2;
  if (i2.IRESTART == 1) {
    // A restarted run appends to the movie files of the run it continues.
    for (std::int32_t* p : {&i2.IMOVIE_JEX, &i2.IMOVIE_START, &i2.IMOVIE_TEC1D})
      if (*p == 1) *p = 2;
  }
  i2.IRESTART_ITERS = std::max(i2.IRESTART_ITERS, std::int32_t{1});
  i2.IRESTART_COUNT = i2.IRESTART_ITERS - 1;
}

}  // namespace

CheckOutcome run_option_checks(std::int32_t IHVSFLAG) {
  CheckRun run;
  // Comparisons with NaN are false, so later range tests could pass over such a value. The pass
  // ends here, with neither entry nor end_steps run.
  if (!check_finite_options(run)) return run.take();
  check_frequencies(run);
  entry();
  check_not_negative(run);
  check_kinetics_span(run);
  check_counts_and_ranges(run);

  check_field_solvers(run);
  check_electron_mc_options(run);
  check_run_settings(run);
  check_species_lists(run, IHVSFLAG);
  check_photon_beam(run);
  check_cross_terms_and_bins(run);
  check_microwave(run);
  check_static_field(run);
  check_sputtering(run);
  check_rf_power_normalisation(run);
  check_itavek(run);
  check_controller(run);

  check_wafer(run);
  check_statistics_switches(run);
  check_pcmc(run);
  check_electron_mc_statistics(run);

  check_radiation_transport(run);
  check_sparse_solver(run);
  check_ion_mc(run);
  check_recorded_iterations(run);
  check_movies(run);
  check_implicit_electrons(run);
  check_sheath_heating(run);
  check_nozzles_and_pumps(run);

  check_coil_circuits(run);
  check_coil_pulse(run);
  check_power_and_substeps(run);
  check_full_wave(run);
  check_beam_particles(run);
  check_electron_particles(run);
  check_external_circuit(run);
  check_dsmc(run);
  check_neutral_window(run);
  check_electron_momentum(run);
  check_beam_bulk(run);

  check_materials_in_mesh(run);
  check_custom_waveforms(run);
  check_velocity_sampling(run);
  check_acceleration_start(run);
  check_threads_and_multigrid(run);
  check_eimpact_count(run, species_table_process_count);
  check_momentum_and_regions(run);
  check_tabulated_rates(run);
  check_pressure_sensor(run);
  check_prescribed_flow(run);
  check_node_lists(run);
  check_material_temperatures(run);
  check_threaded_electron_mc(run);
  check_temperature_lockstep(run);
  check_aerosol(run);
  check_ion_pumping(run);
  check_mass_changing(run);
  check_surface_kinetics(run);
  check_low_frequency(run);
  // Has to follow check_velocity_sampling, which may set IPCMCVELO to 0, because it reports on the
  // value finally in force.
  check_unused_arrays(run);

  end_steps();
  return run.take();
}

// Uses only the error flag, as the messages were written when they arose. With warnings alone it
// returns, and the run goes on with the corrected options.
void check_input(std::int32_t& IHVSFLAG) {
  trace_call("check_input");
  begin_message_stage();
  const CheckOutcome outcome = run_option_checks(IHVSFLAG);
  if (outcome.error) {
    // Every message is written; the report is kept and the run ends.
    if (unit_is_open(kReportUnit)) close_unit(kReportUnit);
    error_stop();
  }
}

// ---------------------------------------------------------------------------
// Counts that drive loops over fixed lists, and values that would divide by
// zero or index outside a list later in the run.

namespace {

// Pairs a count with the size of its list. The count and its condition are functions, so they read
// the option blocks when the check runs, after entry may have reset some of them.
struct CountLimit {
  std::string_view name;
  std::int32_t (*count)();
  // False leaves the count untested: IMWSOURCE = 20 is accepted while IMICW is not 1.
  bool (*used)();
  int limit;
  std::string_view limit_name;
};

constexpr std::string_view kCountLayout =
    "(/,/,'**** ERROR ****',/,5X,A,' =',I11,' > ',A,' =',I6,' WHICH IS NOT ALLOWED.',/,5X,"
    "'The list it counts has only ',I6,' entries.')";

// The per-material lists of the deck hold IMATERIALDIM entries, the circuit
// legs 16, the foreign-species lists 25 and 10, the sputter lists ISPUTSPECDIM.
const CountLimit kCountLimits[] = {
    {"IMETALS", [] { return workjexi2.IMETALS; }, [] { return true; }, IMATERIALDIM, "IMATERIALDIM"},
    {"ICOILS", [] { return workjexi2.ICOILS; }, [] { return true; }, IMATERIALDIM, "IMATERIALDIM"},
    {"IDIE", [] { return workjexi3.IDIE; }, [] { return true; }, IMATERIALDIM, "IMATERIALDIM"},
    {"IEPSM", [] { return workjexi2.IEPSM; }, [] { return true; }, IMATERIALDIM, "IMATERIALDIM"},
    {"ICONDM", [] { return workjexi2.ICONDM; }, [] { return true; }, IMATERIALDIM, "IMATERIALDIM"},
    {"IXMU", [] { return workjexi2.IXMU; }, [] { return true; }, IMATERIALDIM, "IMATERIALDIM"},
    {"IFARADAY", [] { return workjexi3.IFARADAY; }, [] { return true; }, IMATERIALDIM, "IMATERIALDIM"},
    {"ITMAT", [] { return workjexi2.ITMAT; }, [] { return true; }, IMATERIALDIM, "IMATERIALDIM"},
    {"INOSHEATHHEAT_VOK", [] { return workjexi2.INOSHEATHHEAT_VOK; }, [] { return true; }, IMATERIALDIM,
     "IMATERIALDIM"},
    {"NLEGS", [] { return workcsi1.NLEGS; }, [] { return true; }, 16, "legs of DATAIN_CIRCUIT"},
    {"IEBEAM", [] { return workjexi2.IEBEAM; }, [] { return true; }, 16, "CEBEAM entries"},
    {"IEBTHERFIELD", [] { return workjexi2.IEBTHERFIELD; }, [] { return true; }, 16, "CEBTHERFIELD entries"},
    {"IMWSOURCE", [] { return workjexi2.IMWSOURCE; }, [] { return workjexi2.IMICW == 1; }, 16, "CMWSOURCE entries"},
    {"IMAGM", [] { return workjexi2.IMAGM; }, [] { return workjexi2.IBFIELD == 1; }, 16, "CMAGM entries"},
    {"ISPUTSPECS", [] { return workjexi2.ISPUTSPECS; }, [] { return workjexi2.ISPUTTER > 0; }, ISPUTSPECDIM,
     "ISPUTSPECDIM"},
    {"IFOREIGN", [] { return workjexi10.IFOREIGN; }, [] { return workjexi10.IRADTRANS > 0; }, 25,
     "FOREIGNSPECIES entries"},
    {"IFOREIGN_ABSORB", [] { return workjexi10.IFOREIGN_ABSORB; }, [] { return workjexi10.IRADTRANS > 0; }, 10,
     "FOREIGNSPECIES_ABSORB entries"},
};

}  // namespace

// Reports bad counts but leaves them unchanged, so the groups that follow still meet them and must
// bound their own loops. NLEGS = 16 passes and NLEGS = 17 is refused.
void check_counts_and_ranges(CheckRun& run) {
  for (const CountLimit& c : kCountLimits) {
    if (!c.used()) continue;
    if (c.count() > c.limit) run.error(kCountLayout, c.name, c.count(), c.limit_name, c.limit, c.limit);
    if (c.count() < 0)
      run.error("(/,/,'**** ERROR ****',/,5X,A,' =',I11,' WHICH IS NOT ALLOWED.',/,5X,'A count must not be negative.')",
                c.name, c.count());
  }

  const Workjexi2& i2 = workjexi2;
  // With IMETALS = 3, the values 0 to 3 pass. The bound keeps an oversized IMETALS, already
  // refused above, from widening the range.
  if (i2.IVDC_ELEC < 0 || i2.IVDC_ELEC > list_bound(i2.IMETALS, IMATERIALDIM))
    run.error(
        "(/,/,'**** ERROR ****',/,5X,'IVDC_ELEC =',I11,' which is not a metal.',/,5X,"
        "'IVDC_ELEC must be 0 (no DC electrode) or a metal number 1 to IMETALS =',I3,'.')",
        i2.IVDC_ELEC, i2.IMETALS);
  if (i2.IXZ != 0 && i2.IXZ != 1)
    run.error(
        "(/,/,'**** ERROR ****',/,5X,'IXZ =',I11,' which is not allowed.',/,5X,"
        "'Permitted values are only 0 (cylindrical) or 1 (Cartesian).')",
        i2.IXZ);
  if (i2.IWJEX < -1)
    run.error(
        "(/,/,'**** ERROR ****',/,5X,'IWJEX =',I11,' which is not allowed.',/,5X,"
        "'IWJEX is the first iteration that writes jex.pdt: 0 (never), -1 (the last) or a positive',/,5X,"
        "'iteration.')",
        i2.IWJEX);
  if (i2.ITRF == 0)
    run.error(
        "(/,/,'**** ERROR ****',/,5X,'ITRF = 0 which is not allowed: the RF cycle is ',"
        "'divided into ITRF parts.',/,5X,'Set ITRF > 0.')");
  if (i2.IRESTART < -1 || i2.IRESTART > 1)
    run.error(
        "(/,/,'**** ERROR ****',/,5X,'IRESTART =',I11,' which is not allowed.',/,5X,"
        "'Permitted values are only -1 (no restart file), 0 (a fresh start) or 1 (a restart).')",
        i2.IRESTART);
  const std::int32_t omp = workjexi4.IPARALLEL_OPENMP;
  if (omp != 0 && omp != 1 && omp != -1)
    run.error(
        "(/,/,'**** ERROR ****',/,5X,'IPARALLEL_OPENMP =',I11,' which is not allowed.',/,5X,"
        "'Permitted values are only -1, 0 or 1.')",
        omp);
  if (workjexi1.IRBINS < 2 || workjexi1.IZBINS < 2)
    run.error(
        "(/,/,'**** ERROR ****',/,5X,'IRBINS =',I4,' and IZBINS =',I4,' in zoneplan.out.',/,5X,"
        "'The plasma zone must span at least 2 vertices in each direction.')",
        workjexi1.IRBINS, workjexi1.IZBINS);
}

}  // namespace duvo
