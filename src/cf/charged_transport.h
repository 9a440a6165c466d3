// Entry routines of the charged-species, electron and electron-energy
// updates that the fluid time loop calls once per step.
#pragma once

namespace duvo {

void fluxneutralion_gammasub();  // neutral fluxes that release secondary electrons
void cpupdate();                 // charged species by drift-diffusion
void cpmupdate();                // charged species by the ion momentum equation
void cpmupdate_nmupdate();       // charged and neutral species by the combined momentum equations
void electron_update();          // electron density
void sheathsub();                // sheath model at the boundary points
void te_update(int& IFIRST);     // electron energy equation (IFIRST = 1 on the first step of a cycle)

}  // namespace duvo
