// Sputtered-atom rates of the target faces: a block of the heavy-species
// chemistry (chem), written by spfluxsub and read by the sputtered-atom Monte
// Carlo and the sputter fluxes. Defined in src/chem/state_blocks.cpp.
#pragma once

#include "common/farray.h"
#include "jexbig.h"

namespace duvo {

struct Workchemsputter {
  // Atoms per second leaving face K of pair IS, and the flux-weighted mean
  // energy (eV) and mass (amu) of the ions striking it.
  FArray<float, 1, ISPUTLOCSDIM, 1, ISPUTSPECDIM> SPUTFLUX{};
  FArray<float, 1, ISPUTLOCSDIM, 1, ISPUTSPECDIM> SPUTEION{};
  FArray<float, 1, ISPUTLOCSDIM, 1, ISPUTSPECDIM> SPUTMION{};
};
extern Workchemsputter workchemsputter;

}  // namespace duvo
