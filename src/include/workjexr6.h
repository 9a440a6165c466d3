// State block workjexr6 of the main module (defined with the shared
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
struct Workjexr6 {
  // --- Species and reaction mechanism (jex.dat) ---
  FArray<float, 1, ISPECDIM, 1, IMATERIALDIM> STICK{};  // sticking coefficient of species s on material m
  FArray<float, 1, ISPECDIM, 1, IMATERIALDIM, 1, IRETMAXDIM> FRACRET{};  // return fractions
  FArray<float, 1, ISPECDIM> SPMASS{};  // species mass as written in the mechanism (amu)
  // --- end of species and reaction mechanism ---
  FArray<float, 1, 16> RFPNORMA{};
  FArray<float, 1, 16> VCHANGE{};
  FArray<float, 1, 16> VCHANGE_2{};
  FArray<float, 1, 16> RFPNORMA_2{};
  FArray<float, 1, 16> VCHANGE_3{};
  FArray<float, 1, 16> RFPNORMA_3{};
  float SIGVALS{};
  // --- Outer loop, power bookkeeping, iteration report and sheath helper ---
  FArray<float, 0, 16> DELTAVRF{};  // voltage change of the latest adjustment (0: the dc electrode)
  FArray<float, 1, 16> DELTAVRF_2{};
  FArray<float, 1, 16> DELTAVRF_3{};

  // --- Geometry set-up: the real maps of fluidv.dat ---
  MeshArray<float> FLOWV1{};
  MeshArray<float> FLOWV2{};
};
extern Workjexr6 workjexr6;

}  // namespace duvo
