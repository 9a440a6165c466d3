// Secondary electrons that beam electrons knock out of the walls: the yield
// model's limits and its rise towards grazing incidence, and the face of the
// struck wall cell whose flux it adds to.
#include <gtest/gtest.h>

#include <cmath>

#include "rates/pusher.h"
#include "state_registry.h"
#include "vok/push_tallies.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexr2.h"
#include "workvok.h"

namespace duvo {
namespace {

constexpr int kModels[] = {1, 5, 7, 9, 13, 15, 17, 21};

// Below the work function nothing is emitted; between it and 5 eV the yield
// is that of 5 eV; the yield is finite and never negative from 5 eV to
// 100 keV; it grows towards grazing incidence (the secondaries are made
// nearer the surface), and at grazing incidence it takes the limit of the
// formula for a vanishing escape exponent.
TEST(SecondaryYield, LimitsAndAngleDependence) {
  for (int m : kModels) {
    SCOPED_TRACE(m);
    EXPECT_EQ(secemt_ebm(0.0, m, 3.9, 4.0f), 0.0);
    EXPECT_EQ(secemt_ebm(0.0, m, 4.5, 4.0f), secemt_ebm(0.0, m, 5.0, 4.0f));
    for (double E = 5.0; E <= 1.0e5; E *= 1.5) {
      const double y0 = secemt_ebm(0.0, m, E, 4.0f), y60 = secemt_ebm(1.0471975511965976, m, E, 4.0f);
      EXPECT_TRUE(std::isfinite(y0) && y0 >= 0.0) << E;
      EXPECT_GE(y60, y0) << E;
    }
    const double grazing = secemt_ebm(1.5707963267948966, m, 300.0, 4.0f);
    EXPECT_TRUE(std::isfinite(grazing));
    EXPECT_GE(grazing, secemt_ebm(1.5, m, 300.0, 4.0f));
  }
  // A kind without a model emits nothing.
  EXPECT_EQ(secemt_ebm(0.0, 2, 300.0, 4.0f), 0.0);
}

class BeamWall : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all_state();
    // 3 x 3 cells of 1 cm: wall cell (2, 2) with plasma on its inner side
    // (1, 2) and below it (2, 1).
    workjexi1.IRBINS = 3;
    workjexi1.IZBINS = 3;
    workjexr2.DR = workjexr2.DZ = 1.0f;
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i) workjexi3.IMESHM(i, j) = 1;
    workjexi3.IMESHM(1, 2) = 0;
    workjexi3.IMESHM(2, 1) = 0;
  }
  void TearDown() override { reset_all_state(); }
};

// With the constant yield the inner radial face takes F = yield x weight
// per its area, whatever the energy; with the yield model a cell of no
// emitting kind adds nothing and an impact below the work function none.
TEST_F(BeamWall, FluxGoesToTheInnerRadialFaceFirst) {
  workjexi2.ISEC_ELEC = -1;
  vok_beam.GAMSECCELL(2, 2) = 0.5f;
  flux_ebeam(vok_push_tallies(), 1.5, 0.0, 1.5, 1.0e7, 0.0, 1.0e8, 2.0f);
  const double area = 2.0 * 3.14159265358979 * 1.0 * 1.0;
  EXPECT_NEAR(vok_beam.EBFLUXR(2, 2) * area, 1.0, 1.0e-6);
  EXPECT_EQ(vok_beam.EBFLUXZ(2, 2), 0.0);
  workjexi2.ISEC_ELEC = 1;
  vok_beam.EBFLUXR(2, 2) = 0.0;
  flux_ebeam(vok_push_tallies(), 1.5, 0.0, 1.5, 1.0e7, 0.0, 1.0e8, 2.0f);
  EXPECT_EQ(vok_beam.EBFLUXR(2, 2), 0.0);
  vok_beam.SECMATTYPE(2, 2) = 9;
  vok_beam.WFCELL(2, 2) = 4.0f;
  flux_ebeam(vok_push_tallies(), 1.5, 0.0, 1.5, 1.0e7, 0.0, 1.0e7, 2.0f);  // under 1 eV
  EXPECT_EQ(vok_beam.EBFLUXR(2, 2), 0.0);
  // 100 eV along -r onto the inner face: normal incidence there.
  const double v = std::sqrt(3.51263497650176e15 * 100.0);
  flux_ebeam(vok_push_tallies(), 1.5, 0.0, 1.5, -v, 0.0, 0.0, 2.0f);
  EXPECT_NEAR(vok_beam.EBFLUXR(2, 2) * area, 2.0 * secemt_ebm(0.0, 9, 100.0, 4.0f), 1.0e-6);
}

}  // namespace
}  // namespace duvo
