// The reaction rates and species sources of the current densities: rebuilt
// from nothing (the rate routine only adds its terms to the sources, so a
// stale source of an earlier call would otherwise be counted again),
// cleared at the start of a kinetics call, replaced by the window averages,
// and handed to the modules above that extend them.
#include <algorithm>

#include "chem/heavy_species.h"
#include "services/mesh_lookup.h"
#include "workjexi1.h"
#include "workkin.h"
#include "workkinrates.h"

namespace duvo {

void refresh_sources() {
  for (int k = 1; k <= species_count(); ++k)
    for (int j = 1; j <= workjexi1.IZBINS; ++j)
      for (int i = 1; i <= workjexi1.IRBINS; ++i) workkinrates.SRC(i, j, k) = 0.0;
  ratesub();
}

void clear_reaction_rates(int reactions) {
  auto& RATE = workkinrates.RATE;
  // Rows j = 1..65, up to the reactions of the mechanism: at the compiled
  // limit the planes are 79 MB.
#pragma omp parallel for schedule(static)
  for (int j = 1; j <= IMESHZDIM; ++j)
    for (int r = 1; r <= reactions; ++r) std::fill_n(&RATE(0, j, r), IMESHRDIM + 1, 0.0);
}

void rates_from_window_averages(int reactions) {
  auto& RATE = workkinrates.RATE;
  for (int r = 1; r <= reactions; ++r)
    for (int j = 1; j <= workjexi1.IZBINS; ++j)
      for (int i = 1; i <= workjexi1.IRBINS; ++i) RATE(i, j, r) = workkind1.RATEAVE(i, j, r);
}

ReactionRateArrays reaction_rate_arrays() { return {workkinrates.RATE, workkinrates.SRC}; }

}  // namespace duvo
