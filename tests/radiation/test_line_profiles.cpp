// The Voigt tables of the resonance lines against an independent Voigt
// function (the Faddeeva function), and the interpolation in them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "faddeeva.h"
#include "rad_fixture.h"
#include "radiation/radiation.h"
#include "workrad.h"
#include "workjexr1.h"

namespace duvo {
namespace line_profile_cases {

// The reference itself: on the imaginary axis w(iy) = exp(y^2) erfc(y), on
// the real axis Re w(x) = exp(-x^2), and the Voigt function has unit area.
TEST(Faddeeva, KnownValuesAndUnitArea) {
  for (double y : {0.01, 0.3, 1.0, 3.0, 5.0, 8.0})
    EXPECT_NEAR(test::faddeeva(0.0, y).re / (std::exp(y * y) * std::erfc(y)), 1.0, 1e-9) << y;
  for (double x : {0.2, 1.5, 4.0, 6.0}) EXPECT_NEAR(test::faddeeva(x, 1e-12).re, std::exp(-x * x), 1e-9) << x;
  // Dawson's integral: Im w(x) = 2/sqrt(pi) F(x), F(1) = 0.5380795069127684.
  EXPECT_NEAR(test::faddeeva(1.0, 0.0).im, 2.0 / std::sqrt(M_PI) * 0.5380795069127684, 1e-9);
  for (double c : {0.005, 0.05, 0.5}) {
    // Lorentz wings beyond |x| = 50 carry 2c/(50 pi) of the area.
    const double dx = 1e-3;
    double area = 0.0;
    for (double x = -50.0; x <= 50.0; x += dx) area += test::voigt_reference(x, c) * dx;
    EXPECT_NEAR(area + 2.0 * c / (M_PI * 50.0), 1.0, 2e-4) << c;
  }
}

// The reference normalised over the table's band, on the table's grid.
std::vector<double> band_reference(double A, int N, int L) {
  const double dx = 2.0 * L / (N - 1);
  std::vector<double> v(N);
  double area = 0.0;
  const int fine = 20 * (N - 1);
  for (int n = 0; n <= fine; ++n) {
    const double f = test::voigt_reference(-L + 2.0 * L * n / fine, A / 2.0);
    area += (n == 0 || n == fine ? 0.5 : 1.0) * f * 2.0 * L / fine;
  }
  for (int n = 0; n < N; ++n) v[n] = test::voigt_reference((n - N / 2) * dx, A / 2.0) / area;
  return v;
}

double worst_deviation(double A, int N, int L, double fraclor) {
  std::vector<double> P(N);
  voigt_column(A, N, L, fraclor, P);
  const std::vector<double> ref = band_reference(A, N, L);
  double peak = 0.0, worst = 0.0;
  for (int n = 0; n < N; ++n) {
    peak = std::max(peak, ref[n]);
    worst = std::max(worst, std::abs(P[n] - ref[n]));
  }
  return worst / peak;
}

// Within 0.5 % of the peak everywhere on the band at damping 0.01, 0.1 and
// 1 when the Lorentz wings are kept to 1e-6 of their peak; the default cut
// (1e-4 of the peak) keeps 0.1 and 1 within 0.5 % too, and at damping 0.01
// drops the far wings (about 0.5 % of the area, moved into the core).
TEST(VoigtTables, AgreeWithTheFaddeevaVoigtProfile) {
  struct Case {
    double A, fraclor, tolerance;
  };
  const Case cases[] = {{0.01, 1e-6, 0.005}, {0.1, 1e-6, 0.005}, {1.0, 1e-6, 0.005},
                        {0.1, 1e-4, 0.005},  {1.0, 1e-4, 0.005}, {0.01, 1e-4, 0.006}};
  for (const Case& c : cases) EXPECT_LT(worst_deviation(c.A, 1001, 5, c.fraclor), c.tolerance) << c.A << " " << c.fraclor;
}

// Every column integrates to 1 over x; FRACLOR = 1 spreads each Gaussian
// point onto its two neighbours only.
TEST(VoigtTables, UnitAreaAndTheNarrowestCut) {
  const int N = 201, L = 5;
  const double dx = 2.0 * L / (N - 1);
  std::vector<double> P(N);
  for (double A : {1e-5, 0.03, 0.7, 3.0}) {
    voigt_column(A, N, L, 1e-4, P);
    double area = 0.0;
    for (double p : P) area += p * dx;
    EXPECT_NEAR(area, 1.0, 1e-12) << A;
  }
  const double A = 0.4, c = A / 2.0;
  voigt_column(A, N, L, 1.0, P);
  const auto g = [&](int n) { return n < 0 || n >= N ? 0.0 : std::exp(-static_cast<double>(static_cast<float>(4.0 * std::log(2.0))) * std::pow((n - N / 2) * dx, 2)); };
  std::vector<double> Q(N);
  double area = 0.0;
  for (int n = 0; n < N; ++n) {
    Q[n] = g(n) / (c * c) + (g(n - 1) + g(n + 1)) / (dx * dx + c * c);
    area += Q[n] * dx;
  }
  for (int n = 0; n < N; ++n) EXPECT_NEAR(P[n], Q[n] / area, 1e-12 * Q[N / 2] / area) << n;
}

// The share of the escape the tables leave out, in its limits: a Lorentz
// line whose wings are cut far beyond the frequencies that escape loses
// their whole area, (2/pi) arctan(c / cut), against Holstein's escape
// 1.115 / sqrt(pi k0R) of the whole line; a band narrower than the Lorentz
// half width loses nearly all; an optically thin gas loses the wings' area
// only; the Doppler lines of the trapping tests (damping 6e-5, k0R up to
// 1000) lose less than the 5 % that the notice asks for.
TEST(BandEscape, LimitsOfTheShareLeftOut) {
  const double c = 20.0, k0R = 1000.0, KR = M_PI * c * k0R;
  const BandEscape far = band_escape(2.0 * c, KR, 1000000, 1.0 / (1.0 + 1.0e4 * 1.0e4));
  EXPECT_NEAR(far.cut, 1.0e4 * c, 1e-6 * c);
  EXPECT_NEAR(far.escape, 1.115 / std::sqrt(M_PI * k0R), 2e-3 * far.escape) << "Holstein's Lorentz line";
  EXPECT_NEAR(far.share * far.escape, 2.0 / M_PI * std::atan(1.0e-4), 2e-3 * far.share * far.escape);
  EXPECT_GT(band_escape(2.0 * c, KR, 5, 1e-4).share, 0.95) << "a band of a quarter of the half width";
  const BandEscape thin = band_escape(0.1, 1e-6, 5, 1e-4);
  EXPECT_EQ(thin.escape, 1.0);
  EXPECT_NEAR(thin.share, 2.0 / M_PI * std::atan(0.01), 1e-5);
  for (const double depth : {100.0, 1000.0}) {
    const double KRD = depth / (2.0 * std::sqrt(std::log(2.0) / M_PI));
    EXPECT_LT(band_escape(6e-5, KRD, 3, 1e-4).share, 0.05) << depth;
  }
  EXPECT_EQ(band_escape(0.0, KR, 5, 1e-4).share, 0.0) << "no Lorentz wings";
}

// The interpolation: at the line centre the table's centre value over the
// Doppler width; outside the band the edge value.
TEST_F(CylinderFixture, InterpolationClampsOutsideTheBand) {
  build(0.5, 10, 1, 1.0);  // no launching cell: the tables only
  radiation_trapping(workjexr1.DENS);
  const Workrad& w = workrad;
  const double D = w.DOPW(3, 5, 1);
  const LineProfile centre = voight_interp(1, 3, 5, w.XNU0(1));
  EXPECT_NEAR(centre.PROF * D, centre.PROF0 * D, 1e-12);
  EXPECT_NEAR(centre.PROF * D, 2.0 * std::sqrt(std::log(2.0) / M_PI), 2e-3) << "a Doppler line's centre";
  const LineProfile edge = voight_interp(1, 3, 5, w.XNU0(1) + 5.0 * D);
  const LineProfile far = voight_interp(1, 3, 5, w.XNU0(1) + 40.0 * D);
  const LineProfile below = voight_interp(1, 3, 5, w.XNU0(1) - 40.0 * D);
  EXPECT_GT(edge.PROF, 0.0);
  EXPECT_EQ(far.PROF, edge.PROF);
  EXPECT_NEAR(below.PROF, edge.PROF, 1e-9 * edge.PROF) << "a symmetric table";
}

}  // namespace line_profile_cases
}  // namespace duvo
