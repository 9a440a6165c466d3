// Entry routines of the beam electron Monte Carlo.
#pragma once

namespace duvo {

// Beam and surface-emitted secondary electrons of one iteration.
void vokeb(int IVOK);
// The photon beam of one iteration: the densities of the photon species
// from the photons of the beam absorbed in the gas (it launches no
// electrons); IVOK the electron energy switch.
void vokhv(int IVOK);

}  // namespace duvo
