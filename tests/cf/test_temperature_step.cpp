// The heavy-species temperature step: the material temperature against
// Fourier's law in a slab (held ends give a linear profile; a slab insulated
// on its heated face rises by q L / k), held cells and the hand-back to the
// species temperatures; the temperature step's sub-step count by mode and
// the exact restore of the fields it swaps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chem/heavy_species.h"
#include "cf/temperature_step.h"
#include "kin_fixture.h"
#include "potential_arrays.h"
#include "workcf.h"
#include "workjexc1.h"
#include "workjexd1.h"
#include "workjexd2.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr6.h"
#include "workvok.h"
#include "workservices.h"

namespace duvo {
namespace {

constexpr double kCharge = 1.6e-19;  // J/eV, as the heat deposit counts it

// A solid slab of 4 x 4 nodes (rows 0 and 5 held): uniform conductivity K
// (W/(cm K)), axial conduction only, 1 cm spacing, all at T0.
class MaterialTemperature : public ::testing::Test {
 protected:
  void SetUp() override {
    test::hand_zone({"ZZZZ", "ZZZZ", "ZZZZ", "ZZ.."}, "Z");
    const Workjexi2& i2 = workjexi2;
    for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
      for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
        workkin2.KCELLMAT(i, j) = static_cast<float>(kK);
        workkind1.CONDW_JP(i, j) = workkind1.CONDW_JM(i, j) = 1.0;
        workkini1.IMATSOLVE(i, j) = 1;
        workkini1.ISOLIDT(i, j) = 1 - workjexi1.IPLASMA(i, j);
        workkind3.TCELLMAT(i, j) = 300.0;
      }
    workjexi4.ISNUM = 1;
    workjexc1.SPNAME(1) = "AR";
    // The gas beside the slab is real argon, so its conductivity is defined.
    workjexr6.SPMASS(1) = 39.95f;
    workkin2.GAMSP(1) = 5.0f / 3.0f;
    workkin2.ACCOEF(1) = 1.0f;
    for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
      for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) workcfgas.TSPEC(i, j, 1) = 300.0;
  }
  void TearDown() override { zero_state_blocks(); }
  static constexpr double kK = 2.0;
};

// Held ends at 300 K and 500 K: the steady profile is linear.
TEST_F(MaterialTemperature, HeldEndsGiveALinearProfile) {
  for (int i = 1; i <= 5; ++i) workkind3.TCELLMAT(i, 5) = 500.0;
  workkini1.IMATSOLVE(2, 3) = 0;  // held
  workkind3.TCELLMAT(2, 3) = 1234.5;
  tempmatsub();
  for (int j = 1; j <= 4; ++j) EXPECT_NEAR(workkind3.TCELLMAT(1, j), 300.0 + 40.0 * j, 0.05) << j;
  EXPECT_EQ(workkind3.TCELLMAT(2, 3), 1234.5) << "a held cell keeps its temperature";
  // Solid cells hand the temperature to the species; plasma keeps its own.
  workcfgas.TSPEC(3, 1, 1) = 777.0;
  workcfgas.TSPEC(1, 2, 1) = 1.0;
  tempmatsub();
  EXPECT_EQ(workcfgas.TSPEC(3, 1, 1), 777.0);
  EXPECT_EQ(workcfgas.TSPEC(1, 2, 1), workkind3.TCELLMAT(1, 2));
}

// Atoms striking the top of column 1 each bring 10 eV: the slab, held at
// 300 K below and insulated above, carries the power P = q dz to its held
// face, so its top rises by P L / k.
TEST_F(MaterialTemperature, HeatedInsulatedSlab) {
  const double flux = 1.0e18;  // cm^-2 s^-1 into the wall (downward)
  workkin2.EIONPOT(1) = 10.0f;
  workjexi3.NBNDPT = 1;
  workjexi3.IBNDI(1) = 1;
  workjexi3.IBNDJ(1) = 4;
  workjexi3.IBNDDIR(1) = 3;  // the wall node (1, 4), the gas above it
  workkinkept.FLUXZAVE(1, 4, 1) = -flux;
  workjexr2.AREAZ(1, 4) = 1.0f;
  for (int i = 1; i <= 5; ++i) workkind3.TCELLMAT(i, 5) = 300.0;
  tempmatsub();
  const double q = flux * 10.0 * kCharge / 0.5;  // W/cm^3 in the half cell
  const double rise = q * 1.0 * 4.0 / kK;         // P = q dz, over L = 4 cm
  EXPECT_NEAR(workkind3.TCELLMAT(1, 4) - 300.0, rise, 1e-3 * rise);
  EXPECT_NEAR(workkind3.TCELLMAT(1, 2) - 300.0, rise / 2.0, 1e-3 * rise);
  EXPECT_NEAR(workkind3.TCELLMAT(2, 4), 300.0, 1e-6) << "no radial conduction";
  // A flux leaving the wall brings no heat.
  workkinkept.FLUXZAVE(1, 4, 1) = flux;
  for (int j = 1; j <= 4; ++j) workkind3.TCELLMAT(1, j) = 300.0;
  tempmatsub();
  EXPECT_NEAR(workkind3.TCELLMAT(1, 4), 300.0, 1e-6);
}

// A wall with the gas on its +r side (the wall node first in the boundary
// point, as on the low-r and low-z walls): the gas face conducts with the
// conductivity of the gas beside it, and the plasma node holds the gas
// temperature. The wall node (2, 1) joins the 300 K ends of its column
// through 2 (below) and 4 links in series (above), and the 600 K gas
// through the face conductance G, so it settles at
// 300 + 300 G / (2.5 + G) (the links conduct K = 2 each).
TEST_F(MaterialTemperature, GasFaceOfALowWallConductsWithTheGasBesideIt) {
  constexpr double kGas = 600.0;
  for (int i = 3; i <= 4; ++i) {
    workkini1.IMATSOLVE(i, 1) = 0;  // plasma, held as the start-up holds it
    workchemd3.TGASN(i, 1) = kGas;
    workcfgas.TSPEC(i, 1, 1) = kGas;
    workchemd3.DEN(i, 1, 1) = 3.2e14;
    workjexr1.DENS(i, 1, 1) = 3.2e14f;
  }
  for (int i = 1; i <= 5; ++i) workkind3.TCELLMAT(i, 5) = 300.0;
  workkind3.XMOLFR(1) = 1.0;
  workjexi3.NBNDPT = 1;
  workjexi3.IBNDI(1) = 2;
  workjexi3.IBNDJ(1) = 1;
  workjexi3.IBNDDIR(1) = 1;  // the wall node (2, 1), the gas at (3, 1)
  workkind1.CONDW_IP(2, 1) = 1.0;
  tempmatsub();
  EXPECT_EQ(workkind3.TCELLMAT(3, 1), kGas) << "the plasma node carries the gas temperature";
  const double G = static_cast<double>(workglobal.TCONDR(2, 1));
  ASSERT_GT(G, 1.0e-6) << "argon conducts";
  EXPECT_NEAR(workkind3.TCELLMAT(2, 1), 300.0 + 300.0 * G / (2.5 + G), 1e-3 * 300.0 * G / 2.5);
  EXPECT_NEAR(workkind3.TCELLMAT(1, 1), 300.0, 1e-6) << "no radial conduction in the solid";
}

// The temperature step: how many sub-steps each mode takes, and the fields
// it swaps in mode 1 are restored bit for bit.
class TemperatureStep : public ::testing::Test {
 protected:
  void SetUp() override {
    test::hand_zone({"...", "..."}, "Z");
    const std::vector<std::pair<std::string, int>> list{{"E", -1}, {"AR", 0}, {"AR^", 1}, {"O2^", 1}};
    workjexi4.ISNUM = static_cast<int>(list.size());
    for (std::size_t s = 0; s < list.size(); ++s) {
      const int k = static_cast<int>(s) + 1;
      workjexc1.SPNAME(k) = list[s].first;
      workjexi1.ICHARGE(k) = list[s].second;
      workkini1.ITEMPFLAG(k) = 1;
    }
    workservicesi1.IESPEC = 1;
    workkini1.ITEMPFLAG(1) = -1;
    workjexi2.ITER = 3;
  }
  void TearDown() override { zero_state_blocks(); }
};

TEST_F(TemperatureStep, SubStepsByMode) {
  struct Case {
    const char* name;
    int mode, NMOM, NERG, IMOM, IERG, ions;
    int expected;
  };
  const std::vector<Case> cases{
      {"nothing reached", 1, 0, 0, 0, 0, 2, 0},
      {"gas only, one neutral", 1, 1, 2, 0, 0, 2, 1},
      {"gas and two ions", 2, 1, 2, 1, 3, 2, 2},
      {"one ion only", 4, 0, 0, 1, 1, 1, 1},
      {"neutral-only cycles: no ions", 3, 0, 0, 1, 1, 2, 0},
      {"start not reached", 1, 1, 4, 0, 0, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    workjexi2.NMOM = c.NMOM;
    workjexi2.NERG = c.NERG;
    workjexi2.IMOM = c.IMOM;
    workjexi2.IERG = c.IERG;
    workjexi4.ISNUM = 2 + c.ions;
    workcfgas.TSPEC(2, 2, 2) = 450.0;
    workglobal.TSPECOLD(2, 2, 2) = 0.0;
    tiontgas(c.mode);
    EXPECT_EQ(tiontgas_substeps(), c.expected);
    // Each sub-step starts from a copy of the present temperatures: a single
    // sub-step copies the starting field, a second one the first one's result.
    if (c.expected == 1) {
      EXPECT_EQ(workglobal.TSPECOLD(2, 2, 2), 450.0);
    } else if (c.expected == 0) {
      EXPECT_EQ(workglobal.TSPECOLD(2, 2, 2), 0.0);
    } else if (c.expected == 2) {
      EXPECT_NE(workglobal.TSPECOLD(2, 2, 2), 0.0);
    }
  }
}

// Mode 1 runs the equations with the kept fields and leaves the present
// densities, fluxes and electron temperature exactly as they were; the
// mole fractions it forms come from the kept densities.
TEST_F(TemperatureStep, KeptFieldsSwappedAndRestored) {
  workjexi2.NMOM = 1;
  workjexi2.NERG = 1;
  workjexd2.XMOLEF_TG = 0.01;
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 3; ++i) {
      for (int k = 1; k <= 4; ++k) {
        workchemd3.DEN(i, j, k) = 1.0e10 / 3.0 * (k + i);
        workfluidcircuit.FLUXR(i, j, k) = 0.1 * k / 7.0;
        workfluidcircuit.FLUXZ(i, j, k) = -0.3 * k / 7.0;
        workkinkept.DENLAST4(i, j, k) = k == 2 ? 3.0e14f : 1.0e10f;
      }
      vok_electron_temperature.TEFL(i, j) = 2.0 / 3.0;
      workkinkept.TELAVE(i, j) = 5.0;
    }
  const auto den = workchemd3.DEN;
  const auto fr = workfluidcircuit.FLUXR;
  const auto fz = workfluidcircuit.FLUXZ;
  const auto tel = vok_electron_temperature.TEFL;
  tiontgas(1);
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(vok_electron_temperature.TEFL(i, j), tel(i, j));
      for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(workchemd3.DEN(i, j, k), den(i, j, k));
        EXPECT_EQ(workfluidcircuit.FLUXR(i, j, k), fr(i, j, k));
        EXPECT_EQ(workfluidcircuit.FLUXZ(i, j, k), fz(i, j, k));
      }
    }
  EXPECT_GT(workkind3.XMOLFR(2), 0.99) << "mole fractions of the kept densities";
  // Locked to the fluid steps, mode 1 stops after the material solve.
  workjexi2.ITEMP_LOCKSTEP = 1;
  workglobal.TSPECOLD(1, 1, 2) = -1.0;
  tiontgas(1);
  EXPECT_EQ(workglobal.TSPECOLD(1, 1, 2), -1.0);
}

}  // namespace
}  // namespace duvo
