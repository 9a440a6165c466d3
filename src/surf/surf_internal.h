// The routines of the surface-cell Monte Carlo model behind its two entries
// (surf.h), for the model's own files and its tests.
#pragma once

#include <string>
#include <vector>

#include "wall_return_tables.h"

namespace duvo {

inline constexpr const char* kSurfInputFile = "surf.dat";
inline constexpr const char* kSurfStateFile = "surf.pdt";
inline constexpr const char* kSurfReportFile = "surf.out";
inline constexpr const char* kSurfPlotFile = "TECPLOT2D_SURF.PDT";
inline constexpr int kSurfInputUnit = 21;
inline constexpr int kSurfStateUnit = 171;
inline constexpr int kSurfReportUnit = 172;
inline constexpr int kSurfPlotUnit = 173;

// A history is cut after this many flight steps (a particle flying parallel
// to the surface would otherwise never end).
inline constexpr long kSurfStepBound = 2000000;

// Sets the options of DATAIN_SURF to their defaults, reads the group and the
// sections of surf.dat, and checks the options.
void read_surf_input();
// Reads the mesh, reaction and initial-coverage sections of surf.dat from
// its lines (line n of the file is lines[n - 1]).
void read_sdata(const std::vector<std::string>& lines);

// Once per run, after the input: the reaction index, the sample point, the
// random streams, the species mapping, the geometry, the initial coverages
// and, on a restart, the coverages of surf.pdt.
void valint_surf();
// The number of wafer points the model can see (at most the plasma's 76).
int wafer_point_count();
// The parts of valint_surf, in its order.
void index_surface_reactions();
void place_sample_point();
void seed_surface_streams();
void map_surface_species();
void set_surface_geometry();
void set_initial_coverages();
void read_surface_state();
// Every call: the fluxes, densities, weights and free paths at the sample
// radius, and cleared tallies.
void setup();

// setup, then NPART histories.
void surftrack();
// NPART histories on the prepared fields.
void run_histories();
void new_particle();
void move();
void collided();
void escaped();

// Return fractions and sticking coefficients into the plasma's wall tables
// of the wafer materials.
void update_stick(const WallReturnTables& wall);
// surf.pdt (whole) and one block of surf.out (appended).
void writesurf();
// The lines of surf.pdt for the present state.
std::vector<std::string> surface_state_lines(int iter);


}  // namespace duvo
