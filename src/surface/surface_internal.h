// Steps of the surface mechanism set-up shared by the module's own files.
#pragma once

namespace duvo {

// Refuses mechanism values that the rates, probabilities or the heavy-particle
// sampling would divide by or index with: EXPON_SF = 0 with a non-zero P0_SF
// (energy-dependent probabilities on), a special-number-192 reaction with
// ECAP = 0, a special-number-300 reaction without the species "F_A".
void check_mechanism_values();
// Exclusion, initial densities along the path, ties to the plasma species and
// the lists by incident species; the return-species listing of IDEBUG_SF = 3.
void map_surface_mechanism();

// The type letter of surface species s.
char species_type(int s);

// The rates of every surface reaction at every path point from the current
// densities and fluxes, and the rates of change of the species in slab
// ISTAGE of DDENS_SF, with the ion flux balance.
void surf_rates(int ISTAGE);
// The ion flux balance of slab ISTAGE: each ion's unconsumed flux goes to its
// "M_" reaction, a consumption above the incident flux is scaled down.
void renormalize_rates(int ISTAGE);
// Integrates the surface densities over one interval TINTERVAL0.
void surf_integrate();
// Reaction probabilities and mean energies from the Monte Carlo tallies.
void surfprobsum();
// Energy-dependent probabilities of the reactions the Monte Carlo did not
// sample, from the incident energies EIONCELL_SF.
void surf_energy_rates();
// Etch, deposition and polymer deposition rates along the path.
void surf_etch_dep_rates();

}  // namespace duvo
