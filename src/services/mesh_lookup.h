// Lookups shared by the kinetics set-up: the species and materials in use,
// the materials of a code letter, and the plasma flag of a cell anywhere.
#pragma once

#include <algorithm>

#include "common/fstring.h"
#include "workjexc3.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"

namespace duvo {

// Species of the mechanism and materials of the mesh, within their lists.
inline int species_count() { return std::clamp(workjexi4.ISNUM, 0, ISPECDIM); }
inline int material_count() { return std::clamp(workjexi3.IMATS, 0, IMATERIALDIM); }
// Reactions of the mechanism, within their list; products stand from slot 6.
inline int reaction_count() { return std::clamp(workjexi2.IRNUM, 0, ISIFTRDIM); }
inline constexpr int kFirstProductSlot = 6;

// Calls f with every material index whose code is `code`, in order.
template <class F>
void for_each_material_coded(const FString<1>& code, F&& f) {
  for (int m = 1; m <= material_count(); ++m)
    if (workjexc3.CMATSA(m) == code) f(m);
}

// The last material whose code is `code` (0 when none).
inline int last_material(const FString<1>& code) {
  int found = 0;
  for_each_material_coded(code, [&](int m) { found = m; });
  return found;
}

// The plasma flag of cell (i, j); 0 outside the mesh extents.
inline int plasma_at(int i, int j) {
  const Workjexi2& i2 = workjexi2;
  if (i < i2.IRMIN || i > i2.IRMAX || j < i2.IZMIN || j > i2.IZMAX) return 0;
  return workjexi1.IPLASMA(i, j);
}

// The region of node (i, j), held within the region list.
inline int node_region(int i, int j) { return std::clamp(workjexi1.IREGION(i, j), 1, IREGIONDIM); }

}  // namespace duvo
