// The beam electron Monte Carlo: a beam across a gas-free gap against its
// transit time, the thermionic emission against the Richardson-Schottky law,
// the weight balance of a beam run in argon; the sources, launch, push loop,
// results and record file; the runs from a deck with the fluid model reading
// what the beam leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/units.h"
#include "mesh_fixture.h"
#include "chem/fluid_step.h"
#include "chem/reaction_rates.h"
#include "jex/restart.h"
#include "potential_arrays.h"
#include "rates/pusher.h"
#include "run_fixture.h"
#include "services/vavuzeror.h"
#include "test_support.h"
#include "vok/beam.h"
#include "vok/monte_carlo.h"
#include "vok/vokeb.h"
#include "workchem.h"
#include "workjexc1.h"
#include "workjexc3.h"
#include "workjexd1.h"
#include "workjexfields.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workpcmc.h"
#include "workkin.h"
#include "workkinrates.h"
#include "workservices.h"
#include "workvok.h"

namespace duvo {
namespace {

class BeamMonteCarlo : public ::testing::Test {
 protected:
  void TearDown() override {
    zero_state_blocks();
    vavuzeror_reset();
  }
};

#ifdef DUVO_BOUNDS_CHECK
constexpr int kElectrons = 400;
#else
constexpr int kElectrons = 4000;
#endif

// The closed argon chamber with the beam material B in place of its wall
// below the plasma (z = 0.5 cm).
test::MeshSpec beam_slab() {
  test::MeshSpec s = test::closed_chamber();
  s.rows[6] = "BBBBBBBWZ";
  s.eps['B'] = 11.7f;
  s.cond['B'] = 0.1f;
  return s;
}

// The slab's deck in the current directory: argon at PRES torr, the
// Boltzmann path, the fluid kinetics (IKINETICS), ITERATIONS iterations;
// `beam` holds the options of DATAIN_EBEAM, `io` those of DATAIN_IO,
// `modules` more of DATAIN_MODULES; `groups` (whole namelist groups) follows
// the others; `mesh` is the slab's mesh.
void write_beam_run(const std::string& pres, int iterations, int kinetics, const std::string& beam,
                    const std::string& io = "", const std::string& modules = "", const std::string& groups = "",
                    const test::MeshSpec& mesh = beam_slab()) {
  std::string d = "Beam slab\n"
                  " &DATAIN IRANGES = 2 /\n"
                  "AR               1.0        1.0 N\n"
                  "AR^           1.0E-6\n"
                  "E             1.0E-6\n"
                  "*\n"
                  " &DATAIN_MODULES IVOK = -1, IKINETICS = " + std::to_string(kinetics) +
                  ", ITERATIONS = " + std::to_string(iterations) + " " + modules + " /\n"
                  " &DATAIN_MODELS ITEVOK = 2, IBOLTZ = -1, ISHEATH = 0 /\n"
                  " &DATAIN_CONDITIONS PRES = " + pres + ", TGAS = 300.0, FREQ = 13.56E6 /\n"
                  " &DATAIN_MATERIAL IMETALS = 1, CMETAL = 'Z' /\n"
                  " &DATAIN_INITIAL TE = 3.0, XNEINIT = 1.0E10 /\n"
                  " &DATAIN_GEOMETRY RADIUS = 4.0, HEIGHT = 3.0 /\n"
                  " &DATAIN_IO " + io + " /\n"
                  " &DATAIN_CONTROL DTKINMAX = 1.0E-8, IPARTMAX = 60000 /\n"
                  " &DATAIN_KIN DTPOS = 1.0E-7, DTPOSFIRST = 1.0E-7, DTPOSLAST = 1.0E-7 /\n"
                  " &DATAIN_VOK IEE = 0, EMAX = 100.0, 200000.0, IBINS = 100, 100 /\n"
                  " &DATAIN_EBEAM IPINITEB = " + std::to_string(kElectrons) + ", IPARTMAXEB = 60000, " + beam + " /\n" +
                  groups + " &DATAIN_BOLTZCODE IENBOLTZ = 6 /\n";
  for (const char* te : {"5.000E-01", "1.000E+00", "2.000E+00", "3.000E+00", "5.000E+00", "1.000E+01"})
    d += std::string("   1.000E-16   ") + te + "   1.000E-08   1.200E+02\n";
  test::write_mesh(test::make_mesh(mesh));
  test::write_file("jex.nam", d);
  test::write_file("jex.dat", test::argon_mechanism());
}

// Start-up of the deck in the current directory (ITERATIONS = 0 stops the
// program after it), then iteration `iter` of `iterations`.
void start_up(int iter, int iterations) {
  std::string error;
  zero_state_blocks();
  vavuzeror_reset();
  const int status = test::run_jex_in_place(error);
  ASSERT_EQ(status, 0) << error << test::read_file("jex.out") << test::read_file("stdout.txt");
  workjexi2.ITERATIONS = iterations;
  workjexi2.ITER = iter;
}

// --- independent checks ---

// A 100 keV beam crosses 2 cm of gas-free gap without a collision: the
// number of electrons in flight, the raw tally of weight x time, is the
// emitted rate I/e times the transit time L/v, v relativistic
// (c sqrt(1 - (mc^2/(E + mc^2))^2)); L runs from the launch point 5 % of a
// cell above the emitting face to the wall above.
TEST_F(BeamMonteCarlo, BeamAcrossAGasFreeGapHoldsTheTransitTimeCount) {
  test::ScratchDir dir;
  write_beam_run("1.0E-12", 0, 0, "IEBEAM = 1, CEBEAM = 'B', EBCUR = 1.0E-3, EBENG = 1.0E5");
  start_up(1, 1);
  const auto run = test::run_step([] { vokeb(-1, workjexr1.DENS); });
  ASSERT_EQ(run.status, 0) << run.error << run.report;
  const BeamBalance& B = beam_balance();
  const double c = 2.99792458e10, mc2 = 510998.95;
  const double g = mc2 / (1.0e5 + mc2);
  const double v = c * std::sqrt(1.0 - g * g);
  const double L = 2.0 - 0.05 * 0.5;
  const double expected = 1.0e-3 / 1.602176634e-19 * L / v;
  EXPECT_NEAR(B.tally / expected, 1.0, 0.02) << B.tally << " " << expected;
  // Every electron reached the wall.
  EXPECT_NEAR(B.wall / B.launched, 1.0, 1.0e-6);
}

// Thermionic and field emission against the Richardson-Schottky law
// J = A T^2 exp(-(W - sqrt(e^3 beta E / (4 pi eps0))) / kT), A = 120 A/cm^2K^2,
// with the constants of CODATA 2018.
TEST(ThermionicEmission, FollowsRichardsonSchottky) {
  const double e = 1.602176634e-19, eps0 = 8.8541878128e-12, k = 1.380649e-23 / e;
  struct Case {
    float T, W, beta, E;
  };
  const Case cases[] = {{1500.0f, 4.5f, 1.0f, 0.0f},   {2000.0f, 4.5f, 1.0f, 1.0e5f},
                        {2500.0f, 2.7f, 10.0f, 1.0e4f}, {1800.0f, 3.0f, 100.0f, 1.0e5f},
                        {3000.0f, 4.0f, 1.0f, 1.0e6f}};
  for (const Case& c : cases) {
    const double E_si = static_cast<double>(c.beta) * c.E * 100.0;  // V/m
    const double dW = std::sqrt(e * E_si / (4.0 * M_PI * eps0));      // eV
    const double J = 120.0 * c.T * c.T * std::exp(-(c.W - dW) / (k * c.T));
    EXPECT_NEAR(therm_ef_j(c.T, c.W, c.E, c.beta) / J, 1.0, 1.0e-5) << c.T << " " << c.W << " " << c.E;
  }
  // A field pushing electrons back gives no lowering; the effective work
  // function stops at 0.1 eV.
  EXPECT_FLOAT_EQ(therm_ef_j(2000.0f, 4.5f, -1.0e5f, 1.0f), therm_ef_j(2000.0f, 4.5f, 0.0f, 1.0f));
  EXPECT_NEAR(therm_ef_j(1000.0f, 0.5f, 1.0e8f, 10.0f) / (120.0 * 1.0e6 * std::exp(-0.1 / (k * 1000.0))), 1.0, 1.0e-5);
}

// A 100 eV beam in argon: every launched primary ends in a wall, below the
// cutoff or still in flight (argon attaches none).
TEST_F(BeamMonteCarlo, LaunchedWeightIsWallPlusCutoffPlusAlive) {
  test::ScratchDir dir;
  write_beam_run("0.05", 0, 0, "IEBEAM = 1, CEBEAM = 'B', EBCUR = 1.0E-3, EBENG = 100.0");
  start_up(1, 1);
  const auto run = test::run_step([] { vokeb(-1, workjexr1.DENS); });
  ASSERT_EQ(run.status, 0) << run.error << run.report;
  const BeamBalance& B = beam_balance();
  EXPECT_GT(B.cutoff, 0.0);
  EXPECT_GT(B.wall, 0.0);
  EXPECT_NEAR((B.wall + B.cutoff + B.alive) / B.launched, 1.0, 1.0e-6);
  EXPECT_NEAR(B.launched * 1.6e-19 / 1.0e-3, 1.0, 1.0e-4) << "equal weights carry the beam current";
  // The beam ionises: the argon ionisation's average source is positive.
  const std::string report = test::read_file("VOK.OUT");
  EXPECT_NE(report.find("***** E-BEAM CALCULATION (ITERATION =    1 ) *****"), std::string::npos) << report;
  EXPECT_NE(report.find("FINAL SPATIALLY AVERAGED SOURCES (#/CM3-S)"), std::string::npos);
}

// The energy ledger of a beam run in argon and the energy spent per ion
// pair. The launched energy goes into the walls, below the cutoff, into the
// electrons still in flight, and into the thresholds of the collisions made
// on the way (elastic losses, 2m/M of the energy per collision, are below
// 1e-3 of it); with the collisions counted from the energy tally, the
// ledger closes only when the tally's collisions are the ones the electrons
// made. In a target thick enough to stop the beam the energy per ion pair
// W = E0 (I/e) / (ionisations per second) lies above the ionisation energy,
// 15.76 eV, and near the measured 26.4 eV for fast electrons in argon (ICRU
// Report 31, 1979; the review of Krajcar Bronic, IRB-ZEF-13). It is higher
// for slow primaries and here also because electrons below the cutoff
// (20 eV) ionise no more: 24 to 36 eV. Most of a thick target's collisions
// happen within half a cell of the emitting wall.
TEST_F(BeamMonteCarlo, EnergyLedgerClosesAndThickTargetCostsAnIonPairsEnergy) {
  struct Case {
    const char* pres;  // torr
    float E0;          // eV
    bool thick;
  };
  const Case cases[] = {{"0.05", 100.0f, false}, {"2.0", 200.0f, true}, {"6.0", 200.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("PRES = ") + c.pres + ", EBENG = " + std::to_string(c.E0));
    test::ScratchDir dir;
    // The second iteration of a run with the fluid kinetics, whose
    // collisions are tested against the gas density where the electron is:
    // argon (species 1) at P/kT on the plasma nodes, as the fluid model
    // leaves it, and none on the wall nodes; the streams as the first
    // iteration seeded them.
    write_beam_run(c.pres, 0, 1, "IEBEAM = 1, CEBEAM = 'B', EBCUR = 1.0E-3, EBENG = " + std::to_string(c.E0));
    start_up(2, 2);
    const double n = std::stod(c.pres) * 133.322 / (1.380649e-23 * 300.0) * 1.0e-6;
    for (int j = 1; j <= workjexi1.IZBINS; ++j)
      for (int i = 1; i <= workjexi1.IRBINS; ++i)
        workjexr1.DENS(i, j, 1) = workjexi1.IPLASMA(i, j) != 0 ? static_cast<float>(n) : 0.0f;
    set_random_generators();
    const auto run = test::run_step([] { vokeb(-1, workjexr1.DENS); });
    ASSERT_EQ(run.status, 0) << run.error << run.report;
    const BeamBalance& B = beam_balance();
    const double in = 1.0e-3 / 1.6e-19 * c.E0;
    EXPECT_NEAR(B.energy_in / in, 1.0, 1.0e-4);
    const double out = B.energy_wall + B.energy_cutoff + B.energy_alive + B.energy_thresholds;
    EXPECT_NEAR(out / B.energy_in, 1.0, 0.02) << "walls " << B.energy_wall << ", cutoff " << B.energy_cutoff
                                              << ", in flight " << B.energy_alive << ", thresholds "
                                              << B.energy_thresholds << " of " << B.energy_in;
    ASSERT_GT(B.ionisations, 0.0);
    const double W = B.energy_in / B.ionisations;
    if (c.thick) {
      EXPECT_LT(B.energy_wall / B.energy_in, 0.1) << "the target stops the beam";
      EXPECT_GT(W, 24.0);
      EXPECT_LT(W, 36.0);
    } else {
      EXPECT_GT(W, 36.0) << "a thin target lets most of the energy reach the walls";
    }
  }
}

// --- runs from a deck ---

// The first of several iterations with the fluid kinetics pushes nothing:
// the report block names index 0 and zero sources, the fluid side receives
// zeros, and VOKEB.PDT holds its single record 0 (I10, as gfortran writes
// it).
TEST_F(BeamMonteCarlo, FirstOfSeveralKineticsIterationsPushesNothing) {
  test::ScratchDir dir;
  write_beam_run("0.05", 0, 1, "IEBEAM = 1, CEBEAM = 'B', EBCUR = 1.0E-3, EBENG = 100.0");
  start_up(1, 2);
  // The option check holds IWVOK to the (here 0) iterations of the start-up.
  workjexi2.IWVOK = 5;
  workjexi2.IWVOK_ITER = 3;
  vok_cell_results.EBRATE(3, 3, 1) = 7.0f;
  const auto run = test::run_step([] { vokeb(-1, workjexr1.DENS); });
  ASSERT_EQ(run.status, 0) << run.error << run.report;
  const std::string report = test::read_file("VOK.OUT");
  EXPECT_NE(report.find("     MAXIMUM INDEX=       0 (IPARTMAX=  60000)"), std::string::npos) << report;
  // The block as gfortran writes it (tests/vok/data/vokeb_report_golden.f90).
  EXPECT_EQ(report, test::read_file(std::string(DUVO_TEST_DATA) + "/vokeb_report.golden"));
  int rows = 0;
  for (std::size_t p = report.find("        "); p != std::string::npos; p = report.find('\n', p + 1)) {
    const std::string line = report.substr(p + 1, report.find('\n', p + 1) - p - 1);
    if (line.size() > 30 && line.find("E+") != std::string::npos) {
      ++rows;
      EXPECT_NE(line.find("0.000E+00"), std::string::npos) << line;
    }
  }
  EXPECT_EQ(rows, 2) << report;
  EXPECT_EQ(vok_cell_results.EBRATE(3, 3, 1), 0.0f);
  EXPECT_EQ(beam_balance().tally, 0.0);
  EXPECT_EQ(test::read_file("VOKEB.PDT"), "         0\n");
}

// Two iterations of the fluid kinetics with a beam: the beam run of the
// second iteration hands its reaction rates and slow electrons to the fluid
// side, the kinetics step runs on them, and the restart file carries them.
TEST_F(BeamMonteCarlo, HandOverToTheFluidModelAndTheRestart) {
  test::ScratchDir dir;
  write_beam_run("0.05", 2, 1, "IEBEAM = 1, CEBEAM = 'B', EBCUR = 1.0E-3, EBENG = 100.0");
  std::string error;
  ASSERT_EQ(test::run_jex_in_place(error), 0) << error << test::read_file("jex.out");
  const int nr = workjexi1.IRBINS, nz = workjexi1.IZBINS, nreact = workjexi2.IRNUM;
  double rate = 0.0, slow = 0.0;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      slow += vok_cell_results.EBSRC(i, j);
      for (int k = 1; k <= nreact; ++k) rate += vok_cell_results.EBRATE(i, j, k);
    }
  EXPECT_GT(rate, 0.0) << "the beam ionises and excites the argon";
  EXPECT_GT(slow, 0.0) << "the beam leaves slow electrons";
  // The fluid chemistry adds the beam's rates to the zero-coefficient
  // reactions of the plasma nodes: ratesub with and without them.
  {
    std::vector<double> rate_with;
    ratesub();
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i)
        for (int k = 1; k <= nreact; ++k) rate_with.push_back(workkinrates.RATE(i, j, k));
    std::vector<float> keep;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i)
        for (int k = 1; k <= nreact; ++k) {
          keep.push_back(vok_cell_results.EBRATE(i, j, k));
          vok_cell_results.EBRATE(i, j, k) = 0.0f;
        }
    ratesub();
    std::size_t b = 0;
    int checked = 0;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i)
        for (int k = 1; k <= nreact; ++k) {
          const double added = keep[b] * static_cast<double>(workjexi1.IPLASMA(i, j));
          if (workjexd1.RATEA(k) == 0.0 && added > 0.0) {
            const double r0 = workkinrates.RATE(i, j, k);
            EXPECT_NEAR(rate_with[b] - r0, added, 1.0e-6 * std::max(std::abs(rate_with[b]), added)) << i << " " << j;
            ++checked;
          }
          vok_cell_results.EBRATE(i, j, k) = keep[b++];
        }
    EXPECT_GT(checked, 0);
  }
  std::vector<float> EBSRC, EBRATE;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      EBSRC.push_back(vok_cell_results.EBSRC(i, j));
      for (int k = 1; k <= nreact; ++k) EBRATE.push_back(vok_cell_results.EBRATE(i, j, k));
    }
  write_read_restart(1);
  std::filesystem::copy_file("jex1.res", "restart.file", std::filesystem::copy_options::overwrite_existing);
  vok_cell_results.EBSRC.fill(0.0f);
  vok_cell_results.EBRATE.fill(0.0f);
  testing::internal::CaptureStdout();
  write_read_restart(2);
  testing::internal::GetCapturedStdout();
  close_all_units();
  std::size_t a = 0, b = 0;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      EXPECT_EQ(vok_cell_results.EBSRC(i, j), EBSRC[a++]);
      for (int k = 1; k <= nreact; ++k) EXPECT_EQ(vok_cell_results.EBRATE(i, j, k), EBRATE[b++]);
    }
}

// The surface statistics of the plasma-chemistry Monte Carlo with the beam
// electrons ("EB-") on the wall material W: a 100 keV beam (its mean free
// path in 0.05 torr of argon is metres) leaves the inner half of the floor,
// so its primaries reach the lid away from the corners (whose cells border
// no plasma cell and take no hit). On the last of two iterations every
// primary the walls collect enters the distributions: their sum times the
// statistics area is the beam's wall weight, the whole beam current, to the
// rounding of the 32-bit tallies.
TEST_F(BeamMonteCarlo, WallWeightReachesTheSurfaceStatistics) {
  test::ScratchDir dir;
  test::MeshSpec inner = beam_slab();
  inner.rows[6] = "BBBBWWWWZ";
  write_beam_run("0.05", 2, 1, "IEBEAM = 1, CEBEAM = 'B', EBCUR = 1.0E-3, EBENG = 1.0E5", "", ", IPCMC = 1",
                 " &DATAIN_PCMC IMATSTATS = 1, CMATSTATS = 'W', IPCMCSPEC = 1, CPCMCSPEC = 'EB-', NPCMCMAX = 1000,\n"
                 "   NPCMCMIN = 100, IEBINSPCMC = 100, EMAXIPCMC = 2.0E5, EMAXNPCMC = 10.0, ITHBINSPCMC = 18, THMAXIPCMC = 90.0,\n"
                 "   THMAXNPCMC = 90.0 /\n",
                 inner);
  std::string error;
  ASSERT_EQ(test::run_jex_in_place(error), 0) << error << test::read_file("jex.out");
  const int slot = workkini2.IPCMC_EB_INDEX;
  ASSERT_EQ(slot, 1);
  double sum = 0.0;
  for (int e = 1; e <= 100; ++e)
    for (int a = 1; a <= 18; ++a)
      for (int side = 1; side <= 2; ++side) sum += workpcmc.DIST(e, a, side, slot, 1);
  const double wall = vok_beam.WWALLEB;
  EXPECT_NEAR(wall * 1.6e-19 / 1.0e-3, 1.0, 1.0e-4);
  EXPECT_NEAR(sum * workservicesp1.AREASTAT(1), wall, 1.0e-4 * wall);
}

// The bulk electron Monte Carlo with a beam run after it, three iterations
// of the fluid kinetics, from the built program: an electron beam, and
// thermionic emission alone. The bulk run leaves the report open for the
// beam run, which writes its block after the bulk electrons' results.
TEST_F(BeamMonteCarlo, BulkMonteCarloFollowedByTheBeamRun) {
  for (const char* beam : {"IEBEAM = 1, CEBEAM = 'B', EBCUR = 1.0E-3, EBENG = 100.0",
                           "IEBTHERFIELD = 1, CEBTHERFIELD = 'B', WKFUN = 0.5, FIELDGAMMA = 1.0, EBENG = 2.0"}) {
    SCOPED_TRACE(beam);
    test::ScratchDir dir;
    write_beam_run("0.05", 3, 1, beam);
    test::edit_deck("IVOK = -1", "IVOK = 1");
    test::edit_deck("IPARTMAX = 60000", "IPARTMAX = 5000, IPINIT = 1000");
    test::set_deck_option("IEE", "0, TEND = 2.0E-7, TENDITER = 2.0E-7, DTREPORT = 1.0E-7");
    const test::ProcessRun r = test::run_program();
    ASSERT_EQ(r.status, 0) << r.out << r.err << test::read_file("jex.out");
    const std::string report = test::read_file("VOK.OUT");
    const auto bulk = report.find("FINAL VALUES");
    const auto eb = report.find("***** E-BEAM CALCULATION (ITERATION =    3 ) *****");
    ASSERT_NE(bulk, std::string::npos) << report;
    ASSERT_NE(eb, std::string::npos) << report;
    EXPECT_LT(bulk, eb);
  }
}

// A 100 keV beam crosses the slab (0.05 torr of argon: its mean free path is
// metres) onto a metal lid: in the electrodes' charge balance of a fluid
// step the metal collects the beam current, dq = -I dt, to the 1 % or so the
// gas scatters.
TEST_F(BeamMonteCarlo, MetalCollectsTheBeamCurrent) {
  test::ScratchDir dir;
  test::MeshSpec lid = beam_slab();
  lid.rows[1] = "ZZZZZZZZZ";
  write_beam_run("0.05", 2, 1, "IEBEAM = 1, CEBEAM = 'B', EBCUR = 1.0E-3, EBENG = 1.0E5", "", "", "", lid);
  std::string error;
  ASSERT_EQ(test::run_jex_in_place(error), 0) << error << test::read_file("jex.out");
  int metal = 0;
  for (int p = 1; p <= workkini1.NMETPTS; ++p) metal = workkini1.IMETPTS(3, p);
  ASSERT_GE(metal, 1) << "the lid has bounding points";
  // The beam's part of the charge: one step with the beam's electrons and
  // one without.
  const double dt = workkind3.DTSTEP;
  ASSERT_GT(dt, 0.0);
  bc(workkind2.PHI);
  const double with_beam = workchemd1.QMAT(metal);
  const auto kept = vok_cell_results.EBSRC;
  vok_cell_results.EBSRC.fill(0.0f);
  bc(workkind2.PHI);
  const double without = workchemd1.QMAT(metal);
  vok_cell_results.EBSRC = kept;
  EXPECT_NEAR((with_beam - without) / (-1.0e-3 * dt), 1.0, 0.02);
}

// The built program runs a beam deck to its end (no start-up refusal): the
// report block of the last iteration on VOK.OUT, VOKEB.PDT with its first
// record.
TEST_F(BeamMonteCarlo, BuiltProgramRunsABeamDeck) {
  test::ScratchDir dir;
  write_beam_run("0.05", 2, 0, "IEBEAM = 1, CEBEAM = 'B', EBCUR = 1.0E-3, EBENG = 100.0", "IWVOK = 2");
  const test::ProcessRun r = test::run_program();
  ASSERT_EQ(r.status, 0) << r.out << r.err << test::read_file("jex.out");
  const std::string report = test::read_file("VOK.OUT");
  const auto beam = report.find("***** E-BEAM CALCULATION (ITERATION =    2 ) *****");
  EXPECT_NE(beam, std::string::npos) << report;
  EXPECT_NE(report.find("MAXIMUM INDEX="), std::string::npos);
  const std::string pdt = test::read_file("VOKEB.PDT");
  // The record 0 of the first iteration leads the file.
  EXPECT_EQ(pdt.substr(0, 11), "         0\n") << pdt.substr(0, 200);
}

// With IWVOK = 5 and IWVOK_ITER = 3 the first write, on iteration 5, comes
// after iteration 3 and appends: the record 0 followed by a body and no
// header.
TEST_F(BeamMonteCarlo, LateFirstWriteAppendsWithoutHeader) {
  test::ScratchDir dir;
  write_beam_run("1.0E-12", 0, 0, "IEBEAM = 1, CEBEAM = 'B', EBCUR = 1.0E-3, EBENG = 100.0");
  start_up(1, 5);
  workjexi2.IWVOK = 5;
  workjexi2.IWVOK_ITER = 3;
  std::vector<std::size_t> sizes;
  for (int it = 1; it <= 5; ++it) {
    workjexi2.ITER = it;
    const auto run = test::run_step([] { vokeb(-1, workjexr1.DENS); });
    ASSERT_EQ(run.status, 0) << run.error << run.report;
    sizes.push_back(test::read_file("VOKEB.PDT").size());
  }
  EXPECT_EQ(sizes[0], 11u);
  EXPECT_EQ(sizes[3], 11u) << "nothing written before iteration 5";
  const std::string pdt = test::read_file("VOKEB.PDT");
  ASSERT_GT(pdt.size(), 11u);
  // The body starts with the distributions (reals in 1PE15.4), not with the
  // header's integers (I5).
  const std::string second = pdt.substr(11, pdt.find('\n', 11) - 11);
  EXPECT_EQ(second.size(), 75u) << second;
  EXPECT_NE(second.find("E+"), std::string::npos) << second;
}

// VOKEB.PDT of five iterations with IWVOK 5 and IWVOK_ITER 3, as gfortran
// writes it (tests/vok/data/vokeb_pdt_golden.f90): the record 0 of the first
// iteration, nothing on iterations 2 to 4, the distributions of the fifth
// appended without the header. The beam's material is not in the mesh, so
// nothing is launched and every value is 0.
TEST_F(BeamMonteCarlo, DistributionFileAgainstGfortran) {
  test::ScratchDir dir;
  // The metal Z behind the wall has no face on the plasma: the beam
  // launches nothing and the file holds empty tallies.
  write_beam_run("0.05", 0, 0, "IEBEAM = 1, CEBEAM = 'Z', EBCUR = 1.0E-3, EBENG = 100.0");
  test::edit_deck("IBINS = 100, 100", "IBINS = 10, 10");
  start_up(1, 5);
  workjexi2.IWVOK = 5;
  workjexi2.IWVOK_ITER = 3;
  for (int it = 1; it <= 5; ++it) {
    workjexi2.ITER = it;
    const auto run = test::run_step([] { vokeb(-1, workjexr1.DENS); });
    ASSERT_EQ(run.status, 0) << run.error << run.report;
  }
  ASSERT_EQ(beam_balance().launched, 0.0);
  EXPECT_EQ(test::read_file("VOKEB.PDT"), test::read_file(std::string(DUVO_TEST_DATA) + "/vokeb_pdt.golden"))
      << workjexi1.IRBINS << " x " << workjexi1.IZBINS << " x " << vokworkbi.NEBIN;
}

// Bad beam options stop the start-up with status 1 and a message naming
// the option, before any work.
TEST_F(BeamMonteCarlo, BadOptionsStopTheStartUp) {
  struct Case {
    const char* beam;
    const char* says;
  };
  const Case cases[] = {
      {"IEBEAM = 1, CEBEAM = 'B', EBCUR = 1.0E-3, EBENG = 100.0, ISECONDARY = 1, CSECONDARY = 'W', ISEC_ELEC = 2",
       "     ISEC_ELEC=  2 which is not allowed."},
      {"ISECONDARY = 1, CSECONDARY = 'W', ISEC_ELEC = 1, CSECMAT = 'XX'",
       "     For CSECONDARY( 1)=W, CSECMAT( 1)=XX"},
      {"IEBEAM = 1, CEBEAM = 'B', EBCUR = 1.0E-3, EBENG = 100.0, IPARTMAXEB = 100", "and IPINITEB = "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.beam);
    test::ScratchDir dir;
    write_beam_run("0.05", 1, 0, c.beam);
    std::string error, terminal;
    EXPECT_EQ(test::run_jex_in_place(error, &terminal), 1) << error;
    EXPECT_NE(terminal.find(c.says), std::string::npos) << terminal << error;
    EXPECT_FALSE(file_exists("VOK.OUT"));
  }
}

// A VOKEB.PDT of an earlier run is refused at start-up, before any file is
// made.
TEST_F(BeamMonteCarlo, LeftoverDistributionFileIsRefused) {
  test::ScratchDir dir;
  write_beam_run("0.05", 2, 0, "IEBEAM = 1, CEBEAM = 'B', EBCUR = 1.0E-3, EBENG = 100.0", "IWVOK = 1");
  test::write_file("VOKEB.PDT", "old\n");
  std::string error, terminal;
  EXPECT_EQ(test::run_jex_in_place(error, &terminal), 1);
  EXPECT_NE((terminal + error).find("VOKEB.PDT"), std::string::npos) << terminal << error;
  EXPECT_EQ(test::read_file("VOKEB.PDT"), "old\n");
}

// --- sources ---

TEST(BeamSources, LaunchSpeedTurnsRelativisticAbove500eV) {
  EXPECT_FLOAT_EQ(beam_speed(500.0f), std::sqrt(3.512635e15f * 500.0f));
  const float g = 511000.0f / 511501.0f;
  EXPECT_FLOAT_EQ(beam_speed(501.0f), 3.0e10f * std::sqrt(1.0f - g * g));
}

// The default cutoff with secondaries on is 0.9 EBENGSEC; the stored cutoff
// is raised to the lowest inelastic threshold, which the next run uses.
TEST_F(BeamMonteCarlo, DefaultCutoffAndItsStoredValue) {
  vokworkbi.NEBIN = 4;
  const float centres[] = {2.0f, 6.0f, 10.0f, 14.0f};
  for (int k = 1; k <= 4; ++k) vokworkar1.ENBIN(k) = centres[k - 1];
  vokworkbr.EINELMIN = 11.5f;
  workjexi2.ISECONDARY = 1;
  workjexr4.EBENGSEC = 10.0f;
  workjexr4.EBCUTOFF = 0.0f;
  workjexi2.IPINITEB = 10;
  valinteb();
  EXPECT_FLOAT_EQ(beam_sources().VEBCUT2, 3.512635e15f * 9.0f);
  EXPECT_EQ(beam_sources().IEBCUT, 3);
  EXPECT_FLOAT_EQ(workjexr4.EBCUTOFF, 11.5f);
  valinteb();
  EXPECT_FLOAT_EQ(beam_sources().VEBCUT2, 3.512635e15f * 11.5f);
  EXPECT_EQ(beam_sources().IEBCUT, 4);
}

// A secondary emitter without ions in front of it still emits 2e-20 per
// cm^2 and s from each face; weights sum to the total emission.
TEST_F(BeamMonteCarlo, SecondaryFaceWithoutIonsAndTheWeights) {
  test::ScratchDir dir;
  write_beam_run("0.05", 0, 0, "ISECONDARY = 1, CSECONDARY = 'B', GAMMASEC = 0.1, IEBPARTTYPE = 1");
  start_up(2, 2);
  valinteb();
  const auto& S = beam_sources().src;
  ASSERT_EQ(S.size(), 7u) << "the seven faces of B under the plasma";
  double total = 0.0, weights = 0.0;
  float prev = 0.0f;
  for (std::size_t n = 0; n < S.size(); ++n) {
    const int i = static_cast<int>(n) + 1;
    EXPECT_NEAR(S[n].F / beam_face_area(i, 2, 3), 2.0e-20, 1.0e-26) << n;
    total += S[n].F;
    weights += static_cast<double>(S[n].w) * (S[n].P - prev) * workjexi2.IPINITEB;
    prev = S[n].P;
  }
  EXPECT_NEAR(weights / total, 1.0, 1.0e-5);
}

// With IEBPARTTYPE = 1 the electrons spread over the emitting area: faces
// of 1 and 3 cm^2 get a quarter and three quarters of them.
TEST_F(BeamMonteCarlo, ElectronsSpreadOverTheEmittingArea) {
  workjexr2.DR = workjexr2.DZ = 0.1f;
  workjexi2.IPARTMAX = workjexi2.IPINITEB = 4000;
  workjexi2.IRANGES = 1;
  vok_real8.FREQMAX = 1.0e7;
  auto& S = beam_sources();
  S = BeamSources{};
  S.src = {BeamSource{3, 1.0f, 0.0f, 0.25f, 0.0f, 1.0e8f, 1.0f}, BeamSource{3, 1.0f, 5.0f, 1.0f, 0.0f, 1.0e8f, 1.0f}};
  workjexi2.ISEED = 4711;
  set_random_generators();
  ciniteb();
  int first = 0;
  for (int k = 1; k <= 4000; ++k) first += vok_store.PART(6, k) < 1.0 ? 1 : 0;
  // Binomial: 1000 +- 27.
  EXPECT_NEAR(first, 1000, 110);
}

// --- launch ---

TEST_F(BeamMonteCarlo, LaunchOffAnOuterRadialFace) {
  workjexr2.DR = 0.1f;
  workjexr2.DZ = 0.1f;
  workjexi2.IPARTMAX = workjexi2.IPINITEB = 3;
  vok_real8.FREQMAX = 1.0e7;
  auto& S = beam_sources();
  S = BeamSources{};
  S.src = {BeamSource{1, 2.0f, 1.0f, 1.0f, 0.0f, 1.0e8f, 5.0f}};
  ciniteb();
  for (int k = 1; k <= 3; ++k) {
    EXPECT_FLOAT_EQ(vok_store.RPART(k), 2.005f);
    const double x = vok_store.PART(1, k), y = vok_store.PART(5, k);
    const double vr = (vok_store.PART(2, k) * x + vok_store.PART(3, k) * y) / std::sqrt(x * x + y * y);
    EXPECT_NEAR(vr, 1.0e8, 1.0);
    EXPECT_EQ(vok_store.PART(4, k), 0.0);
    EXPECT_FLOAT_EQ(vok_store.WPART(k), 5.0f);
    EXPECT_EQ(vok_store.IALIVE(k), 1);
  }
}

// The sheath in front of an emitting wall adds e V to the motion normal to
// it; a voltage that would turn the electron back, or no normal motion,
// leaves it as it was (never a non-number).
TEST(SheathGain, AddsTheSheathVoltageToTheNormalMotion) {
  const double v2 = std::sqrt(3.512635e15 * 2.0);
  double vx = 0.0, vy = 0.0, vz = -v2;
  sheath_gain(vx, vy, vz, 4, 20.0f);
  EXPECT_NEAR(vz * vz / 3.512635e15, 22.0, 1.0e-4);
  EXPECT_LT(vz, 0.0);
  EXPECT_EQ(vx, 0.0);
  double a = 1.0e7, b = 0.0, c = 3.0e7;
  sheath_gain(a, b, c, 1, 0.0f);
  EXPECT_NEAR(a, 1.0e7, 1.0);
  EXPECT_EQ(c, 3.0e7);
  sheath_gain(a, b, c, 1, -100.0f);
  EXPECT_NEAR(a, 1.0e7, 1.0);
  double d = 0.0, e = 0.0, f = 0.0;
  sheath_gain(d, e, f, 3, 20.0f);
  EXPECT_EQ(f, 0.0);
  EXPECT_NEAR(sheath_phase_fraction(1.75 / 13.56e6, 13.56e6), 0.75, 1.0e-5);
}

// --- results ---

// Back-averaging with ISBACK = 3, FSBACK = 0.9: iterations 1 and 2 take the
// new rate, later ones 0.9 old + 0.1 new. The rate is n_e v sigma N.
TEST_F(BeamMonteCarlo, ReactionRatesRelaxFromTheThirdIteration) {
  workjexi1.IRBINS = workjexi1.IZBINS = 2;
  workjexi2.IRNUM = 1;
  vokworkbi.NPROC = 1;
  vokworkbi.NEBIN = 1;
  workglobal_vok.IREACPROC(1) = 1;
  vokworkai.ISPTARG(1) = 1;
  workglobal_vok.XSECFAC(1) = 1.0f;
  workglobal_vok.XSEC(1, 1) = 1.0e-16f;
  vokworkar1.VBIN(1) = 1.0e8f;
  workjexi2.ISBACK = 3;
  workjexr4.FSBACK = 0.9f;
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 2; ++i) {
      workjexi1.IPLASMA(i, j) = 1;
      workjexr2.VOLC(i, j) = 2.0f;
      workjexr1.DENS(i, j, 1) = 1.0e14f;
    }
  auto& E = workglobal_vok_cells.EEDMC;
  const float tallies[] = {1.0f, 2.0f, 3.0f, 4.0f};
  float expected = 0.0f;
  for (int it = 1; it <= 4; ++it) {
    workjexi2.ITER = it;
    E(1, 1, 1) = tallies[it - 1];
    colratesubeb();
    const float fresh = tallies[it - 1] / 2.0f * 1.0e8f * 1.0e-16f * 1.0e14f;
    expected = it < 3 ? fresh : 0.9f * expected + 0.1f * fresh;
    EXPECT_NEAR(vok_cell_results.RATEEB(1, 1, 1) / expected, 1.0f, 1.0e-6f) << it;
    EXPECT_NEAR(beam_average_source(1) / (fresh * 2.0f / 8.0f), 1.0f, 1.0e-6f) << it;
  }
}

// The normalised distribution of a tallied plasma cell sums to one with
// sqrt(E) dE; cells outside the plasma, or without a tally, get zeros.
TEST_F(BeamMonteCarlo, NormalisedDistributionsSumToOne) {
  workjexi1.IRBINS = 3;
  workjexi1.IZBINS = 1;
  vokworkbi.NEBIN = 3;
  for (int l = 1; l <= 3; ++l) {
    vokworkar1.ENBIN(l) = 1.0f + 2.0f * (l - 1);
    vokworkar1.DENBIN(l) = 2.0f;
  }
  workjexi1.IPLASMA(1, 1) = 1;
  workjexi1.IPLASMA(2, 1) = 1;
  auto& E = workglobal_vok_cells.EEDMC;
  E(1, 1, 1) = 2.0f;
  E(1, 1, 3) = 5.0f;
  E(3, 1, 2) = 4.0f;  // outside the plasma
  normal_eb();
  double sum = 0.0;
  for (int l = 1; l <= 3; ++l) sum += E(1, 1, l) * std::sqrt(vokworkar1.ENBIN(l)) * vokworkar1.DENBIN(l);
  EXPECT_NEAR(sum, 1.0, 1.0e-6);
  for (int l = 1; l <= 3; ++l) {
    EXPECT_EQ(E(2, 1, l), 0.0f);
    EXPECT_EQ(E(3, 1, l), 0.0f);
  }
}

// --- push loop ---

// The loop ends one call after fewer than 0.25 % are alive; a stall of five
// checks within 5 electrons below 5 % ends it with the notice; at check 500
// with 0.25 % the next check reports 0 particles.
TEST_F(BeamMonteCarlo, PushLoopEndsAndReportsAsItShould) {
  test::ScratchDir dir;  // the report jex.out: other test processes share the build directory
  {
    BeamLoop L;
    const auto r = test::run_step([&L] {
      EXPECT_EQ(beam_loop_check(L, 1000, 10000), 1000);
      EXPECT_EQ(beam_loop_check(L, 20, 10000), 20);
      EXPECT_TRUE(L.DONE);
      EXPECT_EQ(beam_loop_check(L, 18, 10000), 0);
    });
    EXPECT_EQ(r.report.find("terminated"), std::string::npos) << r.report;
  }
  zero_state_blocks();
  {
    BeamLoop L;
    int last = 0;
    const auto r = test::run_step([&L, &last] {
      for (int k = 0; k < 7 && !L.DONE; ++k) last = beam_loop_check(L, 300, 10000);
    });
    EXPECT_TRUE(L.DONE);
    EXPECT_NE(r.report.find("  **** In VOKEB, integration of trajectories was terminated after      6 checks with"),
              std::string::npos)
        << r.report;
    EXPECT_NE(r.report.find("  ****   300 particles left (fraction of IPINITEB =   3.00E-02)."), std::string::npos);
    EXPECT_EQ(r.report, r.terminal);
  }
  zero_state_blocks();
  {
    BeamLoop L;
    const auto r = test::run_step([&L] {
      // 499 checks well above 5 % and moving, then 0.25 % at check 500.
      for (int k = 0; k < 499; ++k) beam_loop_check(L, 5000 + 10 * (k % 2), 10000);
      EXPECT_EQ(beam_loop_check(L, 24, 10000), 24);
      EXPECT_EQ(beam_loop_check(L, 20, 10000), 0);
    });
    EXPECT_NE(r.report.find("after    501 checks with"), std::string::npos) << r.report;
    EXPECT_NE(r.report.find("  ****     0 particles left (fraction of IPINITEB =   0.00E+00)."), std::string::npos);
  }
}

// --- particle record file ---

TEST_F(BeamMonteCarlo, RecordFileRestoresTheStoreBitForBit) {
  test::ScratchDir dir;
  VokStore& st = vok_store;
  // An empty store: a 12-byte first record and two empty particle records.
  open_unit(kParticleRecordUnit, "records.bin", FileStatus::New, FileForm::Unformatted);
  st.NPUSED = 0;
  st.NLIVE = 7;
  recordparts(1);
  close_unit(kParticleRecordUnit);
  std::ifstream in("records.bin", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(bytes.size(), (4 + 12 + 4) + (4 + 16 + 4) + 8 + 8u);
  std::int32_t n = 0;
  std::memcpy(&n, bytes.data(), 4);
  EXPECT_EQ(n, 12);
  std::memcpy(&n, bytes.data() + 20 + 24, 4);
  EXPECT_EQ(n, 0);
  // A store of three electrons saved, overwritten, restored.
  st.NPUSED = 3;
  st.NLIVE = 2;
  for (int i = 1; i <= 3; ++i) {
    st.IALIVE(i) = i % 2;
    st.IRANGEP(i) = i;
    st.RPART(i) = 0.1f * i;
    st.TPART(i) = 1.0e-7 / 3.0 * i;
    st.EPART(i) = 1.0e15f / 7.0f * i;
    st.TCOLL(1, i) = 2.0e-8 / 3.0 * i;
    st.TCOLL(2, i) = 0.7 * i;
    st.WPART(i) = 1.0f / 3.0f * i;
    for (int c = 1; c <= 6; ++c) st.PART(c, i) = 1.0 / 7.0 * c * i;
  }
  st.TAVG = 1.0 / 3.0;
  st.WTAVG = 0.25f;
  st.VRMS = 3.0e7f;
  const auto saved_store = std::make_unique<VokStore>(st);
  const VokStore& before = *saved_store;
  recordparts(1);
  st.NPUSED = 5;
  for (int i = 1; i <= 5; ++i) {
    st.IALIVE(i) = 1;
    st.RPART(i) = 9.0f;
    st.TPART(i) = 9.0;
    st.PART(3, i) = -1.0;
  }
  st.TAVG = 0.0;
  recordparts(2);
  EXPECT_EQ(st.NPUSED, 3);
  EXPECT_EQ(st.NLIVE, 2);
  EXPECT_EQ(st.TAVG, before.TAVG);
  EXPECT_EQ(st.WTAVG, before.WTAVG);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(st.IALIVE(i), before.IALIVE(i));
    EXPECT_EQ(st.RPART(i), before.RPART(i));
    EXPECT_EQ(st.TPART(i), before.TPART(i));
    EXPECT_EQ(st.EPART(i), before.EPART(i));
    EXPECT_EQ(st.TCOLL(2, i), before.TCOLL(2, i));
    EXPECT_EQ(st.WPART(i), before.WPART(i));
    for (int c = 1; c <= 6; ++c) EXPECT_EQ(st.PART(c, i), before.PART(c, i));
  }
  close_all_units();
}

// More sources than the list holds stop the run with a message naming the
// limit.
TEST_F(BeamMonteCarlo, TooManySourcesStopTheRun) {
  test::ScratchDir dir;  // the report jex.out: other test processes share the build directory
  workjexi1.IRBINS = IMESHRDIM;
  workjexi1.IZBINS = IMESHZDIM;
  workjexi2.IEB_VOLSOURCE = 1;
  workjexi2.NHEATEB = 1;
  workkind4.HEATEBVOL(1) = 5.0;
  for (int j = 1; j <= IMESHZDIM; ++j)
    for (int i = 1; i <= IMESHRDIM; ++i) {
      workkind4.RATEEBVOL(i, j, 1) = 1.0;
      workjexr2.VOLC(i, j) = 1.0f;
    }
  workjexi2.IPINITEB = 10;
  if (IMESHRDIM * IMESHZDIM >= kBeamSourceDim) {
    // One face of a beam material in the corner adds the 4876th source.
    workjexi2.IEBEAM = 1;
    workjexc3.CEBEAM(1) = "B";
    workjexr2.EBCUR(1) = 1.0e-3f;
    workjexr2.EBENG(1) = 100.0f;
    workjexi3.IMESHM(1, 1) = 1;
    workjexi3.IMESHK(1, 1) = 1;
    workjexc3.CMATSA(1) = "B";
    workjexi1.IPLASMAM(2, 1) = 1;
    workjexr2.DR = workjexr2.DZ = 0.1f;
  }
  const auto r = test::run_step(valinteb);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.report.find("more than  4875 emission sources"), std::string::npos) << r.report;
}

}  // namespace
}  // namespace duvo
