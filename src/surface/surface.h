// Entry routines of the surface kinetics module.
#pragma once

namespace duvo {

// Reads the diagnostics and surface groups of jex_surface.dat and builds the
// path of surface points.
void diag_path();
// Reads the surface reaction mechanism.
void read_sf();
// One step of the surface kinetics (coverages, sticking, return fractions).
void rerate_sf();
// Writes the surface kinetics results along the path to its Tecplot file.
void diag_tec();
// Surface fluxes of one fluid call: MODE 1 starts the call, 2 adds the step
// DTSTEP inside the averaging window of length TAVESUM, 3 turns the sums into
// averages.
void flux_sf_calc(int MODE, double DTSTEP, double TAVESUM);

}  // namespace duvo
