// Source-rate snapshots of the iteration record window, for the pulsed
// plasma-chemistry Monte Carlo: the end of each recorded fluid call stores the
// net source rate that feeds each Monte Carlo species and sums it over the
// window (divided into the window mean at its last iteration).
#pragma once

#include <cstdint>

#include "jexa.h"

namespace duvo {

struct Workpulse {
  // Last snapshot and sum (then mean) of the source rate per Monte Carlo
  // species entry (cm^-3 s^-1), nodes (1:76, 1:65).
  FArray<double, 1, IMESHRDIM + 1, 1, IMESHZDIM, 1, IPCMCDIM> PULSESNAP{};
  FArray<double, 1, IMESHRDIM + 1, 1, IMESHZDIM, 1, IPCMCDIM> PULSESUM{};
  std::int32_t NPULSE{};  // snapshots in PULSESUM
};
extern Workpulse workpulse;

}  // namespace duvo
