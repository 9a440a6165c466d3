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
  // Species densities on the nodes (cm^-3); the two slots after the last
  // species hold the total and the total charged density. Read everywhere;
  // the modules that set them (the electron set-ups, the photon and
  // heavy-particle Monte Carlo, the radiation transport, the kinetics and
  // the fluid step) write through the copy run control hands to their entry
  // routine.
  DensityCopyArray DENS{};
};
extern Workjexr1 workjexr1;

}  // namespace duvo
