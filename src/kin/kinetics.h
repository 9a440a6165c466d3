// Entry routines of the kinetics module: the per-iteration driver, its
// clearing and its set-up.
#pragma once

namespace duvo {

// One step of the fluid and heavy-species kinetics; sets itself up on its
// first call (ITER = 1).
void kinetics();
// The fluid time loop the kinetics call runs between its set-up and its
// closing steps; a tests' stand-in may take its place (nullptr restores the
// loop itself).
using FluidLoop = void (*)();
void set_fluid_loop(FluidLoop loop);
// Clears the kinetics accumulators and work arrays at the start of a call.
void zeroglobal();
// Set-up of the initial values of the kinetics module.
void valint();

}  // namespace duvo
