// Step-size control of the fluid loop: the limits against their closed
// forms (dielectric relaxation eps0/sigma, half-cell crossing time, rf
// fraction), the ramps, the attempt factor and the record times.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "fluid_loop_fixture.h"
#include "workcf.h"
#include "workchem.h"
#include "workjexd2.h"
#include "workjexi2.h"
#include "workjexi4.h"

namespace duvo::test {
namespace {

TEST(FluidStepKernels, RampsWindowsAndResidenceTime) {
  // FACD 0.5 on the first iteration: 0.99 at step 1, 0.75 at step 25, FACD from 50.
  struct Ramp {
    double facd;
    int iter, step;
    double expected;
  };
  for (const Ramp& c : {Ramp{0.5, 1, 1, 0.99}, Ramp{0.5, 1, 25, 0.75}, Ramp{0.5, 1, 50, 0.5}, Ramp{0.5, 1, 80, 0.5},
                        Ramp{0.5, 2, 1, 0.5}, Ramp{1.5, 1, 1, 1.5}})
    EXPECT_NEAR(facd_effective(c.facd, c.iter, c.step), c.expected, 1e-15) << c.iter << " " << c.step;

  // The recording window: the distance while ahead, about 2 s once passed.
  EXPECT_DOUBLE_EQ(record_window(3.0e-7), 3.0e-7);
  EXPECT_NEAR(record_window(-1.0e-7), 2.0, 1e-2);
  EXPECT_DOUBLE_EQ(record_window(0.0), 0.0);

  // Bias averaging: two periods when the span has them, else one (negative
  // below one period).
  const double F = 13.56e6;
  struct Bias {
    double periods, expected_periods;
  };
  for (const Bias& c : {Bias{0.5, -0.5}, Bias{0.995, -0.005}, Bias{1.5, 0.5}, Bias{1.995, -0.005}, Bias{2.5, 0.5}})
    EXPECT_NEAR(bias_average_start(c.periods / F, F) * F, c.expected_periods, 1e-9) << c.periods;

  // Residence time: the gas particles of the volume over the feed in
  // particles per second; no volume means no exchange, not a NaN.
  const double gas = (0.01 / 760.0) * 2.7e19 * 1000.0;
  EXPECT_NEAR(residence_time(100.0, 0.01f, 1000.0), gas / (100.0 * 4.07e17), 1e-6 * gas / 4.07e19);
  EXPECT_TRUE(std::isfinite(residence_time(100.0, 0.01f, 0.0)));
  EXPECT_TRUE(std::isfinite(residence_time(0.0, 0.0f, 0.0)));
}

TEST(FluidStepKernels, HistoryIntervalKeepsRecordsWithin40000) {
  struct Case {
    int iterations;
    double dtkin, fmax;
  };
  for (const Case& c : {Case{100, 1.0e-3, 13.56e6}, Case{2000, 1.0e-4, 0.0}, Case{10, 1.0e-6, 2.0e6}}) {
    const double dt = print_interval(c.iterations, c.dtkin, c.fmax);
    const double records = c.iterations * std::floor(c.dtkin / dt);
    EXPECT_LE(records, 40000.0) << c.iterations;
    if (c.fmax > 0.0 && records < 39000.0) {
      EXPECT_LE(dt, 1.0 / (40.0 * c.fmax) * (1 + 1e-12));
    }
  }
  // A short run keeps one record per thousandth of the run.
  EXPECT_DOUBLE_EQ(print_interval(10, 1.0e-6, 0.0), 1.0e-8);
}

TEST(FluidStepControl, DielectricAndCourantLimitsFollowTheirClosedForms) {
  // No charge with density: the dielectric limit is eps0 / (e x 1e-30).
  fluid_fixture(0.0, 3.0e14);
  int ITREC = 1, IHIT = 0;
  workcfloop.NSTEPKIN = 1;
  calcdt(ITREC, IHIT, 1.0, 1);
  EXPECT_NEAR(workkind3.DTDIEL, 8.85e-14 / 1.6e-49, 1e-6 * 8.85e-14 / 1.6e-49);
  EXPECT_DOUBLE_EQ(workkind3.DTSTEP, workjexd2.DTKINMAX);

  // Electrons of 1e10 cm^-3 with a mobility of 1e6 cm^2/(V s): the
  // dielectric relaxation time eps0 / (e n mu).
  fluid_fixture(1.0e10);
  for (int j = 0; j <= kNz + 1; ++j)
    for (int i = 0; i <= kNr + 1; ++i) {
      workchemr1.XMOBR(i, j, 1) = 1.0e6f;
      workchemr1.XMOBZ(i, j, 1) = 1.0e6f;
    }
  workcfloop.NSTEPKIN = 60;
  calcdt(ITREC, IHIT, 1.0, 1);
  const double tau_d = 8.85e-14 / (1.6e-19 * 1.0e10 * 1.0e6);
  EXPECT_NEAR(workkind3.DTDIEL, tau_d, 1e-6 * tau_d);
  EXPECT_NEAR(workkind3.DTSTEP, tau_d, 1e-6 * tau_d);
  // In the ambipolar window the dielectric limit is lifted by 1e10.
  workkini1.IAMBI_ON = 1;
  workjexd2.DTAMBIMAX = 1.0e-9;
  calcdt(ITREC, IHIT, 1.0, 1);
  EXPECT_NEAR(workkind3.DTDIEL, 1.0e10 * tau_d, 1e-6 * 1.0e10 * tau_d);

  // Ions drifting at 1e5 cm/s through cells of 0.5 cm: half a cell crossing,
  // 0.25 cm / 1e5 cm/s.
  fluid_fixture(1.0e10);
  workjexd2.DTKINMAX = 1.0e-3;
  const double v = 1.0e5;
  for (int j = 0; j <= kNz + 1; ++j)
    for (int i = 0; i <= kNr + 1; ++i) workfluidcircuit.FLUXR(i, j, 3) = 1.0e10 * v;
  workcfloop.NSTEPKIN = 60;
  calcdt(ITREC, IHIT, 1.0, 1);
  EXPECT_NEAR(workkind3.DTCOUR, 0.25 / v, 1e-6 * 0.25 / v);
  EXPECT_NEAR(courant_term(0, 0, 1, 1, 0.25f, 1.0e10 * v, 1.0e10, 1.0e10), 0.25 / v, 1e-6 * 0.25 / v);
  // A face between two material nodes never limits the step.
  EXPECT_GT(courant_term(1, 1, 0, 0, 0.25f, 1.0e30, 1.0, 1.0), 1.0);
}

// The faces the Courant limit passes over: wherever the test says a face's
// term is at least 1, the term is at least 1 or not a number for every flux
// and plasma flag; it says so for a face between two material nodes of
// positive densities, and not where the densities sum to zero or below, the
// half spacing is negative, or a node is not material.
TEST(FluidStepKernels, CourantFacesPassedOverCannotLimitTheStep) {
  struct Face {
    int m0, m1;
    float half;
    double n0, n1;
    bool passed;
  };
  const double nan = std::nan("");
  const Face faces[] = {{1, 1, 0.25f, 1.0e10, 1.0e10, true},   {1, 1, 0.25f, 0.0, 0.0, true},
                        {1, 1, 0.25f, 0.0, -1.0e-10, false},   {1, 1, 0.25f, 3.0e8, -5.0e8, false},
                        {1, 1, 0.25f, -1.0e-30, 1.0e-30, true}, {1, 1, -0.25f, 1.0e10, 1.0e10, false},
                        {1, 1, 0.0f, 1.0e10, 1.0e10, true},     {1, 1, 0.25f, nan, 1.0e10, true},
                        {2, 1, 0.25f, 1.0e10, 1.0e10, true},    {0, 1, 0.25f, 1.0e10, 1.0e10, false},
                        {1, 0, 0.25f, 1.0e10, 1.0e10, false},   {0, 0, 0.25f, 1.0e10, 1.0e10, false}};
  const double fluxes[] = {0.0, 1.0e15, -1.0e15, 1.0e300, -1.0e300, 1.0e-300, nan};
  for (const Face& f : faces) {
    SCOPED_TRACE(testing::Message() << f.m0 << " " << f.m1 << " " << f.half << " " << f.n0 << " " << f.n1);
    EXPECT_EQ(courant_term_at_least_one(f.m0, f.m1, f.half, f.n0, f.n1), f.passed);
    if (!f.passed) continue;
    for (double flux : fluxes)
      for (int p0 = 0; p0 <= 1; ++p0)
        for (int p1 = 0; p1 <= 1; ++p1) {
          const double t = courant_term(f.m0, f.m1, p0, p1, f.half, flux, f.n0, f.n1);
          EXPECT_FALSE(t < 1.0) << "flux " << flux << " plasma " << p0 << p1 << ": " << t;
        }
  }
}

// A face between two material nodes whose densities sum below zero limits
// the step (to a negative term) as its own term says, at the start and at
// the end of a row, where the limit passes over the material faces it can;
// a face test that took the density of another neighbour would pass it
// over. (Every other face of these nodes sums above zero.)
TEST(FluidStepControl, MaterialFaceOfNegativeDensitiesStillLimitsTheStep) {
  for (int first : {1, kNr - 1}) {
    SCOPED_TRACE(first);
    fluid_fixture(1.0e10);
    workjexd2.DTKINMAX = 1.0e-3;
    for (const auto& [i, j] : {std::pair{first, 2}, std::pair{first + 1, 2}, std::pair{first, 3}}) {
      workkini1.ISOLID(i, j) = 1;
      workjexi1.IPLASMA(i, j) = 0;
    }
    workchemd3.DENPREV(first, 2, 3) = 1.0e8;
    workchemd3.DENPREV(first + 1, 2, 3) = -5.0e9;
    int ITREC = 1, IHIT = 0;
    workcfloop.NSTEPKIN = 60;
    calcdt(ITREC, IHIT, 1.0, 1);
    const double term = courant_term(1, 1, 0, 0, 0.25f, workfluidcircuit.FLUXR(first, 2, 3), 1.0e8, -5.0e9);
    EXPECT_LT(term, -1.0e28);  // 1 + 0.25 / (1e-20 / (1e8 + 1e-10 - 5e9))
    EXPECT_EQ(workkind3.DTCOUR, term);
  }
}

TEST(FluidStepControl, AttemptFactorFloorRampsAndRecordTimes) {
  // The attempt factor scales the limit, and the floor too when it binds.
  fluid_fixture(0.0);
  int ITREC = 1, IHIT = 0;
  workcfloop.NSTEPKIN = 60;
  calcdt(ITREC, IHIT, 1.0 / 16.0, 5);
  EXPECT_DOUBLE_EQ(workkind3.DTSTEP, workjexd2.DTKINMAX / 16.0);
  workkind3.DTFLOOR = 4.0e-9;
  calcdt(ITREC, IHIT, 1.0 / 16.0, 5);
  EXPECT_DOUBLE_EQ(workkind3.DTSTEP, 4.0e-9 / 16.0);

  // A static magnetic field: the first step of a cycle is DTKINMAX / 50.
  fluid_fixture(0.0);
  workjexi2.IBFIELD = 1;
  workcfloop.NSTEPKIN = 1;
  calcdt(ITREC, IHIT, 1.0, 1);
  EXPECT_NEAR(workkind3.DTSTEP, workjexd2.DTKINMAX / 50.0, 1e-9 * workjexd2.DTKINMAX);

  // Record times: a step passing TREC(ITREC) is flagged only after the
  // first 50 steps of the cycle, and advances the index.
  fluid_fixture(0.0);
  workjexi4.IRECFIELDS = 1;
  workkind3.TREC(1) = 0.5e-9;
  workkind3.TREC(2) = 5.0e-9;
  workjexi2.ITRF = 10;
  ITREC = 1;
  IHIT = 0;
  workcfloop.NSTEPKIN = 50;
  calcdt(ITREC, IHIT, 1.0, 1);
  EXPECT_EQ(ITREC, 1);
  EXPECT_EQ(workcfloop.IRECORD, 0);
  workcfloop.NSTEPKIN = 51;
  calcdt(ITREC, IHIT, 1.0, 1);
  EXPECT_EQ(ITREC, 2);
  EXPECT_EQ(IHIT, 1);
  EXPECT_EQ(workcfloop.IRECORD, 1);
}

TEST(FluidStepControl, NeutralOnlyStepIsAFractionOfTheRfPeriod) {
  // 13.56 MHz and RFFAC 100 without rf bias: (1/f)/100, about 7.4e-10 s.
  fluid_fixture(0.0);
  workjexd2.DTKINMAX = 1.0e-6;
  int ITREC = 1;
  calcdt_inoplasma(ITREC);
  EXPECT_LE(workkind3.DTSTEP, 7.4e-10);
  EXPECT_NEAR(workkind3.DTSTEP, 1.0 / 13.56e6 / 100.0, 1e-20);
  // The floor applies, without an attempt factor.
  workkind3.DTFLOOR = 1.0e-9;
  calcdt_inoplasma(ITREC);
  EXPECT_DOUBLE_EQ(workkind3.DTSTEP, 1.0e-9);
}

}  // namespace
}  // namespace duvo::test
