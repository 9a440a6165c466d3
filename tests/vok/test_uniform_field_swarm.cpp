// Electrons of the Monte Carlo in argon under a uniform static field, with
// the program's own cross sections and process tables, against an
// independent two-term solution of the Boltzmann equation for the same
// cross sections (tests/quenor/data/argon_two_term_reference.txt, written by
// tools/boltzmann_oracle): the mean energy, the reduced mobility from the
// ensemble's mean velocity and the ionisation rate coefficient.
#include <gtest/gtest.h>

#include "uniform_field_swarm.h"

namespace duvo {
namespace uniform_field_swarm_cases {

// The two-term reference and the Monte Carlo solve the same kinetic
// equation for the same cross sections, but the Monte Carlo keeps every
// order of the anisotropy the two-term solution drops: a few per cent is
// what separates them in argon at these fields. The energy grid resolves the
// Ramsauer minimum (0.02 eV bins below 2 eV) and the thresholds: on 0.5 eV
// bins the Monte Carlo's mean energy falls 3 % and its ionisation rate at
// 30 Td rises 70 %.
struct Case {
  int td;
  double relax, dt;  // s at 10 torr
  int samples;
  double tol;         // share of the reference the mean energy and mobility may miss by
  bool ionisation;    // the rate coefficient is checked (within 10 %)
};

void check(const Case& c) {
  SCOPED_TRACE(testing::Message() << c.td << " Td");
  test::ScratchDir dir;
  // Under the sanitizers, whose push is some hundred times slower, a
  // twentieth of the ensemble over a quarter of the relaxation and ten
  // intervals: the statistics are looser, the check of the errors' size is
  // left out.
#ifdef DUVO_BOUNDS_CHECK
  constexpr int kElectrons = 20;
  constexpr bool kFull = false;
  const double relax = 0.25 * c.relax;
  const int samples = 10;
#else
  constexpr int kElectrons = 400;
  constexpr bool kFull = true;
  const double relax = c.relax;
  const int samples = c.samples;
#endif
  UniformFieldSwarm::set_up(10.0);
  if (testing::Test::HasFatalFailure()) return;
  const Swarm s = UniformFieldSwarm::run(c.td, kElectrons, relax, c.dt, samples);
  const Reference r = two_term_reference().at(c.td);
  EXPECT_NEAR(s.energy, r.energy, 3.0 * s.energy_err + c.tol * r.energy) << s.energy_err;
  EXPECT_NEAR(s.mobility_n, r.mobility_n, 3.0 * s.mobility_err + c.tol * r.mobility_n) << s.mobility_err;
  // The short run under the sanitizers sees a few ionisations at 30 Td.
  if (c.ionisation && (kFull || c.td >= 100)) {
    EXPECT_NEAR(s.k_ion, r.k_ion, 3.0 * s.k_ion_err + 0.1 * r.k_ion) << s.k_ion_err;
  }
  if (kFull) {
    EXPECT_LT(s.energy_err, 0.005 * s.energy);
  }
}

// Each field its own case, so that the shares of the suite run them side
// by side. At 10 Td the energy relaxes by elastic collisions alone (2m/M
// of the energy per collision), hence the longer run (some 17 s on one
// core). Measured (one run each, default build): mean energy 5.51, 6.10,
// 7.06 eV against 5.50, 5.97, 6.96; mu N 1.34e22 +- 0.16e22, 1.12e22 +-
// 0.06e22, 8.18e21 +- 0.20e21 against 1.03e22, 9.53e21, 8.27e21 (the drift
// is a small part of the thermal speed at the lower fields: the check is
// loose there); k_ion 6.2e-13 +- 0.6e-13 and 8.35e-11 +- 0.22e-11 against
// 5.68e-13 and 8.41e-11 cm^3/s.
TEST_F(UniformFieldSwarm, ArgonAt10Td) { check({10, 6.0e-7, 1.0e-7, 24, 0.02, false}); }
TEST_F(UniformFieldSwarm, ArgonAt30Td) { check({30, 3.0e-7, 5.0e-8, 20, 0.02, true}); }
TEST_F(UniformFieldSwarm, ArgonAt100Td) { check({100, 1.0e-7, 1.0e-8, 20, 0.03, true}); }

}  // namespace uniform_field_swarm_cases
}  // namespace duvo
