// The mesh generator: turns a character map of materials (zoneplan.dat) into
// the cell mesh, the vertex mesh, regions, permittivities, boundary flux
// paths and corner lists, and writes them as the mesh file (meshfile.h).
//
// The computations (map reading, expansion, meshes, paths, corners) are
// plain procedures over one Generator struct; the terminal dialogue that
// drives them is in dialogue.cpp. Terminal output goes to standard output,
// answers come from standard input.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/farray.h"
#include "zoneplan/meshfile.h"

namespace duvo::zoneplan {

// The generator's own limits (independent of the simulator's limits of the
// same names, which the advice lines recommend values for).
inline constexpr int IMESHRDIM = 300;    // plasma columns
inline constexpr int IMESHZDIM = 250;    // plasma rows
inline constexpr int ILOWF = -40;        // lowest mesh index in r and z
inline constexpr int IHIGHF = 40;        // room right of and above the plasma zone
inline constexpr int IPATHDIM = 2000;    // points per flux path list and per corner list
inline constexpr int IMATERIALDIM = 22;  // material slots; records per material section
inline constexpr int IDEBUG1 = 1;        // print the mesh displays of the summary

inline constexpr int kMapChars = IMESHRDIM + IHIGHF + 1;         // characters read of a line (341)
inline constexpr int kMapLines = IMESHZDIM - ILOWF + IHIGHF;      // lines searched for the end line (330)
inline constexpr int kRHigh = IMESHRDIM + IHIGHF;                 // 340
inline constexpr int kZHigh = IMESHZDIM + IHIGHF;                 // 290
inline constexpr int kMaxRegions = 99;   // region numbers must fit the two-column field of the mesh file
inline constexpr int kMaxCorners = 999;  // corner counts must fit the three-column field of the mesh file

// Material code table: "0".."9" are 0..9, "A".."Z" 10..35, "/" 36, "\" 37.
inline constexpr std::string_view CMESHVAR = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ/\\";
// The material number of a map character, or -1 when it is not in the table.
int material_number(char c);
// The character of a material number 0..37 ("?" outside the table).
char material_char(int m);

// Unit numbers of the generator's files.
inline constexpr int kMapUnit = 10;     // zoneplan.dat
inline constexpr int kMeshUnit = 11;    // zoneplan.out
inline constexpr int kRepairUnit = 12;  // repair.dat

struct Generator {
  Generator();

  // Raw map (1:340, 0:330): IMESH0(I, J) is map column I of map row J.
  FDynArray<int, 2> IMESH0;
  int IRLIM = 0, IZLIM = 0;
  int IRFIRST = 0, IRLAST = 0, IZFIRST = 0, IZLAST = 0;
  int NRPLASMA = 0, NZPLASMA = 0;
  int IMULTX = 1, IMULTY = 1;

  // Material table, slots 1..NMATS in order of first appearance.
  FArray<int, 0, 100> IMATS{};
  FArray<char, 1, 100> CMATS{};
  int NMATS = 0;
  FArray<float, 0, 100> EPS{};
  FArray<int, 0, 100> IELECTRODE{};
  FArray<float, 0, 100> CONDMAT{};

  // Meshes over (ILOWF:340, ILOWF:290).
  FDynArray<int, 2> IMESHM;
  FDynArray<int, 2> IMESH;
  FDynArray<float, 2> EPSRM;
  FDynArray<float, 2> EPSR;
  FDynArray<int, 2> IREGION;
  int IRMIN = 0, IRMAX = 0, IZMIN = 0, IZMAX = 0;
  int IRBINS = 0, IZBINS = 0;

  // Regions.
  int NREGION = 1;
  FArray<char, 1, 100> CREGION{};

  // Flux paths by material slot k (0..IMATERIALDIM) and family p (0..3 for
  // IFLUXRL, IFLUXRR, IFLUXZB, IFLUXZT); corner lists by kind (0..3).
  std::array<std::array<std::vector<MeshPoint>, 4>, IMATERIALDIM + 1> IPFLUX{};
  std::array<std::vector<MeshPoint>, 4> ICORNER{};

  int IWRITEFLUX = 0;
};

// Reads the header, the map and the three per-material sections
// from an open unit. Errors are written to the terminal as they are found;
// the run stops (error_stop) after the sections when any was found.
void read_map(Generator& g, int unit);
// Expands the map by IMULTX and IMULTY (when either exceeds 1).
void expand_map(Generator& g);
// Places the map in the cell mesh, sets the extents and writes
// the advice lines.
void place_map(Generator& g);
// Derives the vertex mesh from the cell mesh.
void build_vertex_mesh(Generator& g);
// After the dialogue: reassigns the materials CREGION(2..NREGION)
// to plasma regions.
void assign_regions(Generator& g);
// Permittivities, boundary flux paths, corners (echoed).
void fill_permittivities(Generator& g);
void find_flux_paths(Generator& g);
void find_corners(Generator& g);
// The summary and the mesh displays on the terminal.
void write_summary(const Generator& g);
// The mesh file contents.
MeshFile make_meshfile(const Generator& g);

// Hand repair (phase 5).
void write_repair_file(const Generator& g, int unit, bool unlimited_lines);
void read_repair_file(Generator& g, int unit, bool unlimited_lines, std::string_view file_name);

// The row of characters shown for a mesh row in the displays (cut at 122).
std::string display_row(const FDynArray<int, 2>& mesh, int z, int r_first, int r_last);

}  // namespace duvo::zoneplan
