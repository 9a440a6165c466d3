// State blocks of the heavy-particle Monte Carlo: the surface energy-angle
// distribution and its bin widths, the species and charge-exchange tables of
// the plasma-chemistry Monte Carlo, the per-node collision frequencies, the
// exothermic-channel tables of the launch and the kept words of the
// collision kinematics.
//
// One plain struct per block and one global instance named after it, defined
// once (src/heavy_mc/state_blocks.cpp; src/include/pcmc_blocks.cpp for the
// links a module below reads). Every member starts at zero.
#pragma once

#include <cstdint>
#include <cstddef>
#include <vector>

#include "common/farray.h"
#include "jexa.h"
#include "jexbig.h"
#include "workkin.h"

namespace duvo {

// Channels of the exothermic production of one species at one cell: one per
// product slot of every reaction.
inline constexpr int IEXOCHANDIM = 5 * ISIFTRDIM;

// Surface statistics, species links and charge-exchange tables.
struct Workpcmc {
  // DIST(e, a, side, slot, m): particle weight per cm^2 of statistics-material
  // area; slot IPCMCSPEC+1 sums the charged Monte Carlo species.
  FArray<float, 1, IEPCMCDIM, 1, ITHPCMCDIM, 1, 2, 1, IPCMCDIM + 1, 1, IMATSTATSDIM> DIST{};
  float DE_ION{};    // energy-bin width of charged species (eV)
  float DE_NEUT{};   // energy-bin width of neutral species (eV)
  float DTH_ION{};   // angle-bin width of charged species (rad)
  float DTH_NEUT{};  // angle-bin width of neutral species (rad)
  // Monte Carlo position of each mechanism species (slot NSPEC+1: the
  // radiating pseudo-species) and the heavy-species flags passed to sumcolf.
  FArray<std::int32_t, 1, ISPECDIM + 1> ISPEC_PCMC{};
  FArray<std::int32_t, 1, ISPECDIM + 1> IPCMC_HEAVY{};
  std::int32_t NPCMC_CALLS{};  // set-ups since the last reset of the averaging
  std::int32_t NPCMC_AVE{};    // runs accumulated in DIST
  // Charge transfer: 1 when reaction k is a charge transfer of Monte Carlo
  // species j; the partner of j (> 0 its Monte Carlo position, < 0 minus its
  // mechanism index, 0 none).
  FArray<std::int32_t, 1, ISIFTRDIM, 1, IPCMCDIM> IPCMC_CXREAC{};
  FArray<std::int32_t, 1, IPCMCDIM> IPCMC_CXPART{};
  std::int32_t IPRODFIRST{};  // slot of the first product of a reaction record (6)
};
extern Workpcmc workpcmc;

// Collision frequencies of the heavy species at the nodes, rebuilt by sumcolf
// before every run.
struct Workpcmcfreq {
  FArray<std::int32_t, 1, ISPECDIM> NCOLREAC{};
  FArray<std::int32_t, 1, ISIFTRDIM, 1, ISPECDIM> ICOLREAC{};
  FArray<std::int32_t, 1, ISIFTRDIM, 1, ISPECDIM> ICOLPART{};
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> DENSTOT{};
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM, 1, ISPECDIM> RATEL{};   // reaction frequency, charge exchange included (1/s)
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM, 1, ISPECDIM> RATECX{};  // its charge-exchange part (1/s)
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM, 1, ISPECDIM> RATES{};   // elastic-scattering frequency (1/s)
  FArray<float, 1, ISPECDIM> COLFMAX{};
  FArray<float, 1, ISPECDIM> COLFMIN{};
  FArray<float, 1, ISPECDIM> TAUCOL{};
  FArray<float, 1, ISPECDIM> TAUMIN{};
};
extern Workpcmcfreq workpcmcfreq;

// Launch and collision kinematics: the exothermic-product tables and the
// words kept between calls.
struct Workpcmckin {
  FArray<float, 1, ISIFTRDIM, 1, ISPECDIM> EXOFAC{};  // share of reaction k's energy given to product i
  FArray<float, 0, IEXOCHANDIM> EXOCUM{};             // cumulative channel probabilities at the current cell
  FArray<float, 1, IEXOCHANDIM> EXOENG{};
  FArray<float, 1, IEXOCHANDIM> EXOSHARE{};
  double ALPHA_SCATTER{};      // ((A - 1)/(A + 1))^2 of the last scatter
  std::int32_t IWARNING{};     // failed collision3d calls of this run
  double XNSCATB{};            // exponent of the last scatter_part call
};
extern Workpcmckin workpcmckin;

// Largest box and tallies: box columns, box rows, angle bins on each side of
// the centre bin, energy and speed bins, RF phase bins.
inline constexpr int IDELRDIM_SH = 5;
inline constexpr int IDELZDIM_SH = 16;
inline constexpr int IANG_DIM_SH = 30;
inline constexpr int IEBINDIM_SH = 300;
inline constexpr int IVBINDIM_SH = 300;
inline constexpr int IPHASEDIM_SH = 8;

// The velocity-statistics box of the plasma-chemistry Monte Carlo: the box
// fitted to the mesh and its tallies, sized to the counts in use at the start
// of each run. Its instance lives with the box (src/heavy_mc/velocity_box.cpp).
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
};

extern VelocityBox workpcmcvelo;

// Surface-hit tallies of the Monte Carlo for the sputter yields, per sputter
// face and species: weight x energy, weight, weight x yield, weight of the
// yield hits; cleared at the start of a run that keeps new ones. The
// sputtering module turns them into the faces' ion energies and yields.
struct Worksputhits {
  FArray<float, 1, ISPUTLOCSDIM, 1, ISPECDIM> SPUTESUM{};
  FArray<float, 1, ISPUTLOCSDIM, 1, ISPECDIM> SPUTECNT{};
  FArray<float, 1, ISPUTLOCSDIM, 1, ISPECDIM> SPUTYSUM{};
  FArray<float, 1, ISPUTLOCSDIM, 1, ISPECDIM> SPUTYCNT{};
  FArray<std::int32_t, 1, ISPUTSPECDIM> SPUTHITPAIR{};  // 1 once the Monte Carlo hit the pair's target
};
extern Worksputhits worksputhits;

// Links of the Monte Carlo to the mesh and the mechanism, and the resonant
// charge-exchange records of each species (ch_x_rec): their count, and the
// partner species and the reaction of record n.
struct Workpcmci1 {
  FArray<std::int32_t, 1, ISPECDIM> NCXSPEC{};
  FArray<std::int32_t, 1, ISPECDIM, 1, ISIFTRDIM> ICXSPEC_PART{};
  FArray<std::int32_t, 1, ISPECDIM, 1, ISIFTRDIM> ICXSPEC_REAC{};
  FArray<std::int32_t, 1, IMATSTATSDIM> ISTATMAT{};  // material index of each statistics material (0: none)
  FArray<std::int32_t, 1, IPCMCDIM> PCMCMAP{};       // plasma species of each Monte Carlo species
};
extern Workpcmci1 workpcmci1;

}  // namespace duvo
