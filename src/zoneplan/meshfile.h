// The mesh file zoneplan.out: the one description of its records, shared by
// the generator (which writes it) and the simulator's mesh reader.
//
// Records, in file order (n = number of solid materials):
//    1  1X,4I5 (read 1X,10I5)  IRMIN, IRMAX, IZMIN, IZMAX [, ISECTORS, ITHETAS]
//    2  1X,4I5 (read 1X,10I5)  +-IRBINS, IZBINS, regions - 1
//                              (IRBINS negative: no 0/1 path arrays in the blocks)
//    3  1X,39I2                n, IMATSA(1..n)
//    4  1X,79A1                CMATSA(1..n)
//    5  1X,39I2                IMESHM over the extents, r fastest
//    6  1X,39I2                IMESH
//    7  20F4.1                 EPSRM
//    8  20F4.1                 EPSR
//    9  n material blocks:     1X,4I5 IELECTRODE; 1P,5E15.3 (read 5E15.3) CONDMAT;
//                              for each family p = 1..4: [1X,119I1 0/1 array over
//                              r = 1..IRBINS, z = 1..IZBINS], 9(2I4) count,
//                              [9(2I4) the (r, z) pairs when the count is not 0]
//   10  1X,25I3                four corner records: count, then (r, z) pairs
//   11  1X,39I2                IREGION over the extents, when regions - 1 > 0
//
// A record longer than its layout continues on further lines, each starting
// the layout again (39 values per line for 1X,39I2, 18 for 9(2I4), ...).
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/farray.h"

namespace duvo::zoneplan {

using MeshPoint = std::array<int, 2>;  // (r, z)

// One boundary flux path family of one material: the points, in file order.
// The 0/1 array of the file is 1 exactly at these points of the plasma zone.
struct FluxFamily {
  std::vector<MeshPoint> points;
  FDynArray<int, 2> IFLUX;  // (1:IRBINS, 1:IZBINS) as read from a file with path
                            // arrays; the writer derives the array from points
};

// One material block (record 9).
struct MaterialBlock {
  int IELECTRODE = 0;
  float CONDMAT = 0.0f;
  std::array<FluxFamily, 4> family{};  // IFLUXRL, IFLUXRR, IFLUXZB, IFLUXZT
};

// Everything the mesh file holds.
struct MeshFile {
  int IRMIN = 0, IRMAX = 0, IZMIN = 0, IZMAX = 0;
  int ISECTORS = 0, ITHETAS = 0;  // fields 5 and 6 of record 1 (blank as written here)
  int IRBINS = 0, IZBINS = 0;     // magnitude; the sign of the file is with_flux_arrays
  bool with_flux_arrays = false;
  int extra_regions = 0;          // number of regions minus 1
  std::vector<int> IMATSA;        // material numbers (record 3)
  std::string CMATSA;             // their one-character codes (record 4)
  FDynArray<int, 2> IMESHM;       // (IRMIN:IRMAX, IZMIN:IZMAX)
  FDynArray<int, 2> IMESH;
  FDynArray<float, 2> EPSRM;
  FDynArray<float, 2> EPSR;
  std::vector<MaterialBlock> blocks;               // one per entry of IMATSA
  std::array<std::vector<MeshPoint>, 4> ICORNER{};  // the four corner lists
  FDynArray<int, 2> IREGION;                       // present when extra_regions > 0

  // Allocates the four mesh arrays (and IREGION) over the extents.
  void allocate_meshes();
};

// Writes the whole file on an open text unit.
void write_meshfile(int unit, const MeshFile& m);

// Reads record by record from an open text unit. Every short file and
// unreadable field is an InputError naming the file, the line and the
// record. The stepwise readers let a caller check counts between records;
// read_meshfile runs them all in order.
class MeshFileReader {
 public:
  MeshFileReader(int unit, std::string file_name);
  void read_extents(MeshFile& m);       // record 1
  void read_sizes(MeshFile& m);         // record 2
  void read_materials(MeshFile& m);     // records 3 and 4
  void read_meshes(MeshFile& m);        // records 5 to 8 (allocates them)
  // Record 9; count_read(k, p, n), when given, sees the point count n of
  // path family p of material k as soon as it is read, before the points.
  void read_blocks(MeshFile& m, const std::function<void(int k, int p, int n)>& count_read = nullptr);
  void read_corners(MeshFile& m);       // record 10
  void read_regions(MeshFile& m);       // record 11 (allocates IREGION)
  long line_number() const { return line_; }

  // The next line of the file; an InputError naming `what` at end of file.
  std::string next_line(std::string_view what);
  // n integers of a record whose layout holds per_line values a line.
  void read_ints(std::string_view layout, int per_line, std::span<int> out, std::string_view what);
  void read_floats(std::string_view layout, int per_line, std::span<float> out, std::string_view what);

 private:
  int unit_;
  std::string name_;
  long line_ = 0;
};

void read_meshfile(int unit, std::string_view file_name, MeshFile& m);

}  // namespace duvo::zoneplan
