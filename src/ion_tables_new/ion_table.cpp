// Evaluation of one ion mobility table and its interpolation.
#include <cstddef>

#include "ion_tables_new/ion_tables.h"

namespace duvo {

float xinterpion(float XVAL, std::span<const float> XTAB, std::span<const float> YTAB, int NPTS) {
  const auto n = static_cast<std::size_t>(NPTS);
  if (XTAB[0] >= XVAL) return YTAB[0];
  if (XVAL >= XTAB[n - 1]) return YTAB[n - 1];
  // First point above XVAL, searching upwards from the second; the bound
  // only matters for an XVAL that compares false both ways (NaN).
  std::size_t k = 1;
  while (k < n - 1 && !(XTAB[k] > XVAL)) ++k;
  return YTAB[k - 1] + (XVAL - XTAB[k - 1]) * (YTAB[k] - YTAB[k - 1]) / (XTAB[k] - XTAB[k - 1]);
}

void evaluate_ion_table(const IonMobilityTable& table, float EBYN, float& VDRIFT, float& XMOB, float& SIGMOM,
                        float& SIGCX, SpeciesName& IONNAME) {
  const int n = static_cast<int>(table.ebyn.size());
  const float first = table.ebyn.front();
  const float last = table.ebyn.back();
  XMOB = xinterpion(EBYN, table.ebyn, table.k0, n);
  if (!table.drift.empty()) {
    // Beyond both ends the drift velocity grows in proportion to E/N, as at
    // constant mobility; it is 0 at zero field.
    float v = 1.0e4f * xinterpion(EBYN, table.ebyn, table.drift, n);
    if (EBYN > last) v = v * (EBYN / last);
    if (EBYN < first) v = v * (EBYN / first);
    VDRIFT = v;
  } else {
    // No drift data: K0 times the standard density times the field (with the
    // clamped K0 outside the grid, i.e. constant mobility there too).
    VDRIFT = XMOB * 2.68756e19f * EBYN * 1.0e-17f;
  }
  SIGMOM = table.sigmom;
  SIGCX = table.sigcx;
  IONNAME = table.ion;
}

}  // namespace duvo
