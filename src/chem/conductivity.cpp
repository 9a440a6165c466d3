// Plasma conductivity on the mesh, sum of n e mu over the charged species
// with the node factors (ion heating and the RF reduction 1/(1 + (omega/nu)^2)),
// after smoothing the electron temperature and collision frequency; also the
// mean electron density of the plasma.
#include <algorithm>
#include <cmath>

#include "common/test_seams.h"
#include "chem/heavy_species.h"
#include "chem/heavy_transport.h"
#include "workchem.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workcf.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr6.h"
#include "workkin.h"
#include "common/constants.h"
#include "tarsel/tarsel.h"
#include "services/electron_species.h"

namespace duvo {

namespace {

// One smoothing pass over the plasma nodes (weights IPLASMA): centre 0.6,
// each of the four neighbours 0.1; the result into S.
template <class Field>
void smooth_pass(const Field& f, NodeArray<double>& S, int nr, int nz) {
  const auto& m = workjexi1.IPLASMA;
#pragma omp parallel for schedule(static)
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      const int a = std::max(i - 1, 1), b = std::min(i + 1, nr), c = std::max(j - 1, 1), d = std::min(j + 1, nz);
      const float mc = static_cast<float>(m(i, j));
      const float ma = static_cast<float>(m(a, j)), mb = static_cast<float>(m(b, j));
      const float mcc = static_cast<float>(m(i, c)), md = static_cast<float>(m(i, d));
      const float num = 0.6f * mc * f(i, j) + 0.1f * (ma * f(a, j) + mb * f(b, j) + mcc * f(i, c) + md * f(i, d));
      const float den = 0.6f * mc + 1.0e-35f + 0.1f * (ma + mb + mcc + md);
      S(i, j) = num / den;
    }
}

NodeArray<double> SMOOTHED{};

}  // namespace

void conductivity(const ConductivityFields& fields) {
  trace_call("conductivity");
  const auto& i1 = workjexi1;
  const auto& i2 = workjexi2;
  const int nspec = std::clamp<int>(workjexi4.ISNUM, 0, ISPECDIM);
  const int nr = i1.IRBINS, nz = i1.IZBINS, e = electron_species();
  auto& col = workchemd3.COLFREQ_SP;
  auto& nuf = fields.NUF;
  auto& tek = fields.TEKIN;

  // A. Electron collision frequency (and temperature) smoothed.
  if (e >= 1 && e <= nspec) {
    if (workjexi4.IAVETE == 0 && workjexi4.IVOK != -1) {
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i) nuf(i, j) = static_cast<float>(col(i, j, e));
      for (int pass = 0; pass < 5; ++pass) {
        smooth_pass(tek, SMOOTHED, nr, nz);
        for (int j = 1; j <= nz; ++j)
          for (int i = 1; i <= nr; ++i)
            tek(i, j) = std::min(std::max(static_cast<float>(SMOOTHED(i, j)), workjexr2.TELOWERLIM),
                                 workjexr2.TEUPPERLIM);
      }
      for (int pass = 0; pass < 5; ++pass) {
        smooth_pass(nuf, SMOOTHED, nr, nz);
        for (int j = 1; j <= nz; ++j)
          for (int i = 1; i <= nr; ++i)
            nuf(i, j) = std::max(static_cast<float>(SMOOTHED(i, j)), 1.0e7f * workjexr2.PRES(i1.IREGION(i, j)));
      }
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i) col(i, j, e) = nuf(i, j);
    }
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) fields.NUCELL(i, j) = static_cast<float>(col(i, j, e));
  }

  // Unit axial factors of the charged species.
  for (int k = 1; k <= nspec; ++k)
    if (i1.ICHARGE(k) != 0)
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i) workchemr1.TFACZ(i, j, k) = 1.0f;

  // Plasma-volume average with the electron weight (IAVETE = 1).
  const auto electron_average = [&](auto value) {
    float sw = 0.0f, swv = 0.0f;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        const float w = static_cast<float>(workjexr2.VOLC(i, j) * workchemd3.DEN(i, j, e) * i1.IPLASMA(i, j));
        sw += w;
        swv += static_cast<float>(w * value(i, j));
      }
    return sw > 0.0f ? swv / sw : 0.0f;
  };

  if (e >= 1 && e <= nspec) {
    // Electron mobility (none where no collision frequency has been
    // computed yet, rather than an infinite one).
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i)
        workchemr1.XMOBZN(i, j, e) =
            col(i, j, e) > 0.0 ? static_cast<float>(static_cast<double>(1.7563e15f) / col(i, j, e)) : 0.0f;
    // Plasma-averaged collision frequency.
    if (workjexi4.IAVETE == 1) {
      const float nubar = electron_average([&](int i, int j) { return col(i, j, e); });
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i) col(i, j, e) = nubar;
    }
  }

  // Ion heating factor on the axial factors.
  const auto& den = workchemd3.DEN;
  for (int k = 1; k <= nspec; ++k) {
    if (i1.ICHARGE(k) == 0 || k == e) continue;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        const double vsq = ion_speed_squared(k, i, j, nr, nz);
        const float X = static_cast<float>(static_cast<double>(workjexr6.SPMASS(k) * 1.0085e-9f) * vsq +
                                           workcfgas.TSPEC(i, j, k));
        workchemr1.TFACZ(i, j, k) = workchemr1.TFACZ(i, j, k) / (X / workjexr2.TT0 + 1.0f);
      }
  }

  // RF reduction 1/(1 + x^2), x = omega/nu (or the cyclotron detuning).
  const bool rf = i2.ITARSEL == 1 || i2.IMICW == 1;
  const float f = i2.IMICW == 1 ? workjexr4.FREQMW : static_cast<float>(workjexd1.FREQ);
  const float omega = 6.2831855f * f;
  const auto reduce = [&](int k, bool cyclotron) {
    const float omk = rf ? omega : 0.0f;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        double x = 0.0;
        if (cyclotron) {
          const float wc = 9.11e-31f / (workjexr6.SPMASS(k) * 1.67e-27f) * workchemr1.WCEKIN(i, j);
          x = std::fabs(omk - wc) / col(i, j, k);
        } else {
          x = omk / col(i, j, k);
        }
        workchemr1.TFACZ(i, j, k) = static_cast<float>(workchemr1.TFACZ(i, j, k) * std::max(1.0 / (x * x + 1.0), 5e-6));
      }
  };
  for (int k = 1; k <= nspec; ++k) {
    if (i1.ICHARGE(k) == 0) continue;
    if (i2.IBFIELD > 0) {
      if (i2.ITER < i2.IMOM || i2.IMOM == 0 || k == e) reduce(k, i2.IMICW == 1);
    } else if (i2.IBFIELD == 0 && rf) {
      reduce(k, false);
    }
  }

  // Ion mobilities of the region, without the node factors.
  for (int k = 1; k <= nspec; ++k) {
    if (i1.ICHARGE(k) == 0 || k == e) continue;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) workchemr1.XMOBZN(i, j, k) = workchemr1.REGK(i1.IREGION(i, j), k);
  }
  // Plasma-averaged electron mobility.
  if (workjexi4.IAVETE == 1 && e >= 1 && e <= nspec) {
    const float mubar = electron_average([&](int i, int j) { return workchemr1.XMOBZN(i, j, e); });
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) workchemr1.XMOBZN(i, j, e) = mubar;
  }

  // Conductivity: every charged species counts with unit charge.
  RfCellArray<float>& sigma = plasma_conductivity_arrays().SIGMAP;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      if (i2.IMICW == 1 && i2.ITENSOR == 1) {
        sigma(i, j) = workkinelec.SIGMAMW(i, j);
        continue;
      }
      double s = 0.0;
      for (int k = 1; k <= nspec; ++k)
        if (i1.ICHARGE(k) != 0)
          s += den(i, j, k) * constants::ECHARGE * static_cast<double>(workchemr1.XMOBZN(i, j, k)) *
               static_cast<double>(workchemr1.TFACZ(i, j, k));
      sigma(i, j) = static_cast<float>(s);
    }

  // Mean electron density of the plasma.
  if (e >= 1 && e <= nspec) {
    float sn = 0.0f, sv = 0.0f;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        sn += static_cast<float>(workjexr2.VOLC(i, j) * den(i, j, e) * i1.IPLASMA(i, j));
        sv += workjexr2.VOLC(i, j) * static_cast<float>(i1.IPLASMA(i, j));
      }
    if (sv > 0.0f) workjexr4.XNEINIT = sn / sv;
  }
}

}  // namespace duvo
