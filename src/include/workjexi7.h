// State block workjexi7 of the main module (defined with the shared
// blocks in src/include/state_blocks.cpp); every slot starts at zero until
// setdefault stores the option defaults.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "common/fstring.h"
#include "jexa.h"
#include "jexbig.h"

namespace duvo {

// mass-changing reactions
struct Workjexi7 {
  // --- Species and reaction mechanism (jex.dat) ---
  FArray<std::int32_t, 1, 2> ICHNGIDX{};  // species number of each CHNGSPEC name (0: no species)
  FArray<std::int32_t, 1, 2> NCHNGRX{};  // mass-changing reactions found for each name
  FArray<std::int32_t, 1, 2, 1, 11> ICHNGRX{};  // their reaction numbers
  FArray<std::int32_t, 1, 11> IDUSPEC{};  // a reactant other than DU of each reaction of the first name
  // --- end of species and reaction mechanism ---
  std::int32_t ICHNGSPEC{};
};
extern Workjexi7 workjexi7;

}  // namespace duvo
