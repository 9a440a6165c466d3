// The null-collision ceilings of the push's steps against the frequencies
// they bound: for random electrons, speed bounds and nodes, the ceiling is
// at least the collision frequency of every energy bin between the slowest
// and the fastest speed of the step at every node around the electron's
// nearest node, and at most the sum over the targets of the largest density
// around the node times the largest frequency per unit density over those
// bins and two bins more either way (the bins are looked up by cells of
// squared speed, rounded outward). Then a free flight across a
// step of the target density, which the ceiling of each step and the
// collision kernel's density test must follow exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "push_fixture.h"
#include "rates/ceilings.h"
#include "rates/pusher.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "worksputter.h"
#include "workvok.h"

namespace duvo {
namespace {

using test::kEm;
using test::Push;

// Two targets with frequencies per unit density that rise, fall and spike
// across three ranges of 7, 12 and 5 bins; densities that differ from node
// to node of a 5 x 4 mesh.
class Ceilings : public Push {
 protected:
  void SetUp() override {
    Push::SetUp();
    Workjexi2& i2 = workjexi2;
    Vokworkar1& ar = vokworkar1;
    i2.IRANGES = 3;
    const float edge[3] = {2.0e15f, 3.0e16f, 1.0e17f}, lo[3] = {0.0f, 2.0e15f, 3.0e16f};
    const int bins[3] = {7, 12, 5};
    int n = 0;
    for (int k = 1; k <= 3; ++k) {
      ar.ERANGEV(k) = edge[k - 1];
      vokworkar2.ERANGEVLO(k) = lo[k - 1];
      workjexi1.IBINS(k) = bins[k - 1];
      ar.DVRANGE(k) = (edge[k - 1] - lo[k - 1]) / static_cast<float>(bins[k - 1]);
      for (int b = 1; b <= bins[k - 1]; ++b) {
        vokworkai.IBINRG(b, k) = ++n;
        ar.VBIN(n) = std::sqrt(lo[k - 1] + (b - 0.5f) * ar.DVRANGE(k));
      }
    }
    vokworkbi.NEBIN = n;
    // Processes 1, 2 of species 3, process 3 of species 1.
    vokworkbi.NPROC = 3;
    vokworkai.ISPTARG(1) = vokworkai.ISPTARG(2) = 3;
    vokworkai.ISPTARG(3) = 1;
    for (int p = 1; p <= 3; ++p) {
      workglobal_vok.XSECFAC(p) = 1.0f;
      for (int b = 1; b <= n; ++b) {
        const float x = static_cast<float>(b);
        const float sigma = p == 1 ? 1.0e-15f / (x * x) : (p == 2 ? 1.0e-17f * x : (b == 9 ? 5.0e-15f : 2.0e-16f));
        workglobal_vok.XSEC(p, b) = sigma;
      }
    }
    workjexi1.IRBINS = 5;
    workjexi1.IZBINS = 4;
    for (int j = 1; j <= 4; ++j)
      for (int i = 1; i <= 5; ++i) {
        workjexr1.DENS(i, j, 3) = 1.0e13f * static_cast<float>(1 + (i * 7 + j * 3) % 5);
        workjexr1.DENS(i, j, 1) = 1.0e11f * static_cast<float>(1 + (i + 2 * j) % 3);
        worksputter.DENSPUT(i, j, 1) = i == 2 && j == 3 ? 4.0e11f : 0.0f;
      }
    vokworkbi.IDENSVAR = 1;
    collision_ceilings();
  }
  // The frequency of bin b at node (i, j), summed as the tables are.
  static double frequency(int b, int i, int j) {
    double nu = 0.0;
    for (int p = 1; p <= vokworkbi.NPROC; ++p) {
      const int s = vokworkai.ISPTARG(p);
      nu += static_cast<double>(vokworkar1.VBIN(b)) * workglobal_vok.XSEC(p, b) *
            (static_cast<double>(workjexr1.DENS(i, j, s)) + worksputter.DENSPUT(i, j, s));
    }
    return nu;
  }
};

TEST_F(Ceilings, BoundTheFrequencyOfEveryBinAndNodeAStepCanReach) {
  const CeilingView cv = ceiling_view();
  ASSERT_EQ(cv.ntarg, 2);
  std::mt19937 rng(20261217);
  std::uniform_real_distribution<float> U(0.0f, 1.0f);
  for (int k = 0; k < 4000; ++k) {
    const float v2 = 1.1e17f * U(rng) * U(rng);
    const float dv = k % 4 == 0 ? 0.0f : 3.0e8f * U(rng) * U(rng) * U(rng);
    const int i = 1 + static_cast<int>(U(rng) * 4.999f), j = 1 + static_cast<int>(U(rng) * 3.999f);
    const float c = step_ceiling(cv, v2, dv, i, j);
    const float v = std::sqrt(v2);
    const int blo = electron_energy_bin(std::max(v - dv, 0.0f) * std::max(v - dv, 0.0f),
                                        electron_energy_range(std::max(v - dv, 0.0f) * std::max(v - dv, 0.0f)));
    const int bhi = electron_energy_bin((v + dv) * (v + dv), electron_energy_range((v + dv) * (v + dv)));
    double reach = 0.0, most = 0.0;
    for (int b = blo; b <= bhi; ++b)
      for (int jj = std::max(j - 1, 1); jj <= std::min(j + 1, 4); ++jj)
        for (int ii = std::max(i - 1, 1); ii <= std::min(i + 1, 5); ++ii) reach = std::max(reach, frequency(b, ii, jj));
    // The bound: each target at its largest density around the node and its
    // largest frequency over the bins.
    for (int t : {1, 3}) {
      double d = 0.0, g = 0.0;
      for (int jj = std::max(j - 1, 1); jj <= std::min(j + 1, 4); ++jj)
        for (int ii = std::max(i - 1, 1); ii <= std::min(i + 1, 5); ++ii)
          d = std::max(d, static_cast<double>(workjexr1.DENS(ii, jj, t)) + worksputter.DENSPUT(ii, jj, t));
      for (int b = std::max(blo - 2, 1); b <= std::min(bhi + 2, vokworkbi.NEBIN); ++b) {
        double gb = 0.0;
        for (int p = 1; p <= 3; ++p)
          if (vokworkai.ISPTARG(p) == t) gb += static_cast<double>(vokworkar1.VBIN(b)) * workglobal_vok.XSEC(p, b);
        g = std::max(g, gb);
      }
      most += d * g;
    }
    ASSERT_GE(c, reach) << k << ": bins " << blo << ".." << bhi << " at node " << i << ", " << j;
    ASSERT_LE(c, most * (1.0 + 2.0e-5)) << k;
  }
  // The cap, and no target: no test.
  workjexr4.COLFREQMAX = 1.0e5f;
  EXPECT_EQ(step_ceiling(ceiling_view(), 1.0e16f, 1.0e7f, 2, 2), 1.0e5f);
  vokworkbi.NPROC = 0;
  collision_ceilings();
  EXPECT_EQ(step_ceiling(ceiling_view(), 1.0e16f, 1.0e7f, 2, 2), 0.0f);
}

// Without the fluid's densities (no density test in the collision kernel)
// every target is at the largest density of its processes everywhere.
TEST_F(Ceilings, TakeTheTablesDensityWithoutTheFluid) {
  vokworkbi.IDENSVAR = 0;
  for (int p = 1; p <= 3; ++p) vokworkar1.DENMAX(p) = p == 3 ? 2.0e12f : 6.0e13f;
  collision_ceilings();
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(vok_ceilings.DNODE(1, i, 2), 6.0e13f);
    EXPECT_EQ(vok_ceilings.DNODE(2, i, 2), 2.0e12f);
  }
}

// Attaching electrons moving along the radius from the node of density n1
// to the node of density n2 (the nearest node changes half-way between
// them): the share still free at time t is exp(-integral of nu dt), nu the
// frequency at the density of the nearest node, through the ceilings of
// the steps (their nodes' neighbourhoods) and the collision kernel's test of
// the local density against the largest. The steps are as long as the
// program lets them be (up to a cell's width over four at this speed):
// a ceiling of the node alone would let a step run into the denser node's
// cell at the thinner node's ceiling.
TEST_F(Push, FreeFlightAcrossADensityStep) {
  constexpr int N = 2000;
  Workjexi2& i2 = workjexi2;
  Vokworkar1& ar = vokworkar1;
  const double nu1 = 5.0e7, nu2 = 5.0e8, sigma_v = 1.0e-5;  // cm^3/s
  vokworkbi.NPROC = 1;
  vokworkai.IONIZ(1) = -1;
  vokworkai.ISPTARG(1) = 1;
  ar.CUMPROB(1, 1) = ar.CUMPROB(2, 1) = 1.0f;
  ar.VBIN(1) = 1.0f;
  workglobal_vok.XSEC(1, 1) = static_cast<float>(sigma_v);
  workglobal_vok.XSECFAC(1) = 1.0f;
  vokworkbi.NEBIN = 1;
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) workjexr1.DENS(i, j, 1) = static_cast<float>((i == 1 ? nu1 : nu2) / sigma_v);
  ar.DENMAX(1) = static_cast<float>(nu2 / sigma_v);
  vokworkar2.COLFRANGE(1) = static_cast<float>(nu2);
  vokworkbi.IDENSVAR = 1;
  collision_ceilings();
  i2.IUPDATE = 1;
  vok_real8.DTMC = 1.0e-6;
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) {
      ar.DRSTEP(i, j) = workjexr2.DR;
      ar.DZSTEP(i, j) = workjexr2.DZ;
    }
  i2.IPARTMAX = N;
  // From r = 49 cm outward at 1e8 cm/s: the nearest node changes at 50 cm.
  const double v0 = 1.0e8, t_cross = 1.0 / v0, t_check = 2.0e-9 + t_cross;
  rnset1(46123, 9);
  for (int p = 1; p <= N; ++p) {
    place(p, 49.0, 0.0, 200.0, v0, 0.0, 0.0);
    vok_store.TCOLL(2, p) = -std::log((p - 0.5) / N);
  }
  push_to(t_check);
  int free = 0;
  for (int p = 1; p <= N; ++p) free += vok_store.IALIVE(p);
  const double depth = nu1 * t_cross + nu2 * (t_check - t_cross);
  // The density test draws (stream 9): a binomial spread on top of the
  // quantiles' share.
  const double s = std::exp(-depth), tol = 3.0 * std::sqrt(s * (1.0 - s) / N) + 0.01;
  EXPECT_NEAR(static_cast<double>(free) / N, s, tol);
}

}  // namespace
}  // namespace duvo
