// Samples of the full-wave solver's azimuthal magnetic field (gauss) as the
// fluid equations use them. The field is held at the mesh vertices: entry
// (a, b) is the corner (a+1/2, b+1/2) shared by nodes (a, b) .. (a+1, b+1).
// Vertices of row or column 0 take the values of row or column 1.
#pragma once

#include <algorithm>

#include "work_maxwell.h"

namespace duvo {

inline double full_wave_vertex(int a, int b) {
  return work_maxwelldp1.BTHETA_MAXWELL(std::max(a, 1), std::max(b, 1));
}

// Mean of the four vertices around node (i, j).
inline double full_wave_node_btheta(int i, int j) {
  return 0.25 * (full_wave_vertex(i, j) + full_wave_vertex(i - 1, j) + full_wave_vertex(i, j - 1) +
                 full_wave_vertex(i - 1, j - 1));
}

// Sum of the two vertices at the ends of the radial face (i+1/2, j).
inline double full_wave_rface_sum(int i, int j) { return full_wave_vertex(i, j - 1) + full_wave_vertex(i, j); }

// Sum of the two vertices at the ends of the axial face (i, j+1/2).
inline double full_wave_zface_sum(int i, int j) { return full_wave_vertex(i - 1, j) + full_wave_vertex(i, j); }

}  // namespace duvo
