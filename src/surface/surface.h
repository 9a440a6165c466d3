// Entry routines of the surface kinetics module.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/farray.h"
#include "wall_return_tables.h"

namespace duvo {

// The input file of the surface kinetics module.
inline constexpr const char* kSurfaceFile = "jex_surface.dat";
inline constexpr int kSurfaceUnit = 20;  // the unit it is read on

// Sets the defaults of the module's keys, reads the diagnostics and surface
// groups of jex_surface.dat and builds the surface path.
void diag_path();
// The surface path from the keys already read and the mesh: the faces of the
// CDIAG materials that border the plasma, chained and kept on the CSURFMAT
// materials, with the cell map, the material segments and the lists of the
// moving surfaces.
void build_surface_path();
// Reads the initial densities and the surface mechanism of jex_surface.dat,
// then excludes, maps and lays out the initial densities along the path.
void read_sf();
// The reading, checks, exclusion and mapping of read_sf on the open unit 20;
// messages go to IUNIT_SF. IWHICH_CODE is 1.
void surf_read_and_map(int& IUNIT_SF, int& IWHICH_CODE);
// Finds the polymer species and the pseudo-species, ties photon reactants to
// their flux columns and checks the partners of the special reactions;
// messages go to IUNIT_SF and an error stops the run.
void surf_find_species(int& IUNIT_SF);
// One step of the surface kinetics: sheath energies at the path points,
// point-dependent probabilities, the restart read, the integration over
// TINTERVAL, etch and deposition rates, the results table of the report and
// the sticking coefficients and return fractions handed to the wall tables
// through `wall` (every material's entries, from their values on entry).
void rerate_sf(const WallReturnTables& wall);
// The sputtered-atom flux onto each path point, per species (SPUTFLUX_SF,
// cm^-2 s^-1), for the sputtering module to fill: the surface kinetics adds
// it to the plasma fluxes of its step.
FView<double, 2> sputtered_flux_sf();
// Writes the surface kinetics results along the path to TECPLOT_SURFACE.PDT.
void diag_tec();
// A surface-only pass: every profile starts the file afresh (no appended
// zones from ISURFACE_TECSTART on).
void surface_profiles_without_appending();
// Surface fluxes of one fluid call: MODE 1 clears them at the start of the
// call, 2 adds the face fluxes of the step DTSTEP, 3 turns the sums into
// averages over TAVESUM, 4 takes the face fluxes of the last step.
void flux_sf_calc(int MODE, double DTSTEP, double TAVESUM);
// The neutral fluxes of a neutral-only cycle onto the surface-kinetics
// sites, times TFAC.
void flux_sf_calc_neutral(double TFAC);

// The face of path point n in the vertex mesh of the fluid module. The point
// is a face of the solid cell (IPATH_R, IPATH_Z), which spans the vertices
// i..i+1 and j..j+1: its wall vertex (wi, wj) is the lower-index end of
// that face, the gas vertex (gi, gj) the next vertex into the plasma, and
// the fluid module's wall flux of the face is its radial (axis 1) or axial
// (axis 2) face flux at (fi, fj), between the wall and the gas vertex; with
// the face area and the cell width across the face.
struct PathFace {
  int wi, wj;
  int gi, gj;
  int fi, fj;
  int axis;
  float area;
  float width;
};
PathFace path_face(int n);
// |F1| + |F2| of species k on face f: the fluid flux and the one-sided wall
// flux of the neutral step, whatever their direction.
double path_face_flux(const PathFace& f, int k);
// NPATH_SF within the array bounds.
int path_point_count();

// Writes (MODE 1, surface_new.res) or reads (MODE 2, surface_old.res) the
// surface restart file; any other MODE does nothing.
void surf_restart(int MODE);
// Checks surface_old.res against the current path and mechanism without
// changing the state: with IRESTART_SF 2, 3 or 4 a missing file, a missing
// record or a record of the wrong length stops the run naming the file and
// the record.
void check_surface_restart_file();
// Files the module creates new during the run (name, purpose) that are
// already in the working directory.
std::vector<std::pair<std::string, std::string>> surface_leftover_files(int LAST);

// Turns the heavy-particle Monte Carlo tallies of one wall hit into the
// energy-dependent reaction probabilities of its path point: a particle of
// plasma species KPLASMA (mass MASS_AMU) with velocity VEL (cm/s) and weight
// WEIGHT hits cell (I, J) of material code MATCODE.
void surfrxnprobs(int I, int J, int KPLASMA, char MATCODE, float WEIGHT, const double VEL[3], float MASS_AMU);

}  // namespace duvo
