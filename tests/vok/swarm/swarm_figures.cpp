// The uniform-field swarm of the electron Monte Carlo in argon run long
// enough for its figures to a few tenths of a per cent, against the two-term
// reference: a tool run by hand, not a test of the suite (built with
// `--target swarm_figures`). The field, the pressure, the ensemble and the
// length come from the environment:
//
//   SWARM_TD=10 SWARM_TORR=1 SWARM_ELECTRONS=4000 SWARM_SAMPLES=40 \
//     build/full/tests/vok/swarm_figures
//
// SWARM_TD is 10, 30, 100 or 300 (the reference's rows); the relaxation is
// the suite's at 10 torr scaled by 10 / torr, the sampling interval the
// suite's at 10 torr, scaled by torr / 10 below 10 torr (the electrons go
// back to the chamber's centre after each interval, before they diffuse to
// its walls: at 1 torr they would lose half their number in the suite's
// interval). The mobility is taken from the electrons'
// displacements over each interval (the snapshots of their mean velocity,
// the suite's estimate, are printed beside it). Where the electrons ionise
// (100 Td and above) the displacements overstate the drift by some 9 %: a
// secondary is born where its parent is, and the parents that ionise are
// the electrons furthest along the field, not the mean the estimate takes
// them at; there the snapshots are the figure. SWARM_ONE_CEILING=1 gives
// every energy range the largest range's ceiling (no ceiling changes in
// flight: the exact null-collision method at the cost of more tests).
// Prints one line: the mean energy, the reduced mobility and the ionisation
// rate coefficient with their standard errors and their departures from the
// reference, and what the push did (steps, collision tests, real
// collisions).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <string>

#include "uniform_field_swarm.h"

namespace duvo {
namespace uniform_field_swarm_cases {
namespace {

double env(const char* name, double fallback) {
  const char* v = std::getenv(name);
  return v != nullptr ? std::atof(v) : fallback;
}

TEST_F(UniformFieldSwarm, Figures) {
  const int td = static_cast<int>(env("SWARM_TD", 10));
  const double torr = env("SWARM_TORR", 10.0);
  const int N = static_cast<int>(env("SWARM_ELECTRONS", 2000));
  const int samples = static_cast<int>(env("SWARM_SAMPLES", 40));
  // The suite's windows at 10 torr (UniformFieldSwarm cases).
  double relax = 1.0e-7, dt = 1.0e-8;
  if (td <= 10) {
    relax = 6.0e-7;
    dt = 1.0e-7;
  } else if (td <= 30) {
    relax = 3.0e-7;
    dt = 5.0e-8;
  }
  const double scale = env("SWARM_RELAX_SCALE", 10.0 / torr);
  test::ScratchDir dir;
  set_up(torr);
  ASSERT_FALSE(HasFatalFailure());
  // SWARM_ONE_CEILING=1: every range takes the largest range's ceiling (the
  // cumulative probabilities rescaled to it): no ceiling changes in flight.
  if (env("SWARM_ONE_CEILING", 0) != 0) {
    float top = 0.0f;
    for (int k = 1; k <= workjexi2.IRANGES; ++k) top = std::max(top, vokworkar2.COLFRANGE(k));
    for (int k = 1; k <= workjexi2.IRANGES; ++k) {
      const float scale = vokworkar2.COLFRANGE(k) / top;
      for (int b = 1; b <= workjexi1.IBINS(k); ++b) {
        const int n = vokworkai.IBINRG(b, k);
        for (int m = 1; m <= vokworkbi.NPROC; ++m) vokworkar1.CUMPROB(m, n) *= scale;
      }
      vokworkar2.COLFRANGE(k) = top;
      vokworkar1.TAUMIN(k) = 1.0f / top;
    }
  }
  push_counts = PushCounts{};
  const Swarm s = run(td, N, relax * scale, dt * std::min(1.0, torr / 10.0), samples);
  const Reference r = two_term_reference().at(td);
  auto dev = [](double x, double ref) { return 100.0 * (x / ref - 1.0); };
  std::printf(
      "%4d Td %5.1f torr %6d e- %4d samples | energy %.4f +- %.4f eV (%+.2f %% +- %.2f) | mu N %.4e +- %.2e (%+.2f %% +- %.2f;"
      " snapshots %+.2f %% +- %.2f) | k_ion %.4e +- %.2e (%+.2f %% +- %.2f) | steps %lld tests %lld real %lld (%.2f tests a collision, %lld above their ceiling)\n",
      td, torr, N, samples, s.energy, s.energy_err, dev(s.energy, r.energy), 100.0 * s.energy_err / r.energy,
      s.flight_mobility_n, s.flight_mobility_err, dev(s.flight_mobility_n, r.mobility_n),
      100.0 * s.flight_mobility_err / r.mobility_n, dev(s.mobility_n, r.mobility_n), 100.0 * s.mobility_err / r.mobility_n,
      s.k_ion, s.k_ion_err,
      dev(s.k_ion, r.k_ion), 100.0 * s.k_ion_err / r.k_ion, static_cast<long long>(push_counts.steps),
      static_cast<long long>(push_counts.tests), static_cast<long long>(push_counts.collisions),
      push_counts.collisions > 0 ? static_cast<double>(push_counts.tests) / push_counts.collisions : 0.0,
      static_cast<long long>(push_counts.above));
}

}  // namespace
}  // namespace uniform_field_swarm_cases
}  // namespace duvo
