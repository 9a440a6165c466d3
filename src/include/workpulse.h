// Source-rate snapshots of the iteration record window, for the pulsed
// plasma-chemistry Monte Carlo: the end of each recorded fluid call stores the
// net source rate that feeds each Monte Carlo species as a new snapshot.
#pragma once

#include <cstdint>

#include "jexa.h"
#include "jexbig.h"

namespace duvo {

// Snapshots kept: one per recorded iteration (ITDIM) with the pulsed
// statistics compiled in (ISIZEPARAM16), one otherwise.
inline constexpr int NPULSEDIM = sized(ISIZEPARAM16, ITDIM);

struct Workpulse {
  // Source-rate snapshot l of the plasma species that feeds Monte Carlo
  // species entry k (cm^-3 s^-1), nodes (1:76, 1:65). Only the planes of the
  // window and entries in use are ever written.
  FArray<float, 1, IMESHRDIM + 1, 1, IMESHZDIM, 1, NPULSEDIM, 1, IPCMCDIM> DXNPULSE{};
  std::int32_t NPULSE_SNAP{};  // snapshots stored
  // 1 when the fields of the record window drive the plasma-chemistry Monte
  // Carlo (set by the option check: a custom-waveform run that records).
  std::int32_t IPCMC_RECFIELDS{};
};
extern Workpulse workpulse;

}  // namespace duvo
