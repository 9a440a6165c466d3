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
  // Custom electrode waveforms 1 to 4: the times (s) of up to 10 points,
  // -1.0 until the kinetics set-up builds them, and the voltages (multiples
  // of VRFM).
  FArray<double, 1, 10, 1, 4> TWAVE{};
  FArray<double, 1, 10, 1, 4> VWAVE{};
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
  // --- Outer loop, power bookkeeping, iteration report and sheath helper ---
  FArray<double, 1, 16> VDCBIAS{};  // dc bias of each bias number (V)
  FArray<double, 1, 16> QBIAS{};  // blocking-capacitor charge of each bias number
  // --- Fluid time loop: weight of each bias number (1/NBIAS) ---
  FArray<double, 1, 16> WBIAS{};

  // --- Blocking capacitors (written by bc; set to 1/NCAP by the fluid time
  // --- loop in the first iteration) ---
  FArray<double, 1, 16> FRETURN{};  // share of the return electrodes' charge of each capacitor
  // --- end of the blocking capacitors ---
};
extern Workjexd2 workjexd2;

}  // namespace duvo
