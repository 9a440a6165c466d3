// Sheath voltage helper: the walk to the quasi-neutral edge, its
// interpolation, the sheath thickness of every direction, the ion energies,
// the thin-sheath treatment and the bounded walk.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "services/vsheathsub.h"
#include "loop_fixture.h"
#include "workcf.h"
#include "workchem.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr2.h"

namespace duvo {
namespace {

constexpr int I = 10, J = 5;
constexpr double kUntouched = -7.0;

class Vsheath : public test::LoopState {
 protected:
  void SetUp() override {
    LoopState::SetUp();
    // Electrons, a singly and a doubly charged ion, a neutral.
    workjexi4.ISNUM = 4;
    workjexi1.ICHARGE(1) = -1;
    workjexi1.ICHARGE(2) = 1;
    workjexi1.ICHARGE(3) = 2;
    workjexi1.ICHARGE(4) = 0;
    workjexr2.DR = 0.1f;
    workjexr2.DZ = 0.1f;
    workjexi1.IREGION(I, J) = 1;
    for (int s = 1; s <= 4; ++s) workchemr1.XLAMREG(1, s) = 10.0f;  // far longer than any sheath here
    workcfdiag.POTEN(I, J) = -20.0f;
    eion_.fill(kUntouched);
  }
  // Ion and electron densities at node (i, j); the neutral everywhere dense.
  void node(int i, int j, float ions, float electrons, float potential) {
    workjexr1.DENS(i, j, 2) = ions;
    workjexr1.DENS(i, j, 1) = electrons;
    workjexr1.DENS(i, j, 4) = 1.0e15f;
    workcfdiag.POTEN(i, j) = potential;
  }
  void call(int idir) { vsheathsub(I, J, idir, vdrop_, dsheath_, eion_); }
  double vdrop_ = 0.0, dsheath_ = -1.0;
  std::array<double, 4> eion_{};
};

TEST_F(Vsheath, QuasiNeutralFirstNeighbour) {
  node(11, 5, 1.0e10f, 1.0e10f, 10.0f);
  call(1);
  EXPECT_EQ(vsheath_kept.XINTERPSH, 0.95f);
  EXPECT_DOUBLE_EQ(vdrop_, 30.0f * 0.95f);
  EXPECT_DOUBLE_EQ(dsheath_, 0.95f * 0.1f);
  EXPECT_DOUBLE_EQ(eion_[1], 30.0f * 0.95f);
  EXPECT_DOUBLE_EQ(eion_[2], 2.0 * (30.0f * 0.95f)) << "a doubly charged ion gains twice the energy";
  EXPECT_EQ(eion_[0], kUntouched) << "electrons keep the caller's value";
  EXPECT_EQ(eion_[3], kUntouched) << "neutrals keep the caller's value";
  EXPECT_EQ(vsheath_kept.II_INIT, 11);
  EXPECT_EQ(vsheath_kept.JJ_INIT, 5);
}

TEST_F(Vsheath, ThresholdImbalanceIsTheEdgeItself) {
  node(11, 5, 4.0f, 3.0f, 5.0f);    // imbalance 0.25
  node(12, 5, 20.0f, 19.0f, 8.0f);  // imbalance 0.05: quasi-neutral
  call(1);
  EXPECT_EQ(vsheath_kept.XINTERPSH, 1.0f);
  EXPECT_DOUBLE_EQ(vdrop_, 8.0 - -20.0);
  EXPECT_DOUBLE_EQ(dsheath_, 2.0f * 0.1f);
  EXPECT_EQ(vsheath_kept.RDELTARO(1), 0.25);
}

TEST_F(Vsheath, InterpolatedEdgeBetweenTwoNodes) {
  node(11, 5, 10.0f, 5.0f, 0.0f);   // 0.5
  node(12, 5, 10.0f, 10.0f, 4.0f);  // 0
  call(1);
  // f = (0.5 - 0.05) / (0.5 - 0) = 0.9 of the way to the second node.
  const float f = static_cast<float>((0.5 - 0.05f) / 0.5);
  EXPECT_EQ(vsheath_kept.XINTERPSH, f);
  EXPECT_DOUBLE_EQ(vdrop_, 0.0 + f * 4.0 + 20.0);
  EXPECT_DOUBLE_EQ(dsheath_, (1.0f + f) * 0.1f);
}

TEST_F(Vsheath, NoChargedParticlesExtendsTheWalkByHalf) {
  struct Case {
    int charged_steps;  // non-neutral nodes before the empty one
    int extended_i;
    float thickness_cells;
  };
  for (const Case c : {Case{1, 13, 2.9f}, Case{2, 14, 3.9f}}) {
    SCOPED_TRACE(c.charged_steps);
    SetUp();
    for (int i = 11; i <= 10 + c.charged_steps; ++i) node(i, 5, 2.0f, 1.0f, 1.0f);
    node(c.extended_i, 5, 0.0f, 0.0f, 6.0f);
    call(1);
    EXPECT_EQ(vsheath_kept.XINTERPSH, 0.9f);
    EXPECT_DOUBLE_EQ(vdrop_, 26.0);  // potential at the extended position minus the wall's
    EXPECT_DOUBLE_EQ(dsheath_, (static_cast<float>(c.extended_i - I - 1) + 0.9f) * 0.1f);
    EXPECT_NEAR(dsheath_, c.thickness_cells * 0.1, 1e-6);
  }
}

TEST_F(Vsheath, DiagonalThicknessTakesEachCellSizeSquared) {
  node(11, 6, 1.0f, 1.0f, 0.0f);
  call(8);
  const float expected = std::sqrt(0.95f * 0.1f * 0.1f + 0.95f * 0.1f * 0.1f);
  EXPECT_DOUBLE_EQ(dsheath_, expected);
  EXPECT_NEAR(dsheath_, std::sqrt(0.019), 1e-7);
  EXPECT_GT(std::abs(dsheath_ - 0.95 * 0.1 * std::sqrt(2.0)), 1e-3);
}

TEST_F(Vsheath, EveryDirectionStepsAndMeasuresItsWay) {
  struct Case {
    int idir, di, dj;
  };
  for (const Case c : {Case{1, 1, 0}, Case{2, -1, 0}, Case{3, 0, 1}, Case{4, 0, -1}, Case{5, 1, -1}, Case{6, -1, 1},
                       Case{7, -1, -1}, Case{8, 1, 1}}) {
    SCOPED_TRACE(c.idir);
    SetUp();
    workjexr2.DZ = 0.2f;
    node(I + c.di, J + c.dj, 3.0f, 1.0f, -10.0f);          // imbalance 2/3
    node(I + 2 * c.di, J + 2 * c.dj, 1.0f, 1.0f, -4.0f);  // neutral
    call(c.idir);
    EXPECT_EQ(vsheath_kept.II_INIT, I + c.di);
    EXPECT_EQ(vsheath_kept.JJ_INIT, J + c.dj);
    const float f = static_cast<float>((static_cast<double>(2.0f / 3.0f) - 0.05f) / (2.0f / 3.0f));
    const float steps = 1.0f + f;
    float thickness;
    if (c.dj == 0) {
      thickness = steps * 0.1f;
    } else if (c.di == 0) {
      thickness = steps * 0.2f;
    } else {
      thickness = std::sqrt(steps * 0.1f * 0.1f + steps * 0.2f * 0.2f);
    }
    EXPECT_DOUBLE_EQ(dsheath_, thickness);
  }
}

TEST_F(Vsheath, MeanFreePathShorterThanTheSheathLowersTheEnergy) {
  node(11, 5, 1.0e10f, 1.0e10f, 10.0f);  // sheath 0.095 cm, 28.5 V
  workchemr1.XLAMREG(1, 2) = 0.0475f;       // half the sheath
  call(1);
  const float ratio = 0.0475f / (0.95f * 0.1f);
  EXPECT_DOUBLE_EQ(eion_[1], (30.0f * 0.95f) * static_cast<double>(ratio));
  EXPECT_NEAR(eion_[1], 14.25, 1e-5);
}

TEST_F(Vsheath, EnergyFloorAndThinSheath) {
  node(11, 5, 1.0e10f, 1.0e10f, -30.0f);  // the plasma below the wall: negative drop
  call(1);
  EXPECT_LT(vdrop_, 0.0);
  EXPECT_DOUBLE_EQ(eion_[1], 0.05f);
  EXPECT_DOUBLE_EQ(eion_[2], 0.05f);

  // Thin sheath: at least the potential step to the first node; no
  // thickness, no mean free path.
  SetUp();
  workjexi2.ITHINSHEATH = 1;
  workchemr1.XLAMREG(1, 2) = 1.0e-6f;
  node(11, 5, 4.0f, 3.0f, 40.0f);    // 0.25
  node(12, 5, 10.0f, 10.0f, 30.0f);  // edge: f = 0.8, VDROP = 40 + 0.8 (30 - 40) + 20 = 52
  dsheath_ = -1.0;
  call(1);
  EXPECT_DOUBLE_EQ(vdrop_, 60.0) << "raised to the step to the first node";
  EXPECT_EQ(dsheath_, -1.0);
  EXPECT_DOUBLE_EQ(eion_[1], 60.0);
  EXPECT_DOUBLE_EQ(eion_[2], 120.0);
}

TEST_F(Vsheath, WalkIsBoundedByTheArraysAndItsRecord) {
  // Non-neutral all the way to the edge of the node arrays.
  for (int i = 11; i <= IMESHRDIM + 6; ++i) node(i, 5, 2.0f, 1.0f, 1.0f);
  call(1);
  EXPECT_EQ(vsheath_kept.XINTERPSH, 0.9f);
  EXPECT_EQ(vdrop_, 0.0) << "the extended position lies beyond the arrays";
  EXPECT_EQ(vsheath_kept.RDELTARO(IMESHRDIM + 6 - I), 0.5);

  // A direction code that makes no step re-evaluates the wall node: the walk
  // ends when its 420-entry record is full.
  SetUp();
  node(I, J, 2.0f, 1.0f, -20.0f);
  dsheath_ = -1.0;
  call(0);
  EXPECT_EQ(vdrop_, 0.0);
  EXPECT_EQ(dsheath_, -1.0);
  EXPECT_EQ(vsheath_kept.RDELTARO(kSheathWalkMax), 0.5);
}

TEST_F(Vsheath, UndefinedChargeSumsKeepTheCallersVoltage) {
  node(11, 5, 1.0e10f, 1.0e10f, 10.0f);
  call(1);  // leaves XINTERPSH = 0.95
  node(11, 5, std::numeric_limits<float>::quiet_NaN(), 1.0f, 10.0f);
  vdrop_ = 12.5;
  call(1);
  EXPECT_EQ(vdrop_, 12.5);
  EXPECT_EQ(vsheath_kept.XINTERPSH, 0.95f);
  EXPECT_DOUBLE_EQ(dsheath_, 0.95f * 0.1f);
}

}  // namespace
}  // namespace duvo
