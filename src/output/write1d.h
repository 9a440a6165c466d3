// Kernels of the wafer profiles (write1d): the ordering by radius, the beam
// flux onto the boundary points and the smoothing of the photon fluxes.
#pragma once

#include <span>

namespace duvo {

// Radii of the wafer points into ascending order: a selection sort whose
// strict comparison keeps the first of equal values in place.
void sort_radii(std::span<float> R2);
// F from list order (positions R) into the order of R2: position i takes the
// value of the first point whose radius equals R2(i) exactly.
void fluxsort(std::span<const float> R, std::span<const float> R2, std::span<float> F);
// Three passes of a (1/4, 1/2, 1/4) filter over F(2..N), then F(1) by linear
// extrapolation from F(2) and F(3) (constant from F(2) when N is 2).
void smooth_profile(std::span<float> F);
// The beam electron flux onto each boundary point (cm^-2 s^-1): the beam
// source of the plasma cell beside the point times the cell width normal to
// its wall. EBFLUXB[n - 1] takes point n; entries past the list are cleared.
void calc_ebflux(std::span<float> EBFLUXB);

}  // namespace duvo
