// Work area of circuit_solve: nothing in it is carried from one call to the
// next. Samples of the report window run from 0 to NREP*NPC.
#pragma once

#include <complex>

#include "common/farray.h"
#include "jexbig.h"
#include "workcs.h"

namespace duvo {

struct CircuitWork {
  FArray<double, 1, kCircuitBranches> CUROLD{};  // branch currents of the previous step (A)
  FArray<double, 1, kCircuitLegs> CDEN{};        // electrode-branch current densities after a step (A/m^2)
  FArray<double, 1, kCircuitSolverReals> RW{};   // real work array of the nonlinear solver
  FArray<double, 1, kCircuitLegs, 0, NREPDIM> VELW{};  // electrode voltage of each leg at each sample (V)
  FArray<double, 1, kCircuitLegs, 0, NREPDIM> CURW{};  // electrode-branch current at each sample (A)
  FArray<double, 0, NREPDIM> TIMEW{};                  // time of each sample (s)
  FArray<double, 1, kCircuitLegs, 0, NHARDIM> VSUPAMP{};  // supply voltage: mean, amplitudes (V)
  FArray<double, 1, kCircuitLegs, 0, NHARDIM> VSUPPHA{};  // supply phases (rad)
  // Running Fourier sums of the window.
  FArray<std::complex<double>, 1, kCircuitLegs, 0, NHARDIM> ACCVSH{};
  FArray<std::complex<double>, 1, kCircuitBranches, 0, NHARDIM> ACCVCA{};
  FArray<std::complex<double>, 1, kCircuitLegs, 0, NHARDIM> ACCVCC{};
  FArray<std::complex<double>, 1, kCircuitBranches, 0, NHARDIM> ACCCUR{};
  FArray<std::complex<double>, 1, kCircuitLegs, 0, NHARDIM> ACCVSUP{};
};
extern CircuitWork circuit_work;

// Phasor Z(h) of the voltage that the external circuit of leg K puts on its
// electrode at harmonic h (sine reference), from the result tables of the
// latest call.
std::complex<double> electrode_phasor(int K, int h);

}  // namespace duvo
