// Entry routines of the potential solve that the fluid time loop calls: the
// coefficients, the solvers, the charge density and the electron face fluxes.
#pragma once

namespace duvo {

// Coefficients of the potential equation for the coming step.
void sorfactors();
// Sparse solves of the potential: set IERR = 1 and return without a solution
// when the linear solver fails on an attempt below NTRYMAX.
void poisson_sparse(int& IERR, int NTRY, int NTRYMAX);
void emom_es_sparse(int& IERR, int NTRY, int NTRYMAX);
void maxwell_sparse_solver(int& IERR, int NTRY, int NTRYMAX);
// Relaxation solve of the potential.
void sor();
// Charge density from the species densities after a step.
void rhosub();
// Electron flux across the radial face (I, J)-(I+1, J) or the axial face
// (I, J)-(I, J+1) of species K: drift-diffusion (df_), Scharfetter-Gummel
// (sg_) given the face field E (V/cm), and the magnetised form (bf_).
double df_rflux(int I, int J, int K, double E);
double df_zflux(int I, int J, int K, double E);
double sg_rflux(int I, int J, int K, double E);
double sg_zflux(int I, int J, int K, double E);
double bf_rfluxa(int I, int J, int K);
double bf_zfluxa(int I, int J, int K);

}  // namespace duvo
