// Heat released by exothermic reactions into one heavy product species: the
// heat of each event is shared among the heavy products in inverse
// proportion to their squared masses.
#include <algorithm>

#include "services/mesh_lookup.h"
#include "cf/neutral_transport.h"
#include "workkinrates.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexr1.h"
#include "workjexr6.h"
#include "common/constants.h"
#include "services/electron_species.h"

namespace duvo {

void exoheating(int& s, CellSource& Q) {
  const int reactions = std::clamp(workjexi2.IRNUM, 0, ISIFTRDIM);
  if (reactions == 0) return;
  const int nr = workjexi1.IRBINS;
  const int nz = workjexi1.IZBINS;
  const auto& mass = workjexr6.SPMASS;
  const auto& species = workjexi1.IRXSPEC;
  const int electrons = electron_species();
  for (int r = 1; r <= reactions; ++r) {
    const float dh = workjexr1.RXNENER(r);
    const int last = std::min(workjexi1.NRXPEND(r), 10);
    if (dh == 0.0f || last < 6) continue;
    float w = 0.0f;
    for (int p = 6; p <= last; ++p) {
      const int k = species(p, r);
      if (k < 1 || k == electrons) continue;
      w += (1.0f / mass(k)) * (1.0f / mass(k));
    }
    if (w == 0.0f) continue;
    const float share = (1.0f / mass(s)) * (1.0f / mass(s)) / w;
    const double heat = static_cast<double>(dh * constants::ECHARGE_F * share);
    for (int p = 6; p <= last; ++p) {
      if (species(p, r) != s) continue;
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i) Q(i, j) += workkinrates.RATE(i, j, r) * heat;
    }
  }
}

}  // namespace duvo
