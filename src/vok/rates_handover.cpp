// The hand-over of the electron-impact rates from the electron modules (the
// electron Monte Carlo and the table path) to the fluid chemistry, and the
// electron results the other electron models write in place of the Monte Carlo.
#include <algorithm>

#include "services/electron_species.h"
#include "services/mesh_lookup.h"
#include "vok/electron_setup.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexr1.h"
#include "workvok.h"

namespace duvo {

void hand_over_electron_rates() {
  const Workjexi2& i2 = workjexi2;
  const auto& RATEEI = vok_electron_rates.RATEEI;
  const auto& DENS = workjexr1.DENS;
  auto& RATEE = vok_electron_rates.RATEE;
  const int nr = std::clamp(workjexi1.IRBINS, 0, IMESHRDIM);
  const int nz = std::clamp(workjexi1.IZBINS, 0, IMESHZDIM);
  const int e = electron_species();
  const bool frequencies = i2.ISOURCE == 1;
  for (int r = 1; r <= reaction_count(); ++r) {
    if (workjexd1.RATEA(r) != 0.0) continue;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i)
        RATEE(i, j, r) = frequencies ? RATEEI(i, j, r) : RATEEI(i, j, r) * DENS(i, j, e);
  }
}

FArray<float, 0, IMESHRDIM + 1, 0, IMESHZDIM + 1, 1, ISIFTRDIM>& electron_impact_frequencies() { return vok_electron_rates.RATEE; }

ElectronRateArrays electron_rate_arrays() { return {vok_electron_rates.RATEEI, vok_electron_rates.ELHEAT}; }

FArray<double, 0, IMESHRDIM + 1, 0, IMESHZDIM + 1>& electron_temperature_field() { return vok_electron_temperature.TEFL; }

}  // namespace duvo
