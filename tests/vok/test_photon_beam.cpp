// The photon beam: a collimated beam into a uniform absorber against
// Beer-Lambert attenuation and its weight balance, a beam without absorber,
// a pulsed beam; the pulse waveform against its analytic shape; the
// absorption coefficient from the photo-processes; the launch directions and
// positions; the push loop's end; the first-iteration gas; the seeding of
// the streams; the bulk electron store kept; the hand-over to the kinetics;
// the bad inputs refused at start-up.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "chem/heavy_species.h"
#include "chem/reaction_rates.h"
#include "common/units.h"
#include "deck_builder.h"
#include "jex/jex_main.h"
#include "kin/kinetics.h"
#include "mesh_fixture.h"
#include "potential_arrays.h"
#include "rates/photon_step.h"
#include "rates/random_streams.h"
#include "run_fixture.h"
#include "test_support.h"
#include "vok/beam.h"
#include "vok/photon_beam.h"
#include "vok/push_tallies.h"
#include "vok/vokeb.h"
#include "workcf.h"
#include "workchem.h"
#include "workjexc1.h"
#include "workjexc3.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workkin.h"
#include "workkinrates.h"
#include "workvok.h"

namespace duvo {
namespace {

class PhotonBeam : public ::testing::Test {
 protected:
  void TearDown() override { zero_state_blocks(); }
};

constexpr double kC = static_cast<double>(3.0e10f);  // the model's photon speed (cm/s), a 32-bit constant

// A slab of 0.25 cm cells: the emitting material B under five plasma
// columns (r = 0..1.25 cm), `rows` plasma rows above it, the wall W beside
// and above the plasma, the metal Z round everything.
test::MeshSpec photon_slab(int rows, const std::string& bottom = "BBBBBWZ") {
  test::MeshSpec s;
  s.rows = {"ZZZZZZZ", "WWWWWWZ"};
  for (int k = 0; k < rows; ++k) s.rows.push_back(".....WZ");
  s.rows.push_back(bottom);
  s.rows.push_back("ZZZZZZZ");
  s.irmin = 1;
  s.izmin = 0;
  s.irbins = 7;
  s.izbins = rows + 3;
  s.eps = {{'W', 4.0f}, {'B', 4.0f}};
  return s;
}

// The closed argon chamber (0.5 cm cells) with the emitting material B as
// the side wall of the plasma (cells r = 3.5..4 cm, 0.5 < z < 2.5 cm).
test::MeshSpec side_emitter() {
  test::MeshSpec s = test::closed_chamber();
  for (int j = 2; j <= 5; ++j) s.rows[j] = ".......BZ";
  s.eps['B'] = 4.0f;
  return s;
}

std::string photon_mechanism() {
  return "AR        : 0 ; 39.95   & 0.0 ] 1 [ 1.0 @AR        !\n"
         "AR^       : 1 ; 39.95   & 1.0 ] 1 [ 1.0 @AR        !\n"
         "E         :-1 ; 5.45E-4 & 1.0 ] 1 [ 0.0 @E         !\n"
         "HV1       : 0 ; 0.0     & 1.0 ] 0 [ 0.0 @AR        !\n"
         "*\n"
         "E + AR > AR + E                 : 0.0 ; 1        ! momentum transfer\n"
         "E + AR > AR^ + E + E            : 0.0 ; 4        ! ionisation\n"
         "HV1 + AR > AR^ + E + HV1        : 1.0E-17 ; 31   ! photo-ionisation, 1e-17 cm^2\n"
         "*\n";
}

// The deck of a photon run: argon at 1 mTorr, the Boltzmann path, the
// options `hv` of DATAIN_HV and the photon table `photons`.
void write_photon_run(const test::MeshSpec& mesh, const std::string& geometry, const std::string& hv,
                      const std::vector<std::string>& photons, int kinetics = 0) {
  test::Deck d = test::Deck::minimal();
  d.title = "Photon slab";
  d.groups["DATAIN"] = "IRANGES = 2";
  d.species = {test::species_record("AR", "1.0"), test::species_record("AR^", "1.0E-6"),
               test::species_record("E", "1.0E-6"), test::species_record("HV1", "0.0"), "*"};
  d.groups["DATAIN_MODULES"] = "IVOK = -1, IKINETICS = " + std::to_string(kinetics) + ", ITERATIONS = 0";
  d.groups["DATAIN_MODELS"] = "ITEVOK = 2, IBOLTZ = -1, ISHEATH = 0";
  d.groups["DATAIN_CONDITIONS"] = "PRES = 0.001, TGAS = 300.0, FREQ = 13.56E6";
  d.groups["DATAIN_MATERIAL"] = "IMETALS = 1, CMETAL = 'Z'";
  d.groups["DATAIN_INITIAL"] = "TE = 3.0, XNEINIT = 1.0E10";
  d.groups["DATAIN_GEOMETRY"] = geometry;
  d.groups["DATAIN_CONTROL"] = "DTKINMAX = 1.0E-8, IPARTMAX = 60000";
  d.groups["DATAIN_KIN"] = "DTPOS = 1.0E-7, DTPOSFIRST = 1.0E-7, DTPOSLAST = 1.0E-7";
  d.groups["DATAIN_VOK"] = "IEE = 0, EMAX = 100.0, 200000.0, IBINS = 100, 100";
  d.groups["DATAIN_HV"] = "IHVBEAM = 1, " + hv;
  d.photons = photons;
  std::string text = d.text() + " &DATAIN_BOLTZCODE IENBOLTZ = 6 /\n";
  for (const char* te : {"5.000E-01", "1.000E+00", "2.000E+00", "3.000E+00", "5.000E+00", "1.000E+01"})
    text += std::string("   1.000E-16   ") + te + "   1.000E-08   1.200E+02\n";
  test::write_mesh(test::make_mesh(mesh));
  test::write_file("jex.nam", text);
  test::write_file("jex.dat", photon_mechanism());
}

// The slab deck: Cartesian, 1.5 cm wide, 10 cm deep.
void write_slab_run(int rows, const std::string& hv, const std::vector<std::string>& photons,
                    const std::string& bottom = "BBBBBWZ") {
  write_photon_run(photon_slab(rows, bottom),
                   "IXZ = 1, ISYM = 1, DEPTH = 10.0, RADIUS = 1.5, HEIGHT = " + std::to_string(0.25 * (rows + 2)), hv, photons);
}

// Start-up of the deck in the current directory, stopped after it.
void start_photon_run() {
  std::string error;
  const int status = test::run_jex_in_place(error);
  ASSERT_EQ(status, 0) << error << test::read_file("jex.out") << test::read_file("stdout.txt");
}

int species_index(const char* name) {
  for (int s = 1; s <= workjexi4.ISNUM; ++s)
    if (workjexc1.SPNAME(s) == name) return s;
  return 0;
}

// A uniform absorber: the argon density n over every node.
void fill_argon(float n) {
  const int ar = species_index("AR");
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i) workjexr1.DENS(i, j, ar) = n;
}

// The photon density of node row j summed across the slab: sum over the
// nodes of DENS x 1e20 x VOLC, per volume of the emitting width W times
// DEPTH times DZ (the column of one row).
double row_density(int j, double W) {
  const int hv = species_index("HV1");
  double sum = 0.0;
  for (int i = 1; i <= workjexi1.IRBINS; ++i)
    sum += static_cast<double>(workjexr1.DENS(i, j, hv)) * 1.0e20 * workjexr2.VOLC(i, j);
  return sum / (W * workjexr2.DEPTH * workjexr2.DZ);
}

// Runs the photon beam of iteration ITER (the streams seeded when ITER =
// IHVBEAM) on the Boltzmann path; returns the run's status.
int run_beam(int iter) {
  workjexi2.ITER = iter;
  return test::run_step([] { vokhv(-1, workkind1.XMOLEREG, workjexr1.DENS); }).status;
}

// --- independent checks ---

// A collimated beam (no spread) into a uniform absorber of coefficient
// kappa = sigma n: the photon density of each row across the slab is
// P/(E A c) exp(-kappa (z - z0)), z0 the launch height, E = hc/lambda, A the
// emitting area, over more than three e-foldings; the weight launched is
// the weight absorbed plus the weight ended in the far wall (that of
// exp(-kappa L)) plus none left, to round-off; the absorbed rate is kappa c
// times the photons in flight.
TEST_F(PhotonBeam, CollimatedBeamFollowsBeerLambert) {
  test::ScratchDir dir;
  const int rows = 28;
  write_slab_run(rows, "HVBANGSP = 0.0, IPINITHVB = 2000",
                 {test::species_record("HV1", "100.0", {{"0.5", "B"}, {"0.0", "?"}, {"0.0", "?"}, {"0.0", "?"}}), "*"});
  start_photon_run();
  const double sigma = 1.0e-17, kappa = 0.5;
  fill_argon(static_cast<float>(kappa / sigma));
  ASSERT_EQ(run_beam(2), 0);
  const PhotonRun& run = photon_run();
  EXPECT_EQ(run.faces, 5);
  EXPECT_NEAR(vok_photon.HVABS(3, 10), kappa, 1.0e-6 * kappa);
  const double h = 6.62607015e-34, c = 299792458.0;
  const double E = h * c / 100.0e-9;
  EXPECT_NEAR(photon_energy(100.0f) / E, 1.0, 1.0e-3) << "the model's photon energy";
  const double DZ = workjexr2.DZ, W = 5.0 * workjexr2.DR;
  ASSERT_NEAR(DZ, 0.25, 1.0e-6);
  const double n0 = 0.5 / (E * W * workjexr2.DEPTH * kC);
  const double z0 = DZ + 0.05 * DZ;
  double worst = 0.0;
  for (int j = 4; j <= rows + 1; ++j) {
    const double z = (j - 1) * DZ;
    const double expected = n0 * std::exp(-kappa * (z - z0));
    worst = std::max(worst, std::abs(row_density(j, W) / expected - 1.0));
  }
  EXPECT_GT(kappa * ((rows + 1 - 1) * DZ - z0), 3.0) << "three e-foldings";
  EXPECT_LT(worst, 0.02);
  // The weight balance of the run.
  EXPECT_NEAR(run.launched, run.PHOTRATE, 1.0e-5 * run.PHOTRATE);
  EXPECT_NEAR(run.absorbed + run.ended + run.alive, run.launched, 1.0e-6 * run.launched);
  EXPECT_EQ(run.alive, 0.0);
  const double L = (rows + 1) * DZ - z0;  // to the wall row
  EXPECT_NEAR(run.ended / run.launched, std::exp(-kappa * L), 0.03 * std::exp(-kappa * L));
  double inflight = 0.0;
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i) inflight += vok_photon.HVDENS(i, j);
  EXPECT_NEAR(run.absorbed / (kappa * kC * inflight), 1.0, 0.01);
}

// Without an absorber the density is the same in every row of the beam:
// P/(E A c). A pulsed beam sampled at a quarter period of a triangle
// waveform (phase 0.25: half power) gives the same photons at half weight.
TEST_F(PhotonBeam, UnabsorbedBeamIsUniformAndScalesWithThePulse) {
  test::ScratchDir dir;
  const int rows = 12;
  write_slab_run(rows,
                 "HVBANGSP = 0.0, IPINITHVB = 1000, PHOTPULSE_TPERIOD = 1.0E-5, PHOTPULSE_TIME = 0.0, 0.5, 1.0, "
                 "PHOTPULSE_POWER = 0.0, 1.0, 0.0",
                 {test::species_record("HV1", "250.0", {{"2.0", "B"}}), "*"});
  start_photon_run();
  fill_argon(0.0f);
  ASSERT_EQ(run_beam(1), 0);
  const double E = 6.62607015e-34 * 299792458.0 / 250.0e-9;
  const double W = 5.0 * workjexr2.DR;
  const double n0 = 2.0 / (E * W * workjexr2.DEPTH * kC);
  std::vector<float> steady;
  const int hv = species_index("HV1");
  for (int j = 4; j <= rows + 1; ++j) EXPECT_NEAR(row_density(j, W) / n0, 1.0, 0.01) << "row " << j;
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i) steady.push_back(workjexr1.DENS(i, j, hv));
  // The same photons (the streams seeded again in iteration IHVBEAM) at
  // the phase 0.25 of the waveform.
  workjexi2.IPHOTPULSE = 3;
  workcfgas.TIMEKIN = 2.25e-5;
  ASSERT_EQ(run_beam(1), 0);
  const float f = photon_run().PULSEFAC;
  EXPECT_NEAR(f, 0.5f, 1.0e-5f);
  std::size_t k = 0;
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i, ++k)
      EXPECT_NEAR(workjexr1.DENS(i, j, hv), f * steady[k], 1.0e-5f * steady[k] + 1.0e-30f);
}

// The waveform against its analytic shape: the triangle's points of the
// table, the floor at its zero, full power before the start and the
// interval kept; the mean over the period is the triangle's 1/2.
TEST(PhotonPulse, WaveformFollowsItsTable) {
  zero_state_blocks();
  Workjexr2& r2 = workjexr2;
  workjexi2.IPHOTPULSE = 3;
  r2.PHOTPULSE_TPERIOD = 1.0e-5f;
  r2.PHOTPULSE_TSTART = 0.0f;
  r2.PHOTPULSE_TIME(1) = 0.0f;
  r2.PHOTPULSE_TIME(2) = 0.5f;
  r2.PHOTPULSE_TIME(3) = 1.0f;
  r2.PHOTPULSE_POWER(2) = 1.0f;
  int II = 0;
  EXPECT_NEAR(photon_pulse_factor(2.25e-5, II), 0.5f, 1.0e-5f);
  EXPECT_EQ(II, 1);
  EXPECT_EQ(photon_pulse_factor(3.0e-5, II), 1.0e-6f);
  EXPECT_NEAR(photon_pulse_factor(1.75e-5, II), 0.5f, 1.0e-5f);
  EXPECT_EQ(II, 2);
  // Before the start: full power, the interval kept.
  r2.PHOTPULSE_TSTART = 5.0e-5f;
  EXPECT_EQ(photon_pulse_factor(2.25e-5, II), 1.0f);
  EXPECT_EQ(II, 2);
  r2.PHOTPULSE_TSTART = 0.0f;
  double mean = 0.0;
  const int n = 1000;
  for (int k = 0; k < n; ++k) mean += photon_pulse_factor((k + 0.5) / n * 1.0e-5 + 4.0e-5, II);
  EXPECT_NEAR(mean / n, 0.5, 1.0e-3);
  // A single point, or a table never met: full power.
  workjexi2.IPHOTPULSE = 1;
  int none = 0;
  EXPECT_EQ(photon_pulse_factor(2.25e-5, none), 1.0f);
  workjexi2.IPHOTPULSE = 0;
  EXPECT_EQ(photon_pulse_factor(2.25e-5, II), 1.0f);
  zero_state_blocks();
}

// The absorption coefficient: sigma n of the partner for each photo-process
// of the photon, nothing from a product-only appearance, a process of the
// photon alone or another photon; two processes add.
TEST(PhotonAbsorption, PhotoProcessesOfThePhotonAbsorb) {
  zero_state_blocks();
  workjexi1.IRBINS = 2;
  workjexi1.IZBINS = 2;
  workjexi4.ISNUM = 4;  // 1 AR, 2 O2, 3 HV1, 4 HV2
  struct Rx {
    std::vector<int> slots;  // reactants, 0 then products
    double A;
  };
  const std::vector<Rx> rx{{{3, 1, 0, 1, 3}, 2.0e-17},   // HV1 + AR: absorbs
                           {{2, 0, 3}, 1.0e-5},           // O2 > HV1: a product only
                           {{3, 0, 3}, 5.0e-18},          // HV1 alone
                           {{4, 2, 0, 2, 4}, 4.0e-17},    // another photon
                           {{2, 3, 0, 2, 3}, 3.0e-17}};   // O2 + HV1: absorbs
  for (std::size_t k = 0; k < rx.size(); ++k) {
    const int r = static_cast<int>(k) + 1;
    int slot = 1;
    bool products = false;
    for (int s : rx[k].slots) {
      if (s == 0) {
        products = true;
        slot = 6;
        continue;
      }
      workjexi1.IRXSPEC(slot, r) = s;
      if (!products) workjexi1.NRXREAC(r) = slot;
      ++slot;
    }
    workjexi1.IHVRXN(r) = 1;
    workjexd1.RATEA(r) = rx[k].A * static_cast<double>(3.0e30f);  // as the mechanism reader scales it
  }
  workjexi2.IRNUM = static_cast<int>(rx.size());
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 2; ++i) {
      workjexr1.DENS(i, j, 1) = 1.0e15f * i;
      workjexr1.DENS(i, j, 2) = 1.0e14f * j;
    }
  rconst_hv(3);
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 2; ++i) {
      const double expected = 2.0e-17 * 1.0e15 * i + 3.0e-17 * 1.0e14 * j;
      EXPECT_NEAR(vok_photon.HVABS(i, j), expected, 1.0e-6 * expected) << i << " " << j;
    }
  // A photon in no photo-process: no absorption.
  workjexi1.IHVRXN(1) = 0;
  workjexi1.IHVRXN(5) = 0;
  rconst_hv(3);
  EXPECT_EQ(vok_photon.HVABS(2, 2), 0.0f);
  zero_state_blocks();
}

// The photon table: of two rows of one name the later counts; a row whose
// four material codes are all "?" launches photons of no weight, and the
// photon density comes out 0.
TEST_F(PhotonBeam, PhotonTableRows) {
  const std::string none = test::species_record("HV1", "100.0", {{"3.0", "?"}, {"1.0", "?"}, {"1.0", "?"}, {"1.0", "?"}});
  const std::string beam = test::species_record("HV1", "100.0", {{"1.0", "B"}});
  for (const bool later_is_dark : {false, true}) {
    SCOPED_TRACE(later_is_dark);
    test::ScratchDir dir;
    write_slab_run(4, "IPINITHVB = 200", {later_is_dark ? beam : none, later_is_dark ? none : beam, "*"});
    start_photon_run();
    fill_argon(0.0f);
    ASSERT_EQ(run_beam(2), 0);
    EXPECT_EQ(photon_run().row, 2);
    const int hv = species_index("HV1");
    double total = 0.0;
    for (int j = 1; j <= workjexi1.IZBINS; ++j)
      for (int i = 1; i <= workjexi1.IRBINS; ++i) total += workjexr1.DENS(i, j, hv);
    if (later_is_dark) {
      EXPECT_EQ(photon_run().PHOTRATE, 0.0f);
      EXPECT_EQ(total, 0.0);
    } else {
      EXPECT_NEAR(photon_run().PHOTRATE, 1.0 / photon_energy(100.0f), 1.0e-6 / photon_energy(100.0f));
      EXPECT_GT(total, 0.0);
    }
    zero_state_blocks();
  }
}

// --- launch ---

// A side emitter, cylindrical: without spread and with the in-plane
// direction following the azimuth the photons fly radially inwards in the
// plane (vz = 0, velocity along -r); with ITANHVB = 8 their in-plane
// directions are multiples of pi/4 only. Each starts 0.05 of a cell inside
// the gas from its face and on the face's height span.
TEST_F(PhotonBeam, LaunchDirectionsAndPositions) {
  test::ScratchDir dir;
  write_photon_run(side_emitter(), "RADIUS = 4.0, HEIGHT = 3.0", "HVBANGSP = 0.0, ITANHVB = 0, IPINITHVB = 400",
                   {test::species_record("HV1", "100.0", {{"1.0", "B"}}), "*"});
  start_photon_run();
  workjexi2.ITER = 2;
  const int hv = species_index("HV1");
  const auto launch = [&] {
    test::run_step([&] {
      valinthv2(hv);
      cinithv();
    });
  };
  launch();
  const VokStore& st = vok_store;
  const double DR = workjexr2.DR, DZ = workjexr2.DZ;
  ASSERT_EQ(st.NPUSED, 400);
  EXPECT_EQ(photon_run().faces, 4);
  for (int p = 1; p <= st.NPUSED; ++p) {
    const double x = st.PART(1, p), y = st.PART(5, p), vx = st.PART(2, p), vy = st.PART(3, p);
    EXPECT_NEAR(st.RPART(p), 7.0 * DR - 0.05 * DR, 1.0e-5);
    EXPECT_EQ(st.PART(4, p), 0.0);
    EXPECT_NEAR(std::hypot(vx, vy), kC, 1.0);
    EXPECT_NEAR((x * vy - y * vx) / (std::hypot(x, y) * kC), 0.0, 1.0e-6) << "radial";
    EXPECT_LT(x * vx + y * vy, 0.0) << "inwards";
    EXPECT_GE(st.PART(6, p), 1.0 * DZ);
    EXPECT_LE(st.PART(6, p), 5.0 * DZ);
    EXPECT_EQ(st.IALIVE(p), 1);
  }
  workjexi2.ITANHVB = 8;
  launch();
  for (int p = 1; p <= st.NPUSED; ++p) {
    const double psi = std::atan2(-st.PART(2, p), -st.PART(3, p));  // v = -c (sin psi, cos psi)
    const double k = psi / (M_PI / 4.0);
    EXPECT_NEAR(k, std::round(k), 1.0e-6) << p;
  }
}

// One emitting face: every photon leaves it along its normal (vz = c), at
// y = DEPTH/2 in a Cartesian run, 0.05 of a cell above it and within its
// width.
TEST_F(PhotonBeam, OneFaceCartesianLaunch) {
  test::ScratchDir dir;
  write_slab_run(4, "HVBANGSP = 0.0, IPINITHVB = 300", {test::species_record("HV1", "100.0", {{"1.0", "B"}}), "*"},
                 "WWBWWWZ");
  start_photon_run();
  workjexi2.ITER = 2;
  const int hv = species_index("HV1");
  test::run_step([&] {
    valinthv2(hv);
    cinithv();
  });
  ASSERT_EQ(photon_run().faces, 1);
  const VokStore& st = vok_store;
  const double DR = workjexr2.DR, DZ = workjexr2.DZ;
  for (int p = 1; p <= st.NPUSED; ++p) {
    EXPECT_NEAR(st.PART(6, p), 1.05 * DZ, 1.0e-9);
    EXPECT_GE(st.RPART(p), 2.0 * DR - 1.0e-6);
    EXPECT_LE(st.RPART(p), 3.0 * DR + 1.0e-6);
    EXPECT_EQ(st.PART(4, p), kC);
    EXPECT_EQ(st.PART(2, p), 0.0);
    EXPECT_EQ(st.PART(5, p), 0.5 * workjexr2.DEPTH);
    EXPECT_EQ(st.WPART(p), photon_run().PHOTRATE / 300.0f);
  }
}

// --- push loop ---

// Up to 1000 photons the loop runs until every one is gone; with 10,000 it
// stops one push after fewer than ten remain (the counts of a reference
// loop over the same photons). The slab's fifth column reaches five times
// as high as the others and its emitter D gives a few photons in 10,000:
// they outlive the others by several pushes.
TEST_F(PhotonBeam, PushLoopEnds) {
  test::ScratchDir dir;
  test::MeshSpec mesh = photon_slab(8, "BBBBDWZ");
  mesh.rows.insert(mesh.rows.begin() + 2, 32, "WWWW.WZ");
  mesh.izbins += 32;
  mesh.eps['D'] = 4.0f;
  write_photon_run(mesh, "IXZ = 1, ISYM = 1, DEPTH = 10.0, RADIUS = 1.5, HEIGHT = 10.5",
                   "HVBANGSP = 0.0, IPINITHVB = 1000",
                   {test::species_record("HV1", "100.0", {{"1.0", "B"}, {"1.5E-3", "D"}}), "*"});
  start_photon_run();
  fill_argon(0.0f);
  ASSERT_EQ(run_beam(1), 0);
  int live = 0;
  for (int p = 1; p <= vok_store.NPUSED; ++p) live += vok_store.IALIVE(p);
  EXPECT_EQ(live, 0);
  EXPECT_EQ(photon_run().alive, 0.0);

  workjexi2.IPINITHVB = 10000;
  const int hv = species_index("HV1");
  const auto seed = [] {
    int s = workjexi2.ISEED;
    for (int I = 0; I <= 14; ++I) rnset1(s += I + 56, I);
  };
  std::vector<int> counts;
  test::run_step([&] {
    seed();
    valinthv2(hv);
    cinithv();
    for (int call = 0; call < 1000; ++call) {
      rateshv(vok_push_tallies());
      int n = 0;
      for (int p = 1; p <= vok_store.NPUSED; ++p) n += vok_store.IALIVE(p);
      counts.push_back(n);
      if (n == 0) break;
    }
  });
  int expected = 0;
  for (std::size_t c = 0; c < counts.size(); ++c)
    if (counts[c] == 0 || counts[c] < 10) {
      expected = counts[c] == 0 ? static_cast<int>(c) + 1 : std::min(static_cast<int>(c) + 2, static_cast<int>(counts.size()));
      break;
    }
  ASSERT_GT(expected, 1);
  ASSERT_GT(counts[static_cast<std::size_t>(expected) - 2], 0) << "some photons outlive the first pushes";
  test::run_step([&] {
    seed();
    valinthv2(hv);
    cinithv();
    foeulhv();
  });
  EXPECT_EQ(photon_run().pushes, expected);
  EXPECT_EQ(vok_store.NLIVE, 0);
}

// --- iteration set-up, streams, store ---

// Iteration 1 sets the gas up: region gas density 9.654e18 PRES/TGAS, the
// lone ion and the electrons at XNEINIT (XNEINITR 0 takes it), the neutral at
// its share of the gas, the photon species and the solid nodes empty; a
// region without positive species gives the ion nothing.
TEST_F(PhotonBeam, FirstIterationGas) {
  test::ScratchDir dir;
  write_slab_run(4, "IPINITHVB = 100", {test::species_record("HV1", "100.0", {{"1.0", "B"}}), "*"});
  start_photon_run();
  const int ar = species_index("AR"), ion = species_index("AR^"), e = species_index("E"), hv = species_index("HV1");
  vokworkai.ICHGSP(ion) = 1;
  vokworkai.ICHGSP(e) = -1;
  workjexr4.XNEINITR(1) = 0.0f;
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i) workjexr1.DENS(i, j, hv) = 7.0f;
  ASSERT_EQ(test::run_step([] { valinthv1(workkind1.XMOLEREG, workjexr1.DENS); }).status, 0);
  const float gas = 9.654e18f * 0.001f / 300.0f;
  EXPECT_FLOAT_EQ(vokworkbr.XNGASMC(1), gas);
  EXPECT_EQ(workjexr4.XNEINITR(1), 1.0e10f);
  const double xar = workjexr1.XMOLE_NAM(1, 1);
  int gas_nodes = 0;
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i) {
      if (workjexi3.IMESH(i, j) != 0) {
        EXPECT_EQ(workjexr1.DENS(i, j, ar), 0.0f);
        continue;
      }
      ++gas_nodes;
      EXPECT_FLOAT_EQ(workjexr1.DENS(i, j, ion), 1.0e10f);
      EXPECT_FLOAT_EQ(workjexr1.DENS(i, j, e), 1.0e10f);
      EXPECT_FLOAT_EQ(workjexr1.DENS(i, j, ar), static_cast<float>(gas * xar));
    }
  EXPECT_GT(gas_nodes, 0);
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i) EXPECT_EQ(workjexr1.DENS(i, j, hv), 0.0f);
  // No positive species: the ion's density is 0, not 0/0.
  workjexr1.XMOLE_NAM(2, 1) = 0.0f;
  ASSERT_EQ(test::run_step([] { valinthv1(workkind1.XMOLEREG, workjexr1.DENS); }).status, 0);
  EXPECT_EQ(workjexr1.DENS(3, 3, ion), 0.0f);
  EXPECT_FLOAT_EQ(workjexr1.DENS(3, 3, e), 1.0e10f);
}

// With the beam switches off and IVOK other than 1, the streams 0..14 are
// seeded ISEED + 56, ISEED + 113, ... in iteration IHVBEAM only.
TEST_F(PhotonBeam, StreamsSeededOnTheFirstBeamIteration) {
  test::ScratchDir dir;
  write_slab_run(4, "IPINITHVB = 100", {test::species_record("HV1", "100.0", {{"1.0", "B"}}), "*"});
  start_photon_run();
  workjexi2.IHVBEAM = 3;
  const int seed = workjexi2.ISEED;
  const auto draw_after = [](int stream, int s) {
    rnset1(s, stream);
    return rnunf1(stream);
  };
  ASSERT_EQ(run_beam(3), 0);
  const float d0 = rnunf1(0), d14 = rnunf1(14);
  EXPECT_EQ(d0, draw_after(0, seed + 56));
  EXPECT_EQ(d14, draw_after(14, seed + 15 * 56 + 105));
  rnset1(777, 0);
  ASSERT_EQ(run_beam(4), 0);
  const float after = rnunf1(0);
  EXPECT_EQ(after, draw_after(0, 777)) << "not seeded again";
}

// With the bulk electron Monte Carlo the store is the same after the call.
TEST_F(PhotonBeam, BulkElectronStoreKept) {
  test::ScratchDir dir;
  write_slab_run(4, "IPINITHVB = 500", {test::species_record("HV1", "100.0", {{"1.0", "B"}}), "*"});
  start_photon_run();
  VokStore& st = vok_store;
  st.NPUSED = 700;
  st.NLIVE = 650;
  for (int p = 1; p <= 700; ++p) {
    st.IALIVE(p) = p % 14 != 0 ? 1 : 0;
    st.IRANGEP(p) = p % 2 + 1;
    st.IBEAMP(p) = p % 3 == 0 ? 1 : 0;
    st.RPART(p) = 0.001f * p;
    st.WPART(p) = 1.0f / p;
    st.EPART(p) = 1.0e14f * p;
    st.TPART(p) = 1.0e-9 * p;
    st.TCOLL(1, p) = 1.0e-10 * p;
    st.TCOLL(2, p) = 0.3 * p;
    for (int c = 1; c <= 6; ++c) st.PART(c, p) = 0.01 * c + 1.0e-3 * p;
  }
  const auto before = std::make_unique<VokStore>(st);
  workjexi2.ITER = 2;
  ASSERT_EQ(test::run_step([] { vokhv(1, workkind1.XMOLEREG, workjexr1.DENS); }).status, 0);
  EXPECT_EQ(st.NPUSED, before->NPUSED);
  EXPECT_EQ(st.NLIVE, before->NLIVE);
  for (int p = 1; p <= 700; ++p) {
    ASSERT_EQ(st.IALIVE(p), before->IALIVE(p)) << p;
    ASSERT_EQ(st.IBEAMP(p), before->IBEAMP(p)) << p;
    ASSERT_EQ(st.RPART(p), before->RPART(p)) << p;
    ASSERT_EQ(st.WPART(p), before->WPART(p)) << p;
    for (int c = 1; c <= 6; ++c) ASSERT_EQ(st.PART(c, p), before->PART(c, p)) << p;
  }
  EXPECT_GT(photon_run().launched, 0.0) << "the photons ran";
}

// --- end to end ---

// One iteration of a deck with the fluid kinetics: the photon beam, then
// the kinetics call. The stored photon density is HVDENS / VOLC / 1e20, the
// kinetics reads it, and the photo-ionisation rate at every plasma node is
// RATEA x DEN(HV1) x n(AR).
TEST_F(PhotonBeam, KineticsReadsThePhotonDensity) {
  test::ScratchDir dir;
  write_photon_run(photon_slab(6), "IXZ = 1, ISYM = 1, DEPTH = 10.0, RADIUS = 1.5, HEIGHT = 2.0",
                   "HVBANGSP = 0.3, IPINITHVB = 2000", {test::species_record("HV1", "100.0", {{"5.0", "B"}}), "*"}, 1);
  test::set_deck_option("ITERATIONS", "1");
  std::string error;
  ASSERT_EQ(test::run_jex_in_place(error), 0) << error << test::read_file("jex.out");
  const int hv = species_index("HV1"), ar = species_index("AR");
  int photo = 0;
  for (int r = 1; r <= workjexi2.IRNUM; ++r)
    if (workjexi1.IHVRXN(r) == 1) photo = r;
  ASSERT_GT(photo, 0);
  EXPECT_EQ(workjexd1.RATEA(photo), 1.0e-17 * static_cast<double>(3.0e30f));
  ratesub();
  int checked = 0;
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i) {
      const float V = workjexr2.VOLC(i, j);
      const float stored = static_cast<float>(static_cast<double>(vok_photon.HVDENS(i, j) / V) / 1.0e20);
      EXPECT_EQ(workjexr1.DENS(i, j, hv), stored) << i << " " << j;
      if (workjexi1.IPLASMA(i, j) != 1) continue;
      EXPECT_EQ(workchemd3.DEN(i, j, hv), static_cast<double>(stored)) << i << " " << j;
      const double expected = workjexd1.RATEA(photo) * static_cast<double>(stored) * workchemd3.DEN(i, j, ar);
      EXPECT_NEAR(workkinrates.RATE(i, j, photo), expected, 1.0e-9 * expected) << i << " " << j;
      if (expected > 0.0) ++checked;
    }
  EXPECT_GT(checked, 10);
}

// --- bad input ---

// A photon species without a row of the photon table, a waveform with two
// equal times, a waveform of more points than the table holds: refused at
// start-up with status 1, naming the species or the key. A table row whose
// material no cell carries: a notice, no photon, density 0.
TEST_F(PhotonBeam, BadInputStopsTheStartUp) {
  struct Case {
    std::string hv;
    std::vector<std::string> photons;
    std::string says;
  };
  const std::vector<Case> cases{
      {"IPINITHVB = 100", {test::species_record("HV2", "100.0", {{"1.0", "B"}}), "*"},
       "     *** COULD NOT FIND INFORMATION FOR HV1        IN PHOTON DATA *** "},
      {"IPHOTPULSE = 4, PHOTPULSE_TIME = 0.0, 0.5, 0.5, 1.0",
       {test::species_record("HV1", "100.0", {{"1.0", "B"}}), "*"},
       "     PHOTPULSE_TIME(  2) = PHOTPULSE_TIME(  3) =  5.000E-01: the waveform times"},
      {"IPHOTPULSE = 101", {test::species_record("HV1", "100.0", {{"1.0", "B"}}), "*"},
       "     IPHOTPULSE =    101 > 100, the points PHOTPULSE_TIME and"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hv);
    test::ScratchDir dir;
    write_slab_run(4, c.hv, c.photons);
    std::string error, terminal;
    EXPECT_EQ(test::run_jex_in_place(error, &terminal), 1) << error;
    EXPECT_NE(terminal.find(c.says), std::string::npos) << terminal;
  }
  test::ScratchDir dir;
  write_slab_run(4, "IPINITHVB = 100", {test::species_record("HV1", "100.0", {{"1.0", "Q"}}), "*"});
  start_photon_run();
  fill_argon(1.0e15f);
  const auto r = test::run_step([] {
    workjexi2.ITER = 2;
    vokhv(-1, workkind1.XMOLEREG, workjexr1.DENS);
  });
  ASSERT_EQ(r.status, 0);
  EXPECT_NE(r.report.find("has no emitting face"), std::string::npos) << r.report;
  EXPECT_EQ(photon_run().faces, 0);
  const int hv = species_index("HV1");
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i) EXPECT_EQ(workjexr1.DENS(i, j, hv), 0.0f);
  // No photon count at all (IPINITHVB, IPINITEB and IPINIT 0): a notice,
  // nothing launched.
  workjexc3.CFLOW_HVB(1, 1) = "B";
  workjexi2.IPINITHVB = 0;
  workjexi2.IPINITEB = 0;
  workjexi2.IPINIT = 0;
  const auto q = test::run_step([] { vokhv(-1, workkind1.XMOLEREG, workjexr1.DENS); });
  ASSERT_EQ(q.status, 0);
  EXPECT_NE(q.report.find("launches no photon"), std::string::npos) << q.report;
  EXPECT_GT(photon_run().faces, 0);
  EXPECT_EQ(vok_store.NPUSED, 0);
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i) EXPECT_EQ(workjexr1.DENS(i, j, hv), 0.0f);
}

// The built program runs a photon deck (two iterations, the fluid
// kinetics reading the photon density) to its end.
TEST_F(PhotonBeam, BuiltProgramRunsAPhotonDeck) {
  test::ScratchDir dir;
  write_photon_run(photon_slab(6), "IXZ = 1, ISYM = 1, DEPTH = 10.0, RADIUS = 1.5, HEIGHT = 2.0",
                   "HVBANGSP = 0.3, IPINITHVB = 1000", {test::species_record("HV1", "100.0", {{"5.0", "B"}}), "*"}, 1);
  test::set_deck_option("ITERATIONS", "2");
  const test::ProcessRun r = test::run_program();
  ASSERT_EQ(r.status, 0) << r.out << r.err << test::read_file("jex.out");
}

}  // namespace
}  // namespace duvo
