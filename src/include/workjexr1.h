// State block workjexr1 of the main module (defined with the shared
// blocks in src/include/state_blocks.cpp); every slot starts at zero until
// setdefault stores the option defaults.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "common/fstring.h"
#include "jexa.h"
#include "jexbig.h"

namespace duvo {

// 32-bit real lists of the main module
struct Workjexr1 {
  // --- Species and reaction mechanism (jex.dat) ---
  FArray<float, 1, ISPECDIM> SPSCALE{};  // output scale: 1.0, or 1.0E20 for a photon species
  FArray<float, 1, ISIFTRDIM> RXNENER{};  // reaction energy (negated for a reverse reaction)
  // --- end of species and reaction mechanism ---
  FArray<float, 1, 26, 1, IREGIONDIM> XMOLE_NAM{};  // mole fraction of species i in region j
  FArray<float, 1, 5> EMAX{};
  // --- Outer loop, power bookkeeping, iteration report and sheath helper ---
  // Species densities on the nodes (cm^-3); slots ISPECDIM+1, +2 hold the
  // total and the total charged density.
  FArray<float, 0, IMESHRDIM + 6, ILOWF, IMESHZDIM + 6, 1, ISPECDIM + 2> DENS{};
  PotentialArray<float> POTEN{};  // node potential (V)
  FArray<float, 0, IMESHRDIM + IHIGHF, ILOWF, IMESHZDIM + IHIGHF> SIGMAP{};  // plasma conductivity (S/cm)
  FArray<float, 0, IMESHRDIM + IHIGHF, ILOWF, IMESHZDIM + IHIGHF, 1, 2> ETHAMP{};  // inductive field amplitude per coil set (V/cm)
  // Density statistics of the fluid module, per snapshot slot, region and
  // species: the region-average density and the local density at the node of
  // largest variation; the local fractional change there (one value).
  FArray<float, 1, 2, 1, IREGIONDIM, 1, ISPECDIM> DENAVEREG{};
  FArray<float, 1, 2, 1, IREGIONDIM, 1, ISPECDIM> DENLOCAL{};
  FArray<float, 1, IREGIONDIM, 1, ISPECDIM> FRACLOCAL{};
  // --- Electron energy module: per-cell results for the fluid model, and the
  // --- fluid and beam quantities it reads (written by those modules) ---
  FArray<float, 0, IMESHRDIM + IHIGHF, ILOWF, IMESHZDIM + IHIGHF> COLFREQ{};  // momentum-transfer collision frequency (1/s)
  // Rate of the electrons' drag on the moving neutral gas (1/s), filled by
  // the electron momentum equation while the neutral momentum equation runs.
  FArray<float, 0, IMESHRDIM + IHIGHF, ILOWF, IMESHZDIM + IHIGHF> FRQ_EN{};
  // Electron particle flux through the radial face between cells k and k+1
  // of row j (EFLUXR(k, j)) and the axial face between rows k and k+1 of
  // column i (EFLUXZ(i, k)), positive towards larger index (cm^-2 s^-1).
  FArray<float, 0, IMESHRDIM + 1, 0, IMESHZDIM + 1> EFLUXR{};
  FArray<float, 0, IMESHRDIM + 1, 0, IMESHZDIM + 1> EFLUXZ{};
};
extern Workjexr1 workjexr1;

}  // namespace duvo
