// The full-wave option through the program's own start-up: a deck with a
// cable between the substrate and the wall, read by the readers, set up by
// the kinetics set-up of iteration 1, started by the fluid loop and stepped
// to the end of the iteration; the set-up's products checked at the first
// field step, the step's at the end of the run. Bad cable input stops in the
// set-up, before any fluid step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "call_trace.h"
#include "test_support.h"
#include "cf/full_wave_coupling.h"
#include "fullwave/full_wave.h"
#include "cf/sparse_store.h"
#include "run_fixture.h"
#include "jex/jex_main.h"
#include "potential_arrays.h"
#include "workcf.h"
#include "work_maxwell.h"
#include "workjexi1.h"
#include "workjexd1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr5.h"
#include "workchem.h"
#include "workkin.h"
#include "workvok.h"
#include "workservices.h"

namespace duvo::test {
namespace {

struct Snapshot {
  bool taken = false;
  int dir = 0, lo = 0, hi = 0, imin = 0, imax = 0;
  double dtrf = 0.0, dtstep = 0.0, ramp = -1.0, hmax = 0.0, e1_source = -1.0;
  float rffac = 0.0f;
};
Snapshot snap;

// What the set-up, the start of the fields and the steps left.
void take_snapshot() {
  const auto& w = work_maxwelli;
  const auto& d = work_maxwelldp1;
  snap.taken = true;
  snap.dir = w.ICABLE_DIR(1);
  snap.lo = w.ICABLE_METAL_LO(1);
  snap.hi = w.ICABLE_METAL_HI(1);
  snap.imin = w.ICABLE_IMIN(1);
  snap.imax = w.ICABLE_IMAX(1);
  snap.dtrf = d.DTRF_MAXWELL;
  snap.dtstep = workkind3.DTSTEP;
  snap.rffac = workjexr5.RFFAC_MAX;
  snap.ramp = d.RAMP_MAXWELL;
  for (int j = workjexi2.IZMIN; j <= workjexi2.IZMAX; ++j)
    for (int i = workjexi2.IRMIN; i <= workjexi2.IRMAX; ++i) {
      snap.hmax = std::max(snap.hmax, std::abs(d.HTHETA_MAXWELL(i, j)));
      if (w.ICABLE_RSRC(i, j) == 1) snap.e1_source = std::abs(d.E1_MAXWELL(i, j));
    }
}

// The small chamber with a cable C in the substrate row between the
// substrate S and the wall Z; the substrate driven at 13.56 MHz.
int run_cable_deck(const std::string& cable, std::string& error, std::string* terminal = nullptr,
                   const std::map<std::string, std::string>& changed = {}) {
  MeshSpec m = small_chamber();
  m.rows[6] = "SSSSSCCCZ";
  write_mesh(make_mesh(m));
  Deck d = meshed_deck();
  d.groups["DATAIN_MODULES"] = "ITERATIONS = 1, IMAXWELL = 1, IRIE = 1, IKINETICS = 1";
  d.groups["DATAIN_IO"] = "IWJEX = -1, IWMAXWELL = 1";
  d.groups["DATAIN_CONDITIONS"] = "PRES = 0.01, TGAS = 300.0, FREQ = 13.56E6";
  d.groups["DATAIN_MATERIAL"] = "IMETALS = 2, CMETAL = 'Z', 'S', VRFM = 0.0, 100.0, FREQM = 0.0, 13.56E6";
  d.groups["DATAIN_CONTROL"] = "ITRF = 100, IPINIT = 100, IPARTMAX = 300";
  d.groups["DATAIN_KIN"] = "DTPOS = 1.0E-7, DTPOSFIRST = 1.0E-7, DTPOSLAST = 1.0E-7";
  d.groups["DATAIN_MAXWELL"] = "ICABLES = 1, CCABLE = '" + cable + "', RFFAC_MAX = 299.0";
  for (const auto& [group, options] : changed) d.groups[group] = options;
  write_file("jex.nam", d.text());
  write_file("jex.dat", argon_mechanism());
  snap = Snapshot{};
  return run_jex_in_place(error, terminal);
}

// The harmonics a run writes are those of its last two periods, sampled in
// the iteration that writes the result file (with IWJEX = -1 the last one):
// not zero where the fields are not.
void expect_sampled_harmonics() {
  double b = 0.0, b_amp = 0.0, e = 0.0, e_amp = 0.0;
  for (int j = workjexi2.IZMIN; j <= workjexi2.IZMAX; ++j)
    for (int i = workjexi2.IRMIN; i <= workjexi2.IRMAX; ++i) {
      b = std::max(b, std::abs(work_maxwelldp1.BTHETA_MAXWELL(i, j)));
      e = std::max(e, std::abs(work_maxwelldp1.E2_MAXWELL(i, j)));
      b_amp = std::max(b_amp, work_maxwelldp1.BTHETA_AMP(i, j, 1));
      e_amp = std::max(e_amp, work_maxwelldp1.E2_AMP(i, j, 1));
    }
  ASSERT_GT(b, 0.0);
  ASSERT_GT(e, 0.0);
  EXPECT_GT(b_amp, 1e-3 * b);
  EXPECT_GT(e_amp, 1e-3 * e);
}

TEST(FullWaveRun, SetUpAndStartFromADeck) {
  if (ISIZEPARAM11 != 1) GTEST_SKIP() << "the full-wave arrays have their full size only in the full build";
  ScratchDir dir;
  std::string error;
  CallTraceRecorder trace;
  std::string terminal;
  ASSERT_EQ(run_cable_deck("C", error, &terminal), 0) << error << terminal;
  take_snapshot();
  // A radial cable from the substrate (metal 2) to the wall (metal 1).
  EXPECT_EQ(snap.dir, 1);
  EXPECT_EQ(snap.lo, 2);
  EXPECT_EQ(snap.hi, 1);
  EXPECT_LT(snap.imin, snap.imax);
  // 299 steps per period raised to 300; the fluid step follows the field step.
  EXPECT_EQ(snap.rffac, 300.0f);
  EXPECT_NEAR(snap.dtrf, 1.0 / 13.56e6 / 300.0, 1e-20);
  EXPECT_GT(snap.dtstep, 0.0);
  EXPECT_LE(snap.dtstep, snap.dtrf * (1.0 + 1e-12));
  // The drive has ramped up: the cable's field is at most the substrate's
  // 100 V across the 2 cm gap.
  EXPECT_GT(snap.ramp, 0.0);
  EXPECT_LE(snap.e1_source, 50.0 * (1.0 + 1e-6));
  for (const auto& s : trace.stand_ins())
    for (const char* fw : {"maxwell", "bf_fourier", "eimplicit_fdtd_maxwell"}) EXPECT_NE(s.rfind(fw, 0), 0u) << s;
  // The steps ran: the cable drives the chamber, the fields stay finite, and
  // the plot file holds the fields and their harmonics at 13.56 MHz.
  const auto& calls = trace.calls();
  EXPECT_GT(std::count(calls.begin(), calls.end(), std::string("maxwell_sparse_solver")), 100);
  double hmax = snap.hmax;
  for (int j = workjexi2.IZMIN; j <= workjexi2.IZMAX; ++j)
    for (int i = workjexi2.IRMIN; i <= workjexi2.IRMAX; ++i) {
      ASSERT_TRUE(std::isfinite(work_maxwelldp1.HTHETA_MAXWELL(i, j))) << i << " " << j;
      hmax = std::max(hmax, std::abs(work_maxwelldp1.HTHETA_MAXWELL(i, j)));
    }
  EXPECT_GT(hmax, 0.0);
  const std::string plot = read_file("jex.pdt");
  for (const char* name : {"BTHETA", "ERM", "EZM", "BT_FT_014", "BT_PHASE_014", "EZM_PHASE_014"})
    EXPECT_NE(plot.find(name), std::string::npos) << name;
  expect_sampled_harmonics();
}

TEST(FullWaveRun, UnknownCableStopsInTheSetUp) {
  if (ISIZEPARAM11 != 1) GTEST_SKIP() << "the full-wave arrays have their full size only in the full build";
  ScratchDir dir;
  std::string error;
  std::string terminal;
  EXPECT_EQ(run_cable_deck("Q", error, &terminal), 1);
  EXPECT_EQ(terminal.find("eimplicit_fdtd_maxwell"), std::string::npos);  // no fluid step
  EXPECT_NE((terminal + error).find("CCABLE( 1) = \"Q\" which is not a material of the mesh"), std::string::npos)
      << error << terminal;
}

// A discharge whose metals carry no RF (an inductive source: the coil's
// field is solved apart) with the full-wave option: the field step resolves
// the run's RF period (FREQ). It took the period from the powered metals
// alone, 1 s without one: a fluid step of 1/300 s, and the argon example so
// run reached electron densities of 1e27 cm^-3 in five iterations (4.8e12
// after the first), with status 0. The closed argon chamber for two
// iterations of 0.1 us: the step is 1/(300 FREQ) and the plasma stays a
// plasma (its electrons below the 1e10 cm^-3 of the start, the ions
// following them).
TEST(FullWaveRun, FieldStepResolvesTheRunsPeriodWithoutAPoweredMetal) {
  if (ISIZEPARAM11 != 1) GTEST_SKIP() << "the full-wave arrays have their full size only in the full build";
  ScratchDir dir;
  write_closed_chamber_run("CLOSED ARGON CHAMBER FULL WAVE", "IRIE = 1, IMAXWELL = 1", " &DATAIN_MAXWELL /\n");
  std::string error, terminal;
  ASSERT_EQ(run_jex_in_place(error, &terminal), 0) << error << terminal;
  EXPECT_NEAR(work_maxwelldp1.DTRF_MAXWELL, 1.0 / 13.56e6 / workjexr5.RFFAC_MAX, 1e-6 * work_maxwelldp1.DTRF_MAXWELL);
  double ne = 0.0, ni = 0.0;
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i) {
      ASSERT_TRUE(std::isfinite(workchemd3.DEN(i, j, workservicesi1.IESPEC))) << i << " " << j;
      ne = std::max(ne, workchemd3.DEN(i, j, workservicesi1.IESPEC));
      ni = std::max(ni, workchemd3.DEN(i, j, 2));
    }
  EXPECT_GT(ne, 1.0e8);
  EXPECT_LT(ne, 1.0e10);
  EXPECT_LT(ni, 1.0e10);
}

// The full wave's azimuthal RF magnetic field reaches the electron Monte
// Carlo: the cable deck (result file at the end only) for two iterations
// with the electrons followed (the first iteration only seeds them). The
// push takes the field from a phase table that the second iteration builds
// from the harmonic at the driving frequency sampled by the first
// iteration's field steps: at every node one period of a sampled cosine
// (zero mean, peak sqrt(2) times its rms), not zero (it was, before the
// harmonics were sampled for the push in calls that write no result file)
// and no larger than the field of the later steps (the drive still ramps
// up).
TEST(FullWaveRun, AzimuthalFieldReachesTheElectronPush) {
  if (ISIZEPARAM11 != 1) GTEST_SKIP() << "the full-wave arrays have their full size only in the full build";
  ScratchDir dir;
  std::string error;
  std::string terminal;
  const std::map<std::string, std::string> changed = {
      {"DATAIN_MODULES", "ITERATIONS = 2, IMAXWELL = 1, IRIE = 1, IKINETICS = 1, IVOK = 1"},
      {"DATAIN", "IRANGES = 2"},
      {"DATAIN_VOK", "EMAX = 10.0, 100.0, IBINS = 20, 45, TENDITER = 1.0E-7, DTREPORT = 1.0E-7"},
      {"DATAIN_CONTROL", "ITRF = 100, IPINIT = 100, IPARTMAX = 300"}};
  ASSERT_EQ(run_cable_deck("C", error, &terminal, changed), 0) << error << terminal;
  const auto& B = workglobal_vok_cells.BTHC;
  const int ntrf = workjexi2.ITRF;
  double largest = 0.0;
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i) {
      double peak = 0.0, mean = 0.0, square = 0.0;
      for (int k = 1; k <= ntrf; ++k) {
        const double b = B(i, j, k);
        peak = std::max(peak, std::abs(b));
        mean += b / ntrf;
        square += b * b / ntrf;
      }
      ASSERT_EQ(B(i, j, ntrf + 1), B(i, j, 1)) << i << " " << j;  // one whole period
      if (peak == 0.0) continue;
      // 100 phases of a period: the sampled peak within cos(pi/100) of the
      // amplitude (float table).
      const double amplitude = std::sqrt(2.0 * square);
      EXPECT_LE(std::abs(mean), 1e-5 * amplitude) << i << " " << j;
      EXPECT_NEAR(peak, amplitude, 6e-4 * amplitude) << i << " " << j;
      largest = std::max(largest, peak);
    }
  double computed = 0.0;
  for (int j = workjexi2.IZMIN; j <= workjexi2.IZMAX; ++j)
    for (int i = workjexi2.IRMIN; i <= workjexi2.IRMAX; ++i)
      computed = std::max(computed, std::abs(work_maxwelldp1.BTHETA_MAXWELL(i, j)));
  EXPECT_GT(largest, 1e-3 * computed) << "the electrons feel the full wave's field";
  EXPECT_LT(largest, computed);
  EXPECT_GT(vok_store.NLIVE, 0) << "electrons were followed";
}

// The restart file carries the full-wave field on: the cable deck run for
// one iteration leaves jex1.res; a run restarted from it (IRESTART = 1)
// reads it at the end of its first iteration, which puts back the azimuthal
// field of the first run's end at every node, and a longer restarted run
// goes on from it to a normal end, writing the fields and their harmonics.
// (A run that ends on global convergence skips the restart writing of its
// last iteration, so the first run is cut at one iteration.)
TEST(FullWaveRun, RestartCarriesTheFieldOn) {
  if (ISIZEPARAM11 != 1) GTEST_SKIP() << "the full-wave arrays have their full size only in the full build";
  ScratchDir dir;
  std::string error, terminal;
  ASSERT_EQ(run_cable_deck("C", error, &terminal, {{"DATAIN_MODULES", "ITERATIONS = 1, IVOK = 0, IMAXWELL = 1, IRIE = 1, IKINETICS = 1"}}), 0)
      << error << terminal;
  const auto first = work_maxwelldp1.BTHETA_MAXWELL;
  const auto restart = [&](const std::string& iterations) {
    std::filesystem::copy_file("jex1.res", "restart.file", std::filesystem::copy_options::overwrite_existing);
    for (const auto& f : std::filesystem::directory_iterator("."))
      if (f.path().filename() != "restart.file") std::filesystem::remove(f.path());
    CallTraceRecorder trace;
    const int status = run_cable_deck(
        "C", error, &terminal,
        {{"DATAIN_MODULES", "ITERATIONS = " + iterations + ", IVOK = 0, IMAXWELL = 1, IRIE = 1, IKINETICS = 1, IRESTART = 1"}});
    for (const auto& s : trace.stand_ins()) ADD_FAILURE() << "stand-in " << s;
    return status;
  };
  ASSERT_EQ(restart("1"), 0) << error << terminal;
  EXPECT_NE(read_file("jex.out").find("Reading from restart.file"), std::string::npos);
  double largest = 0.0;
  for (int j = workjexi2.IZMIN; j <= workjexi2.IZMAX; ++j)
    for (int i = workjexi2.IRMIN; i <= workjexi2.IRMAX; ++i) {
      EXPECT_EQ(work_maxwelldp1.BTHETA_MAXWELL(i, j), first(i, j)) << i << " " << j;
      largest = std::max(largest, std::abs(first(i, j)));
    }
  EXPECT_GT(largest, 0.0);
  ASSERT_EQ(restart("3"), 0) << error << terminal;
  EXPECT_GE(workjexi2.ITER, 2);
  const std::string plot = read_file("jex.pdt");
  for (const char* name : {"BTHETA", "ERM", "EZM", "BT_FT_014", "ERM_FT_014", "EZM_PHASE_014"})
    EXPECT_NE(plot.find(name), std::string::npos) << name;
  for (int j = workjexi2.IZMIN; j <= workjexi2.IZMAX; ++j)
    for (int i = workjexi2.IRMIN; i <= workjexi2.IRMAX; ++i)
      ASSERT_TRUE(std::isfinite(work_maxwelldp1.BTHETA_MAXWELL(i, j))) << i << " " << j;
}

// The cell map of the chamber with every cell split into f x f: the same
// material surfaces, node spacing 0.5/f cm. Cell c spans nodes c .. c + 1,
// so the fine cells (c - 1) f + 1 .. c f make it up (the bottom row, cell 0,
// is the wall below the substrate).
MeshSpec refined(const MeshSpec& coarse, int f) {
  MeshSpec m = coarse;
  const int columns = static_cast<int>(coarse.rows[0].size());
  const int rows = static_cast<int>(coarse.rows.size());
  const auto coarse_cell = [f](int k) { return k <= 0 ? k : (k + f - 1) / f; };
  m.irbins = f * (coarse.irbins - 1) + 1;
  m.izbins = f * (coarse.izbins - 1) + 1;
  const int irmax = f * (coarse.irmin + columns - 2) + 1, izmax = f * (coarse.izmin + rows - 2) + 1;
  m.rows.assign(static_cast<std::size_t>(izmax - m.izmin + 1), std::string(static_cast<std::size_t>(irmax - m.irmin + 1), '.'));
  for (int z = m.izmin; z <= izmax; ++z)
    for (int r = m.irmin; r <= irmax; ++r)
      m.rows[static_cast<std::size_t>(izmax - z)][static_cast<std::size_t>(r - m.irmin)] =
          coarse.rows[static_cast<std::size_t>(coarse.izmin + rows - 1 - coarse_cell(z))]
                     [static_cast<std::size_t>(coarse_cell(r) - coarse.irmin)];
  return m;
}

std::string scientific(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.8E", v);
  return text;
}

// A small argon capacitive discharge at 13.56 MHz: a powered substrate S
// (100 V) below a grounded plate Z 2.5 cm above it, the grounded side wall,
// the wafer W on part of the substrate; 4 cm across, far smaller than the
// 22 m wavelength. The electron energy equation with Maxwellian rate
// tables, the potential with the semi-implicit electrons (ITAVEK = 3).
struct CapacitiveDeck {
  std::string modules;  // joins DATAIN_MODULES
  std::string models = "";  // joins DATAIN_MODELS
  std::string kin = "DTPOS = 1.0E-6, DTPOSFIRST = 1.0E-6, DTPOSLAST = 1.0E-6";
  int steps = 100;     // steps per RF period
  int f = 1;           // every cell of the mesh split into f x f
  bool cable = false;  // a cable C from the substrate to the side wall in place of the ring F
};

void write_capacitive_run(const CapacitiveDeck& c) {
  MeshSpec m = small_chamber();
  m.rows[1] = "ZZZZZZZZZ";
  if (c.cable) m.rows[6] = "SSSSSCCCZ";
  write_mesh(make_mesh(refined(m, c.f)));
  const std::string dtkin = c.steps == 100 ? std::string("1.0E-8") : scientific(1.0 / 13.56e6 / c.steps);
  std::string d = "CCP ARGON 100 MTORR 100 V 13.56 MHZ\n"
                  " &DATAIN IRANGES = 1 /\n"
                  "AR               1.0        1.0 N\n"
                  "AR^           1.0E-6\n"
                  "E             1.0E-6\n"
                  "*\n"
                  " &DATAIN_MODULES IVOK = -1, IKINETICS = 1, IRIE = 1, " + c.modules + " /\n"
                  " &DATAIN_MODELS ITEVOK = 2, IBOLTZ = -1, ISHEATH = 0, ICONDUCTION = 1" +
                  c.models + " /\n"
                  " &DATAIN_CONDITIONS PRES = 0.100, TGAS = 300.0, FREQ = 13.56E6 /\n"
                  " &DATAIN_MATERIAL IMETALS = 2, CMETAL = 'Z', 'S', VRFM = 0.0, 100.0, FREQM = 13.56E6, 13.56E6 /\n"
                  " &DATAIN_INITIAL TE = 3.0, XNEINIT = 1.0E10 /\n"
                  " &DATAIN_GEOMETRY RADIUS = 4.0, HEIGHT = 3.0 /\n"
                  " &DATAIN_IO IWJEX = -1, IWMAXWELL = 1 /\n"
                  " &DATAIN_CONTROL DTKINMAX = " + dtkin + ", ITRF = 100, RFFAC = 100.0, IACCEL = 30 /\n"
                  " &DATAIN_KIN ITAVEK = 3, " + c.kin + " /\n"
                  " &DATAIN_VOK IEE = 0, EMAX = 100.0, IBINS = 100 /\n"
                  " &DATAIN_MAXWELL " + std::string(c.cable ? "ICABLES = 1, CCABLE = 'C', " : "") +
                  "RFFAC_MAX = " + std::to_string(c.steps) + ".0 /\n"
                  " &DATAIN_BOLTZCODE IENBOLTZ = 8 /\n";
  // The tables reach 40 eV: the first iteration heats the electrons of the
  // thin start plasma to some 20 eV, more than the run's check of its state
  // accepts above tables that end at 10 eV.
  for (const char* te : {"5.000E-01", "1.000E+00", "2.000E+00", "3.000E+00", "5.000E+00", "1.000E+01"})
    d += std::string("   1.000E-16   ") + te + "   1.000E-08   1.200E+02\n";
  d += "   1.000E-16   2.000E+01   1.000E-08   2.400E+02\n"
       "   1.000E-16   4.000E+01   1.000E-08   4.000E+02\n";
  write_file("jex.nam", d);
  write_file("jex.dat", argon_mechanism());
}

// What a capacitive run gives: its end, the peak electron density and the
// electron temperature there.
struct Discharge {
  int status = 0, iterations = 0;
  bool converged = false;
  double ne_peak = 0.0, te_bulk = 0.0;
  double electrons = 0.0;  // the report's power into the electrons (W)
  std::string error, terminal, stand_ins;
};

Discharge run_capacitive(const CapacitiveDeck& c) {
  write_capacitive_run(c);
  CallTraceRecorder trace;
  Discharge r;
  r.status = run_jex_in_place(r.error, &r.terminal);
  for (const auto& s : trace.stand_ins()) r.stand_ins += s + " ";
  for (const auto& l : read_lines("jex.out"))
    r.converged |= l.find("DUVO IS ENDING BASED ON GLOBAL CONVERGENCE") != std::string::npos;
  r.iterations = workjexi2.ITER;
  r.electrons = workjexr4.PJEKINT;
  const int e = workservicesi1.IESPEC;
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i)
      if (workjexi1.IPLASMA(i, j) == 1 && workchemd3.DEN(i, j, e) > r.ne_peak) {
        r.ne_peak = workchemd3.DEN(i, j, e);
        r.te_bulk = workglobal.TEKIN(i, j);
      }
  return r;
}

// Gauss's law of the face field after the last fluid step of a run, at the
// plasma nodes with electrons: the face field's flux out of the node, in the
// potential equation's weights (permittivity over the node spacing times the
// spacing of the face), against the charge of the densities that step left,
// e/eps0 times the sum of the charge numbers times the densities. Returned
// is the largest mismatch relative to the electrons' own charge e ne/eps0 at
// the node. Which nodes count: those none of whose neighbours is a metal;
// only those whose four neighbours hold electrons; or every one, beside the
// metals and dielectrics too.
enum class GaussNodes { AwayFromMetals, BesideElectrons, Every };
double gauss_mismatch(GaussNodes nodes = GaussNodes::AwayFromMetals) {
  const auto& k1 = workchemd3;
  const auto& k2 = workkind2;
  const auto& r2 = workjexr2;
  const auto& wp = workpotential;
  const auto& node = workkini1.IPOTNODE;
  const int e = workservicesi1.IESPEC;
  constexpr double e_over_eps0 = 1.6e-19 / 8.85e-14;
  double worst = 0.0;
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i) {
      if (workjexi1.IPLASMA(i, j) != 1 || k1.DEN(i, j, e) <= 0.0) continue;
      const int im = std::max(i - 1, 1);
      if (nodes != GaussNodes::Every && node(i, j) + node(i + 1, j) + node(im, j) + node(i, j + 1) + node(i, j - 1) != 5)
        continue;
      if (nodes == GaussNodes::BesideElectrons &&
          std::min({k1.DEN(i + 1, j, e), k1.DEN(im, j, e), k1.DEN(i, j + 1, e), k1.DEN(i, j - 1, e)}) <= 0.0)
        continue;
      const double flux = k2.CEPS_IP(i, j) * r2.DRC(i) * wp.EFR(i, j) - k2.CEPS_IM(i, j) * r2.DRC(im) * wp.EFR(i - 1, j) +
                          k2.CEPS_JP(i, j) * r2.DZC(j) * wp.EFZ(i, j) - k2.CEPS_JM(i, j) * r2.DZC(j - 1) * wp.EFZ(i, j - 1);
      double rho = 0.0;
      for (int k = 1; k <= workjexi4.ISNUM; ++k) rho += workjexi1.ICHARGE(k) * k1.DEN(i, j, k);
      worst = std::max(worst, std::abs(flux - e_over_eps0 * rho) / (e_over_eps0 * k1.DEN(i, j, e)));
    }
  return worst;
}

// Gauss's law of the face field at the plasma nodes that hold no electrons
// (the sheaths the RF has emptied), against the ions' charge there: the
// largest mismatch relative to it, and how many such nodes there are.
struct EmptyNodes {
  double worst = 0.0;
  int count = 0;
};
EmptyNodes gauss_mismatch_without_electrons() {
  const auto& k1 = workchemd3;
  const auto& k2 = workkind2;
  const auto& r2 = workjexr2;
  const auto& wp = workpotential;
  const int e = workservicesi1.IESPEC;
  constexpr double e_over_eps0 = 1.6e-19 / 8.85e-14;
  EmptyNodes r;
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i) {
      if (workjexi1.IPLASMA(i, j) != 1 || k1.DEN(i, j, e) > 0.0) continue;
      const int im = std::max(i - 1, 1);
      const double flux = k2.CEPS_IP(i, j) * r2.DRC(i) * wp.EFR(i, j) - k2.CEPS_IM(i, j) * r2.DRC(im) * wp.EFR(i - 1, j) +
                          k2.CEPS_JP(i, j) * r2.DZC(j) * wp.EFZ(i, j) - k2.CEPS_JM(i, j) * r2.DZC(j - 1) * wp.EFZ(i, j - 1);
      double rho = 0.0;
      for (int k = 1; k <= workjexi4.ISNUM; ++k) rho += workjexi1.ICHARGE(k) * k1.DEN(i, j, k);
      if (!(rho > 0.0)) continue;
      ++r.count;
      r.worst = std::max(r.worst, std::abs(flux - e_over_eps0 * rho) / (e_over_eps0 * rho));
    }
  return r;
}

// The capacitive deck converged without the full wave at 400 steps a period
// (meeting 1e-3 after 19 iterations of 14 RF periods), and its restart file.
// Two tests start from it; the run is made once per test process, by
// whichever of them comes first in it. ctest runs a program's tests in
// shares, each a process taking every n-th test in order (n = 1, 2 or 4):
// the two stand four tests apart in this file, so that one share runs both
// and the run is made once.
struct Settled {
  Discharge es;
  std::string restart;  // the run's jex1.res
};
const std::string kConvergedLoop = "ITERATIONS = 400, CONVERGE = 1.0E-3";
const std::string kSparsePotential = "IPOISSON_SPARSE = 1, IPOISSON_SPARSE_TYPE = 1, ";
const std::string kFourteenPeriods = "DTPOS = 1.03244838E-6, DTPOSFIRST = 1.03244838E-6, DTPOSLAST = 1.03244838E-6";

const Settled& settled_electrostatic() {
  static const Settled settled = [] {
    ScratchDir dir;
    Settled s;
    s.es = run_capacitive({.modules = kConvergedLoop, .kin = kSparsePotential + kFourteenPeriods, .steps = 400});
    s.restart = read_file("jex1.res");
    return s;
  }();
  return settled;
}

// A run of the capacitive deck at 400 steps a period restarted from the
// settled state (in the current directory).
Discharge restarted_from_settled(const std::string& modules, const std::string& kin) {
  write_file("restart.file", settled_electrostatic().restart);
  return run_capacitive({.modules = modules + ", IRESTART = 1", .kin = kin, .steps = 400});
}

// What the last iteration of a capacitive run delivered: the power into the
// electrons, the generator's power and the temperature at the density peak.
struct Delivered {
  double electrons = 0.0, generator = 0.0, te = 0.0;
};

// The full-wave step and the electrostatic step from the same plasma: the
// capacitive deck converged without the full wave at 400 steps a period,
// then restarted from its restart file for six RF periods, with and without
// the full wave (from the restarted iteration on). At 4 cm, far below the
// skin depth, the wave field adds some (L / delta)^2 < 1e-2 to the field.
// Six periods from a state converged only to 1e-3 measure the two steps'
// power to a few per cent: the same comparison from settled states that
// differ by rounding alone (another start value of the potential solve, a
// tighter solver tolerance) put the power into the electrons 0.7 to 2.9 %
// apart and the generator's 0.1 to 2.4 %. Both agree within 3 %, as does
// the temperature at the density peak (1.0 %: the two potential equations
// differ at the sheaths). The wave field's rows
// took the ions' and the electrons' diffusion currents, which in the plasma
// the electrons' drift in the potential's field balances (the potential
// equation carries all three): the wave field then reached 9-10 V/cm at the
// sheath edges, the bulk field fell, and the power into the electrons fell
// by 13 % here (to a fifth on the mesh split 4 x 4) and the generator's by
// 7 % within the six periods.
TEST(FullWaveRun, StepDeliversTheElectrostaticPowerFromTheSamePlasma) {
  if (ISIZEPARAM11 != 1) GTEST_SKIP() << "the full-wave arrays have their full size only in the full build";
  const Settled& settled = settled_electrostatic();
  ASSERT_EQ(settled.es.status, 0) << settled.es.error << settled.es.terminal;
  const auto restarted = [&](const std::string& modules) {
    ScratchDir dir;
    const Discharge r = restarted_from_settled(
        "ITERATIONS = 2" + modules, kSparsePotential + "DTPOS = 1.03244838E-6, DTPOSFIRST = 1.0E-7, DTPOSLAST = 4.42477876E-7");
    EXPECT_EQ(r.status, 0) << r.error << r.terminal;
    EXPECT_EQ(r.stand_ins, "");
    return Delivered{workjexr4.PJEKINT, workcfelectrode.PMETAL(2), r.te_bulk};
  };
  const Delivered a = restarted("");
  const Delivered b = restarted(", IMAXWELL = 2");
  ASSERT_GT(a.electrons, 0.0);
  ASSERT_GT(a.generator, 0.0);
  EXPECT_NEAR(b.electrons, a.electrons, 0.03 * a.electrons);
  EXPECT_NEAR(b.generator, a.generator, 0.03 * a.generator);
  EXPECT_NEAR(b.te, a.te, 0.03 * a.te);
}

// The field of a full-wave step is the wave field minus the gradient of the
// potential, and the charge that field encloses after the step is the charge
// the step's transport left. The capacitive deck above, one short
// electrostatic iteration and then one with the full wave (270 steps); the
// wave field driven by the plasma's own conduction alone (it stays zero: no
// current at these sizes drives it) and by a cable from the substrate to the
// side wall as well. After the last step Gauss's law holds within 1e-3 of
// the electron charge at every node, the metals' neighbours too (9e-5; 7e-4
// with the cable's field). It missed by 3 % (4.3 % with the cable) beside the
// nodes the RF emptied, 0.7 % (1.2 %) away from the metals, while the
// potential counted the change of the drift across a face whose flux came
// out of a node without electrons, which the electron update holds; by 4 %
// when it counted the electrons' charge as moving only by the change of
// their drift (no diffusion, no drift in the present field) and took the
// whole charge while the wave equations' ion and diffusion currents put a
// divergence of their own into the wave field. At the nodes whose
// neighbours all hold electrons it holds to 1e-5 (3e-7 here; 5e-5 with the
// cable, whose field's divergence in the plasma lies close to the field
// solve's tolerance of the cable's own terms): the potential counts the
// electrons' charge as moving by the fluxes the update forms at the present
// densities, and the update moves them with the coefficients the potential
// was set up with. It missed by 1.4e-4 when the potential took the stored
// fluxes (the step before's, of the densities before it) and the update the
// coefficients refreshed after the energy equation, and by 2e-2 after six
// iterations of 14 periods (1e-5 now).
TEST(FullWaveRun, StepKeepsGaussLawOfTheFaceField) {
  if (ISIZEPARAM11 != 1) GTEST_SKIP() << "the full-wave arrays have their full size only in the full build";
  struct Case {
    bool cable;
    double every, beside;
  };
  for (const Case c : {Case{false, 1e-3, 1e-5}, Case{true, 2e-3, 1e-4}}) {
    ScratchDir dir;
    const Discharge fw = run_capacitive({.modules = "ITERATIONS = 2, IMAXWELL = 2",
                                         .kin = "DTPOS = 2.0E-7, DTPOSFIRST = 2.0E-7, DTPOSLAST = 2.0E-7",
                                         .cable = c.cable});
    ASSERT_EQ(fw.status, 0) << fw.error << fw.terminal;
    EXPECT_EQ(fw.stand_ins, "");
    EXPECT_LT(gauss_mismatch(GaussNodes::Every), c.every) << c.cable;
    EXPECT_LT(gauss_mismatch(GaussNodes::BesideElectrons), c.beside) << c.cable;
    // Where the RF emptied the sheath of electrons, too (against the ions'
    // charge): with the cable's wave field it missed by the whole ion charge
    // while the potential took the wave field's divergence out of its charge
    // only at nodes holding electrons.
    const EmptyNodes empty = gauss_mismatch_without_electrons();
    EXPECT_GT(empty.count, 0) << c.cable;
    EXPECT_LT(empty.worst, 2e-2) << c.cable;
    if (c.cable) {
      expect_sampled_harmonics();
    } else {
      for (int j = workjexi2.IZMIN; j <= workjexi2.IZMAX; ++j)
        for (int i = workjexi2.IRMIN; i <= workjexi2.IRMAX; ++i) {
          ASSERT_EQ(work_maxwelldp1.E1_MAXWELL(i, j), 0.0) << i << " " << j;
          ASSERT_EQ(work_maxwelldp1.E2_MAXWELL(i, j), 0.0) << i << " " << j;
        }
    }
  }
}

// The same check without the full wave: the potential with the electrons'
// semi-implicit drift and diffusion (the deck's ITAVEK = 3, drift-diffusion
// without cross-field terms), two short iterations, at the nodes whose
// neighbours all hold electrons. The transport coefficients are refreshed
// between the potential solve and the electron update; the update moves the
// electrons with the coefficients the potential was solved with, so the
// charge the step leaves is the charge the field encloses (3e-5 of the
// electron charge). Moved with the refreshed coefficients, whose drift and
// diffusion fluxes nearly cancel in the bulk, it missed by 1e-3 here, and by
// the whole net charge later in the run, which then ran away. Beside the
// metals and the wafer it holds as well (within 1e-3): the potential leaves
// out the electrons of a face whose flux at the present field would come out
// of the empty node, as the update's empty-node limit does. Counted, they
// made Gauss's law miss by up to 73 % of the electron charge at the nodes
// under the grounded plate, 28 % beside the wafer.
TEST(FullWaveRun, ElectrostaticStepKeepsGaussLawOfTheFaceField) {
  ScratchDir dir;
  const Discharge es =
      run_capacitive({.modules = "ITERATIONS = 2", .kin = "DTPOS = 2.0E-7, DTPOSFIRST = 2.0E-7, DTPOSLAST = 2.0E-7"});
  ASSERT_EQ(es.status, 0) << es.error << es.terminal;
  EXPECT_EQ(es.stand_ins, "");
  EXPECT_LT(gauss_mismatch(GaussNodes::BesideElectrons), 2e-4);
  EXPECT_LT(gauss_mismatch(GaussNodes::Every), 1e-3);
}

// An electrostatic deck restarted from a full-wave run's restart file: the
// file's start iteration switches the full wave on from iteration 2 (the
// deck has no IMAXWELL), so the run checks and sets up the option after the
// read, from the deck's full-wave options, and its second iteration takes
// full-wave steps on a real field system (it stopped on the solver's
// internal error, the field system having only identity rows). A deck
// without the full-wave options, or with an option the full wave does not
// allow, stops the run after the read, naming IMAXWELL and the file, before
// any field step.
TEST(FullWaveRun, ElectrostaticDeckRestartsFromAFullWaveRun) {
  if (ISIZEPARAM11 != 1) GTEST_SKIP() << "the full-wave arrays have their full size only in the full build";
  const std::string kin = "DTPOS = 1.0E-7, DTPOSFIRST = 1.0E-7, DTPOSLAST = 1.0E-7";
  ScratchDir dir;
  const Discharge fw = run_capacitive({.modules = "ITERATIONS = 1, IMAXWELL = 1", .kin = kin, .cable = true});
  ASSERT_EQ(fw.status, 0) << fw.error << fw.terminal;
  std::filesystem::rename("jex1.res", "first.res");
  struct Restarted {
    int status = 0;
    long field_solves = 0;
    std::string error, terminal, stand_ins, report;
  };
  // The electrostatic deck (no IMAXWELL) restarted from the first run's file
  // for two iterations; `drop_full_wave` leaves the full-wave options out.
  const auto restarted = [&](const std::string& more_kin, bool drop_full_wave) {
    for (const auto& f : std::filesystem::directory_iterator("."))
      if (f.path().filename() != "first.res") std::filesystem::remove(f.path());
    std::filesystem::copy_file("first.res", "restart.file");
    write_capacitive_run({.modules = "ITERATIONS = 2, IRESTART = 1", .kin = kin + more_kin, .cable = true});
    if (drop_full_wave) {
      std::string deck = read_file("jex.nam");
      const auto at = deck.find(" &DATAIN_MAXWELL");
      deck.erase(at, deck.find('\n', at) + 1 - at);
      write_file("jex.nam", deck);
    }
    CallTraceRecorder trace;
    Restarted r;
    r.status = run_jex_in_place(r.error, &r.terminal);
    for (const auto& s : trace.stand_ins()) r.stand_ins += s + " ";
    r.field_solves = std::count(trace.calls().begin(), trace.calls().end(), std::string("maxwell_sparse_solver"));
    r.report = read_file("jex.out");
    return r;
  };

  const Restarted es = restarted("", false);
  ASSERT_EQ(es.status, 0) << es.error << es.terminal;
  EXPECT_EQ(es.stand_ins, "");
  EXPECT_NE(es.report.find("ITERATION    2-"), std::string::npos);
  EXPECT_EQ(workjexi2.IMAXWELL, 2);
  EXPECT_NE(es.report.find("IMAXWELL =   2 from restart.file (   0 in the deck): the full-wave option is set up."),
            std::string::npos);
  EXPECT_GT(es.field_solves, 100);
  // The set-up's products: the field step of the deck's 100 steps per
  // period (299 when the deck's options were not read), the cable, and a
  // field system with more than identity rows; the cable drives the field.
  EXPECT_NEAR(work_maxwelldp1.DTRF_MAXWELL, 1.0 / 13.56e6 / 100.0, 1e-20);
  EXPECT_EQ(work_maxwelli.ICABLE_DIR(1), 1);
  const SparseStore& field = maxwell_system(1);
  EXPECT_GT(field.a.size(), 2 * field.b.size());
  double emax = 0.0;
  for (int j = workjexi2.IZMIN; j <= workjexi2.IZMAX; ++j)
    for (int i = workjexi2.IRMIN; i <= workjexi2.IRMAX; ++i) {
      ASSERT_TRUE(std::isfinite(work_maxwelldp1.E2_MAXWELL(i, j))) << i << " " << j;
      emax = std::max(emax, std::abs(work_maxwelldp1.E2_MAXWELL(i, j)));
    }
  EXPECT_GT(emax, 0.0);

  struct Refusal {
    const char* name;
    std::string more_kin;
    bool drop_full_wave;
    const char* why;
  };
  const Refusal refusals[] = {
      {"no full-wave options", "", true, "DID NOT FIND DATAIN_MAXWELL"},
      // The implicit electrons (from an iteration the run does not reach).
      {"implicit electrons", ", IPOISSON_SPARSE = 1, IPOISSON_SPARSE_TYPE = 1, IEIMPLICIT = 5", false,
       "IEIMPLICIT > 0 and IMAXWELL > 0 which is not"},
  };
  for (const Refusal& c : refusals) {
    SCOPED_TRACE(c.name);
    const Restarted r = restarted(c.more_kin, c.drop_full_wave);
    EXPECT_EQ(r.status, 1) << r.error << r.terminal;
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.field_solves, 0);
    EXPECT_NE(r.report.find(c.why), std::string::npos) << r.report;
    EXPECT_NE(r.report.find("restart.file switches the full-wave option on: IMAXWELL =   2 from the file,   0 in the deck;"),
              std::string::npos)
        << r.report;
  }
}

// The capacitive discharge converged with and without the full wave: 4 cm,
// far below the wavelength and the skin depth delta (60 cm at 1e9 cm^-3),
// the inductive field is some (L / delta)^2 < 1e-2 of the electrostatic
// one, so the peak electron density and the temperature there agree within
// 3 %; the full-wave run writes the field harmonics. The full-wave run
// starts from the converged electrostatic state (the full wave from the
// restarted run's iteration 2) and runs until it meets 1e-3 itself: a
// full-wave steady state apart from the electrostatic one moves it away
// (while the field rows took the ions' and the electrons' diffusion
// currents, to 1.77e9 cm^-3, 12 % above, in ten iterations). Every
// iteration is 14 RF periods long, so that each ends at the same phase: the
// electrons in the sheaths follow the RF, and iterations of 13.56 periods
// (1 us) ended at phases that moved the reactor-average electron density by
// up to 15 % from one iteration to the next, so a run met 1e-3 only when two
// phases happened to agree. At 400 steps a period the electrostatic run
// meets 1e-3 after 19 iterations (peak ne 1.584e9 cm^-3, Te there 3.02 eV),
// the full wave after 14 more (1.569e9, 0.9 %; 2.99 eV), as it did from the
// deck's own start (19 iterations, 1.568e9). While the field rows took those
// currents the full wave sat 10 % above the electrostatic run here and
// 20-30 % below it on this mesh split 2 x 2 and 4 x 4 (`f`), and at 100
// steps a period its iterations jumped by 19 %. Forty iterations from the
// start now: split 2 x 2, peak ne 3.617e9 and 3.615e9, Te 2.826 and 2.836
// eV; here at 100 steps a period, 1.523e9 and 1.494e9 (1.9 %), the average
// density of the last ten iterations 0.9 % apart and moving by 0.9 % (the
// electrostatic run's by 3 %). Split 4 x 4 the deck has two states at one
// density (1.36e10 and 1.38e10 cm^-3 on average, some 7 and 14 W from the
// generator), between which the electrostatic run itself moves; the full
// wave started from the electrostatic run's state stays in it (eleven
// iterations: peak ne 0.9 %, Te 2.2 % apart). The report's power into the
// electrons of the last iteration agrees within 5 % as well (0.155 and
// 0.153 W, 1.3 %). (Four tests after the step's test above, with which it
// shares the electrostatic run.)
TEST(FullWaveRun, CapacitiveDischargeAgreesWithTheElectrostaticRun) {
  if (ISIZEPARAM11 != 1) GTEST_SKIP() << "the full-wave arrays have their full size only in the full build";
  const Discharge& es = settled_electrostatic().es;
  ASSERT_EQ(es.status, 0) << es.error << es.terminal;
  EXPECT_EQ(es.stand_ins, "");
  EXPECT_TRUE(es.converged);
  ScratchDir dir;
  const Discharge fw = restarted_from_settled(kConvergedLoop + ", IMAXWELL = 2", kSparsePotential + kFourteenPeriods);
  ASSERT_EQ(fw.status, 0) << fw.error << fw.terminal;
  EXPECT_EQ(fw.stand_ins, "");
  EXPECT_TRUE(fw.converged);
  EXPECT_NEAR(fw.ne_peak, es.ne_peak, 0.03 * es.ne_peak);
  EXPECT_NEAR(fw.te_bulk, es.te_bulk, 0.03 * es.te_bulk);
  EXPECT_NEAR(fw.electrons, es.electrons, 0.05 * es.electrons);
  const std::string plot = read_file("jex.pdt");
  for (const char* name : {"BT_FT_014", "ERM_FT_014", "EZM_FT_014"}) EXPECT_NE(plot.find(name), std::string::npos) << name;
}

// The full wave with the electron momentum unknowns (IEMOM) on the
// capacitive deck, from its start for half an RF period (the full wave from
// iteration 1): without a cable nothing drives a wave field in a discharge
// far smaller than the skin depth and the wavelength, and it stays 0. The
// field rows took the ions' current, the electrons' diffusion and half of
// their momentum flux extrapolated from the steps before (their drift in the
// potential's field thus half counted), with half the conductivity: the
// wave field reached 1 V/cm within the half period (2.4 V/cm from the
// converged electrostatic state), more than the drift-diffusion step's rows
// grew before they were mended.
TEST(FullWaveRun, MomentumStepDrivesNoWaveFieldWithoutACable) {
  if (ISIZEPARAM11 != 1 || ISIZEPARAM13 != 1) GTEST_SKIP() << "the full-wave and momentum arrays are sized only in the full build";
  ScratchDir dir;
  write_capacitive_run({.modules = "ITERATIONS = 1, IMAXWELL = 1",
                        .models = ", IEMOM = 1",
                        .kin = "DTPOS = 4.0E-8, DTPOSFIRST = 4.0E-8, DTPOSLAST = 4.0E-8"});
  CallTraceRecorder trace;
  std::string error, terminal;
  // The momentum unknowns started in the first iteration (against the
  // option check's advice) heat a node at the electrode's edge beyond the
  // rate tables within this half period, and the run's check of its state
  // then stops it after the iteration's fields are solved: those fields are
  // what this test looks at.
  const int status = run_jex_in_place(error, &terminal);
  ASSERT_TRUE(status == 0 || (status == 1 && terminal.find("THE RUN HAS LEFT PHYSICS") != std::string::npos))
      << status << error << terminal;
  EXPECT_TRUE(trace.stand_ins().empty());
  EXPECT_NE(std::find(trace.calls().begin(), trace.calls().end(), "maxwell_sparse_solver"), trace.calls().end());
  EXPECT_EQ(workkini1.IEMOM_ON, 1);
  double ne = 0.0;
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i) ne = std::max(ne, workchemd3.DEN(i, j, workservicesi1.IESPEC));
  EXPECT_GT(ne, 1e9);
  for (int j = workjexi2.IZMIN; j <= workjexi2.IZMAX; ++j)
    for (int i = workjexi2.IRMIN; i <= workjexi2.IRMAX; ++i) {
      ASSERT_EQ(work_maxwelldp1.E1_MAXWELL(i, j), 0.0) << i << " " << j;
      ASSERT_EQ(work_maxwelldp1.E2_MAXWELL(i, j), 0.0) << i << " " << j;
    }
}

}  // namespace
}  // namespace duvo::test
