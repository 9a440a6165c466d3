// Sheath voltage, sheath thickness and ion arrival energies at a wall node.
#pragma once

#include <cstdint>
#include <span>

#include "common/farray.h"

namespace duvo {

// Capacity of the walk record: the most nodes one walk evaluates.
inline constexpr int kSheathWalkMax = 420;

// Values the sheath helper keeps from one call to the next.
struct VsheathKept {
  std::int32_t II_INIT{};  // first node of the latest walk
  std::int32_t JJ_INIT{};
  float XINTERPSH{};  // fraction of the last step at which the latest walk placed the sheath edge
  FArray<double, 1, kSheathWalkMax> RDELTARO{};  // relative charge imbalance of each evaluated node
  FArray<double, 1, kSheathWalkMax> VOLT{};  // potential of each evaluated node
};
extern VsheathKept vsheath_kept;

// Walks from wall node (I, J) into the plasma in direction IDIR (1..8) until
// the plasma is quasi-neutral, and returns the sheath voltage VDROP (V), the
// sheath thickness DSHEATH (cm; not set in the thin-sheath treatment) and,
// for every positively charged species, the energy EION (eV) with which it
// reaches the wall. EION holds one element per species (at least ISNUM);
// the elements of the other species are left as they were.
//
// The walk ends at a quasi-neutral node, at a node without charged
// particles, at the edge of the node arrays or after kSheathWalkMax nodes;
// the last two end it as a node without charged particles would.
void vsheathsub(int I, int J, int IDIR, double& VDROP, double& DSHEATH, std::span<double> EION);

}  // namespace duvo
