// The main program: start-up, set-up and end of a run.
#include <cstdlib>

#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/fpmode.h"
#include "common/timer.h"
#include "common/units.h"
#include "jex/check_input.h"
#include "jex/geometry.h"
#include "jex/iteration_loop.h"
#include "jex/jex_main.h"
#include "jex/readmesh.h"
#include "jex/siftit.h"
#include "jex/species_exclusion.h"
#include "jex/stand_ins.h"
#include "services/vavuzeror.h"
#include "chem/aerosol_subs.h"
#include "kin/check_pcmcvelo.h"
#include "kin/kinetics.h"
#include "surface/surface.h"
#include "workcon.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "worksf.h"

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
void read_mechanism() {
  JexMain& m = jexmain;
  if (workjexi2.IEXCLUDE == 1) {
    m.IUEXC = kExcludeUnit;
    m.IUSIFT = kMechanismUnit;
    m.IUEXC_DAT = kExcludedMechanismUnit;
    open_unit(kExcludedMechanismUnit, "jex_exc.dat", FileStatus::New);
    open_unit(kExcludeUnit, "jex.exc", FileStatus::Old);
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

// Look at the initial conditions only: one iteration with output, the
// kinetics set up here because it will not run.
void look_at_initial_conditions() {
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
  valint();
}

// The deck's ITERATIONS counts one controller case; the run holds them all
// plus the first case's lead-in, and never stops on convergence.
void controller_setup() {
  Workjexi2& i2 = workjexi2;
  i2.ITERATIONS = workconi1.ICONTROL_CASES * i2.ITERATIONS + workconi1.ITERATIONS_FIRST;
  jexmain.ICONTROL_CASE = 1;
  jexmain.ICONTROL_ITERS = 1 - workconi1.ITERATIONS_FIRST;
  if (i2.IWJEX > i2.ITERATIONS || i2.IWJEX == -1) i2.IWJEX = i2.ITERATIONS;
  if (i2.ITECPLOT == -1) i2.ITECPLOT = i2.ITERATIONS;
  if (i2.ITECPLOT != 0 && i2.IWJEX > i2.ITECPLOT) i2.IWJEX = i2.ITECPLOT;
  if (i2.IWJEX == 0) i2.IWJEX = i2.ITECPLOT;
  if (i2.IWJEX == 0 && i2.ITECPLOT == 0) i2.IWJEX = 1;
  jexmain.CONVERGE = 1.0E-30f;
}

void end_of_run() {
  timer(0, jexmain.ISECS);
  const int s = jexmain.ISECS / 100;
  const int days = s / 86400;
  const int hours = (s % 86400) / 3600;
  const int mins = (s % 3600) / 60;
  const int secs = s % 60;
  reopen_report();
  write_fmt(kReportUnit, "(/,/,5X,A,I2,A,I2,A,I2,A,I2,A)", "COMPUTER TIME USED: ", days, ":", hours, ":", mins, ":",
            secs, " (DAYS:HOURS:MINS:SECS)");
  close_unit(kReportUnit);
  if (unit_is_open(kFluidHistoryUnit)) close_unit(kFluidHistoryUnit);
}

}  // namespace

void jex() {
  Workjexi2& i2 = workjexi2;
  JexMain& m = jexmain;

  // Start-up.
  set_flush_to_zero();
  timer(1, m.ISECS);
  open_unit(kDeckUnit, "jex.nam", FileStatus::Old);
  open_unit(kMechanismUnit, "jex.dat", FileStatus::Old);
  open_unit(kReportUnit, "jex.out", FileStatus::New);
  check_vavuzeror_leftover();  // before any work: the table's scratch file must be ours
  rewind_unit(kDeckUnit);
  rewind_unit(kMechanismUnit);
  setdefault(m.CONVERGE);
  read_input_deck();
  readmesh();
  if (std::abs(workjexi4.IVOK) == 1 || i2.IKINETICS == 1) {
    read_mechanism();
  } else {
    m.IUSIFT = kMechanismUnit;
  }
  i2.ISNUMW = workjexi4.ISNUM;
  check_input(m.IHVSFLAG);
  refuse_stand_ins();

  // Set-up of the modules that the main program sets up.
  if (i2.INODE_LIST == 1) stencils_nodelist();
  geomjex();
  if (i2.IPCMCVELO > 0) check_pcmcvelo();
  if (i2.ISURFACE != 0) {
    diag_path();
    read_sf();
  }
  wafer(m.TWAFER);
  if (i2.IKINETICS == 1 && workjexi4.IFLOW == 1) readflow();
  if (i2.ILOOKINIT == 1) look_at_initial_conditions();
  if (i2.IAEROSOL > 0) aerosol_subs(3);
  close_unit(kReportUnit);
  if (workconi1.ICONTROL != 0) controller_setup();

  if (i2.ISURFACE < 0) {
    // Surface-only pass: one step of the surface kinetics and its plot.
    i2.ISURFACE = 1;
    i2.ITER = 1;
    i2.ITERATIONS = 2;
    i2.ITECPLOT = 1;
    worksfi1.ISURFACE_TECSTART = 0;
    reopen_report();
    rerate_sf();
    diag_tec();
    normal_stop();
  }

  i2.IMOVIE_COUNT = i2.IMOVIE_JEX_ITERS - 1;
  i2.ITER = 1;
  if (i2.ITERATIONS > 0) run_iterations(i2.ITERATIONS);
  end_of_run();
}

}  // namespace duvo
