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

}  // namespace duvo
