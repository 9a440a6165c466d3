// Global state block of the surface kinetics module: the members the main
// module reads.
#pragma once

#include <cstdint>

namespace duvo {

// surface kinetics integers
struct Worksfi1 {
  std::int32_t ISURFACE_TECSTART{};  // first iteration of the surface Tecplot output (surface input key)
};
extern Worksfi1 worksfi1;

}  // namespace duvo
