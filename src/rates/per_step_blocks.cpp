// The arithmetic of the processing after each pass of the push as loops
// without branches over the pushed electrons: the wall test, and over blocks
// of electrons their energy range and bin, nearest nodes, cloud and node
// weights, with the energy tally and (when they are taken) the heating
// tallies. Like the sub-step's block loops the loops are compiled once for
// the baseline x86-64 target and once for AVX2 (no fused multiply-adds), and
// every value comes from the same operations in the same order as in the
// loops one electron at a time (per_step.cpp). The tallies' adds (the energy
// tally's scattered over a 9.75 MB array) stay one electron after the other,
// each electron's nine in node order, so every sum is added in the same
// order: the tallies are the same bit for bit. While a block's adds run, the
// energy tally's rows of the next block are already asked for from memory.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "rates/branch_free.h"
#include "rates/pusher.h"
#include "rates/sub_step.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workvok.h"

namespace duvo {

// A namespace of its own: the library compiles its files in batches.
namespace step_loops {
namespace {

constexpr int B = kStageBlock;

// A step that ended in a non-plasma cell takes the electron out of play and
// flags it (the axial position clamped at 0 first).
[[gnu::always_inline]] inline void wall_test_loop(const PushSlice& v, int NPUSH) {
  const ElectronStore& st = *v.STORE;
  VokPush& w = vok_push;
  const int count = NPUSH;
  if (count < 1) return;
  const int n0 = v.first();
  const auto& j1 = workjexi1;
  const int nr = clamp_of(j1.IRBINS, 1, IMESHRDIM), nz = clamp_of(j1.IZBINS, 1, IMESHZDIM);
  const float rDR = 1.0f / workjexr2.DR, shrink = kCellShrink;
  const double rDZ = 1.0 / static_cast<double>(workjexr2.DZ);
  const Plane<std::int32_t> M = plane(j1.IPLASMAM);
  const int ld = static_cast<int>(M.ld);
  double* P = &st.PART(1, n0);
  const float* R = &st.RPART(n0);
  std::int32_t* alive = &st.IALIVE(n0);
  std::int32_t* HIT = &w.HIT(n0);
#pragma omp simd
  for (int i = 0; i < count; ++i) {
    const double z = max_of(P[6 * i + 5], 0.0);
    P[6 * i + 5] = z;
    const int I = min_of(static_cast<int>(R[i] * shrink * rDR) + 1, nr);
    const int J = min_of(static_cast<int>(z * static_cast<double>(shrink) * rDZ) + 1, nz);
    const int p = M.p[(I - 1) + ld * (J - 1)] != 0 ? 1 : 0;
    HIT[i] = (1 - p) * alive[i];
    alive[i] = p * alive[i];
  }
}

// What a block's adds into the energy tally need: the offsets of the three
// radial nodes and of the three axial nodes at the electron's bin (their
// sums address the nine nodes), and the nine node weights; with the heating
// tallies, the offsets of the three axial nodes in a node tally and the
// electron's heating sums of the pass (inductive, all fields). A cloud one
// cell wide reaches past one face of its node's cell in each direction
// (past both only in the half cells at the mesh's edges): sides says which
// (bit 0: no radial share above the cell, bit 1: no axial share above),
// and where the five weights off those sides are zeros (four), the four
// others in node order (the own node's, the radial side's, the axial
// side's, their corner's) with their offsets in the energy tally and in a
// node tally.
struct CloudBlock {
  alignas(64) std::int32_t off_r[3][B];
  alignas(64) std::int32_t off_z[3][B];
  alignas(64) float nw[9][B];
  alignas(64) std::int32_t node_z[3][B];
  alignas(64) float rf[B], all[B];
  alignas(64) std::int32_t sides[B];
  alignas(64) float w4[4][B];
  alignas(64) std::int32_t eed4[4][B], node4[4][B];
  alignas(64) std::int32_t four[B];
  int n0 = 0, nb = 0;
};

// The per-range constants of the energy bin, read once per call.
struct Ranges {
  float edge[IRANGEDIM];  // upper edge (squared speed); NaN past the ranges in use
  float lo[IRANGEDIM], dv[IRANGEDIM];
  std::int32_t bins[IRANGEDIM];
  int ranges = 1;
};

Ranges ranges_of_deck() {
  Ranges g;
  g.ranges = clamp_of(workjexi2.IRANGES, 1, IRANGEDIM);
  for (int k = 1; k <= IRANGEDIM; ++k) {
    g.edge[k - 1] = k <= g.ranges ? vokworkar1.ERANGEV(k) : std::numeric_limits<float>::quiet_NaN();
    g.lo[k - 1] = vokworkar2.ERANGEVLO(k);
    g.dv[k - 1] = vokworkar1.DVRANGE(k);
    g.bins[k - 1] = clamp_of(workjexi1.IBINS(k), 1, IMAXBINS);
  }
  return g;
}

// Energy range and bin row, nearest nodes, cloud and node weights of the
// block of nb electrons from n0, and their tally offsets into c. Heat: the
// heating sums of the pass become means over its sub-steps (substeps of
// them), the sum of all fields takes the inductive one, and both go into c
// for the heating tallies.
template <bool Heat>
[[gnu::always_inline]] inline void cloud_arithmetic(const ElectronStore& st, const Ranges& g, int n0, int nb, double TOUT,
                                                    int nbins, int substeps, CloudBlock& c) {
  VokPush& w = vok_push;
  const Workjexr2& r2 = workjexr2;
  const auto& j1 = workjexi1;
  const int nr = clamp_of(j1.IRBINS, 1, IMESHRDIM), nz = clamp_of(j1.IZBINS, 1, IMESHZDIM);
  const float DR = r2.DR, DZ = r2.DZ, rDR = 1.0f / DR, rDZ = 1.0f / DZ, shrink = kCellShrink;
  const double rDZd = 1.0 / static_cast<double>(DZ);
  const float rext = static_cast<float>(nr - 1) * DR;
  const double TSORT = workjexr4.TSORT;
  const Plane<std::int32_t> M = plane(j1.IPLASMA);
  const int ld = static_cast<int>(M.ld);
  const std::int32_t* IBINRG = &vokworkai.IBINRG(1, 1);
  const double* P = &st.PART(1, n0);
  const float* R = &st.RPART(n0);
  const float* E = &st.EPART(n0);
  const float* W = &st.WPART(n0);
  const double* T = &st.TPART(n0);
  const double* DT = &w.DTPART(n0);
  const std::int32_t* alive = &st.IALIVE(n0);
  std::int32_t* IRANGEP = &st.IRANGEP(n0);
  std::int32_t* IEBIN = &st.IEBIN(n0);
  std::int32_t* INODE = &w.INODE(n0);
  std::int32_t* JNODE = &w.JNODE(n0);
  std::int32_t* INODEHI = &w.INODEHI(n0);
  std::int32_t* INODELO = &w.INODELO(n0);
  std::int32_t* JNODEHI = &w.JNODEHI(n0);
  std::int32_t* JNODELO = &w.JNODELO(n0);
  float* WZUP = &w.WZUP(n0);
  float* WZDN = &w.WZDN(n0);
  float* WRUP = &w.WRUP(n0);
  float* WRDN = &w.WRDN(n0);
  float* WZMID = &w.WZMID(n0);
  float* WRMID = &w.WRMID(n0);
  float* TWT = &w.TWT(n0);
  float* WSUM = &w.WSUM(n0);
  float* PWRF = &w.PWRF(n0);
  float* PWES = &w.PWES(n0);
  // The heating sums of a pass become means over its sub-steps; a division
  // by 1 leaves a single sub-step's sums as they are.
  const float divisor = substeps != 1 ? static_cast<float>(substeps) : 1.0f;
  constexpr int ldt = static_cast<int>(NodeTally::stride[1]);
  c.n0 = n0;
  c.nb = nb;
#pragma omp simd
  for (int i = 0; i < nb; ++i) {
    // The energy range (only a live electron's changes): the first whose
    // upper edge is above the squared speed, else the last in use.
    const float e = E[i];
    int k = g.ranges;
    for (int q = IRANGEDIM; q >= 1; --q) k = e < g.edge[q - 1] ? q : k;
    const int rg = alive[i] == 1 ? k : IRANGEP[i];
    IRANGEP[i] = rg;
    // The bin row over all ranges. The range's constants are picked from
    // the few ranges by selections, not loaded by index: a load the bin
    // needs only for a range with width is one the vector loop cannot make.
    const int kc = clamp_of(rg, 1, IRANGEDIM);
    float dv = 0.0f, lo = 0.0f;
    int bins = 1;
    for (int q = 1; q <= IRANGEDIM; ++q) {
      const bool here = kc == q;
      dv = here ? g.dv[q - 1] : dv;
      lo = here ? g.lo[q - 1] : lo;
      bins = here ? g.bins[q - 1] : bins;
    }
    // A range without width takes bin 1; it is not divided by (the bin of
    // 0/0 would not be an integer).
    const float width = dv > 0.0f ? dv : 1.0f;
    const int eb = static_cast<int>((e - lo) * kCellShrink / width) + 1;
    const int e1 = dv > 0.0f ? eb : 1;
    const int ec = max_of(min_of(e1, bins), 1);
    const int bin = clamp_of(IBINRG[(ec - 1) + IMAXBINS * (kc - 1)], 1, NEBINDIM);
    IEBIN[i] = bin;
    // The nearest node and its neighbours.
    const double zd = P[6 * i + 5];
    const float r = R[i];
    const int J = max_of(min_of(static_cast<int>(zd * static_cast<double>(shrink) * rDZd + 0.5) + 1, nz), 1);
    const int I = max_of(min_of(static_cast<int>(r * shrink * rDR + 0.5f) + 1, nr), 1);
    JNODE[i] = J;
    INODE[i] = I;
    // The shares of the cell-wide cloud above and below its node.
    const float z = static_cast<float>(zd);
    const auto [wzup, wzdn, wrup, wrdn, wzmid, wrmid] = cloud_shares(z, r, I, J, DZ, DR, rDZ, rDR, rext);
    const float twt = time_weight(W[i], DT[i], alive[i], T[i], TSORT, TOUT);
    const int a[3] = {I, min_of(I + 1, nr), max_of(I - 1, 1)};
    const int b[3] = {J, min_of(J + 1, nz), max_of(J - 1, 1)};
    const float wr[3] = {wrmid, wrup, wrdn};
    const float wz[3] = {wzmid, wzup, wzdn};
    float prod[3][3];
    float sum = 0.0f;
    for (int p = 0; p < 3; ++p)
      for (int q = 0; q < 3; ++q) {
        prod[p][q] = static_cast<float>(M.p[(a[p] - 1) + ld * (b[q] - 1)]) * wr[p] * wz[q];
        sum += prod[p][q];
      }
    const float wsum = sum + 1.0e-30f;
    WZUP[i] = wzup;
    WZDN[i] = wzdn;
    WRUP[i] = wrup;
    WRDN[i] = wrdn;
    WZMID[i] = wzmid;
    WRMID[i] = wrmid;
    TWT[i] = twt;
    WSUM[i] = wsum;
    INODEHI[i] = a[1];
    INODELO[i] = a[2];
    JNODEHI[i] = b[1];
    JNODELO[i] = b[2];
    // The nine entries in node order (own, radial above and below, axial
    // above and below, the corners); kept masked.
    const float scale = twt / wsum;
    c.nw[0][i] = prod[0][0] * scale;
    c.nw[1][i] = prod[1][0] * scale;
    c.nw[2][i] = prod[2][0] * scale;
    c.nw[3][i] = prod[0][1] * scale;
    c.nw[4][i] = prod[0][2] * scale;
    c.nw[5][i] = prod[2][1] * scale;
    c.nw[6][i] = prod[1][1] * scale;
    c.nw[7][i] = prod[2][2] * scale;
    c.nw[8][i] = prod[1][2] * scale;
    const int bc = clamp_of(bin, 1, nbins);
    for (int p = 0; p < 3; ++p) {
      c.off_r[p][i] = a[p] - 1;
      c.off_z[p][i] = IMESHRDIM * ((b[p] - 1) + IMESHZDIM * (bc - 1));
    }
    c.sides[i] = (wrup == 0.0f ? 1 : 0) + (wzup == 0.0f ? 2 : 0);
    if constexpr (Heat) {
      const float rf = PWRF[i] / divisor;
      const float es = PWES[i] / divisor;
      const float all = es + rf;
      PWRF[i] = rf;
      PWES[i] = all;
      c.rf[i] = rf;
      c.all[i] = all;
      for (int q = 0; q < 3; ++q) c.node_z[q][i] = ldt * b[q];
    }
  }
}

// The four weights of each electron of the block by its cloud's sides, and
// whether the five others are zeros (by their bits: no NaN or infinity
// passes) and, with the heating tallies, its heating sums finite (a zero
// weight then adds zeros into them too). Selections only: the loop runs in
// vector registers.
template <bool Heat>
[[gnu::always_inline]] inline void four_weights(CloudBlock& c) {
  auto bits = [&c](int k, int i) { return std::bit_cast<std::uint32_t>(c.nw[k][i]); };
#pragma omp simd
  for (int i = 0; i < c.nb; ++i) {
    const bool rdn = (c.sides[i] & 1) != 0, zdn = (c.sides[i] & 2) != 0;
    const std::uint32_t r_other = rdn ? (bits(1, i) | bits(6, i) | bits(8, i)) : (bits(2, i) | bits(5, i) | bits(7, i));
    const std::uint32_t z_other = zdn ? (bits(3, i) | bits(5, i) | bits(6, i)) : (bits(4, i) | bits(7, i) | bits(8, i));
    bool four = ((r_other | z_other) & 0x7fffffffu) == 0u;
    if constexpr (Heat) four = four & ((c.rf[i] - c.rf[i]) + (c.all[i] - c.all[i]) == 0.0f);
    c.four[i] = four ? 1 : 0;
    c.w4[0][i] = c.nw[0][i];
    c.w4[1][i] = rdn ? c.nw[2][i] : c.nw[1][i];
    c.w4[2][i] = zdn ? c.nw[4][i] : c.nw[3][i];
    c.w4[3][i] = rdn ? (zdn ? c.nw[7][i] : c.nw[5][i]) : (zdn ? c.nw[8][i] : c.nw[6][i]);
    const int r0 = c.off_r[0][i], rs = rdn ? c.off_r[2][i] : c.off_r[1][i];
    const int z0 = c.off_z[0][i], zs = zdn ? c.off_z[2][i] : c.off_z[1][i];
    c.eed4[0][i] = r0 + z0;
    c.eed4[1][i] = rs + z0;
    c.eed4[2][i] = r0 + zs;
    c.eed4[3][i] = rs + zs;
    if constexpr (Heat) {
      const int n0 = c.node_z[0][i], ns = zdn ? c.node_z[2][i] : c.node_z[1][i];
      c.node4[0][i] = r0 + 1 + n0;
      c.node4[1][i] = rs + 1 + n0;
      c.node4[2][i] = r0 + 1 + ns;
      c.node4[3][i] = rs + 1 + ns;
    }
  }
}

// The radial and axial choice (0 own, 1 above, 2 below) of each of the nine
// node weights, as cloud_nodes lists them.
constexpr int kr[9] = {0, 1, 2, 0, 0, 2, 1, 2, 1};
constexpr int kz[9] = {0, 0, 0, 1, 2, 1, 1, 2, 2};

// Asks for the tally rows (the three axial rows at the lowest radial node)
// of every electron of the block, with write intent.
[[gnu::always_inline]] inline void prefetch_rows(const CloudBlock& c, float* EED) {
  for (int i = 0; i < c.nb; ++i)
    for (int q = 0; q < 3; ++q) __builtin_prefetch(EED + c.off_r[2][i] + c.off_z[q][i], 1);
}

// The heating tallies a block adds into (the inductive fields' v.a, that
// of all fields, the electron count), as pointers at node (0, 0).
struct HeatTallies {
  double* S1 = nullptr;
  double* S2 = nullptr;
  double* SC = nullptr;
};

// The block's node weights into NODEW and its adds into the tally, one
// electron after the other; Heat: each weight's adds into the heating
// tallies with it. The weights carry the plasma mask already (IPLASMA is 0
// or 1), so they are the masked weights of the heating tallies of the loops
// one electron at a time, zeros and their signs included. Every tally still
// takes its adds in electron order and each electron's in node order: the
// same sums bit for bit, with the weights, nodes and masks read once for
// all four tallies instead of once more in a sweep of their own. Of an
// electron with four weights (four_weights) only those are added: the
// other five would add zeros, and a tally that starts at +0 and only adds
// is never -0, the one value a zero's add changes.
template <bool Heat>
[[gnu::always_inline]] inline void cloud_adds(const CloudBlock& c, float* EED, const HeatTallies& h) {
  VokPush& w = vok_push;
  float* NODEW = &w.NODEW(1, c.n0);
  for (int i = 0; i < c.nb; ++i) {
    for (int k = 0; k < 9; ++k) NODEW[9 * i + k] = c.nw[k][i];
    if (c.four[i] != 0) {
      for (int t = 0; t < 4; ++t) {
        const float nw = c.w4[t][i];
        EED[c.eed4[t][i]] += nw;
        if constexpr (Heat) {
          const std::ptrdiff_t node = c.node4[t][i];
          h.S1[node] += static_cast<double>(c.rf[i] * nw);
          h.S2[node] += static_cast<double>(c.all[i] * nw);
          h.SC[node] += static_cast<double>(nw);
        }
      }
      continue;
    }
    for (int k = 0; k < 9; ++k) {
      const float nw = c.nw[k][i];
      EED[c.off_r[kr[k]][i] + c.off_z[kz[k]][i]] += nw;
      if constexpr (Heat) {
        const std::ptrdiff_t node = c.off_r[kr[k]][i] + 1 + c.node_z[kz[k]][i];
        h.S1[node] += static_cast<double>(c.rf[i] * nw);
        h.S2[node] += static_cast<double>(c.all[i] * nw);
        h.SC[node] += static_cast<double>(nw);
      }
    }
  }
}

template <bool Heat>
[[gnu::always_inline]] inline void cloud_loop(const PushSlice& v, int NPUSH, double TOUT) {
  const Ranges g = ranges_of_deck();
  const Workjexi2& i2 = workjexi2;
  const int substeps = i2.ITIMESPLIT == 0 ? std::clamp(i2.IUPDATE, 1, 2) : 1;
  HeatTallies h;
  if constexpr (Heat) h = {&(*v.STOCHSUM1)(0, 0), &(*v.STOCHSUM2)(0, 0), &(*v.STOCHCNT)(0, 0)};
  const int last = v.lo + NPUSH;
  CloudBlock c[2];
  int k = 0;
  bool pending = false;
  for (int n0 = v.first(); n0 <= last; n0 += B) {
    const int nb = min_of(B, last - n0 + 1);
    cloud_arithmetic<Heat>(*v.STORE, g, n0, nb, TOUT, v.nbins, substeps, c[k]);
    four_weights<Heat>(c[k]);
    prefetch_rows(c[k], v.EEDMC);
    if (pending) cloud_adds<Heat>(c[1 - k], v.EEDMC, h);
    pending = true;
    k = 1 - k;
  }
  if (pending) cloud_adds<Heat>(c[1 - k], v.EEDMC, h);
}

void wall_test_baseline(const PushSlice& v, int NPUSH) { wall_test_loop(v, NPUSH); }
[[gnu::target("avx2")]] void wall_test_avx2(const PushSlice& v, int NPUSH) { wall_test_loop(v, NPUSH); }
void cloud_baseline(const PushSlice& v, int NPUSH, double TOUT, bool heat) {
  if (heat) {
    cloud_loop<true>(v, NPUSH, TOUT);
  } else {
    cloud_loop<false>(v, NPUSH, TOUT);
  }
}
[[gnu::target("avx2")]] void cloud_avx2(const PushSlice& v, int NPUSH, double TOUT, bool heat) {
  if (heat) {
    cloud_loop<true>(v, NPUSH, TOUT);
  } else {
    cloud_loop<false>(v, NPUSH, TOUT);
  }
}

}  // namespace
}  // namespace step_loops

PerStepBlocks per_step_blocks() {
  using namespace step_loops;
  if (push_kernel() == PushKernel::per_electron) return {};
  if (push_kernel_avx2()) return {wall_test_avx2, cloud_avx2};
  return {wall_test_baseline, cloud_baseline};
}

}  // namespace duvo
