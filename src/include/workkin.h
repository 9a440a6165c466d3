// Global state blocks of the kinetics module: the members that the main
// module reads or writes (the power bookkeeping and the sheath helper).
//
// One plain struct per block and one global instance named after it, defined
// once (src/kin/kin_state_blocks.cpp). Every slot starts at zero.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "jexbig.h"

namespace duvo {

// kinetics integers
struct Workkini1 {
  FArray<std::int32_t, 1, 16> IETRODE{};  // electrode number of each powered metal (0: none)
};
extern Workkini1 workkini1;

// kinetics 32-bit scalars
struct Workkin1 {
  float PI{};
  float TWOPI{};
  float PIHALF{};
};
extern Workkin1 workkin1;

// kinetics 32-bit arrays
struct Workkin2 {
  // Mean free path of each species in each region (cm), region index first.
  FArray<float, 1, IREGIONDIM, 1, ISPECDIM> XLAMREG{};
};
extern Workkin2 workkin2;

}  // namespace duvo
