// Output writers.
#pragma once

#include <cstdint>
#include <vector>

#include "jexa.h"

namespace duvo {

// Writes the two-dimensional result file jex.pdt on unit 70 (open, rewound).
void write70(int IWSOURCE);
// MODE 1 appends one movie frame; IFRAME returns the running frame number.
void writemovie(int MODE, int& IFRAME);
// (998, 1): appends the iteration's one-dimensional profiles to unit 998.
void write1d(int IUNIT, int MODE);
// Rebuilds the one-dimensional movie file from the scratch file.
void write1d_movie(int IUNIT_IN, int IUNIT_OUT);
// The run's mesh extent, size and material map, and the vertex counts of its
// plasma zone, which the conversion reads back from the result file's
// preamble.
struct PlotMeshView {
  std::int32_t& IRMIN;
  std::int32_t& IRMAX;
  std::int32_t& IZMIN;
  std::int32_t& IZMAX;
  float& RADIUS;
  float& HEIGHT;
  MeshArray<std::int32_t>& IMESHM;
  std::int32_t& IRBINS;
  std::int32_t& IZBINS;
};
// Converts the result file and the fluid time history into Tecplot files.
void convert_tec1(const PlotMeshView& mesh);
// A line segment of the material outlines, from (r1, z1) to (r2, z2) (cm).
struct BoundarySegment {
  float r1, z1, r2, z2;
};
std::vector<BoundarySegment> boundary_segments();
// Writes the material outlines as Tecplot GEOMETRY line records to IUNIT.
void geom_boundaries2d(int IUNIT);

}  // namespace duvo
