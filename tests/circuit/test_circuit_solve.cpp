// The set-up of a call (time step, frequency ratios, the report window), the
// hand-over of the electrode waveform to the powered metals, and the whole
// call on the fixture mesh: a leg without plasma, solver failures, a
// restarted first call, and a second run in one process.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "circuit/circuit_work.h"
#include "circuit_fixture.h"
#include "common/errors.h"
#include "workcs.h"
#include "workjexc2.h"
#include "workjexc3.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workkin.h"
#include "workvok.h"

namespace duvo {
// Named, not anonymous: the suite compiles its files in batches.
namespace circuit_solve_cases {

// The powered metals' drive as the main program hands it to the model.
ElectrodeDrive drive() { return {workjexd1.VRFM, workjexd1.PHASEM}; }

constexpr double kPi = 3.14159265358979323846;

class CircuitCall : public test::CircuitState {
 protected:
  static void legs(int n) {
    workcsi1.NLEGS = n;
    workcsi1.ICIR = 1;
    workjexi2.ITER = 1;
    for (int K = 1; K <= n; ++K) test::set_leg_plasma(K, {0.01, 1.0e16, 3.0, 2690.0, 1.0e8});
  }
};

// The step resolves the highest frequency among the legs with a supply above
// 1 uV; with none, the frequency of leg 1.
TEST_F(CircuitCall, TimeStepFromTheHighestPoweredFrequency) {
  struct Case {
    std::vector<double> vsup, freq;
    double fmax;
  };
  const Case cases[] = {
      {{100.0, 0.0}, {13.56e6, 60.0e6}, 13.56e6},
      {{100.0, 50.0}, {2.0e6, 13.56e6}, 13.56e6},
      {{100.0, 1.0e-7}, {13.56e6, 27.12e6}, 13.56e6},
      {{-40.0, 2.0e-6}, {2.0e6, 27.12e6}, 27.12e6},
      {{0.0, 0.0}, {4.0e6, 27.12e6}, 4.0e6},
      {{0.0, 100.0}, {27.12e6, 2.0e6}, 27.12e6},  // leg 1 starts the search
  };
  for (const Case& c : cases) {
    legs(2);
    for (int K = 1; K <= 2; ++K) {
      workcsd1.VSUP(K) = c.vsup[K - 1];
      workcsd1.FREQX(K) = c.freq[K - 1];
    }
    circuit_setup();
    EXPECT_EQ(workcsd1.DTCIR, 1.0 / (300 * c.fmax)) << c.vsup[0] << " " << c.vsup[1];
    EXPECT_EQ(workcsd1.OMEGAX(2), 2 * kPi * c.freq[1]);
  }
  // The supply branches take the supply elements over whatever was given.
  workcsd1.RSTA(3) = 99.0;
  workcsd1.RSTB(1) = 4.0;
  workcsd1.CPTB(2) = 2.0e-9;
  workcsd1.XLDTB(2) = 3.0e-7;
  circuit_setup();
  EXPECT_EQ(workcsd1.RSTA(3), 4.0);
  EXPECT_EQ(workcsd1.CPTA(4), 2.0e-9);
  EXPECT_EQ(workcsd1.XLDTA(4), 3.0e-7);
}

// A leg at half the highest frequency is analysed at its own frequency: over
// a window of two cycles of the highest (the samples 1..M of a call of
// NREP cycles), its supply is one whole cycle of a sine of its own
// amplitude.
TEST_F(CircuitCall, HarmonicsAtEachLegsOwnFrequency) {
  legs(2);
  workcsi1.NCYC = 2;
  workcsi1.NREP = 2;
  workcsd1.VSUP(1) = 80.0;
  workcsd1.FREQX(1) = 6.78e6;
  workcsd1.VSUP(2) = 30.0;
  workcsd1.FREQX(2) = 13.56e6;
  circuit_setup();
  circuit_integrate();
  EXPECT_NEAR(circuit_work.VSUPAMP(1, 1), 80.0, 1.0e-6);
  EXPECT_NEAR(circuit_work.VSUPAMP(2, 1), 30.0, 1.0e-6);
  EXPECT_NEAR(circuit_work.VSUPAMP(1, 2), 0.0, 1.0e-6);
}

// The window: with NCYC > NREP it sums the M + 1 samples at both ends of NREP
// whole cycles (and divides by M), with NCYC = NREP the M samples 1..M. A
// supply cos(w t) sampled from t0 = -dt over whole cycles sums to cos(w t0)
// more in the first case; in the second the start state stands as sample 0.
TEST_F(CircuitCall, ReportWindowSamples) {
  for (int ncyc : {3, 2}) {
    legs(1);
    workcsi1.NCYC = ncyc;
    workcsi1.NREP = 2;
    workcsd1.VSUP(1) = 50.0;
    workcsd1.VS_PH(1) = 0.25;
    circuit_setup();
    circuit_integrate();
    const int M = 2 * 300;
    const double dt = workcsd1.DTCIR;
    const double w = 2 * kPi * 13.56e6;
    const double mean = circuit_work.VSUPAMP(1, 0);
    if (ncyc > 2) {
      EXPECT_NEAR(mean, 50.0 * std::cos(-w * dt) / M, 1.0e-9);
      EXPECT_NEAR(circuit_work.TIMEW(0), (300 - 1) * dt, 1.0e-6 * dt);
    } else {
      EXPECT_NEAR(mean, 0.0, 1.0e-9);
      EXPECT_EQ(circuit_work.TIMEW(0), -dt);
      EXPECT_NEAR(circuit_work.VELW(1, 0), 50.0 * std::cos(-w * dt), 1.0e-9);
      EXPECT_EQ(circuit_work.CURW(1, 0), 0.0);
    }
    EXPECT_NEAR(circuit_work.TIMEW(M) - circuit_work.TIMEW(0), M * dt, 1.0e-6 * dt);
  }
}

// A step whose solve fails keeps the currents of the last solved step and
// gives the solver a fresh start; the call reports the first failure once.
TEST_F(CircuitCall, FailedSolvesKeepTheLastSolvedCurrents) {
  legs(2);
  workcsi1.NCYC = 3;
  workcsd1.VSUP(1) = 100.0;
  workcsd1.RSTA(1) = std::nan("");  // no residual of leg 1 can be evaluated
  circuit_setup();
  testing::internal::CaptureStdout();
  circuit_integrate();
  const std::string out = testing::internal::GetCapturedStdout();
  std::size_t count = 0;
  for (std::size_t p = out.find("nonlinear solver failed"); p != std::string::npos;
       p = out.find("nonlinear solver failed", p + 1))
    ++count;
  EXPECT_EQ(count, 1u) << out;
  EXPECT_NE(out.find("failed at step       1"), std::string::npos) << out;
  EXPECT_NE(out.find("In     900 of the     900 steps"), std::string::npos) << out;
  for (int j = 1; j <= 4; ++j) EXPECT_EQ(workcsd1.CUR(j), 0.0) << j;
}

// ---------------------------------------------------------------------------
// Hand-over to the powered metals.

class HandOver : public CircuitCall {
 protected:
  void SetUp() override {
    CircuitCall::SetUp();
    legs(2);
    workjexi2.IMETALS = 3;
    workjexc3.CMETAL(1) = "G";
    workjexc3.CMETAL(2) = "S";
    workjexc3.CMETAL(3) = "T";
    workcsc1.CCIR_METAL(1) = "S";
    workcsc1.CCIR_METAL(2) = "T";
    for (int m = 1; m <= 3; ++m) workjexi1.IRFMETAL(m) = 1;
    workcsd1.FREQX(1) = 13.56e6;
    circuit_setup();
  }
};

// The DC bias of the metal moves half-way from its old value to the mean
// voltage of the electrode; the singular value of the former rule is safe.
TEST_F(HandOver, DcBiasRelaxesHalfWay) {
  struct Case {
    double old_bias, mean, expected;
  };
  for (const Case& c : {Case{-40.0, -100.0, -70.0}, Case{10.0, 30.0, 20.0}, Case{0.0, -1.0e-10, -5.0e-11}}) {
    workcsd2.VDCMETAL(2) = c.old_bias;
    workcsd1.VCAAMP(1, 0) = c.mean;
    circuit_hand_over(drive());
    EXPECT_EQ(workcsd2.VDCMETAL(2), c.expected) << c.mean;
  }
}

// The electrode voltage of an inductor leads its current by a quarter
// period; a capacitor voltage and the supply add as phasors.
TEST_F(HandOver, AmplitudeAndPhaseOfTheElectrodeVoltage) {
  Workcsd1& d = workcsd1;
  const double L = 1.0e-6, I = 0.5;
  d.XLDTA(1) = L;
  d.CURAMP(1, 1) = I;
  circuit_hand_over(drive());
  EXPECT_NEAR(workjexd1.VRFM(2), 2 * kPi * 13.56e6 * L * I, 1.0e-9);
  EXPECT_NEAR(workjexd1.PHASEM(2), 0.25, 1.0e-12);

  d.XLDTA(1) = 0.0;
  d.VCAAMP(1, 1) = 30.0;
  d.VCAPHA(1, 1) = -kPi / 2;
  circuit_work.VSUPAMP(1, 1) = 40.0;
  circuit_work.VSUPPHA(1, 1) = 0.0;
  circuit_hand_over(drive());
  EXPECT_NEAR(workjexd1.VRFM(2), 50.0, 1.0e-9);
  EXPECT_NEAR(workjexd1.PHASEM(2), std::atan2(-30.0, 40.0) / (2 * kPi), 1.0e-12);
}

// Harmonics 2..NHAR go to the metal's harmonic tables; with NHAR = 1 they
// are left as they were.
TEST_F(HandOver, HigherHarmonicsOnlyWhenAnalysed) {
  Workcsd1& d = workcsd1;
  for (int h = 1; h <= 5; ++h) {
    d.VHARAMP(2, h) = 7.0;
    d.VHARPHA(2, h) = 0.5;
    circuit_work.VSUPAMP(1, h) = 10.0 * h;
    circuit_work.VSUPPHA(1, h) = kPi / 2;
  }
  workcsi1.NHAR = 1;
  circuit_hand_over(drive());
  for (int h = 1; h <= 5; ++h) EXPECT_EQ(d.VHARAMP(2, h), 7.0) << h;
  workcsi1.NHAR = 3;
  circuit_hand_over(drive());
  for (int h = 2; h <= 3; ++h) {
    EXPECT_NEAR(d.VHARAMP(2, h), 10.0 * h, 1.0e-12) << h;
    EXPECT_NEAR(d.VHARPHA(2, h), 0.25, 1.0e-12) << h;
  }
  EXPECT_EQ(d.VHARAMP(2, 1), 7.0);
  EXPECT_EQ(d.VHARAMP(2, 4), 7.0);
}

// Nothing is handed to a metal that no leg drives, to a metal without an RF
// flag, or when there are no metals.
TEST_F(HandOver, OnlyRfMetalsDrivenByALeg) {
  circuit_work.VSUPAMP(1, 1) = 40.0;
  circuit_work.VSUPAMP(2, 1) = 60.0;
  workjexi1.IRFMETAL(3) = 0;
  for (int m = 1; m <= 3; ++m) workjexd1.VRFM(m) = -1.0;
  circuit_hand_over(drive());
  EXPECT_EQ(workjexd1.VRFM(1), -1.0);
  EXPECT_NEAR(workjexd1.VRFM(2), 40.0, 1.0e-12);
  EXPECT_EQ(workjexd1.VRFM(3), -1.0);
  workjexi2.IMETALS = 0;
  workjexd1.VRFM(2) = -1.0;
  circuit_hand_over(drive());
  EXPECT_EQ(workjexd1.VRFM(2), -1.0);
}

// ---------------------------------------------------------------------------
// The whole call on the fixture mesh.

class WholeCall : public CircuitCall {
 protected:
  void SetUp() override {
    CircuitCall::SetUp();
    test::read_fixture_mesh();
    const test::NodeRow bulk{1.2e10f, 1.0e10f, 3.0, 1.0e7f};
    test::write_profiles({{3, bulk}, {4, bulk}, {5, bulk}, {6, bulk}});
    workjexc2.RunTitle = "two-electrode fixture";
    workjexi2.ITERATIONS = 4;
    workcsi1.ICIR = 1;
    workcsi1.NLEGS = 2;
    workcsi1.NCYC = 4;
    workcsc1.CSHEATH(1) = "S";
    workcsc1.CSHEATH(2) = "T";
    workcsc1.CCIR_METAL(1) = "S";
    workcsc1.CCIR_METAL(2) = "T";
    workcsd1.VSUP(1) = 100.0;
    workcsd1.CPTA(1) = 1.0e-9;
    workjexd1.VRFM(1) = 100.0;
    workjexi1.IRFMETAL(1) = 1;
  }
  struct Stop {
    int status = 0;
    std::string terminal;
  };
  static Stop call(int iter) {
    workjexi2.ITER = iter;
    Stop s;
    testing::internal::CaptureStdout();
    try {
      circuit_solve(drive());
    } catch (const RunStop& r) {
      s.status = r.status;
    }
    s.terminal = testing::internal::GetCapturedStdout();
    return s;
  }
};

// An electrode whose material faces no plasma, or faces it without an
// electron temperature, stops the call before any integration, naming leg
// and material.
TEST_F(WholeCall, LegWithoutPlasmaStopsBeforeIntegrating) {
  struct Case {
    const char* code;
    bool cold;
    const char* line;
  };
  const Case cases[] = {{"Q", false, "     In the CIRCUIT module, leg  2 (CSHEATH = Q)"},
                        {"T", true, "     In the CIRCUIT module, leg  2 (CSHEATH = T)"}};
  for (const Case& c : cases) {
    workcsc1.CSHEATH(2) = c.code;
    if (c.cold)
      for (int i = 1; i <= 8; ++i) vok_electron_temperature.TEFL(i, 6) = 0.0;
    const Stop s = call(1);
    EXPECT_EQ(s.status, 1) << c.code;
    EXPECT_NE(s.terminal.find(c.line), std::string::npos) << s.terminal;
    EXPECT_FALSE(std::filesystem::exists("circuit.out"));
  }
}

// A restarted run starts the model's first call over at iteration 2: the
// files the run made at iteration 1 are rewritten, not refused.
TEST_F(WholeCall, RestartedFirstCallRewritesItsFiles) {
  ASSERT_EQ(call(1).status, 0);
  workcsi1.ICIR = 2;
  ASSERT_EQ(call(2).status, 0);
  for (const char* f : {"circuit.out", "TECPLOT_CIR.PDT"})
    EXPECT_NE(test::read_file(f).find("CIRCUIT ITER=   2"), std::string::npos) << f;
  EXPECT_NE(test::read_file("barmo.nam").find("   NCYCLES="), std::string::npos);
  // The smaller powered electrode has taken a negative bias.
  EXPECT_LT(workcsd2.VDCMETAL(1), 0.0);
}

// Two runs in one process write the same files: nothing of the first run
// reaches the second.
TEST_F(WholeCall, SecondRunGivesTheSameOutput) {
  std::vector<std::string> first;
  for (int iter : {1, 2}) ASSERT_EQ(call(iter).status, 0);
  for (const char* f : {"circuit.out", "barmo.nam", "TECPLOT_CIR.PDT"}) {
    first.push_back(test::read_file(f));
    std::filesystem::remove(f);
  }
  const double bias = workcsd2.VDCMETAL(1);
  TearDown();
  SetUp();
  for (int iter : {1, 2}) ASSERT_EQ(call(iter).status, 0);
  int k = 0;
  for (const char* f : {"circuit.out", "barmo.nam", "TECPLOT_CIR.PDT"}) EXPECT_EQ(test::read_file(f), first[k++]) << f;
  EXPECT_EQ(workcsd2.VDCMETAL(1), bias);
}

}  // namespace
}  // namespace duvo
