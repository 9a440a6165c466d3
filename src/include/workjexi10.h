// State block workjexi10 of the main module (defined with the shared
// blocks in src/include/state_blocks.cpp); every slot starts at zero until
// setdefault stores the option defaults.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "common/fstring.h"
#include "jexa.h"
#include "jexbig.h"

namespace duvo {

// radiation transport integers
struct Workjexi10 {
  std::int32_t IRADTRANS{};
  std::int32_t IHVTRANSITION{};
  FArray<std::int32_t, 1, IMAXRADTRANSDIM> INOISOTOPES{};
  std::int32_t NUMPHOTONS_MIN{};
  std::int32_t NUMPHOTONS_MAX{};
  std::int32_t IVPNTS{};
  std::int32_t IWLDOP{};
  std::int32_t IRAD_AVE{};
  std::int32_t IARADVAL{};
  FArray<std::int32_t, 1, 5> INOHFS{};
  std::int32_t ISYNTHPNTS{};
  std::int32_t IRAD_REPLACE{};
  std::int32_t IFOREIGN{};
  std::int32_t ISAME{};
  std::int32_t IFOREIGN_ABSORB{};
  FArray<std::int32_t, 1, 10> IFOREIGN_ABSORB_IHV{};
  // --- Outer loop, power bookkeeping, iteration report and sheath helper ---
  std::int32_t IRADTRANS_ON{};  // 1 on the iterations on which radiation transport runs
  std::int32_t IRADTRANS_ACTIVE{};  // 1 once the surface step has seen IRADTRANS reached
  // --- set by the outer loop's surface step (not an option) ---
};
extern Workjexi10 workjexi10;

}  // namespace duvo
