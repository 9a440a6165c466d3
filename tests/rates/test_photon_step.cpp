// The photon step against Beer-Lambert attenuation: photons through a
// uniform absorber keep the weight exp(-kappa L), and the residence tally
// along a beam falls as exp(-kappa z); the step of an axial photon, the cap
// of the attenuation, the Cartesian radius, loss on leaving the plasma and
// the compaction.
#include <gtest/gtest.h>

#include <cmath>

#include "rates/photon_step.h"
#include "rates/pusher.h"
#include "state_registry.h"
#include "vok/push_tallies.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexr2.h"
#include "workvok.h"

namespace duvo {
namespace photon_step_cases {

constexpr double kLight = 3.0e10;  // cm/s

class PhotonStep : public ::testing::Test {
 protected:
  // A column of 3 x 41 nodes, 1 cm apart, plasma in every cell but the
  // last row; a uniform absorber kappa.
  void SetUp() override {
    reset_all_state();
    workjexi1.IRBINS = 3;
    workjexi1.IZBINS = 41;
    workjexr2.DR = 1.0f;
    workjexr2.DZ = 1.0f;
    workjexi2.IPARTMAX = 1000;
    for (int j = 1; j <= 41; ++j)
      for (int i = 1; i <= 3; ++i) workjexi1.IPLASMAM(i, j) = j < 40 && i < 3 ? 1 : 0;
  }
  void TearDown() override { reset_all_state(); }
  static void absorber(float kappa) {
    for (int j = 1; j <= 41; ++j)
      for (int i = 1; i <= 3; ++i) vok_photon.HVABS(i, j) = kappa;
  }
  static void photon(int p, double x, double z, double vx, double vz, float weight) {
    VokStore& st = vok_store;
    st.PART(1, p) = x;
    st.PART(5, p) = 0.0;
    st.PART(6, p) = z;
    st.PART(2, p) = vx;
    st.PART(3, p) = 0.0;
    st.PART(4, p) = vz;
    st.RPART(p) = static_cast<float>(std::abs(x));
    st.WPART(p) = weight;
    st.IALIVE(p) = 1;
    st.NPUSED = std::max(st.NPUSED, p);
  }
};

// A photon along the axis steps 0.1 DZ / |vz| (its radial speed counts as
// 2e6 cm/s); after a path L through kappa its weight is exp(-kappa L) to
// the 32-bit rounding of its steps; the tally along the beam falls by
// exp(-kappa DZ) from node to node.
TEST_F(PhotonStep, BeerLambertAlongABeam) {
  const float kappa = 0.05f;
  absorber(kappa);
  photon(1, 0.5, 0.0, 0.0, kLight, 1.0f);
  rateshv(vok_push_tallies());  // 100 steps of 0.1 cm: 10 cm
  EXPECT_DOUBLE_EQ(vok_push.DTPART(1), static_cast<double>(0.1f * 1.0f) / kLight);
  const double L = vok_store.PART(6, 1);
  EXPECT_NEAR(L, 100.0 * static_cast<double>(0.1f), 1.0e-9) << "100 steps of a tenth of a cell";
  EXPECT_NEAR(vok_store.WPART(1) / std::exp(-kappa * L), 1.0, 1.0e-5);
  rateshv(vok_push_tallies());
  rateshv(vok_push_tallies());  // 30 cm
  EXPECT_NEAR(vok_store.WPART(1) / std::exp(-kappa * vok_store.PART(6, 1)), 1.0, 1.0e-5);
  // Away from the ends, HVDENS(j + 1) / HVDENS(j) = exp(-kappa DZ).
  for (int j = 3; j <= 27; ++j)
    EXPECT_NEAR(vok_photon.HVDENS(1, j + 1) / vok_photon.HVDENS(1, j), std::exp(-kappa), 2.0e-5) << "node " << j;
  // The tally is weight x time: a node holds the weight passing it times
  // DZ / c.
  EXPECT_NEAR(vok_photon.HVDENS(1, 11) + vok_photon.HVDENS(2, 11), std::exp(-kappa * 10.0) / kLight,
              2.0e-3 * std::exp(-kappa * 10.0) / kLight);
}

// The attenuation of a step is capped at exp(-80): a photon of weight 1e30
// deposits 1e30 exp(-80) x its first step and is lost on its second; one of
// weight 1 is lost on its first step and deposits nothing; so is one that
// steps into a closed cell.
TEST_F(PhotonStep, CapAndLosses) {
  const double dt = static_cast<double>(0.1f * 1.0f) / kLight;
  auto tally = [] {
    double sum = 0.0;
    for (int j = 1; j <= 41; ++j)
      for (int i = 1; i <= 3; ++i) sum += vok_photon.HVDENS(i, j);
    return sum;
  };
  absorber(1.0e4f);  // 1e4 / cm over a 0.1 cm step: 1000, capped at 80
  photon(1, 0.5, 5.0, 0.0, kLight, 1.0e30f);
  rateshv(vok_push_tallies());
  EXPECT_EQ(vok_store.IALIVE(1), 0);
  EXPECT_EQ(vok_store.NLIVE, 0);
  EXPECT_NEAR(tally() / (1.0e30 * std::exp(-80.0) * dt), 1.0, 1.0e-5);

  SetUp();
  absorber(1.0e4f);
  photon(1, 0.5, 5.0, 0.0, kLight, 1.0f);
  rateshv(vok_push_tallies());
  EXPECT_EQ(vok_store.IALIVE(1), 0) << "exp(-80) is below 1e-12";
  EXPECT_EQ(tally(), 0.0);

  SetUp();
  photon(1, 0.5, 38.95, 0.0, kLight, 1.0f);
  rateshv(vok_push_tallies());
  EXPECT_EQ(vok_store.IALIVE(1), 0) << "row 40 is closed";
  EXPECT_EQ(tally(), 0.0);
}

// In Cartesian geometry the radius of the cell and of the deposit is |x|.
TEST_F(PhotonStep, CartesianRadius) {
  workjexi2.IXZ = 1;
  for (int j = 1; j <= 39; ++j) workjexi1.IPLASMAM(3, j) = 1;
  photon(1, -0.5, 5.0, -1.0e8, 0.0, 1.0f);
  rateshv(vok_push_tallies());
  ASSERT_EQ(vok_store.IALIVE(1), 1);
  EXPECT_LT(vok_store.PART(1, 1), -0.5);
  EXPECT_FLOAT_EQ(vok_store.RPART(1), static_cast<float>(-vok_store.PART(1, 1)));
  EXPECT_GT(vok_photon.HVDENS(2, 6), 0.0f) << "deposited at |x| beyond 1 cm";
}

// The compaction: the live photons to the front in their order.
TEST_F(PhotonStep, CompactionKeepsTheOrder) {
  for (int p = 1; p <= 4; ++p) photon(p, 0.1 * p, 1.0, 0.0, kLight, static_cast<float>(p));
  vok_store.IALIVE(2) = 0;
  shufflehv(vok_push_tallies());
  EXPECT_EQ(vok_store.NPUSED, 3);
  EXPECT_EQ(vok_store.NLIVE, 3);
  const float order[] = {1.0f, 3.0f, 4.0f};
  for (int p = 1; p <= 3; ++p) EXPECT_EQ(vok_store.WPART(p), order[p - 1]) << p;
  EXPECT_EQ(vok_store.IALIVE(4), 0);
}

}  // namespace photon_step_cases
}  // namespace duvo
