// Process-wide state of the sparse and nonlinear solver library.
//
// xerblk: the control values of the error-message package (read and changed
// through j4save) and the table of distinct messages kept by xersve.
// dslblk: the known true solution that the stop test with ITOL = 11 compares
// with (empty until a caller fills it).
#pragma once

#include <array>
#include <vector>

#include "common/fstring.h"

namespace duvo {

inline constexpr int kXerTableSize = 10;  // distinct messages tabulated

struct XerBlock {
  // 1 last error number, 2 control flag, 3 first output unit (0: i1mach(4)),
  // 4 print limit per message, 5 number of units, 6..9 units 2 to 5.
  std::array<int, 9> IPARAM{0, 2, 0, 10, 1, 0, 0, 0, 0};
  std::array<FString<8>, kXerTableSize> LIBTAB{};
  std::array<FString<8>, kXerTableSize> SUBTAB{};
  std::array<FString<20>, kXerTableSize> MESTAB{};
  std::array<int, kXerTableSize> NERTAB{};
  std::array<int, kXerTableSize> LEVTAB{};
  std::array<int, kXerTableSize> KOUNT{};
  int NMSG = 0;
  int KOUNTX = 0;
};
extern XerBlock xerblk;

struct Dslblk {
  std::vector<double> SOLN;  // true solution, one value per unknown
};
extern Dslblk dslblk;

}  // namespace duvo
