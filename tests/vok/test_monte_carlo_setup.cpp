// Set-up of an electron Monte Carlo run: the seeds of its streams, the
// energy grid and process tables, the run constants and placement table,
// the field arrays, the clearing and first-iteration values, the weight
// control and the launch of the ensemble.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <map>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "common/units.h"
#include "jex/jex_main.h"
#include "mesh_fixture.h"
#include "potential_arrays.h"
#include "services/vavuzeror.h"
#include "sigmabank_state.h"
#include "test_support.h"
#include "vok/electron_setup.h"
#include "vok/monte_carlo.h"
#include "rates/partner_search.h"
#include "rates/pusher.h"
#include "rates/random_streams.h"
#include "work_ran3.h"
#include "workjexc1.h"
#include "workcf.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workkin.h"

#include "workservices.h"
#include "worktarsel.h"
#include "workvok.h"

namespace duvo {
// Named, not anonymous: the suite compiles its files in batches.
namespace monte_carlo_setup_cases {

constexpr float kEvToVsq = 3.512635e15f;

class MonteCarloSetup : public ::testing::Test {
 protected:
  void SetUp() override {
    zero_state_blocks();
    vavuzeror_reset();
  }
  void TearDown() override {
    vavuzeror_reset();
    close_all_units();
    zero_state_blocks();
  }
  test::ScratchDir dir_;
};

// A mesh of nr x nz nodes over radius x height whose nodes are all plasma,
// with node coordinates and cell volumes.
void plain_mesh(int nr, int nz, float radius, float height) {
  Workjexi1& i1 = workjexi1;
  Workjexr2& r2 = workjexr2;
  i1.IRBINS = nr;
  i1.IZBINS = nz;
  workjexr4.RADIUS = radius;
  workjexr4.HEIGHT = height;
  r2.DR = radius / static_cast<float>(nr - 1);
  r2.DZ = height / static_cast<float>(nz - 1);
  for (int i = 1; i <= nr; ++i) r2.RNODE(i) = static_cast<float>(i - 1) * r2.DR;
  for (int j = 1; j <= nz; ++j) r2.ZNODE(j) = static_cast<float>(j - 1) * r2.DZ;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      i1.IPLASMA(i, j) = 1;
      i1.IPLASMAM(i, j) = 1;
      r2.VOLC(i, j) = 1.0f;
    }
}

// The seeds of the electron streams from the default seed, and the first
// deviates of stream 1 (URAND of Forsythe, Malcolm and Moler); with thread
// slices the running seed goes on into slice 1, then slice 2.
TEST_F(MonteCarloSetup, StreamSeeds) {
  const auto seeds = electron_stream_seeds(45837, 2);
  ASSERT_EQ(seeds.size(), 3u * 26u);
  std::map<int, int> serial;
  for (const auto& s : seeds)
    if (s.slice == 0) serial[s.stream] = s.seed;
  const std::pair<int, int> expected[] = {{1, 45894},  {2, 45952},  {14, 46726}, {45, 46827},
                                          {50, 47347}, {147, 47550}, {157, 47967}, {160, 48612}};
  for (const auto& [stream, seed] : expected) EXPECT_EQ(serial[stream], seed) << "stream " << stream;
  EXPECT_EQ(seeds[26].slice, 1);
  EXPECT_EQ(seeds[26].stream, 1);
  EXPECT_EQ(seeds[26].seed, 48612 + 1 + 56);
  EXPECT_EQ(seeds[52].seed, seeds[51].seed + 1 + 56);

  workjexi2.ISEED = 45837;
  set_random_generators();
  EXPECT_EQ(work_ran3i.ISEEDRN(160), 48612);
  EXPECT_EQ(work_ran3i.IY(15), 0) << "the kinetics streams are not the electron module's";
  EXPECT_FLOAT_EQ(rnunf1(1), 0.7430758f);
  EXPECT_FLOAT_EQ(rnunf1(1), 0.4096325f);
  EXPECT_FLOAT_EQ(rnunf1(1), 0.6681252f);

  // With thread slices the running seed goes on into slice 1, then slice 2.
  zero_state_blocks();
  workjexi2.ISEED = 45837;
  workjexi2.IVOK_THREADS = 2;
  set_random_generators();
  EXPECT_EQ(work_ran3i.ISEEDRN(160), 48612);
  EXPECT_EQ(work_ran3th.ISEEDRN(1, 1), 48612 + 1 + 56);
  EXPECT_EQ(work_ran3th.ISEEDRN(160, 2), seeds.back().seed);
  EXPECT_EQ(work_ran3th.ISEEDRN(15, 1), 0);
}

// Energy grid of two ranges: bin centres and widths, the global numbering,
// and the elastic fraction of argon; the ranges must be increasing.
TEST_F(MonteCarloSetup, EnergyGridAndProcesses) {
  Workjexi2& i2 = workjexi2;
  plain_mesh(5, 5, 4.0f, 4.0f);
  workjexc1.SPNAME(1) = "AR";
  workjexc1.SPNAME(2) = "AR^";
  workjexc1.SPNAME(3) = "E";
  workjexi4.ISNUM = 3;
  workservicesi1.IESPEC = 3;
  vokworkai.ICOLLSP(1) = 2;
  vokworkar1.XMASSSP(1) = 39.948f;
  // The ion's processes: with IONSCAT = 0 those that neither ionise nor
  // attach take no part in the collisions.
  vokworkai.ICOLLSP(2) = 2;
  vokworkai.ICHGSP(2) = 1;
  vokworkar1.XMASSSP(2) = 39.948f;
  i2.IONSCAT = 0;
  for (int j = 1; j <= 5; ++j)
    for (int i = 1; i <= 5; ++i) {
      workjexr1.DENS(i, j, 1) = 3.2e14f;
      workjexr1.DENS(i, j, 2) = 1.0e11f;
    }
  workjexr4.COLFREQMAX = 1.0e20f;
  i2.IRANGES = 2;
  workjexr1.EMAX(1) = 10.0f;
  workjexr1.EMAX(2) = 100.0f;
  workjexi1.IBINS(1) = 4;
  workjexi1.IBINS(2) = 9;
  crossx();
  const Vokworkar1& ar = vokworkar1;
  EXPECT_EQ(vokworkbi.NEBIN, 13);
  const float centres[] = {1.25f, 3.75f, 6.25f, 8.75f, 15.0f, 25.0f};
  for (int n = 1; n <= 6; ++n) EXPECT_NEAR(ar.ENBIN(n), centres[n - 1], 1e-4f) << n;
  EXPECT_NEAR(ar.DENBIN(1), 2.5f, 1e-5f);
  EXPECT_NEAR(ar.DENBIN(13), 10.0f, 1e-5f);
  EXPECT_NEAR(ar.ENBIN(13), 95.0f, 1e-4f);
  EXPECT_EQ(vokworkai.IBINRG(1, 2), 5);
  EXPECT_NEAR(ar.VBIN(1) * ar.VBIN(1) / kEvToVsq, 1.25f, 1e-5f);
  ASSERT_EQ(vokworkbi.NPROC, 4);
  for (int p = 1; p <= 2; ++p) {
    EXPECT_EQ(vokworkai.ISPTARG(p), 1);
    EXPECT_FLOAT_EQ(ar.DENMAX(p), 3.2e14f);
    EXPECT_EQ(workglobal_vok.XSECFAC(p), 1.0f);
  }
  int scattering = 0;
  for (int p = 3; p <= 4; ++p) {
    EXPECT_EQ(vokworkai.ISPTARG(p), 2);
    const bool plain = vokworkai.IONIZ(p) == 0;
    scattering += plain ? 1 : 0;
    EXPECT_EQ(workglobal_vok.XSECFAC(p), plain ? 0.0f : 1.0f) << p;
    if (plain) {
      for (int n = 1; n <= 13; ++n) EXPECT_EQ(ar.CUMPROB(p, n), ar.CUMPROB(p - 1, n)) << p << " " << n;
    }
  }
  EXPECT_EQ(scattering, 1) << "the ion's elastic scattering";
  ASSERT_EQ(ar.THRESH(1), 0.0f) << "argon's first process is elastic";
  EXPECT_FLOAT_EQ(vokworkar2.ELFRAC(1), 0.00218204f / 39.948f);
  EXPECT_EQ(vokworkbi.NPROCNUL, 5);
  for (int n = 1; n <= 13; ++n) EXPECT_FLOAT_EQ(ar.CUMPROB(5, n), 1.0f);

  workjexr1.EMAX(2) = 10.0f;
  const auto run = test::run_step([] { crossx(); });
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.report.find("The energy grid of the electron Monte Carlo needs"), std::string::npos) << run.report;
  const auto products = test::run_step([] { check_product_count(4, 2, SpeciesName("CF4")); });
  EXPECT_EQ(products.status, 1);
  EXPECT_NE(products.report.find("names  4 products; a process has at most 3."), std::string::npos)
      << products.report;
}

// Stored scattering exponents: the raw exponent of a forward-peaked law rises
// to 15 between 50 and 100 eV; a positive exponent a is stored as 1/(a + 2).
TEST_F(MonteCarloSetup, ScatteringExponents) {
  struct Case {
    float raw, e, stored;
  };
  const Case cases[] = {{0.0f, 20.0f, 0.0f},          {0.0f, 50.0f, 0.0f},          {0.0f, 75.0f, 1.0f / 9.5f},
                        {0.0f, 150.0f, 1.0f / 17.0f}, {5.0f, 75.0f, 1.0f / 12.0f},  {20.0f, 10.0f, 1.0f / 22.0f},
                        {20.0f, 150.0f, 1.0f / 22.0f}, {-1.0f, 40.0f, -1.0f},       {-1.0f, 53.0f, -1.0f + 16.0f * 3.0f / 50.0f},
                        {-1.0f, 60.0f, 1.0f / (2.2f + 2.0f)}, {-1.0f, 150.0f, 1.0f / 17.0f}};
  for (const Case& c : cases)
    EXPECT_NEAR(scattering_exponent(c.raw, c.e, false), c.stored, 1e-5f) << c.raw << " at " << c.e;
  EXPECT_EQ(scattering_exponent(-1.0f, 150.0f, true), -1.0f) << "the first bin keeps the raw value";
}

// Independent check of the null-collision ceiling: a cross section falling
// as 1/v gives the same collision frequency nu0 = N sigma0 v0 at every
// energy, so the ceiling of every range is nu0 and the cumulative
// probability of all processes is 1 in every bin. A range without any
// collision gets no real collision and a finite TAUMIN; a binding
// COLFREQMAX caps the ceiling and warns once, naming the range.
TEST_F(MonteCarloSetup, NullCollisionCeiling) {
  Workjexi2& i2 = workjexi2;
  i2.IRANGES = 3;
  const int bins[] = {10, 20, 5};
  int n = 0;
  for (int k = 1; k <= 3; ++k) {
    workjexi1.IBINS(k) = bins[k - 1];
    for (int b = 1; b <= bins[k - 1]; ++b) {
      vokworkai.IBINRG(b, k) = ++n;
      vokworkar1.VBIN(n) = 1.0e7f * static_cast<float>(n);
    }
  }
  vokworkbi.NPROC = 2;
  const float N = 3.0e14f, s0 = 2.0e-16f, v0 = 1.0e8f;
  for (int p = 1; p <= 2; ++p) {
    vokworkar1.DENMAX(p) = N;
    workglobal_vok.XSECFAC(p) = 1.0f;
    for (int m = 1; m <= n; ++m) workglobal_vok.XSEC(p, m) = 0.5f * s0 * v0 / vokworkar1.VBIN(m);
  }
  // Range 3 has no target.
  for (int b = 1; b <= 5; ++b)
    for (int p = 1; p <= 2; ++p) workglobal_vok.XSEC(p, vokworkai.IBINRG(b, 3)) = 0.0f;
  workjexr4.COLFREQMAX = 1.0e20f;
  null_collision_tables();
  const float nu0 = N * s0 * v0;
  for (int k = 1; k <= 2; ++k) {
    EXPECT_NEAR(vokworkar2.COLFRANGE(k), nu0, 1e-5f * nu0) << k;
    EXPECT_NEAR(vokworkar1.TAUMIN(k), 1.0f / nu0, 1e-5f / nu0);
  }
  for (int m = 1; m <= 30; ++m) {
    EXPECT_NEAR(vokworkar1.CUMPROB(1, m), 0.5f, 1e-5f);
    EXPECT_NEAR(vokworkar1.CUMPROB(2, m), 1.0f, 1e-5f);
  }
  EXPECT_EQ(vokworkar2.COLFRANGE(3), 0.0f);
  EXPECT_TRUE(std::isfinite(vokworkar1.TAUMIN(3)));
  EXPECT_GT(vokworkar1.TAUMIN(3), 1.0e20f) << "no real collision in a range without targets";
  EXPECT_EQ(vokworkar1.CUMPROB(2, 31), 0.0f);
  EXPECT_EQ(vokworkar1.CUMPROB(3, 31), 1.0f);

  workjexr4.COLFREQMAX = 0.25f * nu0;
  const auto capped = test::run_step([] {
    null_collision_tables();
    null_collision_tables();
  });
  EXPECT_EQ(capped.status, 0);
  EXPECT_FLOAT_EQ(vokworkar2.COLFRANGE(1), 0.25f * nu0);
  EXPECT_NEAR(vokworkar1.CUMPROB(2, 1), 4.0f, 1e-4f) << "the capped bins exceed 1";
  const auto first = capped.report.find("Energy range 1: the collision frequency reaches");
  EXPECT_NE(first, std::string::npos) << capped.report;
  EXPECT_NE(capped.report.find("the cap cuts up to  75.00 % of the collisions"), std::string::npos) << capped.report;
  EXPECT_EQ(capped.report.find("WARNING", first + 1), std::string::npos) << "once per run";
}

// valint2's run constants on 61 radial nodes over 12 cm: the wall step
// limits near a wall column, the time step per RF period, the default
// profile centre and fall-offs, and the placement floor.
TEST_F(MonteCarloSetup, RunConstantsStepLimitsAndPlacement) {
  Workjexi2& i2 = workjexi2;
  plain_mesh(61, 11, 12.0f, 10.0f);
  // The outer column is wall.
  for (int j = 1; j <= 11; ++j) workjexi1.IPLASMA(61, j) = 0;
  // Top row wall: the plasma on the axis spans rows 1..10.
  for (int i = 1; i <= 61; ++i) workjexi1.IPLASMA(i, 11) = 0;
  workjexc1.SPNAME(1) = "AR";
  workjexc1.SPNAME(2) = "E";
  workjexi4.ISNUM = 2;
  workservicesi1.IESPEC = 2;
  vokworkai.ICHGSP(2) = -1;
  vokworkar1.XFRACMC(1) = 1.0f;
  vokworkar1.XFRACMC(2) = 1.0e-4f;
  i2.ITER = 1;
  i2.IPINIT = 1000;
  i2.IRZCENTERS = 1;
  i2.IRANGES = 1;
  workjexr1.EMAX(1) = 50.0f;
  workjexi1.IBINS(1) = 10;
  workjexr2.PRES(1) = 0.01f;
  workjexr2.TGAS(1) = 300.0f;
  workjexr4.TE = 3.0f;
  workjexr4.XNEINIT = 0.0f;  // no density given: the Debye length keeps a floor
  workjexr4.COLFREQMAX = 1.0e20f;
  vok_real8.FREQMAX = 13.56e6;
  i2.ITRF = 50;
  valint2(workjexr1.DENS);
  const Vokworkar1& ar = vokworkar1;
  EXPECT_FLOAT_EQ(workjexr2.DR, 0.2f);
  // Column 60 is next to the wall: k = 1 at 0.2 cm.
  EXPECT_NEAR(ar.DRSTEP(60, 5), 0.02f, 1e-6f);
  EXPECT_NEAR(ar.DRSTEP(59, 5), 0.05f, 1e-6f);
  EXPECT_NEAR(ar.DRSTEP(58, 5), 0.1f, 1e-6f);
  EXPECT_NEAR(ar.DRSTEP(56, 5), 0.1f, 1e-6f);
  // Beyond the window the open plasma's limit: twice the spacing (a step
  // covers half a cell there).
  EXPECT_FLOAT_EQ(ar.DRSTEP(55, 5), 0.4f);
  EXPECT_NEAR(vok_real8.DTMC * 13.56e6, 0.01, 1e-12);
  EXPECT_TRUE(std::isfinite(workdeb.DEBYE2));
  EXPECT_NEAR(workdeb.DEBYE2, 552000.0f * 3.0f / 1.0e7f, 1e-3f);
  EXPECT_NEAR(vokworkbr.XNGASMC(1), 0.01f * 9.654e18f / 300.0f, 1e8f);
  // Default centre at mid extent (the axis is plasma over 0..10 cm), fall-offs
  // 2R/3 and extent/3.
  const float zfall = 10.0f / 3.0f, rfall = 8.0f;
  const auto& DENS = workjexr1.DENS;
  const float peak = DENS(1, 6, 2);
  EXPECT_NEAR(peak, vokworkbr.XNGASMC(1) * 1.0e-4f, 1e-5f * peak);
  EXPECT_NEAR(DENS(1, 5, 2) / peak, std::exp(-std::pow(1.0f / zfall, 2.0f)), 1e-5f);
  EXPECT_NEAR(DENS(1, 1, 2) / peak, std::exp(-std::pow(5.0f / zfall, 2.0f)), 1e-5f);
  EXPECT_NEAR(DENS(21, 6, 2) / peak, std::exp(-std::pow(4.0f / rfall, 2.0f)), 1e-5f);
  EXPECT_EQ(DENS(61, 5, 2), 0.0f) << "no electrons outside the plasma";
  EXPECT_FLOAT_EQ(DENS(61, 5, 1), vokworkbr.XNGASMC(1)) << "the major neutral fills the mesh";
  const int cells = 60 * 10;
  ASSERT_EQ(vokworkbi.NPLCELL, cells);
  EXPECT_FLOAT_EQ(ar.PLCCUM(cells), 1.0f);

  // A narrow profile: the outer cells fall below peak/2500 and are placed at
  // that floor. Shares of the first cell (r = 0, annulus 0..0.1 cm) and the
  // last (r = 11.8 cm, annulus 11.7..11.9 cm) of the placement total.
  workjexr2.RFALL(1) = 2.0f;
  valint2(workjexr1.DENS);
  ASSERT_EQ(vokworkbi.NPLCELL, cells);
  const float top = DENS(1, 6, 2);
  EXPECT_LT(DENS(60, 10, 2), top / 2500.0f);
  const float first = ar.PLCCUM(1) - ar.PLCCUM(0);
  const float last = ar.PLCCUM(cells) - ar.PLCCUM(cells - 1);
  const float expected = (top / 2500.0f) * (11.9f * 11.9f - 11.7f * 11.7f) / (DENS(1, 1, 2) * 0.1f * 0.1f);
  EXPECT_NEAR(last / first, expected, 1e-3f * expected);
  i2.ITRF = 200;
  valint2(workjexr1.DENS);
  EXPECT_NEAR(vok_real8.DTMC * 13.56e6, 1.0 / 200.0, 1e-12);

  // A spacing the mesh reader took from a window extent (RADIUST), one float
  // above 0.2 cm, with RADIUS = 60 DR as it sets it: RADIUS / 60 rounds to
  // the float below, so a set-up that derived the spacing again would move
  // it off the one every node position was built from.
  const float dr = 0.200000167f;
  workjexr2.DR = dr;
  workjexr4.RADIUS = 60.0f * dr;
  ASSERT_NE(workjexr4.RADIUS / 60.0f, dr);
  valint2(workjexr1.DENS);
  EXPECT_EQ(workjexr2.DR, dr);
  EXPECT_EQ(vokworkbr.HALFDR, dr / 2.0f);

  // The plasma's axial extent on the axis (rows 2..10 now) is measured in
  // the mesh reader's spacing likewise: DZ one float above 0.2 cm, HEIGHT
  // ten of them, whose tenth is the float below.
  const float dz = 0.200000033f;
  workjexr2.DZ = dz;
  workjexr4.HEIGHT = 10.0f * dz;
  ASSERT_NE(workjexr4.HEIGHT / 10.0f, dz);
  workjexi1.IPLASMA(1, 1) = 0;
  float zlo = 0.0f, zhi = 0.0f;
  plasma_axial_extent(zlo, zhi);
  EXPECT_EQ(zlo, dz);
  EXPECT_EQ(zhi, 10.0f * dz);
}

// Field mid-points: phase ITRF + 1 repeats phase 1, a row of plasma keeps
// its values with 0 on the axis and the next-to-last value at the outer end,
// and a node in front of two wall cells takes the value behind it.
TEST_F(MonteCarloSetup, FieldArrays) {
  Workjexi2& i2 = workjexi2;
  plain_mesh(6, 4, 5.0f, 3.0f);
  i2.ITER = 3;
  i2.IRIE = 1;
  i2.IKINETICS = 1;
  i2.ITRF = 1;
  for (int j = 1; j <= 4; ++j)
    for (int i = 1; i <= 6; ++i) {
      workcffields.ERPHASE(i, j, 1) = 10.0 * i + j;
      workcffields.EZPHASE(i, j, 1) = 100.0 * j + i;
    }
  // Row 2: cells 1 and 2 are wall, cell 3 plasma.
  workjexi1.IPLASMA(1, 2) = 0;
  workjexi1.IPLASMA(2, 2) = 0;
  efarray();
  const auto& c = workglobal_vok_cells;
  EXPECT_EQ(c.ERC(1, 1, 1), 0.0);
  for (int m = 2; m <= 5; ++m) EXPECT_DOUBLE_EQ(c.ERC(m, 1, 1), 0.5 * (10.0 * (m - 1) + 1 + 10.0 * m + 1));
  EXPECT_DOUBLE_EQ(c.ERC(6, 1, 1), 51.0);
  // Node 1 of row 2 took node 2's value before averaging.
  EXPECT_DOUBLE_EQ(c.ERC(2, 2, 1), 22.0);
  EXPECT_DOUBLE_EQ(c.EZC(3, 1, 1), 103.0);
  EXPECT_DOUBLE_EQ(c.EZC(3, 2, 1), 153.0);
  EXPECT_DOUBLE_EQ(c.EZC(3, 4, 1), 303.0);
  for (int j = 1; j <= 4; ++j)
    for (int i = 1; i <= 6; ++i) {
      EXPECT_EQ(c.ERC(i, j, 2), c.ERC(i, j, 1));
      EXPECT_EQ(c.EZC(i, j, 2), c.EZC(i, j, 1));
    }

  i2.IMUMAX = 3;
  i2.NMU = 2;
  i2.IST_NUMTERM = 2;
  ang_array();
  const auto& w = workglobal_vok;
  EXPECT_FLOAT_EQ(w.XMU_AVE(1), -0.5f);
  EXPECT_FLOAT_EQ(w.XMU_AVE(2), 0.5f);
  for (int b = 1; b <= 2; ++b) {
    EXPECT_FLOAT_EQ(w.PLEG(0, b), 1.0f);
    EXPECT_FLOAT_EQ(w.PLEG(1, b), 1.5f * w.XMU_AVE(b));
    // (5/2) P2(mu), P2 = (3 mu^2 - 1) / 2.
    EXPECT_FLOAT_EQ(w.PLEG(2, b), 2.5f * (3.0f * 0.25f - 1.0f) / 2.0f);
  }

  // A multipole of axial period HEIGHT vanishes at mid-height.
  plain_mesh(6, 5, 5.0f, 4.0f);
  workjexr4.XMAGPER = 4.0f;
  workjexr4.XMAGFALL = 1.0f;
  workjexr4.BRVOK = 100.0f;
  workjexr4.BZVOK = 200.0f;
  workjexr4.BTHVOK = 300.0f;
  bfield_vok();
  for (int i = 1; i <= 6; ++i) {
    EXPECT_NEAR(worktarselr1.BZS(i, 3), 0.0f, 1e-4f);
    EXPECT_NEAR(workglobal_vok.BTHV(i, 3), 0.0f, 1e-4f);
  }
  EXPECT_FLOAT_EQ(worktarselr1.BZS(6, 1), 200.0f);
  EXPECT_NEAR(worktarselr1.BZS(6, 5), 200.0f, 1e-3f);
  EXPECT_FLOAT_EQ(worktarselr1.BRS(3, 1), 100.0f);
  EXPECT_NEAR(workglobal_vok.BTHV(5, 1), 300.0f * std::exp(-1.0f), 1e-3f);

  // The field is formed at the node positions the mesh was built from:
  // spacings the mesh reader took from a window extent, one float above
  // 0.2 cm, with RADIUS and HEIGHT five of them, whose fifth is the float
  // below (it would move every inner node).
  const float d = 0.200000033f, fall = 0.25f;
  plain_mesh(6, 6, 5.0f * d, 5.0f * d);
  ASSERT_NE(workjexr2.DR, d);
  workjexr2.DR = workjexr2.DZ = d;
  for (int n = 1; n <= 6; ++n) workjexr2.RNODE(n) = workjexr2.ZNODE(n) = static_cast<float>(n - 1) * d;
  workjexr4.XMAGPER = 0.0f;
  workjexr4.XMAGFALL = fall;
  bfield_vok();
  for (int n = 1; n <= 6; ++n) {
    const float wall = (workjexr4.RADIUS - workjexr2.RNODE(n)) / fall, z = workjexr2.ZNODE(n) / fall;
    EXPECT_EQ(worktarselr1.BZS(n, 1), 200.0f * std::exp(-wall * wall)) << n;
    EXPECT_EQ(worktarselr1.BRS(1, n), 100.0f * std::exp(-z * z)) << n;
  }
}

// The RF phase factors are the ITRF-th roots of unity; the beam heating
// average covers the iterations from IEBEAM_BULK_STO on; the heavy-particle
// flux rule.
TEST_F(MonteCarloSetup, PhaseFactorsHeatingAverageAndFluxRule) {
  workjexi2.ITRF = 8;
  set_w2trans();
  for (int n = 0; n <= 7; ++n) {
    const std::complex<float> w = vok_complex.W2TRANS(n);
    EXPECT_NEAR(w.real(), std::cos(2.0 * M_PI * n / 8), 1e-5) << n;
    EXPECT_NEAR(w.imag(), -std::sin(2.0 * M_PI * n / 8), 1e-5) << n;
  }
  EXPECT_EQ(vok_complex.W2TRANS(8), std::complex<float>(1.0f, 0.0f));

  workjexi2.IEBEAM_BULK_STO = 3;
  const double heats[] = {5.0, 7.0, 2.0, 9.0};
  const double expected[] = {5.0, 7.0, 4.5, 6.0};
  for (int it = 1; it <= 4; ++it) {
    workjexi2.ITER = it + 1;
    vok_ebheat.EBHEAT(2, 3) = heats[it - 1];
    zero_ebheating();
    EXPECT_DOUBLE_EQ(vok_ebheat.EBHEATAVE(2, 3), expected[it - 1]) << "call " << it;
    EXPECT_EQ(vok_ebheat.EBHEAT(2, 3), 0.0);
  }

  struct Rule {
    int ipcmc, slot, iter, iterations, start, ave, collect;
    bool clear;
  };
  const Rule rules[] = {
      {0, 1, 2, 5, 0, 0, 0, false},  {1, 0, 2, 5, 0, 0, 0, false},  {1, 1, 2, 5, 0, 0, 0, true},
      {1, 1, 3, 5, 0, 0, 0, false},  {1, 1, 5, 5, 0, 0, 1, true},   {1, 1, 3, 6, 3, 0, 1, true},
      {1, 1, 2, 6, 3, 0, 0, true},   {1, 1, 1, 6, 3, 0, 0, false},  {1, 1, 4, 6, 3, 0, 1, false},
      {1, 1, 2, 6, 1, 1, 1, true},   {1, 1, 2, 6, 1, 2, 1, false},  {1, 1, 6, 6, 3, 0, 1, false},
  };
  for (const Rule& r : rules) {
    const PcmcFluxRule got = pcmc_flux_rule(r.ipcmc, r.slot, r.iter, r.iterations, r.start, r.ave);
    EXPECT_EQ(got.collect, r.collect) << r.iter << " " << r.start;
    EXPECT_EQ(got.clear, r.clear) << r.iter << " " << r.start;
  }
}

// The heavy-particle wall-flux tallies of the electrons: the bulk slot
// (MODE 2), the beam slot (MODE 1), and any other mode the slot of the call
// before, each handed to the clearing step of the tables' owner; a deck
// without the slot clears nothing, and without a clearing step handed over
// nothing is asked.
std::vector<int> cleared_slots;
TEST_F(MonteCarloSetup, HeavyParticleFluxSlotsOfTheElectrons) {
  // The slots of the build: the Monte Carlo species and the sum slot after
  // them.
  const int bulk = IPCMCDIM + 1, beam = 1;
  workkini2.IPCMC_E_INDEX = bulk;
  workkini2.IPCMC_EB_INDEX = beam;
  EXPECT_EQ(pcmc_flux_slot(), bulk);
  cleared_slots.clear();
  const ElectronWallStats step = electron_wall_stats_step();
  set_electron_wall_stats(step, [](int slot) { cleared_slots.push_back(slot); });
  fluxpcmc_zero_vok(2);
  fluxpcmc_zero_vok(7);
  fluxpcmc_zero_vok(1);
  fluxpcmc_zero_vok(7);
  // A deck without an electron slot: nothing is cleared.
  workkini2.IPCMC_E_INDEX = 0;
  fluxpcmc_zero_vok(2);
  set_electron_wall_stats(step, nullptr);
  EXPECT_EQ(cleared_slots, (std::vector<int>{bulk, bulk, beam, beam}));
  workkini2.IPCMC_E_INDEX = bulk;
  fluxpcmc_zero_vok(2);
  EXPECT_EQ(cleared_slots.size(), 4u) << "no clearing step handed over";
}

// Quantile bins of the electron-electron model: the cumulative distribution
// of a cell and the first bin past each level m/NEE, one level at most per
// bin; cells outside the plasma are left alone.
TEST_F(MonteCarloSetup, EnergyQuantilesOfACell) {
  Workjexi2& i2 = workjexi2;
  plain_mesh(3, 3, 2.0f, 2.0f);
  workjexi1.IPLASMA(3, 3) = 0;
  vokworkbi.NEBIN = 5;
  auto& F = vokworkar1.EEDFCELL;
  auto& c = workglobal_vok_cells;
  // Cell (1, 1): equal shares in bins 1..4 (quartiles at 1, 2, 3, 4).
  for (int k = 1; k <= 4; ++k) F(1, 1, k) = 2.0f;
  // Cell (2, 1): all in bin 3.
  F(2, 1, 3) = 7.0f;
  F(3, 3, 1) = 1.0f;
  i2.NEE = 4;
  probeed();
  for (int k = 0; k <= 5; ++k) {
    const float expected = k == 0 ? 1.0e-30f : std::min(k, 4) / 4.0f;
    EXPECT_FLOAT_EQ(c.CUMEDF(1, 1, k), expected) << "bin " << k;
  }
  for (int m = 1; m <= 4; ++m) EXPECT_EQ(c.IEEBIN(1, 1, m), m) << "level " << m;
  EXPECT_EQ(c.IEEBIN(2, 1, 1), 1);
  // Bin 3 crosses three levels but records one; the next bins take the
  // levels left.
  EXPECT_EQ(c.IEEBIN(2, 1, 2), 3);
  EXPECT_EQ(c.IEEBIN(2, 1, 3), 4);
  EXPECT_EQ(c.IEEBIN(2, 1, 4), 5);
  EXPECT_EQ(c.CUMEDF(3, 3, 1), 0.0f) << "no plasma: untouched";
  // One level: only the first bin is set.
  c.IEEBIN(1, 1, 2) = 0;
  i2.NEE = 1;
  probeed();
  EXPECT_EQ(c.IEEBIN(1, 1, 1), 1);
  EXPECT_EQ(c.IEEBIN(1, 1, 2), 0);
}

// The partner search of the collisions among the electrons reads the copy of
// a cell's cumulative distribution with its bins side by side: for every
// deviate it must give the bin that the search up CUMEDF from the quantile
// level gives. Cells with empty bins at the start and end, flat stretches,
// all in one bin, a negative share, and deviates at, just beside and beyond
// every cumulative value.
TEST_F(MonteCarloSetup, PartnerSearchOverTheCopyPicksTheBinOfTheSearchUpTheCells) {
  Workjexi2& i2 = workjexi2;
  constexpr int kBins = 12;
  plain_mesh(5, 2, 4.0f, 4.0f);
  vokworkbi.NEBIN = kBins;
  i2.NEE = 5;
  auto& F = vokworkar1.EEDFCELL;
  auto& c = workglobal_vok_cells;
  const float shares[5][kBins] = {
      {0, 0, 0, 1, 2, 3, 3, 2, 1, 0, 0, 0},     // empty bins at both ends
      {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1},     // flat stretches between four bins
      {0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 0, 0},     // all in one bin: it crosses every level
      {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},     // even
      {2, 1, -1, 3, 0, 1, 0, 0, 2, 1, 0, 1}};   // a negative share: the distribution falls once
  for (int i = 1; i <= 5; ++i)
    for (int k = 1; k <= kBins; ++k) F(i, 1, k) = shares[i - 1][k - 1];
  probeed();
  // The search as the collision pass made it before the copy: the level by
  // counting up, then up CUMEDF with the cell fastest.
  auto search_up_cumedf = [&](int i, float R1) {
    int m = 1;
    while (m < i2.NEE && static_cast<float>(m) / static_cast<float>(i2.NEE) < R1) ++m;
    int l = std::clamp(c.IEEBIN(i, 1, m), 1, kBins);
    while (l < kBins && R1 > c.CUMEDF(i, 1, l)) ++l;
    return l;
  };
  for (int i = 1; i <= 5; ++i) {
    std::vector<float> deviates = {0.0f, 1.0e-30f, 0.1f, 0.5f, 0.99999994f, 1.0f, 1.5f};
    for (int k = 0; k <= kBins; ++k) {
      const float v = c.CUMEDF(i, 1, k);
      deviates.insert(deviates.end(), {v, std::nextafter(v, 0.0f), std::nextafter(v, 2.0f)});
    }
    for (int m = 1; m <= i2.NEE; ++m) {
      const float q = static_cast<float>(m) / static_cast<float>(i2.NEE);
      deviates.insert(deviates.end(), {q, std::nextafter(q, 0.0f), std::nextafter(q, 2.0f)});
    }
    const std::span<const float> row(&c.CUMEDFCELL(0, i, 1), kBins + 1);
    for (float R1 : deviates) {
      const int l = partner_bin(row, std::clamp(c.IEEBIN(i, 1, partner_level(R1, i2.NEE)), 1, kBins), kBins, R1);
      EXPECT_EQ(l, search_up_cumedf(i, R1)) << "cell " << i << ", R1 = " << R1;
    }
  }
  // The ends: a deviate above the last cumulative value takes the last bin;
  // one at the first non-empty bin's value takes that bin.
  const std::span<const float> first(&c.CUMEDFCELL(0, 1, 1), kBins + 1);
  EXPECT_EQ(partner_bin(first, 1, kBins, 1.5f), kBins);
  EXPECT_EQ(partner_bin(first, 1, kBins, c.CUMEDF(1, 1, 4)), 4);
  // The copy is cleared with the tallies.
  zeroglobal_vok();
  EXPECT_EQ(c.CUMEDFCELL(kBins, 2, 1), 0.0f);
}

// The quantile level the partner search starts from, taken from the deviate
// times NEE, is the level counting up from 1 gives: every NEE, deviates at
// and beside every level's share, the ends, values outside [0, 1], NaN.
TEST(PartnerLevel, IsTheLevelCountingUpGives) {
  std::vector<float> deviates = {0.0f,  -0.0f,   1.0e-45f, 1.0e-38f, 1.0f,   1.5f, -1.0f,
                                 3.0e38f, std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
  for (int n = 1; n <= 20; ++n)
    for (int m = 0; m <= n; ++m) {
      const float q = static_cast<float>(m) / static_cast<float>(n);
      float v = std::nextafter(std::nextafter(q, 0.0f), 0.0f);
      for (int k = 0; k < 5; ++k, v = std::nextafter(v, 2.0f)) deviates.push_back(v);
    }
  std::mt19937 gen(4711);
  std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
  for (int k = 0; k < 20000; ++k) deviates.push_back(uniform(gen));
  for (int nee = 1; nee <= NEEDIM; ++nee)
    for (float R1 : deviates) {
      int m = 1;
      while (m < nee && static_cast<float>(m) / static_cast<float>(nee) < R1) ++m;
      ASSERT_EQ(partner_level(R1, nee), m) << "NEE " << nee << ", R1 = " << R1;
    }
}

// Weight control: the relaxation of single weights, the cap, and the total
// relaxed weight carried by the kept electrons; a store without a live
// electron keeps the means of the last compaction.
TEST_F(MonteCarloSetup, WeightControl) {
  Workjexi2& i2 = workjexi2;
  VokStore& st = vok_store;
  EXPECT_EQ(shuffle_cap(1000, 5000), 1500);
  EXPECT_EQ(shuffle_cap(1000, 1000), 1000);
  EXPECT_EQ(shuffle_cap(1000, 250000), 1500);

  i2.IPINIT = 2;
  i2.IPARTMAX = 10;
  st.NPUSED = 3;
  const float w[] = {0.01f, 100.0f, 1.0f};
  for (int p = 1; p <= 3; ++p) {
    st.IALIVE(p) = 1;
    st.WPART(p) = w[p - 1];
    st.EPART(p) = 1.0e14f;
  }
  shuffle();
  // Cap 3: all kept, ratio 1.
  EXPECT_EQ(st.NPUSED, 3);
  EXPECT_FLOAT_EQ(st.WPART(1), 0.02f + 0.98f / 3.0f);
  EXPECT_FLOAT_EQ(st.WPART(2), 50.0f - 49.0f / 3.0f);
  EXPECT_FLOAT_EQ(st.WPART(3), 1.0f);

  // 2000 live of 2500 slots with scattered weights, cap 1500.
  i2.IPINIT = 1000;
  i2.IPARTMAX = 5000;
  st.NPUSED = 2500;
  double relaxed = 0.0;
  for (int p = 1; p <= 2500; ++p) {
    st.IALIVE(p) = p % 5 == 0 ? 0 : 1;
    st.WPART(p) = 0.005f + 0.05f * static_cast<float>(p % 97);
    st.EPART(p) = 1.0e14f * static_cast<float>(1 + p % 7);
    st.TPART(p) = 1.0e-7 * (p % 3);
    st.IBEAMP(p) = 0;
    if (st.IALIVE(p) != 0) {
      float x = std::max(std::min(st.WPART(p), 50.0f), 0.02f);
      relaxed += x + (1.0f - x) / 3.0f;
    }
  }
  shuffle();
  EXPECT_EQ(st.NPUSED, 1500);
  EXPECT_EQ(st.NLIVE, 1500);
  EXPECT_EQ(st.NFREE, 0);
  double total = 0.0;
  for (int p = 1; p <= 1500; ++p) {
    ASSERT_EQ(st.IALIVE(p), 1) << p;
    total += st.WPART(p);
  }
  for (int p = 1501; p <= 5000; ++p) ASSERT_EQ(st.IALIVE(p), 0) << p;
  EXPECT_NEAR(total, relaxed, 1e-4 * relaxed);
  EXPECT_NEAR(st.WTAVG, relaxed / 1500.0, 1e-4 * relaxed / 1500.0);
  // Slot 4 holds slot 4, slot 5 the electron of slot 6 (slot 5 was free).
  EXPECT_FLOAT_EQ(st.EPART(5), 1.0e14f * static_cast<float>(1 + 6 % 7));

  const double tavg = st.TAVG;
  const float vrms = st.VRMS, wtavg = st.WTAVG;
  for (int p = 1; p <= 1500; ++p) st.IALIVE(p) = 0;
  shuffle();
  EXPECT_EQ(st.NPUSED, 0);
  EXPECT_EQ(st.TAVG, tavg);
  EXPECT_EQ(st.VRMS, vrms);
  EXPECT_EQ(st.WTAVG, wtavg);
}

// An 11 x 11 mesh of 5 cm whose outer half of every row is wall (electrons
// only at r < 2.5 cm), with a placement table of every node in equal steps.
void half_plasma_placement() {
  plain_mesh(11, 11, 5.0f, 5.0f);
  for (int j = 1; j <= 11; ++j)
    for (int i = 6; i <= 11; ++i) workjexi1.IPLASMAM(i, j) = 0;
  Vokworkar1& ar = vokworkar1;
  vokworkbi.NPLCELL = 121;
  ar.PLCCUM(0) = 0.0f;
  int n = 0;
  for (int j = 1; j <= 11; ++j)
    for (int i = 1; i <= 11; ++i) {
      ++n;
      ar.PLCR(n) = workjexr2.RNODE(i);
      ar.PLCZ(n) = workjexr2.ZNODE(j);
      ar.PLCCUM(n) = static_cast<float>(n) / 121.0f;
    }
}

// The launch: every slot live with weight 1 and clock 0, inside the plasma
// cells, the energy range of its speed; the launch energy -TE ln(1 - R) is
// exponential with mean TE: the mean within 3 standard errors over 1e5
// electrons; a
// Cartesian launch is at mid-depth with RPART = |x|; a later iteration
// compacts the carried-over electrons.
TEST_F(MonteCarloSetup, Launch) {
  Workjexi2& i2 = workjexi2;
  VokStore& st = vok_store;
  half_plasma_placement();
  Vokworkar1& ar = vokworkar1;
  i2.IRANGES = 3;
  ar.ERANGEV(1) = 1.0e14f;
  ar.ERANGEV(2) = 1.0e15f;
  ar.ERANGEV(3) = 1.0e16f;
  EXPECT_EQ(energy_range_of(5.0e14f), 2);
  EXPECT_EQ(energy_range_of(2.0e16f), 3);
  EXPECT_EQ(energy_range_of(1.0e13f), 1);
  workjexr4.TE = 4.0f;
  workjexr4.RADIUS = 5.0f;
  workjexr4.HEIGHT = 5.0f;
  i2.ISEED = 45837;
  set_random_generators();
  i2.ITER = 1;
  const int N = 100000;
  st.NPUSED = N;
  cinit();
  double sum = 0.0, sum2 = 0.0;
  for (int p = 1; p <= N; ++p) {
    ASSERT_EQ(st.IALIVE(p), 1);
    ASSERT_EQ(st.WPART(p), 1.0f);
    ASSERT_EQ(st.TPART(p), 0.0);
    ASSERT_GT(st.TCOLL(2, p), 0.0);
    ASSERT_LE(st.RPART(p), 2.50001f) << "inside the plasma cells";
    const double x = st.PART(1, p), y = st.PART(5, p);
    ASSERT_NEAR(std::sqrt(x * x + y * y), st.RPART(p), 1e-4);
    const double v2 = st.PART(2, p) * st.PART(2, p) + st.PART(3, p) * st.PART(3, p) + st.PART(4, p) * st.PART(4, p);
    ASSERT_NEAR(v2, st.EPART(p), 1e-4 * st.EPART(p));
    ASSERT_EQ(st.IRANGEP(p), energy_range_of(st.EPART(p)));
    const double e = st.EPART(p) / kEvToVsq;
    sum += e;
    sum2 += e * e;
  }
  const double mean = sum / N, sd = std::sqrt(sum2 / N - mean * mean);
  EXPECT_NEAR(mean, 4.0, 3.0 * sd / std::sqrt(N));
  EXPECT_NEAR(sd, 4.0, 0.1) << "an exponential's spread is its mean";

  i2.IXZ = 1;
  workjexr2.DEPTH = 7.0f;
  st.NPUSED = 1000;
  cinit();
  for (int p = 1; p <= 1000; ++p) {
    ASSERT_EQ(st.PART(5, p), 3.5);
    ASSERT_EQ(st.RPART(p), static_cast<float>(std::abs(st.PART(1, p))));
  }

  // A later iteration: 500 live electrons among 800 slots.
  i2.IXZ = 0;
  i2.ITER = 2;
  i2.IPINIT = 1000;
  i2.IPARTMAX = 5000;
  st.NPUSED = 800;
  for (int p = 1; p <= 800; ++p) {
    st.IALIVE(p) = p <= 300 || p > 600 ? 1 : 0;
    st.TPART(p) = 1.0e-6;
  }
  cinit();
  EXPECT_EQ(st.NPUSED, 500);
  EXPECT_EQ(st.NLIVE, 500);
  for (int p = 1; p <= 500; ++p) {
    ASSERT_EQ(st.IALIVE(p), 1);
    ASSERT_EQ(st.TPART(p), 0.0);
    ASSERT_EQ(st.TCOLL(1, p), 0.0);
  }
  EXPECT_EQ(st.IALIVE(501), 0);
}

// The advance of one report interval: too many lost electrons are made up
// to IPINIT by fresh ones after the compacted ones (at the placement table's
// points inside the plasma, at y = DEPTH / 2 in Cartesian geometry); 80 % or
// more live ones are left as they are; the ensemble goes into the report
// sums.
TEST_F(MonteCarloSetup, AdvanceMakesUpTheLostElectrons) {
  Workjexi2& i2 = workjexi2;
  VokStore& st = vok_store;
  half_plasma_placement();
  Vokworkar1& ar = vokworkar1;
  workjexr4.TE = 4.0f;
  workjexr4.RADIUS = 5.0f;
  workjexr4.HEIGHT = 5.0f;
  workjexr2.DEPTH = 7.0f;
  i2.IRANGES = 1;
  ar.ERANGEV(1) = 1.0e30f;
  i2.ISEED = 45837;
  set_random_generators();
  i2.IPINIT = 1000;
  i2.IPARTMAX = 5000;
  vokworkbi.IBULK = 1;
  const double TOUT = 1.0e-7;
  for (const int ixz : {0, 1})
    for (const int live : {700, 800}) {
      SCOPED_TRACE(testing::Message() << "IXZ " << ixz << ", " << live << " live");
      i2.IXZ = ixz;
      st.NPUSED = 1000;
      st.NLIVE = live;
      for (int p = 1; p <= 1000; ++p) {
        st.IALIVE(p) = p <= live ? 1 : 0;
        st.PART(1, p) = 1.0;
        st.PART(5, p) = 0.0;
        st.PART(6, p) = 2.0;
        st.RPART(p) = 1.0f;
        st.WPART(p) = 1.0f;
        // Every electron has reached the interval's end: nothing moves.
        st.TPART(p) = TOUT;
      }
      vokworkbi.NSAMP = 0;
      double TDP = 0.0;
      foeul(TDP, TOUT);
      EXPECT_EQ(TDP, TOUT);
      EXPECT_EQ(st.NPUSED, 1000);
      EXPECT_EQ(vokworkbi.NSAMP, 1000 - (live == 800 ? 200 : 0));
      for (int p = live + 1; p <= 1000; ++p) {
        if (live == 800) {
          ASSERT_EQ(st.IALIVE(p), 0) << "nothing injected at 80 %";
          continue;
        }
        ASSERT_EQ(st.IALIVE(p), 1) << p;
        ASSERT_NEAR(st.TPART(p), TOUT, 1.0e-20) << "the clock of the compacted electrons";
        ASSERT_LE(st.RPART(p), 2.50001f) << "inside the plasma cells";
        if (ixz == 1) {
          ASSERT_EQ(st.PART(5, p), 3.5);
        }
      }
    }
  // A placement mask that refuses every cell stops the injection.
  for (int j = 1; j <= 11; ++j)
    for (int i = 1; i <= 11; ++i) workjexi1.IPLASMAM(i, j) = 0;
  st.NLIVE = 0;
  const std::string out = test::output_of_stop([] {
    double TDP = 0.0;
    foeul(TDP, 1.0e-7);
  });
  EXPECT_NE(out.find("TRYS AT FINDING A LOCATION IN FOEUL"), std::string::npos) << out;
}

// An empty placement table, or a launch mask that refuses every cell, stops
// the run with the placement message and status 1.
TEST_F(MonteCarloSetup, LaunchWithoutPlaceStops) {
  plain_mesh(5, 5, 4.0f, 4.0f);
  for (int j = 1; j <= 5; ++j)
    for (int i = 1; i <= 5; ++i) workjexi1.IPLASMAM(i, j) = 0;
  vokworkbi.NPLCELL = 1;
  vokworkar1.PLCCUM(1) = 1.0f;
  vokworkar1.PLCR(1) = 1.0f;
  vokworkar1.PLCZ(1) = 1.0f;
  workjexr4.TE = 2.0f;
  workjexi2.ITER = 1;
  vok_store.NPUSED = 3;
  const auto run = test::run_step([] { cinit(); });
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.report.find("***** MORE THAN 10000 TRYS AT FINDING A LOCATION IN CINIT *****"), std::string::npos)
      << run.report;
}

}  // namespace
}  // namespace duvo
