// Geometry set-up after the mesh has been read and the options checked.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "jexbig.h"

namespace duvo {

void stencils_nodelist();  // node lists of the node-list stencils
void geomjex();            // cell sizes, coordinates, areas, volumes, material map, RF-driven metals
void wafer(float& TWAFER); // location of the wafer on the boundary paths
void readflow();           // prescribed flow field from fluidv.dat

// Material number of each wafer material, kept by the wafer locator.
extern FArray<std::int32_t, 1, IMATERIALDIM> KWAFERM;

// Unit of fluidv.dat while readflow reads it.
inline constexpr int kFlowFieldUnit = 50;

}  // namespace duvo
