// Entry routines of the kinetics module.
#pragma once

namespace duvo {

// One step of the fluid and heavy-species kinetics; sets itself up on its
// first call.
void kinetics();
// Set-up of the initial values of the kinetics module.
void valint();

}  // namespace duvo
