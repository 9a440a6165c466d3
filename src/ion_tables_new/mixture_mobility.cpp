// Mobility of an ion in a gas mixture (Blanc's law).
#include <string>

#include "common/errors.h"
#include "ion_tables_new/ion_tables.h"

namespace duvo {

float mixture_mobility(float inverse_sum, const SpeciesName& ion, int region) {
  if (!(inverse_sum > 0.0f)) {
    throw InputError("the ion \"" + ion.str() + "\" has no collision partner in region " + std::to_string(region) +
                     " (no neutral heavy species, or none with a non-zero density): its mobility would be "
                     "infinite. Check the species list of jex.dat");
  }
  return 1.0f / inverse_sum;
}

}  // namespace duvo
