// The magnetised face flux and the wall rules: each evaluation order against
// the closed form of the flux (drift, diffusion, cross-field diffusion and
// drift with face means), and the three wall rules case by case, down to the
// sign of a zero flux.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cf/face_flux.h"

namespace duvo {
namespace {

// q mu E n - D dn/dx - f Dx dn/dy + f q mux Ey n with the means of the two
// nodes, in long double.
long double closed_form(const MagnetisedFace& f, long double dndx, long double dndy) {
  const long double n = 0.5L * (static_cast<long double>(f.na) + f.nb);
  return f.q * 0.5L * f.s.mob * f.e * n - 0.5L * f.s.dif * dndx - f.frac * 0.5L * f.s.difx * dndy +
         f.frac * f.q * 0.5L * f.s.mobx * f.e_across * n;
}

TEST(MagnetisedFaceFlux, EveryOrderGivesTheClosedForm) {
  // Electrons and a doubly charged ion, a strong and a weak cross-field
  // weight, a gradient against the drift and one with it.
  struct Case {
    double q, frac, na, nb, e, e_across;
  };
  const Case cases[] = {{-1.0, 1.0, 3e10, 1e10, 12.0, -4.0},
                        {-1.0, 0.3, 1e9, 5e9, -250.0, 80.0},
                        {2.0, 1.0, 2e10, 2.5e10, 3.0, 0.5},
                        {1.0, 0.0, 4e10, 1e10, -7.0, 9.0}};
  const FaceSums s{2.0 * 3.1e5, 2.0 * 8.4e5, 2.0 * 1.7e4, 2.0 * 2.2e4};
  const double h = 0.25, h_across = 0.5, dn_across = 6e9;  // n(+) - n(-) summed over both nodes
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "q " << c.q << " frac " << c.frac << " e " << c.e);
    const MagnetisedFace f{c.q, s, c.na, c.nb, c.e, c.e_across, c.frac};
    const long double dndx = (static_cast<long double>(c.nb) - c.na) / h;
    const long double dndy = dn_across / (4.0L * h_across);
    const long double want = closed_form(f, dndx, dndy);
    const double tol = 1e-13 * (std::fabs(static_cast<double>(want)) + 1e5 * c.na);
    EXPECT_NEAR(magnetised_flux_by_gradients(f, (c.nb - c.na) / h, dn_across / (4.0 * h_across)), want, tol);
    EXPECT_NEAR(magnetised_flux_by_differences(f, h, dn_across, h_across), want, tol);
    // The four-face form takes both cross terms whole and the across field
    // as the sum of four faces.
    if (c.frac == 1.0) {
      EXPECT_NEAR(magnetised_flux_four_face_field(f, h, dn_across, h_across, 4.0 * c.e_across), want, tol);
    }
  }
}

TEST(MagnetisedFaceFlux, WithoutCrossTermsIsTheDriftDiffusionFlux) {
  // frac = 0 leaves q mu E n - D dn/dx; equal densities and no field give 0.
  const FaceSums s{2.0 * 4e5, 2.0 * 1e6, 9e9, 9e9};
  const MagnetisedFace f{-1.0, s, 2e10, 1e10, 30.0, 1e3, 0.0};
  const double h = 0.1, want = -1.0 * 4e5 * 30.0 * 1.5e10 - 1e6 * (1e10 - 2e10) / h;
  EXPECT_NEAR(magnetised_flux_by_gradients(f, (f.nb - f.na) / h, 5e9), want, 1e-12 * std::fabs(want));
  EXPECT_NEAR(magnetised_flux_by_differences(f, h, 5e9, 0.2), want, 1e-12 * std::fabs(want));
  const MagnetisedFace still{-1.0, s, 2e10, 2e10, 0.0, 0.0, 1.0};
  EXPECT_EQ(magnetised_flux_by_gradients(still, 0.0, 0.0), 0.0);
  EXPECT_EQ(magnetised_flux_by_differences(still, h, 0.0, 0.2), 0.0);
  EXPECT_EQ(magnetised_flux_four_face_field(still, h, 0.0, 0.2, 0.0), 0.0);
}

TEST(WallRules, FluxPassesIntoAWallNodeButNeverOutOfOne) {
  struct Case {
    double flux;
    bool wall_a, wall_b;
    double want;
  };
  const Case cases[] = {{5.0, false, false, 5.0},  {-5.0, false, false, -5.0}, {5.0, true, false, 0.0},
                        {-5.0, true, false, -5.0}, {5.0, false, true, 5.0},    {-5.0, false, true, 0.0},
                        {5.0, true, true, 0.0},    {-5.0, true, true, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.flux << " walls " << c.wall_a << c.wall_b);
    EXPECT_EQ(clamp_at_walls(c.flux, c.wall_a, c.wall_b), c.want);
    EXPECT_EQ(shut_between_walls(c.flux, c.wall_a, c.wall_b), c.want);
    EXPECT_EQ(no_emission_from_walls(c.flux, c.wall_a, c.wall_b), c.want);
  }
  // Between two wall nodes the implicit solve's rule gives +0 whatever the
  // flux, and a surface-charging node's zero flux is +0; the clamp keeps the
  // sign of a zero flux.
  EXPECT_FALSE(std::signbit(shut_between_walls(-0.0, true, true)));
  EXPECT_FALSE(std::signbit(no_emission_from_walls(-0.0, false, true)));
  EXPECT_TRUE(std::signbit(clamp_at_walls(-0.0, true, true)));
  EXPECT_TRUE(std::signbit(clamp_at_walls(-0.0, false, true)));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(shut_between_walls(nan, true, true), 0.0);
}

}  // namespace
}  // namespace duvo
