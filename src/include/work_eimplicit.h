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
// Right-hand side of the implicit electron continuity system, declared here by
// the potential solve until the implicit-electron solver lands; the surface
// charging of a step goes to it while implicit electrons are on. The stored
// surface charge of the implicit electron model (C/cm^2 per node), set by the
// fluid loop when the model starts and updated by the implicit solve; a
// failed step of the fluid loop restores it.
struct WorkEimplicitr {
  PotentialArray<double> EIMP_RHS{};
  PotentialArray<double> QSURF{};
};
extern WorkEimplicitr work_eimplicitr;
// ===========================================================================

}  // namespace duvo
