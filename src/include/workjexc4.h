// State block workjexc4 of the main module, one of the blocks that hold
// only the species tables of the mechanism (jex.dat; read by siftit).
// Defined in src/include/state_blocks.cpp.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "common/fstring.h"
#include "jexa.h"
#include "jexbig.h"

namespace duvo {

// 32-bit integer species tables
// names of the surface return species
struct Workjexc4 {
  FArray<SpeciesName, 1, ISPECDIM, 1, IMATERIALDIM, 1, IRETMAXDIM> CRETURN{};
};
extern Workjexc4 workjexc4;

}  // namespace duvo
