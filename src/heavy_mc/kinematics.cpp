// Birth speeds and elastic collisions of heavy pseudo-particles.
#include "heavy_mc/kinematics.h"

#include <algorithm>
#include <cmath>

#include "common/messages.h"
#include "heavy_mc/location.h"
#include "heavy_mc/rnset1d.h"
#include "rates/random_streams.h"
#include "services/electron_species.h"
#include "workcf.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr6.h"
#include "workkin.h"
#include "workkinrates.h"
#include "workpcmc.h"

namespace duvo {

namespace {

constexpr double kPi = 3.141592653589793;

// Cumulative probability of the Maxwell speed law in units of
// sigma = sqrt(kT/m), and its density.
double maxwell_cdf(double x) { return std::erf(x / std::sqrt(2.0)) - std::sqrt(2.0 / kPi) * x * std::exp(-0.5 * x * x); }
double maxwell_pdf(double x) { return std::sqrt(2.0 / kPi) * x * x * std::exp(-0.5 * x * x); }

// Plasma-weighted mean temperature of species s over the given nodes.
template <int N>
double mean_temperature(const int (&I)[N], const int (&J)[N], int s) {
  double sum = 0.0, w = 0.0;
  for (int n = 0; n < N; ++n) {
    const double p = workjexi1.IPLASMA(I[n], J[n]);
    sum += p * workcfgas.TSPEC(I[n], J[n], s);
    w += p;
  }
  return sum / (w + 1.0e-10);
}

}  // namespace

namespace {

// The inverse of the Maxwell law's cumulative probability at q = k/kQuantiles,
// k = 0..kQuantiles (the last one capped at the bracket's 12): the start of
// the Newton iterations, which it leaves one or two steps from the root
// instead of five to seven from sqrt(2).
constexpr int kQuantiles = 512;
struct MaxwellQuantiles {
  double x[kQuantiles + 1];
  MaxwellQuantiles() {
    x[0] = 0.0;
    x[kQuantiles] = 12.0;
    for (int k = 1; k < kQuantiles; ++k) {
      const double q = static_cast<double>(k) / kQuantiles;
      double lo = 0.0, hi = 12.0;
      for (int it = 0; it < 200; ++it) {  // bisection: exact to the last bits
        const double mid = 0.5 * (lo + hi);
        (maxwell_cdf(mid) > q ? hi : lo) = mid;
      }
      x[k] = 0.5 * (lo + hi);
    }
  }
};

double quantile_guess(double q) {
  static const MaxwellQuantiles table;
  const double t = q * kQuantiles;
  const int k = std::min(static_cast<int>(t), kQuantiles - 1);
  return table.x[k] + (t - k) * (table.x[k + 1] - table.x[k]);
}

}  // namespace

double maxwell_speed(double V, double q) {
  const double sigma = V * std::sqrt(kPi / 8.0);
  q = std::clamp(q, 0.0, 1.0);
  if (q <= 0.0) return 0.0;
  // Newton's method kept inside a shrinking bracket, from the tabulated
  // inverse.
  double lo = 0.0, hi = 12.0, x = std::clamp(quantile_guess(q), 1.0e-3, 11.999);
  for (int it = 0; it < 100; ++it) {
    const double f = maxwell_cdf(x) - q;
    if (f > 0.0) hi = x; else lo = x;
    const double d = maxwell_pdf(x);
    double xn = d > 0.0 ? x - f / d : 0.5 * (lo + hi);
    if (!(xn > lo && xn < hi)) xn = 0.5 * (lo + hi);
    if (std::abs(xn - x) <= 1.0e-14 * std::max(1.0, x)) { x = xn; break; }
    x = xn;
  }
  return sigma * x;
}

double flux_maxwell_speed(double V, double q) {
  const double sigma = V * std::sqrt(kPi / 8.0);
  q = std::clamp(q, 0.0, 1.0);
  if (q <= 0.0) return 0.0;
  // In units of sigma the law is x^3 exp(-x^2/2)/2, of cumulative
  // 1 - (1 + x^2/2) exp(-x^2/2): Newton's method inside a shrinking bracket.
  auto cdf = [](double x) { return 1.0 - (1.0 + 0.5 * x * x) * std::exp(-0.5 * x * x); };
  auto pdf = [](double x) { return 0.5 * x * x * x * std::exp(-0.5 * x * x); };
  double lo = 0.0, hi = 12.0, x = std::sqrt(3.0);
  for (int it = 0; it < 100; ++it) {
    const double f = cdf(x) - q;
    if (f > 0.0) hi = x; else lo = x;
    const double d = pdf(x);
    double xn = d > 0.0 ? x - f / d : 0.5 * (lo + hi);
    if (!(xn > lo && xn < hi)) xn = 0.5 * (lo + hi);
    if (std::abs(xn - x) <= 1.0e-14 * std::max(1.0, x)) { x = xn; break; }
    x = xn;
  }
  return sigma * x;
}

void bath_speeds(int I, int J, int i, float& VDR, float& VDZ, double R, double Z) {
  const auto& P = workjexi1.IPLASMA;
  const auto& n = workjexr1.DENS;
  const auto& FR = workfluidcircuit.FLUXR;
  const auto& FZ = workfluidcircuit.FLUXZ;
  const HeavyMesh m = heavy_mesh();
  const double fr = std::max((R - (I - 1) * m.DELR) / m.DELR, 0.0);
  const double fz = std::max((Z - (J - 1) * m.DELZ) / m.DELZ, 0.0);
  const double ur1 = (P(I, J) + P(I + 1, J)) * FR(I, J, i) / (n(I, J, i) + n(I + 1, J, i) + 1.0);
  const double ur2 = (P(I, J + 1) + P(I + 1, J + 1)) * FR(I, J + 1, i) / (n(I, J + 1, i) + n(I + 1, J + 1, i) + 1.0);
  VDR = static_cast<float>(ur1 + (ur2 - ur1) * fz);
  const double uz1 = (P(I, J) + P(I, J + 1)) * FZ(I, J, i) / (n(I, J, i) + n(I, J + 1, i) + 1.0);
  const double uz2 = (P(I + 1, J) + P(I + 1, J + 1)) * FZ(I + 1, J, i) / (n(I + 1, J, i) + n(I + 1, J + 1, i) + 1.0);
  VDZ = static_cast<float>(uz1 + (uz2 - uz1) * fr);
}

void exotherm_facs1(int i) {
  Workpcmckin& k = workpcmckin;
  workpcmc.IPRODFIRST = 6;
  const auto& mass = workjexr6.SPMASS;
  const int electrons = electron_species();
  for (int r = 1; r <= std::clamp(workjexi2.IRNUM, 0, ISIFTRDIM); ++r) {
    k.EXOFAC(r, i) = 0.0f;
    if (workjexr1.RXNENER(r) == 0.0f) continue;
    const int last = std::min(workjexi1.NRXPEND(r), 10);
    bool product = false;
    float w = 0.0f;
    for (int s = 6; s <= last; ++s) {
      const int p = workjexi1.IRXSPEC(s, r);
      if (p == i) product = true;
      if (p >= 1 && p != electrons) w += (1.0f / mass(p)) * (1.0f / mass(p));
    }
    if (product && w > 0.0f) k.EXOFAC(r, i) = (1.0f / mass(i)) * (1.0f / mass(i)) / w;
  }
}

void exotherm_facs2(int i, int& NEXO, int I, int J) {
  Workpcmckin& k = workpcmckin;
  workpcmc.IPRODFIRST = 6;
  int n = 0;
  k.EXOCUM(0) = 0.0f;
  const double src = workkinrates.SRC(I, J, i);
  for (int r = 1; r <= std::clamp(workjexi2.IRNUM, 0, ISIFTRDIM); ++r) {
    if (!(workjexr1.RXNENER(r) > 0.0f)) continue;
    const int last = std::min(workjexi1.NRXPEND(r), 10);
    for (int s = 6; s <= last; ++s) {
      if (workjexi1.IRXSPEC(s, r) != i || n >= IEXOCHANDIM) continue;
      ++n;
      k.EXOCUM(n) = static_cast<float>(std::min(k.EXOCUM(n - 1) + workkinrates.RATE(I, J, r) / src, 1.0));
      k.EXOENG(n) = workjexr1.RXNENER(r);
      k.EXOSHARE(n) = k.EXOFAC(r, i);
    }
  }
  NEXO = n;
}

void exotherm_speed(int /*I*/, int /*J*/, int i, float& V, int NEXO) {
  const Workpcmckin& k = workpcmckin;
  const float q = rnunf1(26);
  for (int n = 1; n <= NEXO; ++n) {
    if (q < k.EXOCUM(n)) {
      V += std::sqrt(k.EXOSHARE(n) * 1.9168e12f * k.EXOENG(n) / workjexr6.SPMASS(i));
      return;
    }
  }
}

void rotate_velocity(PART& p, double c2, double thL, double psi, double theta0, double phi0) {
  const double P = std::sin(theta0) * std::cos(thL) + std::cos(theta0) * std::sin(thL) * std::sin(psi);
  p.vx = c2 * (std::cos(phi0) * P + std::sin(thL) * std::sin(phi0) * std::cos(psi));
  p.vy = c2 * (std::sin(phi0) * P - std::cos(phi0) * std::sin(thL) * std::cos(psi));
  p.vz = c2 * (std::cos(thL) * std::cos(theta0) - std::sin(theta0) * std::sin(thL) * std::sin(psi));
}

void scatter_at_rest(PART& p, double A, double q20, double q21) {
  const double alpha = ((A - 1.0) / (A + 1.0)) * ((A - 1.0) / (A + 1.0));
  workpcmckin.ALPHA_SCATTER = alpha;
  const double chi = std::acos(1.0 - 2.0 * q20);
  const double thL = std::atan2(std::sin(chi), A + std::cos(chi));
  const double c = std::sqrt(p.vx * p.vx + p.vy * p.vy + p.vz * p.vz);
  const double c2 = c * std::sqrt((1.0 + alpha + (1.0 - alpha) * std::cos(chi)) / 2.0);
  const double psi = 2.0 * kPi * q21;
  const double phi0 = std::atan2(p.vy, p.vx);
  const double theta0 = std::acos(std::clamp(p.vz / (c + 1.0e-20), -1.0, 1.0));
  rotate_velocity(p, c2, thL, psi, theta0, phi0);
}

double scatter(int i, int m, int IN, int JN, PART& p, int KIND) {
  const auto& mass = workjexr6.SPMASS;
  const double A = static_cast<double>(mass(i)) / mass(m);
  workpcmckin.ALPHA_SCATTER = ((A - 1.0) / (A + 1.0)) * ((A - 1.0) / (A + 1.0));
  if (KIND == 1) {
    const double q20 = rnunf1(20);
    const double q21 = rnunf1(21);
    scatter_at_rest(p, A, q20, q21);
  } else if (KIND == 2) {
    const HeavyMesh mesh = heavy_mesh();
    const double r = mesh.IXZ == 1 ? std::max(p.x, 0.0) : std::sqrt(p.x * p.x + p.y * p.y);
    const MeshIndex c = matmesh(r, p.z, mesh);
    float VDR = 0.0f, VDZ = 0.0f;
    bath_speeds(c.I, c.J, m, VDR, VDZ, r, p.z);
    double dx, dy;
    if (mesh.IXZ == 1) {
      dx = VDR;
      dy = 0.0;
    } else {
      dx = VDR * p.x / (r + 1.0e-30);
      dy = VDR * p.y / (r + 1.0e-30);
    }
    const int NI[5] = {IN, IN + 1, IN - 1, IN, IN};
    const int NJ[5] = {JN, JN, JN, JN + 1, JN - 1};
    const double T = mean_temperature(NI, NJ, m);
    if (workjexi2.IPCMC_SCATTER == 1)
      collision3d(mass(i), mass(m), p, dx, dy, VDZ, T);
    else if (workjexi2.IPCMC_SCATTER == 2)
      scatter_part(p, mass(i), mass(m));
  }
  return A;
}

void scatter_part(PART& p, double Mi, double Mm) {
  const double c = std::sqrt(p.vx * p.vx + p.vy * p.vy + p.vz * p.vz);
  const double E = 8.35e-25 * c * c * Mi / 1.6e-12;
  const double L = 9995.0 * std::min(E / 40.0, 1.0) + 5.0;
  const double xn = L < 0.1 ? 0.0 : 1.0 / (2.0 + L);
  workpcmckin.XNSCATB = xn;
  const double q152 = rnunf1d(152);
  const double chi = xn != 0.0 ? 2.0 * std::acos(std::pow(1.0 - q152, xn)) : std::acos(1.0 - 2.0 * q152);
  const double A = Mi / Mm;
  const double f = ((A - 1.0) / (A + 1.0)) * ((A - 1.0) / (A + 1.0));
  const double c2 = c * std::sqrt((1.0 + f + (1.0 - f) * std::cos(chi)) / 2.0);
  const float thL = std::atan2(std::sin(static_cast<float>(chi)), static_cast<float>(A) + std::cos(static_cast<float>(chi)));
  const float psi = static_cast<float>(2.0 * kPi * rnunf1d(151));
  const float phi0 = std::atan2(static_cast<float>(p.vy), static_cast<float>(p.vx));
  const float theta0 = std::acos(std::clamp(static_cast<float>(p.vz / (c + 1.0e-20)), -1.0f, 1.0f));
  rotate_velocity(p, c2, thL, psi, theta0, phi0);
}

bool hard_sphere_kick(PART& p, double Mi, double Mm, const double b[3], const double u[3]) {
  const double rho = Mm / Mi;
  const double gx = p.vx - u[0], gy = p.vy - u[1], gz = p.vz - u[2];
  const double bl = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
  if (!(bl > 0.0)) return false;
  const double phb = (b[0] == 0.0 && b[1] == 0.0) ? 0.0 : std::atan2(b[1], b[0]);
  const double thb = std::acos(std::clamp(b[2] / bl, -1.0, 1.0));
  const double cp = std::cos(phb), sp = std::sin(phb), ct = std::cos(thb), st = std::sin(thb);
  const double gr = (gx * cp + gy * sp) * st + gz * ct;
  const double gth = (gx * cp + gy * sp) * ct - gz * st;
  const double gph = gy * cp - gx * sp;
  const double g = std::sqrt(gx * gx + gy * gy + gz * gz);
  if (!(g > 0.0)) return false;
  const double al = std::acos(std::clamp(gr / g, -1.0, 1.0));
  const double be = (gph == 0.0 && gth == 0.0) ? 0.0 : std::atan2(gph, gth);
  const double pp = bl * std::sin(al) / 1.0e-7;
  if (!(al <= kPi / 2.0) || std::abs(pp) > 1.0) return false;
  const double T = std::tan(std::asin(-pp) + al);
  const double K = 2.0 * ((gph * std::sin(be) + gth * std::cos(be)) * T + gr) / ((1.0 + rho) * (T * T + 1.0));
  const double gth2 = gth - rho * T * K * std::cos(be);
  const double gr2 = gr - rho * K;
  const double gph2 = gph - rho * T * K * std::sin(be);
  const double D = gth2 * ct + gr2 * st;
  p.vx = u[0] + D * cp - gph2 * sp;
  p.vy = u[1] + D * sp + gph2 * cp;
  p.vz = u[2] + gr2 * ct - gth2 * st;
  return true;
}

void collision3d(double Mi, double Mm, PART& p, double VDX, double VDY, double VDZ, double T) {
  const double vth = thermal_mean_speed(T, Mm);
  for (int attempt = 0; attempt < 50; ++attempt) {
    const double q150 = rnunf1d(150), q151 = rnunf1d(151), q152 = rnunf1d(152);
    const double q153 = rnunf1d(153), q154 = rnunf1d(154), q155 = rnunf1d(155);
    const double bl = 9.99e-8 * q150, phb = 2.0 * kPi * q151, thb = std::asin(2.0 * q152 - 1.0);
    const double b[3] = {bl * std::cos(phb) * std::cos(thb), bl * std::sin(phb) * std::cos(thb), bl * std::sin(thb)};
    // The partner's speed follows the Maxwell law of the background.
    const double sp = maxwell_speed(vth, q153);
    const double php = 2.0 * kPi * q154, thp = std::asin(2.0 * q155 - 1.0);
    const double u[3] = {VDX + sp * std::cos(php) * std::cos(thp), VDY + sp * std::sin(php) * std::cos(thp),
                         VDZ + sp * std::sin(thp)};
    if (hard_sphere_kick(p, Mi, Mm, b, u)) return;
  }
  int& n = workpcmckin.IWARNING;
  n += 1;
  if (n <= 9)
    message(Sink::TerminalFirst, {"     ***** Warning *****", "     Did not compute valid collision in COLLISION3D"});
  else if (n == 10)
    message(Sink::TerminalFirst,
            {"     ***** LAST Warning!!! *****", "     Did not compute valid collision in COLLISION3D"});
}

}  // namespace duvo
