// Entry routines of the heavy-particle Monte Carlo (plasma chemistry and
// ions), sputtering and resonance-radiation transport, as the kinetics and
// the run control call them.
#pragma once

#include "heavy_mc/chargex.h"
#include "heavy_mc/ivok.h"
#include "heavy_mc/pcmc.h"
#include "heavy_mc/profiles.h"
#include "radiation/radiation.h"
#include "sputter/sputter.h"
