// Geometry set-up after the mesh has been read and the options checked.
#pragma once

namespace duvo {

void stencils_nodelist();  // node lists of the node-list stencils
void geomjex();            // cell sizes, coordinates, areas, volumes, material map, RF-driven metals
void wafer(float& TWAFER); // location of the wafer on the boundary paths
void readflow();           // prescribed flow field from fluidv.dat

}  // namespace duvo
