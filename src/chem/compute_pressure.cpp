// Pressures of the heavy species as n T (cm^-3 K; one torr is 9.654e18):
// partial pressures at the current and the previous densities, the total
// density and pressure; with pressure-controlled outlets (IFLOW = 4, mode 1)
// the outlet pressure imposed on the neutral species at the outlet nodes.
#include <algorithm>
#include <string>

#include "common/test_seams.h"
#include "chem/heavy_species.h"
#include "workcf.h"
#include "workjexi1.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr5.h"
#include "workchem.h"
#include "workkin.h"

namespace duvo {

namespace {

void partial_pressures(int nspec, int nr, int nz, bool with_dentot) {
  const auto& d3 = workchemd3;
  auto& p1 = workkinpres;
  for (int j = 1; j <= nz; ++j)
    for (int k = 1; k <= nspec; ++k)
      for (int i = 1; i <= nr; ++i) {
        const double T = workcfgas.TSPEC(i, j, k);
        if (with_dentot) {
          p1.PSPEC(i, j, k) = T * d3.DEN(i, j, k);
          p1.DENTOT(i, j) += d3.DEN(i, j, k);
        }
        p1.PSPECPREV(i, j, k) = T * d3.DENPREV(i, j, k);
        p1.PTOT(i, j) += static_cast<float>(p1.PSPEC(i, j, k));
      }
}

// Both totals, every element (at the full sizes a few hundred thousand: one
// fill of the storage, not an element-wise loop).
void clear_totals(bool with_dentot) {
  workkinpres.PTOT.fill(0.0f);
  if (with_dentot) workkinpres.DENTOT.fill(0.0);
}

// The outlet pressure of each outlet material on the neutral species of the
// boundary nodes of its four paths, in the proportions of the gas node beside.
void outlet_pressures(int nspec) {
  const auto& k1 = workkini1;
  auto& d3 = workchemd3;
  auto& p1 = workkinpres;
  for (int l = 1; l <= std::min<int>(k1.NPUMPMAT, 5); ++l) {
    const int m = k1.IPUMPMAT(l);
    const float pres = workjexr5.PRESOUT(l);
    const double temp = workkind3.TEMPMATL(m);
    for (int d = 1; d <= 4; ++d)
      for (int p = 1; p <= std::min<int>(workjexi3.IPATHLOCS(m, d), IPATHDIM); ++p) {
        const int Q = workjexi3.IPFLUX(p, 1, m, d), R = workjexi3.IPFLUX(p, 2, m, d);
        int bi = Q, bj = R, si = Q, sj = R;
        switch (d) {
          case 1: si = Q + 1; break;
          case 2: bi = Q + 1; break;
          case 3: sj = R + 1; break;
          default: bj = R + 1; break;
        }
        for (int k = 1; k <= nspec; ++k) {
          if (workjexi1.ICHARGE(k) != 0) continue;
          // A gas node without any density gives no neutral share (not 0/0).
          const double x = p1.DENTOT(si, sj) > 0.0 ? d3.DEN(si, sj, k) / p1.DENTOT(si, sj) : 0.0;
          p1.PSPEC(bi, bj, k) = static_cast<double>(pres * 9.654e18f) * x;
          const double n = static_cast<double>(pres) * (static_cast<double>(9.654e18f) / temp) * x;
          d3.DEN(bi, bj, k) = n;
          d3.DENPREV(bi, bj, k) = n;
        }
      }
  }
}

}  // namespace

void compute_pressure(int MODE) {
  trace_call("compute_pressure", MODE);
  const int nspec = std::clamp<int>(workjexi4.ISNUM, 0, ISPECDIM);
  const int nr = workjexi1.IRBINS, nz = workjexi1.IZBINS;
  clear_totals(true);
  partial_pressures(nspec, nr, nz, true);
  if (workjexi4.IFLOW == 4 && MODE == 1) {
    outlet_pressures(nspec);
    clear_totals(false);
    partial_pressures(nspec, nr, nz, false);
  }
}

}  // namespace duvo
