// Entry routines of the kinetics module: the per-iteration driver, its
// clearing and its set-up.
#pragma once

#include "jexa.h"

namespace duvo {

// One step of the fluid and heavy-species kinetics; sets itself up on its
// first call (ITER = 1). DENS is run control's density copy, which the step
// refreshes from the fluid densities.
void kinetics(DensityCopyArray& DENS);
// Clears the kinetics accumulators and work arrays at the start of a call.
void zeroglobal();
// Set-up of the initial values of the kinetics module; the initial densities
// go into DENS too where the run asks for them.
void valint(DensityCopyArray& DENS);

// The calling mode of the plasma-chemistry Monte Carlo (IPCMC_MODE) for the
// run that follows: run control's runs at the end of an iteration (0 none,
// 1 final, 3 controller case, 4 final controller case); the kinetics' own
// run inside the call is mode 2.
void set_pcmc_mode(int mode);
// Clears the iteration's profile request (IPCMC_PROFW_ON) once the run
// inside the kinetics has served it.
void clear_pcmc_profile_request();
// Clears the electron slots of the Monte Carlo species list (IPCMC_E_INDEX,
// IPCMC_EB_INDEX) until the set-up finds them.
void clear_pcmc_electron_slots();

}  // namespace duvo
