// Convergence acceleration: the species densities are moved along their
// change over the last acceleration cycle, by regions (type 1) or by smoothed
// nodes (type 2), at most 20 % up or down; then the charge density is rebuilt
// and, with momentum equations, the fluxes keep their face velocities.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "cf/fluid.h"
#include "cf/fluid_loop.h"
#include "chem/heavy_species.h"
#include "potential_arrays.h"
#include "services/electron_species.h"
#include "workcf.h"
#include "workchem.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexi5.h"
#include "workjexr2.h"
#include "workjexr5.h"
#include "workkin.h"

namespace duvo {

float regional_acceleration_factor(double DREG, double DREGOLD, float FACACCEL) {
  const double extrapolated = DREG + static_cast<double>(FACACCEL) * (DREG - DREGOLD);
  const double R = extrapolated / (DREG + 1.0e-20);
  return static_cast<float>(R <= 1.0 ? std::max(R, 0.8) : std::min(R, 1.2));
}

double node_acceleration_factor(double DENAVG, double DENAVGOLD, float FACACCEL) {
  const double extrapolated = DENAVG + static_cast<double>(FACACCEL) * (DENAVG - DENAVGOLD);
  const double R = extrapolated / std::max(DENAVG, 1.0);
  if (R < 1.0) return std::max(R, 0.8);
  if (R > 1.0) return std::min(R, 1.2);
  return 1.0;
}

namespace {

int region_count() { return std::clamp(workjexi2.IREGIONSC, 0, IREGIONDIM); }

// Regional mean density of species k on the second region map.
void regional_means(int k, FArray<double, 1, IREGIONDIM, 1, ISPECDIM>& out) {
  const Workjexi1& i1 = workjexi1;
  const int nreg = region_count();
  for (int r = 1; r <= nreg; ++r) out(r, k) = 0.0;
  for (int j = 1; j <= i1.IZBINS; ++j)
    for (int i = 1; i <= i1.IRBINS; ++i) {
      const int r = i1.IREGIONC(i, j);
      if (r < 1 || r > nreg) continue;
      out(r, k) += static_cast<double>(workjexr2.VOLC(i, j)) * workchemd3.DEN(i, j, k) * i1.IPLASMA(i, j);
    }
  // A region without plasma volume keeps a zero mean.
  for (int r = 1; r <= nreg; ++r) {
    const double v = static_cast<double>(workkin2.VOL2(r));
    out(r, k) = v > 0.0 ? out(r, k) / v : 0.0;
  }
}

// Fluxes of species k keep their face velocity when the densities move from
// the previous-step densities to the present ones.
void rescale_fluxes(int k) {
  const Workjexi1& i1 = workjexi1;
  const SpeciesDensityView dv = species_density_view();
  Workfluidcircuit& fl = workfluidcircuit;
  for (int j = 1; j <= i1.IZBINS; ++j)
    for (int i = 1; i <= i1.IRBINS; ++i) {
      const double n = dv.DEN(i, j, k);
      fl.FLUXZ(i, j, k) *= ((dv.DEN(i, j + 1, k) + n) / 2.0) / ((dv.DENPREV(i, j + 1, k) + dv.DENPREV(i, j, k)) / 2.0 + 1.0e-20);
      fl.FLUXR(i, j, k) *= ((dv.DEN(i + 1, j, k) + n) / 2.0) / ((dv.DENPREV(i, j, k) + dv.DENPREV(i + 1, j, k)) / 2.0 + 1.0e-20);
      dv.DENPREV(i, j, k) = n;
    }
}

}  // namespace

// Regional means of every species at the start of an acceleration cycle.
void acceleration_reference_regions(int k) {
  regional_means(k, workkind3.DREG);
  const int nreg = region_count();
  for (int r = 1; r <= nreg; ++r) workkind3.DREGOLD(r, k) = workkind3.DREG(r, k);
}

void accelerate() {
  const SpeciesDensityView dv = species_density_view();
  const Workjexi1& i1 = workjexi1;
  const Workjexi2& i2 = workjexi2;
  Workkind1& d1 = workkind1;
  Workkind3& k3 = workkind3;
  Workglobal& g = workglobal;
  const int nspec = std::clamp(workjexi4.ISNUM, 0, ISPECDIM);
  const int nreg = region_count();
  const float FACACCEL = workjexr5.FACACCEL;
  // Length of the cycle over which the change was measured: the cycle count
  // in force (the count that triggered this acceleration).
  const int guesses = workcfloop.NUMGUESSKIN;
  const double tau = guesses > 0 ? k3.TGUESSKIN / static_cast<double>(static_cast<float>(guesses)) : 0.0;

  switch (std::abs(workjexi4.IACCTYPE)) {
    case 1:
      for (int k = 1; k <= nspec; ++k) {
        if (workjexi5.ITRANSP(k) == 0 || workkini1.IACCELFLAG(k) == 0) continue;
        regional_means(k, k3.DREG);
        FArray<float, 1, IREGIONDIM> factor{};
        for (int r = 1; r <= nreg; ++r) {
          const double change = k3.DREG(r, k) - k3.DREGOLD(r, k);
          k3.DREGSLOPE(r, k) = tau > 0.0 ? change / tau : 0.0;
          factor(r) = regional_acceleration_factor(k3.DREG(r, k), k3.DREGOLD(r, k), FACACCEL);
          k3.DREG(r, k) += static_cast<double>(FACACCEL) * change;
        }
        for (int j = 1; j <= i1.IZBINS; ++j)
          for (int i = 1; i <= i1.IRBINS; ++i) {
            dv.DENPREV(i, j, k) = dv.DEN(i, j, k);
            // Nodes outside the regions (material nodes) keep their density.
            const int r = i1.IREGIONC(i, j);
            if (r >= 1 && r <= nreg) dv.DEN(i, j, k) *= static_cast<double>(factor(r));
          }
      }
      break;
    case 2:
      for (int k = 1; k <= nspec; ++k) {
        if (workjexi5.ITRANSP(k) == 0) continue;
        smooth_species(k);
        for (int j = 1; j <= i1.IZBINS; ++j)
          for (int i = 1; i <= i1.IRBINS; ++i)
            dv.DEN(i, j, k) *= node_acceleration_factor(g.DENAVG(i, j, k), g.DENAVGOLD(i, j, k), FACACCEL);
      }
      break;
    default:
      break;
  }

  chargen(1);

  const bool emom = workkini1.IEMOM_ON == 1;
  if (i2.IMOM != 0 || emom)
    for (int k = 1; k <= nspec; ++k)
      if (i1.ICHARGE(k) != 0 && (k != electron_species() || emom)) rescale_fluxes(k);
  if (i2.NMOM != 0 && i2.ITER >= i2.NMOM)
    for (int k = 1; k <= nspec; ++k)
      if (i1.ICHARGE(k) == 0) rescale_fluxes(k);

  // The dust density is held at the dust model's values.
  const int dust = workkini2.IDUSTSP;
  if (dust >= 1 && dust <= nspec)
    for (int j = 0; j <= i1.IZBINS; ++j)
      for (int i = 0; i <= i1.IRBINS; ++i) dv.DEN(i, j, dust) = d1.DENDUST(i, j);
}

}  // namespace duvo
