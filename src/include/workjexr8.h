// State block workjexr8 of the main module (defined with the shared
// blocks in src/include/state_blocks.cpp); every slot starts at zero until
// setdefault stores the option defaults.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "common/fstring.h"
#include "jexa.h"
#include "jexbig.h"

namespace duvo {

// radiation transport 32-bit reals
struct Workjexr8 {
  // --- Species and reaction mechanism (jex.dat) ---
  FArray<float, 1, 2, 1, 11> DMCHNG{};  // mass change (reactants minus products) of each mass-changing reaction
  // --- end of species and reaction mechanism ---
  FArray<float, 1, 5> HFSABUN{};
  float FACPFR{};
  FArray<float, 1, 10> FOREIGNSPECIES_ABSORBXS{};
};
extern Workjexr8 workjexr8;

}  // namespace duvo
