// Entry routines of the neutral-species transport that the fluid time loop calls.
#pragma once

namespace duvo {

void nupdate();           // neutral densities by diffusion over DTNEUT
void nmupdate();          // neutral densities by the momentum equations
void neutrflow();         // initial neutral flow field
void neutral_noplasma();  // neutral-only iterations at the end of a call

}  // namespace duvo
