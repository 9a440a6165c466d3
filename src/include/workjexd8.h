// State block workjexd8 of the main module (defined with the shared
// blocks in src/include/state_blocks.cpp); every slot starts at zero until
// setdefault stores the option defaults.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "common/fstring.h"
#include "jexa.h"
#include "jexbig.h"

namespace duvo {

// radiation transport 64-bit values
struct Workjexd8 {
  double RAD_PRESET{};  // internal preset (1000.0) read by the radiation transport
  FArray<double, 1, IMAXRADTRANSDIM> XCENTERWAVE{};
  FArray<double, 1, 5> XFREQSHIFT{};
  FArray<double, 1, 5> XTNATURAL{};
  double FRACLOR{};
  FArray<double, 1, 5> XFREQHFS{};
  FArray<double, 1, 25> XKRADCOL{};
  FArray<double, 1, 25> XKSAMECOL{};
  FArray<double, 1, 5> G2G1_RAD{};
};
extern Workjexd8 workjexd8;

}  // namespace duvo
