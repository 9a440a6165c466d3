#include "cf/level_correction.h"

#include <cmath>
#include <cstddef>

namespace duvo {

double coarse_correct(std::span<const int> ia, std::span<const int> ja, std::span<const double> a,
                      std::span<const double> b, std::span<double> x, const CoarseSpace& space) {
  const std::size_t n = x.size();
  double wb = 0.0;
  bool any = false;
  for (std::size_t p = 0; p < n; ++p)
    if (space.in_set[p] != 0) {
      wb += space.weight[p] * b[p];
      any = true;
    }
  if (!any) return 0.0;
  // w . A x, w . A v and the weighted diagonal of the set, in one pass over
  // the triads.
  double wax = 0.0, wav = 0.0, diag = 0.0;
  for (std::size_t t = 0; t < a.size(); ++t) {
    const std::size_t p = static_cast<std::size_t>(ia[t] - 1);
    if (space.in_set[p] == 0) continue;
    const std::size_t q = static_cast<std::size_t>(ja[t] - 1);
    const double wa = space.weight[p] * a[t];
    wax += wa * x[q];
    if (space.in_set[q] != 0) wav += wa;
    if (q == p) diag += std::abs(wa);
  }
  // The interior rows of a level-holding set cancel in w . A v; what is left
  // is the coupling of the set to what holds it. Rounding of the cancelled
  // rows is some 1e-16 of the diagonal each: a remainder below 1e-12 of it
  // holds no level.
  if (!(std::abs(wav) > 1e-12 * diag)) return 0.0;
  const double c = (wb - wax) / wav;
  if (!std::isfinite(c)) return 0.0;
  for (std::size_t p = 0; p < n; ++p)
    if (space.in_set[p] != 0) x[p] += c;
  return c;
}

}  // namespace duvo
