// Entry routines of the electron Boltzmann equation and rate tables.
#pragma once

namespace duvo {

// Two-term electron energy distribution for each case of DATAIN_BOLTZCODE;
// writes the electron rate table.
void boltzcode();
// Electron rates and transport coefficients of the fluid electrons from the table.
void quenor();

}  // namespace duvo
