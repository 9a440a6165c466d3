// Global state read by the electron-impact cross-section functions.
#pragma once

#include <array>

#include "common/fstring.h"

namespace duvo {

// Plasma parameters that the cross-section functions read. The set-ups of the
// electron Monte Carlo and of the Boltzmann solver store DEBYE2 and TEDEB
// through set_screening_plasma() before they tabulate cross sections; nothing writes the dust values, which
// stay 0.
struct WorkDeb {
  float DEBYE2 = 0.0f;   // square of the electron Debye length, cm^2 (552000 Te/ne)
  float TEDEB = 0.0f;    // electron temperature, eV
  float PHIDUST = 0.0f;  // floating potential of a dust particle, V
  float ZDUST = 0.0f;    // charge number of a dust particle
  float RDUST = 0.0f;    // radius of a dust particle, cm
};
extern WorkDeb workdeb;

// The dust list that the dispatcher consults: up to 100 dust species names,
// one integer per name and, as a 101st integer, the number of names in use;
// the dust radius in cm. Nothing fills it, so no name ever matches.
inline constexpr int kDustNamesMax = 100;
struct WorkChar2 {
  std::array<SpeciesName, kDustNamesMax> DUSTNAMES{};
};
struct WorkAIDust {
  std::array<int, kDustNamesMax + 1> IDUST{};  // IDUST[kDustNamesMax] = number of names in use
};
struct WorkADust {
  double DUSTRADIUS = 0.0;
};
extern WorkChar2 workchar2;
extern WorkAIDust workaidust;
extern WorkADust workadust;

}  // namespace duvo
