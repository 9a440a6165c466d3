// Entry routines of the fluid module that the kinetics driver and its set-up
// call.
#pragma once

namespace duvo {

// The fluid time loop of one kinetics call.
void coeffsa();
// Net charge density from the species densities; MODE 0 first clears the
// sheath-model arrays of the boundary points.
void chargen(int MODE);
// Set-up of the full-wave Maxwell option and its geometry factors.
void set_maxwell();
void geomjex_maxwell();

}  // namespace duvo
