// Entries of the potential solve that the fluid time loop calls: the coupled
// solve of the electron momentum equation, and the full-wave step (the field
// system, then the potential system).
#pragma once

#include "cf/potential.h"

namespace duvo {

void emom_es_sparse(int& IERR, int NTRY, int NTRYMAX);
// The coupled solve of the electron fluxes, the electron density and the
// potential of one step, the momentum rows accelerating the electrons by the
// given face fields (V/cm); retries of an unconverged iterative solve on the
// caller's last attempt are announced by retry_line. False when the solve
// failed on an attempt before the caller's last: nothing is written then.
// No electron flux leaves a node whose electron density is below XDENMINE.
void electron_density_floor();
bool emom_coupled_solve(int NATT, int NATTMAX, const PotentialArray<double>& field_r,
                        const PotentialArray<double>& field_z, const char* retry_line);
// The coupled system of the last assembly as the solver receives it (scaled
// unknowns: the radial fluxes, the axial fluxes and the densities of the
// nodes 1..IRBINS x 1..IZBINS, then the potentials of the mesh box). For
// inspection.
struct SparseStore;
const SparseStore& emom_system();
// Assemblies of the coupled system since the run began that found its
// pattern unchanged and wrote the values into the kept places.
long emom_assemblies_on_kept_pattern();
void maxwell_sparse_solver(int& IERR, int NTRY, int NTRYMAX);

}  // namespace duvo
