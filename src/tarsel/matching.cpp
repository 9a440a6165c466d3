// Matching-network capacitors: closed-form match of the load to the
// generator, with a scan of one capacitor when the closed form fails.
#include "tarsel/matching.h"

#include <algorithm>
#include <cmath>

namespace duvo {

namespace {

using cd = std::complex<double>;
using cf = std::complex<float>;

constexpr cd kJ{0.0, 1.0};

cd parallel(cd a, cd b) { return 1.0 / (1.0 / a + 1.0 / b); }

// |Gamma| of z against rg, in single precision, limited to [0, 1].
float reflection_magnitude(cf z, float rg) {
  const cd zz(z);
  const float g = static_cast<float>(std::abs((zz - static_cast<double>(rg)) / (zz + static_cast<double>(rg))));
  return std::clamp(g, 0.0f, 1.0f);
}

struct Pair {
  double cs, cp;
};

// The capacitor the closed form does not solve for, from the one it does
// (Cs for layout 1, Cp for layouts 2 and 3).
Pair derived_pair(int layout, double root, double w, double R, double X, double L, double Xc) {
  if (layout == 1) {
    const double K = X + w * L;
    const double cs = root;
    const double cp = (K * w * cs * cs - cs) / ((w * w * (K * K + R * R) * cs - 2.0 * w * K) * cs + 1.0);
    return {cs, cp};
  }
  const double cp = root;
  if (layout == 2) {
    const double z2 = R * R + X * X;
    const double Q = 1.0 - w * w * L * cp;
    const double P = z2 * w * cp - X * Q;
    return {-(P * P + Q * Q * R * R) / (Q * z2 * w * P), cp};
  }
  const double X1 = w * L + X - 1.0 / (w * cp);
  return {((Xc + X1) * (Xc + X1) + R * R) / ((X1 * (Xc + X1) + R * R) * Xc * w), cp};
}

MatchResult finish(const MatchOptions& o, double w, cf load, float cs, float cp) {
  MatchResult r;
  r.cs = cs;
  r.cp = cp;
  r.net = matching_elements(o, w, cs, cp);
  r.ztot = network_input(o, r.net, load);
  r.reflcoef = power_reflection(r.ztot, o.rg);
  return r;
}

// One capacitor swept over [lo, hi] on `points` intervals, the other solved
// for zero input reactance; the point of least reflection (the first of
// equal ones). Falls back to the option capacitors when no point is valid.
MatchResult scan(const MatchOptions& o, double w, cf load, float lo, float hi) {
  const int points = o.layout == 1 ? 5000 : 10000;
  const cd zl(load);
  const double L = o.l;
  const double Xc = w * o.lc - 1.0 / (w * o.cc);
  float best = 1.0e30f, best_cs = 0.0f, best_cp = 0.0f;
  const float step = (hi - lo) / static_cast<float>(points);
  for (int i = 0; i <= points; ++i) {
    const float c = lo + static_cast<float>(i) * step;
    double cs, cp;
    cd z;
    if (o.layout == 1) {
      cs = c;
      const cd z1 = zl + kJ * (w * L - 1.0 / (w * cs));
      cp = z1.imag() / (w * std::norm(z1));
      if (!(cp > 0.0)) continue;
      z = 1.0 / (1.0 / z1 + kJ * w * cp);
    } else {
      cp = c;
      const cd branch = kJ * (w * L - 1.0 / (w * cp));
      const cd zp = o.layout == 2 ? parallel(zl, branch) : parallel(kJ * Xc, zl + branch);
      cs = 1.0 / (w * zp.imag());
      if (!(cs > 0.0)) continue;
      z = zp - kJ / (w * cs);
    }
    const float g = reflection_magnitude(cf(z + static_cast<double>(o.rl)), o.rg);
    if (g < best) {
      best = g;
      best_cs = static_cast<float>(cs);
      best_cp = static_cast<float>(cp);
    }
  }
  if (best <= 1.0f) return finish(o, w, load, best_cs, best_cp);
  return finish(o, w, load, o.cins, o.cinp);
}

}  // namespace

MatchNetwork matching_elements(const MatchOptions& o, double w, float cs, float cp) {
  const double L = o.l;
  MatchNetwork n;
  switch (o.layout) {
    case 1:
      n.shunt = cf(-kJ / (w * cp));
      n.series = cf(kJ * (w * L - 1.0 / (w * cs)));
      break;
    case 2:
      n.shunt = cf(-kJ / (w * cs));
      n.series = cf(kJ * (w * L - 1.0 / (w * cp)));
      break;
    default:
      n.shunt = cf(kJ * (w * o.lc - 1.0 / (w * o.cc)));
      n.branch_a = cf(kJ * (w * L - 1.0 / (w * cp)));
      n.branch_b = cf(-kJ / (w * cs));
      break;
  }
  return n;
}

cf network_input(const MatchOptions& o, const MatchNetwork& n, cf load) {
  const cd zl(load), rl = static_cast<double>(o.rl);
  switch (o.layout) {
    case 1:
      return cf(rl + parallel(cd(n.shunt), zl + cd(n.series)));
    case 2:
      return cf(rl + cd(n.shunt) + parallel(zl, cd(n.series)));
    default:
      return cf(rl + cd(n.branch_b) + parallel(cd(n.shunt), zl + cd(n.branch_a)));
  }
}

float power_reflection(cf z, float rg) {
  const float g = reflection_magnitude(z, rg);
  return std::clamp(g * g, 0.0f, 1.0f);
}

MatchResult match_capacitors(const MatchOptions& o, double w, cf load) {
  const double R = load.real(), X = load.imag(), L = o.l;
  const double Rt = static_cast<double>(o.rg) - static_cast<double>(o.rl);
  const double Xc = w * o.lc - 1.0 / (w * o.cc);
  double a, b, c;
  if (o.layout == 1) {
    const double K = X + w * L;
    a = w * w * (K * K + R * R - Rt * R);
    b = -2.0 * w * K;
    c = 1.0;
  } else if (o.layout == 2) {
    const double z2 = R * R + X * X;
    a = z2 * w * w * ((w * w * L * L + 2.0 * w * X * L + z2) * Rt - w * w * L * L * R);
    b = 2.0 * w * z2 * (w * L * R - Rt * (w * L + X));
    c = (Rt - R) * z2;
  } else {
    const double B = w * L + X + Xc;
    a = R * (Xc * Xc - Rt * R) - Rt * B * B;
    b = 2.0 * B * Rt / w;
    c = -Rt / (w * w);
  }
  const double D = b * b - 4.0 * a * c;
  const double sq = std::sqrt(std::max(D, 0.0));
  Pair p = derived_pair(o.layout, (-b - sq) / (2.0 * a), w, R, X, L, Xc);
  if (p.cs < 0.0 || (p.cp < 0.0 && D > 0.0)) p = derived_pair(o.layout, (-b + sq) / (2.0 * a), w, R, X, L, Xc);
  const bool failed = D < 0.0 || !(p.cs > 0.0) || !(p.cp > 0.0) || !std::isfinite(p.cs) || !std::isfinite(p.cp);
  if (failed) {
    if (o.layout == 1) return scan(o, w, load, 0.01f * o.cins, 100.0f * o.cins);
    return scan(o, w, load, 0.01f * o.cinp, 100.0f * o.cinp);
  }
  const float cs = static_cast<float>(p.cs), cp = static_cast<float>(p.cp);
  MatchResult r = finish(o, w, load, cs, cp);
  if (reflection_magnitude(r.ztot, o.rg) > 0.3f) {
    const float swept = o.layout == 1 ? cs : cp;
    return scan(o, w, load, 0.01f * swept, 100.0f * swept);
  }
  return r;
}

}  // namespace duvo
