// The uniform-field swarm of the electron Monte Carlo in argon run long
// enough for its figures to a few tenths of a per cent, against the two-term
// reference: a tool run by hand, not a test of the suite (built with
// `--target swarm_figures`). The field, the pressure, the ensemble and the
// length come from the environment:
//
//   SWARM_TD=10 SWARM_TORR=1 SWARM_ELECTRONS=4000 SWARM_SAMPLES=40 \
//     build/full/tests/vok/swarm_figures
//
// SWARM_TD is 10, 30, 100 or 300 (the reference's rows); the relaxation and
// the sampling interval are the suite's at 10 torr, scaled by 10 / torr.
// Prints one line: the mean energy, the reduced mobility and the ionisation
// rate coefficient with their standard errors and their departures from the
// reference, and what the push did (steps, collision tests, real
// collisions).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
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
  const double scale = 10.0 / torr;
  test::ScratchDir dir;
  set_up(torr);
  ASSERT_FALSE(HasFatalFailure());
  push_counts = PushCounts{};
  const Swarm s = run(td, N, relax * scale, dt * scale, samples);
  const Reference r = two_term_reference().at(td);
  auto dev = [](double x, double ref) { return 100.0 * (x / ref - 1.0); };
  std::printf(
      "%4d Td %5.1f torr %6d e- %4d samples | energy %.4f +- %.4f eV (%+.2f %% +- %.2f) | mu N %.4e +- %.2e (%+.2f %% +- %.2f)"
      " | k_ion %.4e +- %.2e (%+.2f %% +- %.2f) | steps %lld tests %lld real %lld (%.2f tests a collision)\n",
      td, torr, N, samples, s.energy, s.energy_err, dev(s.energy, r.energy), 100.0 * s.energy_err / r.energy, s.mobility_n,
      s.mobility_err, dev(s.mobility_n, r.mobility_n), 100.0 * s.mobility_err / r.mobility_n, s.k_ion, s.k_ion_err,
      dev(s.k_ion, r.k_ion), 100.0 * s.k_ion_err / r.k_ion, static_cast<long long>(push_counts.steps),
      static_cast<long long>(push_counts.tests), static_cast<long long>(push_counts.collisions),
      push_counts.collisions > 0 ? static_cast<double>(push_counts.tests) / push_counts.collisions : 0.0);
}

}  // namespace
}  // namespace uniform_field_swarm_cases
}  // namespace duvo
