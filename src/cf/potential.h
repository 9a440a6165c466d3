// The electrostatic core of the fluid step: charge term, coefficients of the
// potential equation, its solvers and the face fields.
//
// The potential equation at a solved node P reads
//   sum_d C_d(P) (PHI(d) - PHI(P)) + RHO(P) = 0
// over the four direct neighbours (and four corner neighbours in the
// magnetised form). The coefficient routines store C_d and the source
// multiplied by ALPHASOR / CPHI_C (CPHI_C the unnormalised sum), so that one
// relaxation step is PHI += ISTENCIL (SORSRC + sum CPHI_d PHI(d) - w PHI).
#pragma once

#include <cstdint>
#include <string_view>

#include "jexa.h"

namespace duvo {

// e/eps0 as the program uses it throughout (1.6e-19 / 8.85e-14, V cm).
inline constexpr double E_OVER_EPS0 = 1.807909604519774e-6;

// Geometric weights of the four faces of every node (DIVW_*, CONDW_*), then
// the same weighted with the mean permittivity of the two cells beside each
// link (CEPS_*, CPHI_*); the second set is normalised for point relaxation
// when ITAVEK = 0. Called by the kinetics' set-up.
void set_potential_stencils();

// ---- Charge ------------------------------------------------------------------
void rhosub();
// chargen(int MODE) is declared in fluid.h.

// ---- Shared operations of the coefficient routines --------------------------
// Averages RHO, RHOSRC, SORSRC and the electron part of the direct
// coefficients of every corner node of the mesh's corner lists over its two
// neighbours along the wall, and resets their CPHI_C. `scale` is 0 when the
// direct coefficients are stored unnormalised, else the factor f of their
// stored form f * C_d / CPHI_C (the corner's new coefficients keep that form).
// With `rows` false only the charge (RHO, RHOSRC) is averaged: the corner
// keeps its own coefficients and source.
void corner_average(double scale, bool rows = true);
// Adds the charge that beams and emitted electrons leave on the bounding
// dielectric points during the step to `target` with sign `sign`, each
// increment times mask(P) (null: no mask).
void surface_charging(PotentialArray<double>& target, double sign, const MeshArray<std::int32_t>* mask);

// ---- Coefficients --------------------------------------------------------------
void sorfactors();
// The plain charge source ALPHASOR * RHO / CPHI_C of the interior nodes.
void charge_source();
void eimplicit_0();
void eimplicit();
void eimplicit_sg();
void ambi_fac();
void ambi_fac_bf();
void ambi_sheath();
void correct_ambi_sheath(int K);
// Magnetised semi-implicit form: tensor fluxes of every treated species, their
// field derivatives (face-normal and cross fields) in a 9-point stencil.
void eimplicit_bf();
// Source and coefficients of the electron-momentum and full-wave branches.
void eimplicit_poisson();
// Linearised electron continuity rows of the coupled sparse solve (MODE 1
// recomputes the electron base fluxes first).
void eimplicit_electrons(int MODE);
// Coefficients of the electron momentum rows; the plasma terms and
// right-hand sides of the full-wave field rows.
void eimplicit_emom();
void eimplicit_fdtd_maxwell();

// Derivatives of species K's face drift currents with respect to the
// potential difference across each face (DJDPR, DJDPZ; with cross-field
// transport also DJDPRX, DJDPZX).
void jac_dj_dpot(int K);
// Power the face fields give the electron current (W), into PELAST.
void rfpe_tot();

// ---- Solvers and fields ---------------------------------------------------------
void sor();
void poisson_sparse(int& IFAIL, int NTRY, int NTRYMAX);
// Stops the run naming IPOISSON_SPARSE_TYPE unless it is 1, 2, 3 or 4.
void check_poisson_sparse_type(int type);
void compute_tarsels();
void correct_corner_sub();
void correct_corner(int I, int J, int I1, int J1, int I2, int J2);
// Reports a non-zero status of dslucs or dslugm in jex.out; counts the
// non-convergence (2) and fudged-factorisation (7) warnings and stops the run
// at the 51st of either; reports a too-tight tolerance (4) once.
void dslucs_error_check(int IERR, int ITMAX, int NUPD, std::string_view NAME);
// Iterations of the last sor call (both passes), kept for the next call.
int sor_previous_iterations();
// Potential solves of the run so far, and those that ended without
// converging (the last iterate used); the end of the run reports them.
struct PotentialSolveCounts {
  long solves = 0, unconverged = 0;
};
PotentialSolveCounts potential_solve_counts();
void count_potential_solve(bool converged);

// ---- Electron face fluxes (cm^-2 s^-1, positive toward the larger index) -------
// Flux of species K across the axial face (I, J+1/2) or the radial face
// (I+1/2, J) for the given face field (V/cm).
double df_zflux(int I, int J, int K, double EZ);
double df_rflux(int I, int J, int K, double ER);
double sg_zflux(int I, int J, int K, double EZ);
double sg_rflux(int I, int J, int K, double ER);
// Magnetised fluxes: the fields from PHI (the "a" forms) or given (radial
// field first); neighbours beyond the mesh clamped in the given-field forms.
double bf_zfluxa(int I, int J, int K);
double bf_rfluxa(int I, int J, int K);
double bf_zflux(int I, int J, int K, double ER, double EZ);
double bf_rflux(int I, int J, int K, double ER, double EZ);

// Scharfetter-Gummel flux between a lower node (density na) and an upper node
// (nb) a distance h apart, for the drift-over-diffusion ratio v = q mu/D * E
// (1/cm) and the face diffusion coefficient dbar: the cell Peclet number v h
// is clamped to 1e-8 <= |P| <= 300 (sign +1 at v = 0).
double scharfetter_gummel(double v, double h, double dbar, double na, double nb);
// Field step of the Scharfetter-Gummel linearisation: 1 % of |E|, at least
// 0.1 V/cm and at most 10 V/cm.
double sg_field_step(double e);
// Field step of the magnetised linearisation: 1 % of |E|, at least 0.2 V/cm
// (the single-precision 0.2) and at most 5 V/cm.
double bf_field_step(double e);

}  // namespace duvo
