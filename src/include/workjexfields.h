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
// The sheath points' node map that the restart file and the plot files
// carry; the mesh reader writes it. Cells are (i, j) = (1..IRBINS, 1..IZBINS).
template <class T>
using CellField = FArray<T, 1, IMESHRDIM, 1, IMESHZDIM>;
template <class T, int N>
using CellFields = FArray<T, 1, IMESHRDIM, 1, IMESHZDIM, 1, N>;
struct Workjexfields {
  CellField<std::int32_t> IBNDNODE{};     // boundary-point number of a sheath point, else 0
};
extern Workjexfields workjexfields;

}  // namespace duvo
