// Global mole fraction of every species from the densities averaged over the
// plasma volume; 1.0 for every species when the caller's threshold option is
// off or the reactor has more than one region.
#include <algorithm>

#include "chem/heavy_transport.h"
#include "cf/temperature_step.h"
#include "workjexd2.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workchem.h"
#include "workkin.h"

namespace duvo {

void calc_xmolef(int MODE) {
  const int nspec = std::clamp<int>(workjexi4.ISNUM, 0, ISPECDIM);
  auto& x = workkind3.XMOLFR;
  const auto& d2 = workjexd2;
  const bool on = workjexi2.IREGIONS == 1 && ((d2.XMOLEF_MOMCOL > 0.0 && MODE == 1) || (d2.XMOLEF_TG > 0.0 && MODE == 2));
  if (!on) {
    for (int k = 1; k <= nspec; ++k) x(k) = 1.0;
    return;
  }
  const int nr = workjexi1.IRBINS, nz = workjexi1.IZBINS;
  double V = 1.0e-30;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i)
      V += static_cast<double>(workjexr2.VOLC(i, j)) * workjexi1.IPLASMA(i, j);
  double T = 0.0;
#pragma omp parallel for schedule(static) reduction(+ : T)
  for (int k = 1; k <= nspec; ++k) {
    double A = 0.0;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i)
        A += workchemd3.DEN(i, j, k) * static_cast<double>(workjexr2.VOLC(i, j)) * workjexi1.IPLASMA(i, j);
    x(k) = A / V;
    T += x(k);
  }
  // No density anywhere: no species dominates, every pair stays coupled.
  for (int k = 1; k <= nspec; ++k) x(k) = T > 0.0 ? x(k) / T : 1.0;
}

}  // namespace duvo
