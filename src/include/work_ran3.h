// The serial random-number streams 0..1000 shared by the Monte Carlo modules
// (electron, beam, heavy-particle, sputter, radiation, surface-cell): one
// URAND linear congruential generator per stream. Defined in
// src/rates/random_streams.cpp.
#pragma once

#include <cstdint>

#include "common/farray.h"

namespace duvo {

inline constexpr int kRandomStreams = 1001;  // streams 0..1000

struct WorkRan3i {
  FArray<std::int32_t, 0, 1000> IY{};       // current value of the stream
  FArray<std::int32_t, 0, 1000> M2RN{};     // half modulus; 0 until the constants are derived
  FArray<std::int32_t, 0, 1000> ITWORN{};   // factor of the derivation of M2 (2)
  FArray<std::int32_t, 0, 1000> IARN{};     // multiplier
  FArray<std::int32_t, 0, 1000> ICRN{};     // increment
  FArray<std::int32_t, 0, 1000> MICRN{};    // overflow bound (M2 - IC) + M2
  FArray<std::int32_t, 0, 1000> MRN{};      // the overflowed product that ended the derivation
  FArray<std::int32_t, 0, 1000> ISEEDRN{};  // stored seed
  FArray<std::int32_t, 0, 1000> NDRAWRN{};  // draws since the stream last restarted
};
extern WorkRan3i work_ran3i;

struct WorkRan3r {
  FArray<float, 0, 1000> SRN{};  // scale 0.5 / M2
};
extern WorkRan3r work_ran3r;

}  // namespace duvo
