// Array shapes derived from the compiled limits, shared by every module.
#pragma once

#include "jexbig.h"
#include "common/farray.h"

namespace duvo {

// Cell arrays of the mesh reader and the main module: i from -5 to 80 (radial,
// fastest), j from -5 to 70 (axial).
inline constexpr int IMESH_LO = ILOWF;
inline constexpr int IMESH_RHI = IMESHRDIM + IHIGHF;
inline constexpr int IMESH_ZHI = IMESHZDIM + IHIGHF;
template <class T>
using MeshArray = FArray<T, IMESH_LO, IMESH_RHI, IMESH_LO, IMESH_ZHI>;

// Node arrays of the potential solve: 82 x 77 nodes (0:81, -5:71).
template <class T>
using PotentialArray = FArray<T, 0, IMESHRDIM + 6, IMESH_LO, IMESHZDIM + 6>;

// Species planes of the fluid module: 77 x 67 nodes (0:76, 0:66), one plane per
// species when the species index is added.
template <class T>
using NodeArray = FArray<T, 0, IMESHRDIM + 1, 0, IMESHZDIM + 1>;
template <class T>
using SpeciesNodeArray = FArray<T, 0, IMESHRDIM + 1, 0, IMESHZDIM + 1, 1, ISPECDIM>;

// The run's 32-bit copy of the species densities (cm^-3) on the nodes of the
// potential solve, one plane per species and two more for the totals. Run
// control holds it and hands it to the modules that set it.
using DensityCopyArray = FArray<float, 0, IMESHRDIM + 6, IMESH_LO, IMESHZDIM + 6, 1, ISPECDIM + 2>;

}  // namespace duvo
