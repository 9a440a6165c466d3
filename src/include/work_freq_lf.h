// Low-frequency cycle of a dual-frequency run: the fluid module samples the
// field of every phase bin of the low-frequency period and sums the species
// sources over it, for the plasma-chemistry Monte Carlo. The bins are
// compiled in full only with the low-frequency size switch on.
#pragma once

#include <cstdint>

#include "jexa.h"

namespace duvo {

inline constexpr int ILFBINDIM = ISIZEPARAM22 == 1 ? ITDIM_LF : 1;

// Phase-resolved fields and source sums of the low-frequency cycle.
struct Work_freq_lf {
  // Er and Ez (V/cm) of every node at the last entry of each phase bin.
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM, 1, ILFBINDIM> ERLF{};
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM, 1, ILFBINDIM> EZLF{};
  // Net source rate of every species times the step, summed over the
  // sampled time TLFSUM (cm^-3).
  FArray<double, 1, IMESHRDIM, 1, IMESHZDIM, 1, ISPECDIM> SRCLF{};
};
extern Work_freq_lf work_freq_lf;

struct Work_freq_lf_dp {
  double DTLFPHASE{};  // length of one phase bin (s)
  double TLFNEXT{};    // time at which the next bin begins (s)
  double TLFSUM{};     // time sampled so far (s)
  double TLFSTART{};   // time from which the cycle is sampled (s)
};
extern Work_freq_lf_dp work_freq_lf_dp;

struct Work_freq_lf_int {
  std::int32_t ILFPHASE{};  // current phase bin
  std::int32_t ILFON{};     // 1 once sampling has begun
};
extern Work_freq_lf_int work_freq_lf_int;

}  // namespace duvo
