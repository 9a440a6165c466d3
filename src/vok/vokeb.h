// Entry routines of the beam electron Monte Carlo.
#pragma once

namespace duvo {

// Beam and surface-emitted secondary electrons of one iteration.
void vokeb(int IVOK);
// Photon-beam photoelectrons of one iteration.
void vokhv(int IVOK);

}  // namespace duvo
