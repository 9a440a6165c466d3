// Power the electrostatic field gives the electron current, summed over the
// mesh (the "PWR-E-TOT" quantity of the fluid summary), in W.
#include <algorithm>

#include "cf/fluid_loop.h"
#include "cf/potential.h"
#include "potential_arrays.h"
#include "workkin.h"
#include "workjexi1.h"
#include "workjexr2.h"
#include "services/electron_species.h"

namespace duvo {

void rfpe_tot() {
  const auto& i1 = workjexi1;
  const int e = electron_species();
  // Half the elementary charge times the charge number, in single precision:
  // each cell averages the products of its two faces in each direction.
  const double c = static_cast<double>(static_cast<float>(i1.ICHARGE(e)) * 8.0e-20f);
  const int nr = std::min(i1.IRBINS, IMESHRDIM), nz = std::min(i1.IZBINS, IMESHZDIM);
  double total = 0.0;
  for (int j = 1; j <= nz - 1; ++j)
    for (int i = 1; i <= nr - 1; ++i)
      total += static_cast<double>(workjexr2.VOLC(i, j)) * c *
               face_heating(e, i, j, workpotential.EFR, workpotential.EFZ);
  workkind3.PELAST = total;
}

}  // namespace duvo
