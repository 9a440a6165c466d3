// Derived plot quantities: the field magnitude at the points from the face
// fields (Pythagoras; a wall point takes the face on its plasma side) and the
// photon and beam sources of one species (product count less reactant count
// times the reaction rate).
#include <gtest/gtest.h>

#include "jex/plot_sources.h"
#include "workjex.h"
#include "workjexplot.h"
#include "workkin.h"

namespace duvo {
void zero_state_blocks();
namespace {

class PlotSources : public ::testing::Test {
 protected:
  void SetUp() override {
    zero_state_blocks();
    Workjexi2& i2 = workjexi2;
    workjexi1.IRBINS = 4;
    workjexi1.IZBINS = 3;
    i2.IRMIN = 1;
    i2.IRMAX = 4;
    i2.IZMIN = 1;
    i2.IZMAX = 3;
  }
  void TearDown() override { zero_state_blocks(); }
};

// Faces of 3 V/cm radially and 4 V/cm axially give 5 V/cm at every point.
TEST_F(PlotSources, FieldMagnitudeOfUniformFaces) {
  for (int j = 0; j <= 3; ++j)
    for (int i = 0; i <= 4; ++i) {
      workkinfields.EAMBR(i, j) = 3.0;
      workkinfields.EAMBZ(i, j) = 4.0;
      workjexi1.IPLASMA(i, j) = 1;
    }
  calc_eftot();
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(workjexplot.EFTOT(i, j), 5.0f) << i << "," << j;
}

// Radial faces 1, 2, 3 between the points of row 2 (axial faces 0): a plasma
// point averages its two faces; a wall point takes the face towards a plasma
// neighbour, the upper one first; the end points take their one face.
TEST_F(PlotSources, FieldMagnitudeAtWallPoints) {
  for (int i = 1; i <= 3; ++i) workkinfields.EAMBR(i, 2) = static_cast<double>(i);
  struct Case {
    int plasma[4];  // IPLASMA of points 1..4 in row 2
    float at2, at3;  // EFTOT at points 2 and 3
  };
  const Case cases[] = {
      {{1, 1, 1, 1}, 1.5f, 2.5f},  // all plasma: averages
      {{0, 0, 1, 0}, 2.0f, 2.5f},  // point 2 a wall with plasma above: its upper face
      {{1, 0, 0, 0}, 1.0f, 2.5f},  // plasma only below point 2: its lower face; point 3 none: the average
  };
  for (const Case& c : cases) {
    for (int i = 1; i <= 4; ++i) workjexi1.IPLASMA(i, 2) = c.plasma[i - 1];
    calc_eftot();
    EXPECT_EQ(workjexplot.EFTOT(1, 2), 1.0f);
    EXPECT_EQ(workjexplot.EFTOT(2, 2), c.at2);
    EXPECT_EQ(workjexplot.EFTOT(3, 2), c.at3);
    EXPECT_EQ(workjexplot.EFTOT(4, 2), 3.0f);
  }
}

// AR + HV -> AR* + AR* (rate 2e-10, densities 1e10 and 1e8): AR loses and
// AR* gains twice the rate; a species outside the photon reactions is not
// found and its slot stays as it was.
TEST_F(PlotSources, PhotonSourceCountsEachSlot) {
  constexpr int AR = 1, HV = 2, ARS = 3, E = 4;
  workjexi2.IRNUM = 2;
  workjexi1.IHVRXN(1) = 1;
  workjexi1.IRXSPEC(1, 1) = AR;
  workjexi1.IRXSPEC(2, 1) = HV;
  workjexi1.IRXSPEC(6, 1) = ARS;
  workjexi1.IRXSPEC(7, 1) = ARS;
  workjexd1.RATEA(1) = 2.0e-10;
  workjexi1.IRXSPEC(1, 2) = E;  // a reaction that is not a photon reaction
  workjexi1.IRXSPEC(6, 2) = E;
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 4; ++i) {
      workjexr1.DENS(i, j, AR) = 1.0e10f;
      workjexr1.DENS(i, j, HV) = 1.0e8f;
    }
  const float rate = static_cast<float>(2.0e-10 * 1.0e10 * 1.0e8);
  int found = 0;
  calcshv(AR, found);
  EXPECT_EQ(found, 1);
  EXPECT_FLOAT_EQ(workjexplot.SPSOURCE(2, 2, 0), -rate);
  calcshv(ARS, found);
  EXPECT_EQ(found, 1);
  EXPECT_FLOAT_EQ(workjexplot.SPSOURCE(4, 3, 0), 2.0f * rate);
  workjexplot.SPSOURCE(1, 1, 0) = 7.0f;
  calcshv(E, found);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(workjexplot.SPSOURCE(1, 1, 0), 7.0f);
}

// The beam source counts only the zero-rate reactions, at plasma points.
TEST_F(PlotSources, BeamSourceAtPlasmaPoints) {
  constexpr int AR = 1, ARP = 2, E = 3;
  workjexi2.IRNUM = 2;
  workjexi1.IRXSPEC(1, 1) = E;  // E + AR -> AR^ + E + E, from the beam
  workjexi1.IRXSPEC(2, 1) = AR;
  workjexi1.IRXSPEC(6, 1) = ARP;
  workjexi1.IRXSPEC(7, 1) = E;
  workjexi1.IRXSPEC(8, 1) = E;
  workjexi1.IRXSPEC(1, 2) = ARP;  // a reaction with its own rate: no beam part
  workjexi1.IRXSPEC(6, 2) = AR;
  workjexd1.RATEA(2) = 1.0e-9;
  for (int l = 1; l <= 2; ++l) workjexfields.EBRATE(2, 2, l) = 5.0e12f;
  workjexfields.EBRATE(3, 2, 1) = 5.0e12f;
  workjexi1.IPLASMA(2, 2) = 1;  // (3, 2) is not a plasma point
  calcseb(E);
  EXPECT_EQ(workjexplot.SPSOURCE(2, 2, 0), 5.0e12f);  // two electrons out, one in
  EXPECT_EQ(workjexplot.SPSOURCE(3, 2, 0), 0.0f);
  calcseb(AR);
  EXPECT_EQ(workjexplot.SPSOURCE(2, 2, 0), -5.0e12f);
}

}  // namespace
}  // namespace duvo
