// Neutral continuity update: Fickian diffusion between nodes, sticking and
// surface returns at the walls, gas flow, reaction sources, and the
// regulation of the pumping time constant of the inventory flow model.
#include <algorithm>
#include <array>

#include "common/test_seams.h"
#include "common/threads.h"
#include "chem/fluid_step.h"
#include "chem/heavy_species.h"
#include "services/mesh_lookup.h"
#include "cf/neutral_transport.h"
#include "potential_arrays.h"
#include "workchem.h"
#include "workjexi1.h"
#include "workjexi4.h"
#include "workjexi5.h"
#include "workjexr2.h"
#include "workjexr5.h"
#include "workjexr6.h"
#include "workkin.h"
#include "workkinrates.h"
#include "services/electron_species.h"

namespace duvo {

bool transported_neutral(int k) { return workjexi1.ICHARGE(k) == 0 && workjexi5.ITRANSP(k) == 1; }

namespace {

// The part of a face flux that a path takes as striking its wall: paths 1
// and 3 (wall at the low side) the flow toward the low side, paths 2 and 4
// the flow toward the high side.
double striking_part(int path, double flux) {
  return path % 2 == 1 ? std::min(flux, 0.0) : std::max(flux, 0.0);
}

}  // namespace

void neutral_diffusion_fluxes(int k) {
  const int nr = workjexi1.IRBINS;
  const int nz = workjexi1.IZBINS;
  const Workchemr1& g = workchemr1;
  const auto& den = workchemd3.DEN;
  auto& fr = workfluidcircuit.FLUXR;
  auto& fz = workfluidcircuit.FLUXZ;
  for (int j = 1; j <= nz - 1; ++j)
    for (int i = 1; i <= nr - 1; ++i) {
      fz(i, j, k) = -static_cast<double>(g.DIFZ(i, j, k)) * (den(i, j + 1, k) - den(i, j, k)) /
                    static_cast<double>(workjexr2.DZC(j));
      fr(i, j, k) = -static_cast<double>(g.DIFR(i, j, k)) * (den(i + 1, j, k) - den(i, j, k)) /
                    static_cast<double>(workjexr2.DRC(i));
    }
}

void neutral_wall_fluxes() {
  const int nr = workjexi1.IRBINS;
  const int nz = workjexi1.IZBINS;
  const int nspec = species_count();
  const int mats = material_count();
  Workglobal& g = workglobal;
  auto& fr = workfluidcircuit.FLUXR;
  auto& fz = workfluidcircuit.FLUXZ;

  // Incident fluxes: the face fluxes of every transported species as they
  // stand before the wall conditions. A species that is not transported has
  // no flux of this step, so it strikes nothing and returns nothing.
  for (int k = 1; k <= nspec; ++k) {
    const bool moving = workjexi5.ITRANSP(k) == 1;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        g.FLUXZW(i, j, k) = moving ? fz(i, j, k) : 0.0;
        g.FLUXRW(i, j, k) = moving ? fr(i, j, k) : 0.0;
      }
  }
  const auto face = [&](int path, int i, int j, int k) -> double& {
    return path <= 2 ? fr(i, j, k) : fz(i, j, k);
  };
  const auto incident = [&](int path, int i, int j, int k) {
    return striking_part(path, path <= 2 ? g.FLUXRW(i, j, k) : g.FLUXZW(i, j, k));
  };

  // Sticking: a wall face carries the sticking part of the flux toward the
  // wall, never a flux away from it.
  for (int k = 1; k <= nspec; ++k) {
    if (!transported_neutral(k)) continue;
    for (int m = 1; m <= mats; ++m) {
      const double stick = static_cast<double>(workjexr6.STICK(k, m));
      for (const int path : kPathOrder)
        for_each_path_point(m, path, [&](int i, int j) { face(path, i, j, k) = stick * incident(path, i, j, k); });
    }
  }

  // Returns: a fraction of the full incident flux of k leaves the wall as a
  // transported neutral r.
  for (int k = 1; k <= nspec; ++k)
    for (int m = 1; m <= mats; ++m) {
      const int entries = std::clamp(workjexi5.NRETURN(k, m), 0, IRETMAXDIM);
      for (int l = 1; l <= entries; ++l) {
        const double f = static_cast<double>(workjexr6.FRACRET(k, m, l));
        const int r = workjexi4.IRETURN(k, m, l);
        if (f == 0.0 || r < 1 || r > nspec || r == k || !transported_neutral(r)) continue;
        for (const int path : kPathOrder)
          for_each_path_point(m, path, [&](int i, int j) { face(path, i, j, r) -= f * incident(path, i, j, k); });
      }
    }
}

void neutral_density_step(int k, double dt) {
  const SpeciesDensityView dv = species_density_view();
  const int nr = workjexi1.IRBINS;
  const int nz = workjexi1.IZBINS;
  const Workkind1& k1 = workkind1;
  const auto& SRC = workkinrates.SRC;
  const auto& fr = workfluidcircuit.FLUXR;
  const auto& fz = workfluidcircuit.FLUXZ;
  auto& den = dv.DEN;
  // The densities before the update, as every continuity update keeps them:
  // the time step's Courant limit divides the face fluxes by them, and with
  // the start values kept there a species that grew from a trace made the
  // steps shrink as it grew (a sputtered species started at 1e-10 of the gas
  // took steps of 1e-11 s).
  auto& prev = dv.DENPREV;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      const double S = ((k1.DIVW_IM(i, j) * fr(i - 1, j, k) - k1.DIVW_IP(i, j) * fr(i, j, k)) -
                        k1.DIVW_JP(i, j) * fz(i, j, k)) +
                       k1.DIVW_JM(i, j) * fz(i, j - 1, k) + SRC(i, j, k);
      prev(i, j, k) = den(i, j, k);
      den(i, j, k) = static_cast<double>(workjexi1.IPLASMA(i, j)) * std::max(den(i, j, k) + dt * S, 0.0);
    }
}

double requested_pump_time(double inventory, double target, double dtneut) {
  if (inventory <= 1.00001 * target) return 0.005;
  return std::max(static_cast<double>(0.1f) * dtneut * inventory / (inventory - target), 5.0e-6);
}

void nupdate() {
  trace_call("nupdate");
  const int nspec = species_count();
  const int nr = workjexi1.IRBINS;
  const int nz = workjexi1.IZBINS;
  Workkind3& k3 = workkind3;

  parallel_for_dynamic(1, nspec, [&](int k) {
    if (transported_neutral(k)) neutral_diffusion_fluxes(k);
  });

  neutral_wall_fluxes();
  if (workjexi4.IFLOW > 0) flow(workfluidcircuit.FLUXR, workfluidcircuit.FLUXZ);

  const double dt = static_cast<double>(workjexr5.XMULTDTN) * k3.DTNEUT;
  parallel_for_dynamic(1, nspec, [&](int k) {
    if (transported_neutral(k)) neutral_density_step(k, dt);
  });

  if (workjexi4.IFLOW != 2) return;
  // Heavy-particle inventory of the plasma after the step: every species but
  // the electrons, charged and fixed ones included.
  double inventory = 0.0;
  const int electrons = electron_species();
#pragma omp parallel for schedule(static) reduction(+ : inventory)
  for (int k = 1; k <= nspec; ++k) {
    if (k == electrons) continue;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i)
        inventory += static_cast<double>(workjexr2.VOLC(i, j)) * workchemd3.DEN(i, j, k) *
                     static_cast<double>(workjexi1.IPLASMA(i, j));
  }
  Workkind2& k2 = workkind2;
  k2.GASINV = inventory;
  k3.TAUPUMPNEW = requested_pump_time(k2.GASINV, k2.GASTARG, k3.DTNEUT);
  k2.TAU = static_cast<double>(0.8f) * k2.TAU + static_cast<double>(0.2f) * k3.TAUPUMPNEW;
}

}  // namespace duvo
