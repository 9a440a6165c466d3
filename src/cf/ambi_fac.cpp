// Ambipolar form of the potential equation: with a charge density that does
// not change in time, the divergence of the total current of the charged
// species equals the net rate at which the reactions produce charge,
//   div(sigma grad phi) = - sum_k e q_k (div(D_k grad n_k) + S_k),
//   sigma = sum_k e q_k^2 mu_k n_k,
// built in the arrays of the relaxation solve, normalised with ALPHAAMBI;
// and the sheath voltage of the plasma-wall boundary points from the balance
// of the ion fluxes against the electron thermal flux.
#include <algorithm>
#include <cmath>

#include "cf/face_flux.h"
#include "cf/potential.h"
#include "cf/potential_detail.h"
#include "services/mesh_lookup.h"
#include "potential_arrays.h"
#include "workcf.h"
#include "workchem.h"
#include "workkin.h"
#include "workkinrates.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr5.h"
#include "workjexr6.h"
#include "workvok.h"
#include "common/constants.h"
#include "services/electron_species.h"

namespace duvo {


namespace {

using namespace potential_detail;

bool sheath_active() {
  const int from = workjexi4.IAMBISHEATH;
  return from != 0 && from <= workjexi2.ITER;
}

double electron_temperature(int i, int j) {
  if (i < 1 || i > IMESHRDIM || j < 1 || j > IMESHZDIM) return 0.0;
  return vok_electron_temperature.TEFL(i, j);
}

// Five-point conductance of one charged species added to the direct
// coefficients of node (i, j); the north and south mobilities at rows jp, jm.
void add_conductance(int k, double f1, int i, int j, int jp, int jm) {
  const auto& k1 = workkind1;
  const auto& c = workchemr1;
  const auto& n = workchemd3.DEN;
  auto& k2 = workkind2;
  k2.CPHI_IP(i, j) += k1.CONDW_IP(i, j) * f1 * fsum(c.XMOBR(i + 1, j, k), c.XMOBR(i, j, k)) * (n(i + 1, j, k) + n(i, j, k));
  k2.CPHI_IM(i, j) += k1.CONDW_IM(i, j) * f1 * fsum(c.XMOBR(i - 1, j, k), c.XMOBR(i, j, k)) * (n(i - 1, j, k) + n(i, j, k));
  k2.CPHI_JP(i, j) += k1.CONDW_JP(i, j) * f1 * fsum(c.XMOBZ(i, jp, k), c.XMOBZ(i, j, k)) * (n(i, j + 1, k) + n(i, j, k));
  k2.CPHI_JM(i, j) += k1.CONDW_JM(i, j) * f1 * fsum(c.XMOBZ(i, j, k), c.XMOBZ(i, jm, k)) * (n(i, j, k) + n(i, jm, k));
}

// Normalisation with ALPHAAMBI. A solid node gets CPHI_C = 1. A plasma node
// without any conductance holds its present potential (a non-singular row).
void normalise(int nr, int nz, bool nine) {
  auto& k2 = workkind2;
  auto& wg = workglobal;
  const double alpha = static_cast<double>(workjexr4.ALPHAAMBI);
#pragma omp parallel for schedule(static)
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      const bool plasma = workjexi1.IPLASMA(i, j) != 0;
      if (!plasma) k2.CPHI_C(i, j) = 1.0;
      if (plasma && k2.CPHI_C(i, j) == 0.0) {
        k2.CPHI_C(i, j) = 1.0;
        k2.CPHI_IP(i, j) = k2.CPHI_IM(i, j) = k2.CPHI_JP(i, j) = k2.CPHI_JM(i, j) = 0.0;
        if (nine) wg.CPHI_IPJP(i, j) = wg.CPHI_IPJM(i, j) = wg.CPHI_IMJP(i, j) = wg.CPHI_IMJM(i, j) = 0.0;
        k2.SORSRC(i, j) = alpha * k2.PHI(i, j);
        continue;
      }
      const double f = alpha / k2.CPHI_C(i, j);
      scale_direct(i, j, f);
      k2.SORSRC(i, j) *= f;
      if (nine) scale_corners(i, j, f);
    }
}

void first_build() {
  auto& wp = workpotential;
  if (wp.IAMBFIRST != 1) return;
  const auto& i2 = workjexi2;
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) workkind2.PHI(i, j) = 0.0;
  wp.IAMBFIRST = 2;
}

int cells_r() { return std::min(workjexi1.IRBINS, IMESHRDIM); }
int cells_z() { return std::min(workjexi1.IZBINS, IMESHZDIM); }

}  // namespace

void ambi_sheath() {
  const auto& i3 = workjexi3;
  auto& sh = workcfcharged;
  const auto& n = workchemd3.DEN;
  const auto& fl = workfluidcircuit;
  const int ie = electron_species();
  constexpr double ECHG = 1.6022e-19, AMU = 1.66057e-27;
  const double twopi = static_cast<double>(6.2831855f);  // 2 pi in single precision
  for (int b = 1; b <= std::clamp(i3.NBNDPT, 0, IPATHDIM); ++b) {
    const int i = i3.IBNDI(b), j = i3.IBNDJ(b), t = i3.IBNDDIR(b);
    int pi = i, pj = j, qi = i, qj = j;
    switch (t) {
      case 1: pi = i + 1; break;
      case 2: qi = i + 1; break;
      case 3: pj = j + 1; break;
      case 4: qj = j + 1; break;
      default: continue;
    }
    const auto toward_wall = [&](int k) {
      switch (t) {
        case 1: return -fl.FLUXR(i, j, k);
        case 2: return fl.FLUXR(i, j, k);
        case 3: return -fl.FLUXZ(i, j, k);
        default: return fl.FLUXZ(i, j, k);
      }
    };
    const double te = electron_temperature(pi, pj);
    const double ne = n(pi, pj, ie);
    const double ge =
        ne > 0.0 ? ne * 100.0 * std::sqrt(ECHG * te / (static_cast<double>(workjexr6.SPMASS(ie)) * twopi * AMU)) : 0.0;
    double gi = 0.0;
    for (int k = 1; k <= species_count(); ++k) {
      if (workjexi1.ICHARGE(k) == 0 || k == ie) continue;
      const double nbar = 0.5 * (n(pi, pj, k) + n(qi, qj, k));
      if (!(nbar > 0.0)) continue;
      const double bohm = nbar * 100.0 * std::sqrt(ECHG * te / (static_cast<double>(workjexr6.SPMASS(k)) * AMU));
      gi += std::max(toward_wall(k), bohm);
    }
    sh.VSHDROP(b) = ge > 0.0 && gi > 0.0 ? te * std::log(gi / ge) : 0.0;
  }
}

void correct_ambi_sheath(int K) {
  const auto& i3 = workjexi3;
  const auto& sh = workcfcharged;
  const auto& k1 = workkind1;
  const auto& c = workchemr1;
  const auto& n = workchemd3.DEN;
  auto& SORSRC = workkind2.SORSRC;
  const double q = workjexi1.ICHARGE(K);
  const double f = 4e-20 * q * q;
  for (int b = 1; b <= std::clamp(i3.NBNDPT, 0, IPATHDIM); ++b) {
    const int i = i3.IBNDI(b), j = i3.IBNDJ(b);
    const double v = sh.VSHDROP(b);
    switch (i3.IBNDDIR(b)) {
      case 1:
        SORSRC(i + 1, j) += f * k1.CONDW_IM(i + 1, j) * fsum(c.XMOBR(i + 1, j, K), c.XMOBR(i, j, K)) *
                            (n(i + 1, j, K) + n(i, j, K)) * (-v);
        break;
      case 2:
        SORSRC(i, j) +=
            f * k1.CONDW_IP(i, j) * fsum(c.XMOBR(i + 1, j, K), c.XMOBR(i, j, K)) * (n(i + 1, j, K) + n(i, j, K)) * (-v);
        break;
      case 3:
        SORSRC(i, j + 1) += f * k1.CONDW_JM(i, j + 1) * fsum(c.XMOBZ(i, j + 1, K), c.XMOBZ(i, j, K)) *
                            (n(i, j + 1, K) + n(i, j, K)) * (-v);
        break;
      case 4:
        SORSRC(i, j) +=
            f * k1.CONDW_JP(i, j) * fsum(c.XMOBZ(i, j + 1, K), c.XMOBZ(i, j, K)) * (n(i, j + 1, K) + n(i, j, K)) * (-v);
        break;
      default: break;
    }
  }
}

void ambi_fac() {
  const auto& k1 = workkind1;
  const auto& c = workchemr1;
  const auto& n = workchemd3.DEN;
  auto& k2 = workkind2;
  const int nr = cells_r(), nz = cells_z();

  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i)
      k2.CPHI_IP(i, j) = k2.CPHI_IM(i, j) = k2.CPHI_JP(i, j) = k2.CPHI_JM(i, j) = k2.CPHI_C(i, j) = k2.SORSRC(i, j) = 0.0;
  const bool sheath = sheath_active() && workjexi3.NBNDPT > 0;
  if (sheath) ambi_sheath();

  for (int k = 1; k <= species_count(); ++k) {
    const int q = workjexi1.ICHARGE(k);
    if (q == 0) continue;
    const double f1 = static_cast<double>(static_cast<float>(q * q)) * 4e-20;
#pragma omp parallel for schedule(static)
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) add_conductance(k, f1, i, j, j + 1, j - 1);
  }
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) k2.CPHI_C(i, j) = k2.CPHI_IP(i, j) + k2.CPHI_IM(i, j) + k2.CPHI_JP(i, j) + k2.CPHI_JM(i, j);

  for (int k = 1; k <= species_count(); ++k) {
    const int q = workjexi1.ICHARGE(k);
    if (q == 0) continue;
    const double f2 = static_cast<double>(q) * constants::ECHARGE;
#pragma omp parallel for schedule(static)
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        const double div =
            k1.CONDW_IP(i, j) * 0.5 * fsum(c.DIFR(i + 1, j, k), c.DIFR(i, j, k)) * (n(i + 1, j, k) - n(i, j, k)) +
            k1.CONDW_IM(i, j) * 0.5 * fsum(c.DIFR(i, j, k), c.DIFR(i - 1, j, k)) * (n(i - 1, j, k) - n(i, j, k)) +
            k1.CONDW_JP(i, j) * 0.5 * fsum(c.DIFZ(i, j + 1, k), c.DIFZ(i, j, k)) * (n(i, j + 1, k) - n(i, j, k)) +
            k1.CONDW_JM(i, j) * 0.5 * fsum(c.DIFZ(i, j, k), c.DIFZ(i, j - 1, k)) * (n(i, j - 1, k) - n(i, j, k));
        k2.SORSRC(i, j) = (k2.SORSRC(i, j) + f2 * (div + workkinrates.SRC(i, j, k))) * workjexi1.IPLASMA(i, j);
      }
    if (k == electron_species() && sheath) correct_ambi_sheath(electron_species());
  }
  normalise(nr, nz, false);
  first_build();
}

void ambi_fac_bf() {
  const auto& i2 = workjexi2;
  const auto& k1 = workkind1;
  const auto& c = workchemr1;
  const auto& n = workchemd3.DEN;
  auto& k2 = workkind2;
  auto& wg = workglobal;
  auto& fl = workfluidcircuit;
  const int nr = cells_r(), nz = cells_z();
  const double fx = static_cast<double>(workjexr5.FRACCROSS);

  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) k2.SORSRC(i, j) = 0.0;
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = 1; i <= i2.IRMAX; ++i) {
      k2.CPHI_IP(i, j) = k2.CPHI_IM(i, j) = k2.CPHI_JP(i, j) = k2.CPHI_JM(i, j) = 0.0;
      wg.CPHI_IPJP(i, j) = wg.CPHI_IPJM(i, j) = wg.CPHI_IMJP(i, j) = wg.CPHI_IMJM(i, j) = 0.0;
    }
  const bool sheath = sheath_active() && workjexi3.NBNDPT > 0;
  if (sheath) ambi_sheath();

  const auto ip_of = [&](int i) { return std::min(i + 1, i2.IRMAX); };
  const auto im_of = [&](int i) { return std::max(i - 1, i2.IRMIN); };
  const auto jp_of = [&](int j) { return std::min(j + 1, i2.IZMAX); };
  const auto jm_of = [&](int j) { return std::max(j - 1, i2.IZMIN); };

  // Diffusive fluxes, kept as the species' face fluxes; no flux leaves a
  // solid cell.
  for (int k = 1; k <= species_count(); ++k) {
    if (workjexi1.ICHARGE(k) == 0) continue;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        const int ip = ip_of(i), im = im_of(i), jp = jp_of(j), jm = jm_of(j);
        const double gr = -0.5 * fsum(c.DIFR(ip, j, k), c.DIFR(i, j, k)) * (n(ip, j, k) - n(i, j, k)) / dr(i) -
                    0.5 * fx * fsum(c.DIFXR(ip, j, k), c.DIFXR(i, j, k)) *
                        (n(ip, jp, k) - n(ip, jm, k) + n(i, jp, k) - n(i, jm, k)) * 0.25 / dz(j);
        const double gz = -0.5 * fsum(c.DIFZ(i, jp, k), c.DIFZ(i, j, k)) * (n(i, jp, k) - n(i, j, k)) / dz(j) -
                    0.5 * fx * fsum(c.DIFXZ(i, jp, k), c.DIFXZ(i, j, k)) *
                        (n(ip, j, k) + n(ip, jp, k) - n(im, j, k) - n(im, jp, k)) * 0.25 / dr(i);
        const bool wall = outside_plasma(i, j);
        fl.FLUXR(i, j, k) = clamp_at_walls(gr, wall, outside_plasma(ip, j));
        fl.FLUXZ(i, j, k) = clamp_at_walls(gz, wall, outside_plasma(i, jp));
      }
  }

  // Source and five-point conductance.
  for (int k = 1; k <= species_count(); ++k) {
    const int q = workjexi1.ICHARGE(k);
    if (q == 0) continue;
    const double f1 = static_cast<double>(static_cast<float>(q * q)) * 4e-20;
    const double f2 = static_cast<double>(q) * constants::ECHARGE;
#pragma omp parallel for schedule(static)
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        k2.SORSRC(i, j) += f2 * (k1.DIVW_IM(i, j) * fl.FLUXR(i - 1, j, k) - k1.DIVW_IP(i, j) * fl.FLUXR(i, j, k) -
                                 k1.DIVW_JP(i, j) * fl.FLUXZ(i, j, k) + k1.DIVW_JM(i, j) * fl.FLUXZ(i, j - 1, k) +
                                 workkinrates.SRC(i, j, k));
        add_conductance(k, f1, i, j, jp_of(j), jm_of(j));
      }
  }
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i)
      k2.CPHI_C(i, j) = k2.CPHI_IP(i, j) + k2.CPHI_IM(i, j) + k2.CPHI_JP(i, j) + k2.CPHI_JM(i, j);

  // Cross-field conductance: the off-diagonal conductivity acting on the
  // tangential potential difference across each face. Its eight terms of a
  // node sum to zero, so that a uniform potential solves the equation.
  for (int k = 1; k <= species_count(); ++k) {
    const int q = workjexi1.ICHARGE(k);
    if (q == 0) continue;
    const double f1x = fx * static_cast<double>(static_cast<float>(q * q)) * 4e-20;
#pragma omp parallel for schedule(static)
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        const int jp = jp_of(j), jm = jm_of(j), iw = i == 1 ? 2 : i - 1;
        const double mue = fsum(c.XMOBXR(i + 1, j, k), c.XMOBXR(i, j, k));
        const double muw = fsum(c.XMOBXR(i, j, k), c.XMOBXR(i - 1, j, k));
        const double muw2 = fsum(c.XMOBXR(i, j, k), c.XMOBXR(iw, j, k));
        const double mun = fsum(c.XMOBXZ(i, jp, k), c.XMOBXZ(i, j, k));
        const double mus = fsum(c.XMOBXZ(i, j, k), c.XMOBXZ(i, jm, k));
        const double ne = n(i + 1, j, k) + n(i, j, k), nw = n(i - 1, j, k) + n(i, j, k);
        const double nn = n(i, j, k) + n(i, jp, k), ns = n(i, j, k) + n(i, jm, k);
        const double ge = k1.DIVW_IP(i, j) * mue * ne, gw = k1.DIVW_IM(i, j) * muw * nw;
        const double gw2 = k1.DIVW_IM(i, j) * muw2 * nw;
        const double gn = k1.DIVW_JP(i, j) * mun * nn, gs = k1.DIVW_JM(i, j) * mus * ns;
        const double dzj = static_cast<double>(4.0f * workjexr2.DZC(j));
        const double dzm = static_cast<double>(4.0f * workjexr2.DZC(jm));
        const double dri = static_cast<double>(4.0f * workjexr2.DRC(i));
        const double drw = static_cast<double>(4.0f * workjexr2.DRC(iw));
        wg.CPHI_IPJP(i, j) += f1x * (ge / dzj + gn / dri);
        wg.CPHI_IPJM(i, j) += f1x * (-ge / dzj - gs / dri);
        wg.CPHI_IMJP(i, j) += f1x * (-gw / dzj - gn / dri);
        wg.CPHI_IMJM(i, j) += f1x * (gw / dzj + gs / dri);
        k2.CPHI_IP(i, j) += f1x * (gn / dri - gs / drw);
        k2.CPHI_IM(i, j) += f1x * (gs / drw - gn / dri);
        k2.CPHI_JP(i, j) += f1x * (ge / dzj - gw2 / dzm);
        k2.CPHI_JM(i, j) += f1x * (gw2 / dzm - ge / dzj);
      }
  }

  if (sheath) correct_ambi_sheath(electron_species());
  normalise(nr, nz, true);
  first_build();
}

}  // namespace duvo
