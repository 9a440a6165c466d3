// Shared formulas of the cross-section functions: table interpolation, the
// high-energy fall-off and the analytic cross sections. All in 32-bit reals,
// energies in eV, cross sections in cm^2.
#pragma once

#include <algorithm>
#include <span>

namespace duvo {

// Linear interpolation of a table (energies ascending, equal neighbours
// allowed), clamped to the end values. The bracket is found by a linear
// upward search from the second point on every call (some tables are not
// monotone at their start).
float xintrp(float E, std::span<const float> EARR, std::span<const float> XARR, int N);
// Log-log interpolation with the same clamping and search; linear next to a
// zero value or at zero energy.
float xintrp_log(float E, std::span<const float> EARR, std::span<const float> XARR, int N);
// Fall-off factor [ln(E)/E] / [ln(E0)/E0] beyond the last table energy E0.
float xstrap(float E0, float E);

float vriens(float E, float EJ, float F);
float drawin_xs(float E, float ET, float F, float ALPHA, float BETA);
float general_forbidden_xs(float E, float ET, float F);
float gryzinski(float E, float EI, int N);
float born_bethe(float E, float ET, float F, float A, float B);
float fosc_function(float ACOEF, float XL, float GUPPER, float GLOWER);

// Tabata fits of the fuller nitrogen set: partial terms of the reduced
// energy X (keV above threshold) and the fitted cross sections (cm^2). The
// sigma forms take X = max(E - ETH, 1e-6) / 1000; tabata_sigma7 expects E > ETH.
float tabata_f1(float X, float C1, float C2);
float tabata_f2(float X, float C1, float C2, float C3, float C4);
float tabata_f3(float X, float C1, float C2, float C3, float C4, float C5, float C6);
float tabata_sigma1(float E, float ETH, const float (&C)[4]);
float tabata_sigma3(float E, float ETH, const float (&C)[8]);
float tabata_sigma4(float E, float ETH, const float (&C)[12]);
float tabata_sigma6(float E, float ETH, const float (&C)[10]);
float tabata_sigma7(float E, float ETH, float A1, float A2, float A3, float A4);

// Coulomb momentum-transfer cross section of a charged species; reads
// workdeb.DEBYE2.
float coulomb_momentum_xs(float E);

// A cross section C / E falling as the inverse energy (electron-ion
// recombination), held finite at E = 0 by taking E no lower than 1e-10 eV.
inline float inverse_energy_xs(float C, float E) { return C / std::max(E, 1e-10f); }
// Recombination power law A (E0 / E)^p, held finite at E = 0 in the same way.
float power_law_xs(float A, float E0, float p, float E);
// Recombination 9e-16 Te^0.11 / E cm^2 with Te = workdeb.TEDEB (eV): 0 when
// Te is not positive; E taken no lower than 1e-10 eV as above.
float te_recombination_xs(float E);

// Convenience for a whole table.
inline float xintrp(float E, std::span<const float> EARR, std::span<const float> XARR) {
  return xintrp(E, EARR, XARR, static_cast<int>(EARR.size()));
}
inline float xintrp_log(float E, std::span<const float> EARR, std::span<const float> XARR) {
  return xintrp_log(E, EARR, XARR, static_cast<int>(EARR.size()));
}

}  // namespace duvo
