// State block workjexc2 of the main module (defined with the shared
// blocks in src/include/state_blocks.cpp); every slot starts at zero until
// setdefault stores the option defaults.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "common/fstring.h"
#include "jexa.h"
#include "jexbig.h"

namespace duvo {

// run title
struct Workjexc2 {
  FString<79> RunTitle{};  // run title: record 1 of jex.nam
};
extern Workjexc2 workjexc2;

}  // namespace duvo
