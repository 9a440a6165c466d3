// Entry routines of the RF electromagnetics module.
#pragma once

#include <complex>

#include "worktarsel.h"

namespace duvo {

// History of the antenna circuit per iteration, created on the first call of
// the inductive field solver.
inline constexpr const char* kMatchingHistoryFile = "TECPLOT_MATCHING.PDT";

// Inductive RF field solve of one iteration; with tensor conductivity.
void tarsel();
void tarsel_tensor();
// Microwave field solve of one iteration.
void microwave();
// Static magnetic field of coils and magnets; the user-profile hook.
void bfield();
void bfield_set();
// Time-averaged power density of mode MODE of the tensor-conductivity field.
void powerall(float& OMEGA, int& MODE);
// RF current density per electron and its phase from the field of coil set 1
// and the conductivity (JMCNE, JMCPH).
void ecurrent(float& OMEGA);
// The capacitive power of each coil set of the iteration: the sum of its
// coils' (PCAPCOIL; one set: all of them).
void sum_capacitive_coil_powers();
// Stores the coupling impedance of coil `coil` to the plasma.
void store_coil_impedance(int coil, std::complex<float> z);
// The RF current density per electron and its phase (JMCNE, JMCPH), handed
// to the electron Monte Carlo when it measures them from its particles
// instead of ecurrent().
struct RfCurrentArrays {
  RfCellArray<float>& JMCNE;
  RfCellArray<float>& JMCPH;
};
RfCurrentArrays rf_current_arrays();
// The field solve's power maps (W/cm^3), handed to the power bookkeeping of
// an iteration, which completes them: the plasma power density where the
// solve leaves it to the bookkeeping (one coil set, scalar or tensor
// conductivity), and the cell power where the plot power is not zero.
struct RfPowerMaps {
  RfCellArray<float>& POWPLASTOT;
  RfCellArray<float>& POWCELLTOT;
};
RfPowerMaps rf_power_maps();
// The static magnetic field's radial and axial parts (gauss), handed to the
// Monte Carlo when it sets up its own prescribed field.
struct StaticFieldArrays {
  RfCellArray<float>& BRS;
  RfCellArray<float>& BZS;
};
StaticFieldArrays static_field_arrays();
// The plasma's conductivity (S/cm) and collision frequency (1/s), handed to
// the electron modules that compute them for the field solve.
struct PlasmaConductivityArrays {
  RfCellArray<float>& SIGMAP;
  RfCellArray<float>& COLFREQ;
};
PlasmaConductivityArrays plasma_conductivity_arrays();

}  // namespace duvo
