// Entry routines of the heavy-particle Monte Carlo (plasma chemistry and
// ions), sputtering (sputter/sputter.h) and resonance-radiation transport.
#pragma once

#include "heavy_mc/chargex.h"
#include "heavy_mc/pcmc.h"
#include "heavy_mc/profiles.h"
#include "sputter/sputter.h"

namespace duvo {

// The plasma-chemistry Monte Carlo: heavy_mc/pcmc.h, heavy_mc/chargex.h and
// heavy_mc/profiles.h.
// Ion Monte Carlo transport of one iteration and its distribution plots.
void ivok_transport();
void plot_ivok_distributions();
// Resonance-radiation transport of one iteration.
void radiation_trapping();

}  // namespace duvo
