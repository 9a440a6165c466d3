// The tables of the push's null-collision ceilings at an electron's place
// and energy, built from the process tables: per target species its
// collision frequency per unit density in every bin with the largest of it
// over runs of bins, and per node the largest density of each target around
// it.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "rates/ceilings.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexr1.h"
#include "workjexr4.h"
#include "worksputter.h"
#include "workvok.h"

namespace duvo {

void collision_ceilings() {
  VokCeilings& c = vok_ceilings;
  const Vokworkar1& ar = vokworkar1;
  const Vokworkai& ai = vokworkai;
  const WorkglobalVok& wv = workglobal_vok;
  const int np = std::clamp(vokworkbi.NPROC, 0, IREACDIM);
  const int nb = std::clamp(vokworkbi.NEBIN, 0, NEBINDIM);
  // The targets of the processes, in the order of their first process.
  int slot[ISPECDIM + 1] = {};
  c.NTARG = 0;
  for (int p = 1; p <= np; ++p) {
    const int s = ai.ISPTARG(p);
    if (s < 1 || s > ISPECDIM || slot[s] != 0) continue;
    c.NTARG += 1;
    slot[s] = c.NTARG;
    c.ITARG(c.NTARG) = s;
  }
  const int nt = c.NTARG;
  // Frequency per unit density of each target in each bin, a part in 1e5
  // above the sum so that the rounding of the sums never puts a ceiling
  // below the frequency of the cumulative probabilities.
  for (int t = 1; t <= nt; ++t)
    for (int n = 1; n <= nb; ++n) c.GMAX(n, t, 0) = 0.0f;
  for (int p = 1; p <= np; ++p) {
    const int s = ai.ISPTARG(p);
    if (s < 1 || s > ISPECDIM) continue;
    for (int n = 1; n <= nb; ++n) c.GMAX(n, slot[s], 0) += std::max(wv.XSEC(p, n) * wv.XSECFAC(p), 0.0f);
  }
  for (int t = 1; t <= nt; ++t)
    for (int n = 1; n <= nb; ++n) c.GMAX(n, t, 0) *= ar.VBIN(n) * 1.00001f;
  for (int l = 1; l < ICEILLEVELS; ++l) {
    const int half = 1 << (l - 1);
    for (int t = 1; t <= nt; ++t)
      for (int n = 1; n + 2 * half - 1 <= nb; ++n) c.GMAX(n, t, l) = std::max(c.GMAX(n, t, l - 1), c.GMAX(n + half, t, l - 1));
  }
  // Densities: while the fluid does not give them (no density test in the
  // collision kernel), every target is taken at the density of its
  // processes' tables everywhere.
  float table_density[ISPECDIM + 1] = {};
  for (int p = 1; p <= np; ++p) {
    const int s = ai.ISPTARG(p);
    if (s >= 1 && s <= ISPECDIM) table_density[slot[s]] = std::max(table_density[slot[s]], ar.DENMAX(p));
  }
  // The bin lookup: cells as wide as the narrowest bin (wider when the
  // grid would need more cells than the table holds), each with the lowest
  // and highest bin of its speeds and of its neighbours' by the per-step
  // processing's formula (a speed rounded into the next cell still finds
  // its bin).
  const CeilingView grid = ceiling_view();
  float top = 0.0f, narrowest = 0.0f;
  for (int k = 1; k <= grid.ranges; ++k) {
    top = std::max(top, vokworkar1.ERANGEV(k));
    const float dv = vokworkar1.DVRANGE(k);
    if (dv > 0.0f && (narrowest == 0.0f || dv < narrowest)) narrowest = dv;
  }
  const double cells = narrowest > 0.0f ? std::ceil(static_cast<double>(top) / narrowest) + 1.0 : 1.0;
  c.NCELLS = static_cast<int>(std::clamp(cells, 1.0, static_cast<double>(ICEILCELLS)));
  c.DCELL = c.NCELLS > 1 ? static_cast<float>(static_cast<double>(top) / (c.NCELLS - 1)) : 1.0e30f;
  for (int k = 0; k < c.NCELLS; ++k) {
    const float lo = static_cast<float>(std::max(k - 1, 0)) * c.DCELL;
    const float hi = k + 2 < c.NCELLS ? static_cast<float>(k + 2) * c.DCELL : std::numeric_limits<float>::max();
    c.BINLO(k) = ceiling_bin(grid, lo);
    c.BINHI(k) = ceiling_bin(grid, hi);
  }
  const int nr = std::clamp(workjexi1.IRBINS, 0, IMESHRDIM), nz = std::clamp(workjexi1.IZBINS, 0, IMESHZDIM);
  const bool local = vokworkbi.IDENSVAR == 1;
  const auto& DENS = workjexr1.DENS;
  const auto& DENSPUT = worksputter.DENSPUT;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i)
      for (int t = 1; t <= nt; ++t) {
        if (!local) {
          c.DNODE(t, i, j) = table_density[t];
          continue;
        }
        const int s = c.ITARG(t);
        float d = 0.0f;
        for (int b = std::max(j - 1, 1); b <= std::min(j + 1, nz); ++b)
          for (int a = std::max(i - 1, 1); a <= std::min(i + 1, nr); ++a) d = std::max(d, DENS(a, b, s) + DENSPUT(a, b, s));
        c.DNODE(t, i, j) = d;
      }
}

CeilingView ceiling_view() {
  CeilingView v;
  VokCeilings& c = vok_ceilings;
  v.ranges = std::clamp(workjexi2.IRANGES, 1, IRANGEDIM);
  for (int k = 1; k <= IRANGEDIM; ++k) {
    v.edge[k - 1] = k <= v.ranges ? vokworkar1.ERANGEV(k) : std::numeric_limits<float>::quiet_NaN();
    v.lo[k - 1] = vokworkar2.ERANGEVLO(k);
    v.dv[k - 1] = vokworkar1.DVRANGE(k);
    v.bins[k - 1] = std::clamp(workjexi1.IBINS(k), 1, IMAXBINS);
  }
  v.ibinrg = &std::as_const(vokworkai).IBINRG(1, 1);
  v.gmax = &c.GMAX(1, 1, 0);
  v.gmax_t = &c.GMAX(1, 2, 0) - &c.GMAX(1, 1, 0);
  v.gmax_l = &c.GMAX(1, 1, 1) - &c.GMAX(1, 1, 0);
  v.dnode = &c.DNODE(1, 1, 1);
  v.dnode_i = &c.DNODE(1, 2, 1) - &c.DNODE(1, 1, 1);
  v.dnode_j = &c.DNODE(1, 1, 2) - &c.DNODE(1, 1, 1);
  v.ntarg = std::clamp(c.NTARG, 0, ISPECDIM);
  v.binlo = &c.BINLO(0);
  v.binhi = &c.BINHI(0);
  v.lastcell = std::clamp(c.NCELLS, 1, ICEILCELLS) - 1;
  v.rcell = c.DCELL > 0.0f ? 1.0f / c.DCELL : 0.0f;
  v.cap = workjexr4.COLFREQMAX;
  return v;
}

}  // namespace duvo
