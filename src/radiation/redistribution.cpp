// What follows the absorption of a resonance photon: which line absorbed it,
// whether a collision moved the excited atom to another hyperfine component,
// the re-emission frequency (partial frequency redistribution) and whether
// the atom is quenched instead of re-emitting. Each draw has its own stream.
#include <algorithm>
#include <cmath>

#include "radiation/rad_common.h"
#include "radiation/radiation.h"
#include "rates/random_streams.h"
#include "workjexr8.h"

#include "workchem.h"
#include "workkinrates.h"

namespace duvo {

int ifindisotope(double NU, int I, int J, int ITRANS) {
  const Workrad& w = workrad;
  const int t = ITRANS;
  const int n = rad::line_count(t);
  double W[kRadLines + 1] = {};
  double S = 0.0;
  for (int L = 1; L <= n; ++L) {
    if (!rad::carries_table(L, t)) continue;
    W[L] = rad::line_weight(L) * rad::density(I, J, w.ILOWERLINE(L)) * xrad_abs_cross(NU, L, I, J);
    S += W[L];
  }
  const double u = rnunf1(81);
  if (!(S > 0.0)) return 0;
  double sum = 0.0;
  for (int L = 1; L <= n; ++L) {
    if (!rad::carries_table(L, t)) continue;
    sum += W[L];
    if (u <= sum / S) return L;
  }
  return 0;
}

void hfsrandom(int I, int J, int& K, int ITRANS) {
  const Workrad& w = workrad;
  const int p = w.IPARENT(K);
  if (p < 1) return;
  const int n = w.ILINEHFS(p, ITRANS);
  int L0 = 0;
  for (int L = w.NISOCUR + 1; L <= rad::line_count(ITRANS); ++L)
    if (w.IPARENT(L) == p) {
      L0 = L;
      break;
    }
  if (L0 == 0 || n < 2) return;
  const double nu_b = 1.0 / w.TCOLL(I, J, K) - 1.0;
  const int su = w.IUPPERLINE(K);
  const double nu_tot = su >= 1 ? workchemd3.COLFREQ_SP(I, J, su) : 0.0;
  // Without collisions of the upper species there is no mixing.
  if (!(nu_tot > 0.0)) return;
  const double P = nu_b / nu_tot;
  if (!(P > static_cast<double>(rnunf1(82)))) return;
  const double u = rnunf1(83);
  double sum = 0.0;
  for (int m = 1; m <= n; ++m) {
    sum += static_cast<double>(workjexr8.HFSABUN(L0 - w.NISOCUR + m - 1));
    if (u < sum) {
      K = L0 + m - 1;
      return;
    }
  }
}

double xnewfreq(double NU, int K, int I, int J, double TAU) {
  Workrad& w = workrad;
  const double D = w.DOPW(I, J, K);
  const double L = workjexi10.IWLDOP;
  const double x = std::clamp((NU - w.XNU0(K)) / D, -L, L);
  if (std::abs(x) <= static_cast<double>(workjexr8.FACPFR)) return NU + (0.5 - static_cast<double>(rnunf1(85))) * D;
  if (w.TCOLL(I, J, K) < TAU) {
    // Complete redistribution over the local profile; the cumulative profile
    // of the last cell and line is kept (photons are absorbed many times in
    // one cell in a row).
    const int N = workjexi10.IVPNTS;
    if (w.ICUMI != I || w.ICUMJ != J || w.ICUMK != K) {
      profile_on_grid(K, I, J);
      w.CUMPROF(0) = 0.0;
      for (int n = 1; n <= N; ++n) w.CUMPROF(n) = w.CUMPROF(n - 1) + w.PROFWORK(n);
      const double total = w.CUMPROF(N);
      for (int n = 1; n <= N; ++n) w.CUMPROF(n) = total > 0.0 ? w.CUMPROF(n) / total : 0.0;
      w.ICUMI = I;
      w.ICUMJ = J;
      w.ICUMK = K;
    }
    const double u = rnunf1(79);
    // First n >= 2 with CUMPROF(n) >= u: the cumulative sum is monotone.
    const double* c = &w.CUMPROF(0);
    const double* at = std::lower_bound(c + 2, c + N + 1, u);
    if (at == c + N + 1) return 0.0;
    const int n = static_cast<int>(at - c);
    const double dc = w.CUMPROF(n) - w.CUMPROF(n - 1);
    if (!(dc > 0.0)) return w.XFREQ(n, K);
    return w.XFREQ(n - 1, K) + (w.XFREQ(n, K) - w.XFREQ(n - 1, K)) * (u - w.CUMPROF(n - 1)) / dc;
  }
  // Coherent scattering, broadened by the natural width only.
  const double width = static_cast<double>(w.ARAD(K)) / (2.0 * 3.14159265358979);
  const float tn = std::tan(3.14159265f * (0.5f - rnunf1(79)));
  return NU + 0.5 * width * static_cast<double>(tn);
}

int iquenching(int I, int J, int K) {
  const Workrad& w = workrad;
  float Rq = 0.0f;
  for (int q = 1; q <= w.NQUENCH(K); ++q) Rq += static_cast<float>(workkinrates.RATE(I, J, w.IQUENCH(q, K)));
  const double Rr = static_cast<double>(w.ARAD(K)) * rad::density(I, J, w.IUPPERLINE(K));
  const double S = static_cast<double>(Rq) + Rr;
  if (!(S > 0.0)) return 0;
  return static_cast<double>(rnunf1(80)) >= Rr / S ? 1 : 0;
}

}  // namespace duvo
