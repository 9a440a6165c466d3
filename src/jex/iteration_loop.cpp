// The outer iteration loop: once per iteration the physics modules in their
// fixed order, each when its option is on and its start iteration reached;
// then the plot files that are due, the iteration report, the convergence
// test, the end-of-iteration surface and plasma-chemistry steps, the CPU time
// of the iteration and the restart file.
#include "jex/iteration_loop.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "cf/fluid.h"
#include "circuit/circuit.h"
#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/timer.h"
#include "common/units.h"
#include "common/test_seams.h"
#include "jex/check_input.h"
#include "jex/iteration_report.h"
#include "services/checked_count.h"
#include "jex/jex_main.h"
#include "output/output_writers.h"
#include "output/plot_sources.h"
#include "jex/power.h"
#include "jex/physical_state.h"
#include "jex/restart.h"
#include "jex/wall_returns.h"
#include "output/writemovie.h"
#include "kin/heavy_particles.h"
#include "kin/kinetics.h"
#include "quenor/quenor.h"
#include "surf/surf.h"
#include "surface/photon_sources_surface.h"
#include "surface/surface.h"
#include "tarsel/tarsel.h"
#include "vok/monte_carlo.h"
#include "vok/vok.h"
#include "vok/beam.h"
#include "vok/vokeb.h"
#include "workcf.h"
#include "workcon.h"
#include "workcs.h"
#include "workiivok.h"
#include "workjexi1.h"
#include "workjexi10.h"
#include "workjexi2.h"
#include "workjexd1.h"
#include "workjexi3.h"
#include "workjexr1.h"
#include "workjexr4.h"
#include "workjexi4.h"
#include "workjexr5.h"
#include "workkin.h"
#include "worktarsel.h"
#include "worksf.h"
#include "state_registry.h"

namespace duvo {

namespace {

constexpr int kMovie1dUnit = 998;     // tecplot1d_movie.scr
constexpr int kMovie1dOutUnit = 11;   // output unit of the 1-D movie conversion
constexpr const char* kPlotFile = "jex.pdt";
constexpr const char* kMovie1dFile = "tecplot1d_movie.scr";
constexpr const char* kFieldsFile = "fields.pdt";

// "From iteration N": the option N is on (not 0) and has been reached.
bool from_iteration(int N, int ITER) { return N != 0 && ITER >= N; }

// Pure capacitive phase: once the RF bias runs without any inductive,
// microwave or static magnetic field, the electron pusher resolves the RF
// cycle itself and time splitting is switched off for good.
void set_pure_capacitive_flag() {
  Workjexi2& i2 = workjexi2;
  if (i2.IRIE != 0 && i2.ITER >= std::abs(i2.IRIE) && i2.IMICW == 0 && i2.ITARSEL == 0 && i2.IBFIELD == 0) {
    i2.IRIE_PURE = 1;
    i2.ITIMESPLIT = 0;
  } else {
    i2.IRIE_PURE = 0;
  }
}

// Electron rate tables from the two-term Boltzmann solution.
void boltzmann_path() {
  Workjexi2& i2 = workjexi2;
  if (i2.IREGIONS > 1) {
    if (i2.IBOLTZ == 0) i2.IBOLTZ = i2.ITERATIONS;
    i2.IWVOK = 0;
  }
  if (i2.IBOLTZ > 0) {
    if (i2.IWBOLTZ == -1) i2.IWBOLTZ = i2.ITERATIONS;
    i2.IWBOLTZ = std::min(i2.IWBOLTZ, i2.IBOLTZ);
  }
  if (i2.ITER == i2.ITERATIONS) i2.IWVOKOUT = 1;
  if (i2.ITER <= i2.IBOLTZ) boltzcode(workjexr1.DENS);
  if (i2.IBOLTZ == -1) {
    i2.IWVOK = 0;
    boltzcode(workjexr1.DENS);
  }
  quenor(workjexr1.DENS);
}

void iteration_banner() {
  const Workjexi2& i2 = workjexi2;
  const char* stars = "****************";
  if (i2.ICOILP != 1 && i2.ITARSEL != 0) {
    write_fmt(kReportUnit, "(/,2X,A,/,2X,A,I4,A,A,/,2X,A,/)", stars, "ITERATION=", i2.ITER, ": (NOTE: ICOILP > 1...",
              "(JEX POWER DEPOSITION MAY NOT ADD PROPERLY)", stars);
  } else {
    write_fmt(kReportUnit, "(/,2X,A,/,2X,A,I4,A,/,2X,A,/)", stars, "ITERATION=", i2.ITER, ":", stars);
  }
}

// 2-D result file: created on iteration IWJEX, rewritten whole on every
// iteration after it (replaced through a temporary file, so that a shorter
// snapshot leaves nothing of a longer one and a kill leaves a whole file).
void write_plot_file() {
  const Workjexi2& i2 = workjexi2;
  const bool due = from_iteration(i2.IWJEX, i2.ITER);
  if (i2.ITER == i2.IWJEX) {
    open_unit(kPlotUnit, kPlotFile, FileStatus::NewReplace);
  } else if (i2.IWJEX != 0 && i2.ITER > i2.IWJEX) {
    open_unit(kPlotUnit, kPlotFile, FileStatus::Replace);
  }
  if (!unit_is_open(kPlotUnit)) return;
  rewind_unit(kPlotUnit);
  if (due) write70(jexmain.IWSOURCE);
  close_unit(kPlotUnit);
}

void write_movies() {
  Workjexi2& i2 = workjexi2;
  if (from_iteration(i2.IMOVIE_JEX, i2.ITER)) {
    i2.IMOVIE_COUNT += 1;
    if (i2.IMOVIE_COUNT == i2.IMOVIE_JEX_ITERS) {
      i2.IMOVIE_COUNT = 0;
      writemovie(1, jexmain.IMOVIEA);
    }
  }
  if (from_iteration(i2.IMOVIE_TEC1D, i2.ITER)) {
    if (i2.ITER == i2.IMOVIE_TEC1D) {
      open_unit(kMovie1dUnit, kMovie1dFile, FileStatus::New);
      rewind_unit(kMovie1dUnit);
    }
    write1d(kMovie1dUnit, 1);
  }
}

// The run's end on global convergence: the notice (report only), the result
// file if it has not been written yet, and the Tecplot conversions now.
void converged_ending() {
  Workjexi2& i2 = workjexi2;
  write_fmt(kReportUnit, "(/,/,5X,A,A,1P,E10.3,A)", "******* DUVO IS ENDING BASED ON GLOBAL ", "CONVERGENCE OF ",
            jexmain.CONVERGE, ". ******");
  if (i2.ITER < i2.IWJEX) {
    i2.IWJEX = i2.ITER;
    open_unit(kPlotUnit, kPlotFile, FileStatus::NewReplace);
    write70(jexmain.IWSOURCE);
    close_unit(kPlotUnit);
  }
  i2.ITECPLOT = std::min(i2.ITECPLOT, i2.ITER);
}

void surface_steps() {
  Workjexi2& i2 = workjexi2;
  Workjexi10& i10 = workjexi10;
  if (from_iteration(i2.ISURFACE, i2.ITER)) {
    if (i2.ITER != i2.ITERATIONS) {
      update_wall_returns(WallReturnModel::SurfaceKinetics);
      if (i10.IRADTRANS_ACTIVE == 1) surface_photon_reactions();
      i10.IRADTRANS_ACTIVE = from_iteration(i10.IRADTRANS, i2.ITER) ? 1 : 0;
    }
    if (i2.ITECPLOT != 0 && (i2.ITER >= i2.ITECPLOT || from_iteration(worksfi1.ISURFACE_TECSTART, i2.ITER))) diag_tec();
  }
  if (from_iteration(i2.ITECPLOT, i2.ITER) && from_iteration(i2.ISURF, i2.ITER)) {
    jexmain.ITECPLOTA = std::max(i2.ITECPLOT, i2.ISURF);
    convertec_surf(jexmain.ITECPLOTA);
  }
}

// Runs the plasma-chemistry Monte Carlo now, with sputtering when due.
void plasma_chemistry_monte_carlo() {
  Workjexi2& i2 = workjexi2;
  // The profile request of this iteration was served by the run inside the
  // kinetics: a second case file of the same number would collide with it.
  clear_pcmc_profile_request();
  valint1_pcmc();
  chargex();
  if (i2.ISPUTTER_START <= i2.ITER && i2.ITER <= i2.ISPUTTER) sputter();
  pcmcm(workjexr1.DENS, jexmain.ICONTROL_CASE);
}

// The plasma-chemistry Monte Carlo at the end of an iteration: a final pass
// on the last (or converged) iteration, or once per controller case when it
// is coupled to the other plasma model.
void end_of_iteration_monte_carlo(bool converged) {
  Workjexi2& i2 = workjexi2;
  const Workconi1& con = workconi1;
  const bool coupled_case = con.ICONTROL != 0 && jexmain.ICONTROL_ITERS == 0 &&
                            jexmain.ICONTROL_CASE >= con.ICONTROL_START && con.IPCMC_ZOLT == 1;
  const bool averaging = workkini2.IPCMC_AVEON > 0 && i2.IPCMC_START > 0;
  if ((i2.ITER == i2.ITERATIONS || converged) && i2.IPCMC == 1) {
    set_pcmc_mode(coupled_case ? 4 : 1);
    if (0 < i2.IPCMC_START && i2.IPCMC_START <= i2.ITERATIONS && i2.IPCMC_PROFW < 0 &&
        std::abs(i2.IPCMC_PROFW) <= i2.ITERATIONS) {
      return;
    }
    if (averaging) {
      writeprof();
      if (workkini2.IPCMC_MODE == 4) writezoltprof(jexmain.ICONTROL_CASE);
    } else {
      plasma_chemistry_monte_carlo();
    }
  } else if (coupled_case) {
    set_pcmc_mode(3);
    if (averaging) {
      writezoltprof(jexmain.ICONTROL_CASE);
    } else {
      plasma_chemistry_monte_carlo();
    }
  } else {
    set_pcmc_mode(0);
  }
}

struct DaysHoursMinsSecs {
  int days, hours, mins, secs;
};
DaysHoursMinsSecs split_seconds(int s) { return {s / 86400, (s % 86400) / 3600, (s % 3600) / 60, s % 60}; }

// CPU time of the iteration and of the run so far, report first.
void cpu_time_lines(int& previous_seconds) {
  timer(0, jexmain.ISECS);
  const int c = jexmain.ISECS / 100;
  const DaysHoursMinsSecs t = split_seconds(c - previous_seconds);
  const DaysHoursMinsSecs all = split_seconds(c);
  previous_seconds = c;
  const auto lines = format_lines("(/,5X,A,I4,A,I2,A,I2,A,I2,A,I2,A,/,5X,A,I2,A,I2,A,I2,A,I2,A)", "ITERATION ",
                                  workjexi2.ITER, "- CPU TIME THIS ITERATION=", t.days, ":", t.hours, ":", t.mins,
                                  ":", t.secs, " (DAYS:HOURS:MINS:SECS)", "                CUMMULATIVE CPU TIME=   ",
                                  all.days, ":", all.hours, ":", all.mins, ":", all.secs, " (DAYS:HOURS:MINS:SECS)");
  message(Sink::ReportFirst, lines);
}

// The last iteration that wrote jex1.res in this run (0: none yet).
int last_restart_written = 0;
DUVO_STATE_RESET(iteration_loop_saved, [] { last_restart_written = 0; })

void write_restart() {
  write_read_restart(1);
  last_restart_written = workjexi2.ITER;
}

// Restart file: read on the first iteration of a restarted run (after the
// modules have run, so the restart replaces their first state); written by
// the cadence of IRESTART_WRITE and IRESTART_ITERS, and always on the last
// iteration once writing has started.
void restart_file() {
  Workjexi2& i2 = workjexi2;
  if (i2.ITER == 1 && i2.IRESTART == 1) {
    const DeckStarts deck{i2.IMAXWELL, i2.IEMOM, workjexi4.IEIMPLICIT, i2.ISHEATH};
    write_read_restart(2);
    start_options_after_restart(deck);
  }
  if (i2.IRESTART == -1) return;
  if (i2.ITER == i2.ITERATIONS && i2.IRESTART_WRITE == -1) {
    write_restart();
  } else if (from_iteration(i2.IRESTART_WRITE, i2.ITER) && i2.IRESTART_WRITE > 0) {
    i2.IRESTART_COUNT += 1;
    if (i2.IRESTART_COUNT == i2.IRESTART_ITERS) {
      i2.IRESTART_COUNT = 0;
      write_restart();
    } else if (i2.ITER == i2.ITERATIONS) {
      write_restart();
    }
  }
}

}  // namespace

std::vector<LeftoverFile> loop_leftover_files(int LAST) {
  const Workjexi2& i2 = workjexi2;
  std::vector<LeftoverFile> found;
  auto refuse = [&found](std::string_view file, const char* purpose) {
    found.push_back(LeftoverFile{std::string(file), purpose});
  };
  // jex.pdt is created on iteration IWJEX, or earlier on global convergence.
  const bool plot_file_due = i2.IWJEX > 0 && (i2.IWJEX <= LAST || i2.IKINETICS == 1);
  if (plot_file_due && file_exists(kPlotFile)) refuse(kPlotFile, "2-D result file");
  if (i2.IMOVIE_TEC1D > 0 && i2.IMOVIE_TEC1D <= LAST && file_exists(kMovie1dFile))
    refuse(kMovie1dFile, "1-D movie scratch file");
  // The 1-D movie conversion creates its Tecplot file at its first call.
  const bool movie1d_due = i2.ITECPLOT != 0 && i2.IMOVIE_TEC1D != 0 &&
                           std::max({i2.ITECPLOT, i2.IMOVIE_TEC1D, 1}) <= LAST;
  if (movie1d_due && file_exists("TECPLOT1D_MOVIE.PDT")) refuse("TECPLOT1D_MOVIE.PDT", "1-D movie Tecplot file");
  // The movies create their file pairs at their first frame: the iteration
  // movie on iteration IMOVIE_JEX, the time-resolved one inside the fluid
  // integration of iteration IMOVIE_START.
  const bool iteration_movie = i2.IMOVIE_JEX > 0 && i2.IMOVIE_JEX <= LAST;
  const bool timed_movie = workjexi4.IMOVIE == 1 && i2.IKINETICS == 1 && i2.IMOVIE_START >= 1 &&
                           i2.IMOVIE_START <= std::min(i2.IMOVIE_END, LAST);
  if (iteration_movie)
    for (const std::string& f : movie_files(1)) if (file_exists(f)) refuse(f, "iteration movie");
  if (timed_movie)
    for (const std::string& f : movie_files(2)) if (file_exists(f)) refuse(f, "time-resolved movie");
  // The Tecplot conversions create their files at their first call
  // (ITECPLOT, or earlier on global convergence): the 1-D file when the
  // result file has a wafer part, the history file with the fluid kinetics.
  const bool tecplot_due = i2.ITECPLOT > 0 && (i2.ITECPLOT <= LAST || i2.IKINETICS == 1);
  if (tecplot_due) {
    if (file_exists("TECPLOT2D.PDT")) refuse("TECPLOT2D.PDT", "2-D Tecplot file");
    if (i2.IWAFERMAT != 0 && file_exists("TECPLOT1D.PDT")) refuse("TECPLOT1D.PDT", "1-D Tecplot file");
    if (i2.IKINETICS == 1 && i2.ILOOKINIT != 1 && file_exists("TECPLOT_KIN.PDT"))
      refuse("TECPLOT_KIN.PDT", "time-history Tecplot file");
  }
  // fields.pdt is created by the first kinetics call when fields are recorded.
  const bool fields_due = i2.IKINETICS == 1 && i2.ILOOKINIT != 1 && workjexi4.IRECFIELDS != 0 && LAST >= 1;
  if (fields_due && file_exists(kFieldsFile)) refuse(kFieldsFile, "field records of the fluid module");
  // The radiation transport creates its escape-spectrum file at its first call.
  const Workjexi10& i10 = workjexi10;
  if (i10.IRADTRANS > 0 && i10.IRADTRANS <= LAST && workjexi4.IWSPECTRUM != 0 && file_exists("radspectrum_tec.pdt"))
    refuse("radspectrum_tec.pdt", "escape spectra of the radiation transport");
  // kin.pdt is created by the fluid loop on the first iteration.
  const bool history_due = i2.IKINETICS == 1 && i2.ILOOKINIT != 1 && LAST >= 1;
  if (history_due && file_exists("kin.pdt")) refuse("kin.pdt", "time history of the fluid module");
  // The circuit model creates its report and namelist at its first call, and
  // its waveform plot from iteration IWCIRCUIT (-1: the last) on.
  const Workcsi1& cs = workcsi1;
  if (cs.ICIR > 0 && cs.ICIR <= LAST) {
    if (file_exists("circuit.out")) refuse("circuit.out", "circuit model report");
    if (cs.IWBARMO == 1 && file_exists("barmo.nam")) refuse("barmo.nam", "circuit-sheath namelist");
    const bool plot_due = cs.IWCIRCUIT == -1 || (cs.IWCIRCUIT != 0 && cs.IWCIRCUIT <= LAST);
    if (plot_due && file_exists("TECPLOT_CIR.PDT")) refuse("TECPLOT_CIR.PDT", "circuit waveform plot");
  }
  // The surface-cell model writes its state file, report and plot file from
  // its first call on (a restart continues from the state file it reads).
  if (i2.ISURF > 0 && i2.ISURF <= LAST && i2.ISURF < i2.ITERATIONS) {
    if (i2.IRESTART != 1 && file_exists("surf.pdt")) refuse("surf.pdt", "state file of the surface-cell model");
    if (file_exists("surf.out")) refuse("surf.out", "report of the surface-cell model");
  }
  if (i2.ISURF > 0 && i2.ITECPLOT != 0 && std::max(i2.ISURF, i2.ITECPLOT) <= LAST &&
      file_exists("TECPLOT2D_SURF.PDT"))
    refuse("TECPLOT2D_SURF.PDT", "Tecplot file of the surface-cell model");
  // jex1.res is created new at the first restart write of the run.
  const bool restart_due = i2.IRESTART != -1 && ((i2.IRESTART_WRITE == -1 && i2.ITERATIONS <= LAST) ||
                                                 (i2.IRESTART_WRITE > 0 && i2.IRESTART_WRITE <= LAST));
  if (restart_due && file_exists(kRestartWriteFile)) refuse(kRestartWriteFile, "restart file");
  // The report, plot records and rate table file of the Boltzmann path.
  for (const std::string_view file : boltzmann_files_created(LAST))
    if (file_exists(file)) refuse(file, "Boltzmann solver report, plot or rate table file");
  // The report and plot data of the electron Monte Carlo.
  for (const std::string_view file : electron_monte_carlo_files_created(LAST))
    if (file_exists(file)) refuse(file, "electron Monte Carlo report or plot data");
  // The report and distributions of the beam electron Monte Carlo.
  for (const std::string_view file : beam_monte_carlo_files_created(LAST))
    if (file_exists(file)) refuse(file, "beam electron Monte Carlo report or distributions");
  // The inductive field solver creates the circuit's matching history on iteration 1.
  if (i2.ITARSEL == 1 && i2.ILOOKINIT != 1 && file_exists(kMatchingHistoryFile))
    refuse(kMatchingHistoryFile, "matching history of the antenna circuit");
  // The plasma-chemistry Monte Carlo creates its profile files: pcmc.prof
  // and the case files of the iterations it may run on (or of any controller
  // case).
  const bool pcmc_on = i2.IPCMC != 0 || (i2.IPCMC_START > 0 && i2.IPCMC_START <= LAST);
  if (pcmc_on && LAST >= 1) {
    if (file_exists("pcmc.prof")) refuse("pcmc.prof", "surface distributions of the plasma-chemistry Monte Carlo");
    if (i2.IPCMCVELO > 0 && file_exists("velocity.prof"))
      refuse("velocity.prof", "velocity statistics of the plasma-chemistry Monte Carlo");
    for (const auto& e : std::filesystem::directory_iterator(".")) {
      const std::string f = e.path().filename().string();
      if (f.rfind("pcmc_zolt_", 0) == 0 && f.size() > 15 && f.substr(f.size() - 5) == ".prof")
        refuse(f, "case file of the surface distributions");
    }
  }
  // The ion Monte Carlo writes its distribution plots at the last iteration.
  if (workiivok2.IIVOK_ITER > 0 && workiivok2.IIVOK_ITER <= LAST && workiivok2.IPLOT_IVOK > 0)
    for (const char* f : {"ivok_ied_tec1d.pdt", "ivok_ned_tec1d.pdt"})
      if (file_exists(f)) refuse(f, "energy distributions of the ion Monte Carlo");
  return found;
}

void check_restart_input() {
  // Read only after the first iteration: its absence is found before any work.
  if (workjexi2.IRESTART == 1 && !file_exists(kRestartReadFile))
    throw IoError(std::string(kRestartReadFile) + ": IRESTART = 1 but the working directory holds no restart " +
                  "file. Copy the jex1.res of the run to continue to " + kRestartReadFile + ", or set IRESTART = 0.");
}

namespace {

// One outer iteration, steps 1 to 28; returns true when the run has converged.
bool outer_iteration(int& previous_seconds) {
  Workjexi2& i2 = workjexi2;
  JexMain& m = jexmain;

  trace_iteration(i2.ITER);
  begin_message_stage();
  open_unit(kReportUnit, "jex.out", FileStatus::Old, FileForm::Formatted, FilePosition::Append);

  if (i2.IBFIELD > 0 && i2.ITER == 1) {
    if (i2.IBFIELD == 1) bfield();
    if (i2.IBFIELD == 2) bfield_set();
  }

  if (i2.ILOOKINIT != 1) {
    if (i2.ITARSEL == 1) {
      if (i2.ITARSEL_TENSOR == 1) {
        tarsel_tensor();
      } else {
        tarsel();
      }
      workjexr5.XICOIL_SAVE = worktarselr3.XICOIL;
    }
    if (i2.IMICW == 1) microwave();
    if (workjexi4.IVOK == 1) {
      set_pure_capacitive_flag();
      vok(workjexr1.DENS);
    }
    if (i2.IEBEAM != 0 || i2.ISECONDARY != 0 || i2.IEBTHERFIELD != 0) {
      set_pure_capacitive_flag();
      vokeb(workjexi4.IVOK, workjexr1.DENS);
    }
    if (workjexi4.IVOK == -1) boltzmann_path();
    if (i2.IHVBEAM > 0 && i2.ITER >= i2.IHVBEAM) vokhv(workjexi4.IVOK, kinetics_start_state().XMOLEREG, workjexr1.DENS);
    if (workcsi1.ICIR > 0 && i2.ITER >= workcsi1.ICIR) {
      workjexi3.ICIR_ON = 1;
      circuit_solve({workjexd1.VRFM, workjexd1.PHASEM});
    } else {
      workjexi3.ICIR_ON = 0;
    }
    if (i2.IKINETICS == 1) {
      kinetics(workjexr1.DENS);
      electron_impact_sources();
    }
    iteration_banner();
    if (workiivok2.IIVOK_ITER > 0 && i2.ITER >= workiivok2.IIVOK_ITER) {
      ivok_transport(workjexr1.DENS);
      if (workiivok2.IPLOT_IVOK > 0 && i2.ITER == i2.ITERATIONS) plot_ivok_distributions();
    }
    if (from_iteration(workjexi10.IRADTRANS, i2.ITER)) {
      workjexi10.IRADTRANS_ON = 1;
      radiation_trapping(workjexr1.DENS);
    } else {
      workjexi10.IRADTRANS_ON = 0;
    }
    power(m.PAVE, m.PTOTAL, m.PJEXTOT, m.POWSTOCH, m.POWSTOCHT, m.PAVE1);
    // A state that has left physics stops the run before any result or
    // restart file is written from it.
    check_physical_state(last_restart_written);
  }

  write_plot_file();
  write_movies();
  iteration_report();
  const bool kinetics_statistics = i2.ITER >= 2 && i2.IKINETICS == 1;
  if (kinetics_statistics) density_table();
  if (i2.ISURF > 0 && i2.ITER >= i2.ISURF && i2.ITER != i2.ITERATIONS)
    update_wall_returns(WallReturnModel::SurfaceCell);

  bool converged = false;
  if (kinetics_statistics && global_convergence(m.CONVERGE) && !equation_start_pending(i2.ITER)) {
    converged_ending();
    converged = true;
    // The ion Monte Carlo's distributions are plotted at the run's end, here
    // the iteration that converged.
    const bool ivok_ran = workiivok2.IIVOK_ITER > 0 && i2.ITER >= workiivok2.IIVOK_ITER;
    if (ivok_ran && workiivok2.IPLOT_IVOK > 0 && i2.ITER != i2.ITERATIONS) plot_ivok_distributions();
  }

  if (from_iteration(i2.ITECPLOT, i2.ITER)) {
    Workjexi2& mesh = workjexi2;
    convert_tec1({mesh.IRMIN, mesh.IRMAX, mesh.IZMIN, mesh.IZMAX, workjexr4.RADIUS, workjexr4.HEIGHT, workjexi3.IMESHM,
                  workjexi1.IRBINS, workjexi1.IZBINS});
    if (from_iteration(i2.IMOVIE_TEC1D, i2.ITER)) write1d_movie(kMovie1dUnit, kMovie1dOutUnit);
  }
  surface_steps();
  end_of_iteration_monte_carlo(converged);
  if (converged) return true;

  cpu_time_lines(previous_seconds);
  restart_file();
  return false;
}

}  // namespace

bool global_convergence(float CONVERGE) {
  const Workjexi2& i2 = workjexi2;
  const int current = workcfdiag.IDENSLOT == 1 ? 1 : 2;
  jexmain.IOTHER = current == 1 ? 2 : 1;
  const int regions = checked_count("IREGIONS", i2.IREGIONS, IREGIONDIM, "IREGIONDIM");
  const int species = checked_count("ISNUM", workjexi4.ISNUM, ISPECDIM, "ISPECDIM");
  for (int r = 1; r <= regions; ++r) {
    for (int k = 1; k <= species; ++k) {
      // Not converged unless the change is known to be small: a NaN change
      // (or criterion) never ends the run.
      if (!(std::abs(fractional_change(r, k)) <= CONVERGE)) return false;
    }
  }
  return true;
}

bool equation_start_pending(int ITER) {
  const Workjexi2& i2 = workjexi2;
  // A start at or before this iteration has had an iteration of its own
  // only once ITER is past it; a start beyond the run never comes.
  const auto pending = [&](int start) { return start > 0 && start <= i2.ITERATIONS && ITER <= start; };
  return pending(i2.NMOM) || pending(i2.NERG) || pending(i2.IMOM) || pending(i2.IERG);
}

void run_iterations(int LAST) {
  trace_call("run_iterations");
  // The main program has refused these at start-up; a caller that enters the
  // loop directly gets the same check before any work.
  const std::vector<LeftoverFile> leftovers = loop_leftover_files(LAST);
  if (!leftovers.empty()) {
    std::string text;
    for (const LeftoverFile& f : leftovers)
      text += (text.empty() ? "" : "; ") + f.file + ": a file of this name, left from an earlier run, is in the " +
              "working directory; this run creates it new (" + f.purpose + ")";
    throw IoError(text + ". Remove or rename " + (leftovers.size() > 1 ? "them" : "it") + " and start again.");
  }
  check_restart_input();
  // The movies' variable lists: a list too long stops the run before any work.
  const Workjexi2& o = workjexi2;
  const bool iteration_movie = o.IMOVIE_JEX > 0 && o.IMOVIE_JEX <= LAST;
  const bool timed_movie = workjexi4.IMOVIE == 1 && o.IKINETICS == 1 && o.IMOVIE_START >= 1 &&
                           o.IMOVIE_START <= std::min(o.IMOVIE_END, LAST);
  if (iteration_movie || timed_movie) movie_variable_names();
  Workjexi2& i2 = workjexi2;
  int previous_seconds = 0;
  while (true) {
    if (outer_iteration(previous_seconds)) return;
    if (i2.ITER < i2.ITERATIONS) close_unit(kReportUnit);
    i2.ITER += 1;
    if (i2.ITER > LAST) return;
  }
}

}  // namespace duvo
