// Who refills the plasma's wall tables of sticking coefficients and return
// fractions, and in which order.
#pragma once

#include "wall_return_tables.h"

namespace duvo {

// Views of the wall tables (STICK, FRACRET and the return lists) for a model
// that refills them.
WallReturnTables wall_return_tables();

// The two models that refill the wall tables.
enum class WallReturnModel {
  SurfaceCell,      // the surface-cell Monte Carlo: the wafer materials' entries and return lists
  SurfaceKinetics,  // the surface kinetics: STICK and FRACRET of every material, from the values it finds
};

// Refills the wall tables from one model. Within an iteration (never the
// last) the surface-cell model runs first, after the iteration's report,
// from ISURF on; the surface kinetics runs after it, in the surface step,
// from ISURFACE on. Where both run, the surface kinetics works on the tables
// as the surface-cell model left them, and what it writes is what the next
// iteration's fluid step uses. The surface-only pass runs the surface
// kinetics alone.
void update_wall_returns(WallReturnModel model);

}  // namespace duvo
