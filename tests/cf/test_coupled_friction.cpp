// Friction of the coupled ion and neutral momentum update: momentum exchanged
// within every pair, the mole-fraction threshold and thread independence.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <vector>

#include "cf/neutral_transport.h"
#include "neutral_fixture.h"
#include "workcf.h"
#include "workchem.h"
#include "workjexd1.h"
#include "workjexd2.h"
#include "workjexi2.h"
#include "workservices.h"

namespace duvo {
namespace {

class CoupledFriction : public ::testing::Test {
 protected:
  void TearDown() override { zero_state_blocks(); }
};

constexpr int kSpecies = 6;
constexpr std::array<float, kSpecies + 1> kMass{0.0f, 5.5e-4f, 40.0f, 32.0f, 40.0f, 32.0f, 28.0f};

// Electrons (1), two ions (2, 3), two transported neutrals (4, 5) and a fixed
// neutral (6) on a 7 x 6 plasma box, with face densities, start-of-step
// fluxes and their velocities set from a spread of values.
void mixture() {
  test::neutral_zone({"WWWWWWWWW", "W.......W", "W.......W", "W.......W", "W.......W", "W.......W", "W.......W",
                      "WWWWWWWWW"},
                     "W");
  workservicesi1.IESPEC = 1;
  const std::array<int, kSpecies + 1> charge{0, -1, 1, 1, 0, 0, 0};
  for (int k = 1; k <= kSpecies; ++k) {
    test::neutral_species(k, charge[k], k == 6 ? 0 : 1, kMass[k]);
    workkind3.XMOLFR(k) = 1.0;
    for (int p = 1; p <= kSpecies; ++p)
      workchemr1.CFMOM(1, k, p) = workchemr1.CFMOM(1, p, k) = 1.0e-9f * static_cast<float>(1 + (k * p) % 5);
  }
  for (int k = 1; k <= kSpecies; ++k)
    for (int j = 1; j <= 8; ++j)
      for (int i = 1; i <= 9; ++i) {
        const double a = 1.0 + ((3 * i + 5 * j + 7 * k) % 11);
        const double b = ((2 * i + 3 * j + k) % 9) - 4.0;
        workcfcharged.DENFR(i, j, k) = 1.0e11 * a;
        workcfcharged.DENFZ(i, j, k) = 2.0e11 * a;
        workglobal.FLUXRH(i, j, k) = workfluidcircuit.FLUXR(i, j, k) = 1.0e15 * b;
        workglobal.FLUXZH(i, j, k) = workfluidcircuit.FLUXZ(i, j, k) = -7.0e14 * b + 1.0e14 * a;
        workcfcharged.VELR(i, j, k) = workglobal.FLUXRH(i, j, k) / workcfcharged.DENFR(i, j, k);
        workcfcharged.VELZ(i, j, k) = workglobal.FLUXZH(i, j, k) / workcfcharged.DENFZ(i, j, k);
        workchemr1.TFACR(i, j, k) = 0.5f + 0.05f * static_cast<float>((i + j) % 10);
        workchemr1.TFACZ(i, j, k) = 0.4f + 0.05f * static_cast<float>((i * j) % 10);
        workcfgas.TSPEC(i, j, k) = 300.0 + 40.0 * ((i + 2 * j + k) % 6);
      }
}

// Largest imbalance of the momentum change sum m dGamma over the faces,
// relative to the largest single change, in the radial and axial fluxes.
double momentum_imbalance() {
  double worst = 0.0;
  for (int j = 1; j <= 7; ++j)
    for (int i = 1; i <= 8; ++i) {
      double sum_r = 0.0, sum_z = 0.0, scale = 0.0;
      for (int k = 1; k <= kSpecies; ++k) {
        const double dr = kMass[k] * (workfluidcircuit.FLUXR(i, j, k) - workglobal.FLUXRH(i, j, k));
        const double dz = kMass[k] * (workfluidcircuit.FLUXZ(i, j, k) - workglobal.FLUXZH(i, j, k));
        sum_r += dr;
        sum_z += dz;
        scale = std::max({scale, std::fabs(dr), std::fabs(dz)});
      }
      if (scale == 0.0) return 1.0;  // nothing exchanged: the case is void
      worst = std::max(worst, std::max(std::fabs(sum_r), std::fabs(sum_z)) / scale);
    }
  return worst;
}

// With equal ion and neutral steps (XMULTDTN = 1) every pair exchanges
// momentum: the sum of m Gamma over the species is the same before and after
// at every face; the electrons take no part. A neutral step twice the fluid
// step gives the neutrals twice the momentum the ions lose.
TEST_F(CoupledFriction, ConservesMomentumAtEveryFace) {
  mixture();
  coupled_friction(1.0e-5, 1.0e-5);  // changes far above the rounding of the fluxes
  EXPECT_LT(momentum_imbalance(), 1e-12);
  for (int j = 1; j <= 7; ++j)
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(workfluidcircuit.FLUXR(i, j, 1), workglobal.FLUXRH(i, j, 1));
  mixture();
  coupled_friction(1.0e-5, 2.0e-5);
  EXPECT_GT(momentum_imbalance(), 1e-3);
}

// Pairs whose mole fractions add up to exactly the threshold are not coupled;
// above it they are.
TEST_F(CoupledFriction, ThresholdIsStrict) {
  mixture();
  for (int k = 1; k <= kSpecies; ++k) workkind3.XMOLFR(k) = 0.25;
  workjexd2.XMOLEF_MOMCOL = 0.5;
  coupled_friction(1.0e-8, 1.0e-8);
  for (int k = 1; k <= kSpecies; ++k)
    EXPECT_EQ(workfluidcircuit.FLUXR(4, 4, k), workglobal.FLUXRH(4, 4, k)) << k;
  workkind3.XMOLFR(4) = 0.2500001;
  coupled_friction(1.0e-8, 1.0e-8);
  EXPECT_NE(workfluidcircuit.FLUXR(4, 4, 4), workglobal.FLUXRH(4, 4, 4));
  EXPECT_NE(workfluidcircuit.FLUXR(4, 4, 3), workglobal.FLUXRH(4, 4, 3));  // the ion 3 with the neutral 4
  EXPECT_EQ(workfluidcircuit.FLUXR(4, 4, 6), workglobal.FLUXRH(4, 4, 6));  // 6 meets only the ions, at the threshold
}

// Pairs that share a species are applied one after another: the same fluxes
// with one thread and with eight.
TEST_F(CoupledFriction, SameResultWithOneAndManyThreads) {
  const auto run = [](int threads) {
    const int saved = omp_get_max_threads();
    omp_set_num_threads(threads);
    mixture();
    coupled_friction(1.0e-8, 1.0e-8);
    omp_set_num_threads(saved);
    std::vector<double> out;
    for (int k = 1; k <= kSpecies; ++k)
      for (int j = 1; j <= 7; ++j)
        for (int i = 1; i <= 8; ++i) {
          out.push_back(workfluidcircuit.FLUXR(i, j, k));
          out.push_back(workfluidcircuit.FLUXZ(i, j, k));
        }
    return out;
  };
  const std::vector<double> one = run(1);
  EXPECT_EQ(one, run(8));
}

}  // namespace
}  // namespace duvo
