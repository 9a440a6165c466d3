// The plasma's wall tables of sticking coefficients and return fractions,
// as the surface models see them. The tables belong to the main module; the
// surface kinetics and the surface-cell model refill them through these
// views, which the main module hands out for the call (wall_return_tables).
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "common/fstring.h"

namespace duvo {

// Views of the tables of species s on material m: STICK(s, m), and for each
// returning species c = 1 .. NRETURN(s, m) its name CRETURN(s, m, c), its
// index IRETURN(s, m, c) and its fraction FRACRET(s, m, c).
struct WallReturnTables {
  FView<float, 2> STICK;
  FView<float, 3> FRACRET;
  FView<std::int32_t, 2> NRETURN;
  FView<std::int32_t, 3> IRETURN;
  FView<SpeciesName, 3> CRETURN;
};

}  // namespace duvo
