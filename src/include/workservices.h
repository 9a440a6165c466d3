// State of the services: the area of each statistics material facing plasma
// (the heavy-particle tallies divide by it) and whether it has been worked out;
// the species number of the electrons, found in the species table.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "jexa.h"
#include "jexbig.h"

namespace duvo {

struct Workservicesp1 {
  FArray<float, 1, IMATSTATSDIM> AREASTAT{};  // area of each statistics material facing plasma (cm^2)
  std::int32_t IAREASDONE{};                  // 1 once calc_mat_area has run
};
extern Workservicesp1 workservicesp1;

struct Workservicesi1 {
  std::int32_t IESPEC{};  // species number of the electrons: the last species named "E" (0 when none)
};
extern Workservicesi1 workservicesi1;

}  // namespace duvo
