// The implicit-electron index store: which cells take part in the implicit
// electron solve and which of their faces touch a wall. Written once by the
// kinetics set-up (set_eimplicit), read by the potential, implicit-electron
// and electron-momentum solvers; rebuilt at every start (not in the restart
// file). Defined in src/cf/state_blocks.cpp.
#pragma once

#include <cstdint>

#include "jexa.h"

namespace duvo {

struct WorkEimpliciti {
  NodeArray<std::int32_t> IEIMPNODE{};     // 1 in plasma cells and the non-plasma cells of the implicit region
  PotentialArray<std::int32_t> IWALLE{};   // 1 in the cells of the implicit region that are not plasma
  PotentialArray<std::int32_t> IWFACER{};  // 1 on the radial face k|k+1 between a wall cell and a non-plasma cell
  PotentialArray<std::int32_t> IWFACEZ{};  // 1 on the axial face k|k+1 between them
};
extern WorkEimpliciti work_eimpliciti;

// ===========================================================================
// Right-hand side of the implicit electron continuity system, shared by the
// potential solve and the implicit-electron solver; the surface
// charging of a step goes to it while implicit electrons are on. The stored
// surface charge of the implicit electron model (C/cm^2 per node), set by the
// fluid loop when the model starts and updated by the implicit solve; a
// failed step of the fluid loop restores it.
struct WorkEimplicitr {
  PotentialArray<double> EIMP_RHS{};
  PotentialArray<double> QSURF{};
  // Linearised electron face fluxes of the coupled potential and electron
  // system: derivatives of the electron flux of the radial face (i+1/2, j)
  // and the axial face (i, j+1/2) with respect to the electron density
  // (cm/s, zero at non-plasma nodes) and to the potential (scaled by
  // EIMP_SCALE) at the six nodes of the face's stencil.
  FArray<double, 0, IMESHRDIM, 0, IMESHZDIM, 1, 6> EIMP_DFRDN{};
  FArray<double, 0, IMESHRDIM, 0, IMESHZDIM, 1, 6> EIMP_DFZDN{};
  FArray<double, 0, IMESHRDIM, 0, IMESHZDIM, 1, 6> EIMP_DFRDP{};
  FArray<double, 0, IMESHRDIM, 0, IMESHZDIM, 1, 6> EIMP_DFZDP{};
  NodeArray<double> EIMP_CPL{};  // coefficient of the scaled electron variable in the normalised potential row
  NodeArray<double> EIMP_B{};    // right-hand side of the continuity row (scaled units)
  double EIMP_FAC{};    // 0.5 EIMP_SCALE DTKIN^2 on return (the second-order wall term's factor)
  double EIMP_CFAC{};   // conduction factor of the wall rows (with conduction currents)
  double SPHI{};        // reference potential (V), reference electron density (cm^-3), their quotient
  double SDEN{};
  double EIMP_SCALE{};
};
extern WorkEimplicitr work_eimplicitr;
// ===========================================================================

}  // namespace duvo
