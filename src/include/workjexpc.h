// State block workjexpc of the main module (defined with the shared
// blocks in src/include/state_blocks.cpp); every slot starts at zero until
// setdefault stores the option defaults.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "common/fstring.h"
#include "jexa.h"
#include "jexbig.h"

namespace duvo {

// plasma-chemistry Monte Carlo reals
struct Workjexpc {
  float DTMINPCMC{};
  float XICFACPCMC{};
  float XNCFACPCMC{};
  float EMAXIPCMC{};
  float EMAXNPCMC{};
  float THMAXIPCMC{};
  float THMAXNPCMC{};
  float DTMAXPCMC{};
  float SURFFRAC{};
  float VDIS_MAX_SH{};
  float VELO_MAX_SH{};
  float VDISRMAX_SH{};
  float VDISZMAX_SH{};
  float VDISRMIN_SH{};
  float VDISZMIN_SH{};
  float VDISANGMAX_SH{};
  float DRRPCMC_SH{};
  float DZZPCMC_SH{};
  float DTMINPCMC_SH{};
  FArray<float, 1, 4> PCMCBOXR{};
  FArray<float, 1, 4> PCMCBOXZ{};
};
extern Workjexpc workjexpc;

}  // namespace duvo
