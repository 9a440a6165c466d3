// Sputter yield formulas and the sputter tallies of Monte Carlo surface hits.
// The arithmetic is in double precision; the numeric constants are the single
// precision values of the formulas, widened.
#include "heavy_mc/sputter_yields.h"

#include <algorithm>
#include <cmath>

#include "services/mesh_lookup.h"
#include "surface/surface.h"
#include "workjexc1.h"
#include "workjexc3.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexr6.h"
#include "workkin.h"
#include "workpcmc.h"

namespace duvo {

namespace {

constexpr double f32(float v) { return static_cast<double>(v); }

const double kPi32 = f32(3.1415927f);

bool pair_names_ion(int IS, int s) {
  const FString<10>& ion = workjexc1.CSPUTION(IS);
  return ion == "M^" || ion == workjexc1.SPNAME(s);
}

}  // namespace

double yield_threshold(double US, double M1, double M2) {
  const double mu = M2 / M1;
  return US * (f32(1.9f) + f32(3.8f) * M1 / M2 + f32(0.134f) * std::pow(mu, f32(1.24f)));
}

double yield_formula1(const YieldPair& p, double M1, double M2, double E) {
  const double Ep = E / p.EFAC;
  const double Msum = static_cast<double>(static_cast<float>(M1 + M2));
  const double gamma = 4.0 * M1 * M2 / (Msum * Msum);
  const double arg = gamma * Ep / p.US;
  const double Em = std::max(f32(0.001f), arg > 0.0 ? p.US * std::log(arg) : f32(0.001f));
  const double z1 = std::pow(p.Z1, 2.0 / 3.0), z2 = std::pow(p.Z2, 2.0 / 3.0);
  const double a12 = f32(0.4683237f) / std::sqrt(z1 + z2);
  const double a22 = f32(0.4683237f) / std::sqrt(2.0 * z2);
  const double e1 = M2 * Ep * a12 / (f32(14.4f) * (M1 + M2) * p.Z1 * p.Z2);
  const double e2 = Em * a22 / (f32(28.8f) * p.Z2 * p.Z2);
  const auto sn = [](double e) { return std::log(1.0 + e) / (2.0 * e + f32(0.28f) * std::pow(e, f32(0.42f))); };
  const double S1 = f32(57.6f) * kPi32 * p.Z1 * p.Z2 * a12 * M1 / (M1 + M2) * sn(e1);
  const double S2 = f32(28.8f) * kPi32 * p.Z2 * p.Z2 * a22 * sn(e2);
  const double N = f32(0.6022f) * p.MOL;
  const double Rp = Ep / (N * S1) / (1.0 + f32(0.4f) * M2 / M1);
  const double L = std::max(f32(0.001f), (Em - p.US) / (N * S2));
  const double Y = p.FAC * f32(0.25f) * p.EFAC * (Ep / Em) * f32(0.714f) * L / Rp;
  return std::isfinite(Y) ? std::max(Y, 0.0) : 0.0;
}

double yield_formula2(const YieldPair& p, double M1, double M2, double E) {
  const double mu = M2 / M1;
  const double Eth = yield_threshold(p.US, M1, M2);
  if (!(E > Eth)) return 0.0;
  const double Zs = std::pow(p.Z1, 2.0 / 3.0) + std::pow(p.Z2, 2.0 / 3.0);
  const double eps = f32(0.03255f) * E * M2 / ((M1 + M2) * p.Z1 * p.Z2 * std::sqrt(Zs));
  const double se_ = std::sqrt(eps);
  const double sn = f32(3.441f) * se_ * std::log(eps + f32(2.718f)) /
                    (1.0 + f32(6.355f) * se_ + eps * (f32(6.882f) * se_ - f32(1.708f)));
  const double Sn = f32(8.478f) * p.Z1 * p.Z2 / std::sqrt(Zs) * M1 / (M1 + M2) * sn;
  const double alpha = f32(0.08f) + f32(0.164f) * std::pow(mu, f32(0.4f)) + f32(0.0145f) * std::pow(mu, f32(1.29f));
  const double ke = f32(0.079f) * std::pow(M1 + M2, 1.5) / (std::pow(M1, 1.5) * std::sqrt(M2)) *
                    std::pow(p.Z1, 2.0 / 3.0) * std::sqrt(p.Z2) / std::pow(Zs, 0.75);
  const double s_e = ke * se_;
  const double Y = p.FAC * p.Q * f32(0.42f) * alpha * Sn * std::pow(1.0 - std::sqrt(Eth / E), f32(2.8f)) /
                   (p.US * (1.0 + f32(0.35f) * p.US * s_e));
  return std::isfinite(Y) ? std::max(Y, 0.0) : 0.0;
}

YieldPair yield_pair(int IS) {
  const Workjexd1& d1 = workjexd1;
  return YieldPair{d1.ESPUTTER(IS), d1.SPUTIONZ(IS), d1.SPUTSPECZ(IS), d1.SPUTEFAC(IS),
                   d1.YIELDQ(IS),   d1.YIELDFAC(IS), d1.SPUTSPECMOL(IS)};
}

double yieldsput(int IYIELDTYPE, int IS, double E) {
  if (IYIELDTYPE != 1 && IYIELDTYPE != 2) return 0.0;
  const YieldPair p = yield_pair(IS);
  const int target = workkini1.ISPUTIDX(IS);
  if (target < 1 || target > ISPECDIM) return 0.0;
  const double M2 = static_cast<double>(workjexr6.SPMASS(target));
  double Y = 0.0;
  for (int i = 1; i <= species_count(); ++i) {
    if (workjexi1.ICHARGE(i) <= 0 || !pair_names_ion(IS, i)) continue;
    const double M1 = static_cast<double>(workjexr6.SPMASS(i));
    Y = IYIELDTYPE == 1 ? yield_formula1(p, M1, M2, E) : yield_formula2(p, M1, M2, E);
  }
  return Y;
}

void sputteryields(int I, int J, int ISPEC, int IMAT, float WEIGHT, const PART& p) {
  if (ISPEC < 1 || ISPEC > IPCMCDIM || IMAT < 1 || IMAT > IMATSTATSDIM) return;
  const int i = workpcmci1.PCMCMAP(ISPEC);
  if (i < 1 || i > species_count()) return;
  const int k = workpcmci1.ISTATMAT(IMAT);
  if (k < 1 || k > IMATERIALDIM) return;
  Worksputhits& sp = worksputhits;
  const double E = heavy_energy_ev(static_cast<double>(workjexr6.SPMASS(i)), p.vx * p.vx + p.vy * p.vy + p.vz * p.vz);
  for (int s = 1; s <= std::clamp(workjexi2.ISPUTSPECS, 0, ISPUTSPECDIM); ++s) {
    if (!(workjexc1.CSPUTION(s) == workjexc1.SPNAME(i)) || !(workjexc3.CMATSA(k) == workjexc3.CSPUTMAT(s))) continue;
    sp.SPUTHITPAIR(s) = 1;
    const int L = (I >= 0 && I <= IMESHRDIM && J >= 0 && J <= IMESHZDIM) ? workkini1.ISPUTLOCMAP(I, J, s) : 0;
    if (L < 1 || L > ISPUTLOCSDIM) continue;  // the cell is no sputtering face of the pair
    sp.SPUTESUM(L, i) += static_cast<float>(WEIGHT * E);
    sp.SPUTECNT(L, i) += WEIGHT;
    if (workjexi3.ISPUTTYPE(s) == 2) continue;
    const double Y = yieldsput(workjexi2.IYIELDTYPE, s, E);
    sp.SPUTYSUM(L, i) += static_cast<float>(WEIGHT * Y);
    sp.SPUTYCNT(L, i) += WEIGHT;
  }
}

void sputsurfstats(int IN, int JN, int I, int J, int ISPEC, int IMAT, float WEIGHT, const PART& p) {
  const Workjexi2& i2 = workjexi2;
  // The option check marks (ISPUT_PCMC = 1) a sputtering ion that the Monte
  // Carlo follows onto a target among its statistics materials.
  if (i2.ISPUTTER_START <= i2.ITER && i2.ITER <= i2.ISPUTTER && i2.ISPUT_PCMC == 1)
    sputteryields(I, J, ISPEC, IMAT, WEIGHT, p);
  // The surface kinetics takes its reaction probabilities from the Monte
  // Carlo's hits once it runs.
  if (i2.ISURFACE == 0 || i2.ISURFACE > i2.ITER) return;
  if (ISPEC < 1 || ISPEC > IPCMCDIM || IMAT < 1 || IMAT > IMATSTATSDIM) return;
  const int i = workpcmci1.PCMCMAP(ISPEC);
  const int k = workpcmci1.ISTATMAT(IMAT);
  if (i < 1 || i > species_count() || k < 1 || k > IMATERIALDIM) return;
  const double v[3] = {p.vx, p.vy, p.vz};
  surfrxnprobs(IN, JN, i, workjexc3.CMATSA(k).view()[0], WEIGHT, v, workjexr6.SPMASS(i));
}

}  // namespace duvo
