// The stencils of the potential solve from the mesh geometry and the
// permittivity of the cells.
#include <algorithm>

#include "cf/potential.h"
#include "potential_arrays.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr7.h"
#include "workkin.h"

namespace duvo {

// Geometric weights of the four faces of every node, then the same weighted
// with the mean permittivity of the two cells beside each link; the second
// set is normalised for point relaxation when ITAVEK = 0.
void set_potential_stencils() {
  const Workjexi2& i2 = workjexi2;
  const Workjexr2& r2 = workjexr2;
  Workkind1& k1 = workkind1;
  Workkind2& k2 = workkind2;

#pragma omp parallel for schedule(static)
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j) {
    const double dz = static_cast<double>(r2.DZC(j));
    for (int i = 1; i <= i2.IRMAX; ++i) {
      const double vol = static_cast<double>(r2.VOLC(i, j));
      const double dr = static_cast<double>(r2.DRC(i));
      // A node without volume (a zero DEPTH) couples to nothing.
      const double east = vol > 0.0 ? static_cast<double>(r2.AREARP(i, j)) / vol : 0.0;
      const double west = vol > 0.0 ? static_cast<double>(r2.AREARM(i, j)) / vol : 0.0;
      k1.DIVW_IP(i, j) = east;
      k1.DIVW_IM(i, j) = west;
      k1.DIVW_JP(i, j) = k1.DIVW_JM(i, j) = 1.0 / dz;
      k1.CONDW_IP(i, j) = east / dr;
      k1.CONDW_IM(i, j) = west / dr;
      k1.CONDW_JP(i, j) = k1.CONDW_JM(i, j) = 1.0 / (dz * dz);
      k1.CONDW_C(i, j) = k1.CONDW_IP(i, j) + k1.CONDW_IM(i, j) + k1.CONDW_JP(i, j) + k1.CONDW_JM(i, j);
    }
  }

  // Cell (a, b) spans the nodes a..a+1 and b..b+1; cells beyond the mesh are
  // replaced by the edge cell.
  const auto eps = [&](int a, int b) {
    return static_cast<double>(
        workjexr7.EPSRM(std::clamp(a, i2.IRMIN, std::max(i2.IRMAX - 1, i2.IRMIN)),
                        std::clamp(b, i2.IZMIN, std::max(i2.IZMAX - 1, i2.IZMIN))));
  };
  const double alpha = static_cast<double>(workjexr4.ALPHASOR);
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = 1; i <= i2.IRMAX; ++i) {
      k2.CEPS_IP(i, j) = k1.CONDW_IP(i, j) * 0.5 * (eps(i, j - 1) + eps(i, j));
      k2.CEPS_IM(i, j) = k1.CONDW_IM(i, j) * 0.5 * (eps(i - 1, j - 1) + eps(i - 1, j));
      k2.CEPS_JP(i, j) = k1.CONDW_JP(i, j) * 0.5 * (eps(i - 1, j) + eps(i, j));
      k2.CEPS_JM(i, j) = k1.CONDW_JM(i, j) * 0.5 * (eps(i - 1, j - 1) + eps(i, j - 1));
      k2.CPHI_C(i, j) = k2.CEPS_IP(i, j) + k2.CEPS_IM(i, j) + k2.CEPS_JP(i, j) + k2.CEPS_JM(i, j);
      k2.CPHI_IP(i, j) = k2.CEPS_IP(i, j);
      k2.CPHI_IM(i, j) = k2.CEPS_IM(i, j);
      k2.CPHI_JP(i, j) = k2.CEPS_JP(i, j);
      k2.CPHI_JM(i, j) = k2.CEPS_JM(i, j);
      if (workjexi4.ITAVEK == 0 && j > i2.IZMIN && j < i2.IZMAX && k2.CPHI_C(i, j) != 0.0) {
        const double f = alpha / k2.CPHI_C(i, j);
        k2.CPHI_IP(i, j) *= f;
        k2.CPHI_IM(i, j) *= f;
        k2.CPHI_JP(i, j) *= f;
        k2.CPHI_JM(i, j) *= f;
      }
    }
}

}  // namespace duvo
