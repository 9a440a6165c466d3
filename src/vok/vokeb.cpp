// The beam electron Monte Carlo of one outer iteration: the order of its
// steps, the push loop that follows the launched electrons until almost all
// are lost, the first-iteration clearing, the report block on VOK.OUT and the
// distributions on VOKEB.PDT.
#include "vok/vokeb.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "common/constants.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/records.h"
#include "common/test_seams.h"
#include "common/units.h"
#include "rates/pusher.h"
#include "services/mesh_lookup.h"
#include "state_registry.h"
#include "vok/beam.h"
#include "vok/electron_setup.h"
#include "vok/monte_carlo.h"
#include "vok/push_tallies.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr4.h"
#include "workkin.h"
#include "workvok.h"

namespace duvo {

namespace {

// Values kept from one call to the next, for one run of the program.
struct VokebSaved {
  int IPARTMAXA = 0;
  int IREWINDEB = 0;
  int NUMLAST = 0;
  int NUMCALL = 0;
  bool report_created = false;  // VOK.OUT created by the beam run
  BeamBalance balance;
};
VokebSaved saved;
DUVO_STATE_RESET(vokeb_saved, [] { saved = VokebSaved{}; })

bool beams_on() {
  const Workjexi2& i2 = workjexi2;
  return i2.IEBEAM != 0 || i2.ISECONDARY != 0 || i2.IEBTHERFIELD != 0;
}

// One call of the pusher on the beam electrons: the serial push, whatever
// IVOK_THREADS (the beam's wall and cutoff counts and the secondary emission
// at the walls are kept in the beam block, not per slice).
void push_beam(double TOUT, int& IRETURN, int& IACTUAL0) { rates(vok_push_tallies(), TOUT, IRETURN, IACTUAL0); }

// The surface-statistics switch of the beam electrons and the clearing of
// their slot of the heavy-particle tallies.
void statistics_gate() {
  const Workjexi2& i2 = workjexi2;
  const int S = i2.IPCMC_START, T = i2.ITER, N = i2.ITERATIONS, P = i2.IPCMC_PROF_AVE;
  vokworkbi.IEBFLUX = 0;
  if (i2.IPCMC != 1 || workkini2.IPCMC_EB_INDEX <= 0) return;
  vokworkbi.IEBFLUX = T == N || (S > 0 && T >= S) ? 1 : 0;
  const bool clear = (T == S && S > 0) || (T == N && (S == 0 || S >= N)) || (T == 2 && !(S == 1 && P >= 2));
  if (clear) fluxpcmc_zero_vok(1);
}

// The highest driving frequency, when the bulk Monte Carlo has not set it.
void frequency_setup() {
  const Workjexi2& i2 = workjexi2;
  const Workjexr4& r4 = workjexr4;
  const Workjexd1& d1 = workjexd1;
  vokworkbr.FREQFLD = i2.IMICW == 1 ? r4.FREQMW : floor_field_frequency();
  double f = std::max(d1.FREQ, static_cast<double>(vokworkbr.FREQFLD));
  if (i2.IRIE != 0 && i2.ITER > std::abs(i2.IRIE)) {
    for (int m = 1; m <= std::clamp(i2.IMETALS, 0, 16); ++m)
      if (d1.VRFM(m) != 0.0 && d1.FREQM(m) != 0.0) f = std::max(f, d1.FREQM(m));
    if (i2.IRIE < 0)
      for (int k = 1; k <= std::clamp(i2.ICOILS, 0, 16); ++k)
        if (d1.VRFCOIL(k) != 0.0 && d1.FREQC(k) != 0.0) f = std::max(f, d1.FREQC(k));
  }
  vok_real8.FREQMAX = f;
}

void open_report() {
  if (unit_is_open(kVokReportUnit)) return;
  if (workjexi2.ITER == 1 || !saved.report_created) {
    open_unit(kVokReportUnit, kVokOutFile, FileStatus::New);
    saved.report_created = true;
    return;
  }
  // The file holds the latest iteration's report only.
  open_unit(kVokReportUnit, kVokOutFile, FileStatus::Old);
  open_unit(kVokReportUnit, kVokOutFile, FileStatus::Replace);
}

void write_report() {
  const Workjexi2& i2 = workjexi2;
  const int u = kVokReportUnit;
  write_fmt(u, "(/,/,5X,A,I4,A,/,/,5X,A,I7,A,I7,A,/,/,5X,A,/)", "***** E-BEAM CALCULATION (ITERATION = ", i2.ITER,
            " ) *****", "MAXIMUM INDEX= ", saved.IPARTMAXA, " (IPARTMAX=", i2.IPARTMAX, ")",
            "FINAL SPATIALLY AVERAGED SOURCES (#/CM3-S)");
  const int np = std::clamp(vokworkbi.NPROC, 0, IREACDIM);
  if (np < 1) return;
  for (int k = 1; k <= reaction_count(); ++k) {
    if (workjexd1.RATEA(k) != 0.0) continue;
    const int l = workglobal_vok.IREACPROC(k);
    if (l < 1 || l > np) continue;
    write_fmt(u, "(8X,I5,5X,1P,E12.3,5X,A30)", k, beam_average_source(k), vokworkchar1.PTITLE(l));
  }
}

// VOKEB.PDT: a record 0 on the first iteration, then the distributions on
// the iterations IWVOK selects.
void write_plot_file() {
  const Workjexi2& i2 = workjexi2;
  const FileForm form = i2.IWVOK < 0 ? FileForm::Unformatted : FileForm::Formatted;
  if (i2.ITER == 1) {
    if (i2.IWVOK != 0) {
      open_unit(kVokPlotUnit, kVokebPdtFile, FileStatus::New, form);
      if (form == FileForm::Formatted) {
        write_fmt(kVokPlotUnit, "(I10)", 0);
      } else {
        RecordWriter(kVokPlotUnit).put(std::int32_t{0}).end();
      }
      close_unit(kVokPlotUnit);
    }
    saved.IREWINDEB = 1;
    return;
  }
  saved.IREWINDEB = i2.IWVOK_ITER < 1 || i2.ITER <= i2.IWVOK_ITER ? 1 : 0;
  if (i2.IWVOK == 0 || !(i2.ITER >= std::abs(i2.IWVOK) || i2.ITER == i2.ITERATIONS)) return;
  if (saved.IREWINDEB == 1) {
    // Rewritten whole: under a temporary name, renamed at the close.
    open_unit(kVokPlotUnit, kVokebPdtFile, FileStatus::Replace, form);
  } else {
    open_unit(kVokPlotUnit, kVokebPdtFile, FileStatus::Unknown, form, FilePosition::Append);
  }
  write_vok(0, 0, saved.IREWINDEB);
  close_unit(kVokPlotUnit);
}

double live_beam_weight() {
  const VokStore& st = vok_store;
  double w = 0.0;
  for (int i = 1; i <= std::clamp(st.NPUSED, 0, IPARTDIM); ++i)
    if (st.IALIVE(i) == 1 && st.IBEAMP(i) == 1) w += st.WPART(i);
  return w;
}

// Energy (eV x electrons/s) of the live electrons of the store; of the beam
// primaries only when `primaries`.
double live_energy(bool primaries) {
  const VokStore& st = vok_store;
  double e = 0.0;
  for (int i = 1; i <= std::clamp(st.NPUSED, 0, IPARTDIM); ++i)
    if (st.IALIVE(i) == 1 && (!primaries || st.IBEAMP(i) == 1))
      e += static_cast<double>(st.WPART(i)) * st.EPART(i) / constants::EV_TO_VSQ;
  return e;
}

// The thresholds paid and the ionisations made in the collisions the raw
// energy tally counts, over every electron process of the run.
void tally_collisions(BeamBalance& B) {
  const auto& EDF = workglobal_vok_cells.EEDMC;
  const WorkglobalVok& w = workglobal_vok;
  const Vokworkar1& a1 = vokworkar1;
  const int nb = std::clamp(vokworkbi.NEBIN, 0, NEBINDIM);
  const int nr = std::clamp(workjexi1.IRBINS, 0, IMESHRDIM), nz = std::clamp(workjexi1.IZBINS, 0, IMESHZDIM);
  for (int l = 1; l <= std::clamp(vokworkbi.NPROC, 0, IREACDIM); ++l) {
    const int s = vokworkai.ISPTARG(l);
    if (s < 1 || s > ISPECDIM) continue;
    double rate = 0.0;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        if (workjexi1.IPLASMA(i, j) == 0) continue;
        double sum = 0.0;
        for (int m = 1; m <= nb; ++m) sum += static_cast<double>(EDF(i, j, m)) * a1.VBIN(m) * w.XSEC(l, m);
        rate += sum * w.XSECFAC(l) * workjexr1.DENS(i, j, s);
      }
    B.energy_thresholds += rate * a1.THRESH(l);
    if (vokworkai.IONIZ(l) > 0) B.ionisations += rate;
  }
}

}  // namespace

const BeamBalance& beam_balance() { return saved.balance; }

std::vector<std::string_view> beam_monte_carlo_files_created(int LAST) {
  std::vector<std::string_view> files;
  if (!beams_on() || LAST < 1) return files;
  // With the bulk Monte Carlo or the Boltzmann path VOK.OUT is theirs.
  if (workjexi4.IVOK != 1 && workjexi4.IVOK != -1) files.push_back(kVokOutFile);
  if (workjexi2.IWVOK != 0) files.push_back(kVokebPdtFile);
  return files;
}

int beam_loop_check(BeamLoop& L, int NUM, int IPINITEB) {
  if (L.DONE) NUM = 0;
  const float FRAC = static_cast<float>(NUM) / static_cast<float>(IPINITEB);
  if (std::abs(NUM - saved.NUMLAST) <= 5) {
    saved.NUMCALL += 1;
  } else {
    saved.NUMCALL = 0;
    saved.NUMLAST = NUM;
  }
  L.NUMCHECKS += 1;
  bool say = false;
  if (FRAC < 0.0025f) {
    L.DONE = true;
    say = L.NUMCHECKS > 500;
  } else {
    say = L.NUMCHECKS > 500 || (FRAC < 0.05f && !L.DONE && saved.NUMCALL == 5);
  }
  if (say) {
    message(Sink::ReportFirst,
            format_lines("(/,2X,A,A,I6,A,/,2X,A,I6,A,1P,E10.2,A,/)",
                         "**** In VOKEB, integration of trajectories was terminated ", "after ", L.NUMCHECKS,
                         " checks with", "****", NUM, " particles left (fraction of IPINITEB = ", FRAC, ")."));
    L.NUMCHECKS = 0;
    L.DONE = true;
  }
  return NUM;
}

void foeuleb(int& IPARTMAXA) {
  Workjexi2& i2 = workjexi2;
  Workjexr4& r4 = workjexr4;
  const int IPINIT = i2.IPINIT;
  const float TSORT = r4.TSORT;
  i2.IPINIT = i2.IPINITEB;
  r4.TSORT = 1.0e-10f;
  const double TOUTDPEB = 1000.0;
  BeamLoop L;
  int NUM = 0;
  do {
    int IRETURN = 0, IACTUAL0 = 0;
    push_beam(TOUTDPEB, IRETURN, IACTUAL0);
    const VokStore& st = vok_store;
    IPARTMAXA = std::max(i2.IPARTMAX, st.NPUSED);
    int alive = 0;
    for (int i = 1; i <= std::clamp(st.NPUSED, 0, IPARTDIM); ++i) alive += st.IALIVE(i);
    NUM = beam_loop_check(L, alive, i2.IPINITEB);
    vok_store.NLIVE = NUM;
  } while (NUM >= 1);
  i2.IPINIT = IPINIT;
  r4.TSORT = TSORT;
}

void firstitereb() {
  const int nreact = reaction_count();
  const int nr = std::clamp(workjexi1.IRBINS, 0, IMESHRDIM), nz = std::clamp(workjexi1.IZBINS, 0, IMESHZDIM);
  clear_beam_averages();
  vok_beam.SEBABS.fill(0.0f);
  auto& SRCEBMC = vok_cell_results.RATEEB;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) vok_cell_results.EBSRC(i, j) = 0.0f;
  for (int k = 1; k <= nreact; ++k)
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) SRCEBMC(i, j, k) = 0.0f;
}

void vokeb(int IVOK, DensityCopyArray& DENS) {
  trace_call("vokeb");
  // The loop's order tests run the electron Monte Carlo's double.
  if (electron_monte_carlo_double()) return;
  Workjexi2& i2 = workjexi2;
  Vokworkbi& bi = vokworkbi;
  if (IVOK != 1) zeroglobal_vok();
  bi.IBULK = 0;
  bi.IPCMCFLUX = 0;
  statistics_gate();
  const int IPARTMAX = i2.IPARTMAX;
  if (IVOK == 1) recordparts(1);
  i2.IPARTMAX = i2.IPARTMAXEB;
  vok_real8.FREQRF = workjexd1.FREQ;
  if (IVOK != 1) {
    frequency_setup();
    if (i2.ITER == 1) set_random_generators();
    open_report();
    valint1();
    valint2(DENS);
  }
  valinteb();
  ebflux_zero_mat();
  const bool launch = !beam_sources().src.empty();
  if (launch) ciniteb();
  BeamBalance& B = saved.balance;
  B = BeamBalance{};
  if (launch) {
    B.launched = live_beam_weight();
    B.energy_in = live_energy(true);
  }
  if (i2.ITER == 1 && i2.ITERATIONS > 1 && i2.IKINETICS == 1) {
    // Nothing is pushed on the first of several iterations of the fluid
    // kinetics: every beam source of the iteration is zero.
    firstitereb();
  } else if (launch) {
    foeuleb(saved.IPARTMAXA);
  }
  colratesubeb();
  B.wall = vok_beam.WWALLEB;
  B.cutoff = vok_beam.WCUTEB;
  B.alive = live_beam_weight();
  B.energy_wall = vok_beam.EWALLEB;
  B.energy_cutoff = vok_beam.ECUTEB;
  B.energy_alive = live_energy(false);
  tally_collisions(B);
  {
    const auto& EDF = workglobal_vok_cells.EEDMC;
    const int nb = std::clamp(vokworkbi.NEBIN, 0, NEBINDIM);
    for (int l = 1; l <= nb; ++l)
      for (int j = 1; j <= IMESHZDIM; ++j)
        for (int i = 1; i <= IMESHRDIM; ++i) B.tally += EDF(i, j, l);
  }
  write_report();
  if (!beams_on()) close_unit(kVokReportUnit);
  copybackeb();
  if (IVOK == 1) recordparts(2);
  i2.IPARTMAX = IPARTMAX;
  bi.IEBFLUX = 0;
  // The cutoff row belongs to this run's electrons: a bulk run that follows
  // keeps every electron.
  vok_beam.IEGCUT = 0;
  normal_eb();
  write_plot_file();
}

}  // namespace duvo
