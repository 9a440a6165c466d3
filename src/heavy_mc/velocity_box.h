// The velocity-statistics box of the plasma-chemistry Monte Carlo: a
// rectangle of the mesh divided into box columns and rows, in which every
// time step of a heavy particle adds its weight times the step length to
// energy-angle and speed-angle tallies (and, with phase resolution, per RF
// phase), written to velocity.prof at the end of each run.
#pragma once

#include <cstdint>
#include <vector>

#include "common/farray.h"
#include "heavy_mc/location.h"
#include "heavy_mc/particle.h"
#include "jexbig.h"

namespace duvo {

// Largest box and tallies: box columns, box rows, angle bins on each side of
// the centre bin, energy and speed bins, RF phase bins.
inline constexpr int IDELRDIM_SH = 5;
inline constexpr int IDELZDIM_SH = 16;
inline constexpr int IANG_DIM_SH = 30;
inline constexpr int IEBINDIM_SH = 300;
inline constexpr int IVBINDIM_SH = 300;
inline constexpr int IPHASEDIM_SH = 8;

// The fitted box and its tallies. The tallies are sized to the counts in use
// at the start of each run.
struct VelocityBox {
  // Mesh columns and rows covered, and the numbers of box columns and rows.
  std::int32_t IVDISRMAX_SH{}, IVDISRMIN_SH{}, IVDISZMAX_SH{}, IVDISZMIN_SH{};
  std::int32_t IDELR_SH{}, IDELZ_SH{};
  // Bin widths: energy (eV), speed (cm/s), angle (degrees), phase (rad).
  float DE_SH{}, DV_SH{}, DANG_SH{}, DPH_SH{};
  float RADDEG{57.29578f};
  // 1 for a plasma cell inside the box.
  FArray<std::int32_t, 1, IMESHRDIM, 1, IMESHZDIM> IVELOMASK{};
  // Counts of the tallies: box columns and rows, energy and speed bins,
  // angle bins per side, phase bins, species.
  int NR{}, NZ{}, NE{}, NV{}, NA{}, NP{}, NS{};
  std::vector<float> EDIST_SH, EPHDIST_SH, VDIST_SH, VPHDIST_SH;

  // Tallies by (box column, box row, bin, signed angle bin, species) and
  // (box row, bin, signed angle bin, phase, species), first index fastest.
  float& edist(int ir, int iz, int ie, int k, int j) { return EDIST_SH[cell(ir, iz, ie, k, j, NE)]; }
  float& vdist(int ir, int iz, int iv, int k, int j) { return VDIST_SH[cell(ir, iz, iv, k, j, NV)]; }
  float& ephdist(int iz, int ie, int k, int p, int j) { return EPHDIST_SH[phase(iz, ie, k, p, j, NE)]; }
  float& vphdist(int iz, int iv, int k, int p, int j) { return VPHDIST_SH[phase(iz, iv, k, p, j, NV)]; }
  std::size_t cell(int ir, int iz, int b, int k, int j, int nb) const {
    return static_cast<std::size_t>(ir - 1) +
           static_cast<std::size_t>(NR) *
               (iz - 1 + static_cast<std::size_t>(NZ) *
                             (b - 1 + static_cast<std::size_t>(nb) * (k + NA + static_cast<std::size_t>(2 * NA + 1) * (j - 1))));
  }
  std::size_t phase(int iz, int b, int k, int p, int j, int nb) const {
    return static_cast<std::size_t>(iz - 1) +
           static_cast<std::size_t>(NZ) *
               (b - 1 + static_cast<std::size_t>(nb) *
                            (k + NA + static_cast<std::size_t>(2 * NA + 1) * (p - 1 + static_cast<std::size_t>(NP) * (j - 1))));
  }
  // The grid pcmcmesh locates a point in.
  VelocityBoxGrid grid() const;
};

VelocityBox& velocity_box();

// Fits the box options to the mesh, derives the box indices and counts, and
// stops the run (status 1) after reporting every inconsistent option.
void check_pcmcvelo();

// Clears and sizes the tallies, sets the bin widths and marks the box cells.
void valint_pcmcvelo();

// Adds one step of a particle of Monte Carlo species J in box cell (IR, IZ):
// time T, squared speed V2, energy E (eV), weight WEIGHT, step length DT.
void pcmcvelo(int IR, int IZ, const PART& p, double T, double V2, double E, float WEIGHT, double DT, int J);

// Writes velocity.prof (created by the first call of a run, rewritten by the
// later ones) and its notice on the report.
void writevelocity();

}  // namespace duvo
