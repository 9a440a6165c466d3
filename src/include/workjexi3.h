// State block workjexi3 of the main module (defined with the shared
// blocks in src/include/state_blocks.cpp); every slot starts at zero until
// setdefault stores the option defaults.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "common/fstring.h"
#include "jexa.h"
#include "jexbig.h"

namespace duvo {

// integer lists per material and per reaction
struct Workjexi3 {
  // --- Species and reaction mechanism (jex.dat) ---
  std::int32_t IMATS{};  // number of materials of the mesh file (set by the mesh reader)
  // --- end of species and reaction mechanism ---
  FArray<std::int32_t, 1, 16> IETRODEM{};
  FArray<std::int32_t, 1, 16> IBIAS{};
  FArray<std::int32_t, 1, 16> IETRODECOIL{};
  std::int32_t IDIE{};
  FArray<std::int32_t, 1, 16> IETRODED{};
  std::int32_t IFARADAY{};
  FArray<std::int32_t, 1, 16> NCOILP{};
  FArray<std::int32_t, 1, 2000> IREACNUMB{};
  FArray<std::int32_t, 1, 2000> IREACS_TEC{};
  FArray<std::int32_t, 1, ISPUTSPECDIM> ISPUTTYPE{};
  FArray<std::int32_t, 1, ISPUTSPECDIM> ISPUTERG{};
  // --- Outer loop, power bookkeeping, iteration report and sheath helper ---
  std::int32_t ICIR_ON{};  // 1 on the iterations on which the electrode circuit model runs
  // --- mesh reader results (not options) ---
  FArray<std::int32_t, 1, IMATERIALDIM> IMATSA{};  // material number of material index k

  // --- Mesh (set by the mesh reader from zoneplan.out) ---
  MeshArray<std::int32_t> IMESHM{};  // material number of each cell, 0 = plasma
  MeshArray<std::int32_t> IMESH{};   // material number of each vertex, 0 = plasma
  // Boundary path points (l, coordinate r/z, material index k, family p).
  FArray<std::int32_t, 1, IPATHDIM, 1, 2, 0, IMATERIALDIM, 1, 4> IPFLUX{};
  FArray<std::int32_t, 0, IMATERIALDIM, 1, 4> IPATHLOCS{};  // points of (k, p)
  FArray<std::int32_t, 1, IPATHDIM, 1, 4> IPFLUXA{};        // combined path list: r, z, family p, index k
  std::int32_t IPATHLOCSA{};                                // rows used in IPFLUXA
  // The plasma-wall list: one point per vertex edge between plasma and solid,
  // point b being row b of IPFLUXA, so that the sheath, potential,
  // temperature and output code index their per-point arrays alike. Node
  // (IBNDI, IBNDJ) is the lower-index end of the edge; IBNDDIR 1: wall node
  // (i, j), plasma at (i+1, j); 2: plasma at (i, j), wall at (i+1, j); 3 and
  // 4 the same along z with (i, j+1).
  std::int32_t NBNDPT{};
  FArray<std::int32_t, 1, IPATHDIM> IBNDI{};
  FArray<std::int32_t, 1, IPATHDIM> IBNDJ{};
  FArray<std::int32_t, 1, IPATHDIM> IBNDDIR{};
  FArray<std::int32_t, 1, IMATERIALDIM> IELECTRODE{};       // electrode integer of index k
  FArray<std::int32_t, 1, 4> ICORNERS{};                    // points of each corner list
  FArray<std::int32_t, 1, 2, 1, IPATHDIM, 1, 4> ICORNER{};  // (r/z, point, kind)
  NodeArray<std::int32_t> IPATHMAP{};    // row of IPFLUXA whose edge ends at this solid vertex
  NodeArray<std::int32_t> IMATMAP{};     // its material index
  NodeArray<std::int32_t> IFAMILYMAP{};  // its family

  // --- Geometry set-up ---
  MeshArray<std::int32_t> IMESHK{};  // material index k of each cell, 0 = plasma

};
extern Workjexi3 workjexi3;

}  // namespace duvo
