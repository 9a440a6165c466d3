// Ion continuity: the field that drives the ions (instantaneous or time
// averaged), the face fluxes of every ion species by drift-diffusion,
// Scharfetter-Gummel or the magnetised form, the empty-node limiter and the
// explicit conservative update.
#include <algorithm>
#include <cstdlib>

#include "cf/charged.h"
#include "common/test_seams.h"
#include "cf/face_flux.h"
#include "cf/face_mesh.h"
#include "chem/heavy_species.h"
#include "services/mesh_lookup.h"
#include "potential_arrays.h"
#include "workcf.h"
#include "workchem.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr5.h"
#include "workkin.h"
#include "workkinrates.h"

namespace duvo {

void limit_empty_outflow(int k, double floor) {
  auto& FR = workfluidcircuit.FLUXR;
  auto& FZ = workfluidcircuit.FLUXZ;
  const auto& n = workchemd3.DEN;
  for (int j = 1; j <= workjexi1.IZBINS - 1; ++j)
    for (int i = 1; i <= workjexi1.IRBINS - 1; ++i) {
      if (n(i + 1, j, k) < floor) FR(i, j, k) = std::max(FR(i, j, k), 0.0);
      if (n(i, j + 1, k) < floor) FZ(i, j, k) = std::max(FZ(i, j, k), 0.0);
      if (n(i, j, k) < floor) {
        FR(i, j, k) = std::min(FR(i, j, k), 0.0);
        FZ(i, j, k) = std::min(FZ(i, j, k), 0.0);
      }
    }
}

// Row by row on the nodes 1..IRBINS-1, 1..IZBINS-1.
void explicit_ion_update(int k) {
  const SpeciesDensityView dv = species_density_view();
  const Workjexi1& i1 = workjexi1;
  auto& n = dv.DEN;
  auto& DENPREV = dv.DENPREV;
  const auto& FR = workfluidcircuit.FLUXR;
  const auto& FZ = workfluidcircuit.FLUXZ;
  const auto& SRC = workkinrates.SRC;
  const double dt = workkind3.DTSTEP;
  for (int j = 1; j <= i1.IZBINS - 1; ++j) {
    for (int i = 1; i <= i1.IRBINS - 1; ++i) DENPREV(i, j, k) = n(i, j, k);
    for (int i = 1; i <= i1.IRBINS - 1; ++i)
      n(i, j, k) = i1.IPLASMA(i, j) * std::max(0.0, n(i, j, k) + dt * (divergence(FR, FZ, i, j, k) + SRC(i, j, k)));
  }
}

void cpupdate() {
  trace_call("cpupdate");
  const Workjexi1& i1 = workjexi1;
  const Workjexi2& i2 = workjexi2;
  const Workkini1& ki = workkini1;
  Workcfcharged& w = workcfcharged;
  const auto& EFR = workpotential.EFR;
  const auto& EFZ = workpotential.EFZ;
  const double dt = workkind3.DTSTEP;
  const int nr = i1.IRBINS, nz = i1.IZBINS;

  const bool averaging = i2.IRIE != 0 && i2.ITER >= std::abs(i2.IRIE) && workjexi4.ITAFI == 1 && ki.IAMBI_ON == 0;
  if (averaging) w.TSUMION += dt;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      if (averaging) {
        w.EFZSUM(i, j) += EFZ(i, j) * dt;
        w.EFRSUM(i, j) += EFR(i, j) * dt;
        w.EFZION(i, j) = w.EFZSUM(i, j) / w.TSUMION;
        w.EFRION(i, j) = w.EFRSUM(i, j) / w.TSUMION;
      } else {
        w.EFZION(i, j) = EFZ(i, j);
        w.EFRION(i, j) = EFR(i, j);
      }
    }

  auto& FR = workfluidcircuit.FLUXR;
  auto& FZ = workfluidcircuit.FLUXZ;
  const auto& n = workchemd3.DEN;
  const auto& c = workchemr1;
  const int nspec = species_count();
  for (int k = 1; k <= nspec; ++k) {
    if (!is_ion(k)) continue;
    const double Z = i1.ICHARGE(k);
    if (ki.ITAVEK_ACT == 2) {
      for (int j = 1; j <= nz - 1; ++j)
        for (int i = 1; i <= nr - 1; ++i) {
          FR(i, j, k) = scharfetter_gummel_flux(Z * static_cast<double>(c.XMOBR(i, j, k) + c.XMOBR(i + 1, j, k)) * w.EFRION(i, j),
                                                static_cast<double>(c.DIFR(i, j, k) + c.DIFR(i + 1, j, k)), h_r(i),
                                                n(i, j, k), n(i + 1, j, k));
          FZ(i, j, k) = scharfetter_gummel_flux(Z * static_cast<double>(c.XMOBZ(i, j, k) + c.XMOBZ(i, j + 1, k)) * w.EFZION(i, j),
                                                static_cast<double>(c.DIFZ(i, j, k) + c.DIFZ(i, j + 1, k)), h_z(j),
                                                n(i, j, k), n(i, j + 1, k));
        }
    } else if (ki.ICROSS_ON == 0) {
      for (int j = 1; j <= nz - 1; ++j)
        for (int i = 1; i <= nr - 1; ++i) {
          const double vr = face_drift(c.XMOBR, i, j, i + 1, j, k, Z, w.EFRION(i, j));
          const double vz = face_drift(c.XMOBZ, i, j, i, j + 1, k, Z, w.EFZION(i, j));
          FR(i, j, k) = face_flux(vr, c.DIFR, i, j, i + 1, j, k, h_r(i));
          FZ(i, j, k) = face_flux(vz, c.DIFZ, i, j, i, j + 1, k, h_z(j));
        }
    } else {
      const auto& P = workkind2.PHI;
      const double f = static_cast<double>(workjexr5.FRACCROSS);
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i) {
          const int ip = std::min(i + 1, i2.IRMAX), jp = std::min(j + 1, i2.IZMAX), jm = std::max(j - 1, i2.IZMIN);
          // In the first column the radial differences of the axial flux vanish.
          const int im = i == 1 ? i + 1 : std::max(i - 1, i2.IRMIN);
          const double Ezr = -(P(i + 1, j + 1) - P(i + 1, j - 1) + P(i, j + 1) - P(i, j - 1)) / (4.0 * h_z(j));
          const double Erz = -(P(i + 1, j) + P(i + 1, j + 1) - P(im, j + 1) - P(im, j)) / (4.0 * h_r(i));
          const MagnetisedFace r{Z, face_sums<FaceNormal::radial>(i, j, ip, j, k), n(i, j, k), n(ip, j, k),
                                 w.EFRION(i, j), Ezr, f};
          const MagnetisedFace z{Z, face_sums<FaceNormal::axial>(i, j, i, jp, k), n(i, j, k), n(i, jp, k),
                                 w.EFZION(i, j), Erz, f};
          const double fr = magnetised_flux_by_differences(
              r, h_r(i), n(i, jp, k) - n(i, jm, k) + n(ip, jp, k) - n(ip, jm, k), h_z(j));
          const double fz = magnetised_flux_by_differences(
              z, h_z(j), n(ip, j, k) + n(ip, jp, k) - n(im, jp, k) - n(im, j, k), h_r(i));
          FR(i, j, k) = clamp_at_walls(fr, outside_plasma(i, j), outside_plasma(ip, j));
          FZ(i, j, k) = clamp_at_walls(fz, outside_plasma(i, j), outside_plasma(i, jp));
        }
    }
  }
  for (int k = 1; k <= nspec; ++k)
    if (is_ion(k)) limit_empty_outflow(k, 1.0e-20);
  // Positive ions enter the sheath at least at the Bohm speed.
  if (sheath_closes_wall_fluxes())
    for (int k = 1; k <= nspec; ++k)
      if (is_ion(k)) close_ion_wall_fluxes(k);
  for (int k = 1; k <= nspec; ++k)
    if (is_ion(k)) explicit_ion_update(k);
}

}  // namespace duvo
