// Entry routines of the heavy-particle Monte Carlo (plasma chemistry and
// ions), sputtering and resonance-radiation transport.
#pragma once

#include "heavy_mc/chargex.h"
#include "heavy_mc/ivok.h"
#include "heavy_mc/pcmc.h"
#include "heavy_mc/profiles.h"
#include "radiation/radiation.h"

namespace duvo {

// The plasma-chemistry Monte Carlo: heavy_mc/pcmc.h, heavy_mc/chargex.h and
// heavy_mc/profiles.h.
// The ion Monte Carlo and its distribution plots: heavy_mc/ivok.h.
// Sputtering: yields at the surfaces, excitation of sputtered atoms in
// flight, the sputtered-atom Monte Carlo and the sputtered fluxes.
void yieldsub();
void inflightsub();
void sputter();
void sputter_fluxsub();
// Resonance-radiation transport: radiation/radiation.h.

}  // namespace duvo
