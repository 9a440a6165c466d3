// Sizes derived from the compiled limits that the main module's blocks and
// their readers share.
#pragma once

#include "jexbig.h"

namespace duvo {

// Lengths of the node and face lists of the node-list stencils: every plasma
// node once, and each of its four neighbours at most once more.
inline constexpr int kNodeListDim = 5 * IMESHRDIM * IMESHZDIM;
inline constexpr int kFaceListDim = IMESHRDIM * IMESHZDIM;
// Pump points of the ion pumping option: twice the sum of the mesh limits.
inline constexpr int IPUMPPTSDIM = 2 * (IMESHRDIM + IMESHZDIM);
// Electron-beam volume sources the kinetics hands to the beam Monte Carlo.
inline constexpr int IEBVOLDIM = 25;

}  // namespace duvo
