// Photon-driven surface reactions and the species they give back to the gas.
#pragma once

namespace duvo {

// MODE 1 (the surface step): the rates of the photon-driven surface
// reactions at every path point and the plasma species they release
// (PHOTSRC_SF); every other reaction's rate is cleared. MODE 2 (each rate
// evaluation of the fluid module): adds the released species, spread over the
// first plasma cell in front of each point, to the volume sources SRC.
void photon_sources_surface(int MODE);

}  // namespace duvo
