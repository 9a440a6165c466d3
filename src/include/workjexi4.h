// State block workjexi4 of the main module (defined with the shared
// blocks in src/include/state_blocks.cpp); every slot starts at zero until
// setdefault stores the option defaults.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "common/fstring.h"
#include "jexa.h"
#include "jexbig.h"

namespace duvo {

// integer choices of the fluid, field and electron modules
struct Workjexi4 {
  // --- Species and reaction mechanism (jex.dat) ---
  std::int32_t NHEATFL{};  // reactions with heating terms for the fluid module (IEB_VOLSOURCE /= 1)
  // --- end of species and reaction mechanism ---
  std::int32_t ISNUM{};  // species lines of the mechanism file
  std::int32_t IVOK{};
  std::int32_t IPARALLEL_OPENMP{};
  std::int32_t IAMBI{};
  std::int32_t IAMBI1{};
  std::int32_t IFLOW{};
  std::int32_t ICONDUCTION{};
  std::int32_t INFLOW{};
  std::int32_t ICIRCUIT{};
  FArray<std::int32_t, 1, 2> IMATCH{};
  std::int32_t IRFPOW{};
  FArray<std::int32_t, 1, 2> IMATCH_TYPE{};
  std::int32_t IMATCH_POWER{};
  std::int32_t IMATCH_LOC{};
  FArray<std::int32_t, 1, 2> ISIDEPOWER{};
  std::int32_t IRFPOW_END{};
  std::int32_t IRFPOW_AVE{};
  std::int32_t IRFPOW_AVESTART{};
  FArray<std::int32_t, 1, 2> IMATCH_FREQ{};
  std::int32_t IFREQM_ITER{};
  std::int32_t IPRESSTYPE{};
  std::int32_t IWSPECTRUM{};
  std::int32_t IRECFIELDS{};
  std::int32_t IMOVIE{};
  std::int32_t IMOVIE_FRAMES{};
  std::int32_t IACCTYPE{};
  std::int32_t IACCEL{};
  std::int32_t IACCELN{};
  std::int32_t ICYCLEFAC{};
  std::int32_t ITMAX{};
  std::int32_t IACCEL_START{};
  std::int32_t IACCELN_START{};
  std::int32_t INOACCEL{};
  std::int32_t IRESSHEATH{};
  std::int32_t IAVETE{};
  std::int32_t ITAVEK{};
  std::int32_t ICHECKFAC{};
  std::int32_t IMESHLIMIT{};
  std::int32_t NUMGUESS{};
  std::int32_t IDISPCUR{};
  std::int32_t ITAFI{};
  std::int32_t IEIMPLICIT{};
  std::int32_t IPOISSON_SPARSE{};
  std::int32_t IPOISSON_SPARSE_TYPE{};
  std::int32_t ISOR_MULTIGRID{};
  std::int32_t NUM_THREADS{};
  std::int32_t IPARDISO_PCGS{};
  std::int32_t NUMGUESSA{};
  std::int32_t IAMBIMAX{};
  std::int32_t IAMBISHEATH{};
  // --- kinetics: options in force this iteration, and the set-up's tables ---
  // Species number of return product j of species s on material m (0: none).
  FArray<std::int32_t, 1, ISPECDIM, 1, IMATERIALDIM, 1, IRETMAXDIM> IRETURN{};
  // --- Outer loop, power bookkeeping, iteration report and sheath helper ---
  std::int32_t IRFPOW_COUNT{};  // iterations summed into the averaging window so far
  std::int32_t IRFPOW_READY{};  // 1 while a complete window average is available
  std::int32_t IRFPOW_ADJUSTED{};  // 1 when this iteration adjusted the electrode voltages

  // --- Geometry set-up ---
  std::int32_t NWAFER_PTS{};  // path rows on top of the wafer
};
extern Workjexi4 workjexi4;

}  // namespace duvo
