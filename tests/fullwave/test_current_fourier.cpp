// Harmonics of the electrode currents: the list of driving frequencies, the
// Fourier amplitudes and phases of recorded currents, the power each
// electrode delivers per frequency from them, and a whole rf-biased run.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "call_trace.h"
#include "fullwave/full_wave.h"
#include "jex/jex_main.h"
#include "jex/power.h"
#include "mesh_fixture.h"
#include "run_fixture.h"
#include "test_support.h"
#include "workcf.h"
#include "work_maxwell.h"
#include "workchem.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workkin.h"

namespace duvo {
namespace {

constexpr double kTwoPi = 6.283185307179586;

class CurrentHarmonics : public testing::Test {
 protected:
  void SetUp() override { zero_state_blocks(); }
  void TearDown() override { zero_state_blocks(); }
};

struct Drive {
  double vrf, freq, vrf2, freq2, vrf3, freq3;
  int custom;
};

void set_metal(int m, const Drive& d) {
  Workjexd1& d1 = workjexd1;
  d1.VRFM(m) = d.vrf;
  d1.FREQM(m) = d.freq;
  d1.VRFM_2(m) = d.vrf2;
  d1.FREQM_2(m) = d.freq2;
  d1.VRFM_3(m) = d.vrf3;
  d1.FREQM_3(m) = d.freq3;
  workjexi2.ICUSTOM(m) = d.custom;
}

// Records `samples` equal steps of the current I(t) collected by material
// `mat`, the record starting at time t0 of the run's clock (as bc does); a
// step's current is that of its start, when bc set the potentials that
// drive it.
void record(const std::function<double(double)>& I, double T, int samples, double t0, int mat) {
  workjexi3.IMATS = mat;
  workchemp1.IFT_COUNTER = samples;
  workchemd1.THIST_START = t0;
  const double dt = T / samples;
  for (int n = 1; n <= samples; ++n) {
    workchemd1.THIST(n) = n * dt;
    workchemd1.CURHIST(n, mat) = I(t0 + (n - 1) * dt);
    workchemd1.CURHIST(n, 0) = workchemd1.CURHIST(n, mat);
  }
}

TEST_F(CurrentHarmonics, DistinctDrivingFrequencies) {
  struct Case {
    const char* name;
    Drive a, b;
    int unique;
    double f1, f2, f3;
  };
  const Case cases[] = {
      {"two metals at 13.56 MHz", {100, 13.56e6, 0, 0, 0, 0, 0}, {50, 13.56e6, 0, 0, 0, 0, 0}, 1, 13.56e6, 0, 0},
      {"three frequencies on one metal",
       {100, 2e6, 50, 13.56e6, 20, 60e6, -222},
       {0, 0, 0, 0, 0, 0, 0},
       3,
       2e6,
       13.56e6,
       60e6},
      {"second component without voltage", {100, 2e6, 0, 13.56e6, 0, 0, -111}, {}, 1, 2e6, 0, 0},
      {"second component of an ordinary metal", {100, 2e6, 50, 13.56e6, 0, 0, 0}, {}, 1, 2e6, 0, 0},
      {"first component off: no candidate", {0, 2e6, 50, 13.56e6, 20, 60e6, -222}, {30, 60e6, 0, 0, 0, 0, 0}, 1,
       60e6, 0, 0},
      {"repeats across metals", {100, 2e6, 50, 13.56e6, 0, 0, -111}, {10, 13.56e6, 5, 2e6, 0, 0, -111}, 2, 2e6,
       13.56e6, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zero_state_blocks();
    workjexi2.IMETALS = 2;
    set_metal(1, c.a);
    set_metal(2, c.b);
    current_fourier(1);
    EXPECT_EQ(work_maxwellcur.IFREQ_UNIQUE, c.unique);
    EXPECT_EQ(work_maxwellcur.FREQ_UNIQUE(1), c.f1);
    EXPECT_EQ(work_maxwellcur.FREQ_UNIQUE(2), c.f2);
    EXPECT_EQ(work_maxwellcur.FREQ_UNIQUE(3), c.f3);
  }
  // No metal drives at all: the list stands as it was.
  workjexi2.IMETALS = 1;
  set_metal(1, {0, 0, 0, 0, 0, 0, 0});
  work_maxwellcur.IFREQ_UNIQUE = 1;
  current_fourier(1);
  EXPECT_EQ(work_maxwellcur.IFREQ_UNIQUE, 1);
}

TEST_F(CurrentHarmonics, MoreFrequenciesThanKeptWarnOncePerRun) {
  test::ScratchDir dir;
  const auto setup = [] {
    workjexi2.IMETALS = 2;
    set_metal(1, {100, 2e6, 50, 13.56e6, 20, 60e6, -222});
    set_metal(2, {10, 27.12e6, 0, 0, 0, 0, 0});
  };
  setup();
  const std::string warning =
      "\n     **** WARNING ****\n"
      "     The number of unique frequencies =  4 which\n"
      "     exceeds IFREQUNIQUEDIM=  3. Harmonics for only\n"
      "     the first   3 frequencies will be computed\n\n";
  test::StepRun r = test::run_step([] { current_fourier(1); });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.report, warning);
  EXPECT_EQ(r.terminal, "");
  EXPECT_EQ(work_maxwellcur.IFREQ_UNIQUE, 3);
  r = test::run_step([] { current_fourier(1); });
  EXPECT_EQ(r.report, "");
  // A new run warns again.
  zero_state_blocks();
  setup();
  r = test::run_step([] { current_fourier(1); });
  EXPECT_EQ(r.report, warning);
}

TEST_F(CurrentHarmonics, AmplitudeAndPhaseOfARecordedSinusoid) {
  const double f = 13.56e6, A = 2.5;
  struct Case {
    const char* name;
    double shift;  // phase of the current (periods)
    double t0;     // start of the record on the run's clock (s)
    double phase;  // expected phase (periods)
  };
  const Case cases[] = {
      {"cosine", 0.0, 0.0, 0.0},
      {"sine", -0.25, 0.0, -0.25},
      {"cosine recorded from mid-run", 0.0, 7.37 / f, 0.0},
      {"lagging by 0.1 period", -0.1, 3.2e-7, -0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zero_state_blocks();
    workjexi2.IMETALS = 1;
    set_metal(1, {100, f, 0, 0, 0, 0, 0});
    // Four periods in 2000 steps.
    record([&](double t) { return A * std::cos(kTwoPi * (f * t + c.shift)); }, 4.0 / f, 2000, c.t0, 2);
    current_fourier(2);
    for (int mat : {0, 2}) {
      EXPECT_NEAR(work_maxwellcur.CURAMP(1, 1, mat), A, 1e-4 * A);
      EXPECT_NEAR(work_maxwellcur.CURPHASE(1, 1, mat), c.phase, 1e-5);
      for (int h = 2; h <= 5; ++h) EXPECT_LT(work_maxwellcur.CURAMP(h, 1, mat), 1e-4 * A) << h;
    }
    EXPECT_EQ(work_maxwellcur.CURAMP(1, 1, 1), 0.0);  // no current on material 1
  }
}

TEST_F(CurrentHarmonics, NoSampleLeavesZeroHarmonics) {
  workjexi2.IMETALS = 1;
  set_metal(1, {100, 13.56e6, 0, 0, 0, 0, 0});
  workjexi3.IMATS = 2;
  work_maxwellcur.CURAMP(1, 1, 0) = 7.0;
  current_fourier(2);
  EXPECT_EQ(work_maxwellcur.IFREQ_UNIQUE, 1);
  for (int h = 1; h <= 5; ++h) {
    EXPECT_EQ(work_maxwellcur.CURAMP(h, 1, 0), 0.0);
    EXPECT_FALSE(std::isnan(work_maxwellcur.CURPHASE(h, 1, 0)));
  }
}

// A triple-frequency electrode: the power per frequency from the current
// harmonics against the mean of V_k(t) I(t) over the common period, I the
// current the electrode delivers (minus the collected current that bc
// records), by an independent midpoint quadrature on a finer grid.
TEST_F(CurrentHarmonics, PowerPerFrequencyIsTheMeanOfVoltageTimesCurrent) {
  const double f[3] = {2e6, 13.56e6, 60e6};
  const double V[3] = {300.0, 120.0, 40.0};
  const double P[3] = {0.1, 0.35, -0.2};   // voltage phases (periods)
  const double A[3] = {1.5, 0.8, 0.3};     // delivered current amplitudes (A)
  const double th[3] = {0.05, -0.3, 0.4};  // and phases (periods)
  const double T = 50e-6;                  // 100, 678 and 3000 periods
  const auto delivered = [&](double t) {
    double I = 0.2;  // dc, and a harmonic of the first frequency that carries no power
    I += 0.4 * std::cos(kTwoPi * (2 * f[0] * t + 0.1));
    for (int k = 0; k < 3; ++k) I += A[k] * std::cos(kTwoPi * (f[k] * t + th[k]));
    return I;
  };
  workjexi2.IMETALS = 1;
  workjexi2.IRIE = 1;
  set_metal(1, {V[0], f[0], V[1], f[1], V[2], f[2], -222});
  workjexd1.PHASEM(1) = P[0];
  workjexd1.PHASEM_2(1) = P[1];
  workjexd1.PHASEM_3(1) = P[2];
  workkini1.IMETMAT(1) = 3;      // the metal is material 3
  workkini2.IETRODEMAT(3) = 7;   // its electrode number plays no part
  const double t0 = 1.234e-6;
  record([&](double t) { return -delivered(t); }, T, 100000, t0, 3);
  current_fourier(2);
  ASSERT_EQ(work_maxwellcur.IFREQ_UNIQUE, 3);
  harmonic_powers();  // three frequencies found: the run goes on
  const double got[3] = {workjexd1.PHARM_1(1), workjexd1.PHARM_2(1), workjexd1.PHARM_3(1)};
  const int n = 1000000;
  for (int k = 0; k < 3; ++k) {
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
      const double t = t0 + (i + 0.5) * T / n;
      sum += V[k] * std::sin(kTwoPi * (f[k] * t + P[k])) * delivered(t);
    }
    const double mean = sum / n;
    SCOPED_TRACE(k);
    EXPECT_NEAR(got[k], mean, 1e-3 * std::abs(mean));
    EXPECT_NEAR(mean, 0.5 * V[k] * A[k] * std::cos(kTwoPi * (th[k] - P[k] + 0.25)), 1e-3 * std::abs(mean));
  }
}

// The example chamber with its substrate driven at 13.56 and 27.12 MHz and
// the rf-bias mode on: the run calls no stand-in, the harmonics reach the
// report, and the power per frequency adds up to the mean of V I that bc
// integrates step by step over the same window.
TEST(CurrentHarmonicsRun, DualFrequencySubstrate) {
  test::ScratchDir dir;
  test::prepare_example();
  if (testing::Test::HasFatalFailure()) return;
  test::set_deck_option("VRFM", "0.0, 100.0, 0.0, ICUSTOM = 0, -111, 0, VRFM_2 = 0.0, 50.0, 0.0, "
                                "FREQM_2 = 0.0, 27.12E6, 0.0, PHASEM = 0.0, 0.1, 0.0, PHASEM_2 = 0.0, 0.3, 0.0");
  test::set_deck_option("ITERATIONS", "1, IRIE = 1");
  // Two periods of 13.56 MHz per call: the window is their last period.
  test::set_deck_option("DTPOS", "1.4749262536873156E-7");
  if (testing::Test::HasFatalFailure()) return;
  std::string error;
  CallTraceRecorder trace;
  ASSERT_EQ(test::run_jex_in_place(error), 0) << error;
  std::string stand_ins;
  for (const auto& s : trace.stand_ins()) stand_ins += s + " ";
  EXPECT_TRUE(trace.stand_ins().empty()) << stand_ins;
  const Workjexd1& d1 = workjexd1;
  ASSERT_EQ(work_maxwellcur.IFREQ_UNIQUE, 2);
  EXPECT_EQ(work_maxwellcur.FREQ_UNIQUE(1), 13.56e6);
  EXPECT_EQ(work_maxwellcur.FREQ_UNIQUE(2), 27.12e6);
  const int mat = workkini1.IMETMAT(2);
  ASSERT_GE(mat, 1);
  EXPECT_GT(work_maxwellcur.CURAMP(1, 1, mat), 0.0);
  EXPECT_EQ(workchemp1.IBIASMAT(mat), 1);
  const double harmonic = d1.PHARM_1(2) + d1.PHARM_2(2);
  EXPECT_GT(std::abs(harmonic), 1.0);
  EXPECT_NEAR(harmonic, workchemp1.PMETALACC(2), 1e-3 * std::abs(workchemp1.PMETALACC(2)));
  const std::string report = test::read_file("jex.out");
  EXPECT_NE(report.find("Amplitude and Phases of total bias currents:"), std::string::npos);
  EXPECT_NE(report.find("DUAL-RF ON SAME ELECTRODE, POWER FOR EACH FREQ"), std::string::npos);
  // The generator power of the substrate is the mean of V I bc integrated.
  EXPECT_NEAR(workcfelectrode.PMETAL(2), workchemp1.PMETALACC(2), 1e-12 * std::abs(workchemp1.PMETALACC(2)));
  const auto line = report.find("                    MATERIAL=S  ");
  ASSERT_NE(line, std::string::npos) << report;
  const double printed = std::stod(report.substr(line + 32, 10));
  EXPECT_NEAR(printed, workchemp1.PMETALACC(2), 1e-3 * std::abs(workchemp1.PMETALACC(2)));
}

}  // namespace
}  // namespace duvo
