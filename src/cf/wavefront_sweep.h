// Gauss-Seidel sweeps over nodes 1..nr x 1..nz in an order that keeps the
// row-by-row sweep's iterates but lets the processor overlap the updates.
#pragma once

#include <algorithm>

namespace duvo {

inline constexpr int kSweepBand = 4;

// Calls relax(i, j) once for every node, in bands of kSweepBand rows; within a
// band node (i, j0 + r) comes at step i + r, so a node still follows its left
// (i - 1) and lower (j - 1) neighbours and precedes its right and upper ones,
// as in the row-by-row order: a five-point update that reads its neighbours
// in place gives the same numbers. In the row-by-row order every update waits
// for the one before it (its left neighbour); here the kSweepBand updates of one
// step do not depend on each other.
template <class Relax>
void sweep_in_bands(int nr, int nz, Relax&& relax) {
  for (int j0 = 1; j0 <= nz; j0 += kSweepBand) {
    const int rows = std::min(kSweepBand, nz - j0 + 1);
    for (int t = 1; t <= nr + rows - 1; ++t) {
      const int rlo = std::max(0, t - nr), rhi = std::min(rows - 1, t - 1);
      for (int r = rlo; r <= rhi; ++r) relax(t - r, j0 + r);
    }
  }
}

}  // namespace duvo
