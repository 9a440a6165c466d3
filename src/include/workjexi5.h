// State block workjexi5 of the main module (defined with the shared
// blocks in src/include/state_blocks.cpp); every slot starts at zero until
// setdefault stores the option defaults.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "common/fstring.h"
#include "jexa.h"
#include "jexbig.h"

namespace duvo {

// wafer materials and the flags of the prescribed flow field
struct Workjexi5 {
  // --- Species and reaction mechanism (jex.dat) ---
  FArray<std::int32_t, 1, ISPECDIM> ITRANSP{};  // integer species code of the kinetics (transport switch)
  FArray<std::int32_t, 1, ISPECDIM, 1, IMATERIALDIM> NRETURN{};  // return entries of species s on material m
  // --- end of species and reaction mechanism ---
  // --- Geometry set-up ---
  FArray<std::int32_t, 1, IMATERIALDIM> IWAFER_MATIDX{};  // material index k of wafer material w
  MeshArray<std::int32_t> IFLOWFLAG1{};                   // the two integer maps of fluidv.dat
  MeshArray<std::int32_t> IFLOWFLAG2{};
};
extern Workjexi5 workjexi5;

}  // namespace duvo
