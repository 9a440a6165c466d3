// The drive of the full-wave fields: metal potentials, the start-up ramp and
// the cable source fields; and the explicit start-up run of the fields,
// checked against the resonances of a closed metal cavity and the energy it
// keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fullwave/full_wave.h"
#include "full_wave_fixture.h"
#include "workcf.h"
#include "workchem.h"

namespace duvo::test {
namespace {

const Work_maxwelldp1& D = work_maxwelldp1;
constexpr double kPi = 3.14159265358979323846;

// A radial cable C between the powered metal A and the grounded metal B, and
// a DC metal E on the top.
PointMap driven() {
  return {.rows = {"EEEEEE", "......", "ACCB..", "AAAB.."}, .powered = "ABE", .dr = 0.5f, .dz = 0.5f};
}

void setup_driven() {
  install(driven());
  set_cables("C");
  workjexi2.IMAXWELL = 2;
  workjexi2.ITER = 2;
  workjexd1.FREQ = 13.56e6;
  workjexd1.VRFM(1) = 100.0, workjexd1.FREQM(1) = 13.56e6, workjexd1.PHASEM(1) = 0.1;
  workjexd1.VRFM(2) = 0.0;
  workjexd1.VRFM(3) = 40.0, workjexd1.FREQM(3) = 0.0, workjexd1.PHASEM(3) = 0.25;
  set_maxwell();
  geomjex_maxwell();
}

// The DC metal holds VRFM, the driven one the voltage bc gave it; a metal
// with no frequency and another phase is left alone.
TEST(FullWaveDrive, MetalPotentials) {
  setup_driven();
  auto& phi = workkind2.PHI;
  phi.fill(-7.0);
  workchemd1.VRF_NOW(1) = 61.5;
  maxwell_bc(workkind2.PHI);
  EXPECT_EQ(phi(1, 1), 61.5);  // A
  EXPECT_EQ(phi(3, 3), -7.0);  // plasma
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(phi(i, 4), 40.0);  // E, the DC electrode
  EXPECT_EQ(phi(4, 1), -7.0);  // B: no amplitude
  workjexd1.PHASEM(3) = 0.0;
  phi.fill(-7.0);
  maxwell_bc(workkind2.PHI);
  EXPECT_EQ(phi(1, 4), -7.0);
  // A DC source on a custom electrode adds to whatever its points hold.
  workjexi2.ICUSTOM(3) = -1;
  workjexi2.IVDC_ELEC = 3;
  workjexd1.VDC_APPLIED = 12.0;
  maxwell_bc(workkind2.PHI);
  EXPECT_EQ(phi(2, 4), 5.0);
}

// The ramp rises as a raised cosine over 3.5 periods of the highest
// frequency in the first full-wave iteration only; the cable field is the
// voltage across the gap, from A to B, over the gap's width.
TEST(FullWaveDrive, RampAndCableSourceField) {
  setup_driven();
  workcfgas.TIMEKIN = 2.0e-6;
  const double f = 13.56e6, T = 3.5 / f;
  for (const double frac : {0.0, 0.25, 0.5, 0.9, 1.2}) {
    SCOPED_TRACE(frac);
    workkind3.TCALL = frac * T;
    maxwell_bc(workkind2.PHI);
    const double ramp = frac >= 1.0 ? 1.0 : 0.5 * (1.0 - std::cos(kPi * frac));
    EXPECT_NEAR(D.RAMP_MAXWELL, ramp, 1e-6);
    const double t = 2.0e-6 + frac * T;
    const double v = 100.0 * std::sin(2.0 * kPi * (f * t + 0.1));
    const double gap = 3.0 * 0.5;  // from the last A point to the first B point
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(D.E1_MAXWELL(i, 2), v * ramp / gap, 1e-4 * 100.0 / gap) << i;
  }
  workjexi2.ITER = 3;  // a later iteration starts at full drive
  workkind3.TCALL = 0.0;
  maxwell_bc(workkind2.PHI);
  EXPECT_EQ(D.RAMP_MAXWELL, 1.0);
}

TEST(FullWaveDrive, NoPoweredMetalKeepsTheRampAtZero) {
  setup_driven();
  workjexi2.IMETALS = 0;
  workkind3.TCALL = 1.0e-3;
  maxwell_bc(workkind2.PHI);
  EXPECT_EQ(D.RAMP_MAXWELL, 0.0);
}

// One metal on both sides of a radial cable: no voltage across it.
TEST(FullWaveDrive, SameMetalCableHasNoSource) {
  ScratchDir dir;
  install({.rows = {"......", "ACCA..", "AAAA.."}, .powered = "A"});
  set_cables("C");
  workjexd1.VRFM(1) = 100.0, workjexd1.FREQM(1) = 13.56e6;
  workjexi2.ITER = workjexi2.IMAXWELL = 1;
  const StepRun r = run_step([] {
    set_maxwell();
    geomjex_maxwell();
    work_maxwelldp1.E1_MAXWELL.fill(3.0);
    workkind3.TCALL = 1.0e-6;
    maxwell_bc(workkind2.PHI);
  });
  ASSERT_EQ(r.status, 0);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(D.E1_MAXWELL(i, 2), 0.0);
}

// The start-up run: its first step has no drive (the ramp starts at 0), and
// a period shorter than its step takes no step at all.
TEST(FullWaveStartUp, FirstStepHasNoDriveAndAShortPeriodNoStep) {
  setup_driven();
  clear_full_wave_fields();
  const MaxwellLeapfrog run = maxwell_leapfrog_prepare();
  double t = 0.0;
  maxwell_leapfrog_step(run, t);
  EXPECT_DOUBLE_EQ(t, run.dt);
  double sum = 0.0;
  for (int j = 0; j <= 6; ++j)
    for (int i = 0; i <= 7; ++i) sum += std::abs(D.E1_MAXWELL(i, j)) + std::abs(D.E2_MAXWELL(i, j)) + std::abs(D.HTHETA_MAXWELL(i, j));
  EXPECT_EQ(sum, 0.0);
  // Steps of 0.5 cm / c / 10 = 1.7e-12 s: at 1e12 Hz not one fits a period.
  work_maxwelldp1.E1_OLD.fill(5.0);
  work_maxwelldp1.E1_MAXWELL(2, 2) = 1.0;
  workjexd1.FREQ = 1.0e12;
  maxwell_fields_init();
  EXPECT_EQ(D.E1_OLD(2, 2), 0.0);
  EXPECT_EQ(D.E1_MAXWELL(2, 2), 1.0);
  EXPECT_EQ(D.HTHETA_MAXWELL(2, 2), 0.0);
}

TEST(FullWaveStartUp, StepCountBeyond32BitsStops) {
  ScratchDir dir;
  setup_driven();
  workjexd1.FREQ = 1.0e-3;
  const StepRun r = run_step([] { maxwell_fields_init(); });
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.report.find("MORE THAN 2147483647"), std::string::npos) << r.report;
}

// The step is a tenth of the light transit time of the smaller cell, so the
// Courant number of the two-dimensional scheme stays at most 0.1 sqrt 2
// whatever the cells' aspect ratio.
TEST(FullWaveStartUp, CourantNumberBoundForAnyAspectRatio) {
  for (const float ratio : {0.01f, 0.2f, 1.0f, 3.0f, 50.0f}) {
    SCOPED_TRACE(ratio);
    PointMap p = driven();
    p.dr = 0.3f;
    p.dz = 0.3f * ratio;
    install(p);
    const MaxwellLeapfrog run = maxwell_leapfrog_prepare();
    const double courant = 3.0e10 * run.dt * std::sqrt(1.0 / (p.dr * p.dr) + 1.0 / (p.dz * p.dz));
    EXPECT_LE(courant, 0.1 * std::sqrt(2.0) * (1.0 + 1e-6));
    EXPECT_GT(courant, 0.1);
  }
}

// The frequency of E_z at a probe from its zero crossings over a few periods.
double ringing_frequency(const Pillbox& b, int probe_j, int periods_wanted) {
  const MaxwellLeapfrog run = maxwell_leapfrog_prepare();
  double t = 0.0, last = D.E2_MAXWELL(1, probe_j), first_cross = -1.0, last_cross = -1.0;
  int crossings = 0;
  while (crossings < 2 * periods_wanted + 1) {
    maxwell_leapfrog_step(run, t);
    const double now = D.E2_MAXWELL(1, probe_j);
    if ((last > 0.0) != (now > 0.0)) {
      const double at = t - run.dt * now / (now - last);
      if (first_cross < 0.0) first_cross = at;
      last_cross = at;
      ++crossings;
    }
    last = now;
    if (t > 100.0 * b.R / 3.0e10 * periods_wanted) break;
  }
  return (crossings - 1) / 2.0 / (last_cross - first_cross);
}

TEST(FullWaveStartUp, PillboxRingsAtItsResonances) {
  // The scheme's own light speed, from its eps0 and mu0.
  const double c = 1.0 / std::sqrt(static_cast<double>(8.85e-14f) * static_cast<double>(1.26e-8f));
  {
    const Pillbox b = pillbox(3.0, 30);
    start_mode(b, 0);
    const double f = ringing_frequency(b, 15, 3);
    const double expected = 2.404825557695773 * c / (2.0 * kPi * b.R);
    EXPECT_NEAR(f, expected, 0.005 * expected) << "TM010";
  }
  {
    const Pillbox b = pillbox(3.0, 30);
    start_mode(b, 1);
    const double f = ringing_frequency(b, 2, 3);
    const double expected = c / (2.0 * kPi) * std::hypot(2.404825557695773 / b.R, kPi / b.L);
    EXPECT_NEAR(f, expected, 0.005 * expected) << "TM011";
  }
}

// The r-weighted field energy of the lossless cavity stays put over 10^4
// steps: the electric part at one level, the magnetic part as the product of
// the two levels half a step either side of it (the energy the leapfrog keeps).
TEST(FullWaveStartUp, LosslessCavityKeepsItsEnergy) {
  const Pillbox b = pillbox(1.0, 10);
  start_mode(b, 1);
  const MaxwellLeapfrog run = maxwell_leapfrog_prepare();
  const double e0 = static_cast<double>(8.85e-14f), mu0 = static_cast<double>(1.26e-8f);
  const std::size_t n = static_cast<std::size_t>((b.nr + 2) * (b.nz + 2));
  std::vector<double> h(n), e1(n), e2(n);
  const auto index = [&](int i, int j) { return static_cast<std::size_t>(j * (b.nr + 2) + i); };
  double t = 0.0;
  std::vector<double> w;
  for (int s = 1; s <= 10000; ++s) {
    for (int j = 1; j <= b.nz + 1; ++j)
      for (int i = 1; i <= b.nr + 1; ++i) {
        h[index(i, j)] = D.HTHETA_MAXWELL(i, j);
        e1[index(i, j)] = D.E1_MAXWELL(i, j);
        e2[index(i, j)] = D.E2_MAXWELL(i, j);
      }
    maxwell_leapfrog_step(run, t);
    if (s % 50 != 0) continue;
    double sum = 0.0;
    for (int j = 1; j <= b.nz + 1; ++j)
      for (int i = 1; i <= b.nr + 1; ++i) {
        // Radii of the edges and cell centres; the axis edge stands for the
        // disc of radius dr/2 round it.
        const double rc = (i - 0.5) * b.dr, rn = i == 1 ? b.dr / 8.0 : (i - 1) * b.dr;
        const std::size_t k = index(i, j);
        sum += e0 * (rc * e1[k] * e1[k] + rn * e2[k] * e2[k]) + mu0 * rc * h[k] * D.HTHETA_MAXWELL(i, j);
      }
    w.push_back(sum);
  }
  const double w0 = w.front();
  double first = 0.0, second = 0.0;
  const std::size_t half = w.size() / 2;
  for (std::size_t k = 0; k < w.size(); ++k) {
    EXPECT_NEAR(w[k], w0, 0.01 * w0) << k;
    (k < half ? first : second) += w[k];
  }
  EXPECT_NEAR(second / static_cast<double>(w.size() - half), first / static_cast<double>(half), 0.002 * w0);  // no trend
}

}  // namespace
}  // namespace duvo::test
