// The fluid module's side of the full-wave option: the implicit field step
// that couples the fields to the electrons (maxwell_solve.cpp) and the
// electrons' terms of its rows (full_wave_plasma.cpp). The field solve's
// own set-up and drive are in fullwave/full_wave.h.
#pragma once

namespace duvo {

// Derived fields of a full-wave step: the face fields (the wave field minus
// the potential's gradient) and the flux density in gauss.
void compute_emfields();
// The sparse systems of the full-wave step's last assembly as the solver
// receives them: `system` 1 the field system, 2 the potential system
// (without the electron momentum unknowns). For inspection.
struct SparseStore;
const SparseStore& maxwell_system(int system);
// Diffusive flux of species K (cm^-2 s^-1) across the radial face from node
// (I, J) to (I+1, J), or the axial face to (I, J+1), with the tensor
// diffusion coefficients; nothing leaves a node outside the plasma.
double bf_rfluxdif(int I, int J, int K);
double bf_zfluxdif(int I, int J, int K);

}  // namespace duvo
