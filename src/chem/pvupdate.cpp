// Mobility and diffusion tensors of the charged species. Electrons: mobility
// e/(m nu), Einstein diffusion D = mu Te, magnetised across the static and the
// full-wave field (with an anomalous floor of the factor), optionally replaced
// by their plasma averages and limited by the mesh spacing. Heavy species:
// the region mobilities of the transport-coefficient step reduced by drift
// heating and, while their momentum equations are off, magnetised.
#include <algorithm>
#include <cmath>

#include "common/threads.h"
#include "chem/fluid_step.h"
#include "chem/heavy_transport.h"
#include "potential_arrays.h"
#include "chem/full_wave_field.h"
#include "workcf.h"
#include "workchem.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr5.h"
#include "workjexr6.h"
#include "workkin.h"
#include "worktarsel.h"
#include "services/electron_species.h"

namespace duvo {

namespace {

// Electron charge over mass in cm^2/(V s) times 1/s, and per gauss.
constexpr double kEoverM = 1.7563e15;
constexpr float kEoverMGauss = 1.7563e7f;
// Quarter mean thermal speed of electrons per square root of eV (cm/s).
constexpr float kQuarterSpeed = 1.67e7f;

struct Mesh {
  int nr, nz, nspec, e;
};

bool heavy_charged(int k, int e) { return workjexi1.ICHARGE(k) != 0 && k != e; }

// Plasma weight of node (i, j): volume times electron density in plasma cells.
[[gnu::always_inline]] inline float weight(int i, int j, int e) {
  return static_cast<float>(static_cast<double>(workjexr2.VOLC(i, j)) * workchemd3.DEN(i, j, e) *
                            workjexi1.IPLASMA(i, j));
}

// 2. Unmagnetised electron coefficients; a collision frequency still 0 (no
// rates yet) gives mobility 0, not infinity.
void electron_base(const Mesh& m) {
  auto& g = workchemr1;
  const int e = m.e;
  parallel_for(1, m.nz, [&](int j) {
    for (int i = 1; i <= m.nr; ++i) {
      const double nu = workchemd3.COLFREQ_SP(i, j, e);
      const auto mu = static_cast<float>(nu > 0.0 ? kEoverM / nu : 0.0);
      g.XMOBR(i, j, e) = g.XMOBZ(i, j, e) = mu;
      g.XMOBR0(i, j, e) = g.XMOBZ0(i, j, e) = mu;
      g.DIFR(i, j, e) = g.XMOBR(i, j, e) * workglobal.TEKIN(i, j);
      g.DIFZ(i, j, e) = g.XMOBZ(i, j, e) * workglobal.TEKIN(i, j);
    }
  });
}

// 3. Plasma-weighted mean of the electron collision frequency, written to
// every node. Returns false (nothing changed) when no plasma node holds
// electrons, so that the average is undefined.
bool average_collision_frequency(const Mesh& m, float& nubar) {
  float sw = 0.0f, snu = 0.0f;
  const int e = m.e;
#pragma omp parallel for schedule(static) reduction(+ : sw, snu)
  for (int j = 1; j <= m.nz; ++j)
    for (int i = 1; i <= m.nr; ++i) {
      const float w = weight(i, j, e);
      sw += w;
      snu += static_cast<float>(w * workchemd3.COLFREQ_SP(i, j, e));
    }
  if (!(sw > 0.0f)) return false;
  nubar = snu / sw;
  for (int j = 1; j <= m.nz; ++j)
    for (int i = 1; i <= m.nr; ++i) workchemd3.COLFREQ_SP(i, j, e) = nubar;
  return true;
}

// 4. Drift heating: the factors of ion k are divided by 1 + T_eff / TT0.
void drift_heating(const Mesh& m) {
  const double tt0 = workjexr2.TT0;
  parallel_for_dynamic(1, m.nspec, [&](int k) {
    if (!heavy_charged(k, m.e)) return;
    const float mfac = 1.0085e-9f * workjexr6.SPMASS(k);
    for (int j = 1; j <= m.nz; ++j)
      for (int i = 1; i <= m.nr; ++i) {
        const double T = workcfgas.TSPEC(i, j, k) + ion_speed_squared(k, i, j, m.nr, m.nz) * mfac;
        const auto g = static_cast<float>(T / tt0 + 1.0);
        workchemr1.TFACZ(i, j, k) /= g;
        workchemr1.TFACR(i, j, k) /= g;
      }
  });
}

// 5. Heavy species in the static field: Hall parameters h = (e B / m) / nu
// per component, factor d = 1/(1 + (omega_c/nu)^2) floored at 5e-6.
void magnetise_ions(const Mesh& m) {
  auto& g = workchemr1;
  for (int k = 1; k <= m.nspec; ++k) {
    if (!heavy_charged(k, m.e)) continue;
    const float M = workjexr6.SPMASS(k);
    const float r = 9.11e-28f / (M * 1.67e-24f);
    for (int j = 1; j <= m.nz; ++j)
      for (int i = 1; i <= m.nr; ++i) {
        const double nu = workchemd3.COLFREQ_SP(i, j, k);
        const double h = 1.602e-23 / (nu * static_cast<double>(M * 1.67e-27f));
        const double x = workchemr1.WCEKIN(i, j) * r / nu;
        const double d = std::max(1.0 / (x * x + 1.0), 5e-6);
        const double hz = worktarselr1.BZS(i, j) * h, hr = worktarselr1.BRS(i, j) * h, ht = workjexr2.BT(i, j) * h;
        const double P = workchemr1.TFACZ(i, j, k), Q = workchemr1.TFACR(i, j, k);
        workchemr1.TFACZ(i, j, k) = static_cast<float>((1.0 + hz * hz) * P * d);
        workchemr1.TFACR(i, j, k) = static_cast<float>((1.0 + hr * hr) * Q * d);
        const double a1 = P * (hz * hr + ht) * d, a2 = Q * (hz * hr - ht) * d;
        const int reg = workjexi1.IREGION(i, j);
        const double mob = workchemr1.REGK(reg, k), dif = workchemr1.REGD(reg, k);
        g.XMOBXZ(i, j, k) = static_cast<float>(a1 * mob);
        g.DIFXZ(i, j, k) = static_cast<float>(a1 * dif);
        g.XMOBXR(i, j, k) = static_cast<float>(a2 * mob);
        g.DIFXR(i, j, k) = static_cast<float>(a2 * dif);
      }
  }
}

// 6, 7. Electron magnetisation at node (i, j) by the field (br, bz, bt) of
// cyclotron frequency wc: the factors are multiplied, the cross terms (pure
// factors here) overwritten. nu_e is the collision frequency raised to the
// anomalous bound L wc.
void magnetise_electron_node(int i, int j, int e, float nu_e, float wc, float br, float bz, float bt) {
  auto& g = workchemr1;
  const float x = wc / nu_e;
  const float d = 1.0f / (x * x + 1.0f);
  const float hz = bz * kEoverMGauss / nu_e, hr = br * kEoverMGauss / nu_e, ht = bt * kEoverMGauss / nu_e;
  workchemr1.TFACZ(i, j, e) = (1.0f + hz * hz) * workchemr1.TFACZ(i, j, e) * d;
  workchemr1.TFACR(i, j, e) = (1.0f + hr * hr) * workchemr1.TFACR(i, j, e) * d;
  g.XMOBXZ(i, j, e) = (hz * hr + ht) * d;
  g.XMOBXR(i, j, e) = (hz * hr - ht) * d;
}

// The effective electron collision frequency of node (i, j): the plasma
// average or the node's own value, at least L times the cyclotron frequency.
float effective_collision_frequency(int i, int j, int e, float L, bool averaged, float nubar) {
  const float bound = L * workchemr1.WCEKIN(i, j);
  if (averaged) return std::max(nubar, bound);
  return static_cast<float>(std::max(workchemd3.COLFREQ_SP(i, j, e), static_cast<double>(bound)));
}

// Anomalous bound of the electron factor: nu >= L wc keeps 1/(1 + x^2) at or
// above FACANOM. FACANOM >= 1 would ask for no magnetisation at all (< 0:
// none returned).
float anomalous_bound() {
  const float f = workjexr4.FACANOM;
  if (f >= 1.0f) return -1.0f;
  return 1.0f / std::sqrt(1.0f / f - 1.0f);
}

void magnetise_electrons_static(const Mesh& m, bool averaged, float nubar) {
  const float L = anomalous_bound();
  if (L < 0.0f) return;
  for (int j = 1; j <= m.nz; ++j)
    for (int i = 1; i <= m.nr; ++i)
      magnetise_electron_node(i, j, m.e, effective_collision_frequency(i, j, m.e, L, averaged, nubar),
                              workchemr1.WCEKIN(i, j), worktarselr1.BRS(i, j), worktarselr1.BZS(i, j), workjexr2.BT(i, j));
}

// 7. The azimuthal field of node (i, j): the static one plus the full-wave
// field averaged from the four nodes around it.
float full_wave_btheta(int i, int j) {
  return static_cast<float>(workjexr2.BT(i, j) + full_wave_node_btheta(i, j));
}

// 7. The cyclotron frequency follows the total field; the electrons are
// magnetised once more with it.
void magnetise_electrons_full_wave(const Mesh& m, bool averaged, float nubar) {
  for (int j = 1; j <= m.nz; ++j)
    for (int i = 1; i <= m.nr; ++i) {
      const float bt = full_wave_btheta(i, j);
      const double br = worktarselr1.BRS(i, j), bz = worktarselr1.BZS(i, j);
      double B = std::sqrt(br * br + bz * bz + static_cast<double>(bt) * bt);
      if (!(B > 1e-20)) B = 1e-20;
      workchemr1.WCEKIN(i, j) = static_cast<float>(17585070.0 * B);
    }
  const float L = anomalous_bound();
  if (L < 0.0f) return;
  parallel_for(1, m.nz, [&](int j) {
    for (int i = 1; i <= m.nr; ++i)
      magnetise_electron_node(i, j, m.e, effective_collision_frequency(i, j, m.e, L, averaged, nubar),
                              workchemr1.WCEKIN(i, j), worktarselr1.BRS(i, j), worktarselr1.BZS(i, j), full_wave_btheta(i, j));
  });
}

// 8. Heavy-species node coefficients from the region lists and the factors.
void heavy_coefficients(const Mesh& m) {
  auto& g = workchemr1;
  parallel_for_dynamic(1, m.nspec, [&](int k) {
    if (!heavy_charged(k, m.e)) return;
    for (int j = 1; j <= m.nz; ++j)
      for (int i = 1; i <= m.nr; ++i) {
        const int reg = workjexi1.IREGION(i, j);
        const float mob = workchemr1.REGK(reg, k), dif = workchemr1.REGD(reg, k);
        g.XMOBR(i, j, k) = workchemr1.TFACR(i, j, k) * mob;
        g.XMOBZ(i, j, k) = workchemr1.TFACZ(i, j, k) * mob;
        g.DIFR(i, j, k) = workchemr1.TFACR(i, j, k) * dif;
        g.DIFZ(i, j, k) = workchemr1.TFACZ(i, j, k) * dif;
        g.XMOBR0(i, j, k) = g.XMOBR(i, j, k);
        g.XMOBZ0(i, j, k) = g.XMOBZ(i, j, k);
      }
  });
}

// 9. Plasma averages of the electron temperature and coefficients. Returns
// false, leaving the averages as they were, when no plasma node holds
// electrons.
bool electron_averages(const Mesh& m, float& mu0bar) {
  auto& k1 = workkin1;
  const auto& g = workchemr1;
  const int e = m.e;
  float sw = 0.0f, s0 = 0.0f, te = 0.0f, dif = 0.0f, mob = 0.0f;
#pragma omp parallel for schedule(static) reduction(+ : sw, s0, te, dif, mob)
  for (int j = 1; j <= m.nz; ++j)
    for (int i = 1; i <= m.nr; ++i) {
      const float w = weight(i, j, e);
      sw += w;
      te += w * workglobal.TEKIN(i, j);
      dif += w * g.DIFZ(i, j, e);
      mob += w * g.XMOBZ(i, j, e);
      s0 += w * g.XMOBZ0(i, j, e);
    }
  if (!(sw > 0.0f)) return false;
  workchemr1.TEAVE = te / sw;
  workchemr1.DIFAVE0 = dif / sw;
  workchemr1.XMOBAVE0 = mob / sw;
  mu0bar = s0 / sw;
  workchemr1.DIFRAVE = workchemr1.DIFZAVE = workchemr1.DIFAVE0;
  if (workjexi4.IMESHLIMIT == 1) {
    const float v = kQuarterSpeed * std::sqrt(workchemr1.TEAVE);
    workchemr1.DIFRAVE = std::min(k1.DRUNIF * v, workchemr1.DIFAVE0);
    workchemr1.DIFZAVE = std::min(k1.DZUNIF * v, workchemr1.DIFAVE0);
  }
  return true;
}

// 10. Electron coefficients from the plasma averages. A mean temperature of
// 0 keeps the mean mobility in place of D / Te.
void averaged_electron_coefficients(const Mesh& m, float mu0bar, bool cross) {
  auto& g = workchemr1;
  const int e = m.e;
  const float mz = workchemr1.TEAVE > 0.0f ? workchemr1.DIFZAVE / workchemr1.TEAVE : workchemr1.XMOBAVE0;
  const float mr = workchemr1.TEAVE > 0.0f ? workchemr1.DIFRAVE / workchemr1.TEAVE : workchemr1.XMOBAVE0;
  parallel_for(1, m.nz, [&](int j) {
    for (int i = 1; i <= m.nr; ++i) {
      const float P = workchemr1.TFACZ(i, j, e), Q = workchemr1.TFACR(i, j, e);
      g.DIFZ(i, j, e) = workchemr1.DIFZAVE * P;
      g.XMOBZ(i, j, e) = mz * P;
      g.XMOBZ0(i, j, e) = mu0bar * P;
      g.DIFR(i, j, e) = workchemr1.DIFRAVE * Q;
      g.XMOBR(i, j, e) = mr * Q;
      g.XMOBR0(i, j, e) = mu0bar * Q;
    }
  });
  if (!cross) return;
  for (int j = 1; j <= m.nz; ++j)
    for (int i = 1; i <= m.nr; ++i) {
      g.DIFXZ(i, j, e) = workchemr1.DIFZAVE * g.XMOBXZ(i, j, e);
      g.XMOBXZ(i, j, e) = g.XMOBXZ(i, j, e) * mz;
      g.DIFXR(i, j, e) = workchemr1.DIFRAVE * g.XMOBXR(i, j, e);
      g.XMOBXR(i, j, e) = g.XMOBXR(i, j, e) * mr;
    }
}

// 11. Per-node electron coefficients: diffusion limited by the mesh spacing
// times the quarter mean thermal speed, mobility D / Te (the unlimited
// mobility where Te is 0).
void node_electron_coefficients(const Mesh& m) {
  const auto& k1 = workkin1;
  auto& g = workchemr1;
  const int e = m.e;
  const float lambda = workjexi4.IMESHLIMIT == 1 ? 1.0f : 1e20f;
  parallel_for(1, m.nz, [&](int j) {
    for (int i = 1; i <= m.nr; ++i) {
      const float P = workchemr1.TFACZ(i, j, e), Q = workchemr1.TFACR(i, j, e);
      const float T = workglobal.TEKIN(i, j);
      const float v = kQuarterSpeed * std::sqrt(std::max(T, 0.0f)) * lambda;
      const float Dz = std::min(k1.DZUNIF * v, g.DIFZ(i, j, e));
      const float Dr = std::min(k1.DRUNIF * v, g.DIFR(i, j, e));
      const float mz = T > 0.0f ? Dz / T : g.XMOBZ(i, j, e);
      const float mr = T > 0.0f ? Dr / T : g.XMOBR(i, j, e);
      g.XMOBZ0(i, j, e) *= P;
      g.XMOBR0(i, j, e) *= Q;
      g.DIFZ(i, j, e) = Dz * P;
      g.XMOBZ(i, j, e) = P * mz;
      g.DIFXZ(i, j, e) = Dz * g.XMOBXZ(i, j, e);
      g.XMOBXZ(i, j, e) = mz * g.XMOBXZ(i, j, e);
      g.DIFR(i, j, e) = Dr * Q;
      g.XMOBR(i, j, e) = Q * mr;
      g.DIFXR(i, j, e) = Dr * g.XMOBXR(i, j, e);
      g.XMOBXR(i, j, e) = mr * g.XMOBXR(i, j, e);
    }
  });
}

// 12. Mean electron temperature of the plasma.
void mean_electron_temperature(const Mesh& m) {
  float num = 0.0f, den = 1e-20f;
  for (int j = 1; j <= m.nz; ++j)
    for (int i = 1; i <= m.nr; ++i) {
      const float w = weight(i, j, m.e);
      num += w * workglobal.TEKIN(i, j);
      den += w;
    }
  workchemr1.TEAVE = num / den;
}

// 13. Boundary copies: the destination node (ICOPY(1..2)) takes the
// coefficients of the source node (ICOPY(3..4)).
void copy_coefficients(const Mesh& m) {
  const auto& k1 = workkini1;
  auto& g = workchemr1;
  const int ncopy = std::clamp(k1.NCOPY, 0, IPATHDIM);
  const bool field = workjexi2.IBFIELD > 0;
  const bool reduce = worktarselr1.IBTHETA == 1;
  parallel_for_dynamic(1, m.nspec, [&](int k) {
    if (workjexi1.ICHARGE(k) == 0) return;
    for (int n = 1; n <= ncopy; ++n) {
      const int ti = k1.ICOPY(1, n), tj = k1.ICOPY(2, n), si = k1.ICOPY(3, n), sj = k1.ICOPY(4, n);
      g.DIFZ(ti, tj, k) = g.DIFZ(si, sj, k);
      g.DIFR(ti, tj, k) = g.DIFR(si, sj, k);
      g.XMOBZ(ti, tj, k) = g.XMOBZ(si, sj, k);
      g.XMOBR(ti, tj, k) = g.XMOBR(si, sj, k);
      if (!field) continue;
      if (reduce) {
        g.DIFXZ(si, sj, k) *= 1e-6f;
        g.DIFXR(si, sj, k) *= 1e-6f;
      }
      g.XMOBXZ(ti, tj, k) = g.XMOBXZ(si, sj, k);
      g.DIFXZ(ti, tj, k) = g.DIFXZ(si, sj, k);
      g.XMOBXR(ti, tj, k) = g.XMOBXR(si, sj, k);
      g.DIFXR(ti, tj, k) = g.DIFXR(si, sj, k);
    }
  });
}

// 14. Full-wave clean-up of the electron cross terms: copies, and 0 on the
// axis column.
void full_wave_cleanup(const Mesh& m) {
  const auto& k1 = workkini1;
  auto& g = workchemr1;
  const int e = m.e;
  for (int n = 1; n <= std::clamp(k1.NCOPY, 0, IPATHDIM); ++n) {
    const int ti = k1.ICOPY(1, n), tj = k1.ICOPY(2, n), si = k1.ICOPY(3, n), sj = k1.ICOPY(4, n);
    g.XMOBXZ(ti, tj, e) = g.XMOBXZ(si, sj, e);
    g.DIFXZ(ti, tj, e) = g.DIFXZ(si, sj, e);
    g.XMOBXR(ti, tj, e) = g.XMOBXR(si, sj, e);
    g.DIFXR(ti, tj, e) = g.DIFXR(si, sj, e);
  }
  for (int j = 1; j <= m.nz; ++j) g.XMOBXZ(1, j, e) = g.DIFXZ(1, j, e) = g.XMOBXR(1, j, e) = g.DIFXR(1, j, e) = 0.0f;
}

}  // namespace

void pvupdate() {
  const auto& i2 = workjexi2;
  const Mesh m{workjexi1.IRBINS, workjexi1.IZBINS, std::clamp<int>(workjexi4.ISNUM, 0, ISPECDIM), electron_species()};
  const bool plasma = i2.INOPLASMA == 0;
  const bool electrons = m.e >= 1 && m.e <= m.nspec;
  const bool maxwell = workkini1.IMAXWELL_ON == 1;
  const bool field = i2.IBFIELD > 0;
  const int iavete = workjexi4.IAVETE;

  // 1. Factors of every charged species back to 1.
  parallel_for(1, m.nspec, [&](int k) {
    if (workjexi1.ICHARGE(k) == 0) return;
    for (int j = 1; j <= m.nz; ++j)
      for (int i = 1; i <= m.nr; ++i) workchemr1.TFACZ(i, j, k) = workchemr1.TFACR(i, j, k) = 1.0f;
  });

  // The averaged-electron mode needs electrons in the plasma; without them
  // (no weight) this call uses the per-node electron coefficients and the
  // averages keep their values.
  bool averaged = false;
  float nubar = 0.0f;
  if (plasma && electrons) {
    electron_base(m);
    if (iavete == 1) averaged = average_collision_frequency(m, nubar);
  }
  if (plasma) drift_heating(m);
  if (field && (i2.IMOM == 0 || i2.ITER < i2.IMOM)) magnetise_ions(m);
  if (electrons && field) magnetise_electrons_static(m, averaged, nubar);
  if (electrons && maxwell) magnetise_electrons_full_wave(m, averaged, nubar);
  if (plasma) {
    heavy_coefficients(m);
    if (electrons) {
      float mu0bar = 0.0f;
      if (averaged) averaged = electron_averages(m, mu0bar);
      if (averaged)
        averaged_electron_coefficients(m, mu0bar, field || maxwell);
      else if (iavete == 0 || iavete == 1)
        node_electron_coefficients(m);
      if (iavete == 0 || i2.ISHEATH > 0) mean_electron_temperature(m);
    }
    copy_coefficients(m);
  }
  if (electrons && maxwell) full_wave_cleanup(m);

  // 15. Multiplier of the electron cross mobilities once the ion momentum
  // equations run.
  const float mult = workjexr5.XMULT_CROSS;
  if (electrons && field && workkini1.ICROSS_ON == 1 && i2.IMOM != 0 && i2.IMOM <= i2.ITER && mult != 1.0f)
    for (int j = 1; j <= m.nz; ++j)
      for (int i = 1; i <= m.nr; ++i) {
        workchemr1.XMOBXZ(i, j, m.e) *= mult;
        workchemr1.XMOBXR(i, j, m.e) *= mult;
      }
}


FaceTransport face_transport() {
  Workchemr1& t = workchemr1;
  return {t.XMOBR, t.XMOBZ, t.DIFR, t.DIFZ};
}

}  // namespace duvo
