// Reaction rates of the mechanism and the species sources they give: the
// driver ratesub and its kernels.
#pragma once

#include <cstddef>
#include <span>

namespace duvo {

// Rates of every reaction at every node (RATE), the electron collision
// frequency and mobility, the gas heating power and the net volume source
// of every species, added to SRC (the caller clears it).
void ratesub();

// One reaction's share in a species' source: its rate, taken (loss) or given.
// rate points at the rate of a reference node; a node's rate lies at the
// offset the caller passes.
struct SourceTerm {
  const double* rate;
  bool loss;
};

// Adds the terms in turn to the sources src[i] of consecutive nodes, the
// rate of node i at terms[t].rate[offset + i]: each node's sum in the order
// of the terms.
void add_source_terms(std::span<double> src, std::span<const SourceTerm> terms, std::ptrdiff_t offset);

// Electron-ion Coulomb collision frequency (1/s) from the smoothed electron
// temperature (eV), the electron density and the charge-weighted ion density
// (cm^-3), with the floors 1.5 eV, 1e9 and 1e8 cm^-3; formed in single
// precision.
float coulomb_collision_frequency(float TEKIN, double DENE, double DENIONQ);

// Rate coefficient of a reaction of form IRTYPE: 0 the constant A; 1
// Arrhenius in the gas temperature, A (T/298)^B exp(-C/T); -1 Arrhenius in
// the electron temperature (eV, floored at 0.01), A Te^B exp(-C/Te).
double rate_coefficient(int IRTYPE, double A, double B, double C, double TGAS, double TE);

// Equilibrium factor of a reaction at gas temperature TGAS (K):
// exp(Q0 (1 + Q1 dT + Q2 dT^2)/T) (7.3402e21/T)^IEQDN with dT = T - 300.
double equilibrium_factor(double TGAS, double RKQ0, double RKQ1, double RKQ2, int IEQDN);

// Harmonic h of the electron-impact source of slot `slot` of the harmonic
// list (IREACNUMB) in cell (i, j) at fluid time T (s), from the electron
// Monte Carlo's amplitude HARMSRC (the mean of the source times
// exp(-i h omega t)) and phase HARMPHA (its angle plus pi):
// 2 |HARMSRC| cos(h omega T + HARMPHA - pi), omega = 2 pi FREQ; the phase
// h omega T formed in single precision.
double source_harmonic(int i, int j, int slot, int h, double T);

}  // namespace duvo
