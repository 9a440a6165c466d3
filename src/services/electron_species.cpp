#include "services/electron_species.h"

namespace duvo {

void set_electron_species(std::span<const SpeciesName> names) {
  int found = 0;
  for (std::size_t s = 0; s < names.size(); ++s)
    if (names[s] == "E") found = static_cast<int>(s) + 1;
  workservicesi1.IESPEC = found;
}

}  // namespace duvo
