// The built-in species property table, looked up by species name.
#pragma once

#include <cstdint>

#include "common/fstring.h"

namespace duvo {

// Looks NAME up: process count, charge, Lennard-Jones epsilon/k and sigma,
// sticking coefficient, mass, ratio of specific heats; IFOUND 1 when found.
// NAME "----" takes IFOUND as a table index and returns that entry's name.
void vavuzeror(SpeciesName& NAME, std::int32_t& ICOLL, std::int32_t& ICHG, float& EPSLJ, float& SIGLJ, float& STICK,
               float& XMASS, float& XGAMMA, std::int32_t& IFOUND);

}  // namespace duvo
