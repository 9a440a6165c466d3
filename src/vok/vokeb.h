// Entry routines of the beam electron Monte Carlo.
#pragma once

#include "common/farray.h"
#include "jexa.h"

namespace duvo {

// Beam and surface-emitted secondary electrons of one iteration; DENS as
// for vok (its set-up runs here when the bulk electrons did not run).
void vokeb(int IVOK, DensityCopyArray& DENS);
// The photon beam of one iteration: the densities of the photon species
// from the photons of the beam absorbed in the gas (it launches no
// electrons); IVOK the electron energy switch. XMOLEREG is the fluid
// module's table of the regions' mole fractions, which the first iteration
// fills from the deck; DENS the run's density copy, which takes the photon
// densities (and on the first iteration the gas of valinthv1).
void vokhv(int IVOK, FArray<double, 1, ISPECDIM, 1, IREGIONDIM>& XMOLEREG, DensityCopyArray& DENS);

}  // namespace duvo
