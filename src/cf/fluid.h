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

}  // namespace duvo
