// State block workjexfields of the main module. Defined in
// src/include/state_blocks.cpp.
#pragma once

#include <complex>
#include <cstdint>

#include "common/farray.h"
#include "common/fstring.h"
#include "jexa.h"
#include "jexbig.h"

namespace duvo {

// ===========================================================================
// Fields of the main module's blocks that the restart file and the plot
// files carry, declared here by the output writers until the modules that
// write them land (the fluid module, the RF field solve, the bias circuit and
// the electron and beam Monte Carlo). Each member has its owner's name where
// the owner names it; the owners' blocks take them over and this section
// then goes. Cells are (i, j) = (1..IRBINS, 1..IZBINS).
template <class T>
using CellField = FArray<T, 1, IMESHRDIM, 1, IMESHZDIM>;
template <class T, int N>
using CellFields = FArray<T, 1, IMESHRDIM, 1, IMESHZDIM, 1, N>;
struct Workjexfields {
  // --- sputtering ---
  // --- sheath ---
  CellField<std::int32_t> IBNDNODE{};     // boundary-point number of a sheath point, else 0
  // --- radiation transport ---
};
extern Workjexfields workjexfields;

}  // namespace duvo
