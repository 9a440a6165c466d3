// Reader of the mesh file zoneplan.out: loads the mesh into the main state
// blocks, checks it against the compiled limits and the deck, and derives the
// plasma masks, region maps, combined path list, corner lists and path maps.
#pragma once

namespace duvo {

// Unit on which the mesh file is read (open only inside readmesh).
inline constexpr int kMeshFileUnit = 9;

void readmesh();

// Corner lists ICORNERS/ICORNER from the vertex mesh IMESH of the plasma zone.
void find_corners();

// Boundary-path maps IPATHMAP/IMATMAP/IFAMILYMAP from the combined path list.
void create_map();

}  // namespace duvo
