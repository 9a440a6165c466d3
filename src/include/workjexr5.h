// State block workjexr5 of the main module (defined with the shared
// blocks in src/include/state_blocks.cpp); every slot starts at zero until
// setdefault stores the option defaults.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "common/fstring.h"
#include "jexa.h"
#include "jexbig.h"

namespace duvo {

// 32-bit real options of the fluid and flow modules
struct Workjexr5 {
  float FRACCROSS{};
  float XMULT_CROSS{};
  FArray<float, 1, 2> XMULT_CROSS_AUX{};  // internal presets (1.0), set by setdefault
  FArray<float, 1, 2> PWRNORM{};
  FArray<float, 1, 2> CINS{};
  FArray<float, 1, 2> CINP{};
  FArray<float, 1, 2> COUT{};
  FArray<float, 1, 2> XLINS{};
  FArray<float, 1, 2> XLCONST{};
  FArray<float, 1, 2> CCONST{};
  FArray<float, 1, 2> XLOUT{};
  FArray<float, 1, 2> XK{};
  FArray<float, 1, 2> RCOIL{};
  FArray<float, 1, 2> CDIEL{};
  float RFPNORM{};
  FArray<float, 1, 2> ZGEN0{};
  FArray<float, 1, 2> RLOSS{};
  float COILPULSE_TPERIOD{};
  float COILPULSE_TSTART{};
  FArray<float, 1, 100> COILPULSE_TIME{};
  FArray<float, 1, 100> COILPULSE_TIME2{};
  FArray<float, 1, 100> COILPULSE_TIME3{};
  FArray<float, 1, 100> COILPULSE_POWER{};
  FArray<float, 1, 100> COILPULSE_POWER2{};
  FArray<float, 1, 100> COILPULSE_POWER3{};
  float COILPULSE_XNEMIN{};
  FArray<float, 1, 2> FREQRANGE{};
  float FREQCRIT{};
  float BNORM{};
  float BNORMR{};
  float BNORMZ{};
  FArray<float, 1, 5> SCCM{};
  float FLOWFAC{};
  float FACFLOW{};
  FArray<float, 1, 5> SCCMOUT{};
  float TMAT0{};
  float FRACCOUR{};
  FArray<float, 1, 25> PUMPSPEED{};
  FArray<float, 1, 5> PRESOUT{};
  float FACACCEL{};
  float XMULTDTN{};
  float RFFAC{};
  float DTPOS{};
  float TGUESS{};
  FArray<float, 1, 16> CAPMAX{};
  FArray<float, 1, 16> CAPMIN{};
  float DTPOSFIRST{};
  float DTPOSLAST{};
  float TCAP{};
  float TAUAVE{};
  float DTPOSA{};
  float TGUESSA{};
  float XNEGLIM{};
  float RFFAC_MAX{};
  // --- Outer loop, power bookkeeping, iteration report and sheath helper ---
  float XICOIL_SAVE{};  // the main program's copy of worktarselr3.XICOIL
  // --- pulse tables built by the option checks (not options) ---
  FArray<float, 1, ICOILPDIM, 1, 100> COILPULSE_TTAB{};  // pulse times of coil k, point n
  FArray<float, 1, ICOILPDIM, 1, 100> COILPULSE_PTAB{};  // pulse powers of coil k, point n
};
extern Workjexr5 workjexr5;

}  // namespace duvo
