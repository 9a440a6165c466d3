// Secondary-electron sources of the walls: the positive-ion and listed
// neutral fluxes that strike each emitting material, times its yields, as
// emission rates per unit volume at the wall nodes.
#include <algorithm>

#include "cf/charged.h"
#include "services/mesh_lookup.h"
#include "workcf.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexr2.h"
#include "workkin.h"

namespace duvo {

void fluxneutralion_gammasub() {
  const Workjexi1& i1 = workjexi1;
  const Workjexi2& i2 = workjexi2;
  const Workjexi3& i3 = workjexi3;
  Workcfcharged& c = workcfcharged;
  const auto& FLUXR = workfluidcircuit.FLUXR;
  const auto& FLUXZ = workfluidcircuit.FLUXZ;
  const Workkind1& k1 = workkind1;
  const int nr = i1.IRBINS, nz = i1.IZBINS;

  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i)
      c.SEEMNEU(i, j) = c.SEEMION(i, j) = c.FSUMIR(i, j) = c.FSUMIZ(i, j) = c.FSUMNR(i, j) = c.FSUMNZ(i, j) = 0.0;

  // Positive ions of any charge count once each: the yield is per incident ion.
  const int nspec = species_count();
  for (int k = 1; k <= nspec; ++k) {
    if (i1.ICHARGE(k) <= 0) continue;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        c.FSUMIR(i, j) += FLUXR(i, j, k);
        c.FSUMIZ(i, j) += FLUXZ(i, j, k);
      }
  }
  const int nneut = std::clamp(i2.ISPECSEC_NEUT, 0, static_cast<int>(workkini1.ISECNEUT.size()));
  for (int l = 1; l <= nneut; ++l) {
    const int s = workkini1.ISECNEUT(l);
    if (s < 1 || s > nspec) continue;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        c.FSUMNR(i, j) += FLUXR(i, j, s);
        c.FSUMNZ(i, j) += FLUXZ(i, j, s);
      }
  }

  const int nmat = std::clamp(i2.ISECONDARY, 0, 16);
  for (int l = 1; l <= nmat; ++l) {
    const int m = workkini1.IMATSEC(l);
    if (m < 0 || m > IMATERIALDIM) continue;
    const double gi = static_cast<double>(workjexr2.GAMMASEC(l));
    const double gn = static_cast<double>(workjexr2.GAMMASEC_NEUT(l));
    for (int d = 1; d <= 4; ++d) {
      const int npts = std::clamp(i3.IPATHLOCS(m, d), 0, IPATHDIM);
      for (int p = 1; p <= npts; ++p) {
        const int i = i3.IPFLUX(p, 1, m, d), j = i3.IPFLUX(p, 2, m, d);
        double fi = 0.0, fn = 0.0, A = 0.0;
        int wi = i, wj = j;
        switch (d) {
          case 1: fi = std::max(-c.FSUMIR(i, j), 0.0); fn = std::max(-c.FSUMNR(i, j), 0.0); A = k1.DIVW_IP(i, j); break;
          case 2: fi = std::max(c.FSUMIR(i, j), 0.0); fn = std::max(c.FSUMNR(i, j), 0.0); wi = i + 1; A = k1.DIVW_IM(i + 1, j); break;
          case 3: fi = std::max(-c.FSUMIZ(i, j), 0.0); fn = std::max(-c.FSUMNZ(i, j), 0.0); A = k1.DIVW_JP(i, j); break;
          default: fi = std::max(c.FSUMIZ(i, j), 0.0); fn = std::max(c.FSUMNZ(i, j), 0.0); wj = j + 1; A = k1.DIVW_JM(i, j + 1); break;
        }
        c.SEEMNEU(wi, wj) += fn * gn * A;
        c.SEEMION(wi, wj) += fi * gi * A;
      }
    }
  }
}

}  // namespace duvo
