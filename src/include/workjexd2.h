// State block workjexd2 of the main module (defined with the shared
// blocks in src/include/state_blocks.cpp); every slot starts at zero until
// setdefault stores the option defaults.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "common/fstring.h"
#include "jexa.h"
#include "jexbig.h"

namespace duvo {

// 64-bit options: tolerances, waveforms, bias
struct Workjexd2 {
  double XMOLEF_MOMCOL{};
  double XMOLEF_TG{};
  double XDENMIN{};
  double XDENMINE{};
  FArray<double, 1, 10> TPULSE1{};
  FArray<double, 1, 10> VPULSE1{};
  FArray<double, 1, 10> TPULSE2{};
  FArray<double, 1, 10> VPULSE2{};
  FArray<double, 1, 10> TPULSE3{};
  FArray<double, 1, 10> VPULSE3{};
  FArray<double, 1, 10> TPULSE4{};
  FArray<double, 1, 10> VPULSE4{};
  FArray<double, 1, 16> TCYCLE_CUSTOM{};
  FArray<double, 1, 16> DUTY_CYCLE_CUSTOM{};
  double DTKINMAX{};
  double DTKINMIN{};
  double SORERR{};
  double FACD{};
  FArray<double, 1, 16> BIAS0{};
  double DSLUCS_TOL{};
  double AMBIERR{};
  double DTAMBIMAX{};
};
extern Workjexd2 workjexd2;

}  // namespace duvo
