// The power electrons take from a uniform inductive RF field, three ways,
// against the exact Drude power: the heating per electron the results make
// of the push's v.a tallies (STOCHHT, the "kinetic" power), and the power
// 1/2 Re(J E*) of the electron current per electron (JMCNE, JMCPH) that the
// field solve adds to its ohmic sum. In a gas of constant collision
// frequency nu (isotropic scattering on heavy targets) the mean velocity
// obeys dv/dt = -(e/m) E - nu v exactly, so each electron takes
// e^2 E0^2 nu / (2 m (nu^2 + omega^2)) on average: neither side may carry a
// factor 2 (amplitude against rms, the 1/2 of the time average).
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "../rates/push_fixture.h"
#include "vok/monte_carlo.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "worktarsel.h"
#include "workvok.h"

namespace duvo {
// Named, not anonymous: the suite compiles its files in batches.
namespace drude_power_cases {

class DrudePower : public test::Push {};

TEST_F(DrudePower, KineticAndCurrentPowersAreTheDrudePower) {
#ifdef DUVO_BOUNDS_CHECK
  const int N = 100;
  const double span = 1.5e-6, tolerance = 0.2;
#else
  const int N = 600;
  const double span = 4.0e-6, tolerance = 0.08;
#endif
  const double f = 13.56e6, omega = 2.0 * M_PI * f, nu = 2.0e8, E0 = 3.0;
  Workjexi2& i2 = workjexi2;
  i2.ISTOCH = 1;
  i2.IJEVOK = 1;
  i2.ITER = 1;
  i2.IXZ = 1;  // the field along y, uniform
  i2.ITRF = 50;
  uniform_coil_field(f, E0);
  vok_real8.FREQMAX = f;
  vok_real8.TENDCYC = 1.0;
  set_w2trans();
  constant_frequency_collisions(nu);
  isotropic_swarm(N, 200.0);
  i2.IPARTMAX = N;
  // Tallied after ten collision times, over whole periods.
  workjexr4.TSORT = static_cast<float>(std::ceil(10.0 / nu * f) / f);
  const double end = std::round(span * f) / f;
  push_to(end);
  ASSERT_EQ(vok_store.NPUSED, N);

  // The exact power per electron (W): e^2 (E in V/m)^2 nu / (2 m (nu^2 + omega^2)).
  const double e = 1.6022e-19, m = 9.11e-31, Em = 100.0 * E0;
  const double drude = e * e * Em * Em * nu / (2.0 * m * (nu * nu + omega * omega));

  // The kinetic power: the results' heating per electron, the mean over
  // the nodes weighted by their time weight.
  float XMEAN = 0.0f, ELOSSR = 0.0f, COLFAVE = 0.0f;
  colratesub(XMEAN, ELOSSR, COLFAVE);
  double kinetic = 0.0, weight = 0.0;
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) {
      kinetic += vok_cell_results.STOCHHT(i, j) * workglobal_vok.STOCHCNT(i, j);
      weight += workglobal_vok.STOCHCNT(i, j);
    }
  ASSERT_GT(weight, 0.0);
  kinetic /= weight;
  EXPECT_NEAR(kinetic, drude, tolerance * drude) << "kinetic over Drude " << kinetic / drude;

  // The current's power: 1/2 JMCNE E0 cos(phase of E - JMCPH), E0 in V/cm
  // and JMCNE in A cm, at each node the electrons reach.
  calc_vel();
  double current = 0.0, norm = 0.0;
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) {
      const double w = vok_current_harmonic.VELNORM(i, j);
      current += w * 0.5 * worktarselr1.JMCNE(i, j) * E0 * std::cos(0.0 - worktarselr1.JMCPH(i, j));
      norm += w;
    }
  ASSERT_GT(norm, 0.0);
  current /= norm;
  EXPECT_NEAR(current, drude, tolerance * drude) << "current's power over Drude " << current / drude;
}

}  // namespace drude_power_cases
}  // namespace duvo
