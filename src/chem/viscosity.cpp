// Viscosity coefficients of the heavy species (density times half the mean
// thermal speed times the mean free path among all species), the mean free
// path of each species in each region and the wall-slip factors.
#include <algorithm>
#include <cmath>

#include "chem/heavy_transport.h"
#include "potential_arrays.h"
#include "services/electron_species.h"
#include "workchem.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workjexr6.h"
#include "workkin.h"

namespace duvo {

namespace {

// Mass of species l (amu); the electrons 9.11e-28 g.
float mass_of(int l) { return l == electron_species() ? 9.11e-28f / 1.67e-24f : workjexr6.SPMASS(l); }

}  // namespace

void viscosity() {
  const int nspec = std::clamp<int>(workjexi4.ISNUM, 0, ISPECDIM);
  const int nr = workjexi1.IRBINS, nz = workjexi1.IZBINS;
  const int regions = std::clamp<int>(workjexi2.IREGIONS, 1, IREGIONDIM);
  const double lmax = workkind2.XLAMMAX;
  auto& visc = workchemd2.VISCSP;
  const auto& den = workchemd3.DEN;
  const auto& region = workjexi1.IREGION;

  // 1. Clear.
  for (int k = 1; k <= nspec; ++k) {
    for (int r = 1; r <= regions; ++r) workchemr1.XLAMREG(r, k) = 0.0f;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) visc(i, j, k) = 0.0;
  }
  for (int k = 1; k <= nspec; ++k) {
    if (k == electron_species()) continue;
    const float mk = mass_of(k);
    // 2.1, 2.3: inverse mean free paths on the mesh and per region.
    for (int l = 1; l <= nspec; ++l) {
      const float ml = mass_of(l);
      const float w = 2.0f * ml / (mk + ml);
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i) visc(i, j, k) += den(i, j, l) * w * workchemr1.SIGPAIR(region(i, j), k, l);
      for (int r = 1; r <= regions; ++r) workchemr1.XLAMREG(r, k) += workchemr1.REGDEN(r, l) * w * workchemr1.SIGPAIR(r, k, l);
    }
    // 2.2: mean free path (0 where no partner is met).
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        const double sum = visc(i, j, k);
        visc(i, j, k) = sum <= 1e-10 ? 0.0 : std::min(1.0 / sum, lmax);
      }
    for (int r = 1; r <= regions; ++r) {
      const float sum = workchemr1.XLAMREG(r, k);
      workchemr1.XLAMREG(r, k) = sum > 0.0f ? static_cast<float>(std::min(1.0 / sum, lmax)) : static_cast<float>(lmax);
    }
    // 3. Viscosity: half the mean thermal speed (7255 sqrt(T/m) cm/s) times
    // the mean free path times the density.
    const bool neutral = workjexi1.ICHARGE(k) == 0;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        const int r = region(i, j);
        const float T = neutral ? workjexr2.TGAS(r) : workjexr2.TGAS(r) * workjexr2.TION(r);
        visc(i, j, k) = 7255.0 * static_cast<double>(std::sqrt(T / mk)) * visc(i, j, k) * den(i, j, k);
      }
    if (workjexi2.ISLIP != 0)
      for (int r = 1; r <= regions; ++r) {
        const float dz = workkin1.DZUNIF, dr = workkin1.DRUNIF;
        workchemr1.SLIPZ(r, k) = std::min(workchemr1.XLAMREG(r, k), dz) / dz;
        workchemr1.SLIPR(r, k) = std::min(workchemr1.XLAMREG(r, k), dr) / dr;
      }
  }
  // 4. Species left out of the viscosity.
  for (int k = 1; k <= nspec; ++k)
    if (workkini1.IVISCFLAG(k) == 0)
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i) visc(i, j, k) = 0.0;
}

}  // namespace duvo
