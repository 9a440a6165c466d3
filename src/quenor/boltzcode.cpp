// The Boltzmann solver driver: for every region and every case of reduced
// field E/N the distribution of the region's gas mixture, its rate and
// transport coefficients, the report of each case, and the rate tables.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/namelist.h"
#include "common/units.h"
#include "common/test_seams.h"
#include "quenor/boltzmann_solver.h"
#include "quenor/quenor.h"
#include "quenor/table_rates.h"
#include "state_registry.h"
#include "vok/electron_setup.h"
#include "workjexc1.h"
#include "workjexc2.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workquenor.h"
#include "workvok.h"

namespace duvo {

namespace {

constexpr int kBoltzPlotUnit = 10;
constexpr int kBuiltInCases = 24;

// The built-in case table: E/N (V cm^2), initial Te (eV), time step (s),
// highest grid energy (eV).
struct BuiltInCase {
  float en, te0, dt, emax;
};
constexpr BuiltInCase kCases[kBuiltInCases] = {
    {1e-17f, 0.25f, 1e-05f, 25.0f},    {3e-17f, 0.5f, 1e-05f, 25.0f},     {6e-17f, 1.0f, 1e-05f, 30.0f},
    {1e-16f, 1.0f, 1e-05f, 30.0f},     {1.5e-16f, 1.0f, 3e-06f, 35.0f},   {2e-16f, 1.0f, 3e-06f, 35.0f},
    {3e-16f, 1.0f, 1e-06f, 35.0f},     {4e-16f, 1.0f, 1e-06f, 40.0f},     {5e-16f, 1.0f, 3e-07f, 40.0f},
    {6e-16f, 1.0f, 3e-07f, 40.0f},     {8e-16f, 1.0f, 1e-07f, 42.5f},     {1e-15f, 1.0f, 1e-07f, 47.5f},
    {1.25e-15f, 1.0f, 3e-08f, 55.0f},  {1.5e-15f, 1.0f, 3e-08f, 55.0f},   {1.75e-15f, 1.0f, 3e-08f, 60.0f},
    {2e-15f, 1.0f, 3e-08f, 60.0f},     {2.33e-15f, 1.0f, 3e-08f, 75.0f},  {2.66e-15f, 1.0f, 3e-08f, 75.0f},
    {3e-15f, 1.0f, 1e-08f, 85.0f},     {3.5e-15f, 1.0f, 1e-08f, 95.0f},   {4e-15f, 1.0f, 1e-08f, 95.0f},
    {6e-15f, 1.0f, 3e-09f, 95.0f},     {8e-15f, 1.0f, 3e-09f, 95.0f},     {1e-14f, 1.0f, 1e-09f, 95.0f},
};

// Saved values of the driver, kept between its calls within a run.
struct DriverSaved {
  float TEDF = 0.0f;         // integration time reached by the last solve (s)
  int IUP = 0;               // steps of the last solve
  float DELTAF = 0.0f;       // last relative change of the distribution
  int IBOLTZ_NOCHECK = 0;    // 1 skips the electron-temperature range check
  bool rates_created = false;  // boltz.rates created by this run
};
DriverSaved saved;
DUVO_STATE_RESET(boltzcode_saved, [] { saved = {}; })

// Opens `file` on `unit` for this iteration's report: created on iteration 1,
// rewritten from its start later (an earlier content longer than the new one
// leaves no tail behind).
void open_for_iteration(int unit, std::string_view file) {
  if (workjexi2.ITER == 1) {
    open_unit(unit, file, FileStatus::New);
    return;
  }
  open_unit(unit, file, FileStatus::Old);
  open_unit(unit, file, FileStatus::Replace);
}

// DATAIN_BOLTZCODE and its case records, read from jex.nam with the defaults
// restored first.
void read_options() {
  Quenorworki& qi = quenorworki;
  Quenorworkr& r = quenorworkr;
  qi.IUPDATBOLTZ = 500;
  r.AIMPL = 1.0f;
  qi.IENBOLTZ = 0;
  qi.IEE_BOLTZ = 0;
  saved.IBOLTZ_NOCHECK = 0;
  const ElectronTableArrays t = electron_table_arrays();
  t.IFREQ_BOLTZ = 0;
  t.FREQ_BOLTZ = 0.0f;
  for (int c = 1; c <= kBuiltInCases; ++c) {
    r.ENBOLTZ(c) = kCases[c - 1].en;
    r.TE0BOLTZ(c) = kCases[c - 1].te0;
    r.DTAA(c) = kCases[c - 1].dt;
    r.EMAXBOLTZ(c) = kCases[c - 1].emax;
  }

  open_input(kDeckUnit, "jex.nam");
  const NmlBinding keys[] = {
      nml_bind("IUPDATBOLTZ", qi.IUPDATBOLTZ),      nml_bind("AIMPL", r.AIMPL),
      nml_bind("IENBOLTZ", qi.IENBOLTZ),            nml_bind("IEE_BOLTZ", qi.IEE_BOLTZ),
      nml_bind("IBOLTZ_NOCHECK", saved.IBOLTZ_NOCHECK), nml_bind("IFREQ_BOLTZ", t.IFREQ_BOLTZ),
      nml_bind("FREQ_BOLTZ", t.FREQ_BOLTZ),
  };
  if (!read_namelist(kDeckUnit, "DATAIN_BOLTZCODE", keys)) {
    close_unit(kDeckUnit);
    throw InputError("jex.nam: the group DATAIN_BOLTZCODE of the Boltzmann solver (IVOK = -1) is missing.");
  }

  std::vector<std::string> lines;
  const bool too_many = qi.IENBOLTZ > IENBOLTZDIM;
  if (too_many)
    lines = format_lines("(/,/,5X,A,I4,A)", "*** IENBOLTZ =", qi.IENBOLTZ, " > IENBOLTZDIM IN QUENOR ***");
  if (t.IFREQ_BOLTZ == 1 && t.FREQ_BOLTZ == 0.0f) {
    for (std::string& l : format_lines("(/,/,5X,A,A)", "*** IFREQ_BOLTZ = 1 but", " FREQ_BOLTZ = 0. ***"))
      lines.push_back(std::move(l));
    close_unit(kDeckUnit);
    stop_with_message(Sink::ReportOnly, lines);
  }
  if (t.IFREQ_BOLTZ == 0) t.FREQ_BOLTZ = 0.0f;
  // As every driving frequency of the deck: at most 1e12 Hz in magnitude.
  if (!(std::abs(t.FREQ_BOLTZ) <= 1.0E12f)) {
    close_unit(kDeckUnit);
    throw InputError("jex.nam: &DATAIN_BOLTZCODE: FREQ_BOLTZ = " + std::to_string(t.FREQ_BOLTZ) +
                     " is not a frequency (Hz) of magnitude 1e12 or less.");
  }
  if (too_many) {
    close_unit(kDeckUnit);
    stop_with_message(Sink::ReportOnly, lines);
  }
  if (qi.IENBOLTZ < 0) {
    close_unit(kDeckUnit);
    stop_with_message(Sink::ReportOnly, format_lines("(/,/,5X,A,I4,A)", "*** IENBOLTZ =", qi.IENBOLTZ,
                                                     " < 0: no case of reduced field to solve ***"));
  }

  if (qi.IENBOLTZ == 0) {
    qi.IENBOLTZ = kBuiltInCases;
  } else {
    for (int c = 1; c <= qi.IENBOLTZ; ++c)
      read_fmt(kDeckUnit, "(4E12.3)", r.ENBOLTZ(c), r.TE0BOLTZ(c), r.DTAA(c), r.EMAXBOLTZ(c));
  }
  close_unit(kDeckUnit);
  // Every case starts from (or, in the Maxwellian mode, is) a Maxwellian of
  // its initial temperature.
  for (int c = 1; c <= qi.IENBOLTZ; ++c)
    if (!(r.TE0BOLTZ(c) > 0.0f))
      stop_with_message(Sink::ReportFirst,
                        format_lines("(/,/,5X,A,/,5X,A,I3,A,1P,E10.3,A)", "***** ERROR *****",
                                     "DATAIN_BOLTZCODE case", c, ": the initial electron temperature ",
                                     r.TE0BOLTZ(c), " eV must be positive."));
}

// One labelled line "5X, label, value, unit" (each on its own statement, so
// that a scale factor never reaches a fixed-point field).
template <class V>
void labelled(int unit, std::string_view layout, std::string_view label, V value, std::string_view unit_text = "") {
  write_fmt(unit, layout, label, value, unit_text);
}

void species_list(int unit) {
  for (int k = 1; k <= species_count(); ++k)
    write_fmt(unit, "(5X,I3,5X,A10,1P,E15.3)", k, workjexc1.SPNAME(k), quenorworkr.XFRAC(k));
}

void case_header(int IR) {
  const Quenorworkr& r = quenorworkr;
  const int c = quenorworki.ICASE;
  if (workjexi2.IBOLTZ == -1) {
    write_fmt(kVokReportUnit, "(/,/,5X,A,I2,A,/,/,1X,A79,/)", "*****  MAXWELLIAN CASE=", c, " ******", workjexc2.RunTitle);
    labelled(kVokReportUnit, "(5X,A,F12.1,A)", "ELECTRON TEMPERATURE=      ", r.TE0BOLTZ(c), " eV");
  } else {
    write_fmt(kVokReportUnit, "(/,/,5X,A,I2,A,/,/,1X,A79,/)", "*****  CASE=", c, " ******", workjexc2.RunTitle);
    labelled(kVokReportUnit, "(5X,A,F10.0,A)", "GAS/ION TEMPERATURE=                 ", workjexr2.TGAS(IR), " DEG K");
    labelled(kVokReportUnit, "(5X,A,1P,E12.3,A)", "GAS PRESSURE=                      ", workjexr2.PRES(IR), " Torr");
    labelled(kVokReportUnit, "(5X,A,1P,E12.3,A)", "ELECTRON DENSITY=                  ", r.XNEBOLTZ, " /cc");
    labelled(kVokReportUnit, "(5X,A,1P,E12.3,A)", "   (FRACTIONAL IONIZATION=          ", r.FRACIONBOLTZ, ")");
    labelled(kVokReportUnit, "(5X,A,F12.1,A)", "INITIAL ELECTRON TEMPERATURE=      ", r.TE0BOLTZ(c), " eV");
    labelled(kVokReportUnit, "(5X,A,I7,A)", "MAXIMUM ITERATIONS FOR EDF=        ", quenorworki.IUPDATBOLTZ);
    labelled(kVokReportUnit, "(5X,A,1P,E12.3,A)", "ELECTRIC FIELD/NUMBER DENSITY=     ", r.ENBOLTZ(c), " V-cm2");
    labelled(kVokReportUnit, "(5X,A,1P,E12.3,A)", "AC FREQUENCY=                      ", vokworkbr.FREQ_BOLTZ, " 1/s");
  }
  write_fmt(kVokReportUnit, "(5X,A,/)", "INPUT GAS MOLE FRACTIONS:");
  species_list(kVokReportUnit);
}

void transport_lines() {
  const Quenorworkr& r = quenorworkr;
  labelled(kVokReportUnit, "(10X,A,1P,E12.3,A)", "MOBILITY=                         ", r.XMOBBOLTZ, " cm2/V-s");
  labelled(kVokReportUnit, "(10X,A,1P,E12.3,A)", "DIFFUSION COEFFICIENT=            ", r.DIFFBOLTZ, " cm2/s");
  labelled(kVokReportUnit, "(10X,A,1P,E12.3,A)", "IONIZATION COEFFICIENT=           ", r.ALPHABOLTZ, " /cm");
  labelled(kVokReportUnit, "(10X,A,1P,E12.3,A)", "MOM TRANSFER COLLISION FREQUENCY= ", r.COLMBOLTZ, " /s");
}

void case_report(float Te) {
  const Quenorworkr& r = quenorworkr;
  const int c = quenorworki.ICASE;
  if (workjexi2.IBOLTZ == -1) {
    write_fmt(kVokReportUnit, "(/,/,5X,A,/,7X,A)", "TRANSPORT COEFFICIENTS", "VALUES AT 1 ATM (273K, 2.688E19/cm3)");
    transport_lines();
    labelled(kVokReportUnit, "(10X,A,1P,E12.3,A)", "COLLISIONAL POWER DEPOSIITON      ", r.PLOSSBOLTZ, " eV-cm3/s");
  } else {
    write_fmt(kVokReportUnit, "(/,/,5X,A)", "FINAL VALUES");
    labelled(kVokReportUnit, "(7X,A,1P,E12.3,A)", "AVERAGE ELECTRON ENERGY=             ", r.EBARBOLTZ, " eV");
    labelled(kVokReportUnit, "(7X,A,1P,E12.3,A)", "EQUIVALENT ELECTRON TEMPERATURE=     ", Te, " eV");
    labelled(kVokReportUnit, "(7X,A,1P,E12.3,A)", "CONVERGANCE FOR EEDF=                ", saved.DELTAF);
    labelled(kVokReportUnit, "(7X,A,1P,E12.3,A)", "UPDATED ELECTRON DENSITY=            ", r.XNEBOLTZ, " /cc");
    labelled(kVokReportUnit, "(5X,A,1P,E12.3,A)", "   (FRACTIONAL IONIZATION=          ", r.FRACIONBOLTZ, ")");
    write_fmt(kVokReportUnit, "(/,/,5X,A)", "TRANSPORT COEFFICIENTS");
    labelled(kVokReportUnit, "(7X,A,1P,E12.3,A)", "DRIFT VELOCITY=                      ", r.VDRIFTBOLTZ, " cm/s");
    write_fmt(kVokReportUnit, "(7X,A)", "VALUES AT 1 ATM (273K, 2.688E19/cm3)");
    transport_lines();
    labelled(kVokReportUnit, "(10X,A,1P,E12.3,A)", "MAXIMUM TIME FOR EEDF INTEGRATION=", saved.TEDF, " s");
    labelled(kVokReportUnit, "(10X,A,I12,A)", "NUMBER OF UPDATES FOR EEDF=       ", saved.IUP);
    labelled(kVokReportUnit, "(10X,A,1P,E12.3,A)", "COLLISIONAL POWER DEPOSIITON      ", r.PLOSSBOLTZ, " eV-cm3/s");
    const float ratio = 2.688e19f * r.ENBOLTZ(c) * r.ENBOLTZ(c) * r.XMOBBOLTZ / r.PLOSSBOLTZ;
    labelled(kVokReportUnit, "(10X,A,1P,E12.3,A)", "JE/COLLISION POWER =              ", ratio);
  }
  write_fmt(kVokReportUnit, "(/,/,1X,A,/)", "RATE CONST  SUPER RATE (CC/S)  FRAC POWER");
  for (int p = 1; p <= vokworkbi.NPROC; ++p)
    write_fmt(kVokReportUnit, "(2X,1P,3E13.3,5X,A30)", r.RATE(p), r.SRATE(p), r.FRACP(p), vokworkchar1.PTITLE(p));
  write_fmt(kVokReportUnit, "(/,5X,A,1P,E12.3)", "TOTAL POWER LOSS BY ELECTRONS (eV-cm3/s)=", r.PLOSSBOLTZ);
  write_fmt(kVokReportUnit, "(5X,A,/)", "FRACTIONAL POWER DEPOSITION BY SPECIES");
  for (int k = 1; k <= species_count(); ++k)
    write_fmt(kVokReportUnit, "(10X,A10,5X,1P,E13.3)", workjexc1.SPNAME(k), r.SPWR(k));
}

void plot_records() {
  const Quenorworkr& r = quenorworkr;
  const Quenorworki& qi = quenorworki;
  const int N = qi.NBINBOLTZ;
  const int nspec = species_count();
  const int nproc = vokworkbi.NPROC;
  write_fmt(kBoltzPlotUnit, "(A79)", workjexc2.RunTitle);
  write_fmt(kBoltzPlotUnit, "(15I5)", N, nspec, qi.ICASE, qi.IENBOLTZ, nproc);
  std::vector<float> pairs;
  for (int k = 1; k <= N; ++k) {
    pairs.push_back(vokworkar1.ENBIN(k));
    pairs.push_back(r.FEEDF(k));
  }
  write_fmt(kBoltzPlotUnit, "(1P,6E13.5)", pairs);
  write_fmt(kBoltzPlotUnit, "(8A10)", std::span<const SpeciesName>(&workjexc1.SPNAME(1), static_cast<std::size_t>(nspec)));
  write_fmt(kBoltzPlotUnit, "(1P,6E13.5)", std::span<const float>(&r.XFRAC(1), static_cast<std::size_t>(nspec)));
  write_fmt(kBoltzPlotUnit, "(1P,6E13.5)", r.EBARBOLTZ, 0.66667f * r.EBARBOLTZ, r.VDRIFTBOLTZ, r.XMOBBOLTZ, r.DIFFBOLTZ,
            r.ALPHABOLTZ, r.COLMBOLTZ, r.ENBOLTZ(qi.ICASE), r.PLOSSBOLTZ);
  pairs.clear();
  for (int p = 1; p <= nproc; ++p) {
    pairs.push_back(r.RATE(p));
    pairs.push_back(r.SRATE(p));
  }
  write_fmt(kBoltzPlotUnit, "(1P,6E13.5)", pairs);
  write_fmt(kBoltzPlotUnit, "(15I5)", std::span<const std::int32_t>(&vokworkai.ISPCOL(1), static_cast<std::size_t>(nproc)));
}

// Whether Te is outside the range the tables accept; the message goes to the
// terminal, VOK.OUT (when its report is on) and jex.out.
bool temperature_out_of_range(float Te) {
  if (saved.IBOLTZ_NOCHECK != 0) return false;
  if (Te >= 0.01f && Te <= 1000.0f) return false;
  const auto lines =
      format_lines("(/,5X,A,/,5X,A,I4,A,1P,E10.3,A,/,5X,A,/,5X,A,/,5X,A,/,5X,A,/,5X,A)", "***** ERROR *****",
                   "In Derivuzad calculation, case =", quenorworki.ICASE, ", Te = ", Te, " eV,",
                   "which is not in the range of (0.01,1000) eV. This is",
                   "likely a consequence of Te = NaN. If so, then reduce",
                   "DTAA for this case. If this value of Te is valid,", "then rerun the case with namelist parameter ",
                   "IBOLTZ_NOCHECK=1.");
  write_lines(kTerminal, lines);
  if (workjexi2.IWVOKOUT == 1) write_lines(kVokReportUnit, lines);
  message(Sink::ReportOnly, lines);
  return true;
}

// The gas of a region: a region whose plasma cells hold no electrons has no
// mixture for the solver.
void check_region_gas(int IR) {
  if (quenorworkr.XNGASBOLTZ > 0.0f) return;
  stop_with_message(Sink::ReportFirst,
                    format_lines("(/,/,5X,A,/,5X,A,I3,A,/,5X,A)", "***** ERROR *****", "Region", IR,
                                 " holds no plasma cell with electrons and gas:",
                                 "the Boltzmann solver has no gas mixture for its rate tables."));
}

void solve_case(int IR) {
  Quenorworki& qi = quenorworki;
  Quenorworkr& r = quenorworkr;
  const int c = qi.ICASE;
  crossx_boltzcode();
  if (workjexi2.IWVOKOUT == 1) case_header(IR);
  const ElectronTableArrays t = electron_table_arrays();
  if (workjexi2.IBOLTZ == -1) {
    maxwellian(c, qi.NBINBOLTZ, r.XNEBOLTZ, r.XNGASBOLTZ, r.TE0BOLTZ, t.ENBIN, t.DENBIN, t.FBOLTZ, r.DEL);
  } else {
    eedf_boltzcode(saved.TEDF, saved.IUP, c, qi.NBINBOLTZ, qi.IEE_BOLTZ, r.XNEBOLTZ, r.XNGASBOLTZ, r.TGASEV, r.AIMPL,
                   qi.IUPDATBOLTZ, r.ENBOLTZ, r.TE0BOLTZ, r.DTAA, t.ENBIN, t.DENBIN, t.FBOLTZ, r.QEL, r.NUM,
                   r.NUINEL, r.DEL, saved.DELTAF, t.IFREQ_BOLTZ, t.FREQ_BOLTZ);
  }
  normal_boltzcode();
  crtsub_boltzcode(IR);
}

}  // namespace

void boltzcode(DensityCopyArray& DENS) {
  trace_call("boltzcode");
  Workjexi2& i2 = workjexi2;
  Quenorworki& qi = quenorworki;
  Quenorworkr& r = quenorworkr;

  zeroglobal_vok();
  read_options();

  const bool beams = i2.IEBEAM != 0 || i2.ISECONDARY != 0 || i2.IEBTHERFIELD != 0;
  if (!beams || !unit_is_open(kVokReportUnit)) open_for_iteration(kVokReportUnit, kVokReportFile);
  if (i2.IWVOK == 1) open_for_iteration(kBoltzPlotUnit, kVokPlotFile);
  if (i2.IWVOKOUT == 0)
    write_fmt(kVokReportUnit, "(/,5X,A,I4,A,/,5X,A)", "*** ITERATION = ", i2.ITER, " ***",
              "*** NOT WRITING BOLTZ DATA TO VOK.OUT ***");

  valint1();
  valint_boltz(DENS);
  // The solver numbers the processes as the table path does, superelastic
  // processes included.
  check_for_super();

  bool error = false;
  const int regions = std::clamp(i2.IREGIONS, 0, IREGIONDIM);
  for (int IR = 1; IR <= regions; ++IR) {
    valint_boltzcode(IR);
    check_region_gas(IR);
    if (i2.IWVOKOUT == 1)
      write_fmt(kVokReportUnit, "(/,/,25X,A,I4,A,I4,A)", "*****  ITERATION,IREGION =", i2.ITER, ",", IR, " ******");
    // The region's cases share their processes (see keep_case_processes).
    struct KeepProcesses {
      KeepProcesses() { keep_case_processes(true); }
      ~KeepProcesses() { keep_case_processes(false); }
    } keep;
    for (qi.ICASE = 1; qi.ICASE <= qi.IENBOLTZ; ++qi.ICASE) {
      solve_case(IR);
      const float Te = 0.6666667f * r.EBARBOLTZ;
      if (temperature_out_of_range(Te)) error = true;
      if (i2.IWVOKOUT == 1) case_report(Te);
      if (i2.IWVOK == 1) plot_records();
    }
  }

  if (i2.IWVOK == 1) close_unit(kBoltzPlotUnit);
  if (error) {
    if (unit_is_open(kVokReportUnit)) close_unit(kVokReportUnit);
    stop_with_message(Sink::TerminalOnly,
                      {"     The electron temperature of a case of the Boltzmann solver is out of range."});
  }
  if (i2.IWBOLTZ != 0 && i2.ITER >= i2.IWBOLTZ) {
    // Created on iteration IWBOLTZ (or at the run's first write), rewritten
    // from its start later.
    if (i2.ITER == i2.IWBOLTZ || !saved.rates_created) {
      open_unit(kBoltzPlotUnit, kBoltzRatesFile, FileStatus::New);
      saved.rates_created = true;
    } else {
      open_unit(kBoltzPlotUnit, kBoltzRatesFile, FileStatus::Old);
      open_unit(kBoltzPlotUnit, kBoltzRatesFile, FileStatus::Replace);
    }
    maketable_boltzcode(1);
    close_unit(kBoltzPlotUnit);
  }
  maketable_boltzcode(2);
  close_unit(kVokReportUnit);
}

std::vector<std::string_view> boltzmann_files_created(int LAST) {
  const Workjexi2& i2 = workjexi2;
  std::vector<std::string_view> files;
  if (workjexi4.IVOK != -1 || LAST < 1) return files;
  // The outer loop's replacements (iteration_loop: boltzmann_path).
  int IBOLTZ = i2.IBOLTZ;
  int IWBOLTZ = i2.IWBOLTZ;
  int IWVOK = i2.IWVOK;
  if (i2.IREGIONS > 1) {
    if (IBOLTZ == 0) IBOLTZ = i2.ITERATIONS;
    IWVOK = 0;
  }
  if (IBOLTZ > 0) {
    if (IWBOLTZ == -1) IWBOLTZ = i2.ITERATIONS;
    IWBOLTZ = std::min(IWBOLTZ, IBOLTZ);
  }
  if (IBOLTZ == -1) IWVOK = 0;
  // Iterations on which the solver runs: 1..min(IBOLTZ, LAST), or all.
  const int last_solve = IBOLTZ == -1 ? LAST : std::min(IBOLTZ, LAST);
  if (last_solve < 1) return files;
  // VOK.OUT: created by the solver on iteration 1, or earlier in the same
  // step by the beam Monte Carlo.
  files.push_back(kVokReportFile);
  if (IWVOK == 1) files.push_back(kVokPlotFile);
  if (IWBOLTZ != 0 && IWBOLTZ <= last_solve) files.push_back(kBoltzRatesFile);
  return files;
}

}  // namespace duvo
