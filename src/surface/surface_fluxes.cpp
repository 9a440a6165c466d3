// Fluxes onto the surface path points: the plasma species from the fluid
// module's face fluxes, the photons of the radiation transport and the
// sputtered atoms; and the photon-driven surface reactions that feed species
// back into the plasma.
#include <algorithm>
#include <cmath>

#include "common/test_seams.h"
#include "services/mesh_lookup.h"
#include "surface/photon_sources_surface.h"
#include "surface/surface.h"
#include "workjexc1.h"
#include "workjexi1.h"
#include "workjexi10.h"
#include "workjexi2.h"
#include "workjexr2.h"
#include "workkin.h"
#include "worksf.h"

namespace duvo {

PathFace path_face(int n) {
  const Worksfi1& sf = worksfi1;
  const Workjexr2& r2 = workjexr2;
  const int I = sf.IPATH_R(n), J = sf.IPATH_Z(n);
  switch (sf.IDIREC(n)) {
    case 1: return {I + 1, J, I + 2, J, I + 1, J, 1, r2.AREARP(I + 1, J), r2.DR};
    case 2: return {I, J, I - 1, J, I - 1, J, 1, r2.AREARP(I - 1, J), r2.DR};
    case 3: return {I, J + 1, I, J + 2, I, J + 1, 2, r2.AREAZ(I, J + 1), r2.DZ};
    case 4: return {I, J, I, J - 1, I, J - 1, 2, r2.AREAZ(I, J - 1), r2.DZ};
    default: return {I, J, I, J, I, J, 0, 0.0f, 0.0f};
  }
}

double path_face_flux(const PathFace& f, int k) {
  const Workkinneutral& w = workkinneutral;
  const auto& fluid = f.axis == 1 ? workfluidcircuit.FLUXR : workfluidcircuit.FLUXZ;
  const auto& wall = f.axis == 1 ? w.FLUXRTH : w.FLUXZTH;
  if (f.axis == 0) return 0.0;
  return std::fabs(fluid(f.fi, f.fj, k)) + std::fabs(wall(f.fi, f.fj, k));
}

int path_point_count() { return std::clamp(worksfi1.NPATH_SF, 0, IPATHDIM); }

void flux_sf_calc_neutral(double TFAC) {
  const int nspec = species_count();
  for (int n = 1; n <= path_point_count(); ++n) {
    const PathFace f = path_face(n);
    for (int k = 1; k <= nspec; ++k)
      if (workjexi1.ICHARGE(k) == 0 && f.axis != 0) worksfd1.FLUX_SF(n, k) = TFAC * path_face_flux(f, k);
  }
}

void flux_sf_calc(int MODE, double STEP, double TSUM) {
  trace_call("flux_sf_calc", MODE);
  const Worksfi1& sf = worksfi1;
  Worksfd1& sd = worksfd1;
  const int np = path_point_count();
  const int nspec = species_count();
  const int nphot = std::clamp(sf.NPHOTON_SF, 0, IMAXPHOTONDIM);

  if ((MODE == 1 || MODE == 4) && nphot > 0) {
    for (int m = 1; m <= nphot; ++m)
      for (int i = 1; i <= np; ++i) sd.FLUX_SF(i, nspec + m) = 0.0;
    if (workjexi10.IRADTRANS_ACTIVE == 1 && workjexi2.ITER > workjexi10.IRADTRANS && sf.NPHOTAVG_SF > 0)
      for (int i = 1; i <= np; ++i) {
        const double area = path_face(i).area;
        if (area <= 0.0) continue;
        for (int m = 1; m <= nphot; ++m)
          sd.FLUX_SF(i, nspec + m) += sd.PHOTFLUX_SF(i, m) / area / static_cast<double>(sf.NPHOTAVG_SF);
      }
  }

  const double tsum = TSUM + static_cast<double>(1.0e-21f);
  for (int i = 1; i <= np; ++i) {
    const PathFace f = path_face(i);
    for (int k = 1; k <= nspec; ++k) {
      double& flux = sd.FLUX_SF(i, k);
      switch (MODE) {
        case 1: flux = 0.0; break;
        case 2: flux += path_face_flux(f, k) * STEP; break;
        case 3: flux /= tsum; break;
        case 4: flux = path_face_flux(f, k); break;
        default: break;
      }
    }
  }

  if ((MODE == 3 || MODE == 4) && workjexi2.ISPUTTER > 0)
    for (int k = 1; k <= nspec; ++k)
      for (int i = 1; i <= np; ++i) sd.FLUX_SF(i, k) += sd.SPUTFLUX_SF(i, k);
}

void surface_photon_reactions() {
  trace_call("surface_photon_reactions");
  const Worksfi1& sf = worksfi1;
  Worksfd1& sd = worksfd1;
  const int np = path_point_count();
  const int nspec = species_count();
  const int nrxn = std::clamp(sf.NRXN_SF, 0, ISIFTRDIM_SF);

  for (int k = 1; k <= nspec; ++k)
    for (int i = 1; i <= np; ++i) sd.PHOTSRC_SF(i, k) = 0.0;
  for (int r = 1; r <= nrxn; ++r) {
    for (int i = 1; i <= np; ++i) sd.RXRATE_SF(i, r) = 0.0;
    // A photon reaction whose photon has no flux column (IPHOTON_RX 0)
    // has no rate.
    const int column = sf.IPHOTON_RX(r);
    const int nleft = std::min(sf.NLEFT_SF(r), 5);
    bool photon = false;
    for (int p = 1; p <= nleft; ++p) {
      const int s = sf.IRXSPEC_SF(p, r);
      if (s <= 0 || !(worksfc2.SPTYPE_SF(s) == "H") || column <= 0) continue;
      photon = true;
      for (int i = 1; i <= np; ++i) sd.RXRATE_SF(i, r) = sd.FLUX_SF(i, column) * sd.PROB_SF(r);
    }
    if (!photon) continue;
    for (int p = 1; p <= nleft; ++p) {
      const int s = sf.IRXSPEC_SF(p, r);
      if (s <= 0 || !(worksfc2.SPTYPE_SF(s) == "S")) continue;
      for (int i = 1; i <= np; ++i) sd.RXRATE_SF(i, r) *= sd.DENS_SF(i, s);
    }
    // The products that are plasma species leave the surface, once for
    // each photon reactant of the reaction.
    for (int p = 1; p <= nleft; ++p) {
      const int s = sf.IRXSPEC_SF(p, r);
      if (s <= 0 || !(worksfc2.SPTYPE_SF(s) == "H") || sf.NRIGHT_SF(r) <= 5) continue;
      for (int q = 6; q <= std::min(sf.NRIGHT_SF(r), 10); ++q) {
        const int product = sf.IRXSPEC_SF(q, r);
        if (product <= 0) continue;
        for (int k = 1; k <= nspec; ++k) {
          if (!(workjexc1.SPNAME(k) == worksfc1.SPECS_SF(product))) continue;
          for (int i = 1; i <= np; ++i) sd.PHOTSRC_SF(i, k) += sd.RXRATE_SF(i, r);
        }
      }
    }
  }
}

void add_surface_photon_sources(SpeciesNodeArray<double>& SRC) {
  const Worksfd1& sd = worksfd1;
  const int np = path_point_count();
  const int nspec = species_count();
  for (int i = 1; i <= np; ++i) {
    const PathFace f = path_face(i);
    if (f.width <= 0.0f) continue;
    for (int k = 1; k <= nspec; ++k) SRC(f.gi, f.gj, k) += sd.PHOTSRC_SF(i, k) / static_cast<double>(f.width);
  }
}

void begin_surface_photon_pass(bool restart) {
  Worksfi1& sf = worksfi1;
  if (restart || sf.NPHOTAVG_SF == 0) {
    sf.NPHOTAVG_SF = 1;
    for (int m = 1; m <= std::clamp(sf.NPHOTON_SF, 0, IMAXPHOTONDIM); ++m)
      for (int p = 1; p <= IPATHDIM; ++p) worksfd1.PHOTFLUX_SF(p, m) = 0.0;
  } else {
    ++sf.NPHOTAVG_SF;
  }
}

void add_surface_photon_flux(const FString<10>& line, int i, int j, double flux) {
  const Worksfi1& sf = worksfi1;
  for (int m = 1; m <= std::clamp(sf.NPHOTON_SF, 0, IMAXPHOTONDIM); ++m) {
    if (worksfc1.PHOTSPEC_SF(m) != line) continue;
    for (int p = 1; p <= std::clamp(sf.NPATH_SF, 0, IPATHDIM); ++p)
      if (sf.IPATH_R(p) == i && sf.IPATH_Z(p) == j) {
        worksfd1.PHOTFLUX_SF(p, m) += flux;
        break;
      }
  }
}

FView<double, 2> sputtered_flux_sf() { return worksfd1.SPUTFLUX_SF.view(); }

}  // namespace duvo
