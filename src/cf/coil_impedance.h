// The coil impedance kernel of the end of a kinetics call (cffinal), apart
// from the fluid loop's kernels so that only its users parse <complex>.
#pragma once

#include <complex>

namespace duvo {

// Impedance of a coil's electrode path from ntrf phase samples at times
// TPHASE of its applied voltage V and its current I out of the electrode
// (single-precision phasors at the coil frequency FREQC).
std::complex<float> coil_impedance(int ntrf, double FREQC, const double* TPHASE, const double* V, const double* I);

}  // namespace duvo
