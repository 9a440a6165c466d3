// Reader of the mesh file zoneplan.out.
#pragma once

namespace duvo {

void readmesh();

}  // namespace duvo
