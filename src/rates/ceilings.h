// The null-collision ceiling of one step of an electron. A free flight is
// spent step by step: each step at a ceiling that bounds the collision
// frequency the electron can have at the end of that step, which is where
// its collision test falls. The bound is taken over the energy bins its
// speed can reach in the step and over the largest target densities of the
// nodes around its nearest node (a step moves an electron at most half a
// cell, so that it ends nearest one of them), from the tables
// collision_ceilings builds with the process tables.
// It is far below the largest frequency of the electron's energy range over
// the whole chamber (the range's ceiling COLFRANGE), which a slow electron in
// argon, whose lowest range holds the Coulomb scattering on the ions at
// 0.01 eV and the largest ion density, paid with many null tests a step.
#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "jexbig.h"
#include "rates/branch_free.h"
#include "rates/pusher.h"
#include "workvok.h"

namespace duvo {

// What a step's ceiling reads: the energy grid and the ceiling tables, as
// plain pointers and strides, taken once per sub-step.
struct CeilingView {
  float edge[IRANGEDIM];  // upper edge of each range (squared speed); NaN past the ranges in use
  float lo[IRANGEDIM], dv[IRANGEDIM];
  std::int32_t bins[IRANGEDIM];
  int ranges = 1;
  const std::int32_t* ibinrg = nullptr;  // IBINRG(1, 1); IMAXBINS entries a range
  const float* gmax = nullptr;           // GMAX(1, 1, 0)
  std::ptrdiff_t gmax_t = 0, gmax_l = 0;  // strides of the target and of the level
  const float* dnode = nullptr;          // DNODE(1, 1, 1)
  std::ptrdiff_t dnode_i = 0, dnode_j = 0;
  const std::int32_t* binlo = nullptr;   // BINLO(0), BINHI(0)
  const std::int32_t* binhi = nullptr;
  float rcell = 0.0f;                    // 1 / DCELL
  int lastcell = 0;
  int ntarg = 0;
  float cap = 0.0f;  // COLFREQMAX
};
CeilingView ceiling_view();

// Builds the ceiling tables (vok_ceilings) from the process tables and the
// target densities; called with them (crossx), after the null-collision
// tables of the ranges.
void collision_ceilings();

// The energy bin (over all ranges) of a squared speed e, by the formula of
// the per-step processing: monotone in e, so the bins of the speeds between
// two bounds lie between the bins of the bounds.
[[gnu::always_inline]] inline int ceiling_bin(const CeilingView& c, float e) {
  int k = c.ranges;
  for (int q = IRANGEDIM; q >= 1; --q) k = e < c.edge[q - 1] ? q : k;
  const float dv = c.dv[k - 1];
  const float width = dv > 0.0f ? dv : 1.0f;
  // (Far above the last bin the quotient is held below the integers' range.)
  const int eb = static_cast<int>(min_of((e - c.lo[k - 1]) * kCellShrink / width, 1.0e6f)) + 1;
  const int e1 = dv > 0.0f ? eb : 1;
  const int ec = max_of(min_of(e1, c.bins[k - 1]), 1);
  return clamp_of(c.ibinrg[(ec - 1) + IMAXBINS * (k - 1)], 1, NEBINDIM);
}

// The reach of a step in the tables: the bins from the slowest to the
// fastest speed an electron of squared speed v2 (cm^2/s^2) can have after a
// step that changes its speed by at most dv (cm/s), as the two runs of 2^l
// bins from blo and from top that cover them (offsets into GMAX: the run's
// level and first bin); and its node's offset into DNODE.
struct StepReach {
  std::int32_t first, last;  // offsets of the runs from blo and from top
  std::int32_t node;         // offset of the node's densities
};
[[gnu::always_inline]] inline StepReach step_reach(const CeilingView& c, float v2, float dv, int i, int j) {
  const float v = std::sqrt(max_of(v2, 0.0f));
  const float vlo = max_of(v - dv, 0.0f), vhi = v + dv;
  // The cells of the slowest and the fastest squared speed (a part in a
  // million either way covers the rounding of the squared speed the step
  // ends with), each cell's lowest and highest bin.
  // (A speed beyond the table, or one that overflows, takes the last cell.)
  const float clo = min_of(static_cast<float>(c.lastcell), vlo * vlo * 0.999999f * c.rcell);
  const float chi = min_of(static_cast<float>(c.lastcell), vhi * vhi * 1.000001f * c.rcell);
  const int blo = max_of(c.binlo[static_cast<int>(clo)], 1);
  const int bhi = max_of(c.binhi[static_cast<int>(chi)], blo);
  const int len = bhi - blo + 1;
  const int l = static_cast<int>((std::bit_cast<std::uint32_t>(static_cast<float>(len)) >> 23) - 127u);
  const int top = bhi - (1 << l) + 1;
  const int level = l * static_cast<int>(c.gmax_l);
  return {level + blo - 1, level + top - 1,
          (i - 1) * static_cast<int>(c.dnode_i) + (j - 1) * static_cast<int>(c.dnode_j)};
}

// The ceiling (1/s) of a reach: the sum over the NT targets (NT < 0: the
// view's count) of the largest density around the node times the largest
// frequency per unit density over the bins, capped at COLFREQMAX; 0 when
// nothing collides.
template <int NT = -1>
[[gnu::always_inline]] inline float reach_ceiling(const CeilingView& c, const StepReach& r) {
  const int nt = NT < 0 ? c.ntarg : NT;
  const float* d = c.dnode + r.node;
  float sum = 0.0f;
  for (int t = 0; t < nt; ++t) {
    const float* gt = c.gmax + t * c.gmax_t;
    sum += d[t] * max_of(gt[r.first], gt[r.last]);
  }
  return min_of(sum, c.cap);
}

// The ceiling of a step of an electron of squared speed v2 whose speed
// changes by at most dv in it, with nearest node (i, j).
[[gnu::always_inline]] inline float step_ceiling(const CeilingView& c, float v2, float dv, int i, int j) {
  return reach_ceiling(c, step_reach(c, v2, dv, i, j));
}

// The reciprocal of a ceiling: the mean time between tests (s), 1e30 s for a
// ceiling of 0 (no test falls due).
[[gnu::always_inline]] inline double test_interval(float ceiling) {
  return 1.0 / max_of(static_cast<double>(ceiling), 1.0e-30);
}

}  // namespace duvo
