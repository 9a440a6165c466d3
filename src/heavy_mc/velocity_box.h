// The velocity-statistics box of the plasma-chemistry Monte Carlo: a
// rectangle of the mesh divided into box columns and rows, in which every
// time step of a heavy particle adds its weight times the step length to
// energy-angle and speed-angle tallies (and, with phase resolution, per RF
// phase), written to velocity.prof at the end of each run.
#pragma once

#include "common/farray.h"
#include "heavy_mc/location.h"
#include "heavy_mc/particle.h"
#include "jexbig.h"
#include "workpcmc.h"

namespace duvo {

// The grid pcmcmesh locates a point in.
VelocityBoxGrid velocity_box_grid(const VelocityBox& b);

// Fits the box options to the mesh, derives the box indices and counts, and
// stops the run (status 1) after reporting every inconsistent option.
void check_pcmcvelo();

// Clears and sizes the tallies, sets the bin widths and marks the box cells.
void valint_pcmcvelo();

// Adds one step of a particle of Monte Carlo species J in box cell (IR, IZ):
// time T, squared speed V2, energy E (eV), weight WEIGHT, step length DT.
void pcmcvelo(int IR, int IZ, const PART& p, double T, double V2, double E, float WEIGHT, double DT, int J);

// Writes velocity.prof (created by the first call of a run, rewritten by the
// later ones) and its notice on the report.
void writevelocity();

}  // namespace duvo
