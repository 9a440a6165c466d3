// State block workkinrates of the heavy-species chemistry (chem), defined in
// src/chem/state_blocks.cpp.
#pragma once

#include "common/farray.h"
#include "jexa.h"
#include "jexbig.h"

namespace duvo {

// Reaction rates and species sources (written by ratesub): the charge-
// weighted ion density, the electron-ion collision frequency, the gas
// heating power of the heat-releasing reactions, the negative-ion sum of
// the limiter, the volume rate of every reaction and the net volume source
// of every species. The chemistry clears the rates at the start of a
// kinetics call (clear_reaction_rates), rebuilds the sources from nothing
// (refresh_sources) and replaces the rates by the window averages of the
// fluid call (rates_from_window_averages); the modules above it that extend
// or replace them (the heavy-particle Monte Carlo's production sources, the
// plot files' photon and beam rates) write through reaction_rate_arrays(),
// and the surface photon sources, below it, add to the sources ratesub
// hands them.
struct Workkinrates {
  NodeArray<double> DENIONQ{};  // sum over charged heavy species of |charge| density (cm^-3)
  NodeArray<float> COLEI{};     // electron-ion Coulomb collision frequency (1/s)
  NodeArray<float> POWHEAT{};   // gas heating power of the heating reactions (W/cm^3)
  NodeArray<double> NEGSUM{};   // total negative-ion density, when the limiter runs (cm^-3)
  // Volume rate of every reaction of the mechanism (cm^-3 s^-1).
  FArray<double, 0, IMESHRDIM, 1, IMESHZDIM, 1, ISIFTRDIM> RATE{};
  SpeciesNodeArray<double> SRC{};  // net volume source of each species (cm^-3 s^-1)
};
extern Workkinrates workkinrates;

}  // namespace duvo
