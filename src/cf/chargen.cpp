// Charge term of the potential equation (rhosub) and the charge balance of the
// species densities (chargen).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "cf/fluid.h"
#include "cf/fluid_loop.h"
#include "cf/potential.h"
#include "chem/heavy_species.h"
#include "common/test_seams.h"
#include "services/mesh_lookup.h"
#include "potential_arrays.h"
#include "work_eimplicit.h"
#include "workcf.h"
#include "workchem.h"
#include "workkin.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "services/electron_species.h"

namespace duvo {


// Rebuilds RHO as charge density over eps0, in an order that matters: plasma species charge and
// face fluxes first, then conduction, then the flux divergence that charges solids, and last the
// sheath correction. RHO of solid nodes carries over between calls, so each call advances the
// stored charge by one DTSTEP.
void rhosub() {
  const auto& i2 = workjexi2;
  const auto& k1 = workkini1;
  const auto& kd = workkind1;
  auto& wp = workpotential;
  auto& RHO = wp.RHO;
  auto& QR = wp.QFLUXR;
  auto& QZ = wp.QFLUXZ;

  // The ambipolar mode clears the dust charge along with the rest and leaves before any charge is
  // accumulated.
  if (k1.IAMBI_ON == 1) {
    for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
      for (int i = 1; i <= i2.IRMAX; ++i) RHO(i, j) = QR(i, j) = QZ(i, j) = wp.RHODUST(i, j) = 0.0;
    return;
  }

  // 1. Solids keep their stored charge; the plasma part is rebuilt.
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = 1; i <= i2.IRMAX; ++i) {
      RHO(i, j) = k1.ISOLID(i, j) * RHO(i, j) + wp.RHODUST(i, j);
      QR(i, j) = QZ(i, j) = 0.0;
    }

  // 2. Charge of the species and their charge fluxes.
  const int nspec = species_count();
  const int nr = std::min(workjexi1.IRBINS, IMESHRDIM + 1), nz = std::min(workjexi1.IZBINS, IMESHZDIM + 1);
  for (int k = 1; k <= nspec; ++k) {
    if (workjexi1.ICHARGE(k) == 0) continue;
    const double f = workjexi1.ICHARGE(k) * E_OVER_EPS0;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        // Densities count in plasma nodes only, but the fluxes below are summed without that mask,
        // because the faces of solid nodes need them for the charge continuity in step 4.
        RHO(i, j) += f * workchemd3.DEN(i, j, k) * workjexi1.IPLASMA(i, j);
        QR(i, j) += f * workfluidcircuit.FLUXR(i, j, k);
        QZ(i, j) += f * workfluidcircuit.FLUXZ(i, j, k);
      }
  }

  // 3. Conduction currents of conducting materials.
  if (workjexi4.ICONDUCTION == 1)
    for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
      for (int i = 1; i <= i2.IRMAX; ++i) {
        QR(i, j) += workkin2.SIGR(i, j) * wp.EFR(i, j);
        QZ(i, j) += workkin2.SIGZ(i, j) * wp.EFZ(i, j);
      }

  // 4. Charge continuity in solids: inflow minus outflow of the charge flux.
  const bool implicit = k1.IEIMPLICIT_ON == 1;
  const double dt = workkind3.DTSTEP;
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = 1; i <= i2.IRMAX; ++i) {
      // QR and QZ must be complete here, since a node's inflow is read from the faces owned by its
      // lower neighbours (i-1, j) and (i, j-1).
      const double d = kd.DIVW_IM(i, j) * QR(i - 1, j) - kd.DIVW_IP(i, j) * QR(i, j) - kd.DIVW_JP(i, j) * QZ(i, j) +
                       kd.DIVW_JM(i, j) * QZ(i, j - 1);
      const double stored = dt * k1.ISOLID(i, j) * k1.IPOTNODE(i, j) * d;
      // The explicit branch applies the pump mask to the whole of RHO, plasma charge included. The
      // implicit branch applies no mask and skips the increment where IWALLE is 1.
      if (!implicit) {
        RHO(i, j) = (RHO(i, j) + stored) * workcfloop.IPUMPCELL(i, j);
      } else {
        RHO(i, j) += (1 - work_eimpliciti.IWALLE(i, j)) * stored;
      }
    }
  if (!implicit) surface_charging(RHO, 1.0, &workcfloop.IPUMPCELL);

  // 5. Charge the sheath model takes out at the plasma-wall points: the
  // change of the wall field in the step (a surface charge over eps0).
  if (workjexi2.ISHEATH != 0 && i2.ITER >= workjexi2.ISHEATH) {
    const auto& i3 = workjexi3;
    for (int k = 1; k <= std::clamp(i3.NBNDPT, 0, IPATHDIM); ++k) {
      const int i = i3.IBNDI(k), j = i3.IBNDJ(k);
      const double q = workcfcharged.DEWALL(k);
      switch (i3.IBNDDIR(k)) {
        // The direction code picks the node charged and the face weight that goes with it: codes 1
        // and 3 take (i, j) through its upper face, 2 and 4 the next node through its lower face.
        // IPOTNODE scales the charge taken out, so a node where it is 0 keeps its RHO.
        case 1: RHO(i, j) -= k1.IPOTNODE(i, j) * kd.DIVW_IP(i, j) * q; break;
        case 2: RHO(i + 1, j) -= k1.IPOTNODE(i + 1, j) * kd.DIVW_IM(i + 1, j) * q; break;
        case 3: RHO(i, j) -= k1.IPOTNODE(i, j) * kd.DIVW_JP(i, j) * q; break;
        case 4: RHO(i, j + 1) -= k1.IPOTNODE(i, j + 1) * kd.DIVW_JM(i, j + 1) * q; break;
        default: break;
      }
    }
  }
}

// Rebuilds QPOS and QNEG, then corrects densities by the sign of IACCTYPE: positive scales the
// negative species toward neutrality, negative fits one sign to RHO, and zero changes no density.
void chargen(int MODE) {
  trace_call("chargen", MODE);
  auto& wp = workpotential;
  auto& DEN = species_density_view().DEN;
  const auto& ICHARGE = workjexi1.ICHARGE;
  const int nspec = species_count();
  const int nr = std::min(workjexi1.IRBINS, IMESHRDIM + 1), nz = std::min(workjexi1.IZBINS, IMESHZDIM + 1);

  // MODE 0 also resets the sheath fields and drops of the listed boundary points.
  if (MODE == 0) {
    auto& c = workcfcharged;
    for (int k = 1; k <= std::clamp(workjexi3.NBNDPT, 0, IPATHDIM); ++k) c.EWALL(k) = c.DEWALL(k) = c.VSHDROP(k) = 0.0;
  }

  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) wp.QPOS(i, j) = wp.QNEG(i, j) = 0.0;
  for (int k = 1; k <= nspec; ++k) {
    const int q = ICHARGE(k);
    if (q == 0) continue;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        // The integer halves sort by sign: q = 2 adds 2 to QPOS and 0 to QNEG, q = -1 adds 0 and
        // 1.
        wp.QPOS(i, j) += ((std::abs(q) + q) / 2) * DEN(i, j, k);
        wp.QNEG(i, j) += ((std::abs(q) - q) / 2) * DEN(i, j, k);
      }
  }

  const int acc = workjexi4.IACCTYPE;
  const int ie = electron_species();
  if (acc > 0) {
    for (int k = 1; k <= nspec; ++k) {
      if (ICHARGE(k) >= 0) continue;
      // The added 1 keeps the ratio finite without negative charge. With QPOS 1e10 and QNEG 2e10
      // the negative densities are halved.
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i) DEN(i, j, k) = (wp.QPOS(i, j) + 1.0) * DEN(i, j, k) / (wp.QNEG(i, j) + 1.0);
    }
    if (ie >= 1 && ie <= ISPECDIM)
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i)
          DEN(i, j, ie) = std::max(0.0, DEN(i, j, ie) - MODE * wp.RHO(i, j) / E_OVER_EPS0) * workjexi1.IPLASMA(i, j);
  } else if (acc < 0) {
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        if (workjexi1.IPLASMA(i, j) != 1) continue;
        const double r = wp.RHO(i, j) / E_OVER_EPS0;
        // A node with no species of the sign to correct is left alone.
        if (r < 0.0) {
          if (wp.QNEG(i, j) == 0.0) continue;
          // The shortfall of negative charge against QPOS - r. For singly charged species, QPOS
          // 100, QNEG 90 and r = -20 give d = 30, so QNEG becomes 120 and the net charge -20.
          const double d = -(r - wp.QPOS(i, j) + wp.QNEG(i, j));
          for (int k = 1; k <= nspec; ++k)
            if (ICHARGE(k) < 0)
              DEN(i, j, k) = std::max(0.0, DEN(i, j, k) + DEN(i, j, k) / wp.QNEG(i, j) / std::abs(ICHARGE(k)) * d);
        } else {
          if (wp.QPOS(i, j) == 0.0) continue;
          // The mirror case, also taken at r = 0: QPOS 100, QNEG 90 and r = 20 give d = 10,
          // raising QPOS to 110. The shares follow each species' density.
          const double d = r - wp.QPOS(i, j) + wp.QNEG(i, j);
          for (int k = 1; k <= nspec; ++k)
            if (ICHARGE(k) > 0) DEN(i, j, k) = std::max(0.0, DEN(i, j, k) + DEN(i, j, k) / wp.QPOS(i, j) / ICHARGE(k) * d);
        }
      }
  }
}

}  // namespace duvo
