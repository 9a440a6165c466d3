// State block workjexr7 of the main module (defined with the shared
// blocks in src/include/state_blocks.cpp); every slot starts at zero until
// setdefault stores the option defaults.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "common/fstring.h"
#include "jexa.h"
#include "jexbig.h"

namespace duvo {

// per-material 32-bit real lists
struct Workjexr7 {
  FArray<float, 1, 16> RELCURC{};
  FArray<float, 1, 16> XMUR{};
  FArray<float, 1, 16> EPSM{};
  FArray<float, 1, 16> CONDM{};
  FArray<float, 1, 16> RMAGM{};
  FArray<float, 1, 16> TMAT{};
  FArray<float, 1, 16> TCMAT{};

  // --- Mesh (set by the mesh reader from zoneplan.out) ---
  MeshArray<float> EPSRM{};                 // relative permittivity of each cell
  MeshArray<float> EPSR{};                  // relative permittivity of each vertex
  FArray<float, 0, 100> CONDMAT{};          // conductivity of material number 0..100
};
extern Workjexr7 workjexr7;

}  // namespace duvo
