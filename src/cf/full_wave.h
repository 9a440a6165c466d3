// Entry routines of the full-wave field option that the fluid time loop calls.
#pragma once

namespace duvo {

void maxwell_fields_init();
void maxwell_bc();
// Harmonics of the full-wave fields: MODE 0 adds sample IFOURIER (returns the
// samples per rf cycle in IRFFAC), MODE 1 turns the sums into amplitudes.
void bf_fourier(int& IFOURIER, int MODE, int& IRFFAC);
// Fourier analysis of the electrode currents: MODE 1 starts a call, 2 ends it.
void current_fourier(int MODE);

}  // namespace duvo
