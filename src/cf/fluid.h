// Entry routines of the fluid module that the kinetics driver and its set-up
// call.
#pragma once

#include "potential_arrays.h"
#include "workcf.h"
#include "workkin.h"

namespace duvo {

struct ConductivityFields;  // chem/heavy_species.h

// The fluid time loop of one kinetics call; at its end DENS, run control's
// 32-bit density copy, takes the densities of the call.
void coeffsa(DensityCopyArray& DENS);
// Net charge density from the species densities; MODE 0 first clears the
// sheath-model arrays of the boundary points.
void chargen(int MODE);
// Interim report of the running averages of the fluid module.
void aveprint();
// End-of-call output of the fluid module; MODE 2 is the intermediate call of
// the neutral-only cycles. IESONLY: 1 when only the electron quantities are
// finished. The pressure control scales the neutral densities of DENS (run
// control's copy) with the fluid's.
void cffinal(int& IESONLY, int MODE, DensityCopyArray& DENS);
// Whether the fields of the iteration record window drive the
// plasma-chemistry Monte Carlo (decided by the run's option check).
void set_recorded_fields_drive(bool on);
// Clears the work a kinetics call starts from: the electron temperature,
// collision frequency, smoothing scratch and the rates of the first
// `reactions` reactions, and the potential solvers' corner coefficients,
// previous potential and stencil map.
void clear_kinetics_call_work(int reactions);
// The span of simulated time of the next fluid call and the first guess of
// its step (s).
void set_fluid_call_span(double dtkin, double tguess);
// The map of the nodes the potential solve relaxes: the plasma cells in the
// ambipolar solution, else every node whose potential is solved.
void set_potential_solve_map(bool ambipolar);

// The electron temperature and collision frequency of a kinetics call, and
// the scratch plane of their smoothing: handed to the kinetics set-up, which
// fills them from the electron module before the call.
struct KineticsCallPlanes {
  FArray<float, 0, IMESHRDIM, 0, IMESHZDIM>& TEKIN;
  FArray<float, 0, IMESHRDIM, 0, IMESHZDIM>& COLFKIN;
  FArray<double, 0, IMESHRDIM, 0, IMESHZDIM>& SMOOTHWORK;
};
KineticsCallPlanes kinetics_call_planes();
// The electron fields of the call that the conductivity smooths and sets
// (TEKIN, NUF, NUCELL), handed to it by the kinetics driver.
ConductivityFields conductivity_fields();
// The collision frequency the rates, transport coefficients and conductivity
// of the call read, copied from `colf`, and the plasma's mean electron
// temperature `teavg` (eV) the sheath model and wall fluxes read.
void set_call_collision_frequency(const FArray<float, 0, IMESHRDIM, 0, IMESHZDIM>& colf, float teavg);
// What the kinetics set-up starts the fluid module from: the mole fractions
// of the regions, the feed of the flow regions, the
// temperatures of the regions, materials and cells, the relaxed sheath
// voltages of the boundary points, the mole-fraction sums of the positive
// and negative species of the region being set up, and the dust density of
// the dust model.
struct KineticsStartState {
  FArray<double, 1, ISPECDIM, 1, IREGIONDIM>& XMOLEREG;
  FArray<double, 1, IREGIONDIM>& REGFLOW;
  FArray<double, 1, IREGIONDIM>& TGASKIN;
  FArray<double, 1, IREGIONDIM>& TIONKIN;
  FArray<double, 1, IMATERIALDIM>& TEMPMATL;
  PotentialArray<double>& TCELLMAT;
  FArray<double, 1, IPATHDIM>& VSHAVG;
  double& SUMPOS;
  double& SUMNEG;
  MeshArray<double>& DENDUST;
  FArray<double, 0, IMESHRDIM, 0, IMESHZDIM, 1, ISPECDIM>& TSPEC;
};
KineticsStartState kinetics_start_state();
// The time spent in neutral-only iterations starts from zero with a run.
void clear_neutral_only_time();
// The fluid module's simulated time starts from zero with a run.
void clear_fluid_clock();
// The ambipolar solution starts each run unstarted; a call inside the
// ambipolar window starts it (1) when it has not started yet.
void clear_ambipolar_state();
void start_ambipolar_solution();
// The first-guess steps of the next fluid call.
void set_fluid_call_guesses(int numguess);
// The iteration count the potential solve reports until its first solve.
void set_potential_solve_iterations(int iterations);
// The pump-cell mask (0 in the cells of a pump port, else 1), handed to the
// kinetics set-up that marks the pump ports.
MeshArray<std::int32_t>& pump_cells();
// The time base of the custom waveforms last built: the scale their times
// were divided by, and 1 when they were given in seconds.
void set_waveform_time_scale(double scale);
void set_waveform_times_direct(double direct);
// Half the shortest plasma chord (cm), the bound of the mean free path.
void set_mean_free_path_bound(double xlammax);

}  // namespace duvo
