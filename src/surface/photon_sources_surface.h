// Photon-driven surface reactions and the species they give back to the gas.
#pragma once

#include "common/fstring.h"
#include "jexa.h"

namespace duvo {

// The photon fluxes onto the surface path that the resonance-radiation
// transport hands over (PHOTFLUX_SF, averaged over NPHOTAVG_SF passes).
// A pass starts a new average (count 1, fluxes cleared) when `restart` or
// when none is under way, and otherwise counts one more pass into it.
void begin_surface_photon_pass(bool restart);
// Adds `flux` (cm^-2 s^-1) of the photons of transition `line` that escaped
// into wall cell (i, j) to the path point on that cell, for every surface
// photon species of that name.
void add_surface_photon_flux(const FString<10>& line, int i, int j, double flux);

// The surface step: the rates of the photon-driven surface reactions at
// every path point (RXRATE_SF; every other reaction's rate is cleared) and
// the plasma species they release (PHOTSRC_SF, cm^-2 s^-1).
void surface_photon_reactions();
// Each rate evaluation: adds the species the last surface step released,
// spread over the first plasma cell in front of each point, to the volume
// sources SRC (cm^-3 s^-1).
void add_surface_photon_sources(SpeciesNodeArray<double>& SRC);

}  // namespace duvo
