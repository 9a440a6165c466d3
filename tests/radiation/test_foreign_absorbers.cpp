// Foreign absorbers of the resonance photons: a gas of known opacity that
// absorbs at every frequency. Beer-Lambert: the escaped share of the photons
// is the mean of exp(-k L) over the emission points and directions, L the
// path to the wall, worked out here from the cylinder's geometry alone. In an
// optically thin gas the foreign gas and the line absorb in the ratio of
// their opacities, the line's averaged over its emission profile.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "rad_fixture.h"
#include "radiation/radiation.h"
#include "workcf.h"
#include "workrad.h"
#include "workjexr1.h"

namespace duvo {
namespace {

#ifdef DUVO_BOUNDS_CHECK
constexpr int kPhotonsPerCell = 100;
#else
constexpr int kPhotonsPerCell = 400;
#endif

class ForeignAbsorber : public CylinderFixture {
 protected:
  // The line at depth k0R (its lower level uniform), a foreign gas "N2" of
  // opacity kf (1/cm) absorbing transition 1, and a uniform upper level in
  // the gas cells (so every cell launches the same number of photons).
  void build_with_absorber(double k0R, double kf, int photons = kPhotonsPerCell) {
    build(k0R, photons, photons);
    workjexi4.ISNUM = 3;
    workjexc1.SPNAME(3) = "N2";
    workjexr6.SPMASS(3) = 28.0f;
    constexpr float kCross = 1e-17f;
    Workjexi10& o = workjexi10;
    o.IFOREIGN_ABSORB = 1;
    o.IFOREIGN_ABSORB_IHV(1) = 1;
    workjexc8.FOREIGNSPECIES_ABSORB(1) = "N2";
    workjexr8.FOREIGNSPECIES_ABSORBXS(1) = kCross;
    for (int j = 1; j <= workjexi1.IZBINS; ++j)
      for (int i = 1; i <= workjexi1.IRBINS; ++i) {
        const bool gas = workjexi3.IMESHM(i, j) == 0;
        workjexr1.DENS(i, j, 3) = static_cast<float>(kf / static_cast<double>(kCross));
        workjexr1.DENS(i, j, 2) = gas ? 1e10f : 0.0f;
        workcfgas.TSPEC(i, j, 3) = kTemperature;
      }
  }

  static double escaped_weight() {
    double w = 0.0;
    for (int v = 1; v <= workjexi10.IVPNTS; ++v) w += workrad.SPECTALLY(v, 1, 1);
    return w;
  }
};

// Mean of exp(-k L) over the photons' starting points (a box of DR x DZ
// centred on each launching mesh point, uniform in r and z, and uniform in
// azimuth; each cell weighted by its volume, as the launch weights are
// n_u V) and isotropic directions; L the path to the cylinder's side or
// end walls (the walls as the flight finds them: 0.9999 r / DR reaching the
// wall column, z below the first or beyond the last gas row). Independent
// of the transport: chord lengths from the geometry, its own random numbers.
double beer_lambert_escape(double k, double R, double DR, double DZ, int cells_r, int rows) {
  std::mt19937_64 gen(20240611);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  const double Rw = R / 0.9999, zlo = DZ / 0.9999, zhi = (rows + 1) * DZ / 0.9999;
  double sum = 0.0, volume = 0.0;
  constexpr int kSamples = 4000;
  for (int j = 2; j <= rows + 1; ++j)
    for (int i = 1; i <= cells_r; ++i) {
      const double V = i == 1 ? 0.25 * M_PI * DR * DR * DZ : 2.0 * M_PI * (i - 1) * DR * DR * DZ;
      double cell = 0.0;
      for (int s = 0; s < kSamples; ++s) {
        const double r = (i - 1) * DR + (0.5 - u(gen)) * DR, z = (j - 1) * DZ + (0.5 - u(gen)) * DZ;
        const double phi = 2.0 * M_PI * u(gen);
        const double x = r * std::cos(phi), y = r * std::sin(phi);
        const double mu = 2.0 * u(gen) - 1.0, st = std::sqrt(1.0 - mu * mu), psi = 2.0 * M_PI * u(gen);
        const double dx = st * std::cos(psi), dy = st * std::sin(psi), dz = mu;
        if (z < zlo || z >= zhi || x * x + y * y >= Rw * Rw) {
          cell += 1.0;  // starts inside a wall: leaves at once
          continue;
        }
        // Side: |(x, y) + t (dx, dy)| = Rw.
        const double a = dx * dx + dy * dy, b = x * dx + y * dy, c = x * x + y * y - Rw * Rw;
        const double t_side = a > 0.0 ? (-b + std::sqrt(b * b - a * c)) / a : 1e300;
        const double t_end = dz > 0.0 ? (zhi - z) / dz : dz < 0.0 ? (zlo - z) / dz : 1e300;
        cell += std::exp(-k * std::min(t_side, t_end));
      }
      sum += V * cell / kSamples;
      volume += V;
    }
  return sum / volume;
}

// A foreign gas of opacity 1/cm and a line too thin to matter (k0R 1e-4):
// the escaped share of the launched weight follows Beer-Lambert over the
// cylinder's paths (about 0.43 here, against 1 without the absorber), and
// what does not escape is the foreign gas's.
TEST_F(ForeignAbsorber, EscapeFollowsBeerLambert) {
  for (const double kf : {0.3, 1.0}) {
    SCOPED_TRACE(kf);
    reset_all_state();
    build_with_absorber(1e-4, kf);
    radiation_trapping(workjexr1.DENS);
    const Workrad& w = workrad;
    EXPECT_EQ(w.NABSORB, 1);
    EXPECT_EQ(w.IABSSPEC(1), 3);
    EXPECT_NEAR(w.XKFMAX, kf, 1e-6 * kf);
    const double esc = escaped_weight(), foreign = w.WABSFOREIGN;
    EXPECT_LT(w.WABSLINE, 1e-3 * (esc + foreign)) << "the line hardly absorbs";
    const double share = esc / (esc + foreign + w.WABSLINE);
    const double expected = beer_lambert_escape(kf, kRadius, kRadius / kRadialCells, kHeight / kRows,
                                                kRadialCells, kRows);
    std::printf("k = %.1f /cm: escaped share %.4f, Beer-Lambert %.4f\n", kf, share, expected);
    // 80,000 photons (20,000 in the checked build): the share scatters by
    // well under 1 %.
    EXPECT_NEAR(share, expected, 0.02 * expected);
  }
}

// Optically thin (kR 0.05 for both): the weights absorbed by the foreign gas
// and by the line stand in the ratio of their opacities. The line's opacity
// seen by its own photons is k0 times the mean of phi / phi(0) over the
// emission profile phi, which for a Doppler line is 1/sqrt(2); so the ratio
// is sqrt(2) kf / k0. Without the absorber nothing is absorbed by a foreign
// gas.
TEST_F(ForeignAbsorber, ThinGasAbsorbsInTheRatioOfOpacities) {
  // 200,000 photons (the thin gas is quick to cross): some 5,000 absorbed
  // by each, the ratio within a few per cent.
  const double k0 = 0.05 / kRadius, kf = 0.05;
  build_with_absorber(k0 * kRadius, kf, 1000);
  radiation_trapping(workjexr1.DENS);
  const Workrad& w = workrad;
  const double ratio = w.WABSFOREIGN / w.WABSLINE;
  const double expected = std::sqrt(2.0) * kf / k0;
  std::printf("foreign / line absorbed weight %.4f, opacity ratio %.4f\n", ratio, expected);
  EXPECT_GT(w.WABSLINE, 0.0);
  EXPECT_NEAR(ratio, expected, 0.08 * expected);

  reset_all_state();
  build(k0 * kRadius, 4, 4);
  radiation_trapping(workjexr1.DENS);
  EXPECT_EQ(workrad.NABSORB, 0);
  EXPECT_EQ(workrad.WABSFOREIGN, 0.0);
  EXPECT_EQ(workrad.XKFMAX, 1e-30);
}

}  // namespace
}  // namespace duvo
