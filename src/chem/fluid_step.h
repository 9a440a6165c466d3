// Routines of the heavy-species subsystem that the fluid time loop calls in
// every step: the mobility and diffusion tensors of the charged species, the
// gas inflow and pumping terms, and the electrode potentials.
#pragma once

#include "jexa.h"

#include "workchem.h"

namespace duvo {

// Drift-diffusion coefficients of the electrons and the charged heavy species
// on the whole mesh (XMOBR, XMOBZ, DIFR, DIFZ, their copies XMOBR0, XMOBZ0
// and the cross-field terms), with the drift heating of the ions, the
// magnetisation by the static and the full-wave field, the averaged-electron
// mode, the mesh-spacing limit and the coefficient copies.
void pvupdate();

// The face mobilities and diffusion coefficients of every species
// (workchemr1), handed to the fluid step, which exchanges the electron
// entries with the ones it holds over a step.
struct FaceTransport {
  SpeciesNodeArray<float>& XMOBR;
  SpeciesNodeArray<float>& XMOBZ;
  SpeciesNodeArray<float>& DIFR;
  SpeciesNodeArray<float>& DIFZ;
};
FaceTransport face_transport();

// Gas feed and pumping of the neutral species that follow the gas flow, by
// the flow model IFLOW (prescribed velocity field, global feed and pump,
// inlet and outlet faces), added to (or set on) the face fluxes FLUXR, FLUXZ
// of the fluid step that the caller hands in.
void flow(SpeciesNodeArray<double>& FLUXR, SpeciesNodeArray<double>& FLUXZ);

// Charge collected by every material in the step, the blocking-capacitor
// self-bias of the RF-biased electrodes, the electrode waveforms, the source
// energy and current history, and the material potentials on the boundary
// nodes of the potential PHI the fluid step hands over.
void bc(PotentialArray<double>& PHI);

// The metal and coil energy windows of bc, cleared at the start of a call.
void clear_electrode_windows();

// The current history bc records for the harmonics: cleared at the start of
// every rf-resolved call (only the rows the last call wrote hold values).
void clear_current_history();

// New self-bias of a blocking capacitor at the end of an RF cycle: the
// capacitor voltage QCAP / CCAP, moved at most 0.1 VLIMIT away from the
// previous bias VOLD and held within 0.95 VLIMIT; QCAP is rescaled to match.
// Returns the new bias.
double self_bias_step(double& QCAP, float CCAP, double VOLD, double VLIMIT);

// The electrode circuit of bc as the modules above it change it, one call
// at a time: the fluid start-up clears the source energies and sets the
// capacitors, the fluid averages turn the energies into mean powers, the
// kinetics set-up sets an unset capacitor and the power control rescales
// the bias.
struct ElectrodeCircuitView {
  FArray<double, 1, 16>& PMETALACC;
  FArray<double, 1, 16>& PCOILACC;
  double& EDCACC;
  double& QDCACC;
  double& CURDC;
  FArray<double, 1, 16>& VDCBIAS;
  FArray<double, 1, 16>& QBIAS;
  FArray<float, 1, 16>& CAPBIAS;
};
ElectrodeCircuitView electrode_circuit_view();

}  // namespace duvo
