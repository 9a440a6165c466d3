// Electrode waveforms against their closed forms, the table rules and the
// set-up check of the tables.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "chem/waveforms.h"
#include "kin_fixture.h"
#include "workchem.h"
#include "workcs.h"
#include "workjexd1.h"
#include "workjexd2.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workkin.h"

namespace duvo {
// Named, not anonymous: the suite compiles its files in batches.
namespace waveforms_cases {

class Waveforms : public ::testing::Test {
 protected:
  void SetUp() override { zero_state_blocks(); }
  void TearDown() override { zero_state_blocks(); }
  // Table w: the points (t, v).
  static void table(int w, const std::vector<std::pair<double, double>>& pts) {
    for (std::size_t p = 0; p < pts.size(); ++p) {
      workkind4.TWAVE(static_cast<int>(p) + 1, w) = pts[p].first;
      workkind4.VWAVE(static_cast<int>(p) + 1, w) = pts[p].second;
    }
    workkini1.NWAVEPTS(w) = static_cast<int>(pts.size());
  }
  static void metal(int m, int kind, double vrf, double freq, double phase = 0.0) {
    workjexi2.ICUSTOM(m) = kind;
    workkini1.IWAVE(m) = std::abs(kind);
    workjexd1.VRFM(m) = vrf;
    workjexd1.FREQM(m) = freq;
    workjexd1.PHASEM(m) = phase;
    workjexi2.IMETALS = std::max(workjexi2.IMETALS, m);
  }
};

constexpr double kPi = 3.14159265358979323846;

TEST_F(Waveforms, SinusoidsAndHarmonicSums) {
  const double f = 13.56e6;
  metal(1, 0, 100.0, f, 0.25);
  // A quarter cycle of phase turns the sine into a cosine.
  for (double t : {0.0, 1e-8, 3.3e-8, 7.1e-8})
    EXPECT_NEAR(sinusoid(100.0, f, 0.25, t), 100.0 * std::cos(2.0 * kPi * f * t), 1e-4);

  // Two and three frequencies: the sum of the single sinusoids (32-bit).
  metal(2, -111, 100.0, f);
  workjexd1.VRFM_2(2) = 50.0;
  workjexd1.FREQM_2(2) = 2.0 * f;
  metal(3, -222, 100.0, f);
  workjexd1.VRFM_2(3) = 50.0;
  workjexd1.FREQM_2(3) = 2.0 * f;
  workjexd1.VRFM_3(3) = 20.0;
  workjexd1.FREQM_3(3) = 3.0 * f;
  workjexd1.PHASEM_3(3) = 0.5;
  for (double t : {1e-8, 2.5e-8}) {
    const double w = 2.0 * kPi * f * t;
    EXPECT_NEAR(harmonic_kind_value(2, t), 100.0 * std::sin(w) + 50.0 * std::sin(2.0 * w), 2e-4);
    EXPECT_NEAR(harmonic_kind_value(3, t), 100.0 * std::sin(w) + 50.0 * std::sin(2.0 * w) - 20.0 * std::sin(3.0 * w),
                2e-4);
    const float s1 = static_cast<float>(sinusoid(100.0, f, 0.0, t));
    const float s2 = static_cast<float>(sinusoid(50.0, 2.0 * f, 0.0, t));
    EXPECT_EQ(harmonic_kind_value(2, t), static_cast<double>(s2 + s1)) << "a 32-bit sum of 32-bit terms";
  }
  // The DC-source metal gets its sinusoid on the offset whatever its kind;
  // another negative kind gets 0 V.
  workjexi2.IVDC_ELEC = 2;
  workjexd1.VDC_APPLIED = -40.0;
  EXPECT_NEAR(harmonic_kind_value(2, 1e-8), 100.0 * std::sin(2.0 * kPi * f * 1e-8) - 40.0, 1e-5);
  metal(4, -3, 100.0, f);
  workjexi2.IRIE = 1;
  EXPECT_EQ(metal_waveform(4, 1e-8), 0.0);
  // Circuit model: fundamental plus harmonics (phases in cycles).
  workcsi1.NHAR = 3;
  workcsd1.VHARAMP(1, 2) = 10.0;
  workcsd1.VHARPHA(1, 2) = 0.25;
  workcsd1.VHARAMP(1, 3) = 5.0;
  const double t = 2e-8, w = 2.0 * kPi * f * t;
  EXPECT_NEAR(circuit_waveform(1, t), 100.0 * std::cos(w) + 10.0 * std::cos(2.0 * w) + 5.0 * std::sin(3.0 * w), 1e-4);
  // Coils.
  workjexd1.VRFCOIL(1) = 7.0;
  workjexd1.FREQC(1) = 2e6;
  EXPECT_NEAR(coil_waveform(1, 1e-7), 7.0 * std::sin(2.0 * kPi * 2e6 * 1e-7), 1e-6);
}

// Table rules: inclusive bounds for the periodic table (last match wins),
// exclusive upper bound for the one-shot one, first segment extrapolated.
TEST_F(Waveforms, TableRules) {
  const std::vector<double> T = {1.0, 2.0, 4.0, 5.0};
  const std::vector<double> V = {0.0, 1.0, -1.0, 3.0};
  struct Case {
    const char* what;
    double t;
    bool periodic;
    double expected;
  };
  const std::vector<Case> cases = {
      {"inside segment 2", 3.0, true, 0.0},
      {"on a table time, periodic: the later segment", 2.0, true, 1.0},
      {"on a table time, one-shot: the next segment", 2.0, false, 1.0},
      {"before the first point: segment 1 extrapolated", 0.0, true, -1.0},
      {"after the last point: segment 1 extrapolated", 7.0, false, 6.0},
      {"on the last time, periodic: last segment", 5.0, true, 3.0},
      {"on the last time, one-shot: none matches", 5.0, false, 4.0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(table_value(T, V, 4, c.t, c.periodic), c.expected) << c.what;

  // Periodic: folded into the RF period; VMETAL scaled by VRFM.
  table(1, {{0.0, 0.0}, {0.5e-6, 1.0}, {1.0e-6, 0.0}});
  metal(1, 1, 200.0, 1.0e6);
  workkini2.IMATMET(3) = 1;
  custom_rfvolt(3, 7.25e-6);
  EXPECT_NEAR(workchemd1.VMETAL(1), 100.0, 1e-6) << "a quarter into the 8th period";
  EXPECT_DOUBLE_EQ(time_in_period(1.0e6, 7.25e-6), 7.25e-6 - 7.0e-6);
  custom_dcvolt(3, 0.75e-6);
  EXPECT_NEAR(workchemd1.VMETAL(1), 100.0, 1e-6);
  workjexi2.IRIE = 0;
  EXPECT_EQ(metal_waveform(1, 0.75e-6), 200.0) << "no bias model: constant VRFM";
  metal(1, -1, 200.0, 1.0e6);
  EXPECT_NEAR(metal_waveform(1, 0.75e-6), 100.0, 1e-6) << "one-shot table";
}

// The set-up refuses a table the metals cannot use, and a kind that
// addresses no waveform.
TEST_F(Waveforms, SetUpCheck) {
  struct Case {
    const char* what;
    int irie, kind;
    std::vector<std::pair<double, double>> pts;
    const char* message;  // nullptr: accepted
  };
  const std::vector<Case> cases = {
      {"a good periodic table", 1, 2, {{0.0, 0.0}, {1.0, 1.0}}, nullptr},
      {"one point", 1, 2, {{1.0, 1.0}}, "has 1 point(s)"},
      {"equal times", 1, 2, {{1.0, 0.0}, {1.0, 1.0}, {2.0, 0.0}}, "equal times at points 1 and 2"},
      {"table 5", 1, 5, {}, "ICUSTOM(1) = 5 addresses no waveform"},
      {"two frequencies with the bias model", 1, -111, {}, nullptr},
      {"two frequencies without it", 0, -111, {}, "ICUSTOM(1) = -111 addresses no waveform"},
      {"one-shot table without one", 0, -2, {}, "has 0 point(s)"},
      {"table kind without the bias model: constant drive", 0, 7, {}, nullptr},
  };
  // The report goes to a directory of this case's own: the suite's other
  // processes write theirs beside it.
  test::ScratchDir dir;
  for (const Case& c : cases) {
    zero_state_blocks();
    workjexi2.IRIE = c.irie;
    metal(1, c.kind, 1.0, 1.0e6);
    if (!c.pts.empty()) table(2, c.pts);
    const test::StepRun r = test::run_step(check_custom_waveforms);
    if (c.message == nullptr) {
      EXPECT_EQ(r.status, 0) << c.what << r.report;
    } else {
      EXPECT_EQ(r.status, 1) << c.what;
      EXPECT_NE(r.report.find(c.message), std::string::npos) << c.what << r.report;
    }
  }
}

}  // namespace
}  // namespace duvo
