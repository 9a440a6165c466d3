// Entry routines of the fluid module that the kinetics driver and its set-up
// call.
#pragma once

namespace duvo {

// The fluid time loop of one kinetics call.
void coeffsa();
// Net charge density from the species densities; MODE 0 first clears the
// sheath-model arrays of the boundary points.
void chargen(int MODE);
// Interim report of the running averages of the fluid module.
void aveprint();
// End-of-call output of the fluid module; MODE 2 is the intermediate call of
// the neutral-only cycles. IESONLY: 1 when only the electron quantities are
// finished.
void cffinal(int& IESONLY, int MODE);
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

}  // namespace duvo
