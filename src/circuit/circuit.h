// The electrode circuit model.
//
// Once per outer iteration (from iteration ICIR on) circuit_solve integrates
// every leg -- an RF-biased electrode, its sheath, the bulk plasma in front of
// it and its external circuit -- over NCYC cycles of the highest supply
// frequency, starting from a discharged circuit. At every time step the
// nonlinear solver dsos drives the Kirchhoff residuals of fnca to zero; the
// last NREP cycles are analysed into a mean and harmonics 1..NHAR of every
// voltage and current. The model writes circuit.out, barmo.nam and
// TECPLOT_CIR.PDT, and hands each driven powered metal its DC bias, RF
// amplitude and phase and the higher harmonics of its electrode voltage,
// which the bias routine applies during the next fluid integration.
//
// Units are SI (V, A, ohm, F, H, m, s) except electron temperatures (eV);
// phases of the result tables are radians (sine reference), phases handed to
// the bias routine fractions of a period.
#pragma once

#include <span>

#include "common/farray.h"

namespace duvo {

// The RF amplitude (V) and phase (periods) of each powered metal, which the
// hand-over rewrites for the metals a leg drives.
struct ElectrodeDrive {
  FArray<double, 1, 16>& VRFM;
  FArray<double, 1, 16>& PHASEM;
};

// The DC bias (V) of each powered metal, which the hand-over sets from the
// circuit's solution. The bias routine of the fluid chemistry holds the
// metals at it, and while no circuit runs sets it itself: 0, or the bias of
// the metal's blocking capacitor.
FArray<double, 1, 16>& metal_dc_bias();

// The model's entry, called by the main program with the metals' drive.
void circuit_solve(const ElectrodeDrive& drive);
// Every leg's sheath voltage before the circuit's set-up: -1 V.
void preset_sheath_voltages();

// Plasma seen by each electrode: area, sheath-edge density, electron
// temperature, ion velocity and collision frequency of every leg slot whose
// CSHEATH code names a mesh material, averaged over that material's wall.
void prshe_ave();

// The supply waveform VAMP sin(W T + PH).
double voltage_sup(double T, double VAMP, double W, double PH);

// Sheath voltage of leg K at the end of the step for the current densities J
// (A/m^2, J[0] for leg 1); may raise the leg's field offset EF0(K).
double sheath_v(int K, std::span<const double> J);

// Residual of circuit equation K (1-based) at the branch currents X(1..2N-1)
// (N = NLEGS); 0 for K >= 2N. Reads the previous step's currents from the
// model's work area.
double fnca(std::span<const double> X, int K);

// One step of the sheath relation for a sheath-edge density n (m^-3),
// electron temperature Te (eV), sheath voltage V and ion-response voltage Vo
// (V), Mach number M, relaxation time tau (s), ion velocity v (m/s), current
// density J (A/m^2) and step dt (s): the sheath voltage at the end of the
// step (at most -0.01 V). A negative square of the sheath field raises the
// field offset E0 so that the field stays real.
struct SheathLeg {
  double n, Te, V, Vo, M, tau, v;
};
double sheath_step(const SheathLeg& s, double J, double dt, double& E0);

// Writers of the model's outputs.
void write_circuit_report();  // circuit.out
void write_barmo_namelist();  // barmo.nam
// TECPLOT_CIR.PDT from the M samples 0..M-1 of the report window: electrode
// voltages VELW and currents CURW (column-major, LD legs a column) and the
// sample times TIMEW; writes only when the plot is due.
void write_curr_volt_profiles(int M, int NLEGS, std::span<const double> VELW, std::span<const double> CURW,
                              std::span<const double> TIMEW, int LD);

// The steps of circuit_solve, in their order, for the tests: the set-up that
// precedes the plasma averages, the integration over the cycles with the
// harmonic analysis, and the hand-over to the powered metals.
void circuit_setup();
void circuit_integrate();
void circuit_hand_over(const ElectrodeDrive& drive);

}  // namespace duvo
