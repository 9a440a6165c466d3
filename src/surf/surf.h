// Entry routines of the surface-cell Monte Carlo model.
#pragma once

#include "wall_return_tables.h"

namespace duvo {

// The surface-cell Monte Carlo of one iteration; the wafer materials' entries
// of the wall tables are refilled through `wall`.
void surf(const WallReturnTables& wall);
// Converts the model's results into its Tecplot file; ITEC is the iteration
// value the main program passes.
void convertec_surf(int ITEC);
// The start-up checks of a deck with ISURF > 0: surf.dat read and checked, the
// sample radius between two wafer points, every gas species a plasma
// species, the return species of each incident species within the wall
// tables and, on a restart, surf.pdt read. Bad input stops the run before
// the first iteration.
void check_surf_startup();

}  // namespace duvo
