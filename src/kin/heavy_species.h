// Entry routines of the heavy-species transport coefficients and chemistry
// that the kinetics driver and its set-up call.
#pragma once

namespace duvo {

// Transport coefficients (mobilities, diffusion coefficients) of all species.
void coeffs();
// Partial and total pressures of the heavy species; the kinetics passes 1.
void compute_pressure(int MODE);
// End-of-call bookkeeping of the kinetics step.
void resetparam();
// Field and sheath-voltage copies handed to the other modules after the call.
void ambipolar();
// Ion and gas temperature updates that are due; the kinetics passes 1.
void tiontgas(int MODE);
// Plasma conductivity on the mesh.
void conductivity();
// Gas-flow terms of the flow model IFLOW on the transported neutral species
// (face fluxes and densities of the inlets and outlets, or pumping and feed).
void flow();
// Reaction rates and net species sources on the mesh.
void ratesub();
// Global mole fractions XMOLFR of the species; the momentum updates pass 1.
void calc_xmolef(int MODE);
// Species viscosities VISCSP and wall-slip factors SLIPR, SLIPZ.
void viscosity();

}  // namespace duvo
