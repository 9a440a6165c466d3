// The electrons among the species of the mechanism.
#pragma once

#include <span>

#include "common/fstring.h"
#include "workservices.h"

namespace duvo {

// Finds the electrons in the species names of the mechanism, in file order:
// the last species named "E" (0 when there is none), and keeps its number.
// The mechanism reader calls it once the species are read.
void set_electron_species(std::span<const SpeciesName> names);

// The species number of the electrons (0 when the mechanism has none).
inline int electron_species() { return workservicesi1.IESPEC; }

}  // namespace duvo
