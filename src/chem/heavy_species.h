// Entry routines of the heavy-species transport coefficients and chemistry
// that the kinetics driver and its set-up call.
#pragma once

#include "jexa.h"

#include "workchem.h"
#include "workkinrates.h"

namespace duvo {

// Transport coefficients (mobilities, diffusion coefficients) of all species.
void coeffs();
// The per-species transport factors and the electron cyclotron frequency of
// each node, handed to the kinetics set-up that starts them (the factors at
// 1, the frequency of the static field).
struct TransportFactorArrays {
  SpeciesNodeArray<float>& TFACR;
  SpeciesNodeArray<float>& TFACZ;
  NodeArray<float>& WCEKIN;
};
TransportFactorArrays transport_factor_arrays();
// The species densities and the gas state of each node (workchemd3) as the
// modules above chem change them, one call at a time: the fluid step's
// continuity and gas-temperature updates, the kinetics set-up (the start
// densities, the flow factors) and the radiation transport (the densities
// of the photon species).
struct SpeciesDensityView {
  SpeciesNodeArray<double>& DEN;
  SpeciesNodeArray<double>& DENPREV;
  NodeArray<double>& TGASN;
  FArray<double, 1, IREGIONDIM>& FLOWFACREG;
};
SpeciesDensityView species_density_view();
// Partial and total pressures of the heavy species; the kinetics passes 1.
void compute_pressure(int MODE);
// End-of-call bookkeeping of the kinetics step.
void resetparam();
// The wafer fluxes (WFLUXAVE) as the fluid step clears, sums and averages
// them over a call, one call at a time.
FArray<float, 1, IMESHRDIM + 1, 1, ISPECDIM>& wafer_flux_averages();
// Field and sheath-voltage copies handed to the other modules after the call.
void ambipolar();
// Flux of a species onto a wafer point: the axial flux (its mean with the
// held flux when MEAN_WITH_HELD) plus, for a neutral, the thermal flux.
float wafer_flux(double FLUXZ, double FLUXZH, double FLUXZTH, bool mean_with_held, bool neutral);
// The electron fields of the kinetics call that conductivity smooths and
// sets, the fluid step's own, handed in by the caller: the call's electron
// temperature (eV), the floored collision frequency and the one of the rate
// tables (1/s).
struct ConductivityFields {
  FArray<float, 0, IMESHRDIM, 0, IMESHZDIM>& TEKIN;
  NodeArray<float>& NUF;
  NodeArray<float>& NUCELL;
};
// Plasma conductivity on the mesh.
void conductivity(const ConductivityFields& fields);
// Reaction rates and species sources of the current densities.
void ratesub();
// The species sources refilled from nothing: SRC cleared over the mesh, then
// ratesub (which only adds to it).
void refresh_sources();
// The rates of the first `reactions` reactions cleared over the whole
// planes, at the start of a kinetics call.
void clear_reaction_rates(int reactions);
// The rates of the first `reactions` reactions over the mesh replaced by
// their averages over the fluid call's window (RATEAVE).
void rates_from_window_averages(int reactions);
// The reaction rates and species sources (workkinrates), for the modules
// above the chemistry that extend or replace them in a call.
struct ReactionRateArrays {
  FArray<double, 0, IMESHRDIM, 1, IMESHZDIM, 1, ISIFTRDIM>& RATE;
  SpeciesNodeArray<double>& SRC;
};
ReactionRateArrays reaction_rate_arrays();
// Viscosity of the gas mixture.
void viscosity();

}  // namespace duvo
