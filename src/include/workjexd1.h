// State block workjexd1 of the main module (defined with the shared
// blocks in src/include/state_blocks.cpp); every slot starts at zero until
// setdefault stores the option defaults.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "common/fstring.h"
#include "jexbig.h"
#include "workjex_limits.h"

namespace duvo {

// 64-bit options: frequencies, voltages, temperatures
struct Workjexd1 {
  // --- Species and reaction mechanism (jex.dat) ---
  // Rate coefficients of each reaction, and of its reverse-reaction line.
  FArray<double, 1, ISIFTRDIM> RATEA{};
  FArray<double, 1, ISIFTRDIM> RATEB{};
  FArray<double, 1, ISIFTRDIM> RATEC{};
  FArray<double, 1, ISIFTRDIM> REVA{};
  FArray<double, 1, ISIFTRDIM> REVB{};
  FArray<double, 1, ISIFTRDIM> REVC{};
  // --- end of species and reaction mechanism ---
  double TGASMAX{};
  double TIONMAX{};
  double DT_TGAS{};
  double DT_TION{};
  double DT_NEUTRAL_NOPLASMA{};
  double FAC_UPWIND{};
  double FAC_DRIDIF{};
  double FREQ{};
  double FREQ_LF{};
  FArray<double, 1, 16> VRFM{};
  FArray<double, 1, 16> FREQM{};
  FArray<double, 1, 16> PHASEM{};
  FArray<double, 1, 17> VRFCOIL{};
  FArray<double, 1, 16> FREQC{};
  FArray<double, 1, 17> PHASEC{};
  double VDC_APPLIED{};
  double VDC_POWER0{};
  FArray<double, 1, 16> VRFM_2{};
  FArray<double, 1, 16> PHASEM_2{};
  FArray<double, 1, 16> FREQM_2{};
  FArray<double, 1, 16> VRFM_3{};
  FArray<double, 1, 16> PHASEM_3{};
  FArray<double, 1, 16> FREQM_3{};
  FArray<double, 1, ISPUTSPECDIM> ESPUTTER{};
  FArray<double, 1, ISPUTSPECDIM> SPUTSPECMOL{};
  FArray<double, 1, ISPUTSPECDIM> YIELD{};
  FArray<double, 1, ISPUTSPECDIM> YIELDFAC{};
  FArray<double, 1, ISPUTSPECDIM> YIELDQ{};
  FArray<double, 1, ISPUTSPECDIM> SPUTNORM{};
  FArray<double, 1, ISPUTSPECDIM> SPUTSPECZ{};
  FArray<double, 1, ISPUTSPECDIM> SPUTIONZ{};
  FArray<double, 1, ISPUTSPECDIM> SPUTEFAC{};
  double SPUTHEAT_FAC{};
  // --- Outer loop, power bookkeeping, iteration report and sheath helper ---
  FArray<double, 1, 16> PHARM_1{};  // electrode power at the first, second, third frequency (W)
  FArray<double, 1, 16> PHARM_2{};
  FArray<double, 1, 16> PHARM_3{};
  // Averaging window: running sums while a window fills, its averages once complete.
  FArray<double, 1, 16> PMETAL_AVE{};
  FArray<double, 1, 16> PHARM_1_AVE{};
  FArray<double, 1, 16> PHARM_2_AVE{};
  FArray<double, 1, 16> PHARM_3_AVE{};
  double PDC_AVE{};
};
extern Workjexd1 workjexd1;

}  // namespace duvo
