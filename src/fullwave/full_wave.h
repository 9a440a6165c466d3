// The full-wave field option: its set-up (called by the kinetics' set-up and
// the option checks), the entries the fluid time loop calls, and the pieces
// of its set-up that its tests reach. The implicit field step that couples
// the fields to the fluid's electrons is the fluid module's
// (cf/full_wave_coupling.h).
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "work_maxwell.h"

namespace duvo {

// Set-up of the full-wave Maxwell option and its geometry factors.
void set_maxwell();
void geomjex_maxwell();

void maxwell_fields_init();
// The drive of a step: the potentials of the powered metals into `phi` (the
// fluid's potential), the start-up ramp and the cable source fields.
void maxwell_bc(MaxwellArray<double>& phi);
// Clears the fields, their previous-step copies and the sub-cell fields
// before the start-up run of the first full-wave iteration.
void clear_full_wave_fields();
// Harmonics of the full-wave fields: MODE 0 adds sample IFOURIER (returns the
// samples per rf cycle in IRFFAC), MODE 1 turns the sums into amplitudes.
void bf_fourier(int& IFOURIER, int MODE, int& IRFFAC);
// Fourier analysis of the electrode currents: MODE 1 starts a call, 2 ends it.
void current_fourier(int MODE);

// The highest frequency of the powered metals with a non-zero amplitude, not
// below `floor`.
double maxwell_highest_frequency(double floor);
// Field steps per period of the highest frequency: a positive value raised to
// the next whole multiple of the field records per period, a negative one
// taken by its magnitude.
float maxwell_steps_per_period(float rffac, int itrf);
// True when the first column is an axis or a symmetry plane; the column that
// lies at radius 0.
bool maxwell_mirrored();
int maxwell_axis_column();
// Voltage of powered metal k at time t (its sinusoid, or the present value
// of its custom waveform).
double maxwell_metal_voltage(int k, double t);
// The raised-cosine start of the drive over 3.5 periods of `fmax` at time t.
double maxwell_ramp(double fmax, double t);
// Writes the cable source fields for the voltages at time t under `ramp`,
// on the sub-cells too when `subcells`.
void maxwell_cable_sources(double ramp, double t, bool subcells);

// The arrays of the field system that the fluid's implicit field step fills
// for its solve, handed to that step: the solved fields (on the mesh and on
// the sub-cells), the electron conductivity of the edges, the right-hand
// sides and the cross conductivities of the rows, and the electron
// conductivity at the nodes.
struct MaxwellStepArrays {
  MaxwellArray<double>& E1_MAXWELL;
  MaxwellArray<double>& E2_MAXWELL;
  MaxwellArray<double>& HTHETA_MAXWELL;
  SubCellArray<double>& E1_SUB;
  SubCellArray<double>& E2_SUB;
  SubCellArray<double>& HTHETA_SUB;
  MaxwellArray<double>& CSIG_E1;
  MaxwellArray<double>& CSIG_E2;
  SubCellArray<double>& CSIG_E1_S;
  SubCellArray<double>& CSIG_E2_S;
  MaxwellArray<double>& RHS_E1;
  MaxwellArray<double>& RHS_E2;
  MaxwellArray<double>& RHS_HTHETA;
  SubCellArray<double>& RHS_E1_S;
  SubCellArray<double>& RHS_E2_S;
  SubCellArray<double>& RHS_HTHETA_S;
  MaxwellArray<double>& SIG_E1E2;
  MaxwellArray<double>& SIG_E2E1;
  NodeArray<double>& SIGE_R_NODE;
  NodeArray<double>& SIGE_Z_NODE;
};
MaxwellStepArrays maxwell_step_arrays();
// The cell fields from the sub-cell solution: a component is averaged over
// the sub-cells along its own edge when that edge is split, and taken from
// the first sub-cell line otherwise.
void maxwell_cells_from_subcells();
// Keeps `phi` as the potential of the step before the next field step.
void maxwell_keep_potential(const MaxwellArray<double>& phi);
// The solved level becomes the old level of the next step (the sub-cell
// fields too when `subcells`), with the potential `phi` of the step.
void maxwell_keep_level(const MaxwellArray<double>& phi, bool subcells);
// The flux density (gauss) from HTHETA.
void maxwell_flux_density();
// The harmonic sums of the fields start from zero in a sampling call, with
// the amplitudes (the phases stay); the sampled time always.
void clear_field_harmonics(bool sampling);
// Clears the amplitudes and phases of the field harmonics of the call before.
void clear_field_amplitudes();
// Stores the flux density, in single precision, at record phase `slot`.
void maxwell_record_phase(int slot);

// The explicit start-up run of the fields: its step, coefficients and
// absorbing-boundary point lists.
struct MaxwellLeapfrog {
  double dt = 0.0;       // a tenth of the light transit time of the smaller cell size
  double a_z = 0.0;      // dt / mu0 / dz
  double a_r = 0.0;      // dt / mu0 / dr
  double c_dt = 0.0;     // light path of a step
  std::unique_ptr<MaxwellArray<double>> ce1, ce2;  // electric update coefficients
  std::vector<std::pair<int, int>> top, bottom, left, right;
};
// Prepares the run from the mesh, the permittivities and the flags.
MaxwellLeapfrog maxwell_leapfrog_prepare();
// One step of the run at time t (advanced by dt): sources, H, E1, the top and
// bottom absorbers, E2 with the axis rule, the left and right absorbers.
void maxwell_leapfrog_step(const MaxwellLeapfrog& run, double& t);

}  // namespace duvo
