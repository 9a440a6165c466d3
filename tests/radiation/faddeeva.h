// The Faddeeva function w(z) = exp(-z^2) erfc(-iz) for Im z >= 0, by
// Gautschi's method (W. Gautschi, SIAM J. Numer. Anal. 7, 187 (1970)):
// Taylor series about z + ih summed with the Laplace continued fraction near
// the real axis, the continued fraction alone far from it. A reference for
// the line-profile tables, independent of their convolution.
#pragma once

#include <cmath>

namespace duvo::test {

struct Complex {
  double re{}, im{};
};

inline Complex faddeeva(double x, double y) {
  const bool neg = x < 0.0;
  x = std::abs(x);
  double h = 0.0, lambda = 0.0;
  int capn = 0, nu = 8;
  if (y < 4.29 && x < 5.33) {
    const double s = (1.0 - y / 4.29) * std::sqrt(1.0 - x * x / 28.41);
    h = 1.6 * s;
    capn = 6 + static_cast<int>(23.0 * s);
    nu = 9 + static_cast<int>(21.0 * s);
    lambda = std::pow(2.0 * h, capn);
  }
  const bool fraction_only = h == 0.0 || lambda == 0.0;
  double r1 = 0.0, r2 = 0.0, s1 = 0.0, s2 = 0.0;
  for (int n = nu; n >= 0; --n) {
    const double np1 = n + 1;
    double t1 = y + h + np1 * r1;
    const double t2 = x - np1 * r2;
    const double c = 0.5 / (t1 * t1 + t2 * t2);
    r1 = c * t1;
    r2 = c * t2;
    if (h > 0.0 && n <= capn) {
      t1 = lambda + s1;
      const double ns1 = r1 * t1 - r2 * s2;
      s2 = r2 * t1 + r1 * s2;
      s1 = ns1;
      lambda /= 2.0 * h;
    }
  }
  constexpr double k2OverSqrtPi = 1.12837916709551257;
  Complex w{k2OverSqrtPi * (fraction_only ? r1 : s1), k2OverSqrtPi * (fraction_only ? r2 : s2)};
  if (y == 0.0) w.re = std::exp(-x * x);
  if (neg) w.im = -w.im;  // w(-x + iy) is the conjugate of w(x + iy)
  return w;
}

// The Voigt profile in x (per unit x) of a Gaussian of full width 1 at half
// maximum and a Lorentzian of half width c.
inline double voigt_reference(double x, double c) {
  const double sigma = 1.0 / (2.0 * std::sqrt(2.0 * std::log(2.0)));
  const double a = sigma * std::sqrt(2.0);
  return faddeeva(x / a, c / a).re / (sigma * std::sqrt(2.0 * M_PI));
}

}  // namespace duvo::test
