// State block workjexr4 of the main module (defined with the shared
// blocks in src/include/state_blocks.cpp); every slot starts at zero until
// setdefault stores the option defaults.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "common/fstring.h"
#include "jexa.h"
#include "jexbig.h"

namespace duvo {

// 32-bit real options
struct Workjexr4 {
  float XIMINS{};
  float FACANOM{};
  float TMFACTOR{};
  float FSBACK_STOCH{};
  float FSBACK_JEVOK{};
  float TE{};
  float XNEINIT{};
  FArray<float, 1, IREGIONDIM> XNEINITR{};  // initial charged density of each region (0: XNEINIT)
  FArray<float, 1, 10> XNEINIT_RZ{};
  float RADIUS{};
  float HEIGHT{};
  float RADIUST{};
  float HEIGHTT{};
  float RPLOTLOC_MOVIE{};
  float XMAGFALL{};
  float BXVOK{};
  float BYVOK{};
  float BZVOK{};
  float BRVOK{};
  float BTHVOK{};
  float XMAGPER{};
  float COLFREQMAX{};
  float TEND{};
  float DTREPORT{};
  float TSTOPR{};
  float TSORT{};
  float TENDITER{};
  float DTMINABS{};
  float FSBACK{};
  float EBCUTOFF{};
  float EBENGSEC{};
  float ALPHASOR{};
  float CONDMETAL{};
  float ALPHAAMBI{};
  float FREQMW{};
  float PERCENTC{};
  // --- Outer loop, power bookkeeping, iteration report and sheath helper ---
  float PJEKIN{};  // collisional power of the fluid module (W)
  float PJEKINT{};  // total power of the fluid module (W)
  float PGENTOT{};  // summed generator power of the metals (W)
  float FRACSTOCH{};  // collisionless share of the inductive power
};
extern Workjexr4 workjexr4;

}  // namespace duvo
