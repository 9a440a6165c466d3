// Mesh location and the surface energy-angle tally of heavy particles. Index
// computations multiply the coordinate by 0.999999 (single precision) before
// truncation, so that a point on the far face of the last cell stays in it.
// The heavy-particle cell (I, J) spans the vertices (I, J) to (I+1, J+1): its
// material is the mesh file's cell map IMESHM(I, J), 0 for gas.
#include "heavy_mc/location.h"

#include <algorithm>
#include <cmath>

#include "heavy_mc/pcmc.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr6.h"
#include "workkin.h"
#include "workpcmc.h"
#include "workservices.h"

namespace duvo {

namespace {

constexpr double kEdge = static_cast<double>(0.999999f);

int clip(int v, int hi) { return std::clamp(v, 1, std::max(hi, 1)); }

// Material number that statistics material m has in the cell map (-1 when its
// letter matched no material, so that it matches no cell).
int stat_material_number(int m) {
  const int k = workpcmci1.ISTATMAT(m);
  return k >= 1 ? workjexi3.IMATSA(k) : -1;
}

}  // namespace

HeavyMesh heavy_mesh() {
  return HeavyMesh{workjexr2.DR, workjexr2.DZ, workjexi1.IRBINS, workjexi1.IZBINS, workjexi2.IXZ};
}

MeshIndex matmesh(double X, double Y, const HeavyMesh& m) {
  return {clip(static_cast<int>(kEdge * X / m.DELR) + 1, m.IRBINS),
          clip(static_cast<int>(kEdge * Y / m.DELZ) + 1, m.IZBINS)};
}

MeshIndex nodemesh(double X, double Y, const HeavyMesh& m) {
  return {clip(static_cast<int>(kEdge * X / m.DELR + 0.5) + 1, m.IRBINS),
          clip(static_cast<int>(kEdge * Y / m.DELZ + 0.5) + 1, m.IZBINS)};
}

MeshIndex pcmcmesh(double R, double Z, const VelocityBoxGrid& box) {
  // A point far outside gives a quotient beyond the integer range: test it
  // before truncating.
  auto index = [](double q, int n) {
    if (!(q > -1.0) || q >= n) return 0;
    const int k = static_cast<int>(q) + 1;
    return (k < 1 || k > n) ? 0 : k;
  };
  return {index(kEdge * (R - box.RMIN) / box.DR + 0.5, box.NR), index(kEdge * (Z - box.ZMIN) / box.DZ + 0.5, box.NZ)};
}

int cell_material(int I, int J) { return workjexi3.IMESHM(I, J); }

StatHit hitmat(int I, int J) {
  const int c = cell_material(I, J);
  for (int m = 1; m <= std::min<int>(workjexi2.IMATSTATS, IMATSTATSDIM); ++m)
    if (c == stat_material_number(m)) return {1, m};
  return {0, 0};
}

int check_wall(int I, int J, int& IFLAG, const PART& p, double R) {
  const int c = cell_material(I, J);
  if (c == 0) return 0;
  if (c == 36 || c == 37) {
    const double DR = workjexr2.DR, DZ = workjexr2.DZ;
    const double RF = (I - 1) * DR;
    const double zw = c == 36 ? (J - 1) * DZ + (R - RF) * DZ / DR : J * DZ - (R - RF) * DZ / DR;
    const bool left_plasma = cell_material(I - 1, J) == 0;
    const bool outside = left_plasma ? p.z <= 1.00001 * zw : p.z >= 0.99999 * zw;
    if (outside) return 0;
  }
  IFLAG = 0;
  return 1;
}

float find_loc_surf(int IMAT) {
  const float RADIUST = workjexr4.RADIUST;
  const double DR = workjexr2.DR;
  const int target = stat_material_number(IMAT);
  float rmin = RADIUST, rmax = 0.0f;
  bool any = false;
  for (int I = 1; I <= workjexi1.IRBINS; ++I)
    for (int J = 1; J <= workjexi1.IZBINS; ++J)
      if (cell_material(I, J) == target) {
        rmin = std::min(rmin, static_cast<float>((I - 1) * DR));
        rmax = std::max(rmax, static_cast<float>(I * DR));
        any = true;
      }
  return any ? (rmin + rmax) * 0.5f : RADIUST / 2.0f;
}

void fluxstats(int I, int J, int ISPEC, int IMAT, float WEIGHT, const PART& p) {
  const Workjexi2& i2 = workjexi2;
  Workpcmc& pc = workpcmc;
  const int i = workpcmci1.PCMCMAP(ISPEC);
  if (i < 1) return;
  const bool charged = workjexi1.ICHARGE(i) != 0;
  const float v2 = static_cast<float>(p.vx * p.vx + p.vy * p.vy + p.vz * p.vz);
  const float E = 5.22e-13f * workjexr6.SPMASS(i) * v2;
  const float dE = charged ? pc.DE_ION : pc.DE_NEUT;
  const int IE = static_cast<int>(0.999999f * E / dE) + 1;
  if (!(dE > 0.0f) || IE < 1 || IE > i2.IEBINSPCMC) return;

  // The face: the first plasma neighbour, in the order -r, +r, -z, +z.
  const int IRB = workjexi1.IRBINS, IZB = workjexi1.IZBINS;
  const MeshIndex nb[4] = {{clip(I - 1, IRB), J}, {clip(I + 1, IRB), J}, {I, clip(J - 1, IZB)}, {I, clip(J + 1, IZB)}};
  int face = 0;
  for (int f = 0; f < 4 && face == 0; ++f)
    if (cell_material(nb[f].I, nb[f].J) == 0) face = f + 1;
  if (face == 0) return;

  const float vr = i2.IXZ == 1 ? static_cast<float>(std::abs(p.vx)) : static_cast<float>(std::sqrt(p.vx * p.vx + p.vy * p.vy));
  const float vz = static_cast<float>(p.vz);
  const float v = std::sqrt(vr * vr + vz * vz);
  if (!(v > 0.0f)) return;
  float theta;
  int side;
  if (face >= 3) {
    theta = std::asin(std::min(vr / v, 1.0f));
    if (i2.IXZ == 0) {
      const double pi = 3.141592653589793;
      double psi = std::fmod(pi / 2.0 - std::atan2(p.y, p.x) + std::atan2(p.vy, p.vx), 2.0 * pi);
      if (psi < 0.0) psi += 2.0 * pi;
      side = (psi >= 0.0 && psi <= pi) ? 1 : 2;
    } else {
      side = p.vx <= 0.0 ? 1 : 2;
    }
  } else {
    theta = std::asin(std::clamp(vz / v, -1.0f, 1.0f));
    side = p.vz <= 0.0 ? 1 : 2;
  }
  const float dth = charged ? pc.DTH_ION : pc.DTH_NEUT;
  if (!(dth > 0.0f)) return;
  const int ITH = static_cast<int>(0.999999f * std::abs(theta) / dth) + 1;
  if (ITH > i2.ITHBINSPCMC) return;

  const float w = WEIGHT / workservicesp1.AREASTAT(IMAT);
  pc.DIST(IE, ITH, side, ISPEC, IMAT) += w;
  if (charged && ISPEC != workkini2.IPCMC_E_INDEX && ISPEC != workkini2.IPCMC_EB_INDEX)
    pc.DIST(IE, ITH, side, i2.IPCMCSPEC + 1, IMAT) += w;
}

void electron_wall_stats(const ElectronWallHit& hit) {
  const PART p{hit.P[0], hit.P[1], hit.P[2], hit.P[3], hit.P[4], hit.P[5]};
  const double r = workjexi2.IXZ == 1 ? p.x : std::sqrt(p.x * p.x + p.y * p.y);
  const MeshIndex c = matmesh(r, p.z, heavy_mesh());
  const StatHit h = hitmat(c.I, c.J);
  if (h.IHIT != 0) fluxstats(c.I, c.J, hit.ISPEC, h.IMAT, hit.W, p);
}

void clear_electron_wall_stats(int slot) {
  if (slot >= 1 && slot <= IPCMCDIM + 1) clear_distribution(slot, IMATSTATSDIM, ITHPCMCDIM, IEPCMCDIM);
}

}  // namespace duvo
