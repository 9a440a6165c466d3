// The fluid loop's outputs and end-of-call steps: the history file against
// a gfortran transcript, the diagnostic search, the pressure control, the
// acceleration limits, the convergence samples and the electrode currents.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <utility>

#include "cf/fluid.h"
#include "common/fortran_format.h"
#include "common/units.h"
#include "fluid_loop_fixture.h"
#include "workcf.h"
#include "workchem.h"
#include "workjexd1.h"
#include "workjexd2.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr5.h"
#include "workkin.h"
#include "workrad.h"

namespace duvo::test {
namespace {

TEST(FluidHistory, KinPdtMatchesTheFortranLayout) {
  ScratchDir dir;
  fluid_fixture(1.0e10, 3.0e14);
  for (int j = 1; j <= kNz; ++j)
    for (int i = 1; i <= kNr; ++i) workkind2.PHI(i, j) = i + j <= 8 ? i + j : 8.0;
  workkind2.PHI(1, 1) = 2.0;
  workkini2.NBIASMET = 2;
  workchemp1.VDCBIAS(1) = -12.5;
  workchemp1.VDCBIAS(2) = 3.25;
  workkind3.TCALL = 1.0e-6;
  workcfgas.TIMEKIN = 2.0e-5;
  workkind3.DTSTEP = 1.0e-11;
  workcfcharged.TEAVG = 3.5f;  // the TAVE column
  workcfloop.ITERSOLV = 42;
  workkind2.TAU = 0.0123;
  workjexr2.TION(1) = 1.5f;
  open_unit(4, "kin.pdt", FileStatus::New);
  write_kin_pdt_header(bias_names(2, {3, 12}));
  aveprint();
  close_unit(4);
  EXPECT_EQ(read_file("kin.pdt"), read_file(source_path("tests/cf/data/kin_pdt.golden")));
}

TEST(FluidHistory, ColumnNamesAndCounts) {
  EXPECT_EQ(bias_names(0, {}), (std::vector<std::string>{"BIAS"}));
  EXPECT_EQ(bias_names(1, {7}), (std::vector<std::string>{"BIAS"}));
  EXPECT_EQ(bias_names(3, {1, 2, 12}), (std::vector<std::string>{"BIAS01", "BIAS02", "BIAS12"}));
  struct Coils {
    int pulse, tarsel, coilp, expected;
  };
  for (const Coils& c : {Coils{0, 1, 3, 0}, Coils{2, 0, 3, 0}, Coils{-1, 1, 1, 1}, Coils{1, 1, 3, 3}})
    EXPECT_EQ(history_coil_count(c.pulse, c.tarsel, c.coilp), c.expected);

  // NVAR counts every name written and every value after the time: three
  // coil columns and two bias columns.
  ScratchDir dir;
  fluid_fixture(1.0e10);
  workjexi2.ICOILPULSE = 1;
  workjexi2.ITARSEL = 1;
  workjexi2.ICOILP = 3;
  workkini2.NBIASMET = 2;
  open_unit(4, "kin.pdt", FileStatus::New);
  write_kin_pdt_header(bias_names(2, {3, 12}));
  aveprint();
  close_unit(4);
  const auto lines = read_lines("kin.pdt");
  const int nvar = std::stoi(lines[0]);
  EXPECT_EQ(nvar, 3 + 9 + 2 + 3);
  int names = 0;
  std::size_t l = 1;
  for (; names < nvar; ++l) names += static_cast<int>((lines[l].size() + 9) / 10);
  EXPECT_EQ(names, nvar);
  EXPECT_EQ(lines[l - 1].substr(40, 10), "POW-COIL03");
  int values = 0;
  for (; l < lines.size(); ++l) values += static_cast<int>(lines[l].size() / 15);
  EXPECT_EQ(values, nvar + 1);
}

TEST(FluidDiagnostics, SearchStartsNearTheEndAndFindsTheLargestChange) {
  fluid_fixture(1.0e10);
  workkind3.TENDLOOP = 1.0e-8;
  workkind3.DTDIAG = 0.049995e-8;
  workkind3.TGUESSKIN = 0.0;
  workcfdiag.IDENSLOT = 2;
  int IDIAG = -2;
  workkind3.TCALL = 0.5e-8;  // before the window: averages only
  avediag(IDIAG);
  EXPECT_EQ(IDIAG, -2);
  workkind3.TCALL = 0.9e-8;
  avediag(IDIAG);
  EXPECT_EQ(IDIAG, 1);
  EXPECT_EQ(workcfdiag.IDENMAXLOC(1, 2, 1, 3), 0);
  // The ion density doubles at the corner node (1, 1), whose block holds
  // four plasma nodes: its average changes most (by a quarter).
  workchemd3.DEN(1, 1, 3) *= 2.0;
  avediag(IDIAG);
  EXPECT_EQ(workcfdiag.IDENMAXLOC(1, 2, 1, 3), 1);
  EXPECT_EQ(workcfdiag.IDENMAXLOC(2, 2, 1, 3), 1);
  EXPECT_NEAR(workglobal.DENAVG(1, 1, 3), 1.25e10, 1.0);
  EXPECT_NEAR(workglobal.DENAVG(2, 2, 3), 1.0e10 * 10.0 / 9.0, 1.0);
}

TEST(FluidEndOfCall, PressureControlMovesTheGasTowardTheSetPressure) {
  struct Case {
    double ratio;  // measured / set pressure
    int magnetron;
    double factor;
  };
  for (const Case& c : {Case{0.5, 0, 1.1}, Case{0.5, 1, 1.025}, Case{2.0, 0, 0.9}, Case{2.0, 1, 0.975},
                        Case{1.0, 0, 1.0}, Case{1.05, 0, 0.95}}) {
    EXPECT_NEAR(pressure_factor(0.02f, c.ratio * 0.02, c.magnetron), c.factor, 1e-7) << c.ratio;
    // The whole step on the plasma: the gas at p = T n / 9.654e18.
    const double n = c.ratio * 0.02 * 9.654e18 / 300.0;
    fluid_fixture(1.0e10, n);
    workjexr2.PRES(1) = 0.02f;
    workjexi4.IPRESSTYPE = 1;
    workjexi2.IMAGNETRON = c.magnetron;
    int IESONLY = 0;
    cffinal(IESONLY, 2, workjexr1.DENS);
    EXPECT_NEAR(workchemd3.DEN(3, 3, 2) / n, c.factor, 1e-6) << c.ratio;
    EXPECT_DOUBLE_EQ(workchemd3.DEN(3, 3, 1), 1.0e10);  // charged species untouched
  }
  // The measured pressure takes the region's gas temperature as the gas
  // heats or cools, not its start value: gas at the set density of 300 K
  // that has cooled to 280 K reads 28/30 of the set pressure and is topped
  // up by 1/15; heated to 330 K it reads 1.1 and is thinned.
  for (const auto& [tgas, factor] : {std::pair{280.0f, 1.0 + 1.0 / 15.0}, std::pair{330.0f, 0.9}}) {
    const double n = 0.02 * 9.654e18 / 300.0;
    fluid_fixture(1.0e10, n);
    workjexr2.PRES(1) = 0.02f;
    workjexr2.TGAS(1) = tgas;
    workjexi4.IPRESSTYPE = 3;
    int IESONLY = 0;
    cffinal(IESONLY, 2, workjexr1.DENS);
    EXPECT_NEAR(workchemd3.DEN(3, 3, 2) / n, factor, 1e-6) << tgas;
  }
  // A region without set pressure, and the inventory rule without a set-up
  // inventory, leave the gas as it is.
  fluid_fixture(1.0e10, 3.0e14);
  workjexr2.PRES(1) = 0.0f;
  workjexi4.IPRESSTYPE = 1;
  int IESONLY = 0;
  cffinal(IESONLY, 2, workjexr1.DENS);
  EXPECT_DOUBLE_EQ(workchemd3.DEN(3, 3, 2), 3.0e14);
  fluid_fixture(1.0e10, 3.0e14);
  workjexi4.IPRESSTYPE = 0;
  workjexi4.IFLOW = 1;
  workjexi4.IACCEL_START = 1;
  workjexi4.IACCEL = 5;
  cffinal(IESONLY, 2, workjexr1.DENS);
  EXPECT_DOUBLE_EQ(workchemd3.DEN(3, 3, 2), 3.0e14);
  // With a set-up inventory the region returns to it.
  workkin2.INV0(1) = static_cast<float>(1.5e14 * workkin1.VOLPLASMA);
  cffinal(IESONLY, 2, workjexr1.DENS);
  EXPECT_NEAR(workchemd3.DEN(3, 3, 2), 1.5e14, 1e-6 * 1.5e14);
}

// The current into an electrode through its faces is the ion charge flux
// times (1 + gamma), less the electron flux, plus the electrons released by
// neutral impact and by photons: the same on whichever side of the plasma
// the electrode lies, so mirrored electrodes with mirrored fluxes draw the
// same current.
TEST(FluidEndOfCall, ElectrodeCurrentsBalanceIonsElectronsAndEmission) {
  const double G = 2.0e15, Gz = 1.5e15, N = 4.0e14, P = 3.0e13;
  const float Ge = 5.0e14f, Gze = 2.5e14f;
  const double e = static_cast<double>(1.6e-19f);
  const double gi = 0.1, gn = 0.05;  // yields; the cells hold half of each
  const auto setup = [&](int magnetron) {
    fluid_fixture(1.0e10);
    workjexi2.IMAGNETRON = magnetron;
    // Material columns 1 and kNr and row 1; plasma inside.
    for (int j = 0; j <= kNz + 1; ++j)
      for (int i = 0; i <= kNr + 1; ++i) {
        const bool plasma = i >= 2 && i <= kNr - 1 && j >= 2 && j <= kNz;
        workjexi1.IPLASMA(i, j) = plasma ? 1 : 0;
        workkin2.GAMSECI(i, j) = plasma ? 0.0f : static_cast<float>(gi / 2);
        workkin2.GAMSECN(i, j) = plasma ? 0.0f : static_cast<float>(gn / 2);
        if (j >= 1 && j <= IMESHZDIM) workradwall.PHOTOEMFLUX(i, j) = plasma ? 0.0 : P;
        workjexr2.AREARP(i, j) = 2.0f;
        workjexr2.AREAZ(i, j) = 3.0f;
      }
    workjexi3.IMATS = 4;
    const auto face = [](int m, int side, int i, int j) {
      const int n = ++workkini1.NBIASLOCS(side, m);
      workkini1.IBIASLOCS(1, n, side, m) = i;
      workkini1.IBIASLOCS(2, n, side, m) = j;
    };
    for (int j = 2; j <= kNz; ++j) {
      face(1, 2, 1, j);        // left electrode, plasma at +r
      face(2, 1, kNr - 1, j);  // right electrode, plasma at -r
      // Mirrored fluxes: ions, electrons and emitting neutrals toward the walls.
      workfluidcircuit.FLUXR(1, j, 3) = -G;
      workfluidcircuit.FLUXR(kNr - 1, j, 3) = G;
      workfluidcircuit.FLUXR(kNr - 1, j, 1) = 7.0e16;  // electrons and neutrals carry
      workfluidcircuit.FLUXR(kNr - 1, j, 2) = 9.0e16;  // no ion conduction current
      workcfdiag.EFLUXR(1, j) = -Ge;
      workcfdiag.EFLUXR(kNr - 1, j) = Ge;
      workcfcharged.FSUMNR(1, j) = -N;
      workcfcharged.FSUMNR(kNr - 1, j) = N;
    }
    for (int i = 2; i <= kNr - 1; ++i) {
      face(3, 4, i, 1);  // bottom electrode, plasma at +z
      workfluidcircuit.FLUXZ(i, 1, 3) = -Gz;
      workcfdiag.EFLUXZ(i, 1) = -Gze;
      workcfcharged.FSUMNZ(i, 1) = -N;
    }
    face(4, 3, 1, 1);  // a face between two material cells
    workjexi2.IMETALS = 2;
    workkini1.IMETMAT(1) = 2;  // metal 1 is the right electrode
    workkini1.IMETMAT(2) = 0;  // metal 2 is not in the mesh
    workjexd1.VRFM(1) = -100.0;
    workcfelectrode.PMETAL(2) = 9.0;
    prfgendc();
  };

  for (int magnetron : {0, 1}) {
    setup(magnetron);
    const double electrons = magnetron == 1 ? 0.0 : 1.0;
    const double side = 4 * 2.0 * e * (G * (1 + gi) - electrons * Ge + gn * N + P);
    const double bottom = 4 * 3.0 * e * (Gz * (1 + gi) - electrons * Gze + gn * N + P);
    EXPECT_NEAR(workkind3.IMAT(1), side, 1e-6 * side) << magnetron;
    EXPECT_NEAR(workkind3.IMAT(2), side, 1e-6 * side) << magnetron;
    EXPECT_NEAR(workkind3.IMAT(3), bottom, 1e-6 * bottom) << magnetron;
    EXPECT_EQ(workkind3.IMAT(4), 0.0);
    EXPECT_NEAR(workcfelectrode.PMETAL(1), 100.0 * side, 1e-6 * 100.0 * side);
    EXPECT_EQ(workcfelectrode.PMETAL(2), 0.0);
    EXPECT_NEAR(workglobal.XR(kNr - 1, 3), e * G, 1e-6 * e * G);
    EXPECT_NEAR(workkind2.QE, -e, 1e-6 * e);
  }
}

// The phase store keeps the field of the step that reached a record time in
// that record's slot, and the iteration record the field of each recorded
// iteration in the slot of its number within the record window.
TEST(FluidEndOfCall, PhaseStoresHoldTheFieldOfTheirSlot) {
  fluid_fixture(1.0e10);
  workjexi2.IRIE = 1;
  workjexi2.ITER = 4;
  workjexi2.ITERATIONS = 5;
  const auto field = [](double a) {
    for (int j = 1; j <= kNz; ++j)
      for (int i = 1; i <= kNr; ++i) {
        workkind2.ER(i, j) = a * (10.0 * i + j);
        workkind2.EZ(i, j) = -a * i * j;
      }
  };
  field(1.0);
  // The step control has advanced the record index to 3: the step passed
  // record time 2, whose phase is slot 2.
  int ITREC = 3, IESONLY = 0, movies = 0;
  workcfloop.IRECORD = 0;
  avequant(ITREC, IESONLY, movies);
  EXPECT_EQ(workcffields.ERPHASE(2, 3, 2), 0.0);  // no record time reached
  workcfloop.IRECORD = 1;
  avequant(ITREC, IESONLY, movies);
  EXPECT_EQ(workcffields.ERPHASE(2, 3, 2), 23.0);
  EXPECT_EQ(workcffields.EZPHASE(kNr, kNz, 2), -1.0 * kNr * kNz);
  EXPECT_EQ(workcffields.ERPHASE(2, 3, 3), 0.0);

  // Iterations 2 to 5 recorded: iteration 4 is the third record.
  workjexi2.ITERREC_ON = 1;
  workjexi2.ITERREC = 2;
  workjexi2.IRECEND = 5;
  field(2.0);
  cffinal(IESONLY, 1, workjexr1.DENS);
  EXPECT_EQ(workcffields.ERPHASE(2, 3, 3), 46.0);
  EXPECT_EQ(workcffields.EZPHASE(kNr, kNz, 3), -2.0 * kNr * kNz);
}

TEST(FluidAcceleration, FactorsAreLimitedToTwentyPercent) {
  struct Case {
    double now, before;
    float fac;
    double expected;
  };
  for (const Case& c : {Case{1.05, 1.0, 10.0f, 1.2}, Case{0.95, 1.0, 10.0f, 0.8}, Case{1.05, 1.0, 0.0f, 1.0},
                        Case{1.01, 1.0, 5.0f, 1.0 + 5.0 * 0.01 / 1.01}}) {
    EXPECT_NEAR(regional_acceleration_factor(c.now * 1e10, c.before * 1e10, c.fac), c.expected, 1e-6);
    EXPECT_NEAR(node_acceleration_factor(c.now * 1e10, c.before * 1e10, c.fac), c.expected, 1e-6);
  }

  // Type 1 on the plasma: a species grown by 5 % over the cycle moves up by
  // the cap; a species listed as not accelerated stays; type 2 takes it.
  fluid_fixture(1.0e10);
  workjexi4.IACCTYPE = 1;
  workjexr5.FACACCEL = 10.0f;
  for (int k = 1; k <= 3; ++k) acceleration_reference_regions(k);
  for (int j = 0; j <= kNz + 1; ++j)
    for (int i = 0; i <= kNr + 1; ++i) {
      workchemd3.DEN(i, j, 2) *= 1.05;
      workchemd3.DEN(i, j, 3) *= 1.05;
    }
  workkini1.IACCELFLAG(3) = 0;
  fluid_trace().clear();
  accelerate();
  EXPECT_NEAR(workchemd3.DEN(3, 3, 2), 3.0e14 * 1.05 * 1.2, 1e-3 * 3.0e14);
  EXPECT_DOUBLE_EQ(workchemd3.DEN(3, 3, 3), 1.05e10);
  EXPECT_EQ(count_calls("chargen(1)"), 1);

  workjexi4.IACCTYPE = -2;
  smooth_species(3);
  for (int j = 1; j <= kNz; ++j)
    for (int i = 1; i <= kNr; ++i) workglobal.DENAVGOLD(i, j, 3) = 1.0e10 * workglobal.DENAVG(i, j, 3) / 1.05e10;
  // DENAVG of species 3 is rebuilt from the present densities.
  accelerate();
  EXPECT_NEAR(workchemd3.DEN(3, 3, 3), 1.05e10 * 1.2, 1e-3 * 1.0e10);
}

TEST(FluidEndOfCall, ConvergenceSamplesPerRegionAndSlot) {
  fluid_fixture(1.0e10);
  workcfdiag.IDENSLOT = 2;
  workcfdiag.IDENMAXLOC(1, 1, 1, 2) = 2;  // node found in the previous call
  workcfdiag.IDENMAXLOC(2, 1, 1, 2) = 3;
  workcfdiag.IDENMAXLOC(1, 2, 1, 2) = 4;  // node found in this call
  workcfdiag.IDENMAXLOC(2, 2, 1, 2) = 4;
  workcfdiag.DENLOCAL(1, 1, 2) = 2.0e14f;
  workchemd3.DEN(4, 4, 2) = 5.0e14;
  int IESONLY = 0;
  cffinal(IESONLY, 1, workjexr1.DENS);
  EXPECT_FLOAT_EQ(workcfdiag.DENLOCAL(2, 1, 2), 5.0e14f);
  EXPECT_NEAR(workcfdiag.FRACLOCAL(1, 2), (3.0e14 - 2.0e14) / 2.5e14, 1e-6);
  const double mean = (3.0e14 * (kNr * kNz - 1) + 5.0e14) / (kNr * kNz);
  EXPECT_NEAR(workcfdiag.DENAVEREG(2, 1, 2), mean, 1e-6 * mean);
}

}  // namespace
}  // namespace duvo::test
