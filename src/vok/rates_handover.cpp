// The hand-over of the electron-impact rates from the electron modules (the
// electron Monte Carlo and the table path) to the fluid chemistry.
#include <algorithm>

#include "services/mesh_lookup.h"
#include "vok/electron_setup.h"
#include "workcf.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexr1.h"

namespace duvo {

void hand_over_electron_rates() {
  const Workjexi2& i2 = workjexi2;
  const auto& RATEEI = workjexr1.RATEEI;
  const auto& DENS = workjexr1.DENS;
  auto& RATEE = workcfratee.RATEE;
  const int nr = std::clamp(workjexi1.IRBINS, 0, IMESHRDIM);
  const int nz = std::clamp(workjexi1.IZBINS, 0, IMESHZDIM);
  const int e = i2.IESPEC;
  const bool frequencies = i2.ISOURCE == 1;
  for (int r = 1; r <= reaction_count(); ++r) {
    if (workjexd1.RATEA(r) != 0.0) continue;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i)
        RATEE(i, j, r) = frequencies ? RATEEI(i, j, r) : RATEEI(i, j, r) * DENS(i, j, e);
  }
}

}  // namespace duvo
