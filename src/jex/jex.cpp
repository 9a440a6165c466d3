// The main program: start-up, set-up and end of a run.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/fpmode.h"
#include "common/messages.h"
#include "common/threads.h"
#include "common/timer.h"
#include "common/units.h"
#include "jex/check_input.h"
#include "jex/geometry.h"
#include "jex/iteration_loop.h"
#include "jex/jex_main.h"
#include "jex/readmesh.h"
#include "jex/siftit.h"
#include "jex/table_reactions_check.h"
#include "jex/wall_returns.h"
#include "jex/species_exclusion.h"
#include "jex/stand_ins.h"
#include "services/vavuzeror.h"
#include "cf/potential.h"
#include "chem/aerosol_subs.h"
#include "heavy_mc/location.h"
#include "heavy_mc/velocity_box.h"
#include "kin/kinetics.h"
#include "surf/surf.h"
#include "surface/surface.h"
#include "workcon.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr1.h"

namespace duvo {

namespace {

constexpr int kMechanismUnit = 20;
constexpr int kExcludeUnit = 11;
constexpr int kExcludedMechanismUnit = 50;
constexpr int kFluidHistoryUnit = 4;  // kin.pdt, opened by the fluid module

// The report is closed after set-up; lines written after that (a run without
// iterations, the surface-only pass) go to it reopened for appending.
void reopen_report() {
  if (!unit_is_open(kReportUnit)) open_unit(kReportUnit, "jex.out", FileStatus::Old, FileForm::Formatted, FilePosition::Append);
}

// Read the species and reaction mechanism, from jex.dat or from the copy
// rewritten without the excluded species.
bool excluded_mechanism_made = false;  // jex_exc.dat created by this run

bool mechanism_read() { return std::abs(workjexi4.IVOK) == 1 || workjexi2.IKINETICS == 1; }

void read_mechanism() {
  JexMain& m = jexmain;
  if (workjexi2.IEXCLUDE == 1) {
    m.IUEXC = kExcludeUnit;
    m.IUSIFT = kMechanismUnit;
    m.IUEXC_DAT = kExcludedMechanismUnit;
    open_unit(kExcludedMechanismUnit, "jex_exc.dat", FileStatus::New);
    excluded_mechanism_made = true;
    open_input(kExcludeUnit, "jex.exc");
    rewind_unit(kMechanismUnit);
    rewind_unit(kExcludedMechanismUnit);
    rewind_unit(kExcludeUnit);
    siftit_shuffle_dat(m.IUSIFT);
    rewind_unit(kMechanismUnit);
    shuffle_dat(m.IUEXC, m.IUEXC_DAT, m.IUSIFT);
    close_unit(kMechanismUnit);
    close_unit(kExcludeUnit);
    m.IUSIFT = kExcludedMechanismUnit;
    rewind_unit(kExcludedMechanismUnit);
  } else {
    m.IUSIFT = kMechanismUnit;
  }
  siftit(m.IUSIFT, m.IHVSFLAG);
  close_unit(m.IUSIFT);
}

// The options that the look-at-initial-conditions mode changes: one
// iteration with output and no module that would need the solvers.
void look_at_initial_conditions_options() {
  Workjexi2& i2 = workjexi2;
  i2.ITERATIONS = 1;
  if (i2.IWJEX != 0) i2.IWJEX = 1;
  if (i2.ITECPLOT != 0) i2.ITECPLOT = 1;
  i2.ISURFACE = 0;
  i2.IPCMC = 0;
  i2.ISECONDARY = 0;
  i2.IEBEAM = 0;
  i2.IEBTHERFIELD = 0;
  workjexi4.IMOVIE = 0;
  i2.IMOVIE_JEX = 0;
  i2.IMOVIE_TEC1D = 0;
}

// Look at the initial conditions only: the kinetics is set up here because
// it will not run.
void look_at_initial_conditions() {
  look_at_initial_conditions_options();
  valint(workjexr1.DENS);
}

// The deck's ITERATIONS counts one controller case; the run holds them all
// plus the first case's lead-in.
void controller_schedule() {
  Workjexi2& i2 = workjexi2;
  i2.ITERATIONS = workconi1.ICONTROL_CASES * i2.ITERATIONS + workconi1.ITERATIONS_FIRST;
  if (i2.IWJEX > i2.ITERATIONS || i2.IWJEX == -1) i2.IWJEX = i2.ITERATIONS;
  if (i2.ITECPLOT == -1) i2.ITECPLOT = i2.ITERATIONS;
  if (i2.ITECPLOT != 0 && i2.IWJEX > i2.ITECPLOT) i2.IWJEX = i2.ITECPLOT;
  if (i2.IWJEX == 0) i2.IWJEX = i2.ITECPLOT;
  if (i2.IWJEX == 0 && i2.ITECPLOT == 0) i2.IWJEX = 1;
}

// The controller runs every case to its end: it never stops on convergence.
void controller_setup() {
  controller_schedule();
  jexmain.ICONTROL_CASE = 1;
  jexmain.ICONTROL_ITERS = 1 - workconi1.ITERATIONS_FIRST;
  jexmain.CONVERGE = 1.0E-30f;
}

// The options that the set-up changes before the loop, as they stand after
// the deck (for the start-up check of the files the loop will create).
struct RunSchedule {
  std::int32_t ITERATIONS, IWJEX, ITECPLOT, ISURFACE, IPCMC, ISECONDARY, IEBEAM, IEBTHERFIELD, IMOVIE, IMOVIE_JEX,
      IMOVIE_TEC1D;
};

RunSchedule deck_schedule() {
  const Workjexi2& i2 = workjexi2;
  return {i2.ITERATIONS, i2.IWJEX,        i2.ITECPLOT,       i2.ISURFACE,   i2.IPCMC,      i2.ISECONDARY,
          i2.IEBEAM,     i2.IEBTHERFIELD, workjexi4.IMOVIE, i2.IMOVIE_JEX, i2.IMOVIE_TEC1D};
}

void restore_schedule(const RunSchedule& s) {
  Workjexi2& i2 = workjexi2;
  i2.ITERATIONS = s.ITERATIONS;
  i2.IWJEX = s.IWJEX;
  i2.ITECPLOT = s.ITECPLOT;
  i2.ISURFACE = s.ISURFACE;
  i2.IPCMC = s.IPCMC;
  i2.ISECONDARY = s.ISECONDARY;
  i2.IEBEAM = s.IEBEAM;
  i2.IEBTHERFIELD = s.IEBTHERFIELD;
  workjexi4.IMOVIE = s.IMOVIE;
  i2.IMOVIE_JEX = s.IMOVIE_JEX;
  i2.IMOVIE_TEC1D = s.IMOVIE_TEC1D;
}

// Names every leftover file in one message, on the terminal only (a refused
// start writes no file), and stops the run; nothing when there is none.
void stop_for_leftovers(const std::vector<LeftoverFile>& found) {
  if (found.empty()) return;
  std::vector<std::string> lines{"", "**** ERROR ****",
                                 "     THE WORKING DIRECTORY HOLDS FILES OF AN EARLIER RUN THAT THIS RUN CREATES NEW:"};
  for (const LeftoverFile& f : found) lines.push_back("       " + f.file + "  (" + f.purpose + ")");
  lines.push_back("     REMOVE OR RENAME THESE FILES AND START THE RUN AGAIN.");
  lines.push_back("");
  stop_with_message(Sink::TerminalOnly, lines);
}

// Every file that this run creates new and that is already in the working
// directory, found before the run creates any file. A leftover would stop the
// run when it gets there (and the report of an earlier run must not be
// overwritten): all of them are named in one message, on the terminal only,
// since a refused start writes no file.
void refuse_leftovers() {
  std::vector<LeftoverFile> found;
  if (file_exists("jex.out")) found.push_back({"jex.out", "report of the run"});
  if (vavuzeror_leftover()) found.push_back({std::string(kVavuzerorFile), "scratch file of the species table"});
  if (mechanism_read() && workjexi2.IEXCLUDE == 1 && file_exists("jex_exc.dat"))
    found.push_back({"jex_exc.dat", "mechanism without the excluded species"});
  // The loop's files, with the schedule that the set-up will give it.
  const RunSchedule deck = deck_schedule();
  if (workjexi2.ILOOKINIT == 1) look_at_initial_conditions_options();
  if (workconi1.ICONTROL != 0) controller_schedule();
  const int LAST = workjexi2.ISURFACE < 0 ? 0 : workjexi2.ITERATIONS;
  std::vector<LeftoverFile> loop_files;
  try {
    loop_files = loop_leftover_files(LAST);
  } catch (...) {
    restore_schedule(deck);
    throw;
  }
  restore_schedule(deck);
  found.insert(found.end(), loop_files.begin(), loop_files.end());
  stop_for_leftovers(found);
}

// The files of the surface kinetics module, whose options jex_surface.dat
// gives: checked once it is read, before the run creates any file.
void refuse_surface_leftovers() {
  std::vector<LeftoverFile> found;
  const int LAST = workjexi2.ISURFACE < 0 ? 0 : workjexi2.ITERATIONS;
  for (const auto& [file, purpose] : surface_leftover_files(LAST)) found.push_back({file, purpose});
  stop_for_leftovers(found);
}

// Until the start is accepted the report is written to a scratch file: a
// refused start leaves no jex.out behind (its messages reach the terminal).
void open_pending_report() { open_unit(kReportUnit, "jex.out", FileStatus::Scratch); }

// The start is accepted: jex.out is created with what the start-up wrote.
void create_report() {
  std::FILE* pending = unit_stream(kReportUnit);
  std::fflush(pending);
  std::rewind(pending);
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pending)) > 0;) text.append(buffer, n);
  open_unit(kReportUnit, "jex.out", FileStatus::New);
  std::FILE* report = unit_stream(kReportUnit);
  if (std::fwrite(text.data(), 1, text.size(), report) != text.size())
    throw IoError("cannot write to \"jex.out\"");
  flush_unit(kReportUnit);
}

// A refused start: the files that the start-up created go again, so that
// the corrected rerun finds none of them.
void discard_startup_files() {
  if (unit_is_open(kReportUnit)) close_unit(kReportUnit);
  vavuzeror_discard_scratch();
  if (excluded_mechanism_made) {
    if (unit_is_open(kExcludedMechanismUnit)) close_unit(kExcludedMechanismUnit);
    std::remove("jex_exc.dat");
  }
  excluded_mechanism_made = false;
}

void end_of_run() {
  timer(0, jexmain.ISECS);
  const int s = jexmain.ISECS / 100;
  const int days = s / 86400;
  const int hours = (s % 86400) / 3600;
  const int mins = (s % 3600) / 60;
  const int secs = s % 60;
  reopen_report();
  // Potential solves that ended on their iteration limit: the results of
  // such a run rest on an unconverged field, which the end says with the count.
  const PotentialSolveCounts potential = potential_solve_counts();
  if (potential.unconverged > 0)
    write_fmt(kReportUnit, "(/,/,5X,A,/,5X,I10,A,I10,A,/,5X,A)", "***** WARNING *****",
              static_cast<int>(potential.unconverged), " of ", static_cast<int>(potential.solves),
              " potential solves of the run did not converge;",
              "their last iterates were used (raise ITMAX, or set IPOISSON_SPARSE = 1).");
  write_fmt(kReportUnit, "(/,/,5X,A,I2,A,I2,A,I2,A,I2,A)", "COMPUTER TIME USED: ", days, ":", hours, ":", mins, ":",
            secs, " (DAYS:HOURS:MINS:SECS)");
  close_unit(kReportUnit);
  if (unit_is_open(kFluidHistoryUnit)) close_unit(kFluidHistoryUnit);
}

}  // namespace

void jex() {
  Workjexi2& i2 = workjexi2;
  JexMain& m = jexmain;

  // Start-up. The electron pushers enter the wall hits of electrons into
  // the heavy-particle Monte Carlo's surface statistics.
  set_flush_to_zero();
  set_electron_wall_stats(electron_wall_stats, clear_electron_wall_stats);
  timer(1, m.ISECS);
  open_input(kDeckUnit, "jex.nam");
  open_input(kMechanismUnit, "jex.dat");
  open_pending_report();
  excluded_mechanism_made = false;
  try {
    rewind_unit(kDeckUnit);
    rewind_unit(kMechanismUnit);
    setdefault(m.CONVERGE);
    read_input_deck();
    refuse_leftovers();
    check_restart_input();
    readmesh();
    // Loops over a small mesh gain nothing from more threads than its
    // nodes keep busy; a start and a wait at every loop would cost more.
    set_threads_for_mesh(static_cast<long>(workjexi1.IRBINS) * workjexi1.IZBINS);
    if (mechanism_read()) {
      read_mechanism();
    } else {
      m.IUSIFT = kMechanismUnit;
    }
    i2.ISNUMW = workjexi4.ISNUM;
    check_input(m.IHVSFLAG);
    check_table_reactions();
    refuse_stand_ins();

    // Set-up of the modules that the main program sets up.
    if (i2.INODE_LIST == 1) stencils_nodelist();
    geomjex();
    if (i2.IPCMCVELO > 0) check_pcmcvelo();
    if (i2.ISURFACE != 0) {
      diag_path();
      read_sf();
      refuse_surface_leftovers();
      check_surface_restart_file();
    }
    wafer(m.TWAFER);
    if (i2.ISURF > 0) check_surf_startup();
    if (i2.IKINETICS == 1 && workjexi4.IFLOW == 1) readflow();
    if (i2.ILOOKINIT == 1) look_at_initial_conditions();
    if (i2.IAEROSOL > 0) aerosol_subs(3);
    create_report();
  } catch (const RunStop& s) {
    // A planned end inside the set-up keeps its report.
    if (s.status == 0) {
      create_report();
    } else {
      discard_startup_files();
    }
    throw;
  } catch (...) {
    discard_startup_files();
    throw;
  }
  close_unit(kReportUnit);
  if (workconi1.ICONTROL != 0) controller_setup();

  if (i2.ISURFACE < 0) {
    // Surface-only pass: one step of the surface kinetics and its plot.
    i2.ISURFACE = 1;
    i2.ITER = 1;
    i2.ITERATIONS = 2;
    i2.ITECPLOT = 1;
    surface_profiles_without_appending();
    reopen_report();
    update_wall_returns(WallReturnModel::SurfaceKinetics);
    diag_tec();
    normal_stop();
  }

  i2.IMOVIE_COUNT = i2.IMOVIE_JEX_ITERS - 1;
  i2.ITER = 1;
  if (i2.ITERATIONS > 0) run_iterations(i2.ITERATIONS);
  end_of_run();
}

}  // namespace duvo
