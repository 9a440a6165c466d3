// The tensor-conductivity field solver's state: what it keeps from call to
// call beyond the inductive solver's kept values (which the two share, since
// one of them runs in a run), its work arrays of one call, and the stages of
// a call as routines over them. Shared by the stages of src/tarsel, the tests
// and the benchmarks.
//
// Field components are numbered 1 = E_r, 2 = E_theta, 3 = E_z. At a solved
// cell component k obeys
//   CEFE E_k(i+1) + CEFW E_k(i-1) + CEFN E_k(j+1) + CEFS E_k(j-1) - DIAGT(k) E_k
//     - i omega mu0 sum_{l != k} SIGTEN(k, l) E_l = b_k,
// with the stencil of the inductive solver (tarsel_work), b_2 the coil source
// i omega mu0 J and b_1 = b_3 = 0.
#pragma once

#include <complex>
#include <cstdint>

#include "common/farray.h"
#include "tarsel/tarsel_state.h"
#include "worktarsel.h"

namespace duvo {

using cplx = std::complex<double>;

// Node capacity of one component: every cell of the RF arrays.
inline constexpr int kTensorNodes = (kRfIHi + 1) * (kRfJHi - kRfJLo + 1);
inline constexpr int kTensorValues = 3 * kTensorNodes;

// Kept from one call of tarsel_tensor to the next (all zero at the start of a run).
struct TensorSaved {
  double RSQ_SPARSE{};            // squared residual of the last sparse solve
  std::int32_t NODESTOT{};        // unknowns of the last sparse system
  std::int32_t IERROR_SPARSE{};   // result code of the last sparse solve
  std::int32_t ITERS_SPARSE{};    // iterations of the last sparse pass
  std::int32_t PASSES_SPARSE{};   // passes of the last sparse solve
};
extern TensorSaved tensor_saved;

// Work arrays of one call, cleared at its start.
struct TensorWork {
  FArray<cplx, 1, 3, kFieldILo, kFieldIHi, kFieldJLo, kFieldJHi> DIAGT{};  // diagonal of each component
  FieldArray<std::int32_t> IEFMESHT{};  // 1 where the field is solved
  FieldArray<std::int32_t> IFIXT{};     // 1 at the absorbing cells (copied from outside)
  FieldArray<std::int32_t> IMASKT{};    // sparse system: 1 full equation, 0 identity row
  FieldArray<std::int32_t> NODET{};     // node number of a window cell
  FArray<std::int32_t, 1, kTensorNodes> ILISTT{};  // cell of each node
  FArray<std::int32_t, 1, kTensorNodes> JLISTT{};
  std::int32_t NROWT{}, NNODET{}, IOFF3T{}, NCOMPT{};
  cplx CIWMU{};  // i omega mu0, the factor of the off-diagonal coupling
  // Vectors of the sparse solve: NCOMPT blocks of NNODET values.
  FArray<cplx, 1, kTensorValues> XSP{}, BSP{}, B0SP{}, GSP{}, HSP{}, RSP{}, QSP{};
  // Electrostatic correction of the sparse solve: the potential of the last
  // pass (V) and its field -grad phi along r and z (V/cm).
  FieldArray<cplx> PHIST{}, DERT{}, DEZT{};
  // Fields at the start of a block of relaxation sweeps.
  FieldArray<cplx> EROLDT{}, ETHOLDT{}, EZOLDT{};
  // Fields at the start of the relaxation, kept for a restart by conjugate
  // gradients when the relaxation diverges.
  FieldArray<cplx> ERSTART{}, ETHSTART{}, EZSTART{};
  float NUL_MAX{};  // largest Landau damping frequency of the call (1/s)
};
extern TensorWork tensor_work;
// Clears the work arrays (as every call of tarsel_tensor does first).
void zeroglobal_eftensor();

// --- Conductivity tensor -----------------------------------------------------
// The cold-electron tensor of one cell from its scalar conductivity s0, the
// collision frequency nu, omega and the static field (gauss), in the
// component order (r, theta, z): t[k][l].
void cold_tensor(cplx s0, float nu, float omega, float br, float bz, float bs, cplx t[3][3]);
// Turns SIGTEN(1,1) of every window cell into the full tensor.
void contensor(float OMEGA);

// --- Field equations -----------------------------------------------------------
// The inductive solver's set-up, then the tensor, the diagonals and the
// solve flags of the call.
void tensor_setup();
// The source b_2 of the coil set in work at cell (i, j) (coil source plus
// the Monte Carlo current correction when in force).
cplx tensor_source(int i, int j);

// --- Sparse system ---------------------------------------------------------------
// Y = A X and Y = A^T X over the present numbering (N is not used).
void asub_sparse_1(const cplx* X, cplx* Y, int N);
void atsub_sparse_1(const cplx* X, cplx* Y, int N);
using SparseApply = void (*)(const cplx*, cplx*, int);
// Conjugate gradients on the normal equations A^T A x = A^T b (bilinear
// products). IERR: 0 converged (or the start was the solution), 2 too many
// restarts, 3 not converged (also when the bilinear gradient norm vanished
// short of the tolerance), 4 singular. IUNIT 0 is silent; otherwise messages
// go to the report and a singular system stops the run.
void sparse(const cplx* B, int N, cplx* X, SparseApply APPLY, SparseApply APPLYT, double& RSQ, cplx* G, cplx* H,
            cplx* R, cplx* Q, int& ITERS, double TOL, int IUNIT, int& IERR, int MAXRST);
// The singular-system message of the sparse solve, then the run stops.
[[noreturn]] void sparse_singular_stop();
// Numbering, right-hand side and mask of coil set m; the solve in its passes
// (with the electrostatic correction a direct solve of the field and its
// potential together).
void tensor_number_nodes(int m);
void tensor_sparse_solve(int m);

// --- Relaxation with the antenna circuit -----------------------------------------------
// Relaxation factor of sweep n.
float tensor_relaxation_factor(int n);
// False when the field diverged (it then holds its value from the start).
bool tensor_relax(int m);

// --- Outputs ---------------------------------------------------------------------
// Amplitude and phase of one field component of coil set m over the window.
void amp_phase(RfSetArray<float>& AMP, const RfSetArray<cplx>& EC, RfSetArray<float>& PHS, int M);
// Power of all coil sets (W); relaxes RPLASMA(M) and AVECOLF(M) towards the
// values of the present field.
void rplasma_tensor(float& POWER, int M);

}  // namespace duvo
