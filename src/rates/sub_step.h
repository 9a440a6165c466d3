// What one sub-step of the push reads besides the electrons (options, mesh,
// frequencies), and the stage loops over blocks of electrons that run the
// sub-step for the common case of the deck's options: no magnetic field, no
// beam-heating kick, the predictor-corrector or constant-acceleration step,
// no tensor fields. The block loops give bit for bit the values of the push
// one electron at a time.
#pragma once

#include <cstddef>

#include "rates/branch_free.h"
#include "rates/ceilings.h"

namespace duvo {

struct PushSlice;

// A table of nodes (i, j) from 1, as a base pointer and the stride of j: the
// value at (i, j) is p[(i - 1) + ld (j - 1)]. Block loops read their tables
// through it (32-bit offsets where the values are 32 bits wide, so that the
// loads vectorise as gathers).
template <class T>
struct Plane {
  const T* p;
  std::ptrdiff_t ld;
};
template <class A, class... K>
Plane<typename A::value_type> plane(const A& F, K... k) {
  return {&F(1, 1, k...), A::stride[1]};
}

// Inner face of the node-centred cell of node k along a line of nodes
// spaced d apart, the last face at `extent`.
[[gnu::always_inline]] inline float node_face(int k, float d, float extent) {
  const float face = min_of((static_cast<float>(k) - 1.5f) * d, extent);
  return k <= 1 ? 0.0f : face;
}

// The shares of an electron's cloud, one cell wide and centred on the
// electron at (z, r), that reach past the faces of its node (I, J)'s cell
// above (up) and below (dn) in z and in r, and what stays in the middle.
// The per-step processing of one electron and of a block take them from
// here, so both give the same bits.
struct CloudShares {
  float zup, zdn, rup, rdn, zmid, rmid;
};
[[gnu::always_inline]] inline CloudShares cloud_shares(float z, float r, int I, int J, float DZ, float DR, float rDZ,
                                                       float rDR, float rext) {
  CloudShares c;
  c.zup = positive_part(z + DZ / 2.0f - node_face(J + 1, DZ, 1.0e30f)) * rDZ;
  c.zdn = positive_part(node_face(J, DZ, 1.0e30f) + DZ / 2.0f - z) * rDZ;
  c.rup = positive_part(r + DR / 2.0f - node_face(I + 1, DR, rext)) * rDR;
  c.rdn = positive_part(node_face(I, DR, rext) + DR / 2.0f - r) * rDR;
  c.zmid = max_of(1.0f - c.zup - c.zdn, 0.0f);
  c.rmid = max_of(1.0f - c.rup - c.rdn, 0.0f);
  return c;
}

// An electron's time weight in the statistics: its weight times its step,
// counted when it is live, its clock is inside the statistics window (from
// TSORT) and the middle of its step lies before TOUT. Both forms of the
// per-step processing take it from here.
[[gnu::always_inline]] inline float time_weight(float W, double dt, int alive, double t, double TSORT, double TOUT) {
  const double in_window = t >= TSORT ? 1.0 : 0.0;
  const double in_interval = t - dt / 2.0 < TOUT ? 1.0 : 0.0;
  return static_cast<float>(static_cast<double>(W) * dt * alive * in_window * in_interval);
}

// Electrons taken through each stage of a sub-step together: enough for the
// processor to overlap the chains of square roots, divisions and cosines of
// different electrons (and for the compiler to run them in vector
// registers), few enough that their work values stay in L1.
inline constexpr int kStageBlock = 32;

struct SubStep {
  int ISTEP = 1;
  int nr = 1, nz = 1;
  float DR = 1.0f, DZ = 1.0f;
  float rDR = 1.0f;   // 1 / DR
  double rDZ = 1.0;   // 1 / DZ
  double FREQRF = 0.0, FCOIL = 0.0;
  bool one_frequency = false;  // the inductive fields run at the RF frequency
  int sets = 0;                // coil sets of the azimuthal field
  bool cartesian = false;
  bool tensor = false;         // radial and axial RF fields of the tensor solver
  bool phased = false, averaged = false;
  double dtph = 0.0;
  int kmax = 1;
  double dtcap = 0.0;    // the longest step (longest_step)
  CeilingView ceilings;  // at the first sub-step: the null-collision ceilings of the steps
};

// Which loops run the sub-step. `automatic` takes the block loops in the
// widest form the processor runs (AVX2 where it has it) whenever the
// options allow them, else the push one electron at a time; the others
// force one form (tests and benchmarks compare them). A form the processor
// cannot run falls back to the baseline block loops.
enum class PushKernel { automatic, per_electron, blocks, blocks_avx2 };
void set_push_kernel(PushKernel kernel);
PushKernel push_kernel();
// Whether this processor runs the AVX2 block loops.
bool push_kernel_avx2_available();
// Whether the block loops run in their AVX2 form: the kernel choice allows
// it (not `blocks`) and the processor runs it.
bool push_kernel_avx2();

// The block loops for the sub-step's options, or null when the options need
// the push one electron at a time (magnetic field, kick, split step, tensor
// fields) or that push is forced. Called once per sub-step, never per
// electron.
using BlockSubStep = void (*)(const SubStep& c, int n0, int nb, double TOUT, bool zero_heating);
BlockSubStep block_sub_step_for(const SubStep& c, bool magnetic, bool kick, bool split);

// The per-step processing's arithmetic over blocks of electrons, in the form
// the push kernel picks (null for the push one electron at a time): the
// wall test of the pushed electrons, and their energy range and bin,
// nearest nodes, cloud and node weights with the energy tally and, with
// `heat`, the heating tallies (the pass's heating sums made means and
// deposited by the node weights, as the heating sweep one electron at a time
// does). The tallies' adds stay in electron order, each electron's nine in
// node order, so the sums are those of the loops one electron at a time bit
// for bit.
using BlockWallTest = void (*)(const PushSlice& v, int NPUSH);
using BlockCloud = void (*)(const PushSlice& v, int NPUSH, double TOUT, bool heat);
struct PerStepBlocks {
  BlockWallTest wall_test = nullptr;
  BlockCloud cloud = nullptr;
};
PerStepBlocks per_step_blocks();

}  // namespace duvo
