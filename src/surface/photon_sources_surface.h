// Photon fluxes of the radiation transport onto the surface kinetics module.
#pragma once

namespace duvo {

// MODE 1 adds the photon fluxes to the surfaces.
void photon_sources_surface(int MODE);

}  // namespace duvo
