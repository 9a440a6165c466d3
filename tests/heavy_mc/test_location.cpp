// Mesh location and the surface energy-angle tally of heavy particles.
#include <gtest/gtest.h>

#include <cmath>

#include "heavy_mc/location.h"
#include "state_registry.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexr2.h"
#include "workjexr6.h"
#include "workkin.h"
#include "workpcmc.h"
#include "workservices.h"

namespace duvo {
namespace {

// A 10 x 8 mesh of 0.1 cm x 0.2 cm cells whose bottom row is statistics
// material "W" (number 3) and the rest plasma; Monte Carlo species 1 is the
// ion AR^ (40 amu) and 2 the atom AR.
class HeavyLocation : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all_state();
    workjexr2.DR = 0.1f;
    workjexr2.DZ = 0.2f;
    workjexi1.IRBINS = 10;
    workjexi1.IZBINS = 8;
    workjexi3.IMATSA(1) = 3;
    workpcmci1.ISTATMAT(1) = 1;
    workjexi2.IMATSTATS = 1;
    for (int i = -1; i <= 12; ++i) workjexi3.IMESHM(i, 1) = 3;
    workjexr6.SPMASS(1) = 40.0f;
    workjexr6.SPMASS(2) = 40.0f;
    workjexi1.ICHARGE(1) = 1;
    workjexi2.IPCMCSPEC = 1;
    workpcmci1.PCMCMAP(1) = 1;
    if (IPCMCDIM >= 2) workpcmci1.PCMCMAP(2) = 2;
    workjexi2.IEBINSPCMC = 10;
    workjexi2.ITHBINSPCMC = 9;
    workpcmc.DE_ION = workpcmc.DE_NEUT = 10.0f;                                // 0..100 eV
    workpcmc.DTH_ION = workpcmc.DTH_NEUT = static_cast<float>(M_PI / 18.0);  // 10 degrees
    workservicesp1.AREASTAT(1) = 2.0f;
  }
  void TearDown() override { reset_all_state(); }
};

TEST_F(HeavyLocation, CellsAndNodesOfEdgePoints) {
  const HeavyMesh m = heavy_mesh();
  struct Case {
    double x, y;
    int I, J, IN, JN;
  };
  const double DELR = m.DELR, DELZ = m.DELZ;
  const Case cases[] = {
      {10 * DELR, 8 * DELZ, 10, 8, 10, 8},   // the far corner stays in the last cell
      {-0.3, -0.1, 1, 1, 1, 1},              // negative coordinates: cell 1
      {0.49 * DELR, 0.49 * DELZ, 1, 1, 1, 1},
      {0.51 * DELR, 0.51 * DELZ, 1, 1, 2, 2},
      {1.0 * DELR, 1.0 * DELZ, 1, 1, 2, 2},  // a point on a face belongs to the lower cell
      {50.0, 50.0, 10, 8, 10, 8},            // beyond the mesh: clipped
  };
  for (const Case& c : cases) {
    const MeshIndex cell = matmesh(c.x, c.y, m);
    const MeshIndex node = nodemesh(c.x, c.y, m);
    EXPECT_EQ(cell.I, c.I) << c.x;
    EXPECT_EQ(cell.J, c.J) << c.y;
    EXPECT_EQ(node.I, c.IN) << c.x;
    EXPECT_EQ(node.J, c.JN) << c.y;
  }
}

TEST_F(HeavyLocation, VelocityBoxCellsAndTheSwitchedOffBox) {
  const VelocityBoxGrid box{0.5, 0.2, 0.25, 0.4, 4, 3};
  EXPECT_EQ(pcmcmesh(0.5, 0.2, box).I, 1);
  EXPECT_EQ(pcmcmesh(0.5 + 0.3, 0.2, box).I, 2);  // beyond half a spacing: the next box column
  EXPECT_EQ(pcmcmesh(0.5 + 3.6 * 0.25, 0.2, box).I, 0);
  EXPECT_EQ(pcmcmesh(0.5 - 0.2, 0.2, box).I, 1);  // within a spacing and a half below: truncated to column 1
  EXPECT_EQ(pcmcmesh(0.0, 0.2, box).I, 0);
  EXPECT_EQ(pcmcmesh(0.5, 0.2 + 2.4 * 0.4, box).J, 3);
  EXPECT_EQ(pcmcmesh(0.5, 0.2 + 2.6 * 0.4, box).J, 0);
  // The switched-off box: every point near the origin in cell (1, 1), none far.
  const VelocityBoxGrid off{0.0, 0.0, 1.0e30, 1.0e30, 1, 1};
  EXPECT_EQ(pcmcmesh(3.0, 7.0, off).I, 1);
  EXPECT_EQ(pcmcmesh(3.0, 7.0, off).J, 1);
  EXPECT_EQ(pcmcmesh(-1.0e31, 7.0, off).I, 0);
}

TEST_F(HeavyLocation, StatisticsMaterialsAndMidRadius) {
  EXPECT_EQ(hitmat(4, 1).IHIT, 1);
  EXPECT_EQ(hitmat(4, 1).IMAT, 1);
  EXPECT_EQ(hitmat(4, 2).IHIT, 0);
  EXPECT_FLOAT_EQ(find_loc_surf(1), 0.5f);  // columns 1..10 span 0..1 cm
  workjexi2.IMATSTATS = 0;
  EXPECT_EQ(hitmat(4, 1).IHIT, 0);
}

// A hit at angle theta from the surface normal with energy E (eV), going
// down onto the floor at (x, y).
PART downward(double E, double theta_deg, double x = 0.35, double y = 0.0, double azimuth = 0.0) {
  const double v = std::sqrt(E / (5.22e-13 * 40.0));
  const double th = theta_deg * M_PI / 180.0;
  PART p;
  p.x = x;
  p.y = y;
  p.z = 0.19;
  p.vx = v * std::sin(th) * std::cos(azimuth);
  p.vy = v * std::sin(th) * std::sin(azimuth);
  p.vz = -v * std::cos(th);
  return p;
}

TEST_F(HeavyLocation, HitsLandInTheirEnergyAngleAndSideBins) {
  fluxstats(4, 1, 1, 1, 6.0f, downward(25.0, 15.0));
  EXPECT_FLOAT_EQ(workpcmc.DIST(3, 2, 1, 1, 1), 3.0f);  // 25 eV in bin 3, 15 deg in bin 2, moving outward
  EXPECT_FLOAT_EQ(workpcmc.DIST(3, 2, 1, 2, 1), 3.0f);  // the ion also in the summed slot
  fluxstats(4, 1, 1, 1, 6.0f, downward(25.0, 15.0, 0.35, 0.0, M_PI));
  EXPECT_FLOAT_EQ(workpcmc.DIST(3, 2, 2, 1, 1), 3.0f);  // moving toward the axis: side 2
}

TEST_F(HeavyLocation, OutOfRangeAndEnclosedHitsAreNotTallied) {
  fluxstats(4, 1, 1, 1, 1.0f, downward(100.5, 15.0));  // beyond the last energy bin
  workjexi2.ITHBINSPCMC = 6;
  fluxstats(4, 1, 1, 1, 1.0f, downward(25.0, 60.5));  // beyond the last angle bin
  workjexi2.ITHBINSPCMC = 9;
  for (int i = 1; i <= 10; ++i) workjexi3.IMESHM(i, 2) = 3;
  fluxstats(4, 1, 1, 1, 1.0f, downward(25.0, 15.0));  // a wall cell with no plasma beside it
  double sum = 0.0;
  for (float w : workpcmc.DIST) sum += w;
  EXPECT_EQ(sum, 0.0);
}

// The pushers' statistics step for electrons: a hit whose end point lies in
// the statistics material enters the electrons' slot (an electron of 25 eV
// coming down at 15 degrees), never the summed slot of the ions; an end
// point in a plasma cell or in a wall that is not a statistics material
// enters nothing.
TEST_F(HeavyLocation, ElectronWallHitsEnterTheElectronSlot) {
  workjexr6.SPMASS(1) = 5.4858e-4f;
  workjexi1.ICHARGE(1) = -1;
  workkini2.IPCMC_E_INDEX = 1;
  const double v = std::sqrt(25.0 / (5.22e-13 * 5.4858e-4));
  const double th = 15.0 * M_PI / 180.0;
  ElectronWallHit h;
  // At r = 0.35 cm off the x axis (x, y) = (0.21, 0.28), moving outward.
  h.P[0] = 0.21;
  h.P[1] = 0.28;
  h.P[2] = 0.19;
  h.P[3] = v * std::sin(th) * 0.6;
  h.P[4] = v * std::sin(th) * 0.8;
  h.P[5] = -v * std::cos(th);
  h.W = 6.0f;
  h.ISPEC = 1;
  electron_wall_stats(h);
  EXPECT_FLOAT_EQ(workpcmc.DIST(3, 2, 1, 1, 1), 3.0f);
  EXPECT_EQ(workpcmc.DIST(3, 2, 1, 2, 1), 0.0f) << "electrons stay out of the ions' sum";
  h.P[2] = 0.5;  // a plasma cell
  electron_wall_stats(h);
  workjexi3.IMESHM(4, 1) = 5;  // a wall of another material
  h.P[2] = 0.19;
  electron_wall_stats(h);
  double sum = 0.0;
  for (float w : workpcmc.DIST) sum += w;
  EXPECT_EQ(sum, 3.0);
}

// Clearing a species slot empties every energy, angle, side and material
// of that slot and no other; a slot outside the table clears nothing.
TEST_F(HeavyLocation, ClearingASlotLeavesTheOthers) {
  auto& D = workpcmc.DIST;
  const int last = IPCMCDIM + 1;
  auto fill = [&D] {
    for (float& w : D) w = 1.0f;
  };
  auto slot_sum = [&D](int slot) {
    double sum = 0.0;
    for (int m = 1; m <= IMATSTATSDIM; ++m)
      for (int side = 1; side <= 2; ++side)
        for (int a = 1; a <= ITHPCMCDIM; ++a)
          for (int e = 1; e <= IEPCMCDIM; ++e) sum += D(e, a, side, slot, m);
    return sum;
  };
  const double full = static_cast<double>(IEPCMCDIM) * ITHPCMCDIM * 2 * IMATSTATSDIM;
  for (int slot : {1, last}) {
    SCOPED_TRACE(slot);
    fill();
    clear_electron_wall_stats(slot);
    for (int s = 1; s <= last; ++s) EXPECT_EQ(slot_sum(s), s == slot ? 0.0 : full) << s;
  }
  fill();
  for (int slot : {0, -1, last + 1}) clear_electron_wall_stats(slot);
  for (float w : D) ASSERT_EQ(w, 1.0f);
}

// Every particle weight that reaches the tally within the bins comes back as
// DIST times the material area, in the species slot and, for an ion, in the
// summed slot; a neutral never reaches the summed slot.
TEST_F(HeavyLocation, TalliesConserveTheParticleWeight) {
  const bool neutral = IPCMCDIM >= 2;
  workjexi2.IPCMCSPEC = neutral ? 2 : 1;
  const int sum_slot = workjexi2.IPCMCSPEC + 1;
  double launched = 0.0;
  for (int n = 0; n < 200; ++n) {
    const double E = 0.5 + 0.49 * n, th = 0.4 * n;  // all inside 0..100 eV, 0..90 degrees
    const float w = 0.25f * (1 + n % 7);
    fluxstats(4, 1, 1, 1, w, downward(E, th, 0.35, 0.1, 0.03 * n));
    if (neutral) fluxstats(4, 1, 2, 1, w, downward(E, th, 0.35, 0.1, 0.03 * n));
    launched += w;
  }
  double ion = 0.0, atom = 0.0, sum = 0.0;
  for (int e = 1; e <= 10; ++e)
    for (int a = 1; a <= 9; ++a)
      for (int b = 1; b <= 2; ++b) {
        ion += workpcmc.DIST(e, a, b, 1, 1);
        if (neutral) atom += workpcmc.DIST(e, a, b, 2, 1);
        sum += workpcmc.DIST(e, a, b, sum_slot, 1);
      }
  EXPECT_NEAR(ion * 2.0, launched, 1e-5 * launched);
  EXPECT_NEAR(sum * 2.0, launched, 1e-5 * launched);
  if (neutral) {
    EXPECT_NEAR(atom * 2.0, launched, 1e-5 * launched);
  }
}

TEST_F(HeavyLocation, DiagonalWallCells) {
  workjexi3.IMESHM(3, 4) = 36;  // rising diagonal, plasma on the left
  PART p;
  int flag = 7;
  // In cell (3, 4): r from 0.2 to 0.3, z from 0.6 to 0.8; the wall runs from
  // (0.2, 0.6) to (0.3, 0.8).
  p.z = 0.65;
  EXPECT_EQ(check_wall(3, 4, flag, p, 0.28), 0);  // below the line, on the plasma side
  p.z = 0.75;
  EXPECT_EQ(check_wall(3, 4, flag, p, 0.22), 1);  // above it: in the solid
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(check_wall(3, 5, flag, p, 0.22), 0);  // a plasma cell
  workjexi3.IMESHM(3, 5) = 3;
  EXPECT_EQ(check_wall(3, 5, flag, p, 0.22), 1);
}

}  // namespace
}  // namespace duvo
