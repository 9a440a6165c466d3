// The time averages of one fluid call at the walls and at the boundary
// points: sheath values and the full-wave phase store, boundary currents,
// sheath heating, wafer fluxes, the electron temperature and collision
// frequency, the coil electrode current and impedance, the sheath-width
// factor, the electrode powers and the field file; the low-frequency cycle's
// set-up and samples; the source-rate snapshots of the record window and the
// sputtered flux density at the walls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <string>

#include "cf/coil_impedance.h"
#include "cf/fluid.h"
#include "chem/heavy_species.h"
#include "common/units.h"
#include "fluid_loop_fixture.h"
#include "work_freq_lf.h"
#include "work_maxwell.h"
#include "workchem.h"
#include "workchemsputter.h"
#include "workkin.h"
#include "workkinrates.h"
#include "workpcmc.h"
#include "workpulse.h"
#include "worksputter.h"
#include "worktarsel.h"
#include "workjexc1.h"
#include "workjexd1.h"
#include "workjexd2.h"
#include "workcf.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr5.h"
#include "workjexr6.h"
#include "workjexr7.h"
#include "workjexc8.h"
#include "workjexi10.h"
#include "workrad.h"
#include "workvok.h"

namespace duvo::test {
namespace {

constexpr double kEps0 = 8.85e-14;  // F/cm
constexpr double kE = 1.6e-19;      // C

// An rf-resolved call (iteration 2 of a run with rf from iteration 1) whose
// span is one rf period, so that every step lies in the averaging and the
// power windows.
void rf_call_fixture() {
  fluid_fixture(1.0e10, 3.0e14);
  workjexi2.IRIE = 1;
  workjexi2.ITER = 2;
  workjexi2.ITERATIONS = 3;
  workkind2.DTKIN = 1.0 / workjexd1.FREQ;
}

// Runs avequant over the n equal steps of the call; set(k, t) fills the
// state of step k (1-based) whose middle lies at time t.
template <class F>
void run_steps(int n, F set) {
  const double dt = workkind2.DTKIN / n;
  workkind3.TCALL = 0.0;
  workkind3.TAVESUM = 0.0;
  workkind3.TPOWSUM = 0.0;
  int itrec = 1;
  int iesonly = 0;
  int movies = 1;
  for (int k = 1; k <= n; ++k) {
    set(k, (k - 0.5) * dt);
    workkind3.DTSTEP = dt;
    workkind3.TCALL += dt;
    avequant(itrec, iesonly, movies);
  }
}

void end_of_call() {
  int iesonly = 0;
  cffinal(iesonly, 1, workjexr1.DENS);
}

// One boundary point p at node (i, j) on side s.
void boundary_point(int p, int i, int j, int s) {
  workjexi3.IPATHLOCSA = std::max(workjexi3.IPATHLOCSA, p);
  workjexi3.IPFLUXA(p, 1) = i;
  workjexi3.IPFLUXA(p, 2) = j;
  workjexi3.IPFLUXA(p, 3) = s;
}

TEST(FluidAverages, SheathValuesAverageToTheRampMidpointAndKeepTheirMaximum) {
  rf_call_fixture();
  workjexi2.ISHEATH = 1;
  boundary_point(1, 2, 1, 3);
  boundary_point(2, 4, 5, 4);
  const double T = workkind2.DTKIN;
  const int n = 16;
  // A voltage ramp from 5 V rising 40 V over the call, sampled at the step
  // middles, and a constant thickness.
  run_steps(n, [&](int, double t) {
    for (int p = 1; p <= 2; ++p) {
      workcfcharged.VSHDROP(p) = 5.0 * p + 40.0 * t / T;
      workcfcharged.SHTHICK(p) = 0.02 * p;
    }
  });
  end_of_call();
  for (int p = 1; p <= 2; ++p) {
    SCOPED_TRACE(p);
    EXPECT_NEAR(workcffields.VSHEATHAVE(p, 1), 5.0 * p + 20.0, 1e-5 * 25.0);
    EXPECT_NEAR(workcffields.VSHEATHAVE(p, 2), 0.02 * p, 1e-6);
    EXPECT_FLOAT_EQ(workcffields.VSHEATHMAX(p, 1), static_cast<float>(5.0 * p + 40.0 * (n - 0.5) / n));
    EXPECT_FLOAT_EQ(workcffields.VSHEATHMAX(p, 2), static_cast<float>(0.02 * p));
    // The window average is what the ambipolar set-up keeps of the sheath.
    EXPECT_EQ(workkinfluidin.VSHSUM(p), workcffields.VSHEATHAVE(p, 1));
  }
  // The ambipolar set-up keeps them outside its own averaging mode.
  workjexi3.NBNDPT = 2;
  workjexi2.IRIE = 0;
  ambipolar();
  for (int p = 1; p <= 2; ++p) EXPECT_EQ(workkinkept.VSHLAST(p), workcffields.VSHEATHAVE(p, 1)) << p;
  // The output's sheath tables: the same maxima and means, and the mean
  // thickness over the axial spacing at each point's node.
  const Workcffields& f = workcffields;
  const int node[2][2] = {{2, 1}, {4, 5}};
  for (int p = 1; p <= 2; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(f.SPOTMAX(p), workcffields.VSHEATHMAX(p, 1));
    EXPECT_EQ(f.STHKMAX(p), workcffields.VSHEATHMAX(p, 2));
    EXPECT_EQ(f.SPOTAVE(p), workcffields.VSHEATHAVE(p, 1));
    EXPECT_EQ(f.STHKAVE(p), workcffields.VSHEATHAVE(p, 2));
    EXPECT_EQ(f.POWSHEATH(p), workcffields.ESHEATH(p));
    const int i = node[p - 1][0], j = node[p - 1][1];
    EXPECT_NEAR(f.SDXMESH(i, j), 0.02 * p / workjexr2.DZC(j), 1e-5 * 0.02 * p / workjexr2.DZC(j));
  }

  // Without the sheath model nothing is gathered.
  rf_call_fixture();
  boundary_point(1, 2, 1, 3);
  run_steps(4, [](int, double) { workcfcharged.VSHDROP(1) = 7.0; });
  end_of_call();
  EXPECT_EQ(workcffields.VSHEATHAVE(1, 1), 0.0f);
  EXPECT_EQ(workcffields.VSHEATHMAX(1, 1), 0.0f);
}

// Without the rf-bias mode the sheath is not resolved in phase: the first
// phase slot holds the call's mean drop and thickness, the sheath the
// electron Monte Carlo turns its electrons back from (left at 0, every
// electron reaching a wall was absorbed and the plasma lost its electrons
// some ten times faster than its ions). In the rf-bias mode the slots keep
// their phases.
TEST(FluidAverages, SteadySheathFillsTheFirstPhaseSlot) {
  for (const int irie : {0, 1}) {
    SCOPED_TRACE(irie);
    rf_call_fixture();
    workjexi2.IRIE = irie;
    workjexi2.ISHEATH = 1;
    boundary_point(1, 2, 1, 3);
    boundary_point(2, 4, 5, 4);
    run_steps(8, [](int, double) {
      for (int p = 1; p <= 2; ++p) {
        workcfcharged.VSHDROP(p) = 11.0 * p;
        workcfcharged.SHTHICK(p) = 0.04 * p;
      }
    });
    end_of_call();
    for (int p = 1; p <= 2; ++p) {
      EXPECT_FLOAT_EQ(workcffields.SHEATHPOTW(p, 1), irie == 0 ? 11.0f * p : 0.0f) << p;
      EXPECT_NEAR(workcffields.SHEATHTHKW(p, 1), irie == 0 ? 0.04 * p : 0.0, 1e-7) << p;
    }
  }
}

TEST(FluidAverages, PhaseSlotsHoldTheSheathValuesOfTheirRecordTime) {
  rf_call_fixture();
  workjexi2.ISHEATH = 1;
  boundary_point(1, 2, 1, 3);
  boundary_point(2, 5, 1, 3);
  workcfcharged.VSHDROP(2) = 17.5;
  workcfcharged.SHTHICK(2) = 0.03;
  workkind3.DTSTEP = workkind3.TCALL = 1.0e-9;
  int iesonly = 0;
  int movies = 1;
  int itrec = 3;  // advanced past record time 2 by the step control
  avequant(itrec, iesonly, movies);  // not a record time
  EXPECT_EQ(workcffields.SHEATHPOTW(2, 2), 0.0f);
  workcfloop.IRECORD = 1;
  avequant(itrec, iesonly, movies);
  EXPECT_EQ(workcffields.SHEATHPOTW(2, 2), 17.5f);
  EXPECT_EQ(workcffields.QSHPHASE(2, 2), 0.03f);
  EXPECT_EQ(workcffields.SHEATHTHKW(2, 2), 0.03f);
  EXPECT_EQ(workcffields.SHEATHPOTW(2, 3), 0.0f);
}

// With the full-wave solver on, every record time of the last rf period keeps
// the wave's azimuthal field in its slot: eight slots of B0 sin(wt) give back
// the amplitude B0 by their discrete Fourier sum.
TEST(FluidAverages, FullWavePhaseSlotsHoldTheWaveAtTheirRecordTimes) {
  constexpr int kSlots = 8;
  constexpr double kB0 = 12.5;  // gauss
  for (int maxwell : {0, 1}) {
    rf_call_fixture();
    workkini1.IMAXWELL_ON = maxwell;
    workcfloop.IRECORD = 1;
    const double dt = workkind2.DTKIN / kSlots;
    int iesonly = 0;
    int movies = 1;
    for (int k = 1; k <= kSlots; ++k) {
      work_maxwelldp1.BTHETA_MAXWELL.fill(kB0 * std::sin(2.0 * std::numbers::pi * k / kSlots));
      workkind3.DTSTEP = dt;
      workkind3.TCALL = k * dt;
      int itrec = k + 1;  // the step control has advanced past record time k
      avequant(itrec, iesonly, movies);
    }
    std::complex<double> phasor;
    for (int k = 1; k <= kSlots; ++k)
      phasor += static_cast<double>(work_maxwellr1.BTHETAPHASE(4, 3, k)) *
                std::polar(2.0 / kSlots, -2.0 * std::numbers::pi * k / kSlots);
    EXPECT_NEAR(std::abs(phasor), maxwell == 1 ? kB0 : 0.0, 1e-5 * kB0) << "IMAXWELL_ON " << maxwell;
    EXPECT_EQ(work_maxwellr1.BTHETAPHASE(4, 3, kSlots + 1), 0.0f);
    reset_all_state();
  }
}

// The low-frequency cycle is sampled over the last low-frequency period of
// the run (with a margin of 0.1 %): the run lasts the first iteration's span,
// ITERATIONS - 2 ordinary spans and the last iteration's span.
TEST(LowFrequencyCycle, SamplingStartsOnePeriodBeforeTheEndOfTheRun) {
  struct Case {
    int irie;
    float first, last;  // DTPOSFIRST, DTPOSLAST (0: the default spans)
    double tf, tl;      // spans of the first and last iteration
  };
  constexpr double FREQ = 1.0e7, FREQ_LF = 2.0e5;
  const Case cases[] = {
      {2, 0.0f, 0.0f, 2.0 / FREQ, 10.0 / FREQ},
      {1, 0.0f, 0.0f, 4.0 / FREQ, 10.0 / FREQ},
      {-1, 3.0e-6f, 5.0e-6f, 3.0e-6, 5.0e-6},
  };
  for (const Case& c : cases) {
    reset_all_state();
    workjexi2.IFREQ_LF = 1;
    workjexi2.ITRF_LF = 10;
    workjexi2.ITERATIONS = 6;
    workjexi2.IRIE = c.irie;
    workjexr5.DTPOS = 1.0e-5f;
    workjexr5.DTPOSFIRST = c.first;
    workjexr5.DTPOSLAST = c.last;
    workjexd1.FREQ = FREQ;
    workjexd1.FREQ_LF = FREQ_LF;
    low_frequency_setup();
    const double end = c.tf + 4 * static_cast<double>(1.0e-5f) + c.tl;
    EXPECT_NEAR((end - work_freq_lf_dp.TLFSTART) * FREQ_LF, 1.001, 1e-6) << "IRIE " << c.irie;
    EXPECT_NEAR(work_freq_lf_dp.DTLFPHASE * FREQ_LF * 10, 1.0, 1e-12);
    EXPECT_EQ(work_freq_lf_dp.TLFNEXT, 0.0);
  }
  reset_all_state();
  low_frequency_setup();  // option off: the cycle never starts
  EXPECT_EQ(work_freq_lf_dp.TLFSTART, 1.0e30);
  EXPECT_EQ(work_freq_lf_dp.TLFNEXT, 1.0e30);
  EXPECT_EQ(work_freq_lf_dp.DTLFPHASE, 1.0e30);
}

// Steps of length u from the time 8u on, bins of 2u, four bins per period,
// sampling from 10u: the bins are entered at 10u, 12u, 14u, 16u and, the
// period over, bin 1 again at 18u; a constant source sums to S times the
// sampled time, so its low-frequency mean is S.
TEST(LowFrequencyCycle, BinsCycleOverThePeriodAndSourcesSumOverTheSampledTime) {
  rf_call_fixture();
  const double u = 1.0 / 1048576.0, S = 3.0e15;
  workjexi2.IFREQ_LF = 1;
  workjexi2.ITRF_LF = 4;
  work_freq_lf_dp.DTLFPHASE = 2 * u;
  work_freq_lf_dp.TLFSTART = 10 * u;
  workcfgas.TIMEKIN = 8 * u;
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i) workkinrates.SRC(i, j, 2) = S;
  const int expected_bin[] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 1};  // after step k
  int iesonly = 0, movies = 1, itrec = 1;
  for (int k = 1; k <= 10; ++k) {
    workkind3.DTSTEP = u;
    workkind3.TCALL = k * u;
    workkind2.ER(3, 2) = 100.0 + k;  // the field of step k
    avequant(itrec, iesonly, movies);
    EXPECT_EQ(work_freq_lf_int.ILFPHASE, expected_bin[k]) << "step " << k;
  }
  EXPECT_EQ(work_freq_lf_int.ILFON, 1);
  EXPECT_DOUBLE_EQ(work_freq_lf_dp.TLFSUM, 9 * u);
  EXPECT_DOUBLE_EQ(work_freq_lf_dp.TLFNEXT, 20 * u);
  EXPECT_NEAR(work_freq_lf.SRCLF(3, 2, 2) / work_freq_lf_dp.TLFSUM, S, 1e-12 * S);
  // A bin keeps the field of the last time it was entered (bin 1: step 10).
  EXPECT_EQ(work_freq_lf.ERLF(3, 2, 1), 110.0f);
  if (ILFBINDIM >= 4) {
    EXPECT_EQ(work_freq_lf.ERLF(3, 2, 4), 108.0f);
  }
}

TEST(FluidAverages, ConstantFieldsAverageToThemselves) {
  rf_call_fixture();
  workjexi4.IVOK = -1;  // Boltzmann electron energy
  workjexi2.ITEVOK = 2;
  workjexi2.IWAFERMAT = 1;
  workjexi2.IMOM = 1;  // the ion momentum equation runs
  // Wafer points 2..4 of the boundary list, at nodes (2..4, 1).
  for (int p = 1; p <= 5; ++p) boundary_point(p, p, 1, 3);
  workjexi2.IWAFER_FIRST = 2;
  workjexi2.IWAFER_LAST = 4;
  run_steps(7, [](int, double) {
    for (int j = 0; j <= kNz + 1; ++j)
      for (int i = 0; i <= kNr + 1; ++i) {
        vok_electron_temperature.TEFL(i, j) = 2.0 + 0.25 * i;
        workchemd3.COLFREQ_SP(i, j, 1) = 1.0e9 * j;
        for (int k = 1; k <= 3; ++k) {
          workfluidcircuit.FLUXZ(i, j, k) = -1.0e15 * k * i;
          workglobal.FLUXZH(i, j, k) = -3.0e15 * k * i;
          workkinneutral.FLUXZTH(i, j, k) = 5.0e14 * k;
        }
      }
  });
  end_of_call();
  for (int j = 1; j <= kNz; ++j)
    for (int i = 1; i <= kNr; ++i) {
      EXPECT_NEAR(workcfdiag.TEFLAVE(i, j), 2.0 + 0.25 * i, 1e-12);
      if (i < kNr && j < kNz) {
        EXPECT_NEAR(workkind1.COLFEAVE(i, j), 1.0e9 * j, 1e-3 * j);
      }
    }
  for (int m = 1; m <= 3; ++m) {
    const int i = m + 1;
    SCOPED_TRACE(m);
    // Electrons: their flux; the neutral: its fluid flux plus its wall flux;
    // the ion: the mean of its fluxes at the start and the end of the step.
    EXPECT_NEAR(workchemr2.WFLUXAVE(m, 1), -1.0e15 * i, 1e-6 * 1.0e15 * i);
    EXPECT_NEAR(workchemr2.WFLUXAVE(m, 2), -2.0e15 * i + 1.0e15, 1e-6 * 2.0e15 * i);
    EXPECT_NEAR(workchemr2.WFLUXAVE(m, 3), -6.0e15 * i, 1e-6 * 6.0e15 * i);
  }
  EXPECT_EQ(workchemr2.WFLUXAVE(4, 1), 0.0f);  // beyond the last wafer point

  // Without the ion momentum equation an ion adds its flux alone.
  EXPECT_EQ(wafer_weights(1, false, false).b, 0.0);
  EXPECT_EQ(wafer_weights(1, false, false).a, 1.0);
  EXPECT_EQ(wafer_weights(-1, true, true).a, 1.0);
  EXPECT_EQ(wafer_weights(-1, true, true).b, 0.0);
}

// A uniform current in a uniform axial field, in an electrostatic call: the
// end of the call leaves the net current density J = e (G_ion - G_e) (what
// the plots show as JZ-NET) and the electrons' Joule heating -e G_e E (what
// the plots show as POW-DC-E and the electron energy takes without rf).
TEST(FluidAverages, UniformCurrentLeavesItsNetCurrentAndJouleHeating) {
  fluid_fixture(1.0e10, 3.0e14);
  workjexi2.IRIE = 0;
  workjexi2.ITER = 2;
  workjexi2.ITERATIONS = 3;
  constexpr double E = 10.0, Ge = -1.0e15, Gi = 2.0e14;  // V/cm, cm^-2 s^-1
  run_steps(10, [](int, double) {
    for (int j = 0; j <= kNz + 1; ++j)
      for (int i = 0; i <= kNr + 1; ++i) {
        workkind2.EZ(i, j) = E;
        workkind2.ER(i, j) = 0.0;
        for (int k = 1; k <= 3; ++k) workfluidcircuit.FLUXR(i, j, k) = 0.0;
        workfluidcircuit.FLUXZ(i, j, 1) = Ge;
        workfluidcircuit.FLUXZ(i, j, 2) = 0.0;
        workfluidcircuit.FLUXZ(i, j, 3) = Gi;
      }
  });
  int iesonly = 1;
  cffinal(iesonly, 1, workjexr1.DENS);
  const double J = kE * (Gi - Ge);
  const double heating = -kE * Ge * E;
  for (int j = 2; j < kNz; ++j)
    for (int i = 2; i < kNr; ++i) {
      SCOPED_TRACE(testing::Message() << i << "," << j);
      EXPECT_NEAR(workglobal.JZAVE(i, j), J, 1e-5 * J);
      EXPECT_NEAR(workglobal.JRAVE(i, j), 0.0, 1e-12);
      if (workjexi1.IPLASMA(i, j) == 1) {
        EXPECT_NEAR(workglobal.PESAVE(i, j), heating, 1e-5 * heating);
      }
    }
}

// An rf call: a uniform axial field E0 sin(wt) drives the electrons and the
// ions in phase with it. Over the last rf period the field gives the
// electrons -e Ge E and the ions e Gi E, whose means are half the products
// of the amplitudes; the end of the call leaves them as the electrons' and
// the ions' power densities of the rf power window (the plots' POW-RF-E,
// and POW-RF the sum: the mean Joule heating J.E).
TEST(FluidAverages, RfCallLeavesTheMeanPowerOfTheFieldInEachChargeClass) {
  rf_call_fixture();
  constexpr double E0 = 20.0, Ge0 = -4.0e15, Gi0 = 3.0e14;  // V/cm, cm^-2 s^-1
  const double w = 2.0 * std::numbers::pi * workjexd1.FREQ;
  run_steps(40, [&](int, double t) {
    const double s = std::sin(w * t);
    for (int j = 0; j <= kNz + 1; ++j)
      for (int i = 0; i <= kNr + 1; ++i) {
        workkind2.EZ(i, j) = E0 * s;
        workkind2.ER(i, j) = 0.0;
        for (int k = 1; k <= 3; ++k) workfluidcircuit.FLUXR(i, j, k) = workfluidcircuit.FLUXZ(i, j, k) = 0.0;
        workfluidcircuit.FLUXZ(i, j, 1) = Ge0 * s;
        workfluidcircuit.FLUXZ(i, j, 3) = Gi0 * s;
      }
  });
  end_of_call();
  const double electrons = -kE * Ge0 * E0 / 2.0, ions = kE * Gi0 * E0 / 2.0;
  for (int j = 2; j < kNz; ++j)
    for (int i = 2; i < kNr; ++i) {
      SCOPED_TRACE(testing::Message() << i << "," << j);
      EXPECT_NEAR(workcfdiag.PEJEAVE(i, j), electrons, 1e-6 * electrons);
      EXPECT_NEAR(workglobal.PIAVE(i, j), ions, 1e-6 * ions);
    }
}

TEST(FluidAverages, BoundaryConductionIsTheChargeReachingTheWall) {
  struct Case {
    int side;
    double ion, electron;  // flux along +r (sides 1, 2) or +z (3, 4)
    double charge;         // net charge flux into the wall (cm^-2 s^-1)
  };
  // Sides 1 and 3 face -r and -z (the wall lies below), 2 and 4 face +r
  // and +z. A flux away from the wall brings no charge to it.
  const Case cases[] = {
      {2, 3.0e15, 1.0e15, 2.0e15},  {1, -3.0e15, 1.0e15, 3.0e15},  {4, 2.0e15, 2.0e15, 0.0},
      {3, 4.0e15, -1.0e15, -1.0e15}, {3, -4.0e15, -1.0e15, 3.0e15}, {4, -4.0e15, -1.0e15, 0.0},
  };
  const double dt = 1.0e-11;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    fluid_fixture();
    const bool radial = c.side <= 2;
    auto& G = radial ? workfluidcircuit.FLUXR : workfluidcircuit.FLUXZ;
    G(3, 2, 3) = c.ion;
    G(3, 2, 1) = c.electron;
    G(3, 2, 2) = 7.0e18;  // the neutral carries no charge
    const BoundaryCurrent b = boundary_current(c.side, 3, 2, 3, dt);
    EXPECT_NEAR(b.conduction, kE * c.charge * dt, 1e-6 * kE * 4.0e15 * dt);
    EXPECT_NEAR(b.total, b.conduction, 1e-30);
    EXPECT_EQ(b.displacement, 0.0);
  }

  // The displacement change: eps0 times the field change pointing into the
  // wall, divided by the sheath-width factor in the total.
  fluid_fixture();
  workkind2.EZ(3, 2) = 250.0;
  workglobal.EZFACE_OLD(3, 2) = 50.0;
  workcffields.DFACE(3, 2) = 0.5f;
  const BoundaryCurrent up = boundary_current(4, 3, 2, 3, dt);
  const BoundaryCurrent down = boundary_current(3, 3, 2, 3, dt);
  EXPECT_NEAR(up.displacement, kEps0 * 200.0, 1e-6 * kEps0 * 200.0);
  EXPECT_NEAR(down.displacement, -kEps0 * 200.0, 1e-6 * kEps0 * 200.0);
  EXPECT_NEAR(up.displacement_scaled, 2.0 * kEps0 * 200.0, 1e-6 * kEps0 * 400.0);
  EXPECT_NEAR(up.total, up.displacement_scaled, 1e-6 * kEps0 * 400.0);
}

TEST(FluidAverages, DisplacementCurrentAmplitudeIsEps0OmegaE) {
  // A sinusoidal field E0 sin(wt) at a wall over one rf period, with equal
  // ion and electron fluxes into the wall (no net conduction): the current
  // amplitudes after the call are eps0 w E0.
  rf_call_fixture();
  boundary_point(1, 3, 5, 4);
  boundary_point(2, 1, 3, 1);
  const double E0 = 300.0;
  const double w = 2.0 * std::numbers::pi * workjexd1.FREQ;
  const int n = 40;
  const double dt = workkind2.DTKIN / n;
  run_steps(n, [&](int k, double) {
    workglobal.EZFACE_OLD(3, 5) = workkind2.EZ(3, 5);
    workglobal.ERFACE_OLD(1, 3) = workkind2.ER(1, 3);
    workkind2.EZ(3, 5) = E0 * std::sin(w * k * dt);
    workkind2.ER(1, 3) = -E0 * std::sin(w * k * dt);
    workfluidcircuit.FLUXZ(3, 5, 1) = workfluidcircuit.FLUXZ(3, 5, 3) = 1.0e16;
    workfluidcircuit.FLUXR(1, 3, 1) = workfluidcircuit.FLUXR(1, 3, 3) = -1.0e16;
  });
  end_of_call();
  const double amplitude = kEps0 * w * E0;
  for (int p = 1; p <= 2; ++p) {
    SCOPED_TRACE(p);
    EXPECT_NEAR(workcffields.DISPAVE(p, 1), amplitude, 1e-5 * amplitude);
    EXPECT_NEAR(workcffields.DISPAVE(p, 2), amplitude, 1e-5 * amplitude);
    EXPECT_NEAR(workcffields.ITOTAVE(p), amplitude, 1e-5 * amplitude);
    // Zero but for the rounding of the single-precision charge sum.
    EXPECT_LT(workcffields.ICONDAVE(p), 1e-6 * amplitude);
  }
}

// A coil with one exposed face on each side, as the field solve's coil
// boundary lists them: the current into it is the displacement current
// eps0 eps A dE/dt through a dielectric of permittivity eps plus the
// conduction current A J, J = eps0 X, whatever the permittivity
// (parallel-plate capacitor), each times the face's share f (1/2 at a
// corner of the coil's cross-section). Over one rf period of E0 sin(wt) the
// displacement amplitude is f eps0 eps A w E0.
TEST(FluidAverages, CoilElectrodeCurrentIsDisplacementPlusConduction) {
  constexpr int kSteps = 80;
  constexpr float kEps = 4.0f;
  const double E0 = 250.0, X = 3.0e9, V0 = 120.0;  // V/cm, V/(cm s), V
  struct Face {
    int side, i, j;
    float area, share;
  };
  // Sides 1 and 3: the coil lies at +r/+z of the face; 2 and 4: at -r/-z.
  const Face faces[] = {{1, 2, 3, 0.8f, 0.5f}, {2, 5, 3, 0.5f, 1.0f}, {3, 3, 2, 0.3f, 1.0f}, {4, 3, 6, 0.6f, 0.5f}};
  for (const Face& f : faces) {
    rf_call_fixture();
    Workjexi2& i2 = workjexi2;
    i2.IRIE = -1;
    workjexi4.ICIRCUIT = 1;
    i2.ICOILS = 1;
    const double into = f.side == 1 || f.side == 3 ? 1.0 : -1.0;  // +r/+z points into the coil
    worktarseli1.NCOILBND(1, f.side) = 1;
    worktarseli1.ICOILBND(1, 1, 1, f.side) = f.i;
    worktarseli1.ICOILBND(1, 2, 1, f.side) = f.j;
    worktarselr2.CAPCOILBND(1, 1, f.side) = static_cast<float>(into * f.share * f.area * 4.425e-14 * 2.0 * kEps);
    workjexr7.EPSRM.fill(kEps);
    workjexd1.VRFCOIL(1) = V0;
    workjexd1.FREQC(1) = workjexd1.FREQ;
    workjexd1.PHASEC(1) = 0.25;  // a cosine
    const bool radial = f.side <= 2;
    auto& E = radial ? workkind2.ER : workkind2.EZ;
    auto& Eold = radial ? workglobal.ERFACE_OLD : workglobal.EZFACE_OLD;
    auto& C = radial ? workpotential.QFLUXR : workpotential.QFLUXZ;
    const double w = 2.0 * std::numbers::pi * workjexd1.FREQ, dt = workkind2.DTKIN / kSteps;
    workcfloop.IRECORD = 1;
    int iesonly = 0, movies = 1;
    E(f.i, f.j) = 0.0;
    const double scale = f.share * kEps0 * f.area;
    for (int k = 1; k <= kSteps; ++k) {
      Eold(f.i, f.j) = E(f.i, f.j);
      E(f.i, f.j) = E0 * std::sin(w * k * dt);
      C(f.i, f.j) = k <= kSteps / 2 ? 0.0 : X;  // conduction in the second half only
      workkind3.DTSTEP = dt;
      workkind3.TCALL = k * dt;
      int itrec = k + 1;  // the step control has advanced past record time k
      avequant(itrec, iesonly, movies);
      SCOPED_TRACE("side " + std::to_string(f.side) + " step " + std::to_string(k));
      const double disp = into * scale * kEps * (E(f.i, f.j) - Eold(f.i, f.j)) / dt;
      const double cond = k <= kSteps / 2 ? 0.0 : into * scale * X;
      EXPECT_NEAR(workkind3.ICOILPHASE(1, k), disp + cond, 1e-5 * scale * kEps * w * E0);
      EXPECT_DOUBLE_EQ(workkind3.TPHASECOIL(k), k * dt);
      EXPECT_NEAR(workkind3.VCOILPHASE(1, k), V0 * std::cos(w * k * dt), 1e-5 * V0);
    }
    end_of_call();
    // sqrt(2 <I^2>) of the sampled sine; the backward difference shortens it
    // by (w dt)^2 / 24, 0.03 % at 80 steps.
    const double amplitude = scale * kEps * w * E0;
    EXPECT_NEAR(workkind3.COILDISPAVE(1), amplitude, 1e-3 * amplitude) << "side " << f.side;
    reset_all_state();
  }
}

TEST(FluidAverages, SheathHeatingIsTheCurrentThroughTheSheathLessItsStoredEnergy) {
  const double a = 1.0e-11 * kEps0;
  // A current density j = X eps0 into the wall through V gives j V dt;
  // mirrored sides with mirrored currents take the same energy.
  const double X = 2.0e8;
  const double V = 30.0;
  for (const auto& [side, x] : {std::pair{1, -X}, std::pair{2, X}, std::pair{3, -X}, std::pair{4, X}})
    EXPECT_NEAR(sheath_energy_per_area(side, x, a, V, 0.0), X * kEps0 * 1.0e-11 * V, 1e-12 * X * a * V) << side;
  // A growing wall field stores eps0 dE V in the sheath.
  EXPECT_NEAR(sheath_energy_per_area(4, 0.0, a, V, 5.0), -kEps0 * 5.0 * V, 1e-12);

  // Over a call: an axial point heats the node beside it by E / dz; the
  // energy per area becomes a power per area at the end of the call.
  rf_call_fixture();
  workjexi2.ISHEATH = 1;
  boundary_point(1, 2, 4, 4);
  run_steps(8, [&](int, double) {
    workpotential.QFLUXZ(2, 4) = X;
    workcfcharged.VSHDROP(1) = V;
  });
  const double energy = X * kEps0 * workkind2.DTKIN * V;
  EXPECT_NEAR(workcfdiag.PEAVE(2, 4) * workjexr2.DZC(4), energy, 1e-9 * energy);
  end_of_call();
  EXPECT_NEAR(workcffields.ESHEATH(1), X * kEps0 * V, 1e-9 * X * kEps0 * V);
  EXPECT_NEAR(workcfdiag.PEAVE(2, 4), X * kEps0 * V / workjexr2.DZC(4), 1e-9 * X * kEps0 * V / 0.5);
}

// Over the record window (iterations 2 to 4) the end of each call keeps the
// source rate of the plasma species that feeds the Monte Carlo species (found
// by name) as one snapshot per iteration, as many as the build keeps (three
// with the pulsed statistics compiled in, one otherwise).
// A fluid call recording source snapshots over iterations 2 to 4, with one
// Monte Carlo species (when pcmc is 1).
void record_window_fixture(int pcmc) {
  rf_call_fixture();
  Workjexi2& i2 = workjexi2;
  i2.ITERREC_ON = 1;
  i2.ITERREC = 2;
  i2.IRECEND = 4;
  i2.ITERATIONS = 5;
  i2.IPCMC_DXNPULSE = 1;
  i2.IPCMC = pcmc;
  i2.IPCMCSPEC = 1;
}

TEST(FluidEndOfCall, RecordWindowKeepsASourceSnapshotPerIteration) {
  const float src[] = {1.0e15f, 2.0e15f, 6.0e15f};  // iterations 2, 3, 4
  const int kept = std::min(3, NPULSEDIM);
  for (int pcmc : {1, 0}) {
    record_window_fixture(pcmc);
    Workjexi2& i2 = workjexi2;
    workjexc1.SPNAME(2) = "AR+";
    workjexc1.CPCMCSPEC(1) = "AR+";
    workpulse.DXNPULSE(3, 2, 1, 1) = 99.0f;  // a leftover of an earlier window
    for (int it = 2; it <= 4; ++it) {
      i2.ITER = it;
      workkinrates.SRC(3, 2, 2) = src[it - 2];
      end_of_call();
    }
    if (pcmc == 1) {
      EXPECT_EQ(workpcmci1.PCMCMAP(1), 2);
      EXPECT_EQ(workpulse.NPULSE_SNAP, kept);
      for (int l = 1; l <= kept; ++l) EXPECT_EQ(workpulse.DXNPULSE(3, 2, l, 1), src[l - 1]) << l;
    } else {  // without the Monte Carlo the window is only cleared
      EXPECT_EQ(workpulse.NPULSE_SNAP, 0);
      EXPECT_EQ(workpulse.DXNPULSE(3, 2, 1, 1), 0.0f);
    }
    reset_all_state();
  }
}

// A Monte Carlo species that is the photon species of a radiating transition
// is fed by the extra source field NSPEC + 1: the record window links it
// there, and its snapshots are that field's.
TEST(FluidEndOfCall, PhotonSpeciesOfATransitionIsFedByTheExtraField) {
  record_window_fixture(1);
  workjexi10.IRADTRANS = 1;
  workjexi10.IHVTRANSITION = 1;
  workjexc8.CHVTRANS(1) = "HVAR";
  workjexc1.CPCMCSPEC(1) = "HVAR";
  const int nspec = workjexi4.ISNUM;
  workjexi2.ITER = 2;
  workkinrates.SRC(3, 2, nspec + 1) = 4.0e14;
  end_of_call();
  EXPECT_EQ(workpcmci1.PCMCMAP(1), nspec + 1);
  EXPECT_EQ(workrad.IPCMC_RAD(1), 1);
  EXPECT_EQ(workpulse.DXNPULSE(3, 2, 1, 1), static_cast<float>(4.0e14));
  reset_all_state();
}

// The sputtered flux density of a wall cell comes from the tally of the cell
// on the wall side of its boundary face: radial faces spread the cell's
// count T V over the circumference 2 pi r at the face, axial faces take T
// times the cell height. The tally of a pair is the source density of its
// atoms there (end-point density times face rate Y, unmasked); with in-flight
// excitation the per-species sources, summed. Every other cell holds a decoy
// that must not show.
TEST(FluidEndOfCall, SputteredFluxDensityReadsTheWallCellOfEachFace) {
  constexpr float kDecoy = 1.0e20f, Y = 0.25f;
  constexpr double kPi = 3.14159265358979;
  struct Case {
    int side, i, j;       // boundary point
    int wi, wj;           // wall cell
    float T, V, r, dr, dz;
    double expected;      // per unit tally weight
  };
  const Case cases[] = {
      {1, 2, 3, 2, 3, 4.0e12f, 0.6f, 1.5f, 1.0f, 0.5f, 4.0e12 * 0.6 / (2 * kPi * 2.0)},
      {2, 4, 3, 5, 3, 8.0e12f, 0.9f, 4.5f, 1.0f, 0.5f, 8.0e12 * 0.9 / (2 * kPi * 4.0)},
      {3, 3, 2, 3, 2, 2.0e12f, 0.3f, 2.5f, 1.0f, 0.5f, 2.0e12 * 0.5},
      {4, 3, 4, 3, 5, 6.0e12f, 0.3f, 2.5f, 1.0f, 0.2f, 6.0e12 * 0.2},
  };
  const int excited_species = std::min(2, ISPUTDIM);
  for (int excited : {0, 1}) {
    for (const Case& c : cases) {
      rf_call_fixture();
      workjexi2.ISPUTTER = 1;
      workjexi2.ISPUTSPECS = 1;
      workkini1.NSPUTLOC(1) = 1;
      workkini2.ISPUTEXC_ON = excited;
      workchemsputter.SPUTFLUX(1, 1) = Y;
      worksputter.SPUTDEP.fill(kDecoy);
      worksputter.SPUTDEX.fill(0.0f);
      for (int s = 1; s <= excited_species; ++s)
        for (int j = 1; j <= IMESHZDIM; ++j)
          for (int i = 1; i <= IMESHRDIM; ++i) worksputter.SPUTDEX(i, j, s) = kDecoy;
      worksputter.SPUTFLUXDEN(1, 1) = 7.0f;  // a stale value of the previous call
      boundary_point(1, c.i, c.j, c.side);
      worksputter.SPUTDEP(c.wi, c.wj, 1, 1) = c.T;
      worksputter.SPUTDEX(c.wi, c.wj, 1) = c.T;  // species add, no weight
      if (excited_species > 1) worksputter.SPUTDEX(c.wi, c.wj, 2) = -c.T;
      workjexr2.VOLC(c.wi, c.wj) = c.V;
      workjexr2.RNODE(c.wi) = c.r;
      workjexr2.DRC(c.wi) = c.dr;
      workjexr2.DZC(c.wj) = c.dz;
      end_of_call();
      const double expected = excited == 1 ? excited_species * c.expected : Y * c.expected;
      EXPECT_NEAR(worksputter.SPUTFLUXDEN(c.i, c.j), expected, 1e-5 * expected)
          << "side " << c.side << " excited " << excited;
      EXPECT_EQ(worksputter.SPUTFLUXDEN(1, 1), 0.0f);
      reset_all_state();
    }
  }
  // Without sputtering the field is left alone.
  rf_call_fixture();
  worksputter.SPUTFLUXDEN(1, 1) = 7.0f;
  end_of_call();
  EXPECT_EQ(worksputter.SPUTFLUXDEN(1, 1), 7.0f);
}

TEST(FluidEndOfCall, CoilImpedanceFromThePhaseSamplesOfASinusoid) {
  // Voltage V0 cos(wt) and, with the current counted out of the electrode,
  // -(V0/|Z|) cos(wt - arg Z): the phasors give back Z.
  const double f = 2.0e6;
  const double w = 2.0 * std::numbers::pi * f;
  const int n = 10;
  for (const std::complex<double> Z : {std::complex<double>(50.0, -30.0), std::complex<double>(5.0, 0.0),
                                       std::complex<double>(-10.0, 20.0), std::complex<double>(1.0e3, -4.0e3)}) {
    SCOPED_TRACE(Z.real());
    double t[n], v[n], c[n];
    for (int k = 0; k < n; ++k) {
      t[k] = 3.7e-6 + (k + 1) / (n * f);
      v[k] = 100.0 * std::cos(w * t[k]);
      c[k] = -(100.0 / std::abs(Z)) * std::cos(w * t[k] - std::arg(Z));
    }
    const std::complex<float> z = coil_impedance(n, f, t, v, c);
    EXPECT_NEAR(z.real(), Z.real(), 1e-4 * std::abs(Z));
    EXPECT_NEAR(z.imag(), Z.imag(), 1e-4 * std::abs(Z));
  }
}

TEST(FluidEndOfCall, CoilKeepsItsLastPositiveResistance) {
  // One coil of an inductive run with the electrode circuit; each call ends
  // with the phase samples of a path of impedance Z.
  const auto setup = [] {
    fluid_fixture(1.0e10, 3.0e14);
    workjexi2.IRIE = -1;
    workjexi2.ITER = 2;
    workjexi2.ITERATIONS = 3;
    workjexi4.ICIRCUIT = 1;
    workjexi2.ICOILS = 1;
    workjexi2.ITRF = 10;
    workjexd1.FREQC(1) = 1.0e6;
  };
  setup();
  const auto call_with = [](std::complex<double> Z) {
    workkind3.TAVESUM = 1.0e-6;
    // The time integral of the square of a displacement current of
    // amplitude 3 A/cm^2 over the window.
    workkind3.COILDISPAVE(1) = static_cast<float>(0.5 * 9.0 * 1.0e-6);
    for (int k = 1; k <= 10; ++k) {
      const double t = k * 1.0e-7;
      const double ph = 2.0 * std::numbers::pi * 1.0e6 * t;
      workkind3.TPHASECOIL(k) = t;
      workkind3.VCOILPHASE(1, k) = 10.0 * std::cos(ph);
      workkind3.ICOILPHASE(1, k) = -(10.0 / std::abs(Z)) * std::cos(ph - std::arg(Z));
    }
    end_of_call();
    return worktarselp1.ZCAPCOIL(1);
  };
  // Before any positive resistance a negative one is taken as it is.
  std::complex<float> z = call_with({-5.0, -60.0});
  EXPECT_NEAR(z.real(), -5.0f, 1e-3f);
  EXPECT_NEAR(z.imag(), -60.0f, 1e-3f);
  EXPECT_NEAR(workkind3.COILDISPAVE(1), 3.0f, 1e-5f);
  z = call_with({40.0, -25.0});
  EXPECT_NEAR(z.real(), 40.0f, 1e-3f);
  EXPECT_NEAR(z.imag(), -25.0f, 1e-3f);
  z = call_with({-5.0, -60.0});
  EXPECT_NEAR(z.real(), 40.0f, 1e-3f);   // the last positive resistance
  EXPECT_NEAR(z.imag(), -60.0f, 1e-3f);  // with the new reactance
  // A new run starts without a kept resistance.
  setup();
  z = call_with({-5.0, -60.0});
  EXPECT_NEAR(z.real(), -5.0f, 1e-3f);
}

TEST(FluidEndOfCall, SheathWidthFactorMovesHalfwayToItsClampedValue) {
  const double FREQ = 13.56e6;
  const auto C = static_cast<float>(3.2e-19 * FREQ * 3.1415927);
  const double ne = 1.0e10;
  const float width = 0.5f;
  // A displacement charge for which the factor sqrt(g) is 0.25.
  const auto disp = static_cast<float>(C * 0.0625 * (ne + 1.0e7) * width);
  EXPECT_NEAR(sheath_width_factor(1.0f, disp, FREQ, ne, width), 0.625f, 1e-5f);
  // Far outside 0.01 .. 1 the clamped value is approached geometrically.
  for (const auto& [d, target] : {std::pair{disp * 1.0e6f, 1.0f}, std::pair{disp * 1.0e-9f, 0.01f}}) {
    float W = 0.3f;
    for (int call = 1; call <= 6; ++call) {
      const float next = sheath_width_factor(W, d, FREQ, ne, width);
      EXPECT_NEAR(next - target, 0.5f * (W - target), 1e-6f);
      EXPECT_GE(next, 0.01f);
      EXPECT_LE(next, 1.0f);
      W = next;
    }
  }
}

// The energies bc summed over their windows become mean powers; each coil's
// is its capacitive power, summed per coil set for the field solve (all
// coils in the one set of a single-set run, whatever their NCOILP).
TEST(FluidEndOfCall, ElectrodeEnergiesBecomeMeanPowers) {
  for (const int sets : {2, 1}) {
    SCOPED_TRACE(sets);
    rf_call_fixture();
    workjexi2.IMETALS = 2;
    workjexi2.ICOILS = 3;
    workjexi2.ICOILP = sets;
    workjexi3.NCOILP(1) = 2;
    workjexi3.NCOILP(2) = 1;
    workjexi3.NCOILP(3) = 2;
    workchemd1.TAVE = 2.0e-6;
    workchemd1.TCOILAVE = 4.0e-6;
    workchemp1.PMETALACC(1) = 3.0e-4;  // J
    workchemp1.PMETALACC(2) = -1.0e-4;
    workchemp1.PCOILACC(1) = 8.0e-4;
    workchemp1.PCOILACC(2) = 2.0e-4;
    workchemp1.PCOILACC(3) = -1.2e-4;
    workchemp1.EDCACC = 6.0e-5;
    workchemp1.QDCACC = 1.0e-8;  // C
    worktarseld1.PCAPKIN(2) = 99.0;  // the last call's
    end_of_call();
    EXPECT_NEAR(workchemp1.PMETALACC(1), 150.0, 1e-9);
    EXPECT_NEAR(workchemp1.PMETALACC(2), -50.0, 1e-9);
    EXPECT_NEAR(workchemp1.PCOILACC(1), 200.0, 1e-9);
    EXPECT_NEAR(workchemp1.EDCACC, 30.0, 1e-9);
    // The dc supply's mean current is bc's reference for the next call.
    EXPECT_NEAR(workchemp1.CURDC, 5.0e-3, 1e-15);
    const double coil[] = {200.0, 50.0, -30.0};
    for (int l = 1; l <= 3; ++l) EXPECT_NEAR(workcfelectrode.PCAPCOIL(l), coil[l - 1], 1e-9) << l;
    if (sets == 2) {
      EXPECT_NEAR(worktarseld1.PCAPKIN(1), 50.0, 1e-9);
      EXPECT_NEAR(worktarseld1.PCAPKIN(2), 170.0, 1e-9);
    } else {
      EXPECT_NEAR(worktarseld1.PCAPKIN(1), 220.0, 1e-9);
      EXPECT_EQ(worktarseld1.PCAPKIN(2), 0.0);
    }
    reset_all_state();
  }
}

// The field file of a small case: two phase slots on 4 x 3 nodes, the
// sheath model on, wafer points 2..4.
void fields_case() {
  fluid_fixture();
  workjexi2.IRIE = 1;  // rf bias: no electrode currents of an electrostatic run
  workjexi1.IRBINS = 4;
  workjexi1.IZBINS = 3;
  workjexi2.ITRF = 2;
  workjexi2.ISHEATH = 1;
  workjexi2.IWAFERMAT = 1;
  workjexi2.IWAFER_FIRST = 2;
  workjexi2.IWAFER_LAST = 4;
  workjexr4.RADIUS = 3.0f;
  workjexr2.DZC(1) = 0.5f;
  for (int m = 1; m <= 4; ++m) boundary_point(m, m, 1, 3);
  for (int k = 1; k <= 2; ++k) {
    for (int j = 1; j <= 2; ++j)
      for (int i = 1; i <= 3; ++i) {
        workcffields.ERPHASE(i, j, k) = 100.0 * k + 10.0 * i + j + 0.125;
        workcffields.EZPHASE(i, j, k) = -1.0e3 * (100.0 * k + 10.0 * i + j);
      }
    for (int m = 2; m <= 4; ++m) {
      workcffields.QSHPHASE(m, k) = 0.01f * static_cast<float>(m * k);
      workcffields.SHEATHPOTW(m, k) = 10.0f * static_cast<float>(m) + static_cast<float>(k);
    }
  }
}

void first_line() {
  open_unit(15, "fields.pdt", FileStatus::New);
  write_line(15, " FIRST LINE");
  close_unit(15);
}

TEST(FluidEndOfCall, FieldFileMatchesTheFortranLayoutAndIsRewrittenWhole) {
  ScratchDir dir;
  first_line();
  fields_case();
  workjexi4.IRECFIELDS = 1;
  workjexi2.ITER = 1;
  workjexi2.ITERATIONS = 3;
  end_of_call();
  EXPECT_EQ(read_file("fields.pdt"), read_file(source_path("tests/cf/data/fields_pdt.golden")));

  // A later, shorter writing (no sheath model) leaves nothing of the earlier
  // one behind.
  fields_case();
  workjexi2.ISHEATH = 0;
  workjexi4.IRECFIELDS = 1;
  workjexi2.ITER = 2;
  workjexi2.ITERATIONS = 3;
  end_of_call();
  const auto lines = read_lines("fields.pdt");
  ASSERT_EQ(lines.size(), 2u + 2u * 2u * 2u);
  EXPECT_EQ(lines[1], "    0");
  EXPECT_EQ(lines.back(), "     -2.320E+05");
}

TEST(FluidEndOfCall, FieldFileIsWrittenOnlyOnItsIterations) {
  struct Case {
    int irecfields, iter;
    bool written;
  };
  // ITERATIONS = 3: -1 writes on the last iteration only, 0 never, a
  // positive value from that iteration on.
  for (const Case& c : {Case{0, 3, false}, Case{-1, 2, false}, Case{-1, 3, true}, Case{2, 1, false},
                        Case{2, 2, true}, Case{2, 3, true}}) {
    SCOPED_TRACE(testing::Message() << c.irecfields << " " << c.iter);
    ScratchDir dir;
    first_line();
    fields_case();
    workjexi4.IRECFIELDS = c.irecfields;
    workjexi2.ITER = c.iter;
    workjexi2.ITERATIONS = 3;
    end_of_call();
    EXPECT_EQ(read_lines("fields.pdt").size() > 1, c.written);
  }
}

}  // namespace
}  // namespace duvo::test
