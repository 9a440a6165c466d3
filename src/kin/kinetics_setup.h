// The set-up routines of the kinetics module (called by valint) and the
// per-call electron quantities of the kinetics (called by kinetics).
#pragma once

#include "jexa.h"

namespace duvo {

// Plasma and material flags, plasma-neighbour counts, face flags, corners,
// the metal nodes (IMETALC).
void set_stencil();
// Whether mesh material m is a metal: listed among the deck's metals (CMETAL)
// or coils (CCOIL).
bool metal_material(int m);
// Gas feed and pump points; ICALL is valint's call count, IERR its error flag.
void set_flow(int ICALL, int& IERR);
// Initial densities of every species; the 32-bit copy DENS takes them when
// the initial conditions are to be looked at (ILOOKINIT) and is scaled with
// them for a neutral-only start.
void set_density(DensityCopyArray& DENS);
// Smooths the density of species ISP over the plasma keeping each region's inventory.
void smoothkin(int ISP);
// Radial factors, volumes, potential stencils, masks, electrodes, custom
// waveforms, the shortest chord and the boundary face list.
void set_areamesh();
// The custom waveform tables before the electrode set-up: every time -1.0
// (not set), every voltage 0.
void preset_custom_waveforms();
// Link conductivities of the potential solve.
void set_conduct();
// The transport data of transport.dat.
void set_transdata();
// Sputter locations of every sputter entry.
void findsploc();
// The dust species and its charging reactions; IERR is set when "DU" is missing.
void set_dtskin(int& IERR);
// Initial temperatures, collision diameters and ionisation potentials.
void inittemp();
void find_ionpot();
// Stops the run, naming the species, when a heavy species whose thermal
// conductivity the run will form has no ratio of specific heats.
void check_heat_capacity_ratios();
// Bias numbers, bordering faces and bounding points of metals and dielectrics.
void initbias();
// The implicit-electron index store.
void set_eimplicit();
// The starting value of the time-relaxed sheath voltage of every plasma-wall
// point: half the largest RF amplitude of the metals plus the initial Te.
void start_sheath_voltages();
// The electron temperature and collision frequency of a kinetics call, and
// their smoothing; the photon species take their densities from DENS (zero
// in both before the photon beam runs).
void tecolfhv(DensityCopyArray& DENS);
void smoothtec();

}  // namespace duvo
