// Plot quantities derived from the state of the physics modules for the
// result and movie writers: sources of one species from the photon and beam
// reactions, and the ambipolar field magnitude at the points.
#pragma once

#include "jexa.h"

namespace duvo {

// Net source of species ISPEC from the photon reactions into slot 0 of
// SPSOURCE; IFOUND 1 when ISPEC takes part in one, else 0 (nothing touched).
void calcshv(int ISPEC, int& IFOUND);
// Net source of species ISPEC from the beam rates into slot 0 of SPSOURCE.
void calcseb(int ISPEC);
// Slots 1..NSPEC of SPSOURCE: the net source of each species by the
// electron-impact reactions that the kinetics keeps at the end of its call
// (SRCEI); the electrons' slot holds the net gain of electrons.
void electron_impact_sources();
// The instantaneous state of the fluid step for a time-resolved movie frame:
// slots 1..NSPEC of SPSOURCE from the volume rates of every reaction with an
// electron among its reactants (RATE as the step left it), and PWRINST, the
// power density the electrostatic field delivers to the charged species
// (slice 1) and to the electrons alone (slice 2), zero before the rf cycles
// are resolved.
void sefunc_set();
// Adds to S, which holds the electron-impact rate of reaction L, the
// tallied harmonics of that rate at the simulated time TIMEKIN + TCALL in
// the plasma cells, and clips at zero; S is left alone when no harmonic slot
// tallies the process of L.
void source_set_harmonic(MeshArray<float>& S, int L);
// Net charge density (C/cm^3) at point (i, j), from the charge term of the
// potential solve.
float net_charge_density(int i, int j);
// Power density (W/cm^3) the electrostatic field gave the charged species
// (all of them, or the electrons alone) at point (i, j), averaged over the
// last rf period of the fluid call: the power window of the rf-bias mode,
// zero in the calls that do not resolve the rf cycle.
double rf_power_all(int i, int j);
double rf_power_electrons(int i, int j);
// EFTOT over the cell range: the magnitude of the ambipolar face fields at
// each point, a wall point taking the face on its plasma side.
void calc_eftot();
// The collision partner of electron-impact reaction l: the first of its
// reactant slots 1, 2, 3 that is not the electron (slot 3 when 1 and 2 both
// are).
int reaction_partner(int l);

}  // namespace duvo
