// The electron push against motion that is known exactly: uniform
// acceleration in a static electric field, gyration in a uniform magnetic
// field (the growth of the predictor-corrector step and the turn of the
// split step), the drift and mean energy of electrons in a gas of constant
// collision frequency, and the bookkeeping of a push call.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "push_fixture.h"
#include "rates/pusher.h"
#include "rates/random_streams.h"
#include "rates/sub_step.h"
#include "state_registry.h"
#include "workjexd1.h"
#include "workcf.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "work_maxwell.h"
#include "work_ran3.h"
#include "worktarsel.h"
#include "workvok.h"

namespace duvo {
namespace {

using test::kEm;
using test::Push;

// v^2 - v0^2 = 2 a (z - z0) under a constant acceleration, for the
// constant-acceleration step and the predictor-corrector step, over 10^4
// steps; TPART advances once per pass.
TEST_F(Push, UniformStaticFieldGivesTheEnergyOfTheFallenHeight) {
  for (const int iupdate : {1, 2}) {
    SetUp();
    workjexi2.IUPDATE = iupdate;
    vok_real8.DTMC = 1.0e-10;
    const double E = -0.01;  // V/cm: the electron is pushed towards +z
    uniform_axial_field(E);
    const double v0[3] = {3.0e7, -2.0e7, -1.0e7};
    place(1, 30.0, 40.0, 100.0, v0[0], v0[1], v0[2]);
    const double z0 = 100.0, e0 = speed2(1);
    push_to(1.0e-6);
    const VokStore& st = vok_store;
    const double a = -kEm * E;
    const double gain = speed2(1) - e0;
    EXPECT_NEAR(gain, 2.0 * a * (st.PART(6, 1) - z0), 1.0e-12 * (e0 + std::abs(gain))) << "IUPDATE " << iupdate;
    // The motion is that of a constant acceleration.
    EXPECT_NEAR(st.PART(6, 1), z0 + v0[2] * st.TPART(1) + 0.5 * a * st.TPART(1) * st.TPART(1), 1.0e-9);
    EXPECT_NEAR(st.PART(1, 1), 30.0 + v0[0] * st.TPART(1), 1.0e-9);
    EXPECT_NEAR(st.TPART(1), 1.0e-6, 1.0e-15);
    EXPECT_NEAR(st.TPART(1) / 1.0e-10, 1.0e4, 2.0) << "one step of DTMC per pass";
  }
}

// Gyration in a uniform field: the predictor-corrector step gains
// (1 + theta^4 / 4) in v^2 per step, theta the turn per step, which the
// cyclotron limit sets to 2 pi / 100; the split step keeps |v| and turns by
// 2 atan(theta / 2) per step, theta = 2 pi / 4.
TEST_F(Push, UniformMagneticFieldGyration) {
  const double B = 100.0;  // gauss
  auto setup = [&](int split) {
    SetUp();
    workjexi2.IBF = 1;
    workjexr4.BZVOK = static_cast<float>(B);
    workjexi2.ITIMESPLIT = split;
    vok_real8.DTMC = 1.0e-6;
    place(1, 50.0, 0.0, 200.0, 1.0e8, 0.0, 3.0e6);
  };
  const double omega = 1.7563e7 * B;  // rad/s
  {
    setup(0);
    const double dt = 1.0 / ((B * 2795257.0 + 1.0e-10) * 100.0);
    const double theta = omega * dt;
    const double v2 = speed2(1);
    const int gyrations = 20;
    push_to(gyrations * 100 * dt * (1.0 - 1.0e-12));
    const double steps = vok_store.TPART(1) / dt;
    ASSERT_NEAR(steps, gyrations * 100.0, 1.0e-6);
    const double per_gyration = std::pow(speed2(1) / v2, 1.0 / gyrations) - 1.0;
    EXPECT_NEAR(per_gyration, 100.0 * std::pow(theta, 4) / 4.0, 0.01 * 100.0 * std::pow(theta, 4) / 4.0);
    EXPECT_NEAR(per_gyration, 3.9e-4, 0.05e-4);
  }
  {
    setup(1);
    const double dt = 1.0 / ((B * 2795257.0 + 1.0e-10) * 4.0);
    const double theta = omega * dt;
    const double v2 = speed2(1);
    const VokStore& st = vok_store;
    // The first step turns over half a step (no step before it), every
    // later one by 2 atan(theta / 2); an electron turns counter-clockwise
    // about +B.
    const double expected = 2.0 * std::atan(theta / 2.0);
    const int n = 1000;
    push_to(n * dt * (1.0 - 1.0e-12));
    ASSERT_NEAR(st.TPART(1) / dt, n, 1.0e-6);
    const double turned = 2.0 * std::atan(theta / 4.0) + (n - 1) * expected;
    double miss = std::atan2(st.PART(3, 1), st.PART(2, 1)) - std::remainder(turned, 2.0 * M_PI);
    miss = std::remainder(miss, 2.0 * M_PI);
    EXPECT_LT(std::abs(miss) / (n - 1), 1.0e-6) << "turn per step";
    // 10^4 gyrations keep |v|.
    push_to(40000 * dt * (1.0 - 1.0e-12));
    ASSERT_NEAR(st.TPART(1) / dt, 40000, 1.0e-6);
    EXPECT_NEAR(std::sqrt(speed2(1)), std::sqrt(v2), 1.0e-12 * std::sqrt(v2));
    EXPECT_EQ(st.PART(4, 1), 3.0e6) << "the motion along B is free";
    EXPECT_NEAR(expected / theta, 0.848, 0.001) << "gyrates at 0.848 of the cyclotron frequency";
  }
}

// Electrons in a gas of one elastic process with a constant collision
// frequency nu0 (a cross section falling as 1/v), heavy targets, uniform
// field: the momentum balance gives the drift w = eE / (m nu0) and the
// energy balance the mean squared speed 3kT/m + 2 (eE/m) w / (nu0 delta),
// delta the mean fractional energy exchange 2m/M of a collision. Three
// fields; batch means of the ensemble after relaxation.
TEST_F(Push, DriftAndMeanEnergyInAConstantCollisionFrequencyGas) {
  const double nu0 = 1.0e9, M = 0.1, T = 300.0;
  for (const double field : {5.0, 10.0, 20.0}) {
    SetUp();
    Workjexi2& i2 = workjexi2;
    vokworkbi.NPROC = 1;
    i2.IPINIT = 1;
    vok_real8.DTMC = 1.0e-9;
    vokworkar1.TAUMIN(1) = static_cast<float>(1.0 / nu0);
    vokworkar1.CUMPROB(1, 1) = 1.0f;
    vokworkar1.CUMPROB(2, 1) = 1.0f;
    vokworkar1.XMASSP(1) = static_cast<float>(M);
    vokworkai.ISPTARG(1) = 1;
    for (int j = 0; j <= 3; ++j)
      for (int i = 0; i <= 3; ++i) workcfgas.TSPEC(i, j, 1) = T;
    complete_collision_tables();
    uniform_axial_field(-field);
    const int N = 400;
    for (int p = 1; p <= N; ++p) {
      const double u = (p - 0.5) / N, phi = 2.39996 * p;
      const double s = std::sqrt(1.0 - (2.0 * u - 1.0) * (2.0 * u - 1.0));
      place(p, 100.0, 0.0, 20.0, 1.0e8 * s * std::cos(phi), 1.0e8 * s * std::sin(phi), 1.0e8 * (2.0 * u - 1.0));
      vok_store.TCOLL(2, p) = 1.0;
    }
    i2.IPARTMAX = N;
    const double delta = 0.001091 / M;
    const double w = kEm * field / nu0;
    const double v2_expected = 4.544e11 * T + 2.0 * kEm * field * w / (nu0 * delta);
    const double relax = 10.0 / (delta * nu0);  // ten energy relaxation times
    const double dt_sample = 10.0 / nu0;
    std::vector<double> vz, v2;
    double t = 0.0;
    const double t_end = relax + 4000.0 / nu0;
    while (t < t_end) {
      t += dt_sample;
      push_to(t);
      if (t < relax) continue;
      double svz = 0.0, sv2 = 0.0;
      for (int p = 1; p <= N; ++p) {
        ASSERT_EQ(vok_store.IALIVE(p), 1);
        svz += vok_store.PART(4, p);
        sv2 += speed2(p);
      }
      vz.push_back(svz / N);
      v2.push_back(sv2 / N);
    }
    double w_mc = 0.0, w_err = 0.0, v2_mc = 0.0, v2_err = 0.0;
    test::batch_means(vz, w_mc, w_err);
    test::batch_means(v2, v2_mc, v2_err);
    EXPECT_NEAR(w_mc, w, 3.0 * w_err) << "field " << field << " V/cm, error " << w_err / w;
    EXPECT_NEAR(v2_mc, v2_expected, 3.0 * v2_err) << "field " << field << " V/cm, error " << v2_err / v2_expected;
    // The drift's batch-means error scatters by a quarter and more from one
    // sequence of draws to another: 2.5 % and 4.0 % of it with half this
    // ensemble, for the draws of two step lengths; this ensemble keeps it
    // below the bound.
    EXPECT_LT(w_err, 0.03 * w);
    EXPECT_LT(v2_err, 0.02 * v2_expected);
  }
}

// A push call: an empty store, a store without a live electron, one in
// which every electron has arrived; the block count.
TEST_F(Push, CallBookkeeping) {
  EXPECT_EQ(push_blocks(0), 1);
  EXPECT_EQ(push_blocks(64), 1);
  EXPECT_EQ(push_blocks(65), 2);
  int IRETURN = 7, IACTUAL0 = 123;
  rates(vok_push_tallies(), 1.0e-9, IRETURN, IACTUAL0);
  EXPECT_EQ(IRETURN, 0);
  EXPECT_EQ(IACTUAL0, 123) << "untouched when no pass is completed";
  EXPECT_EQ(vok_store.NLIVE, 0);

  vok_real8.DTMC = 1.0e-10;
  place(1, 10.0, 0.0, 10.0, 1.0e7, 0.0, 0.0);
  place(2, 20.0, 0.0, 10.0, 1.0e7, 0.0, 0.0);
  vok_store.IALIVE(1) = vok_store.IALIVE(2) = 0;
  rates(vok_push_tallies(), 1.0e-9, IRETURN, IACTUAL0);
  EXPECT_EQ(IRETURN, 0);

  vok_store.IALIVE(1) = vok_store.IALIVE(2) = 1;
  vok_store.TPART(1) = vok_store.TPART(2) = 1.0e-9;
  rates(vok_push_tallies(), 1.0e-9, IRETURN, IACTUAL0);
  EXPECT_EQ(IRETURN, 1);
  EXPECT_EQ(vok_store.PART(1, 1), 10.0) << "nothing moved";
}

// The compaction between passes: the electrons behind the interval's end
// first in their order, the done ones after them in reverse order, the dead
// squeezed out.
TEST_F(Push, CompactionPutsTheElectronsStillToMoveFirst) {
  // Slots: 1 done, 2 behind, 3 dead, 4 done, 5 behind, 6 done.
  for (int p = 1; p <= 6; ++p) place(p, p, 0.0, 1.0, 0.0, 0.0, 0.0);
  const double TOUT = 1.0e-8;
  for (int p : {1, 4, 6}) vok_store.TPART(p) = TOUT;
  vok_store.IALIVE(3) = 0;
  vok_store.NFREE = 1;
  vok_store.IFREE(1) = 3;
  int NOUT = 0;
  shuffleb(vok_push_tallies(), NOUT, TOUT);
  EXPECT_EQ(NOUT, 2);
  EXPECT_EQ(vok_store.NPUSED, 5);
  EXPECT_EQ(vok_store.NLIVE, 5);
  EXPECT_EQ(vok_store.NFREE, 0);
  const double order[] = {2.0, 5.0, 6.0, 4.0, 1.0};
  for (int p = 1; p <= 5; ++p) EXPECT_EQ(vok_store.PART(1, p), order[p - 1]) << "slot " << p;
  EXPECT_EQ(vok_store.IALIVE(6), 0);
}

// The step of one electron: a positive q never limits it (g(q) close to
// 2 s), a deceleration along z limits it to vz' / |AZP|.
TEST_F(Push, StepLengthLimits) {
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) vokworkar1.DRSTEP(i, j) = vokworkar1.DZSTEP(i, j) = 1.0e30f;
  vok_real8.DTMC = 1.0e9;
  place(1, 50.0, 0.0, 100.0, 0.0, 0.0, 0.0);
  vok_push.AZP(1, 1) = 1.0e3;
  EXPECT_NEAR(step_length(1, 1.0e9), 2.0, 1.0e-6) << "g(q) of a positive q";
  vok_push.AZP(1, 1) = -1.0e17;
  EXPECT_NEAR(step_length(1, 1.0e9), 2.0e6 / 1.0e17, 1.0e-6 * 2.0e-11);
  // An electron past the interval's end does not move.
  vok_store.TPART(1) = 2.0e9;
  EXPECT_EQ(step_length(1, 1.0e9), 0.0);
}

// The longest step is twice the nominal step DTMC where only the coils'
// azimuthal field changes in time, DTMC wherever something reads the RF
// phase within a step or draws once a step.
TEST_F(Push, LongestStepKeepsTheNominalStepWhereThePhaseIsRead) {
  struct Case {
    const char* name;
    void (*set)();
    double steps;  // the longest step in DTMC
  };
  const Case cases[] = {
      {"coil field alone", [] {}, 2.0},
      {"pure capacitive phase", [] { workjexi2.IRIE_PURE = 1; }, 1.0},
      {"phase-resolved electrostatic field", [] { workjexi2.IRIE = 1; }, 1.0},
      {"electrostatic field not yet phase-resolved", [] { workjexi2.IRIE = 2; }, 2.0},
      {"tensor fields", [] { workjexi2.IVOK_TENSOR = 1; }, 1.0},
      {"RF magnetic fields", [] { workjexi2.IBF = 3; }, 1.0},
      {"static magnetic field", [] { workjexi2.IBF = 1; }, 2.0},
      {"full-wave field", [] { workjexi2.IMAXWELL = 1; }, 1.0},
      {"microwave", [] { workjexi2.IMICW = 1; }, 1.0},
      {"split step", [] { workjexi2.ITIMESPLIT = 1; }, 1.0},
      {"density harmonics", [] { workjexi2.IST_HARM = 1; }, 1.0},
      {"current harmonic", [] { workjexi2.IJEVOK = 1; }, 1.0},
      {"on-the-fly sources", [] { workjexi2.IONTHEFLY = 1; }, 1.0},
      {"beam heating kick", [] { vokworkbi.IEBBULK = 1; }, 1.0},
  };
  for (const Case& c : cases) {
    SetUp();
    workjexi2.ITER = 2;
    vok_real8.DTMC = 1.0e-9;
    c.set();
    EXPECT_DOUBLE_EQ(longest_step(), c.steps * 1.0e-9) << c.name;
  }
  // A slow electron far from the walls and its next test takes the longest
  // step.
  SetUp();
  workjexi2.ITER = 2;
  vok_real8.DTMC = 1.0e-9;
  place(1, 50.0, 0.0, 100.0, 1.0e6, 0.0, 0.0);
  EXPECT_DOUBLE_EQ(step_length(1, 1.0), 2.0e-9);
}

// The spatial limit of the step: half the time t in which an electron of
// speed v under the acceleration a covers half the step limit D, from
// a t^2 / 2 + v t = D / 2 with a = A + 1 (A the larger of the acceleration
// and the speed): t = D / (v + sqrt(v^2 + a D)). A fast electron in a weak
// field is where a difference of nearly equal roots loses its digits; the
// limit must keep them.
TEST_F(Push, SpatialStepLimitKeepsItsDigits) {
  vok_real8.DTMC = 1.0e-6;
  struct Case {
    double vr, vz, ar, az, D;
  };
  const Case cases[] = {
      {1.0e8, 3.0e8, 0.0, 0.0, 0.1},     // fast, no field: A is the speed
      {3.0e7, 1.0e8, 1.0e16, -2.0e15, 0.2},  // a field above the speed
      {0.0, 0.0, 0.0, 0.0, 0.05},        // at rest: the speed's floor of 2e6
  };
  for (const Case& c : cases) {
    SetUp();
    vok_real8.DTMC = 1.0e-6;
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i) {
        vokworkar1.DRSTEP(i, j) = static_cast<float>(c.D);
        vokworkar1.DZSTEP(i, j) = 1.0e30f;
      }
    place(1, 1.0, 0.0, 1.0, c.vr, 0.0, c.vz);
    vok_push.AXP(1, 1) = c.ar;
    vok_push.AZP(1, 1) = c.az;
    const long double v = std::max(static_cast<long double>(c.vr), 2.0e6L);
    const long double A = std::max(static_cast<long double>(std::abs(c.ar)), v) + 1.0L;
    const long double D = static_cast<float>(c.D);
    const long double t = D / (v + std::sqrt(v * v + A * D)) / 2.0L;
    EXPECT_NEAR(step_length(1, 1.0), static_cast<double>(t), 1.0e-14 * static_cast<double>(t)) << c.vr;
  }
}

// Three processes in bin 1 with the losses kLoss and the cumulative
// probabilities cum, process k on species targets[k - 1], every target's
// largest density 1e14 cm^-3.
constexpr float kLoss[3] = {1.0e14f, 2.0e14f, 3.0e14f};
void three_processes(const float (&cum)[3], const int (&targets)[3]) {
  Vokworkar1& ar = vokworkar1;
  vokworkbi.NPROC = 3;
  for (int k = 1; k <= 3; ++k) {
    ar.ELOSS(k) = kLoss[k - 1];
    ar.CUMPROB(k, 1) = cum[k - 1];
    ar.XMASSP(k) = 40.0f;
    ar.DENMAX(k) = 1.0e14f;
    vokworkai.ISPTARG(k) = targets[k - 1];
  }
}

// The collision kernel on a table of three inelastic processes and
// companions: the deviate picks the process (ties to the lower), the
// target's density at the node, the special laws and a superelastic gain.
TEST_F(Push, CollisionKernel) {
  Vokworkar1& ar = vokworkar1;
  vokworkbr.EGASV = 4.0e13f;
  three_processes({0.2f, 0.5f, 0.9f}, {1, 1, 1});
  const float E = 1.0e16f;
  struct Case {
    float R;
    int process;
  };
  for (const Case c : {Case{0.1f, 1}, Case{0.2f, 1}, Case{0.3f, 2}, Case{0.5f, 2}, Case{0.6f, 3}}) {
    place(1, 50.0, 0.0, 100.0, 0.0, 0.0, std::sqrt(E));
    collide(vok_push_tallies(), 1, 1, c.R);
    EXPECT_FLOAT_EQ(vok_store.EPART(1), E - kLoss[c.process - 1]) << "R = " << c.R;
    EXPECT_NEAR(speed2(1), vok_store.EPART(1), 2.0e-6 * vok_store.EPART(1)) << "the turn keeps the new speed";
  }
  // The target's density at the node: none makes every test a null one; its
  // largest density keeps the process's whole slot.
  vokworkbi.IDENSVAR = 1;
  for (const float density : {0.0f, 1.0e14f})
    for (int n = 0; n < 50; ++n) {
      for (int j = 0; j <= 4; ++j)
        for (int i = 0; i <= 4; ++i) workjexr1.DENS(i, j, 1) = density;
      place(1, 50.0, 0.0, 100.0, 0.0, 0.0, std::sqrt(E));
      collide(vok_push_tallies(), 1, 1, 0.1f);
      EXPECT_EQ(vok_store.EPART(1), density == 0.0f ? E : E - kLoss[0]);
    }
  vokworkbi.IDENSVAR = 0;
  // Kinds 3 and 5: 20 eV above the gas-thermal energy lose 12 eV.
  for (const int kind : {3, 5}) {
    vokworkai.IKIND(1) = kind;
    const float E20 = vokworkbr.EGASV + 20.0f / 2.85e-16f;
    place(1, 50.0, 0.0, 100.0, 0.0, 0.0, std::sqrt(E20));
    collide(vok_push_tallies(), 1, 1, 0.1f);
    EXPECT_NEAR(vok_store.EPART(1), E20 - 12.0f / 2.85e-16f, 1.0e-6 * E20) << "kind " << kind;
  }
  vokworkai.IKIND(1) = 0;
  // A superelastic process gains |ELOSS|.
  ar.ELOSS(1) = -5.0e14f;
  place(1, 50.0, 0.0, 100.0, 0.0, 0.0, std::sqrt(E));
  collide(vok_push_tallies(), 1, 1, 0.1f);
  EXPECT_FLOAT_EQ(vok_store.EPART(1), E + 5.0e14f);
  // An elastic collision of an electron slower than the target's thermal
  // motion gains energy, whatever the angle.
  ar.ELOSS(1) = 0.0f;
  for (int j = 0; j <= 4; ++j)
    for (int i = 0; i <= 4; ++i) workcfgas.TSPEC(i, j, 1) = 300.0;
  const float slow = 0.5f * 4.544e11f * 300.0f;
  for (int n = 0; n < 100; ++n) {
    place(1, 50.0, 0.0, 100.0, std::sqrt(slow), 0.0, 0.0);
    collide(vok_push_tallies(), 1, 1, 0.1f);
    EXPECT_GE(vok_store.EPART(1), slow);
  }
}

// A collision test whose ceiling is built from the densities around the
// electron (the push's step ceiling) picks each process with the
// probability of its frequency there, though the cumulative probabilities
// hold every target at its largest density: here one target is at a quarter
// and one at half of it. The deviates of the test, spread evenly over their
// range (the local frequencies plus a hundredth of the range's ceiling),
// fall to each process in proportion to its frequency. Picking from the
// full slots and rejecting by the density gives the second some 400
// and the third none.
TEST_F(Push, CollisionTestPicksEachProcessAtItsFrequencyWhereTheElectronIs) {
  vokworkbi.IDENSVAR = 1;
  three_processes({0.5f, 0.7f, 0.9f}, {1, 2, 3});
  const float share[3] = {1.0f, 0.25f, 0.5f};
  for (int k = 1; k <= 3; ++k)
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i) workjexr1.DENS(i, j, k) = share[k - 1] * 1.0e14f;
  const float E = 1.0e16f;
  const int M = 6600;
  const float range = 0.5f + 0.05f + 0.1f + 0.01f;
  int picks[4] = {};
  for (int m = 0; m < M; ++m) {
    place(1, 50.0, 0.0, 100.0, 0.0, 0.0, std::sqrt(E));
    collide(vok_push_tallies(), 1, 1, (static_cast<float>(m) + 0.5f) * range / M);
    int p = 0;
    for (int k = 1; k <= 3; ++k)
      if (vok_store.EPART(1) == E - kLoss[k - 1]) p = k;
    if (p == 0) {
      ASSERT_EQ(vok_store.EPART(1), E) << "neither a process's loss nor none";
    }
    picks[p] += 1;
  }
  EXPECT_NEAR(picks[1], 5000, 2);
  EXPECT_NEAR(picks[2], 500, 2);
  EXPECT_NEAR(picks[3], 1000, 2);
  EXPECT_NEAR(picks[0], 100, 2) << "null collisions";
  vokworkbi.IDENSVAR = 0;
}

// Ionisation and attachment: the secondary's energy law (its mean against
// the truncated Lorentzian it samples), its slot (the free stack first,
// then a new slot, none when the store is full: dropped and counted), and
// the attached electron's slot on the free stack.
TEST_F(Push, SecondariesAndAttachment) {
  Workjexi2& i2 = workjexi2;
  Vokworkar1& ar = vokworkar1;
  VokStore& st = vok_store;
  vokworkbi.NPROC = 2;
  vokworkbr.EGASV = 4.0e13f;
  ar.CUMPROB(1, 1) = 0.5f;
  ar.CUMPROB(2, 1) = 1.0f;
  vokworkai.IONIZ(1) = 1;
  vokworkai.IONIZ(2) = -1;
  ar.ELOSS(1) = 15.76f * 3.512635e15f;
  ar.EBAR(1) = 10.0f;
  ar.EBION(1) = 15.76f;
  vokworkai.ISPTARG(1) = vokworkai.ISPTARG(2) = 1;
  rnset1(48000, 13);
  // A 100 eV primary: secondaries on [0, (100 - 15.76) / 2] eV with a
  // density falling as 1 / (1 + (e / 10)^2).
  const float E = 100.0f * 3.512635e15f;
  const double w = 10.0, top = (100.0 - 15.76) / 2.0;
  const double mean = w * std::log(1.0 + (top / w) * (top / w)) / (2.0 * std::atan(top / w));
  double sum = 0.0, sum2 = 0.0;
  const int n = 20000;
  for (int k = 0; k < n; ++k) {
    const double e = esecnd(vok_push_tallies(), E, 1) / 3.512635e15;
    ASSERT_GE(e, 0.0);
    ASSERT_LE(e, top * (1.0 + 1.0e-6));
    sum += e;
    sum2 += e * e;
  }
  const double m = sum / n, sd = std::sqrt(sum2 / n - m * m);
  EXPECT_NEAR(m, mean, 3.0 * sd / std::sqrt(n));
  // No width: a thermal secondary and no draw.
  ar.EBAR(1) = 0.0f;
  const int draws = work_ran3i.NDRAWRN(13);
  EXPECT_EQ(esecnd(vok_push_tallies(), E, 1), vokworkbr.EGASV);
  EXPECT_EQ(work_ran3i.NDRAWRN(13), draws);

  i2.IPARTMAX = 3;
  place(1, 50.0, 0.0, 100.0, 0.0, 0.0, std::sqrt(E));
  st.TPART(1) = 3.0e-9;
  st.NPART = 1;
  collide(vok_push_tallies(), 1, 1, 0.3f);  // a new slot
  EXPECT_EQ(st.NPART, 2);
  EXPECT_EQ(st.IALIVE(2), 1);
  EXPECT_EQ(st.EPART(2), vokworkbr.EGASV);
  EXPECT_EQ(st.TCOLL(1, 2), 3.0e-9);
  EXPECT_EQ(st.NLIVE, 2);
  EXPECT_EQ(vokworkbi.NIONIZ, 1);
  collide(vok_push_tallies(), 2, 1, 0.8f);  // attachment
  EXPECT_EQ(st.IALIVE(2), 0);
  EXPECT_EQ(st.NFREE, 1);
  EXPECT_EQ(st.IFREE(1), 2);
  EXPECT_EQ(st.NLIVE, 1);
  collide(vok_push_tallies(), 1, 1, 0.3f);  // the freed slot
  EXPECT_EQ(st.IALIVE(2), 1);
  EXPECT_EQ(st.NFREE, 0);
  collide(vok_push_tallies(), 1, 1, 0.3f);  // the last slot
  collide(vok_push_tallies(), 1, 1, 0.3f);  // the store is full: dropped
  EXPECT_EQ(st.NPART, 3);
  EXPECT_EQ(vokworkbi.NSECDROP, 1);
  EXPECT_EQ(st.NLIVE, 3);
  EXPECT_EQ(st.EPART(3), vokworkbr.EGASV) << "the electron in the last slot is kept";
}

// Free flights across energy ranges of different null-collision ceilings.
// Every collision attaches (the electron is gone at its first real
// collision) and each range has its own constant collision frequency, so
// the share of electrons still free at time t is exp(-integral of nu dt):
// electrons driven along the axis from one range into the other must follow
// it through the crossing. Their free-flight depths are the quantiles of
// the exponential law, so the shares follow the law to 1/N; a flight re-timed
// as a whole at the crossing with the new range's ceiling ends in a burst of
// collisions when the ceiling rises (nearly every electron left) and is
// stretched when it falls. Both forms of the per-step processing.
TEST_F(Push, FreeFlightCarriesOverIntoAnotherEnergyRange) {
  struct Case {
    const char* what;
    double v0_over_edge;   // starting speed, in units of the speed at the ranges' edge
    double t_cross;        // s from the start to the edge
    double nu_start, nu_other;  // 1/s, in the starting range and in the other
    double t_check;        // s, a time after the crossing
  };
  const Case cases[] = {
      {"into the range of the higher ceiling", 0.5, 1.0e-8, 1.0e8, 1.0e9, 1.1e-8},
      {"into the range of the lower ceiling", 1.5, 1.0e-9, 1.0e9, 2.5e8, 4.5e-9},
  };
  const PushKernel kernels[] = {PushKernel::per_electron, PushKernel::automatic};
  constexpr int N = 500;
  const float edge = 3.512635e15f;  // 1 eV
  const double vedge = std::sqrt(static_cast<double>(edge));
  for (const Case& c : cases)
    for (const PushKernel k : kernels) {
      SCOPED_TRACE(testing::Message() << c.what << (k == PushKernel::per_electron ? ", one electron at a time" : ""));
      TearDown();
      SetUp();
      set_push_kernel(k);
      Workjexi2& i2 = workjexi2;
      Vokworkar1& ar = vokworkar1;
      // Range 1 below 1 eV and range 2 above, one bin each; one attaching
      // process, real at every test: the ceiling of each range is its
      // collision frequency.
      i2.IRANGES = 2;
      workjexi1.IBINS(1) = workjexi1.IBINS(2) = 1;
      ar.ERANGEV(1) = edge;
      ar.DVRANGE(1) = edge;
      ar.ERANGEV(2) = 1.0e30f;
      ar.DVRANGE(2) = 1.0e30f;
      vokworkar2.ERANGEVLO(2) = edge;
      vokworkai.IBINRG(1, 1) = 1;
      vokworkai.IBINRG(1, 2) = 2;
      vokworkbi.NPROC = 1;
      vokworkai.IONIZ(1) = -1;
      for (int b = 1; b <= 2; ++b) {
        ar.CUMPROB(1, b) = 1.0f;
        ar.CUMPROB(2, b) = 1.0f;
      }
      const bool up = c.v0_over_edge < 1.0;
      ar.TAUMIN(1) = static_cast<float>(1.0 / (up ? c.nu_start : c.nu_other));
      ar.TAUMIN(2) = static_cast<float>(1.0 / (up ? c.nu_other : c.nu_start));
      complete_collision_tables();
      i2.IUPDATE = 1;
      vok_real8.DTMC = 2.0e-11;
      i2.IPARTMAX = N;
      // The field that takes the starting speed to the edge in t_cross.
      const double v0 = c.v0_over_edge * vedge, a = (vedge - v0) / c.t_cross;
      uniform_axial_field(a / -kEm);
      for (int p = 1; p <= N; ++p) {
        place(p, 50.0, 0.0, 100.0, 0.0, 0.0, v0);
        vok_store.TCOLL(2, p) = -std::log((p - 0.5) / N);
        vok_store.IRANGEP(p) = up ? 1 : 2;
      }
      push_to(c.t_check);
      int free = 0;
      for (int p = 1; p <= N; ++p) free += vok_store.IALIVE(p);
      const double depth = c.nu_start * c.t_cross + c.nu_other * (c.t_check - c.t_cross);
      EXPECT_NEAR(static_cast<double>(free) / N, std::exp(-depth), 0.02);
    }
  set_push_kernel(PushKernel::automatic);
}

// The per-step processing: z below 0 comes back to 0; an electron on a node
// keeps its whole cloud there; a cloud on wall nodes only has no weight; no
// tally before TSORT; a secondary made in the call is not tested in it.
TEST_F(Push, PerStepProcessing) {
  VokStore& st = vok_store;
  VokPush& w = vok_push;
  workjexr4.TSORT = 0.0f;
  place(1, 100.0, 0.0, -0.5, 0.0, 0.0, 0.0);
  place(2, 100.0, 0.0, 200.0, 0.0, 0.0, 0.0);  // on node (2, 2)
  for (int p = 1; p <= 2; ++p) w.DTPART(p) = 1.0e-9;
  st.TPART(1) = st.TPART(2) = 1.0e-9;
  w.NPUSH = 2;
  vok_stats(vok_push_tallies(), 1.0e-8);
  EXPECT_EQ(st.PART(6, 1), 0.0);
  EXPECT_EQ(w.WRMID(2), 1.0f);
  EXPECT_EQ(w.WZMID(2), 1.0f);
  EXPECT_FLOAT_EQ(w.NODEW(1, 2), 1.0e-9f);
  float total = 0.0f;
  for (int k = 1; k <= 9; ++k) total += w.NODEW(k, 1);
  EXPECT_FLOAT_EQ(total, 1.0e-9f) << "the plasma nodes of a cloud carry its whole weight";
  EXPECT_FLOAT_EQ(workglobal_vok_cells.EEDMC(2, 2, 1), 1.0e-9f);
  // Before the statistics start, nothing is tallied.
  workjexr4.TSORT = 1.0f;
  vok_stats(vok_push_tallies(), 1.0e-8);
  EXPECT_EQ(w.TWT(2), 0.0f);
  // A cloud on wall nodes only.
  workjexr4.TSORT = 0.0f;
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) workjexi1.IPLASMA(i, j) = 0;
  vok_stats(vok_push_tallies(), 1.0e-8);
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(w.NODEW(k, 2), 0.0f);
}

// A secondary born from the free stack in the call that tests its parent is
// not tested in that call: one collision test (stream 8) for the parent.
TEST_F(Push, SecondaryIsNotTestedInTheCallThatMadeIt) {
  VokStore& st = vok_store;
  vokworkbi.NPROC = 1;
  vokworkar1.CUMPROB(1, 1) = 1.0f;
  vokworkar1.CUMPROB(2, 1) = 1.0f;
  vokworkai.IONIZ(1) = 1;
  vokworkar1.TAUMIN(1) = 1.0e-9f;
  complete_collision_tables();
  vokworkbr.EGASV = 4.0e13f;
  place(1, 300.0, 0.0, 100.0, 0.0, 0.0, 0.0);  // in a wall cell: lost
  place(2, 50.0, 0.0, 100.0, 0.0, 0.0, 1.0e8);
  st.TCOLL(2, 2) = 0.0;  // its test is due
  vok_push.COLF(2) = 1.0e9f;  // at the ceiling of its last step
  st.TPART(1) = st.TPART(2) = 1.0e-9;
  st.NPART = 2;
  vok_push.NPUSH = 2;
  const int tests = work_ran3i.NDRAWRN(8);
  vok_stats(vok_push_tallies(), 1.0e-8);
  EXPECT_EQ(st.IALIVE(1), 1) << "the secondary took the lost electron's slot";
  EXPECT_EQ(st.EPART(1), 4.0e13f);
  EXPECT_EQ(work_ran3i.NDRAWRN(8), tests + 1);
  EXPECT_EQ(st.TCOLL(1, 1), 1.0e-9);
  EXPECT_EQ(vokworkbi.NLOST, 1);
}

// The sheath in front of a wall: electrons of a Maxwellian flux at Te
// reaching a sheath of potential W are absorbed with the fraction
// exp(-W / Te) (the normal energy of a flux Maxwellian is exponential with
// mean Te); the others leave with their normal velocity reversed, inside the
// plasma, alive and not counted. The top wall (a straight axial crossing)
// and the outer wall (the radial crossing of the quartic).
TEST_F(Push, SheathAbsorbsTheFluxAboveItsPotential) {
  const double Te = 3.0, W = 6.0;
  for (const int code : {4, 2}) {
    SetUp();
    Workjexi2& i2 = workjexi2;
    Workjexi1& i1 = workjexi1;
    Workjexr2& r2 = workjexr2;
    VokStore& st = vok_store;
    VokPush& w = vok_push;
    // 5 x 5 nodes 1 cm apart: plasma cells 1..3 by 1..3.
    i1.IRBINS = i1.IZBINS = 5;
    r2.DR = r2.DZ = 1.0f;
    for (int j = ILOWF; j <= IMESHZDIM + IHIGHF; ++j)
      for (int i = ILOWF; i <= IMESHRDIM + IHIGHF; ++i) {
        i1.IPLASMAM(i, j) = i >= 1 && i <= 3 && j >= 1 && j <= 3 ? 1 : 0;
        i1.IPLASMA(i, j) = i >= 1 && i <= 4 && j >= 1 && j <= 4 ? 1 : 0;
      }
    // The wall points along the face: plasma node (i, j), wall node beyond.
    Workjexi3& i3 = workjexi3;
    i3.NBNDPT = 5;
    for (int b = 1; b <= 5; ++b) {
      i3.IBNDI(b) = code == 4 ? b : 3;
      i3.IBNDJ(b) = code == 4 ? 3 : b;
      i3.IBNDDIR(b) = code;
      workcffields.SHEATHPOTW(b, 1) = static_cast<float>(W);
    }
    i2.ISHEATH = 1;
    i2.ITER = 2;
    i2.IPARTMAX = 100000;
    const int N = 20000;
    for (int p = 1; p <= N; ++p) {
      // Normal energy: the flux Maxwellian's exponential law, stratified.
      const double en = -Te * std::log((p - 0.5) / N);
      const double vn = std::sqrt(en / 2.85e-16);
      const double vt = 3.0e7 * std::cos(0.7 * p);
      const double DT = 0.02 / vn;
      double x0, y0, z0, v[3];
      if (code == 4) {
        x0 = 1.5;
        y0 = 0.3;
        z0 = 2.99;
        v[0] = vt;
        v[1] = -vt;
        v[2] = vn;
      } else {
        // Outward at azimuth 0.4 rad, a tangential and an axial part.
        const double phi = 0.4;
        x0 = 2.99 * std::cos(phi);
        y0 = 2.99 * std::sin(phi);
        z0 = 1.5;
        v[0] = vn * std::cos(phi) - vt * std::sin(phi);
        v[1] = vn * std::sin(phi) + vt * std::cos(phi);
        v[2] = 0.5 * vt;
      }
      place(p, x0, y0, z0, v[0], v[1], v[2]);
      for (int k = 0; k < 6; ++k) w.PART0(k + 1, p) = st.PART(k + 1, p);
      st.PART(1, p) = x0 + v[0] * DT;
      st.PART(5, p) = y0 + v[1] * DT;
      st.PART(6, p) = z0 + v[2] * DT;
      st.RPART(p) = static_cast<float>(std::hypot(st.PART(1, p), st.PART(5, p)));
      w.DTPART(p) = DT;
      st.TPART(p) = DT;
    }
    w.NPUSH = N;
    st.NLIVE = N;
    vok_stats(vok_push_tallies(), 1.0);
    int absorbed = 0;
    for (int p = 1; p <= N; ++p) {
      absorbed += w.HIT(p);
      if (w.HIT(p) == 0) {
        ASSERT_EQ(st.IALIVE(p), 1) << p;
        const double r = std::hypot(st.PART(1, p), st.PART(5, p));
        const double vr = (st.PART(2, p) * st.PART(1, p) + st.PART(3, p) * st.PART(5, p)) / r;
        const double vn_out = code == 4 ? st.PART(4, p) : vr;
        ASSERT_LT(vn_out, 0.0) << "turned back, electron " << p;
        ASSERT_EQ(i1.IPLASMAM(static_cast<int>(st.RPART(p)) + 1, static_cast<int>(st.PART(6, p)) + 1), 1);
      } else {
        ASSERT_EQ(st.IALIVE(p), 0);
      }
    }
    const double expected = N * std::exp(-W / Te);
    EXPECT_NEAR(absorbed, expected, 3.0 * std::sqrt(expected)) << "wall code " << code;
    EXPECT_EQ(vokworkbi.NLOST, absorbed);
    EXPECT_EQ(st.NLIVE, N - absorbed);
  }
}

// The quadratic's root: the straight-line time when A = 0, nothing for a
// negative discriminant, the smaller positive root otherwise.
TEST_F(Push, QuadraticRoot) {
  EXPECT_DOUBLE_EQ(root2(0.0, 4.0, -10.0), 2.0);
  EXPECT_EQ(root2(1.0, 0.0, 1.0), 0.0);
  // A crossing under a deceleration: roots 2e-7 and -3e-7.
  EXPECT_NEAR(root2(1.0e14, 1.0e7, -6.0), 2.0e-7, 1.0e-19);
  EXPECT_NEAR(root4(0.0, 0.0, 1.0, 0.0, -4.0, 0.0, 3.0), 2.0, 3.0 / (1 << 20));
  EXPECT_EQ(root4(0.0, 0.0, 1.0, 0.0, 4.0, 0.0, 3.0), 0.0);
}

// The pure electrostatic sub-step: the field of the electron's RF phase,
// interpolated between the phase bins; in Cartesian geometry no y part.
TEST_F(Push, PhaseResolvedFieldAlone) {
  Workjexi2& i2 = workjexi2;
  i2.IRIE_PURE = 1;
  i2.IXZ = 1;
  i2.ITRF = 10;
  vok_real8.FREQRF = 1.0e6;
  vok_real8.DTPHASE = 1.0e-7;
  for (int k = 1; k <= 11; ++k)
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i) {
        workglobal_vok_cells.ERC(i, j, k) = k;
        workglobal_vok_cells.EZC(i, j, k) = -2.0 * k;
      }
  place(1, 50.0, 0.0, 100.0, 1.0e7, 2.0e7, 0.0);
  // 2.5 bins into the third cycle: between bins 3 and 4.
  vok_store.TPART(1) = 2.0e-6 + 2.5e-7;
  vok_push.NPUSH = 1;
  vok_push.PWES(1) = 0.0f;
  rates_option1(vok_push_tallies(), 1.0, 1);
  const double qm = -kEm;
  EXPECT_NEAR(vok_push.AXP(1, 1), qm * 3.5, 1.0e-6 * kEm);
  EXPECT_NEAR(vok_push.AZP(1, 1), qm * -7.0, 1.0e-6 * kEm);
  EXPECT_EQ(vok_push.AYP(1, 1), 0.0);
  EXPECT_NEAR(vok_push.PWES(1), 1.0e7 * qm * 3.5, 1.0e-5 * std::abs(1.0e7 * qm * 3.5)) << "no vy term";
  EXPECT_GT(vok_push.DTPART(1), 0.0);
}

// The beam-heating kick: a random direction, the magnitude the beam's
// heating at the node implies for the electron's speed (floored), nothing
// where no heating is, two draws per electron in any case.
TEST_F(Push, BeamHeatingKick) {
  rnset1(50000, 147);
  rnset1(50100, 148);
  const double H = 2.0;
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) vok_ebheat.EBHEATAVE(i, j) = j == 3 ? 0.0 : H;
  place(1, 50.0, 0.0, 100.0, 1.0e8, 0.0, 0.0);
  place(2, 50.0, 0.0, 100.0, 1.0e6, 0.0, 0.0);   // below the floor
  place(3, 50.0, 0.0, 390.0, 1.0e8, 0.0, 0.0);   // at a node without heating
  vok_push.NPUSH = 3;
  const int d147 = work_ran3i.NDRAWRN(147), d148 = work_ran3i.NDRAWRN(148);
  ebh_acc(vok_push_tallies(), 1);
  auto kick = [](int n) {
    const VokPush& w = vok_push;
    return std::sqrt(w.AXP(n, 1) * w.AXP(n, 1) + w.AYP(n, 1) * w.AYP(n, 1) + w.AZP(n, 1) * w.AZP(n, 1));
  };
  EXPECT_NEAR(kick(1), 3.51263497650176e15 / 1.0e8 * H, 1.0e-6 * kick(1));
  EXPECT_NEAR(kick(2), 3.51263497650176e15 / std::sqrt(1.0538e14) * H, 1.0e-6 * kick(2));
  EXPECT_EQ(kick(3), 0.0);
  EXPECT_EQ(work_ran3i.NDRAWRN(147), d147 + 3);
  EXPECT_EQ(work_ran3i.NDRAWRN(148), d148 + 3);
}


// Electrons in a uniform RF field of amplitude E0 in a gas of constant
// collision frequency nu (elastic, heavy target): the heating tallies give
// the ohmic rate of a Drude electron, <v.a> = (e E0 / m)^2 nu / (2 (nu^2 +
// omega^2)); without collisions it vanishes over whole cycles. The field is
// the inductive one (out of plane, Cartesian) or the tensor solver's axial
// field (cylindrical). The weight tally of the nodes sums to the electrons'
// weight times the time they were followed.
TEST_F(Push, RfHeatingTalliesGiveTheOhmicRate) {
  struct Case {
    const char* name;
    bool tensor;
    double nu, E0;
  };
  // Under the sanitizers a smaller, shorter ensemble, and a wider bound on
  // its standard error.
#ifdef DUVO_BOUNDS_CHECK
  const int N = 100;
  const double span = 1.5e-6, precision = 0.15;
#else
  const int N = 300;
  const double span = 6.0e-6, precision = 0.05;
#endif
  const double f = 13.56e6, omega = 2.0 * M_PI * f;
  // At 1e8 the inductive steps are mostly the longest step, twice DTMC.
  for (const Case& c : {Case{"inductive, nu 1e9", false, 1.0e9, 3.0}, Case{"inductive, nu 1e8", false, 1.0e8, 1.0},
                        Case{"tensor axial, nu 1e8", true, 1.0e8, 1.0},
                        Case{"inductive, no collisions", false, 0.0, 1.0}}) {
    SetUp();
    Workjexi2& i2 = workjexi2;
    i2.ISTOCH = 1;
    i2.ITARSEL = 1;
    i2.ICOILP = 1;
    i2.ICOILS = 1;
    i2.ITER = 1;
    workjexd1.FREQC(1) = f;
    vok_real8.FREQRF = f;
    vok_real8.DTMC = 1.0 / f / 100.0;
    for (int j = ILOWF; j <= IMESHZDIM + IHIGHF; ++j)
      for (int i = 0; i <= IMESHRDIM + IHIGHF; ++i) {
        if (c.tensor) {
          worktarselr1.EZAMP(i, j, 1) = static_cast<float>(c.E0);
        } else {
          worktarselr1.ETHAMP(i, j, 1) = static_cast<float>(c.E0);
        }
      }
    if (c.tensor) {
      i2.IVOK_TENSOR = 1;
    } else {
      i2.IXZ = 1;
    }
    if (c.nu > 0.0) constant_frequency_collisions(c.nu);
    isotropic_swarm(N, 100.0);
    i2.IPARTMAX = N;
    const WorkglobalVok& g = workglobal_vok;
    auto node_sum = [](const NodeTally& a) {
      double sum = 0.0;
      for (int j = 0; j <= 3; ++j)
        for (int i = 0; i <= 3; ++i) sum += a(i, j);
      return sum;
    };
    // Samples of whole RF cycles after the first ten collision times.
    const double period = 1.0 / f;
    const double settle = c.nu > 0.0 ? std::ceil(10.0 / c.nu / period) * period : 0.0;
    push_to(settle);
    double s1 = node_sum(g.STOCHSUM1), cnt = node_sum(g.STOCHCNT);
    std::vector<double> rate;
    for (double t = settle + period; t <= settle + span + 0.5 * period; t += period) {
      push_to(t);
      const double s1n = node_sum(g.STOCHSUM1), cntn = node_sum(g.STOCHCNT);
      rate.push_back((s1n - s1) / (cntn - cnt));
      s1 = s1n;
      cnt = cntn;
    }
    for (int p = 1; p <= N; ++p) ASSERT_EQ(vok_store.IALIVE(p), 1) << c.name;
    // Weight 1 per electron over the time followed.
    EXPECT_NEAR(cnt, N * (settle + period * rate.size()), 1.0e-3 * cnt) << c.name;
    // Inductive heating only: the sum of all fields' heating is the same.
    EXPECT_NEAR(node_sum(g.STOCHSUM2), s1, 1.0e-5 * std::abs(s1) + 1.0e-30) << c.name;
    const double a0 = kEm * c.E0;
    const double expected = a0 * a0 * c.nu / (2.0 * (c.nu * c.nu + omega * omega));
    const int nb = 10, len = static_cast<int>(rate.size()) / nb;
    ASSERT_GE(len, 1);
    std::vector<double> m(nb);
    for (int b = 0; b < nb; ++b) m[b] = std::accumulate(rate.begin() + b * len, rate.begin() + (b + 1) * len, 0.0) / len;
    const double mean = std::accumulate(m.begin(), m.end(), 0.0) / nb;
    double var = 0.0;
    for (double v : m) var += (v - mean) * (v - mean);
    const double err = std::sqrt(var / (nb - 1) / nb);
    if (c.nu > 0.0) {
      EXPECT_NEAR(mean, expected, 3.0 * err) << c.name << ": error " << err / expected;
      EXPECT_LT(err, precision * expected) << c.name;
    } else {
      // Without collisions: nothing gained over whole cycles, against the
      // scale a0^2 / (2 omega) of the power in one quarter cycle.
      EXPECT_LT(std::abs(mean), 1.0e-3 * a0 * a0 / (2.0 * omega)) << c.name;
    }
  }
}

// The heating tallies against the energy the electrons gained: electrons
// in a uniform RF field E0 cos(w t) in a gas of constant collision frequency
// nu on targets too heavy to take energy. The tally of a step of length h
// takes v.a at its two ends (the start's velocity with the start's field,
// the predicted velocity with the end's field) over h, while the step moves
// the electron with the mean field, so the electron gains (a1 - a2)^2 h^2 / 8
// more than the tally books: over a field phase spread evenly, a0^2
// sin^2(w h / 2) h^2 / 4 a step. Each step ends at the longest step D or at
// the next collision, h = min(D, X) with X exponential of rate nu, so the
// electron's gain exceeds the tally by the rate a0^2 <sin^2(w h/2) h^2> /
// (4 <h>), a share of the ohmic rate that grows as D^3 (5e-4 at the
// example's step, twice DTMC). The gain and the tally are of the same
// electrons and steps: their difference has almost no noise, and a tally
// that weighed a step's end by another step's length, or missed a sub-step,
// would miss it by far more.
TEST_F(Push, RfHeatingTalliesBookTheEnergyTheElectronsGain) {
  // The share of the predicted difference the measured one may miss by: the
  // steps sample the field's phase, some 3e5 of them (3e3 under the
  // sanitizers); measured 6e-5 - 5e-4.
#ifdef DUVO_BOUNDS_CHECK
  const int N = 100, cycles = 10;
  const double tol = 0.1;
#else
  const int N = 1000, cycles = 40;
  const double tol = 0.02;
#endif
  const double f = 13.56e6, omega = 2.0 * M_PI * f, nu = 1.0e8, E0 = 1.0;
  const double a0 = kEm * E0;
  const double ohmic = a0 * a0 * nu / (2.0 * (nu * nu + omega * omega));
  // DTMC in hundredths of the RF period (the longest step twice that): the
  // example's, and four and eight times it.
  for (const double hundredths : {1.0, 4.0, 8.0}) {
    SCOPED_TRACE(testing::Message() << "DTMC " << hundredths << "/100 of the period");
    SetUp();
    Workjexi2& i2 = workjexi2;
    i2.ISTOCH = 1;
    i2.ITER = 1;
    i2.IXZ = 1;
    uniform_coil_field(f, E0);
    vok_real8.DTMC = hundredths / f / 100.0;
    const double D = longest_step();
    ASSERT_EQ(D, 2.0 * vok_real8.DTMC);
    constant_frequency_collisions(nu);
    vokworkar1.XMASSP(1) = 1.0e6f;
    // A mesh ten times the fixture's: no electron reaches a wall.
    workjexr2.DR = 1000.0f;
    workjexr2.DZ = 2000.0f;
    workjexr4.RADIUS = 2000.0f;
    workjexr4.HEIGHT = 4000.0f;
    for (int p = 1; p <= N; ++p) {
      const double u = (p - 0.5) / N, phi = 2.39996 * p, s = std::sqrt(1.0 - (2.0 * u - 1.0) * (2.0 * u - 1.0));
      place(p, 1000.0, 0.0, 2000.0, 1.0e7 * s * std::cos(phi), 1.0e7 * s * std::sin(phi), 1.0e7 * (2.0 * u - 1.0));
    }
    i2.IPARTMAX = N;
    auto node_sum = [](const NodeTally& a) {
      double sum = 0.0;
      for (int j = 0; j <= 3; ++j)
        for (int i = 0; i <= 3; ++i) sum += a(i, j);
      return sum;
    };
    auto energy = [N]() {
      double e = 0.0;
      for (int p = 1; p <= N; ++p) e += 0.5 * speed2(p);
      return e;
    };
    const double period = 1.0 / f, t0 = std::ceil(10.0 / nu / period) * period, t1 = t0 + cycles * period;
    push_to(t0);
    const WorkglobalVok& g = workglobal_vok;
    const double s0 = node_sum(g.STOCHSUM1), c0 = node_sum(g.STOCHCNT), e0 = energy();
    push_to(t1);
    for (int p = 1; p <= N; ++p) ASSERT_EQ(vok_store.IALIVE(p), 1);
    const double tally = (node_sum(g.STOCHSUM1) - s0) / (node_sum(g.STOCHCNT) - c0);
    const double gain = (energy() - e0) / (N * (t1 - t0));
    // <sin^2(w h / 2) h^2> and <h> over h = min(D, X) (Simpson's rule).
    const int K = 2000;
    double num = 0.0;
    for (int k = 0; k <= K; ++k) {
      const double h = D * k / K, wk = k == 0 || k == K ? 1.0 : (k % 2 == 1 ? 4.0 : 2.0);
      num += wk * std::pow(std::sin(0.5 * omega * h), 2) * h * h * nu * std::exp(-nu * h);
    }
    num = num * D / (3.0 * K) + std::pow(std::sin(0.5 * omega * D), 2) * D * D * std::exp(-nu * D);
    const double mean_h = (1.0 - std::exp(-nu * D)) / nu;
    const double predicted = a0 * a0 * num / (4.0 * mean_h);
    EXPECT_NEAR(gain - tally, predicted, tol * predicted)
        << "gain " << gain / ohmic << ", tally " << tally / ohmic << " of the ohmic rate; predicted difference "
        << predicted / ohmic;
  }
}

// The finite-size deposit spreads a value by the nine node weights onto the
// plasma nodes only: a cloud at the mesh edge repeats a node, a cloud
// touching a wall node gives the wall node nothing and the others the whole.
TEST_F(Push, FiniteSizeDepositKeepsTheWeight) {
  workjexr4.TSORT = 0.0;
  // Node (3, 2) becomes a wall node.
  workjexi1.IPLASMA(3, 2) = 0;
  place(1, 0.0, 0.0, 200.0, 0.0, 0.0, 0.0);    // on the axis, on node (1, 2)
  place(2, 160.0, 0.0, 220.0, 0.0, 0.0, 0.0);  // next to the wall node
  place(3, 60.0, 0.0, 330.0, 0.0, 0.0, 0.0);   // between nodes
  vok_push.NPUSH = 3;
  for (int p = 1; p <= 3; ++p) {
    vok_store.WPART(p) = static_cast<float>(p);
    vok_push.DTPART(p) = 1.0e-9;
    vok_store.TPART(p) = 1.0e-9;
  }
  vok_stats(vok_push_tallies(), 1.0);
  NodeTally a{};
  FArray<float, 1, IPARTDIM> val{};
  val(1) = 1.0f;
  val(2) = 10.0f;
  val(3) = 100.0f;
  finite_particles(vok_push_tallies(), a, val);
  double total = 0.0;
  for (int j = 0; j <= 3; ++j)
    for (int i = 0; i <= 3; ++i) total += a(i, j);
  EXPECT_NEAR(total, 1.0e-9 * (1.0 * 1.0 + 2.0 * 10.0 + 3.0 * 100.0), 1.0e-6 * total);
  EXPECT_EQ(a(3, 2), 0.0f) << "nothing on a wall node";
  // The electron on the axis: all of its weight on node (1, 2).
  NodeTally one{};
  vok_push.NPUSH = 1;
  finite_particles(vok_push_tallies(), one, 1.0f);
  EXPECT_NEAR(one(1, 2), 1.0e-9, 1.0e-15);
}

// The azimuthal RF magnetic field of the full-wave solution at an electron:
// bilinear in space, linear between the phase bins around its time in the
// RF cycle, along (-sin phi, cos phi); the tensor solver's azimuthal RF field
// likewise from its amplitude and phase.
TEST_F(Push, AzimuthalRfMagneticFields) {
  Workjexi2& i2 = workjexi2;
  i2.ITRF = 4;
  const double f = 1.0e6;
  vok_real8.FREQRF = f;
  vok_real8.DTPHASE = 1.0 / f / 4.0;
  // B(i, j, k) = k (1 + i + 10 j): gauss.
  for (int k = 1; k <= 5; ++k)
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i) workglobal_vok_cells.BTHC(i, j, k) = static_cast<float>(k * (1 + i + 10 * j));
  // r = 150 (half way between nodes 2 and 3), z = 100 (half way 1 to 2),
  // phi = 90 degrees; 1.5 bins into the cycle.
  place(1, 0.0, 150.0, 100.0, 0.0, 0.0, 0.0);
  vok_store.TPART(1) = 3.0e-6 + 1.5 / f / 4.0;
  i2.IMAXWELL = 1;
  i2.ITER = 1;
  vok_push.NPUSH = 1;
  vok_push.DTPART(1) = 1.0;
  vok_push.PUSHW(1) = 1.0f;
  // One sub-step of the push sets the cell, weights and phases and adds the
  // field.
  workjexi2.ITIMESPLIT = 1;
  vok_push.DTPREV(1) = 0.0;
  int IRETURN = 0, IACTUAL0 = 0;
  rates(vok_push_tallies(), 3.0e-6 + 1.5 / f / 4.0 + 1.0e-12, IRETURN, IACTUAL0);
  const double space = 1.0 + 2.5 + 10.0 * 1.5;  // bilinear at (2.5, 1.5)
  const double expected = 2.5 * space;          // half way from bin 2 to bin 3
  EXPECT_NEAR(vok_push.BXP(1), -expected, 1.0e-4 * expected);
  EXPECT_NEAR(vok_push.BYP(1), 0.0, 1.0e-4 * expected);
  EXPECT_EQ(vok_push.BZP(1), 0.0);
  // The tensor solver's azimuthal RF field of the coils, amplitude 2 G.
  i2.IMAXWELL = 0;
  i2.IBF = 3;
  i2.IVOK_TENSOR = 1;
  i2.ICOILP = 1;
  i2.ICOILS = 1;
  workjexd1.FREQC(1) = 3.0e6;
  for (int j = ILOWF; j <= 4; ++j)
    for (int i = 0; i <= 4; ++i) {
      worktarselr1.BTHAMP(i, j, 1) = 2.0f;
      worktarselr1.BTHPHS(i, j, 1) = 0.5f;
    }
  const double t0 = vok_store.TPART(1);
  const double cycles = 3.0e6 * t0 - std::floor(3.0e6 * t0);
  rates(vok_push_tallies(), t0 + 1.0e-12, IRETURN, IACTUAL0);
  const double bt = 2.0 * std::cos(2.0 * M_PI * cycles + 0.5);
  EXPECT_NEAR(vok_push.BXP(1), -bt, 1.0e-5);
  EXPECT_NEAR(vok_push.BYP(1), 0.0, 1.0e-5);
  EXPECT_EQ(vok_push.BZP(1), 0.0);
}

// Beam electrons after a pass: one slower than the beam's cutoff leaves the
// beam, its slot freed, and only a primary's weight is absorbed at its node;
// a primary ending in a wall at a wall node is absorbed there; faster
// electrons and bulk runs are untouched. The absorbed weight is the weight
// the beam lost.
TEST_F(Push, BeamElectronsBelowTheCutoffOrInAWallAreAbsorbed) {
  Workjexi2& i2 = workjexi2;
  // Two bins of one range, 1e15 cm^2/s^2 wide; the cutoff at the second.
  workjexi1.IBINS(1) = 2;
  vokworkar1.DVRANGE(1) = 1.0e15f;
  vokworkai.IBINRG(2, 1) = 2;
  vok_beam.IEGCUT = 2;
  workjexi1.IPLASMA(3, 3) = 0;
  place(1, 60.0, 0.0, 90.0, 1.0e7, 0.0, 0.0);    // slow primary, nearest node (2, 1)
  place(2, 50.0, 0.0, 300.0, 1.0e7, 0.0, 0.0);   // slow, has collided
  place(3, 150.0, 0.0, 100.0, 1.0e8, 0.0, 0.0);  // fast primary
  place(4, 250.0, 0.0, 390.0, 1.0e8, 0.0, 0.0);  // primary in the wall, wall node (3, 3)
  place(5, 250.0, 0.0, 10.0, 1.0e8, 0.0, 0.0);   // primary in the wall, plasma node (3, 1)
  for (int p : {1, 3, 4, 5}) vok_store.IBEAMP(p) = 1;
  for (int p = 1; p <= 5; ++p) vok_store.WPART(p) = static_cast<float>(p);
  vok_push.NPUSH = 5;
  for (const int beam : {0, 1}) {
    i2.IEBEAM = beam;
    for (int p = 1; p <= 5; ++p) vok_store.IALIVE(p) = 1;
    vok_store.NFREE = 0;
    vok_beam.SEBABS = {};
    vok_stats(vok_push_tallies(), 1.0);
    double absorbed = 0.0;
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i) absorbed += vok_beam.SEBABS(i, j);
    if (beam == 0) {
      EXPECT_EQ(absorbed, 0.0);
      EXPECT_EQ(vok_store.IALIVE(1), 1);
      continue;
    }
    EXPECT_EQ(vok_store.IALIVE(1), 0);
    EXPECT_EQ(vok_store.IALIVE(2), 0);
    EXPECT_EQ(vok_store.IALIVE(3), 1);
    EXPECT_FLOAT_EQ(vok_beam.SEBABS(2, 1), 1.0f) << "the slow primary at its nearest node";
    EXPECT_FLOAT_EQ(vok_beam.SEBABS(3, 3), 4.0f) << "the primary at the wall node";
    EXPECT_FLOAT_EQ(static_cast<float>(absorbed), 5.0f) << "the slow bulk electron and the plasma-node hit add none";
    // Freed slots: the two wall hits, then the two slow electrons.
    ASSERT_EQ(vok_store.NFREE, 4);
    EXPECT_EQ(vok_store.IFREE(3), 1);
    EXPECT_EQ(vok_store.IFREE(4), 2);
  }
}

}  // namespace
}  // namespace duvo
