// State block workjexc8 of the main module (defined with the shared
// blocks in src/include/state_blocks.cpp); every slot starts at zero until
// setdefault stores the option defaults.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "common/fstring.h"
#include "jexa.h"
#include "jexbig.h"

namespace duvo {

// radiation transport names
struct Workjexc8 {
  FArray<FString<10>, 1, IMAXRADTRANSDIM * IMAXISODIM> CUP{};
  FArray<FString<10>, 1, IMAXRADTRANSDIM * IMAXISODIM> CLO{};
  FArray<FString<10>, 1, 25> FOREIGNSPECIES{};
  FArray<FString<10>, 1, 25> SAMESPECIES{};
  FArray<FString<10>, 1, 10> FOREIGNSPECIES_ABSORB{};
  FArray<FString<10>, 1, IMAXRADTRANSDIM> CHVTRANS{};
};
extern Workjexc8 workjexc8;

}  // namespace duvo
