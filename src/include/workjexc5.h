// State block workjexc5 of the main module (defined with the shared
// blocks in src/include/state_blocks.cpp); every slot starts at zero until
// setdefault stores the option defaults.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "common/fstring.h"
#include "jexa.h"
#include "jexbig.h"

namespace duvo {

// names of mass-changing reactions
struct Workjexc5 {
  FArray<FString<10>, 1, 2> CHNGSPEC{};
};
extern Workjexc5 workjexc5;

}  // namespace duvo
