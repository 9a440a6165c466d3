// Line profiles of the resonance lines: local Doppler widths and collision
// times, each line's frequency band and sampling grid, the normalised Voigt
// tables over the mesh's damping range, the largest line-centre absorption
// coefficient, the bilinear interpolation in the tables that every flight
// uses instead of evaluating the profile, and the share of the escape that
// the tables' band leaves out.
#include <algorithm>
#include <cmath>
#include <string>
#include <numbers>
#include <utility>
#include <vector>

#include "common/constants.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "radiation/rad_common.h"
#include "radiation/radiation.h"
#include "state_registry.h"
#include "workcf.h"
#include "workjexc1.h"
#include "workjexd8.h"
#include "workjexi2.h"
#include "workjexr2.h"
#include "workjexr6.h"

namespace duvo {

namespace {

constexpr double kEightLn2Kb = 7.65072e-16;        // 8 ln2 k_B (erg/K)
constexpr double kThreeKb = static_cast<double>(4.14e-16f);  // 3 k_B (erg/K), single precision
constexpr double kPiProfile = static_cast<double>(3.14159265f);
constexpr double kFourLn2 = static_cast<double>(2.7725887f);

double temperature(int i, int j, int s) { return s >= 1 && s <= ISPECDIM ? workcfgas.TSPEC(i, j, s) : 0.0; }

// Broadening collision frequency of line k in cell (i, j).
double broadening_frequency(int k, int i, int j, double T) {
  const Workrad& w = workrad;
  double nu = 0.0;
  const double m = w.XMASSLINE(k);
  for (int p = 1; p <= w.NBROAD; ++p) {
    const int s = w.IBROAD(p);
    const double Mp = static_cast<double>(workjexr6.SPMASS(s)) * constants::AMU;
    const double mu = m * Mp / (Mp + m);
    nu += std::sqrt(kThreeKb * T / mu) * w.XKBROAD(p) * rad::density(i, j, s);
  }
  return nu;
}

// Damping column and weight of line k for damping A (step 4 of the tables).
struct Column {
  int b{1};
  double f{0.0};
};
Column damping_column(int k, double A) {
  const Workrad& w = workrad;
  const int na = workjexi10.IARADVAL;
  if (na < 2 || !(w.ADEL(k) > 0.0)) return {};
  const double a = std::min(w.AMAX(k), std::max(w.AMIN(k), A)) - w.AMIN(k);
  const int b = std::clamp(1 + static_cast<int>(a / w.ADEL(k)), 1, na - 1);
  return {b, (a - (b - 1) * w.ADEL(k)) / w.ADEL(k)};
}

double table(int n, int b, int k) { return workrad.VOIGT(n, b, k); }

// The table value of line k at x (Doppler widths), columns mixed by c.
double table_value(int k, double x, const Column& c) {
  const Workrad& w = workrad;
  const int N = workjexi10.IVPNTS;
  const double L = workjexi10.IWLDOP;
  const double dx = w.DXVOIGT;
  x = std::clamp(x, -L, L);
  const double h = x / dx;
  int p = x >= 0.0 ? std::max(1, w.ICENTER + static_cast<int>(h)) : std::max(1, w.ICENTER + static_cast<int>(h) - 1);
  p = std::min(p, N - 1);
  const double F = std::clamp((x + L - (p - 1) * dx) / dx, 0.0, 1.0);
  const int b2 = c.f > 0.0 ? c.b + 1 : c.b;
  return ((1.0 - F) * table(p, c.b, k) + F * table(p + 1, c.b, k)) * (1.0 - c.f) +
         ((1.0 - F) * table(p, b2, k) + F * table(p + 1, b2, k)) * c.f;
}

double local_damping(int k, int i, int j) {
  const Workrad& w = workrad;
  return (static_cast<double>(w.ARAD(k)) / 2.0 + 1.0 / w.TCOLL(i, j, k)) / (kPiProfile * w.DOPW(i, j, k));
}

}  // namespace

void voigt_column(double A, int N, int IWLDOP, double FRACLOR, std::span<double> P) {
  const int M = N / 2;
  const double dx = 2.0 * IWLDOP / (N - 1);
  const double c = A / 2.0;
  const double reach = std::sqrt((1.0 / FRACLOR - 1.0) * c * c) / dx;
  const int F = reach < N ? static_cast<int>(reach) : N;
  const auto G = [&](int n) { return (n - 1 - M) * dx; };
  std::fill(P.begin(), P.begin() + N, 0.0);
  for (int i = 1; i <= N; ++i) {
    const double g = std::exp(-kFourLn2 * G(i) * G(i));
    const int lo = std::max(1, i - 1 - F), hi = std::min(N, i + 1 + F);
    for (int n = lo; n <= hi; ++n) {
      const double d = G(n) - G(i);
      P[n - 1] += g / (d * d + c * c);
    }
  }
  double sum = 0.0;
  for (int n = 0; n < N; ++n) sum += P[n] * dx;
  for (int n = 0; n < N; ++n) P[n] /= sum;
}

void max_rada(int ITRANS) {
  Workrad& w = workrad;
  const int t = ITRANS;
  const int nr = rad::nr(), nz = rad::nz();
  for (int k = 1; k <= rad::line_count(t); ++k) {
    if (!rad::carries_table(k, t)) continue;
    const double m = w.XMASSLINE(k);
    double dmax = -1e30, tmax = -1e30, tmin = 1e30, cmax = -1e30, cmin = 1e30;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        w.TCOLL(i, j, k) = 1.0;
        w.DOPW(i, j, k) = 0.0;
        if (workjexi1.IPLASMA(i, j) != 1) continue;
        const double T = temperature(i, j, w.IUPPERLINE(k));
        const double nu = broadening_frequency(k, i, j, T);
        const double D = std::sqrt(kEightLn2Kb * T / m) * w.XNU0(k) / constants::CLIGHT;
        if (!(D > 0.0)) {
          const std::string name(workjexc1.SPNAME(w.IUPPERLINE(k)).trimmed());
          stop_with_message(Sink::TerminalFirst,
                            {"", " ***** ERROR *****",
                             "     Radiation transport: the temperature of species " + name + " is not positive",
                             "     in plasma cell (" + std::to_string(i) + "," + std::to_string(j) +
                                 "): its Doppler width is zero."});
        }
        w.DOPW(i, j, k) = D;
        w.TCOLL(i, j, k) = 1.0 / (nu + 1.0);
        dmax = std::max(dmax, D);
        tmax = std::max(tmax, T);
        tmin = std::min(tmin, T);
        cmax = std::max(cmax, nu);
        cmin = std::min(cmin, nu);
      }
    if (dmax <= 0.0) {  // no plasma cell: an empty band
      w.XFSPAN(k) = 0.0;
      w.XFMIN(k) = w.XNU0(k);
      w.AMAX(k) = w.AMIN(k) = 0.0;
      continue;
    }
    const int L = workjexi10.IWLDOP;
    w.XFSPAN(k) = 2.0 * L * dmax;
    w.XFMIN(k) = w.XNU0(k) - w.XFSPAN(k) / 2.0;
    const double dtop = (w.XNU0(k) + w.XFSPAN(k) / 2.0) * std::sqrt(kEightLn2Kb * tmax / m) / constants::CLIGHT;
    const double dbot = w.XFMIN(k) * std::sqrt(kEightLn2Kb * tmin / m) / constants::CLIGHT;
    w.AMAX(k) = (cmax + static_cast<double>(w.ARAD(k)) / 2.0) / (kPiProfile * dbot);
    w.AMIN(k) = (cmin + static_cast<double>(w.ARAD(k)) / 2.0) / (kPiProfile * dtop);
    const int N = workjexi10.IVPNTS;
    for (int n = 1; n <= N; ++n) w.XFREQ(n, k) = w.XFMIN(k) + n * w.XFSPAN(k) / N;
  }
}

void createvoigt(int ITRANS) {
  Workrad& w = workrad;
  const int t = ITRANS;
  const int N = workjexi10.IVPNTS;
  const int na = std::max(workjexi10.IARADVAL, 1);
  w.ICENTER = N / 2 + 1;
  w.DXVOIGT = 2.0 * workjexi10.IWLDOP / (N - 1);
  w.ICUMK = 0;  // the cached cumulative profile belongs to the old tables
  std::span<double> P(&w.PROFWORK(1), static_cast<std::size_t>(N));
  for (int k = 1; k <= rad::line_count(t); ++k) {
    if (!rad::carries_table(k, t)) continue;
    w.ADEL(k) = na > 1 ? (w.AMAX(k) - w.AMIN(k)) / (na - 1) : 0.0;
    w.XNUCUR = w.XNU0(k);
    for (int a = 1; a <= na; ++a) {
      // A line without plasma cells has no damping range: any positive
      // damping gives a valid (unused) table.
      const double A = std::max(w.AMIN(k) + (a - 1) * w.ADEL(k), 1e-30);
      voigt_column(A, N, workjexi10.IWLDOP, workjexd8.FRACLOR, P);
      for (int n = 1; n <= N; ++n) w.VOIGT(n, a, k) = P[n - 1];
    }
  }
}

void maxcross0(int ITRANS) {
  Workrad& w = workrad;
  const int t = ITRANS;
  const int nr = rad::nr(), nz = rad::nz();
  for (int k = 1; k <= rad::line_count(t); ++k) {
    if (!rad::carries_table(k, t)) continue;
    w.XKAPMAX(k) = -1e30;
    w.XNUPMAX(k) = -1e30f;
    w.XNUPMIN(k) = 1e30f;
    const double wk = rad::line_weight(k);
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        if (workjexi1.IPLASMA(i, j) != 1) continue;
        const double kappa0 = wk * rad::density(i, j, w.ILOWERLINE(k)) * xrad_abs_cross(w.XNU0(k), k, i, j);
        w.XKAPMAX(k) = std::max(w.XKAPMAX(k), kappa0);
        const double nu = rad::density(i, j, w.IUPPERLINE(k));
        const auto v = static_cast<float>(wk * nu);
        w.XNUPMAX(k) = std::max(w.XNUPMAX(k), v);
        if (nu > 1.0) w.XNUPMIN(k) = std::min(w.XNUPMIN(k), v);
      }
  }
}

BandEscape band_escape(double A, double KR, int IWLDOP, double FRACLOR) {
  constexpr double pi = std::numbers::pi;
  BandEscape b;
  const double c = A / 2.0;
  if (!(c > 0.0) || !(KR > 0.0)) return b;
  b.cut = std::min(static_cast<double>(IWLDOP), c * std::sqrt(std::max(1.0 / FRACLOR - 1.0, 0.0)));
  // Holstein's Lorentz escape, and the part of it from beyond x: with the
  // transmission 1 / (1 + q tau) of a frequency of optical depth tau, q
  // fixed by the whole (q = 2.527), the wings beyond x give
  // (2/pi) arctan(sqrt(q) x1 / x) of it, x1 where the wing's depth is 1.
  const double lorentz = 1.115 * std::sqrt(c / KR);  // k0L R = KR / (pi c)
  const double x1 = std::sqrt(KR * c / pi);
  const auto wings = [&](double x) { return x > 0.0 ? lorentz * 2.0 / pi * std::atan(1.5896 * x1 / x) : lorentz; };
  // The Doppler core: its escape, and its edge, where its depth is 1.
  const double k0D = 2.0 * std::sqrt(std::numbers::ln2 / pi) * KR;
  const double doppler = k0D > std::numbers::e ? 1.60 / (k0D * std::sqrt(pi * std::log(k0D))) : 1.0;
  b.core = k0D > 1.0 ? std::sqrt(std::log(k0D) / (4.0 * std::numbers::ln2)) : 0.0;
  b.escape = std::min(1.0, doppler + wings(b.core));
  b.lorentz = lorentz;
  b.x1 = x1;
  b.share = std::min(1.0, wings(std::max(b.cut, b.core)) / b.escape);
  return b;
}

double band_reach(const BandEscape& b, double share) {
  const double t = std::tan(std::numbers::pi / 2.0 * std::min(share * b.escape / b.lorentz, 1.0));
  return t > 0.0 ? std::max(1.5896 * b.x1 / t, b.core) : 0.0;
}

namespace {

// Lines already noticed in this run (transition, line).
std::vector<std::pair<int, int>> band_noticed;
DUVO_STATE_RESET(band_escape_noticed, [] { band_noticed.clear(); })

// Radius of the cylinder the escape is reckoned for: the plasma's radius or
// half its height, the smaller (half its width in Cartesian runs).
double escape_radius() {
  int imax = 0, imin = 1 << 30, jmin = 1 << 30, jmax = 0;
  for (int j = 1; j <= rad::nz(); ++j)
    for (int i = 1; i <= rad::nr(); ++i)
      if (workjexi1.IPLASMA(i, j) == 1) {
        imin = std::min(imin, i);
        imax = std::max(imax, i);
        jmin = std::min(jmin, j);
        jmax = std::max(jmax, j);
      }
  if (imax == 0) return 0.0;
  const double dr = workjexr2.DR, dz = workjexr2.DZ;
  const double radius = workjexi2.IXZ == 1 ? 0.5 * (imax - imin + 1) * dr : imax * dr;
  return std::min(radius, 0.5 * (jmax - jmin + 1) * dz);
}

}  // namespace

void band_escape_notice(int ITRANS) {
  const Workrad& w = workrad;
  const int t = ITRANS;
  const int L = workjexi10.IWLDOP;
  const double fraclor = workjexd8.FRACLOR;
  const double R = escape_radius();
  constexpr double kNoticed = 0.05;
  for (int k = 1; k <= rad::line_count(t); ++k) {
    if (!rad::carries_table(k, t)) continue;
    if (std::find(band_noticed.begin(), band_noticed.end(), std::pair(t, k)) != band_noticed.end()) continue;
    // The worst cell, as if the whole gas were like it: its damping and its
    // absorption per unit profile K = n sigma0 / phi(0).
    const double lambda = constants::CLIGHT / w.XNU0(k);
    const double strength = rad::line_weight(k) * w.G2G1(k) * static_cast<double>(w.ARAD(k)) * lambda * lambda /
                            (8.0 * kPiProfile);
    BandEscape worst;
    double A = 0.0;
    for (int j = 1; j <= rad::nz(); ++j)
      for (int i = 1; i <= rad::nr(); ++i) {
        if (workjexi1.IPLASMA(i, j) != 1 || !(w.DOPW(i, j, k) > 0.0)) continue;
        const double a = local_damping(k, i, j);
        const double KR = strength * rad::density(i, j, w.ILOWERLINE(k)) / w.DOPW(i, j, k) * R;
        const BandEscape b = band_escape(a, KR, L, fraclor);
        if (b.share > worst.share) {
          worst = b;
          A = a;
        }
      }
    if (!(worst.share > kNoticed)) continue;
    band_noticed.emplace_back(t, k);
    // The reach of the wings that keeps the loss within 3 %, and the table
    // points that keep four to the Lorentz half width over it.
    const double c = A / 2.0;
    const double x = std::min(band_reach(worst, 0.03), 1.0e8);
    const double points = std::min(8.0 * x / c + 1.0, 1.0e9);
    message(Sink::ReportOnly,
            format_lines("(/,1X,A,/,5X,A,I2,A,I2,A,F7.1,A,/,5X,A,I4,A,1P,E9.2,A,/,5X,A,E9.2,A,0P,I8,A,1P,E9.2,A,/,"
                         "5X,A,E9.2,A,E9.2,A,0P,I9,A,/,5X,A,I9,A,I5,A)",
                         "***** NOTICE *****", "Radiation transport, line", k, " of transition", t, " (",
                         workjexd8.XCENTERWAVE(t), " nm): its tables leave out", "about",
                         static_cast<int>(std::lround(100.0 * worst.share)),
                         " % of its escape: the Lorentz wings (half width", c, " Doppler widths)",
                         "are cut at", worst.cut, " Doppler widths (IWLDOP =", L, ", FRACLOR =", fraclor, ").",
                         "To keep the loss within 3 % they must reach", x, " (FRACLOR <=", 1.0 / (1.0 + (x / c) * (x / c)),
                         ", IWLDOP >=", static_cast<int>(std::ceil(x)), "),",
                         "with IVPNTS of at least", static_cast<int>(points),
                         " for four table points per half width (at most", IMAXFREQPNTSDIM, ")."));
  }
}

LineProfile voight_interp(int K, int I, int J, double NU) {
  const Workrad& w = workrad;
  const double D = w.DOPW(I, J, K);
  if (!(D > 0.0)) return {};
  const Column c = damping_column(K, local_damping(K, I, J));
  const double V = table_value(K, (NU - w.XNU0(K)) / D, c);
  const int b2 = c.f > 0.0 ? c.b + 1 : c.b;
  const double V0 = (1.0 - c.f) * table(w.ICENTER, c.b, K) + c.f * table(w.ICENTER, b2, K);
  return {V / D, V0 / D};
}

double xrad_abs_cross(double NU, int K, int I, int J) {
  const Workrad& w = workrad;
  const double lambda = static_cast<double>(static_cast<float>(constants::CLIGHT / NU));
  return w.G2G1(K) * static_cast<double>(w.ARAD(K)) * lambda * lambda * voight_interp(K, I, J, NU).PROF / (8.0 * kPiProfile);
}

// The local profile of line K in cell (I, J) at every point of its sampling
// grid (into PROFWORK).
void profile_on_grid(int K, int I, int J) {
  Workrad& w = workrad;
  const double D = w.DOPW(I, J, K);
  const Column c = damping_column(K, local_damping(K, I, J));
  for (int n = 1; n <= workjexi10.IVPNTS; ++n) w.PROFWORK(n) = table_value(K, (w.XFREQ(n, K) - w.XNU0(K)) / D, c) / D;
}

}  // namespace duvo
