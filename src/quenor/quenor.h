// Entry routines of the electron Boltzmann equation and rate tables.
#pragma once

#include <string_view>
#include <vector>

#include "jexa.h"

namespace duvo {

inline constexpr std::string_view kBoltzRatesFile = "boltz.rates";
inline constexpr std::string_view kVokReportFile = "VOK.OUT";
inline constexpr std::string_view kVokPlotFile = "VOK.PDT";

// Two-term electron energy distribution for each case of DATAIN_BOLTZCODE in
// every region; builds the electron rate tables and, when due, writes them to
// boltz.rates. DENS is run control's density copy, which the set-up fills
// with the initial profiles and the totals (valint_boltz).
void boltzcode(DensityCopyArray& DENS);
// Electron rates and transport coefficients of the fluid electrons from the
// tables: per cell temperature, collision frequency, conductivity and the
// rate of every table-driven reaction; the elastic gas heating. DENS as for
// boltzcode.
void quenor(DensityCopyArray& DENS);

// The files that the Boltzmann path of a run of iterations 1..LAST creates
// new (given the options as the deck left them), for the start-up check of
// files left by an earlier run.
std::vector<std::string_view> boltzmann_files_created(int LAST);

}  // namespace duvo
