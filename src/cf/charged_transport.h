// Entries of the charged-species updates that the fluid time loop calls.
#pragma once

#include "cf/charged.h"

namespace duvo {

// Charged and neutral species by the combined momentum equations.
void cpmupdate_nmupdate();

}  // namespace duvo
