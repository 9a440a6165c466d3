// The weighted 5-point smoothing of the electron temperature and collision
// frequency (smoothtec) and of the initial densities (smoothkin), and the
// refresh of the kinetics' electron quantities (tecolfhv).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kin/kinetics_setup.h"
#include "kin/smoothing.h"
#include "kin_fixture.h"
#include "potential_arrays.h"
#include "workcf.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workservices.h"
#include "worktarsel.h"
#include "workvok.h"

namespace duvo {
namespace {

class Smoothing : public ::testing::Test {
 protected:
  void TearDown() override { zero_state_blocks(); }
  test::ScratchDir dir_;
};

// One pass of the average on a plain field: the cell weighs 0.6, each of its
// four neighbours 0.1; at an edge the missing neighbour is the cell itself.
TEST(FivePointAverage, WeightsOfTheCellAndItsNeighbours) {
  FArray<float, 0, 4, 0, 4> F{};
  FArray<int, 0, 4, 0, 4> P{};
  P.fill(1);
  F(1, 2) = 10.0f;  // an edge cell of the 3 x 3 range
  F(2, 2) = 0.0f;
  struct Case {
    int i, j;
    float expected;
  };
  for (const Case c : {Case{1, 2, 7.0f}, Case{2, 2, 1.0f}, Case{1, 1, 1.0f}, Case{3, 2, 0.0f}}) {
    SCOPED_TRACE(std::to_string(c.i) + "," + std::to_string(c.j));
    EXPECT_FLOAT_EQ(five_point_average<float>(F, P, c.i, c.j, 3, 3), c.expected);
  }
  // A cell outside the plasma averages its plasma neighbours; with none it is 0.
  P(2, 2) = 0;
  F(2, 2) = 50.0f;
  F(2, 3) = 4.0f;
  EXPECT_FLOAT_EQ(five_point_average<float>(F, P, 2, 2, 3, 3), (10.0f + 4.0f) / 4.0f);
  P.fill(0);
  EXPECT_EQ(five_point_average<float>(F, P, 2, 2, 3, 3), 0.0f);
}

// A uniform temperature on an all-plasma zone stays uniform, edge cells
// included; a spike spreads; the limits bound the result.
TEST_F(Smoothing, TemperatureAndCollisionFrequency) {
  test::hand_zone({".....", ".....", ".....", ".....", "....."}, "M");
  workjexr2.PRES(1) = 0.01f;
  struct Case {
    const char* name;
    float spike, lo, hi;
    float corner, centre;  // expected TEKIN at (1, 1) and at (3, 3)
  };
  for (const Case c : {Case{"uniform", 2.0f, 0.1f, 1.0e30f, 2.0f, 2.0f},
                       Case{"lower limit above every value", 2.0f, 5.0f, 1.0e30f, 5.0f, 5.0f},
                       Case{"upper limit applied last", 2.0f, 5.0f, 1.0f, 1.0f, 1.0f}}) {
    SCOPED_TRACE(c.name);
    workglobal.TEKIN.fill(2.0f);
    workglobal.COLFKIN.fill(3.0e8f);
    workjexr2.TELOWERLIM = c.lo;
    workjexr2.TEUPPERLIM = c.hi;
    workglobal.TEKIN(3, 3) = c.spike;
    smoothtec();
    EXPECT_FLOAT_EQ(workglobal.TEKIN(1, 1), c.corner);
    EXPECT_FLOAT_EQ(workglobal.TEKIN(3, 3), c.centre);
    EXPECT_FLOAT_EQ(workglobal.COLFKIN(1, 1), 3.0e8f);
    EXPECT_FLOAT_EQ(workglobal.COLFKIN(5, 5), 3.0e8f);
  }
}

// Cells without plasma around them end at the floors: TELOWERLIM and 1e7
// times the pressure of their region.
TEST_F(Smoothing, CellsFarFromPlasmaEndAtTheFloors) {
  test::hand_zone({"MMMMM", "MMMMM", "MM..M", "MMMMM"}, "M");
  workjexr2.PRES(1) = 0.02f;
  workjexr2.TELOWERLIM = 0.5f;
  workjexr2.TEUPPERLIM = 1.0e30f;
  workglobal.TEKIN.fill(3.0f);
  workglobal.COLFKIN.fill(4.0e8f);
  smoothtec();
  EXPECT_FLOAT_EQ(workglobal.TEKIN(1, 4), 0.5f);
  EXPECT_FLOAT_EQ(workglobal.COLFKIN(1, 4), 2.0e5f);
  EXPECT_FLOAT_EQ(workglobal.TEKIN(3, 2), 3.0f) << "the plasma keeps its uniform value";
  EXPECT_FLOAT_EQ(workglobal.COLFKIN(3, 2), 4.0e8f);
}

TEST_F(Smoothing, RefreshFromTheElectronModule) {
  test::hand_zone({"MMMM", "M..M", "MMMM"}, "M");
  workjexr2.PRES(1) = 0.01f;
  workjexr2.TELOWERLIM = 0.5f;
  workjexr2.TEUPPERLIM = 10.0f;
  workjexi4.IAVETE = 1;  // no smoothing
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 4; ++i) {
      vok_electron_temperature.TEFL(i, j) = 0.1 * i + 4.0 * j;
      worktarselr1.COLFREQ(i, j) = 1.0e4f * static_cast<float>(i);
    }
  workkini1.NCOPY = 1;
  workkini1.ICOPY(1, 1) = 1;
  workkini1.ICOPY(2, 1) = 2;
  workkini1.ICOPY(3, 1) = 2;
  workkini1.ICOPY(4, 1) = 2;
  tecolfhv(workjexr1.DENS);
  EXPECT_FLOAT_EQ(workglobal.TEKIN(2, 1), 4.2f);
  EXPECT_FLOAT_EQ(workglobal.TEKIN(4, 3), 10.0f) << "12.4 eV above the upper limit";
  EXPECT_FLOAT_EQ(workglobal.COLFKIN(3, 1), 1.0e5f) << "floored at 1e7 x 0.01 torr";
  EXPECT_FLOAT_EQ(workglobal.COLFKIN(4, 1), 1.0e5f);
  // The first cell of the face list takes the values of the second.
  EXPECT_FLOAT_EQ(workglobal.TEKIN(1, 2), 8.2f);
  EXPECT_EQ(call_trace().back(), "tecolfhv");
}

// The collision frequency the fluid's rates, mobilities and conductivity
// read (NUF) is the electron module's, floored and smoothed as COLFKIN, and
// the plasma's mean temperature the sheath model reads (TEAVG) is the
// electron module's, unless the electron energy equation rebuilds both at
// every fluid step (the table path with ITEVOK = 2). Left stale, the
// conductivity the field solver reads had nothing to do with the Monte Carlo
// electrons' collisions, and the sheath model divided by a temperature of 0.
TEST_F(Smoothing, FluidCollisionFrequencyIsTheElectronModules) {
  struct Case {
    const char* name;
    int ivok, itevok;
    bool handed;
  };
  for (const Case c : {Case{"Monte Carlo", 1, 0, true}, Case{"Monte Carlo with ITEVOK = 2", 1, 2, true},
                       Case{"tables without the energy equation", -1, 0, true},
                       Case{"tables with the energy equation", -1, 2, false}}) {
    SCOPED_TRACE(c.name);
    zero_state_blocks();
    test::hand_zone({"MMMMM", "M...M", "M...M", "MMMMM"}, "M");
    workjexr2.PRES(1) = 0.01f;
    workjexr2.TELOWERLIM = 0.1f;
    workjexr2.TEUPPERLIM = 1.0e30f;
    workjexi4.IVOK = c.ivok;
    workjexi2.ITEVOK = c.itevok;
    for (int j = 1; j <= 4; ++j)
      for (int i = 1; i <= 5; ++i) {
        vok_electron_temperature.TEFL(i, j) = 3.0;
        worktarselr1.COLFREQ(i, j) = 4.0e7f;
      }
    workcfcharged.NUF.fill(1.0e5f);
    // The plasma's mean temperature, weighted by the electrons of each
    // cell: 2 eV under 1e10 cm^-3 in one column beside 5 eV under 3e10 cm^-3
    // in two gives 32/7 eV.
    workjexi4.ISNUM = 1;
    workservicesi1.IESPEC = 1;
    workcfcharged.TEAVG = 9.0f;
    for (int j = 1; j <= 4; ++j)
      for (int i = 1; i <= 5; ++i) {
        workjexr2.VOLC(i, j) = 2.0f;
        workchemd3.DEN(i, j, 1) = i == 2 ? 1.0e10 : 3.0e10;
        if (workjexi1.IPLASMA(i, j)) vok_electron_temperature.TEFL(i, j) = i == 2 ? 2.0 : 5.0;
      }
    tecolfhv(workjexr1.DENS);
    for (int j = 2; j <= 3; ++j)
      for (int i = 2; i <= 4; ++i)
        EXPECT_FLOAT_EQ(workcfcharged.NUF(i, j), c.handed ? 4.0e7f : 1.0e5f) << i << " " << j;
    EXPECT_FLOAT_EQ(workcfcharged.TEAVG, c.handed ? (2.0f * 1.0f + 5.0f * 2.0f * 3.0f) / 7.0f : 9.0f);
  }
}

TEST_F(Smoothing, PhotonSpeciesTakeThePhotonBeamDensities) {
  test::hand_zone({"M..M", "MMMM"}, "M");
  workjexi4.ISNUM = 2;
  workjexi1.IHVSPEC(2) = 1;
  workjexi2.IHVBEAM = 3;
  workjexr1.DENS(2, 2, 2) = 7.0f;
  workchemd3.DEN(2, 2, 2) = 1.0;
  workchemd3.DEN(2, 2, 1) = 5.0;
  workjexi2.ITER = 3;
  tecolfhv(workjexr1.DENS);
  EXPECT_EQ(workchemd3.DEN(2, 2, 2), 7.0);
  EXPECT_EQ(workchemd3.DEN(2, 2, 1), 5.0) << "not a photon species";
  workjexi2.ITER = 2;
  tecolfhv(workjexr1.DENS);
  EXPECT_EQ(workchemd3.DEN(2, 2, 2), 0.0);
  EXPECT_EQ(workjexr1.DENS(2, 2, 2), 0.0f);
}

// The smoothing of a density keeps the particles of each region.
TEST_F(Smoothing, DensitySmoothingKeepsTheInventory) {
  test::hand_zone({"MMMMMM", "M....M", "M....M", "M...MM", "MMMMMM"}, "M", 0.5f, 0.25f);
  const auto& i1 = workjexi1;
  for (int j = 1; j <= i1.IZBINS; ++j)
    for (int i = 1; i <= i1.IRBINS; ++i) {
      workjexr2.VOLC(i, j) = 0.1f * static_cast<float>(i);  // unequal volumes, as in a cylinder
      workchemd3.DEN(i, j, 1) = i1.IPLASMA(i, j) * (1.0e9 + 1.0e10 * (i == 2 && j == 3));
    }
  const auto inventory = [&] {
    double n = 0.0;
    for (int j = 1; j <= i1.IZBINS; ++j)
      for (int i = 1; i <= i1.IRBINS; ++i)
        n += i1.IPLASMA(i, j) * workchemd3.DEN(i, j, 1) * static_cast<double>(workjexr2.VOLC(i, j));
    return n;
  };
  const double before = inventory();
  smoothkin(1);
  EXPECT_NEAR(inventory() / before, 1.0, 1e-12);
  EXPECT_LT(workchemd3.DEN(2, 3, 1), 1.0e10) << "the peak spreads";
  EXPECT_GT(workchemd3.DEN(5, 2, 1), 1.0e9);
}

}  // namespace
}  // namespace duvo
