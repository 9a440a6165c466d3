// The over-relaxed update of the electron temperature at one node, and a
// whole Gauss-Seidel sweep of it over the mesh in the banded order of
// sweep_in_bands, with the edge cases taken out of the inner loop.
#pragma once

#include <algorithm>
#include <cstddef>

#include "cf/wavefront_sweep.h"

namespace duvo {

// What a relaxation sweep reads unchanged at a node: the stored energy of
// the step's start, the denominator, the plasma and held-node factors, the
// four neighbour coefficients and the source, side by side.
struct RelaxNode {
  double stored, denom, plasma, hold, crp, crm, czp, czm, src;
};

inline constexpr double kTeOmega = 1.45;

// The temperature and the terms of every node: node (i, j) is word
// i + j * row of both, i and j from 0. Passed by value, so that the stores
// into the temperature cannot be taken for changes of these fields.
struct RelaxGrid {
  double* tel;
  const RelaxNode* terms;
  std::ptrdiff_t row;
  double dt, lo, up;
};

// The update of the node at word p, reading its left and lower neighbours'
// values of this sweep and its right and upper neighbours' of the last; a
// node on the first column (row) reads itself in place of the missing left
// (lower) neighbour.
template <bool kFirstColumn, bool kFirstRow>
[[gnu::always_inline]] inline void relax_at(RelaxGrid g, std::ptrdiff_t p) {
  double* const tel = g.tel;
  const std::ptrdiff_t west = kFirstColumn ? p : p - 1, south = kFirstRow ? p : p - g.row;
  const RelaxNode& k = g.terms[p];
  const double t = tel[p];
  const double num = k.stored + g.dt * (k.crp * tel[p + 1] + k.crm * tel[west] + k.czp * tel[p + g.row] +
                                        k.czm * tel[south] + k.src);
  const double v = k.plasma * ((1.0 - kTeOmega) * t + kTeOmega * num / k.denom) + k.hold * t;
  tel[p] = std::min(std::max(v, g.lo), g.up);
}

// The update of node (i, j), i and j from 1.
[[gnu::always_inline]] inline void relax_node(RelaxGrid g, int i, int j) {
  const std::ptrdiff_t p = i + j * g.row;
  if (i > 1) {
    if (j > 1)
      relax_at<false, false>(g, p);
    else
      relax_at<false, true>(g, p);
  } else {
    if (j > 1)
      relax_at<true, false>(g, p);
    else
      relax_at<true, true>(g, p);
  }
}

// One sweep over nodes 1..nr x 1..nz in the order of sweep_in_bands (so
// with the row-by-row sweep's numbers): within a band of rows j0.., step t
// updates node (t - r, j0 + r) for each row r of the band that has one, the
// first row of the mesh and the first column apart.
inline void relax_sweep_in_bands(RelaxGrid g, int nr, int nz) {
  static_assert(kSweepBand == 4, "a whole band below is written out as four updates");
  const std::ptrdiff_t diag = g.row - 1;  // from node (i, j) to (i - 1, j + 1)
  for (int j0 = 1; j0 <= nz; j0 += kSweepBand) {
    const int rows = std::min(kSweepBand, nz - j0 + 1);
    for (int t = 1; t <= nr + rows - 1; ++t) {
      const int rlo = std::max(0, t - nr), rhi = std::min(rows - 1, t - 1);
      int r = rlo;
      std::ptrdiff_t p = j0 * g.row + t + r * diag;
      if (j0 == 1 && r == 0) {
        if (t == 1)
          relax_at<true, true>(g, p);
        else
          relax_at<false, true>(g, p);
        ++r;
        p += diag;
      }
      if (r == 0 && rhi == kSweepBand - 1 && t > kSweepBand) {
        // A whole band of inner nodes (the last row's left neighbour is
        // there from t = kSweepBand + 1 on), the most of the mesh.
        relax_at<false, false>(g, p);
        relax_at<false, false>(g, p + diag);
        relax_at<false, false>(g, p + 2 * diag);
        relax_at<false, false>(g, p + 3 * diag);
        continue;
      }
      // Row t - 1 of the band, when it is there, is at its first column.
      const int inner = std::min(rhi, t - 2);
      for (; r <= inner; ++r, p += diag) relax_at<false, false>(g, p);
      if (r <= rhi && r == t - 1) relax_at<true, false>(g, p);
    }
  }
}

}  // namespace duvo
