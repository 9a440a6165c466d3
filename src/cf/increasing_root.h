// Root of a function that increases across [lo, hi], started from a guess
// whose value and slope are known (the last step's root and the slope that
// the step's stability test measured there). Newton and secant steps from
// the guess find a bracket of the root a short way off, and regula falsi
// with the Illinois halving closes it: a good guess costs two or three
// evaluations where a search over the whole interval costs tens.
//
// Outcomes, as for a search over the whole interval: lo when r(lo) >= 0, hi
// when r(hi) <= 0, otherwise x with r(x) = 0 or two successive iterates
// within tol * max(x, 1) of each other.
#pragma once

#include <algorithm>
#include <cmath>

namespace duvo {

struct RootGuess {
  double x;      // the guess
  double r;      // the function there
  double slope;  // its slope there (any value that is not positive: none)
};

template <class Residual>
double increasing_root(Residual&& residual, double lo, double hi, RootGuess guess, double tol, int max_evals = 200) {
  const auto close = [tol](double u, double v) { return std::abs(u - v) <= tol * std::max(u, 1.0); };
  double x = guess.x, fx = guess.r;
  if (!(x >= lo && x <= hi)) {
    x = std::isnan(x) ? lo : std::clamp(x, lo, hi);
    fx = residual(x);
  }
  if (fx == 0.0) return x;
  // The ends of the bracket known so far: a below the root (r < 0), b above.
  bool have_a = fx < 0.0, have_b = fx > 0.0;
  double a = x, fa = fx, b = x, fb = fx;
  double slope = guess.slope > 0.0 && std::isfinite(guess.slope) ? guess.slope : 1.0;
  int evals = 0;
  // Newton, then secant steps toward the root until it is bracketed; a step
  // that would leave the interval goes to its end, which either brackets
  // the root or is the answer.
  while (!(have_a && have_b)) {
    double next = x - fx / slope;
    const bool to_end = !(next > lo && next < hi);
    if (to_end) next = fx < 0.0 ? hi : lo;
    const double fn = residual(next);
    ++evals;
    if (to_end && (fx < 0.0 ? fn <= 0.0 : fn >= 0.0)) return next;
    if (fn == 0.0 || (!to_end && close(next, x))) return next;
    if (fn < 0.0) {
      a = next, fa = fn, have_a = true;
    } else {
      b = next, fb = fn, have_b = true;
    }
    const double secant = (fn - fx) / (next - x);
    if (secant > 0.0 && std::isfinite(secant)) slope = secant;
    x = next;
    fx = fn;
    if (evals >= max_evals) return x;
  }
  // Regula falsi with the Illinois halving on [a, b].
  int side = 0;
  double c = x;
  for (; evals < max_evals; ++evals) {
    const double last = c;
    c = (a * fb - b * fa) / (fb - fa);
    const double fc = residual(c);
    if (fc == 0.0 || close(c, last)) break;
    if (fc > 0.0) {
      b = c;
      fb = fc;
      if (side == -1) fa *= 0.5;
      side = -1;
    } else {
      a = c;
      fa = fc;
      if (side == 1) fb *= 0.5;
      side = 1;
    }
  }
  return c;
}

}  // namespace duvo
