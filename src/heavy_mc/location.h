// Mesh location of heavy particles and their surface-hit statistics: the cell
// and the nearest node of a point, the cell of the velocity-statistics box,
// the statistics material of a wall cell, the wall test of a diagonal cell,
// the mid radius of a statistics material and the energy-angle tally DIST.
#pragma once

#include "heavy_mc/particle.h"
#include "rates/pusher.h"

namespace duvo {

// The uniform mesh as the heavy-particle routines see it: column I spans
// (I-1)*DELR to I*DELR, row J (J-1)*DELZ to J*DELZ.
struct HeavyMesh {
  double DELR{}, DELZ{};
  int IRBINS{}, IZBINS{};
  int IXZ{};  // 0 cylindrical, 1 Cartesian
};

// The mesh of the run, from the mesh reader's blocks.
HeavyMesh heavy_mesh();

struct MeshIndex {
  int I{}, J{};
};

// Material number of cell (I, J), 0 for gas: the cell map of the mesh file,
// whose cell (I, J) has the vertex (I, J) at its lower left corner (36 and 37
// for the cells a diagonal wall cuts). The vertex map would put every wall
// below or left of the gas one cell into the gas.
int cell_material(int I, int J);

// Cell containing (X, Y), clipped to the mesh.
MeshIndex matmesh(double X, double Y, const HeavyMesh& m);
// Nearest mesh node of (X, Y), clipped to the mesh.
MeshIndex nodemesh(double X, double Y, const HeavyMesh& m);

// The velocity-statistics box: lower limits, spacings and counts.
struct VelocityBoxGrid {
  double RMIN{}, ZMIN{};  // VDISRMIN_SH, VDISZMIN_SH (cm)
  double DR{}, DZ{};      // DRRPCMC_SH, DZZPCMC_SH (cm)
  int NR{}, NZ{};         // IDELR_SH, IDELZ_SH
};
// Box cell of (R, Z); an index is 0 when outside the box.
MeshIndex pcmcmesh(double R, double Z, const VelocityBoxGrid& box);

// Statistics material of cell (I, J): IHIT 1 and IMAT its position in
// CMATSTATS, or 0 and 0.
struct StatHit {
  int IHIT{}, IMAT{};
};
StatHit hitmat(int I, int J);

// Whether the point of PART at radius R lies in the solid part of cell (I, J)
// (IWALL 1, and IFLAG set to 0), or in its gas part (IWALL 0).
int check_wall(int I, int J, int& IFLAG, const PART& p, double R);

// Mid radius (cm) of the cells of statistics material IMAT.
float find_loc_surf(int IMAT);

// Adds the hit of a particle of Monte Carlo species ISPEC on statistics
// material IMAT in wall cell (I, J) to DIST (weight per cm^2 of the material's
// area); charged heavy species also to the summed slot.
void fluxstats(int I, int J, int ISPEC, int IMAT, float WEIGHT, const PART& p);

// The surface statistics step of an electron the pushers find at a wall: the
// cell of its end point, and when that cell is a statistics material its
// hit in DIST under the electron's Monte Carlo slot. The program hands it to
// the pushers at start-up (set_electron_wall_stats).
void electron_wall_stats(const ElectronWallHit& hit);

// Clears DIST of Monte Carlo species slot `slot` (every energy, angle, side
// and statistics material); a slot outside the table is left alone. Handed
// to the pushers with electron_wall_stats (set_electron_wall_stats).
void clear_electron_wall_stats(int slot);

}  // namespace duvo
