// The routines of the fluid time loop (coeffsa): step-size control, the
// convergence acceleration, the running averages, the diagnostics, the
// history file and the end-of-call step; and the small kernels they are built
// from, each a function of plain arguments.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "jexa.h"

namespace duvo {

// --- Step-size control ---------------------------------------------------
void calcdt(int& ITREC, int& IHIT, double XFAC, int NTRY);
void calcdt_inoplasma(int& ITREC);

// Effective FACD: on the first iteration a FACD below 1 is reached over the
// first 50 steps of each acceleration cycle.
double facd_effective(double FACD, int ITER, int NSTEPKIN);
// Dielectric relaxation time from the largest mobility x charge x density
// SMAX (single precision), the permittivity multiplied by EPSFAC.
double dielectric_limit(float SMAX, double EPSFAC);
// Courant term of one face: MF0, MF1 the material flags of the two nodes,
// PF0, PF1 their plasma flags, HALF the half spacing (cm), FLUX the face
// flux, NO0 and NO1 the previous-step densities.
double courant_term(int MF0, int MF1, int PF0, int PF1, float HALF, double FLUX, double NO0, double NO1);
// Whether courant_term of a face is at least 1 or not a number whatever its
// flux and plasma flags: a face between two material nodes (MF0 MF1 >= 1)
// with HALF >= 0 and a density sum NO0 + 1e-10 + NO1 that is not <= 0, so
// that HALF / speed is not below 0. Such a term never limits a step of at
// most 1 s (a NaN term is passed over).
inline bool courant_term_at_least_one(int MF0, int MF1, float HALF, double NO0, double NO1) {
  return MF0 * MF1 >= 1 && HALF >= 0.0f && !(NO0 + 1.0e-10 + NO1 <= 0.0);
}
// Distance to the recording window d, or about 2 s once it is passed.
double record_window(double d);

// --- Step control of the call --------------------------------------------
// History interval: ITERATIONS x DTKIN / 1000, at most 1/(40 fmax) when rf
// applies (fmax > 0), widened so that a run writes at most 40,000 records.
double print_interval(int ITERATIONS, double DTKIN, double fmax);
// Start of the bias-power averaging within a call of span DTKIN.
double bias_average_start(double DTKIN, double FREQ);
// Gas residence time (s) for a feed of F sccm at PRES torr in V cm^3.
double residence_time(double F, float PRES, double V);

// --- Acceleration ---------------------------------------------------------
void accelerate();
// Regional means of species k at the start of an acceleration cycle, kept
// as the reference of the next acceleration.
void acceleration_reference_regions(int k);
// Factor of one regional acceleration: the extrapolated D* = DREG +
// FACACCEL (DREG - DREGOLD) relative to DREG, kept within 0.8 .. 1.2.
float regional_acceleration_factor(double DREG, double DREGOLD, float FACACCEL);
// Factor of one smoothed node: the ratio R of the extrapolation to
// max(DENAVG, 1), applied within 0.8 .. 1.2 (1 when R = 1).
double node_acceleration_factor(double DENAVG, double DENAVGOLD, float FACACCEL);

// --- Averages, diagnostics, history ---------------------------------------
void avequant(int& ITREC, int& IESONLY, int& MOVIECOUNTER_TOT);
// Node fields Er, Ez into the phase store ERPHASE/EZPHASE at slot.
void record_phase_fields(int slot);
// The low-frequency cycle: its set-up on the first iteration, and the sample
// of one accepted step of length dt (the phase-bin field and the source sums).
void low_frequency_setup();
void low_frequency_sample(double dt);
// Sum of flux x field over the four faces of node (i, j) of species k (on
// the first row or column the same face enters twice); the heating density
// is q x 8e-20 times this sum.
double face_heating(int k, int i, int j, const PotentialArray<double>& ER, const PotentialArray<double>& EZ);
// Weights (a, b, c) of a species' wafer flux ((Gz + b M) a + c W): a
// neutral adds its wall-flux component W, an ion while the momentum
// equation runs the mean of its two fluxes, any other charged species its
// flux.
struct WaferWeights {
  double a, b, c;
};
WaferWeights wafer_weights(int charge, bool electron, bool momentum);
// Charge per area through sheath boundary point (i, j) on side 1..4 in a
// step dt (C/cm^2): the conduction part (charge x outward flux of every
// species), conduction plus the displacement change divided by the
// sheath-width factor, and the displacement change without and with it.
struct BoundaryCurrent {
  double conduction, total, displacement, displacement_scaled;
};
BoundaryCurrent boundary_current(int side, int i, int j, int nspec, double dt);
// Energy per area a sheath of voltage V takes in one step on side 1..4: the
// conduction current density over eps0 X (V/(cm s)) through it (a = dt x
// eps0) less the change of its stored field energy (wall-field change dS).
double sheath_energy_per_area(int side, double X, double a, double V, double dS);
void avediag(int& IDIAG);
// DENAVG of species k: the plasma-cell average of the 3 x 3 block of nodes.
void smooth_species(int k);
void aveprint();
// Writes the header of kin.pdt on unit 4 (count and names).
void write_kin_pdt_header(const std::vector<std::string>& bias_names);
// Names of the bias columns: "BIAS" with fewer than two bias numbers, else
// "BIAS" and the two-digit bias number of each.
std::vector<std::string> bias_names(int NBIAS, const std::vector<int>& bias_numbers);
// Number of coil columns of the history.
int history_coil_count(int ICOILPULSE, int ITARSEL, int ICOILP);

// --- End of the call ------------------------------------------------------
void prfgendc();
// Current density through one face of a material on side 1..4 (1, 3: the
// material lies at +r, +z of the plasma cell; 2, 4: at -r, -z): the ion
// conduction current X, the electrons' outward flux GE times qe, the
// secondary electrons under neutral impact (flux NF, yield GN) and photons
// (PE), and those under ion impact (yield GI) (A/cm^2). The current into
// the material is A x J on sides 1 and 3 and -A x J on sides 2 and 4.
double material_face_current(int side, double X, float GE, double qe, double NF, float GN, double PE, float GI);
// Sheath-width factor after one call: halfway from W toward sqrt(g),
// clamped to 0.01 .. 1, with g the displacement charge DISP over the rf
// charge 3.2e-19 FREQ pi, the electron density ne + 1e7 and the width.
float sheath_width_factor(float W, float DISP, double FREQ, double ne, float width);
// Pressure-control factor of a region with set pressure PSET and measured
// pressure p (torr): 1 +- min(|rel|, 0.1), or 0.025 with IMAGNETRON = 1.
double pressure_factor(float PSET, double p, int IMAGNETRON);

}  // namespace duvo
