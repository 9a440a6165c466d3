// The plasma-chemistry Monte Carlo driver on hand-made fields: the time-step
// grading, the launch numbers, and ions crossing a uniform-field slab with
// resonant charge exchange at a constant mean free path, whose energies at
// the wall follow the analytic distribution.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "argon_ions.h"
#include "heavy_mc/pcmc.h"
#include "heavy_mc/velocity_box.h"
#include "potential_arrays.h"
#include "state_registry.h"
#include "test_support.h"
#include "rates/random_streams.h"
#include "workjexc1.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexpc.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr5.h"
#include "workcf.h"
#include "workjexfields.h"
#include "workpulse.h"
#include "workjexr6.h"
#include "workkin.h"
#include "workkinrates.h"
#include "workpcmc.h"
#include "workservices.h"

namespace duvo {
namespace {

// Weight and mean energy (eV) of the statistics wall's tally of the first
// species (one angle bin, both sides, 100 energy bins of width dE).
std::pair<double, double> slab_tally(double dE) {
  double w = 0.0, e = 0.0;
  for (int side = 1; side <= 2; ++side)
    for (int k = 1; k <= 100; ++k) {
      const double x = workpcmc.DIST(k, 1, side, 1, 1);
      w += x;
      e += x * (k - 0.5) * dE;
    }
  return {w, w > 0.0 ? e / w : 0.0};
}

// A Cartesian slab: 3 columns by NZ rows of cells, the bottom row the
// statistics material "W" (number 5), argon ions (species 1) and atoms
// (species 2), a uniform downward field of V volts over the thickness s
// between the launch node and the top of the wall row, resonant charge
// exchange AR^ + AR -> AR + AR^ with a constant mean free path lambda.
class Slab : public ::testing::Test {
 protected:
  static constexpr int NZ = 41;
  static constexpr double DELZ = 0.05, DELR = 0.05;
  static constexpr double V = 100.0;
  double s() const { return (NZ - 1) * DELZ - DELZ; }  // launch node NZ to the top of row 1

  void SetUp() override {
    reset_all_state();
    dir_ = std::make_unique<test::ScratchDir>();  // the run writes its profile file
    for (int k = 0; k <= 200; ++k) rnset1(1234567 + 7919 * k, k);
    Workjexi2& i2 = workjexi2;
    i2.IXZ = 1;
    workjexi1.IRBINS = 3;
    workjexi1.IZBINS = NZ;
    workjexr2.DR = DELR;
    workjexr2.DZ = DELZ;
    workjexr2.TT0 = 1.0e10f;  // linear speed law: a constant mean free path
    test::argon_ion_statistics(5);
    // The run measures the wall's area facing the plasma: 3 columns deep 1 cm.
    i2.IRMIN = i2.IZMIN = 1;
    i2.IRMAX = 3;
    i2.IZMAX = NZ;
    workjexr2.DEPTH = 1.0f;
    for (int I = 1; I <= 3; ++I) workjexr2.RNODE(I) = static_cast<float>((I - 1) * DELR);
    for (int J = 1; J <= NZ; ++J) workjexr2.ZNODE(J) = static_cast<float>((J - 1) * DELZ);
    i2.NPCMCMAX(1) = 8000;
    i2.NPCMCMIN(1) = 1;
    workkini2.IPCMC_MODE = 1;
    i2.IEBINSPCMC = 100;
    i2.ITHBINSPCMC = 1;
    workjexpc.EMAXIPCMC = 1.2f * V;
    workjexpc.DTMINPCMC = 1.0e-13f;
    workpcmc.DE_ION = workjexpc.EMAXIPCMC / 100.0f;
    workpcmc.DTH_ION = static_cast<float>(M_PI / 2.0);
    for (int i = -1; i <= 5; ++i) workjexi3.IMESH(i, 1) = workjexi3.IMESHM(i, 1) = 5;
    for (int I = 0; I <= 5; ++I)
      for (int J = 0; J <= NZ + 1; ++J) {
        workjexi1.IPLASMA(I, J) = J >= 2 ? 1 : 0;
        workjexi1.IREGION(I, J) = 1;
        workjexr2.VOLC(I, J) = 1.0f;
        workcfgas.TSPEC(I, J, 1) = kTion;
        workcfgas.TSPEC(I, J, 2) = 1.0e-8;
        workjexr1.DENS(I, J, 2) = 1.0e14f;
        workpotential.EFZ(I, J) = -V / s();
      }
    workkinrates.SRC(2, NZ, 1) = 1.0e10;
  }
  void TearDown() override {
    dir_.reset();
    reset_all_state();
  }
  std::unique_ptr<test::ScratchDir> dir_;

  static constexpr double kTion = 1.0e-8;  // born at rest

  // Resonant charge exchange of cross section sigma (cm^2) in the atoms.
  void charge_exchange(double sigma) { test::resonant_charge_exchange(sigma * 14506.0 * std::sqrt(kTion / 40.0)); }

  // Fraction of the wall flux below energy e (eV), from the tally.
  std::vector<double> cumulative() const {
    std::vector<double> c(101, 0.0);
    for (int e = 1; e <= 100; ++e) c[e] = c[e - 1] + workpcmc.DIST(e, 1, 1, 1, 1) + workpcmc.DIST(e, 1, 2, 1, 1);
    for (double& x : c) x /= c[100];
    return c;
  }
};

TEST_F(Slab, TimeStepBandsNextToTheStatisticsWall) {
  PcmcRun run;
  valint2_pcmc(run);
  EXPECT_FLOAT_EQ(run.DTFAC(2, 1), 0.02f);
  EXPECT_FLOAT_EQ(run.DTFAC(2, 2), 0.02f);
  EXPECT_FLOAT_EQ(run.DTFAC(2, 3), 0.05f);
  EXPECT_FLOAT_EQ(run.DTFAC(2, 4), 0.15f);
  EXPECT_FLOAT_EQ(run.DTFAC(2, 5), 1.0f);
  workjexi2.IMATSTATS = 0;
  valint2_pcmc(run);
  EXPECT_FLOAT_EQ(run.DTFAC(2, 2), 1.0f);
}

TEST_F(Slab, StatisticsRunsLaunchAQuarterOfTheLargestSource) {
  workjexi2.NPCMCMAX(1) = 1000;
  workkinrates.SRC(2, NZ - 10, 1) = 1.0e6;  // four decades below: the fewest
  workkini2.IPCMC_MODE = 2;
  pcmcm(workjexr1.DENS);
  EXPECT_EQ(pcmc_last_counts().NL, 250 + 1);
}

// With charge exchange at a constant mean free path lambda and the atoms at
// rest, an ion reaches the wall with e V x / s, x the distance from its last
// exchange (or its birth) to the wall: the energies follow
// (s/lambda)/(eV) exp(-(s/lambda) E/eV) below eV, plus exp(-s/lambda) at eV.
TEST_F(Slab, WallEnergiesFollowTheChargeExchangeLaw) {
  for (const double ratio : {0.5, 2.0, 5.0}) {
    SCOPED_TRACE(ratio);
    for (auto& w : workpcmc.DIST) w = 0.0f;
    std::filesystem::remove("pcmc.prof");
    const double lambda = s() / ratio;
    charge_exchange(1.0 / (1.0e14 * lambda));
    pcmcm(workjexr1.DENS);
    const std::vector<double> c = cumulative();
    const double dE = 1.2 * V / 100.0;
    for (const double f : {0.1, 0.25, 0.5, 0.75, 0.9}) {
      const int e = static_cast<int>(std::lround(f * V / dE));  // bins 1..e lie below e dE
      const double expected = 1.0 - std::exp(-ratio * e * dE / V);
      EXPECT_NEAR(c[e], expected, 0.03) << "E/eV = " << e * dE / V;
    }
    // Nothing beyond the launch energy but the spread of the birth points.
    EXPECT_NEAR(c[static_cast<int>(1.05 * V / dE)], 1.0, 1e-9);
  }
}

// The recorded window of a custom-waveform run (iterations 1 and 2, DTPOS
// apart): the field of snapshot 1 is the slab's, that of snapshot 2 zero, so
// the field falls linearly over the window. No collisions.
class RecordedSlab : public Slab {
 protected:
  static constexpr double kDTPOS = 1.0e-7;
  void SetUp() override {
    Slab::SetUp();
    Workjexi2& i2 = workjexi2;
    workpulse.IPCMC_RECFIELDS = 1;
    i2.ITERREC = 1;
    i2.IRECEND = 2;
    workjexr5.DTPOS = workjexr5.DTPOSFIRST = static_cast<float>(kDTPOS);
    workjexpc.DTMAXPCMC = 2.0e-9f;  // steps well inside a window
    i2.NPCMCMAX(1) = 2000;
    for (int I = 1; I <= 5; ++I)
      for (int J = 1; J <= NZ + 1; ++J) workcffields.EZPHASE(I, J, 1) = -V / s();
  }
  // Weight and mean energy (eV) of the tally.
  std::pair<double, double> tally() const { return slab_tally(1.2 * V / 100.0); }
};

// Without the source snapshots the ions fly in the window once: the slab is
// crossed in some 2 us, far beyond the window of 0.1 us, so every history
// ends at the window's end and none reaches the wall.
TEST_F(RecordedSlab, HistoriesEndWithTheWindow) {
  pcmcm(workjexr1.DENS);
  EXPECT_GT(pcmc_last_counts().NL, 0);
  EXPECT_EQ(tally().first, 0.0);
}

// From the source snapshots the window repeats: an ion crossing the slab in
// many windows sees the field's mean over the window, half the slab's, and
// reaches the wall with half the drop. The tallied weight is the window's
// mean source (the snapshots of 1e10 and 3e10 per second in the launch cell;
// one snapshot, 1e10, where the build keeps one).
TEST_F(RecordedSlab, PulsedSourcesRepeatTheWindowAndWeighItsMean) {
  workjexi2.IPCMC_DXNPULSE = 1;
  const int NP = std::min(2, NPULSEDIM);
  workpulse.NPULSE_SNAP = NP;
  double mean = 0.0;
  for (int l = 1; l <= NP; ++l) {
    workpulse.DXNPULSE(2, NZ, l, 1) = static_cast<float>(1.0e10 * (2 * l - 1));
    mean += 1.0e10 * (2 * l - 1) / NP;
  }
  workkinrates.SRC(2, NZ, 1) = 0.0;  // the current source is not used
  pcmcm(workjexr1.DENS);
  const auto [weight, energy] = tally();
  EXPECT_NEAR(weight * workservicesp1.AREASTAT(1), mean, 1.0e-5 * mean);
  EXPECT_NEAR(energy, 0.5 * V, 0.02 * 0.5 * V);
}


// The velocity box on rows 10 to 20 of the slab (z from 0.45 to 0.975 cm in
// its box rows): ions born at rest at z0 near 2 cm fall without collisions
// with the acceleration a of the slab's field, so each spends
// sqrt(2 (z0 - 0.45)/a) - sqrt(2 (z0 - 0.975)/a) in it. The box tallies the
// source times that time, all of it in the axial angle bin.
TEST_F(Slab, VelocityBoxTalliesTheTimeSpentInIt) {
  Workjexi2& i2 = workjexi2;
  workkinrates.SRC(2, NZ, 1) = 0.0;
  workkinrates.SRC(3, NZ, 1) = 1.0e10;  // born in column 3: every ion inside the box's columns
  i2.IPCMCVELO = 1;
  i2.NPCMCMAX(1) = 400;
  Workjexpc& pc = workjexpc;
  pc.VDISRMIN_SH = 0.06f;
  pc.VDISRMAX_SH = 0.15f;
  pc.VDISZMIN_SH = 0.5f;
  pc.VDISZMAX_SH = 1.0f;
  pc.DRRPCMC_SH = 0.05f;
  pc.DZZPCMC_SH = 0.05f;
  pc.VDIS_MAX_SH = 120.0f;
  i2.IENG_BINS_SH = 121;
  pc.VELO_MAX_SH = 3.0e6f;
  i2.IVELO_BINS_SH = 31;
  pc.VDISANGMAX_SH = 90.0f;
  i2.IVDISANGBINS_SH = 3;
  pc.DTMINPCMC_SH = 1.0e-13f;
  check_pcmcvelo();
  ASSERT_EQ(workpcmcvelo.IVDISZMIN_SH, 10);
  ASSERT_EQ(workpcmcvelo.IVDISZMAX_SH, 20);
  pcmcm(workjexr1.DENS);
  const VelocityBox& b = workpcmcvelo;
  double e = 0.0, v = 0.0, axial = 0.0;
  for (float x : b.EDIST_SH) e += x;
  for (float x : b.VDIST_SH) v += x;
  for (int iz = 1; iz <= b.NZ; ++iz)
    for (int ir = 1; ir <= b.NR; ++ir)
      for (int ie = 1; ie <= b.NE; ++ie) axial += workpcmcvelo.EDIST_SH[b.cell(ir, iz, ie, 0, 1, b.NE)];
  // Mean over the launch heights z0 = 2 +- 0.025 cm.
  const double a = 9.5808e11 / 40.0 * V / s();
  double t = 0.0;
  const int n = 1000;
  for (int k = 0; k < n; ++k) {
    const double z0 = 2.0 - 0.025 + 0.05 * (k + 0.5) / n;
    t += (std::sqrt(2.0 * (z0 - 0.45) / a) - std::sqrt(2.0 * (z0 - 0.975) / a)) / n;
  }
  const double expected = 1.0e10 * t;
  EXPECT_NEAR(e, expected, 0.01 * expected);
  EXPECT_NEAR(v, expected, 0.01 * expected);
  EXPECT_NEAR(axial, e, 1e-6 * e);
  EXPECT_TRUE(std::filesystem::exists("velocity.prof"));
}

// The sheath the mesh does not resolve: ions that reach the wall with the
// slab's 10 V gain the 50 V of a cycle-averaged sheath 0.01 cm thick in
// front of it, but only after the sheath model's start iteration.
TEST_F(Slab, SheathAddsItsVoltageAfterItsStart) {
  Workjexi2& i2 = workjexi2;
  const double Vslab = 10.0;
  for (int I = 0; I <= 5; ++I)
    for (int J = 0; J <= NZ + 1; ++J) workpotential.EFZ(I, J) = -Vslab / s();
  i2.NPCMCMAX(1) = 400;
  workjexd1.FREQ = 6.0e7;  // phase steps of 1/(400 f) carry the ion through the sheath
  i2.ITRF = 400;
  i2.ISHEATH = 1;
  // The wall's top edge, wall node (I, 2) below plasma node (I, 3): one
  // wall point per column, each with the same sheath.
  i2.IWAFER_FIRST = 1;
  i2.IWAFER_LAST = 3;
  workjexi3.NBNDPT = 3;
  for (int b = 1; b <= 3; ++b) {
    workjexi3.IBNDI(b) = b;
    workjexi3.IBNDJ(b) = 2;
    workjexi3.IBNDDIR(b) = 3;
    workjexfields.IBNDNODE(b, 2) = b;
    for (int k = 1; k <= 400; ++k) workcffields.SHEATHTHKW(b, k) = 0.01f;
    workcffields.STHKAVE(b) = 0.01f;
    workcffields.SPOTAVE(b) = 50.0f;
  }
  auto mean_energy = [] { return slab_tally(workpcmc.DE_ION).second; };
  for (const auto& [iter, gain] : std::vector<std::pair<int, double>>{{1, 0.0}, {2, 50.0}}) {
    SCOPED_TRACE(iter);
    for (auto& w : workpcmc.DIST) w = 0.0f;
    std::filesystem::remove("pcmc.prof");
    i2.ITER = iter;
    pcmcm(workjexr1.DENS);
    // Within half an energy bin (1.2 eV) and 1 %.
    EXPECT_NEAR(mean_energy(), Vslab + gain, 0.5 * workpcmc.DE_ION + 0.01 * (Vslab + gain));
  }
}

}  // namespace
}  // namespace duvo
