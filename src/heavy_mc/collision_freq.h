// Collision frequencies of the heavy Monte Carlo species at the mesh nodes
// (reaction, charge exchange, elastic scattering) with the per-species bounds
// of the null-collision sampling, and the built-in heavy-particle cross
// sections.
#pragma once

#include "common/fstring.h"
#include "jexa.h"

namespace duvo {

// Speed factor of the plasma-chemistry Monte Carlo's collision sampling for a
// species of mass M (amu): g(v0) with v0 = min(VMAX, 1/sqrt(beta)),
// beta = M 8.35e-25/(TT0 2.07e-16), g(u) = u/(beta u^2 + 1); VMAX from EMAX (eV).
struct SpeedLaw {
  double beta{}, v0{}, g0{}, vmax{};
  double g(double u) const { return u / (beta * u * u + 1.0); }
};
SpeedLaw speed_law(double M, double EMAX, double TT0);

// Fills NCOLREAC/ICOLREAC/ICOLPART, DENSTOT, RATEL, RATECX, RATES and the
// bounds for the species with FLAG(i) non-zero; MODE 1 plasma-chemistry,
// 2 ion Monte Carlo. Copies plasma values onto the wall nodes, the densities
// of run control's copy DENS among them.
void sumcolf(const int* FLAG, int MODE, DensityCopyArray& DENS);

// Frequency (1/s) of entry N of species I_S at node (I, J) with speed factor AP.
void calcolf(int I, int J, int N, int I_S, float& FREQ, float AP);

// Built-in heavy-particle cross section (cm^2) of the pair at energy E (eV), or 0.
float special_heavy_crossx(float E, const FString<10>& NAME1, const FString<10>& NAME2);

}  // namespace duvo
