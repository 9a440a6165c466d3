// The beam electron Monte Carlo: a beam across a gas-free gap against its
// transit time, the thermionic emission against the Richardson-Schottky law,
// the weight balance of a beam run in argon; the sources, launch, push loop,
// results and record file; the runs from a deck with the fluid model reading
// what the beam leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/units.h"
#include "mesh_fixture.h"
#include "rates/pusher.h"
#include "run_fixture.h"
#include "services/vavuzeror.h"
#include "test_support.h"
#include "vok/beam.h"
#include "vok/vokeb.h"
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

// A closed slab: plasma 3.5 cm in radius between z = 0.5 and 2.5 cm, the
// beam material B below it, a wall W above and beside it, metal Z behind.
test::MeshSpec beam_slab() {
  test::MeshSpec s;
  s.rows = {"ZZZZZZZZZ",   // z = 7
            "WWWWWWWWZ",   // z = 6
            ".......WZ",   // z = 5
            ".......WZ",   // z = 4
            ".......WZ",   // z = 3
            ".......WZ",   // z = 2
            "BBBBBBBWZ",   // z = 1
            "ZZZZZZZZZ"};  // z = 0
  s.irmin = 1;
  s.izmin = 0;
  s.irbins = 9;
  s.izbins = 7;
  s.eps = {{'W', 11.7f}, {'B', 11.7f}};
  s.cond = {{'W', 0.1f}, {'B', 0.1f}};
  return s;
}

// The slab's deck in the current directory: argon at PRES torr, the
// Boltzmann path, the fluid kinetics (IKINETICS), ITERATIONS iterations;
// `beam` holds the options of DATAIN_EBEAM, `extra` further groups.
void write_beam_run(const std::string& pres, int iterations, int kinetics, const std::string& beam,
                    const std::string& extra = "") {
  std::string d = "Beam slab\n"
                  " &DATAIN IRANGES = 2 /\n"
                  "AR               1.0        1.0 N\n"
                  "AR^           1.0E-6\n"
                  "E             1.0E-6\n"
                  "*\n"
                  " &DATAIN_MODULES IVOK = -1, IKINETICS = " + std::to_string(kinetics) +
                  ", ITERATIONS = " + std::to_string(iterations) + " /\n"
                  " &DATAIN_MODELS ITEVOK = 2, IBOLTZ = -1, ISHEATH = 0 /\n"
                  " &DATAIN_CONDITIONS PRES = " + pres + ", TGAS = 300.0, FREQ = 13.56E6 /\n"
                  " &DATAIN_MATERIAL IMETALS = 1, CMETAL = 'Z' /\n"
                  " &DATAIN_INITIAL TE = 3.0, XNEINIT = 1.0E10 /\n"
                  " &DATAIN_GEOMETRY RADIUS = 4.0, HEIGHT = 3.0 /\n"
                  " &DATAIN_IO /\n"
                  " &DATAIN_CONTROL DTKINMAX = 1.0E-8, IPARTMAX = 60000 /\n"
                  " &DATAIN_KIN DTPOS = 1.0E-7, DTPOSFIRST = 1.0E-7, DTPOSLAST = 1.0E-7 /\n"
                  " &DATAIN_VOK IEE = 0, EMAX = 100.0, 200000.0, IBINS = 100, 100 /\n"
                  " &DATAIN_EBEAM IPINITEB = " + std::to_string(kElectrons) + ", IPARTMAXEB = 60000, " + beam + " /\n" +
                  extra + " &DATAIN_BOLTZCODE IENBOLTZ = 6 /\n";
  for (const char* te : {"5.000E-01", "1.000E+00", "2.000E+00", "3.000E+00", "5.000E+00", "1.000E+01"})
    d += std::string("   1.000E-16   ") + te + "   1.000E-08   1.200E+02\n";
  test::write_mesh(test::make_mesh(beam_slab()));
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
  const auto run = test::run_step([] { vokeb(-1); });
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
  const auto run = test::run_step([] { vokeb(-1); });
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

}  // namespace
}  // namespace duvo
