// Conduction currents of a run without rf bias at the end of a fluid call:
// the ion conduction current density of the faces, the current that each
// material receives through its bordering faces (ions, electrons, and the
// secondary and photo-electrons that leave the surface), and the power of
// each metal electrode.
#include <algorithm>
#include <cmath>

#include "cf/fluid_loop.h"
#include "services/mesh_lookup.h"
#include "potential_arrays.h"
#include "workcf.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexr2.h"
#include "workkin.h"
#include "workrad.h"
#include "common/constants.h"
#include "services/electron_species.h"

namespace duvo {

namespace {
// Elementary charge as the single-precision constant of these sums, widened.
const double kCharge = static_cast<double>(constants::ECHARGE_F);
}  // namespace

double material_face_current(int side, double X, float GE, double qe, double NF, float GN, double PE, float GI) {
  const double ge = static_cast<double>(GE);
  const double gn = static_cast<double>(GN);
  const double gi = static_cast<double>(GI);
  // Sides 1 and 3 take the flux toward +r/+z into the material, sides 2 and
  // 4 the flux toward -r/-z (the caller subtracts their current density).
  // Electrons that leave the surface add to the current into the material
  // whichever side it lies on, so on sides 2 and 4 the emission enters with
  // the sign of the flux toward -r/-z.
  const bool plus = side == 1 || side == 3;
  const double electrons = qe * (plus ? std::max(ge, 0.0) : std::min(ge, 0.0));
  const double neutral = plus ? std::abs(NF) + NF : std::abs(NF) - NF;
  const double ions = plus ? std::abs(X) + X : std::abs(X) - X;
  const double emission = kCharge * (neutral * gn + PE) + gi * ions;
  return X + electrons + (plus ? emission : -emission);
}

void prfgendc() {
  const Workjexi1& i1 = workjexi1;
  const Workjexi2& i2 = workjexi2;
  const auto& FLUXR = workfluidcircuit.FLUXR;
  const auto& FLUXZ = workfluidcircuit.FLUXZ;
  auto& XR = workglobal.XR;
  auto& XZ = workglobal.XZ;
  auto& IMAT = workkind3.IMAT;

  // 1, 2. Ion conduction current density of every charged heavy species.
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = 1; i <= i2.IRMAX; ++i) XR(i, j) = XZ(i, j) = 0.0;
  const int e = electron_species();
  for (int s = 1; s <= species_count(); ++s) {
    if (i1.ICHARGE(s) == 0 || s == e) continue;
    const double c = static_cast<double>(static_cast<float>(i1.ICHARGE(s))) * kCharge;
    for (int j = 1; j <= i1.IZBINS; ++j)
      for (int i = 1; i <= i1.IRBINS; ++i) {
        XR(i, j) += c * FLUXR(i, j, s);
        XZ(i, j) += c * FLUXZ(i, j, s);
      }
  }

  // 3 to 5. Current into each material through its four face lists. The
  // electron flux does not reach a magnetron's electrodes as a current.
  const int nmat = material_count();
  for (int m = 1; m <= nmat; ++m) IMAT(m) = 0.0;
  const int ze = e >= 1 && e <= ISPECDIM ? i1.ICHARGE(e) : 0;
  workkind2.QE = static_cast<double>(static_cast<float>(ze) * constants::ECHARGE_F);
  const double qe = i2.IMAGNETRON == 1 ? 0.0 : workkind2.QE;
  const auto& GER = workcfdiag.EFLUXR;
  const auto& GEZ = workcfdiag.EFLUXZ;
  const auto& NR = workcfcharged.FSUMNR;
  const auto& NZ = workcfcharged.FSUMNZ;
  const auto& GI = workkin2.GAMSECI;
  const auto& GN = workkin2.GAMSECN;
  const auto& PE = workradwall.PHOTOEMFLUX;  // summed over NRADAVE iterations
  const double pe_iterations = std::max(workradwall.NRADAVE, 1);
  const auto& r2 = workjexr2;
  for (int m = 1; m <= nmat; ++m)
    for (int side = 1; side <= 4; ++side) {
      const int n = std::clamp(workkini1.NBIASLOCS(side, m), 0, IPATHDIM);
      for (int p = 1; p <= n; ++p) {
        const int i = workkini1.IBIASLOCS(1, p, side, m), j = workkini1.IBIASLOCS(2, p, side, m);
        // The plasma-side cell and the material cell M of the face.
        const int pi = side == 2 ? i + 1 : i, pj = side == 4 ? j + 1 : j;
        const int mi = side == 1 ? i + 1 : i, mj = side == 3 ? j + 1 : j;
        if (i1.IPLASMA(pi, pj) != 1) continue;
        const bool radial = side <= 2;
        const double J = material_face_current(side, radial ? XR(i, j) : XZ(i, j), radial ? GER(i, j) : GEZ(i, j), qe,
                                               radial ? NR(i, j) : NZ(i, j), GN(mi, mj), PE(mi, mj) / pe_iterations, GI(mi, mj));
        // The axial faces above and below a cell have the same area.
        const double A = static_cast<double>(radial ? r2.AREARP(i, j) : r2.AREAZ(i, j));
        IMAT(m) += (side == 1 || side == 3) ? A * J : -A * J;
      }
    }

  // 6, 7. Power of each metal electrode in the mesh.
  const int metals = std::clamp(workjexi2.IMETALS, 0, 16);
  for (int k = 1; k <= metals; ++k) {
    workcfelectrode.PMETAL(k) = 0.0;
    const int m = workkini1.IMETMAT(k);
    if (m >= 1 && m <= nmat) workcfelectrode.PMETAL(k) = -IMAT(m) * workjexd1.VRFM(k);
  }
}

}  // namespace duvo
