#include "output/calcspeed.h"

#include "services/electron_species.h"
#include "workjexc1.h"
#include "workjexi1.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workkin.h"

namespace duvo {

namespace {

// Species number of the dust species "DU" (0: none).
int dust_species() {
  for (int k = 1; k <= workjexi4.ISNUM; ++k)
    if (workjexc1.SPNAME(k) == "DU") return k;
  return 0;
}

}  // namespace

void calcspeed(SpeedPlane& V, int ICH, int IDIR, int ISPEC) {
  static SpeedPlane D;  // summed face densities; big, so not on the stack
  const int nr = workjexi1.IRBINS, nz = workjexi1.IZBINS;
  const int k1 = ISPEC != 0 ? ISPEC : 1;
  const int k2 = ISPEC != 0 ? ISPEC : workjexi4.ISNUM;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      V(i, j) = 0.0f;
      D(i, j) = 1.0f;
    }
  if (IDIR != 1 && IDIR != 2) return;
  const int elec = electron_species(), dust = dust_species();
  const auto& dens = workjexr1.DENS;
  const auto& flux = IDIR == 1 ? workkinkept.FLUXRAVE : workkinkept.FLUXZAVE;
  const int di = IDIR == 1 ? 1 : 0, dj = IDIR == 2 ? 1 : 0;
  for (int k = k1; k <= k2; ++k) {
    if (workjexi1.ICHARGE(k) != ICH || k == elec || k == dust) continue;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        V(i, j) += static_cast<float>(flux(i, j, k));
        D(i, j) += 0.5f * (dens(i, j, k) + dens(i + di, j + dj, k));
      }
  }
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) V(i, j) = V(i, j) / D(i, j);
}

}  // namespace duvo
