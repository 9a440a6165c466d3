// Entry routine of the bulk electron Monte Carlo.
#pragma once

#include "jexa.h"

namespace duvo {

// DENS is run control's copy of the species densities, which the set-up
// fills with the initial profiles (on the first run, or while the densities
// do not vary).
void vok(DensityCopyArray& DENS);

}  // namespace duvo
