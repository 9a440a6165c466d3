// State block workjexi1 of the main module (defined with the shared
// blocks in src/include/state_blocks.cpp); every slot starts at zero until
// setdefault stores the option defaults.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "common/fstring.h"
#include "jexa.h"
#include "jexbig.h"
#include "workjex_limits.h"

namespace duvo {

// 32-bit integer lists of the main module (per bin, per reaction)
struct Workjexi1 {
  // --- Species and reaction mechanism (jex.dat) ---
  FArray<std::int32_t, 1, ISIFTRDIM> ISPECNUM{};  // special number of each reaction (renumbered when superelastic)
  FArray<std::int32_t, 1, ISPECDIM> IHVSPEC{};  // photon species: 1 (radiation transport off), -1 (on), else 0
  FArray<std::int32_t, 1, ISIFTRDIM> IHVRXN{};  // 1 when the last name of the reaction begins with HV
  FArray<std::int32_t, 1, ISIFTRDIM> NRXREAC{};  // last filled reactant slot (1-5)
  FArray<std::int32_t, 1, ISIFTRDIM> NRXPEND{};  // last filled product slot (6-10)
  FArray<std::int32_t, 1, 10, 1, ISIFTRDIM> IRXSPEC{};  // species of slots 1-5 (reactants) and 6-10 (products)
  FArray<std::int32_t, 1, ISIFTRDIM> IDNREV{};  // reverse reactions: products minus reactants
  FArray<std::int32_t, 1, ISIFTRDIM> ISUPNUM{};  // superelastic reaction: special number of its inelastic partner
  FArray<std::int32_t, 1, ISPECDIM> ICHARGE{};  // charge number of each species
  FArray<std::int32_t, 1, ISIFTRDIM> IREVRX{};  // reaction numbers of the reverse reactions
  FArray<std::int32_t, 1, ISIFTRDIM> IHEATRX{};  // reaction numbers of the reactions with an electron heating term
  // --- end of species and reaction mechanism ---
  // --- Electron-impact process tables (electron energy module) ---
  FArray<std::int32_t, 1, 2000> IMOVIE_SPECIALNUM{};
  FArray<std::int32_t, 1, 5> IBINS{};
  FArray<std::int32_t, 1, 350> IGASH{};
  // --- Outer loop, power bookkeeping, iteration report and sheath helper ---
  std::int32_t IRBINS{};  // vertices across the plasma zone along i
  std::int32_t IZBINS{};  // vertices across the plasma zone along j
  MeshArray<std::int32_t> IPLASMA{};  // 1 where the vertex material is plasma
  MeshArray<std::int32_t> IREGION{};  // region number of each mesh position
  FArray<std::int32_t, 1, 16> IRFMETAL{};  // 1 when metal m is RF-driven
  // --- mesh reader results (not options) ---

  // --- Mesh (set by the mesh reader from zoneplan.out) ---
  MeshArray<std::int32_t> IPLASMAM{};  // 1 where the cell is plasma (IMESHM = 0)
  MeshArray<std::int32_t> IREGIONC{};  // second region map (all 1 when the regions are joined)

  // --- Geometry set-up ---
  FArray<std::int32_t, 1, kNodeListDim> INODE{};     // node list: plasma nodes, then their solid neighbours
  FArray<std::int32_t, 1, kNodeListDim> JNODE{};
  FArray<std::int32_t, 1, kFaceListDim> IFACE_R{};   // nodes whose face towards i+1 is listed
  FArray<std::int32_t, 1, kFaceListDim> JFACE_R{};
  FArray<std::int32_t, 1, kFaceListDim> IFACE_Z{};   // nodes whose face towards j+1 is listed
  FArray<std::int32_t, 1, kFaceListDim> JFACE_Z{};
  FArray<std::int32_t, 1, kFaceListDim> ICELL_F{};   // nodes with either face listed
  FArray<std::int32_t, 1, kFaceListDim> JCELL_F{};
};
extern Workjexi1 workjexi1;

}  // namespace duvo
