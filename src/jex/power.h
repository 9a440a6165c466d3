// Power bookkeeping of one outer iteration: deposited powers, electrode
// powers by frequency, the averaging window and the adjustment of the
// electrode voltages toward the requested powers.
#pragma once

#include <cstdint>

#include "common/farray.h"

namespace duvo {

// Values the power bookkeeping keeps from one call to the next.
struct PowerKept {
  float OMEGA{};  // 2 pi times the inductive frequency
  FArray<float, 1, 16> RFPNORM_FAC{};  // latest scale factor per electrode, for the circuit legs
  FArray<float, 1, 16> FAC2BIAS{};  // latest scale factor per electrode, for the bias electrodes
  float FAC3{};  // relative tolerance of the adjustments
  std::int32_t IRFPOW_AVESTART_SAVE{};
  std::int32_t IRFPOW_AVE_SAVE{};
};
extern PowerKept power_kept;

// PAVE: total power per plasma volume (W/cm^3); PTOTAL: total power (W);
// PJEXTOT: inductive power (W); POWSTOCH, POWSTOCHT: collisionless and total
// electron Monte Carlo heating (W); PAVE1: inductive plus generator power per
// plasma volume (W/cm^3). Stops the run when a dual- or triple-frequency
// electrode lacks its distinct frequencies.
void power(float& PAVE, float& PTOTAL, float& PJEXTOT, float& POWSTOCH, float& POWSTOCHT, float& PAVE1);

// The power each metal delivers at its first, second and third driving
// frequency, from the current harmonics (PHARM_1, PHARM_2, PHARM_3).
void harmonic_powers();

}  // namespace duvo
