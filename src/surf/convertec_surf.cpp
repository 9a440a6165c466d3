// TECPLOT2D_SURF.PDT: the surface-cell state file as a Tecplot zone of the
// cell centres (micrometres) with one variable per coverage block, and line
// geometries of the material boundaries and the frame of the patch.
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/surface_cell_seam.h"
#include "common/test_seams.h"
#include "common/units.h"
#include "surf/surf.h"
#include "surf/surf_internal.h"
#include "workjexc2.h"
#include "workjexi2.h"
#include "worksurf.h"

namespace duvo {

namespace {

constexpr int IBSEGDIM = 20000;
constexpr int kMaxBlocks = 1000;

// A straight line from (x1, y1) to (x2, y2) in micrometres, parallel to one of the axes.
struct Segment {
  float x1, y1, x2, y2;
};

struct Block {
  std::string name;
  std::vector<double> values;
};

// The state file read as the conversion needs it: the mesh, the patch, the
// materials and the blocks.
struct StateImage {
  int nx = 0, ny = 0;
  float distx = 0.0f, disty = 0.0f;
  std::vector<std::int32_t> mats;
  std::vector<Block> blocks;
};

// Reads the whole file into memory and closes the unit before decoding, then takes the records in
// the order surface_state_lines in surf.cpp writes them.
StateImage read_state_image() {
  StateImage s;
  std::vector<std::string> lines;
  open_input(kSurfStateUnit, kSurfStateFile);
  std::string line;
  while (read_line(kSurfStateUnit, line)) lines.push_back(line);
  close_unit(kSurfStateUnit);
  LineSource src{0, lines, 0, kSurfStateFile};
  std::int32_t nx = 0, ny = 0, iter = 0, lo1 = 0, lo2 = 0;
  read_fmt(src, "(3I5)", nx, ny, iter);
  // The second record gives the sizes again as index ranges, and its upper ends replace those of
  // the first; iter, lo1 and lo2 are read but not used.
  read_fmt(src, "(4I5)", lo1, nx, lo2, ny);
  // Checked before nx * ny sizes any array and before the material map is copied into the fixed
  // table IMATSURF.
  if (nx < 1 || ny < 1 || nx > IXDIMA || ny > IYDIMA)
    throw InputError(std::string(kSurfStateFile) + ", line 2: a mesh of " + std::to_string(nx) + " x " +
                     std::to_string(ny) + " cells is outside 1..IXDIMA = " + std::to_string(IXDIMA) +
                     " by 1..IYDIMA = " + std::to_string(IYDIMA));
  s.nx = nx;
  s.ny = ny;
  read_fmt(src, "(5E15.4)", s.distx, s.disty);
  // Materials and block values are stored row by row with x running fastest: cell (i, j), counted
  // from 1, is element (j - 1) * nx + (i - 1).
  s.mats.resize(static_cast<std::size_t>(nx * ny));
  read_fmt(src, "(40I2)", s.mats);
  // The file gives no number of blocks, so they are read until the lines run out. A block is one
  // header line and its values at five per line: 12 cells take 3 lines.
  while (src.next < lines.size()) {
    if (static_cast<int>(s.blocks.size()) >= kMaxBlocks)
      throw InputError(std::string(kSurfStateFile) + ": more than " + std::to_string(kMaxBlocks) + " blocks");
    Block b;
    std::int32_t one = 0, extra = 0;
    read_fmt(src, "(A10,2I5)", b.name, one, extra);
    b.name.resize(10, ' ');
    b.values.resize(static_cast<std::size_t>(nx * ny));
    read_fmt(src, "(5E15.4)", b.values);
    s.blocks.push_back(std::move(b));
  }
  return s;
}

// The material boundaries inside the patch, then the frame.
std::vector<Segment> boundary_segments(const StateImage& s, const std::vector<float>& X, const std::vector<float>& Y,
                                       float hx, float hy) {
  std::vector<Segment> seg;
  const auto mat = [&](int i, int j) { return s.mats[static_cast<std::size_t>((j - 1) * s.nx + (i - 1))]; };
  const auto add = [&](Segment g) {
    // Four places are kept for the frame, so at most 20000 - 4 = 19996 boundary segments are
    // accepted.
    if (static_cast<int>(seg.size()) + 1 > IBSEGDIM - 4)
      stop_with_message(Sink::ReportOnly, {"", "", "     **** IBSEGS EXCEEDS IBSEGDIM IN CONVERTEC_SURF ****"});
    seg.push_back(g);
  };
  // Horizontal boundaries: each cell is compared with the one below it, and neighbouring faces in
  // a row are merged into one line. If cells 3, 4 and 5 differ from the row below, one segment
  // runs from X[2] - hx to X[4] + hx.
  for (int j = 2; j <= s.ny - 1; ++j) {
    bool run = false;
    for (int i = 2; i <= s.nx - 1; ++i) {
      if (mat(i, j) != mat(i, j - 1)) {
        if (run) {
          // The last segment added is the one of the current run, because run is reset at the
          // start of each row and at each face without a change.
          seg.back().x2 = X[i - 1] + hx;
        } else {
          add({X[i - 1] - hx, Y[j - 1] - hy, X[i - 1] + hx, Y[j - 1] - hy});
          run = true;
        }
      } else {
        run = false;
      }
    }
  }
  // Vertical boundaries work the same way with the axes exchanged: the cell is compared with its
  // left neighbour and the run grows upward.
  for (int i = 2; i <= s.nx - 1; ++i) {
    bool run = false;
    for (int j = 2; j <= s.ny - 1; ++j) {
      if (mat(i, j) != mat(i - 1, j)) {
        if (run) {
          seg.back().y2 = Y[j - 1] + hy;
        } else {
          add({X[i - 1] - hx, Y[j - 1] - hy, X[i - 1] - hx, Y[j - 1] + hy});
          run = true;
        }
      } else {
        run = false;
      }
    }
  }
  const float right = X[s.nx - 1] + hx, top = Y[s.ny - 1] + hy;
  // The frame is added directly instead of through add, as its four places are already reserved.
  seg.push_back({0.0f, 0.0f, 0.0f, top});
  seg.push_back({0.0f, 0.0f, right, 0.0f});
  seg.push_back({right, top, 0.0f, top});
  seg.push_back({right, top, right, 0.0f});
  return seg;
}

}  // namespace

void convertec_surf(int ITEC) {
  (void)ITEC;  // the file is rewritten whole at every conversion
  trace_call("convertec_surf");
  if (surface_cell_double()) return;
  const StateImage s = read_state_image();
  // The mesh and patch size from the file also replace those held in the worksurf blocks, so those
  // blocks agree with the file that was plotted.
  worksurfi1.ISXMAX = s.nx;
  worksurfi1.ISYMAX = s.ny;
  worksurfr1.DISTX = s.distx;
  worksurfr1.DISTY = s.disty;
  for (int iy = 1; iy <= s.ny; ++iy)
    for (int ix = 1; ix <= s.nx; ++ix)
      worksurfi1.IMATSURF(ix, iy) = s.mats[static_cast<std::size_t>((iy - 1) * s.nx + ix - 1)];
  message(Sink::ReportOnly, {"", "     OUTPUT FILE IS TECPLOT2D_SURF.PDT FOR 2-D DATA", ""});

  const float dx = s.distx / static_cast<float>(s.nx), dy = s.disty / static_cast<float>(s.ny);
  std::vector<float> X(static_cast<std::size_t>(s.nx)), Y(static_cast<std::size_t>(s.ny));
  // Cell centres go from centimetres to micrometres. A patch of 0.1 cm with 100 cells has dx =
  // 0.001 cm, so X[0] = 0.5 * 0.001 * 10000 = 5.
  for (int i = 1; i <= s.nx; ++i) X[i - 1] = (static_cast<float>(i) - 0.5f) * dx * 10000.0f;
  for (int j = 1; j <= s.ny; ++j) Y[j - 1] = (static_cast<float>(j) - 0.5f) * dy * 10000.0f;
  // Half a cell in micrometres, the distance from a centre to its faces: 10000 / 2 = 5000 times
  // dx.
  const float hx = dx * 5000.0f, hy = dy * 5000.0f;
  const std::vector<Segment> seg = boundary_segments(s, X, Y, hx, hy);

  std::vector<std::string> out;
  const auto add = [&](const std::vector<std::string>& lines) { out.insert(out.end(), lines.begin(), lines.end()); };
  const std::string title = "ITER=" + fformat("(I3)", workjexi2.ITER) + " : " +
                            std::string(workjexc2.RunTitle.sub(1, 50));
  // The width of 61 fits the title exactly: 5 for "ITER=", 3 for the number, 3 for " : " and 50 of
  // the run title.
  out.push_back(" TITLE = \"" + std::string(FString<61>(title).view()) + "\"");
  out.push_back("     VARIABLES=\"X (um)\",\"Y (um)\",");
  for (std::size_t b = 0; b < s.blocks.size(); ++b)
    out.push_back("        \"" + s.blocks[b].name + "\"" + (b + 1 < s.blocks.size() ? "," : ""));
  out.push_back(fformat("(5X,'ZONE  I=',I3,', J=',I3,', F=BLOCK,')", s.nx, s.ny));
  out.push_back("           T=\"2-D DATA\"");
  // F=BLOCK wants all values of one variable before the next, x fastest. The row of X is therefore
  // repeated for each j, and below it each Y value is repeated nx times.
  for (int j = 1; j <= s.ny; ++j) add(format_lines("(1P,7E11.3)", X));
  for (int j = 1; j <= s.ny; ++j) add(format_lines("(1P,7E11.3)", std::vector<float>(X.size(), Y[j - 1])));
  for (const Block& b : s.blocks)
    for (int j = 1; j <= s.ny; ++j)
      add(format_lines("(1P,7E11.3)", std::vector<double>(b.values.begin() + (j - 1) * s.nx,
                                                          b.values.begin() + j * s.nx)));
  // Segments go out in groups of at most 25 per GEOMETRY record, each headed by its count: 60
  // segments give groups of 25, 25 and 10.
  for (std::size_t g = 0; g < seg.size(); g += 25) {
    const std::size_t count = std::min<std::size_t>(25, seg.size() - g);
    out.push_back("");
    out.push_back(fformat("(1X,'GEOMETRY M=GRID, C=BLACK, X=',F6.2,', Y=',F6.2,', T=LINE, F=POINT,')", 0.0f, 0.0f));
    out.push_back(fformat("(5X,I4)", static_cast<int>(count)));
    for (std::size_t k = g; k < g + count; ++k) {
      // Each segment is its own polyline of two points.
      out.push_back(fformat("(1X,I4)", 2));
      add(format_lines("(1P,2E11.3)", seg[k].x1, seg[k].y1));
      add(format_lines("(1P,2E11.3)", seg[k].x2, seg[k].y2));
    }
  }
  out.insert(out.end(), {"", "", ""});
  // The plot file is opened only once all text is composed, so an error in reading the state file
  // or a stop on too many segments leaves the former plot in place.
  open_unit(kSurfPlotUnit, kSurfPlotFile, FileStatus::Replace);
  write_lines(kSurfPlotUnit, out);
  close_unit(kSurfPlotUnit);
}

}  // namespace duvo
