// The electron temperature TEKIN and collision frequency COLFKIN of a
// kinetics call, taken from the electron module, smoothed (smoothtec),
// copied across the boundary faces, and the densities of the photon species.
#include <algorithm>

#include "cf/fluid.h"
#include "chem/heavy_species.h"
#include "common/test_seams.h"
#include "kin/kinetics_setup.h"
#include "kin/smoothing.h"
#include "potential_arrays.h"
#include "workcf.h"
#include "workchem.h"

#include "services/electron_species.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workkin.h"
#include "worktarsel.h"
#include "workvok.h"

namespace duvo {

namespace {

// The floor of the collision frequency in cell (i, j): 1e7 times the
// pressure of its region (torr).
float colf_floor(int i, int j) { return 1.0e7f * workjexr2.PRES(workjexi1.IREGION(i, j)); }

}  // namespace

void smoothtec() {
  trace_call("smoothtec");
  const int nr = workjexi1.IRBINS;
  const int nz = workjexi1.IZBINS;
  const auto& P = workjexi1.IPLASMA;
  const float lo = workjexr2.TELOWERLIM;
  const float hi = workjexr2.TEUPPERLIM;
  const KineticsCallPlanes g = kinetics_call_planes();

  for (int pass = 1; pass <= 5; ++pass) {
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) g.SMOOTHWORK(i, j) = five_point_average<float>(g.TEKIN, P, i, j, nr, nz);
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i)
        g.TEKIN(i, j) = std::min(std::max(static_cast<float>(g.SMOOTHWORK(i, j)), lo), hi);
  }

  for (int pass = 1; pass <= 5; ++pass) {
#pragma omp parallel for schedule(static)
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) g.SMOOTHWORK(i, j) = five_point_average<float>(g.COLFKIN, P, i, j, nr, nz);
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) g.COLFKIN(i, j) = std::max(static_cast<float>(g.SMOOTHWORK(i, j)), colf_floor(i, j));
  }
}

void tecolfhv(DensityCopyArray& DENS) {
  trace_call("tecolfhv");
  const int nr = workjexi1.IRBINS;
  const int nz = workjexi1.IZBINS;
  const KineticsCallPlanes g = kinetics_call_planes();
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      g.TEKIN(i, j) = std::max(static_cast<float>(vok_electron_temperature.TEFL(i, j)), workjexr2.TELOWERLIM);
      g.COLFKIN(i, j) = std::max(worktarselr1.COLFREQ(i, j), colf_floor(i, j));
      g.TEKIN(i, j) = std::min(g.TEKIN(i, j), workjexr2.TEUPPERLIM);
    }
  if (workjexi4.IAVETE == 0 && workjexi4.IVOK != -1) smoothtec();

  const Workkini1& k1 = workkini1;
  for (int n = 1; n <= std::min(k1.NCOPY, IPATHDIM); ++n) {
    const int i1 = k1.ICOPY(1, n), j1 = k1.ICOPY(2, n), i2 = k1.ICOPY(3, n), j2 = k1.ICOPY(4, n);
    g.TEKIN(i1, j1) = g.TEKIN(i2, j2);
    g.COLFKIN(i1, j1) = g.COLFKIN(i2, j2);
  }

  // The collision frequency the rates, the transport coefficients and the
  // conductivity of the call read, and the plasma's mean temperature the
  // sheath model and the wall fluxes read: the electron module's, unless the
  // electron energy equation rebuilds them at every fluid step.
  const bool energy_equation = workjexi2.ITEVOK == 2 && workjexi4.IVOK != 1;
  if (!energy_equation) {
    // Weighted by the electrons of each plasma cell; 0 without any.
    const int e = electron_species();
    float sum_tw = 0.0f, sum_w = 0.0f;
    if (e >= 1 && e <= ISPECDIM)
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i) {
          const float w = workjexr2.VOLC(i, j) * static_cast<float>(workjexi1.IPLASMA(i, j)) *
                          static_cast<float>(workchemd3.DEN(i, j, e));
          sum_tw += static_cast<float>(vok_electron_temperature.TEFL(i, j)) * w;
          sum_w += w;
        }
    set_call_collision_frequency(g.COLFKIN, sum_w > 0.0f ? sum_tw / sum_w : 0.0f);
  }

  // Photon species: the densities of the photon-beam Monte Carlo once it runs,
  // zero before it.
  const Workjexi2& i2 = workjexi2;
  if (i2.IHVBEAM == 0) return;
  const int species = std::clamp(workjexi4.ISNUM, 0, ISPECDIM);
  auto& DEN = species_density_view().DEN;
  for (int s = 1; s <= species; ++s) {
    if (workjexi1.IHVSPEC(s) <= 0) continue;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        if (i2.ITER >= i2.IHVBEAM) {
          DEN(i, j, s) = static_cast<double>(DENS(i, j, s));
        } else {
          DEN(i, j, s) = 0.0;
          DENS(i, j, s) = 0.0f;
        }
      }
  }
}

}  // namespace duvo
