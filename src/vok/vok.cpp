// The bulk electron Monte Carlo of one outer iteration: the order of its
// steps, the first-iteration decisions, the run length aligned to whole RF
// periods, the report-interval loop, the report and plot-data files and the
// CPU-time line.
#include "vok/vok.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string>

#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/records.h"
#include "common/test_seams.h"
#include "common/timer.h"
#include "common/units.h"
#include "rates/pusher.h"
#include "services/mesh_lookup.h"
#include "state_registry.h"
#include "vok/electron_setup.h"
#include "vok/monte_carlo.h"
#include "vok/push_tallies.h"
#include "workjexc1.h"
#include "workjexc2.h"
#include "workjexd1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workvok.h"
#include "common/constants.h"

namespace duvo {

namespace {

constexpr float kVsqToEv = 2.85e-16f;  // eV per squared speed (cm^2/s^2)

// Saved values of the driver, for one run of the program.
struct VokSaved {
  double TDP = 0.0;     // simulated time reached (s)
  double TOUTDP = 0.0;  // target time of the current advance step (s)
  int ISECS_INIT = 0;
  int ISECS = 0;
  int IREWIND = 0;
  int IST_HARMA = 0;
  int IST_ANGA = 0;
  float XMEAN = 0.0f;
  float ELOSSR = 0.0f;
  float COLFAVE = 0.0f;
  float FREQFLD = 0.0f;          // FREQFLD as the run began
  bool report_created = false;  // VOK.OUT created by this run
  bool plot_created = false;    // VOK.PDT created by this run
};
VokSaved saved;
DUVO_STATE_RESET(vok_driver_saved, [] { saved = VokSaved{}; })

// --- optional results whose tallies the push does not take yet (their
// --- options are refused at start-up with the electron Monte Carlo) ---


// --- files ---

// The push takes the distribution harmonics from iteration IST_HARM - 1 on.
bool harmonic_records() {
  const Workjexi2& i2 = workjexi2;
  return i2.IST_HARM != 0 && i2.ITER >= i2.IST_HARM - 1;
}

bool plot_iteration() {
  const Workjexi2& i2 = workjexi2;
  return i2.IWVOK != 0 && (i2.ITER >= std::abs(i2.IWVOK) || i2.ITER == i2.ITERATIONS);
}

// VOK.OUT and VOK.PDT for this iteration; returns the plot-data flag.
bool open_files() {
  const Workjexi2& i2 = workjexi2;
  const bool first = !saved.report_created;
  if (first) {
    open_unit(kVokReportUnit, kVokOutFile, FileStatus::New);
    saved.report_created = true;
  } else {
    // Each iteration's report replaces the previous one; an error stop
    // leaves what this iteration wrote.
    remove_file(kVokOutFile);
    open_unit(kVokReportUnit, kVokOutFile, FileStatus::New);
  }
  if (i2.IWVOK == 0) return false;
  const FileForm form = i2.IWVOK < 0 ? FileForm::Unformatted : FileForm::Formatted;
  if (!saved.plot_created) {
    saved.IREWIND = 1;
    open_unit(kVokPlotUnit, kVokPdtFile, FileStatus::New, form);
    if (form == FileForm::Formatted) {
      write_fmt(kVokPlotUnit, "(I10)", 0);
    } else {
      RecordWriter(kVokPlotUnit).put(std::int32_t{0}).end();
    }
    close_unit(kVokPlotUnit);
    saved.plot_created = true;
    return false;
  }
  if (!plot_iteration()) return false;
  saved.IREWIND = i2.IWVOK_ITER < 1 || i2.IWVOK_ITER >= i2.ITER ? 1 : 0;
  if (saved.IREWIND == 1) {
    // Written whole: under a temporary name, renamed over the last one when
    // the iteration closes it (a run stopped before keeps the last one).
    open_unit(kVokPlotUnit, kVokPdtFile, FileStatus::Replace, form);
  } else {
    open_unit(kVokPlotUnit, kVokPdtFile, FileStatus::Unknown, form, FilePosition::Append);
  }
  return true;
}

// --- frequencies and run times ---

// The highest driving frequency of the run. `real` is false when nothing
// drives the plasma (no RF, no microwave): the 1 Hz stand-in frequency is
// then no period to align the run times to.
double driving_frequency(bool& real) {
  const Workjexi2& i2 = workjexi2;
  const Workjexr4& r4 = workjexr4;
  const Workjexd1& d1 = workjexd1;
  // The floor of 1 Hz is written back to FREQFLD: a driving field frequency
  // is the one the run began with.
  const float given = i2.IMICW == 1 ? r4.FREQMW : saved.FREQFLD;
  vokworkbr.FREQFLD = i2.IMICW == 1 ? r4.FREQMW : floor_field_frequency();
  double fmax = std::max(d1.FREQ, static_cast<double>(vokworkbr.FREQFLD));
  double fdrive = std::max(d1.FREQ, static_cast<double>(given));
  if (i2.IRIE != 0 && std::abs(i2.IRIE) < i2.ITER) {
    for (int m = 1; m <= std::clamp(i2.IMETALS, 0, 16); ++m)
      if (d1.VRFM(m) != 0.0 && d1.FREQM(m) != 0.0) {
        fmax = std::max(fmax, d1.FREQM(m));
        fdrive = std::max(fdrive, d1.FREQM(m));
      }
    if (i2.IRIE < 0)
      for (int k = 1; k <= std::clamp(i2.ICOILS, 0, 16); ++k)
        if (d1.VRFCOIL(k) != 0.0 && d1.FREQC(k) != 0.0) {
          fmax = std::max(fmax, d1.FREQC(k));
          fdrive = std::max(fdrive, d1.FREQC(k));
        }
  }
  real = fdrive > 0.0;
  return fmax;
}

// X raised to the next whole number of periods of f (kept when it already
// is one).
float whole_periods(float X, double f) {
  return static_cast<float>((static_cast<int>(0.999999 * X * f) + 1) / f);
}

// --- report ---

void write_header() {
  const Workjexi2& i2 = workjexi2;
  const Workjexr4& r4 = workjexr4;
  const Workjexr2& r2 = workjexr2;
  const int u = kVokReportUnit;
  write_fmt(u, "(/,/,1X,A,/,/,15X,A,I4,A,/)", workjexc2.RunTitle, "*********** ITERATION = ", i2.ITER, " ***********");
  write_fmt(u,
            "(5X,A,1P,E12.3,A,/,5X,A,E12.3,A,/,5X,A,E12.3,A,/,5X,A,E12.3,A,/,5X,A,E12.3,A,/,5X,A,E12.3,/,"
            "5X,A,0P,F6.0,A,/,5X,A,1P,E12.3,A,/,5X,A,I7,/,5X,A,I15,/,/,5X,A)",
            "RF FREQUENCY=                      ", vok_real8.FREQMAX, "/S",
            "HEIGHT OF PLASMA CHAMBER=          ", r4.HEIGHT, " CM",
            "RADIUS OF PLASMA CHAMBER=          ", r4.RADIUS, " CM",
            "INITIAL ELECTRON TEMPERATURE=      ", r4.TE, " EV",
            "INITIAL ELECTRON DENSITY=          ", r4.XNEINIT, " /CM3",
            "INITIAL WEIGHTING=                 ", vokworkbr.WEIGHT0,
            "GAS/ION TEMPERATURE=               ", r2.TGAS(1), " DEG K",
            "GAS PRESSURE=                      ", r2.PRES(1), " TORR",
            "INITIAL NUMBER OF ELECTRONS=       ", i2.IPINIT,
            "RANDOM NUMBER GENERATOR SEED=      ", i2.ISEED,
            "INPUT GAS MOLE FRACTIONS:");
  const int n = species_count();
  for (int s = 1; s <= n; s += 2) {
    if (s + 1 <= n) {
      write_fmt(u, "(13X,A10,A,1P,E10.3,A,A10,A,E10.3)", workjexc1.SPNAME(s), "=", vokworkar1.XFRACMC(s), ",    ",
                workjexc1.SPNAME(s + 1), "=", vokworkar1.XFRACMC(s + 1));
    } else {
      write_fmt(u, "(13X,A10,A,1P,E10.3,A)", workjexc1.SPNAME(s), "=", vokworkar1.XFRACMC(s), ",    ");
    }
  }
}

void write_field_block() {
  const Workjexi2& i2 = workjexi2;
  const Workjexr4& r4 = workjexr4;
  const int u = kVokReportUnit;
  if (i2.IBF == 1) {
    write_fmt(u, "(/,5X,A)", "SOLENOID MAGNETIC FIELDS (GAUSS):");
  } else if (i2.IBF == 2) {
    write_fmt(u, "(/,5X,A,/,5X,A,1P,E9.2,A)", "MULTI-POLE FIELDS (GAUSS):",
              "   (1/e**2 FALL OFF DISTANCE FROM OUTER WALL = ", r4.XMAGFALL, " cm)");
  } else {
    return;
  }
  write_fmt(u, "(5X,25X,A,1P,E10.3,/,5X,25X,A,E10.3,/,5X,25X,A,E10.3,/,5X,25X,A,E10.3,/,/)", "Bx =", r4.BXVOK,
            "By =", r4.BYVOK, "Bz =", r4.BZVOK, "Br =", r4.BRVOK);
}

void write_final_summary(double TDP, float loss_rate) {
  const Vokworkbi& bi = vokworkbi;
  const Vokworkbr& br = vokworkbr;
  const int u = kVokReportUnit;
  // A zero mean inverse free path (no collision tallied) prints a zero path.
  const float path = saved.XMEAN > 0.0f ? 1.0f / saved.XMEAN : 0.0f;
  write_fmt(u,
            "(/,/,5X,A,1P,E12.3,A,A,E12.3,A,/,7X,A,E12.3,A,/,7X,A,E10.3,A,E10.3,/,7X,A,I7,/,7X,A,E10.3,A,/,"
            "7X,A,I7,/,7X,A,I7,/,7X,A,E12.3,A,/,7X,A,E12.3,A,/,7X,A,E12.3,A,/,7X,A,E12.3,A,/,/,7X,A,/)",
            "FINAL VALUES (", TDP - workjexr4.TSORT, " TIME AVERAGE, TOTAL", " TIME=", TDP, " S):",
            "AVERAGE ELECTRON TEMPERATURE=        ", workjexr4.TE, " EV",
            "AVERAGE ELECTRON WEIGHT/INITIAL=     ", br.SUMW, "/", br.SUMW * br.WEIGHT0,
            "NUMBER OF ELECTRONS LOST=            ", bi.NLOST,
            "AVERAGE ENERGY OF LOST Es=           ", br.ELOSTAVE, " EV",
            "NUMBER OF IONIZATIONS=               ", bi.NIONIZ,
            "AVERAGE NUMBER OF PARTICLES=         ", bi.NSUMLIVE,
            "AVERAGE MEAN FREE PATH=              ", path, " CM",
            "AVERAGE COLLISION FREQUENCY=         ", saved.COLFAVE, " /S",
            "TOTAL ENERGY LOSS RATE PER ELECTRON= ", loss_rate, " W",
            "    ENERGY LOSS BY COLLISIONS=       ", saved.ELOSSR, " W",
            "RATE COEFFICIENTS RATE CONSTANTS (CM3/S):");
  for (int p = 1; p <= std::clamp(vokworkbi.NPROC, 0, IREACDIM); ++p)
    write_fmt(u, "(10X,I3,5X,1P,E12.3,5X,A30)", p, vokworkar2.RATEAV(p), vokworkchar1.PTITLE(p));
  // Secondaries born while every slot of the store was taken are dropped.
  if (bi.NSECDROP > 0)
    write_fmt(u, "(/,7X,A,I9,A,I7,A)", "SECONDARY ELECTRONS DROPPED (STORE FULL)=", bi.NSECDROP, " (IPARTMAX=",
              workjexi2.IPARTMAX, ")");
  // What the push did: its electron steps, its null-collision tests and the
  // real collisions among them.
  const PushCounts& c = push_counts;
  const double per = c.collisions > 0 ? static_cast<double>(c.tests) / static_cast<double>(c.collisions) : 0.0;
  write_fmt(u, "(/,7X,A,I15,/,7X,A,I15,/,7X,A,I15,/,7X,A,F10.2,/,7X,A,I15)", "ELECTRON STEPS=                      ",
            c.steps, "COLLISION TESTS=                     ", c.tests, "REAL COLLISIONS=                     ",
            c.collisions, "COLLISION TESTS PER REAL COLLISION=  ", per, "TESTS ABOVE THE CEILING OF THEIR STEP=", c.above);
}

void write_cpu_line() {
  const int D = saved.ISECS - saved.ISECS_INIT;
  const int days = D / 8640000;
  const int S = D / 100 - days * 86400;
  write_fmt(kVokReportUnit, "(/,/,5X,A,I2,A,I2,A,I2,A,I2,A)", "CPU TIME USED IN VOK THIS ITERATION: ", days, ":",
            S / 3600, ":", (S % 3600) / 60, ":", S % 60, " (DAYS:HOURS:MINS:SECS)");
}

// The advance over the run length and the results of the run (not in seed
// mode).
void advance_and_results(double run_length, bool real_frequency) {
  const Workjexi2& i2 = workjexi2;
  Workjexr4& r4 = workjexr4;
  Vokworkbi& bi = vokworkbi;
  Vokworkbr& br = vokworkbr;
  const double fmax = vok_real8.FREQMAX;
  // Whole periods of the run; a run length that is a whole number of periods
  // in single precision (a little short of it in double) keeps them all.
  vok_real8.TENDCYC =
      real_frequency && fmax > 0.0 ? static_cast<int>(1.000001 * fmax * run_length) / fmax : run_length;
  bi.ISRCDONE = 0;
  double TOUT = r4.DTREPORT;
  while (saved.TDP < run_length) {
    saved.TOUTDP = TOUT;
    foeul(saved.TDP, saved.TOUTDP);
    bi.NPUSEDSV = vok_store.NPUSED;
    if (saved.TDP >= TOUT) {
      if (saved.TDP <= br.TSTOPRW) report(saved.TDP);
      TOUT = saved.TDP + r4.DTREPORT;
    }
  }
  if (bi.NSAMP != 0) r4.TE = (2.0f / 3.0f) * kVsqToEv * br.SUMV2 / static_cast<float>(bi.NSAMP);
  if (br.WLOSTSUM != 0.0f) br.ELOSTAVE = kVsqToEv * br.ELOSTSUM / (br.WLOSTSUM + 1.0e-10f);
  if (i2.IEE == 1) eedstore();
  if (i2.IJEVOK != 0 && i2.ITER >= i2.IJEVOK - 1) calc_vel();
  if (i2.IONTHEFLY != 0 && i2.ITER >= i2.IONTHEFLY && bi.ISRCDONE == 0) calc_source(vok_onfly_sources());
  normal();
  if (harmonic_records()) calc_edf();
  colratesub(saved.XMEAN, saved.ELOSSR, saved.COLFAVE);
  float loss_rate = saved.ELOSSR;
  if (bi.NCALLS != 0) {
    loss_rate = saved.ELOSSR + static_cast<float>(bi.NLOST) * constants::ECHARGE_F * br.ELOSTAVE /
                                   static_cast<float>(1.0e-12 - br.TREPLAST + saved.TDP) /
                                   (static_cast<float>(bi.NSUMLIVE) / static_cast<float>(bi.NCALLS));
    bi.NSUMLIVE = bi.NSUMLIVE / bi.NCALLS;
  }
  if (bi.NSAMP != 0) br.SUMW = br.SUMW / static_cast<float>(bi.NSAMP);
  write_final_summary(saved.TDP, loss_rate);
}

}  // namespace

std::vector<std::string_view> electron_monte_carlo_files_created(int LAST) {
  std::vector<std::string_view> files;
  if (workjexi4.IVOK != 1 || LAST < 1) return files;
  files.push_back(kVokOutFile);
  if (workjexi2.IWVOK != 0) files.push_back(kVokPdtFile);
  return files;
}

void vok(DensityCopyArray& DENS) {
  trace_call("vok");
  if (electron_monte_carlo_double()) return;
  Workjexi2& i2 = workjexi2;
  Workjexr4& r4 = workjexr4;
  Vokworkbi& bi = vokworkbi;
  Vokworkbr& br = vokworkbr;

  timer(0, saved.ISECS_INIT);
  zeroglobal_vok();
  if (i2.IEBEAM_BULK != 0 && i2.ITER >= i2.IEBEAM_BULK) {
    bi.IEBBULK = 1;
    zero_ebheating();
  } else {
    bi.IEBBULK = 0;
  }
  bi.IBULK = 1;
  bi.IEBFLUX = 0;
  bi.NSECDROP = 0;
  clear_push_counts();
  const PcmcFluxRule flux =
      pcmc_flux_rule(i2.IPCMC, pcmc_flux_slot(), i2.ITER, i2.ITERATIONS, i2.IPCMC_START, i2.IPCMC_PROF_AVE);
  bi.IPCMCFLUX = flux.collect;
  if (flux.clear) fluxpcmc_zero_vok(2);
  // The beam switches are off while the bulk electrons are pushed (the
  // pusher's beam steps are for the beam run); all three, so that thermionic
  // and field emission alone do not leave them on.
  const int IEBEAM = i2.IEBEAM, ISECONDARY = i2.ISECONDARY, IEBTHERFIELD = i2.IEBTHERFIELD;
  i2.IEBEAM = 0;
  i2.ISECONDARY = 0;
  i2.IEBTHERFIELD = 0;
  bi.IDENSVAR = 0;
  if (!(r4.DTREPORT > 0.0f))
    stop_with_message(Sink::ReportFirst,
                      format_lines("(/,/,5X,A,/,5X,A,1P,E10.3,A)", "***** ERROR *****", "DTREPORT = ", r4.DTREPORT,
                                   ": the electron Monte Carlo needs a positive report interval (DATAIN_VOK)."));

  if (!saved.report_created) saved.FREQFLD = vokworkbr.FREQFLD;
  const bool plot = open_files();
  if (i2.ITER == 1) set_random_generators();

  bool real_frequency = false;
  vok_real8.FREQMAX = driving_frequency(real_frequency);
  if (i2.ITER == 1 && real_frequency) {
    const double f = vok_real8.FREQMAX;
    r4.TEND = whole_periods(r4.TEND, f);
    r4.TENDITER = whole_periods(r4.TENDITER, f);
    r4.TSORT = whole_periods(r4.TSORT, f);
  }
  vok_real8.FREQRF = workjexd1.FREQ;

  valint1();
  valint2(DENS);
  if ((i2.IJEVOK != 0 && i2.ITER >= i2.IJEVOK - 1) || (i2.IHARMONIC != 0 && i2.ITER >= i2.IHARMONIC) ||
      (i2.IST_HARM != 0 && i2.ITER >= i2.IST_HARM - 1))
    set_w2trans();
  write_header();
  write_field_block();
  if (!real_frequency)
    write_fmt(kVokReportUnit, "(/,5X,A,/,5X,A)", "NO DRIVING FREQUENCY (FREQ = 0, NO RF ON METALS OR COILS, NO",
              "MICROWAVE): THE RUN TIMES ARE NOT ALIGNED TO RF PERIODS.");
  cinit();

  saved.TDP = 0.0;
  const bool seed_mode = i2.ITER < 2 && i2.ITERATIONS > 1 && i2.IKINETICS == 1;
  if (seed_mode) {
    firstiter(r4.TE);
    bi.NPUSEDSV = 10;
    for (int p = 11; p <= IPARTDIM; ++p) vok_store.IALIVE(p) = 0;
  } else {
    double run_length = r4.TEND;
    if (i2.ITER < 2) {
      br.TSTOPRW = r4.TSTOPR;
    } else {
      r4.TSORT = real_frequency ? whole_periods(r4.TENDITER / 5.0f, vok_real8.FREQMAX) : r4.TENDITER / 5.0f;
      br.TSTOPRW = std::min(r4.TSTOPR, 2.0f * r4.TSORT);
      run_length = r4.TENDITER;
    }
    advance_and_results(run_length, real_frequency);
  }

  copyback();
  if (i2.IERG > 0 || i2.NERG > 0) colfheat();
  // The harmonic and angular records go with every iteration whose push
  // took their tallies, so that the file a run leaves holds those of its
  // last iteration however it ends (converged, at ITERATIONS or stopped).
  saved.IST_HARMA = !seed_mode && harmonic_records() ? i2.IST_HARM : 0;
  saved.IST_ANGA = !seed_mode && i2.IST_ANG != 0 && i2.ITER >= i2.IST_ANG - 1 ? i2.IST_ANG : 0;
  if (plot) write_vok(saved.IST_HARMA, saved.IST_ANGA, saved.IREWIND);
  timer(0, saved.ISECS);
  write_cpu_line();
  // The beam run that follows writes on to the open report.
  if (IEBEAM == 0 && ISECONDARY == 0 && IEBTHERFIELD == 0) close_unit(kVokReportUnit);
  if (plot) close_unit(kVokPlotUnit);
  shuffle();
  i2.IEBEAM = IEBEAM;
  i2.ISECONDARY = ISECONDARY;
  i2.IEBTHERFIELD = IEBTHERFIELD;
  bi.IPCMCFLUX = 0;
}

}  // namespace duvo
