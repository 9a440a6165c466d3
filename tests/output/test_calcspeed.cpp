// Mean speeds of a charge class: the flux over the face density plus one,
// which species take part, and the point beyond the range that the last
// face of a row reads.
#include <gtest/gtest.h>

#include "output/calcspeed.h"
#include "workjexc1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workkin.h"
#include "workservices.h"

namespace duvo {
void zero_state_blocks();
namespace {

class CalcSpeed : public ::testing::Test {
 protected:
  // Species: 1 E (-1), 2 AR^ (+1), 3 AR (0), 4 CL- (-1), 5 DU (-1), 6 AR^^ (+2).
  void SetUp() override {
    zero_state_blocks();
    workjexi1.IRBINS = 3;
    workjexi1.IZBINS = 2;
    workjexi4.ISNUM = 6;
    workservicesi1.IESPEC = 1;
    const char* names[] = {"E", "AR^", "AR", "CL-", "DU", "AR^^"};
    const int charges[] = {-1, 1, 0, -1, -1, 2};
    for (int k = 1; k <= 6; ++k) {
      workjexc1.SPNAME(k) = names[k - 1];
      workjexi1.ICHARGE(k) = charges[k - 1];
      for (int j = 0; j <= 4; ++j)
        for (int i = 0; i <= 5; ++i) {
          workjexr1.DENS(i, j, k) = 1.0e10f * static_cast<float>(k);
          workkinkept.FLUXRAVE(i, j, k) = 1.0e14 * k;
          workkinkept.FLUXZAVE(i, j, k) = -2.0e14 * k;
        }
    }
  }
  void TearDown() override { zero_state_blocks(); }
  SpeedPlane V;
};

TEST_F(CalcSpeed, SpeedOfEachChargeClass) {
  struct Case {
    const char* name;
    int ich, idir, ispec;
    float expected;  // flux sum / (density sum + 1), uniform fields
  };
  const Case cases[] = {
      {"positive ions, radial", 1, 1, 0, 1.0e14f * 2 / (1.0e10f * 2 + 1.0f)},
      {"positive ions, axial", 1, 2, 0, -2.0e14f * 2 / (1.0e10f * 2 + 1.0f)},
      {"neutrals", 0, 1, 0, 1.0e14f * 3 / (1.0e10f * 3 + 1.0f)},
      {"negative ions: electrons and dust left out", -1, 1, 0, 1.0e14f * 4 / (1.0e10f * 4 + 1.0f)},
      {"one species of the class", 1, 1, 2, 1.0e14f * 2 / (1.0e10f * 2 + 1.0f)},
      {"one species of another charge", 1, 1, 6, 0.0f},
      {"the electrons alone", -1, 1, 1, 0.0f},
      {"no direction", 1, 3, 0, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    V(3, 2) = 99.0f;
    calcspeed(V, c.ich, c.idir, c.ispec);
    for (int j = 1; j <= 2; ++j)
      for (int i = 1; i <= 3; ++i) EXPECT_FLOAT_EQ(V(i, j), c.expected) << i << " " << j;
  }
}

TEST_F(CalcSpeed, EmptyRegionsAndTheFaceBeyondTheRange) {
  for (int j = 0; j <= 4; ++j)
    for (int i = 0; i <= 5; ++i) {
      workjexr1.DENS(i, j, 2) = 0.0f;
      workkinkept.FLUXRAVE(i, j, 2) = 0.0;
    }
  workjexr1.DENS(4, 1, 2) = 4.0f;  // beyond the last radial point of row 1
  workkinkept.FLUXRAVE(3, 1, 2) = 6.0;
  calcspeed(V, 1, 1, 2);
  EXPECT_FLOAT_EQ(V(3, 1), 6.0f / (0.5f * 4.0f + 1.0f));
  EXPECT_FLOAT_EQ(V(2, 1), 0.0f);
  EXPECT_FLOAT_EQ(V(3, 2), 0.0f);
  V(1, 1) = 5.0f;
  workjexi1.IRBINS = 0;
  calcspeed(V, 1, 1, 0);
  EXPECT_FLOAT_EQ(V(1, 1), 5.0f);  // nothing written without points
}

}  // namespace
}  // namespace duvo
