// The species sources of the current densities, rebuilt from nothing: the
// rate routine only adds its terms, so a stale source of an earlier call
// would otherwise be counted again.
#include "chem/heavy_species.h"
#include "services/mesh_lookup.h"
#include "potential_arrays.h"
#include "workjexi1.h"

namespace duvo {

void refresh_sources() {
  for (int k = 1; k <= species_count(); ++k)
    for (int j = 1; j <= workjexi1.IZBINS; ++j)
      for (int i = 1; i <= workjexi1.IRBINS; ++i) workglobal.SRC(i, j, k) = 0.0;
  ratesub();
}

}  // namespace duvo
