// The Tecplot conversions: the result file jex.pdt turned into a 2-D zone on
// the r-z grid with the material outlines (TECPLOT2D.PDT) and a 1-D zone of
// the wafer profiles (TECPLOT1D.PDT), and the fluid module's time history
// kin.pdt into TECPLOT_KIN.PDT. Each file is created at the first conversion
// and rewritten whole at every later one.
#include <cstdio>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/fstring.h"
#include "common/messages.h"
#include "common/units.h"
#include "common/test_seams.h"
#include "output/output_writers.h"
#include "output/plot_blocks.h"
#include "workjexc2.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexr2.h"
#include "workjexr4.h"

namespace duvo {

namespace {

constexpr int kTecUnit = 11;
constexpr int kNamesDim = 975;    // IDVARDIM: names of each list
constexpr int kHistoryVarsDim = 225;  // IDIMVDIM
constexpr int kHistoryKept = 40000;   // IDIMTDIM
constexpr int kHistoryRead = 400000;
constexpr int kPoints1dDim = 80;
constexpr int kSegmentsDim = 20000;  // IBSEGDIM

[[noreturn]] void refuse(int unit, const std::string& why) {
  throw InputError("\"" + unit_file_name(unit) + "\", line " + std::to_string(unit_line_number(unit)) + ": " + why);
}

bool at_end(int unit) {
  std::FILE* f = unit_stream(unit);
  const int c = std::fgetc(f);
  if (c == EOF) return true;
  std::ungetc(c, f);
  return false;
}

// Created at the first conversion; replaced whole at every later one, so a
// shorter file leaves nothing of the longer one before it.
void open_target(const char* file) {
  const Workjexi2& i2 = workjexi2;
  open_unit(kTecUnit, file, i2.ITER == i2.ITECPLOT ? FileStatus::NewReplace : FileStatus::Replace);
}

std::string casename() {
  const std::string title(workjexc2.RunTitle.view().substr(0, 49));
  return fformat("(A,I4,A,A49)", "ITER=", workjexi2.ITER, " : ", FString<49>(title));
}

void write_title() { write_line(kTecUnit, " TITLE = \"" + casename() + "\""); }

void write_names(const std::vector<std::string>& names) {
  for (std::size_t n = 0; n < names.size(); ++n)
    write_line(kTecUnit, "        \"" + tecplot_name(names[n]) + "\"" + (n + 1 < names.size() ? "," : ""));
}

void write_values(std::span<const float> v) { write_fmt(kTecUnit, "(1P,7E11.3)", v); }

int field_int(const std::string& line, std::size_t first, std::size_t width) {
  std::int64_t v = 0;
  const std::string f = first < line.size() ? line.substr(first, width) : std::string();
  if (!parse_fortran_int(f, v)) refuse(kPlotUnit, "expected an integer in columns " + std::to_string(first + 1) +
                                                      "-" + std::to_string(first + width));
  return static_cast<int>(v);
}

std::string next_line(int unit, const char* what) {
  std::string line;
  if (!read_line(unit, line)) refuse(unit, std::string("the file ends before ") + what);
  return line;
}

void read_list(int unit, std::vector<float>& v, int n) {
  v.assign(static_cast<std::size_t>(n), 0.0f);
  if (n == 0) {  // an empty list is one empty record
    next_line(unit, "an empty value list");
    return;
  }
  std::span<float> out(v);
  read_fmt(unit, "(1P,5E15.4)", out);
}

// The preamble of jex.pdt, read into the run's own mesh variables.
void read_preamble(const PlotMeshView& mesh) {
  std::int32_t r = 0, z = 0, it = 0;
  read_fmt(kPlotUnit, "(5I5)", r, z, it);
  mesh.IRBINS = std::abs(r);
  mesh.IZBINS = z;
  read_fmt(kPlotUnit, "(5I5)", mesh.IRMIN, mesh.IRMAX, mesh.IZMIN, mesh.IZMAX);
  read_fmt(kPlotUnit, "(1P,5E15.4)", mesh.RADIUS, mesh.HEIGHT);
  std::vector<std::int32_t> m(static_cast<std::size_t>(plot_cell_range().count()));
  std::span<std::int32_t> out(m);
  read_fmt(kPlotUnit, "(40I2)", out);
  std::size_t n = 0;
  for (int j = mesh.IZMIN; j <= mesh.IZMAX; ++j)
    for (int i = mesh.IRMIN; i <= mesh.IRMAX; ++i) mesh.IMESHM(i, j) = m[n++];
}

struct Block2d {
  std::string name;
  PlotRange range;
  std::vector<float> values;
};

bool dropped(const std::string& name) {
  const Workjexi2& i2 = workjexi2;
  if (i2.IWRITE_SOURCE == 0 && name.starts_with("SOURCE")) return true;
  return i2.IWRITE_SSEB == 0 && (name.starts_with("S-") || name.starts_with("SEB-"));
}

// The two-dimensional blocks up to the end marker; true when the marker (and
// so a one-dimensional part) was met.
bool read_blocks_2d(std::vector<Block2d>& kept) {
  PlotRange range = plot_cell_range();
  std::string line;
  int headers = 0;
  std::vector<float> v;
  while (read_line(kPlotUnit, line)) {
    const std::string name = line.substr(0, std::min<std::size_t>(14, line.size()));
    if (name.starts_with("*")) return true;
    if (++headers > kNamesDim - 2)
      refuse(kPlotUnit, "more than " + std::to_string(kNamesDim - 2) + " two-dimensional blocks");
    const int code = field_int(line, 14, 5);
    if (code == 1 || code == 2) range = plot_range(code);
    read_list(kPlotUnit, v, range.count());
    if (dropped(name)) continue;
    kept.push_back({std::string(FString<14>(name).view()), range, v});
  }
  return false;
}

void convert_2d(const std::vector<Block2d>& blocks) {
  open_target("TECPLOT2D.PDT");
  write_title();
  write_line(kTecUnit, "     VARIABLES=\"R (cm)\",\"Z (cm)\",");
  std::vector<std::string> names;
  for (const Block2d& b : blocks) names.push_back(b.name);
  write_names(names);
  const PlotRange cells = plot_cell_range();
  const int ni = cells.ihi - cells.ilo + 1;
  write_fmt(kTecUnit, "(5X,A,I3,A,I3,A)", "ZONE  I=", ni, ", J=", cells.jhi - cells.jlo + 1, ", F=BLOCK,");
  write_line(kTecUnit, "           T=\"2-D DATA\"");
  const float DR = workjexr4.RADIUS / static_cast<float>(workjexi1.IRBINS - 1);
  const float DZ = workjexr4.HEIGHT / static_cast<float>(workjexi1.IZBINS - 1);
  std::vector<float> row(static_cast<std::size_t>(ni));
  for (int j = cells.jlo; j <= cells.jhi; ++j) {
    for (int i = cells.ilo; i <= cells.ihi; ++i) row[static_cast<std::size_t>(i - cells.ilo)] = static_cast<float>(i - 1) * DR;
    write_values(row);
  }
  for (int j = cells.jlo; j <= cells.jhi; ++j) {
    row.assign(row.size(), static_cast<float>(j - 1) * DZ);
    write_values(row);
  }
  // Each block on the cell range: 0 where the cell range reaches beyond the
  // range the block was written on.
  for (const Block2d& b : blocks) {
    for (int j = cells.jlo; j <= cells.jhi; ++j) {
      for (int i = cells.ilo; i <= cells.ihi; ++i) {
        const bool inside = i >= b.range.ilo && i <= b.range.ihi && j >= b.range.jlo && j <= b.range.jhi;
        const int w = b.range.ihi - b.range.ilo + 1;
        row[static_cast<std::size_t>(i - cells.ilo)] =
            inside ? b.values[static_cast<std::size_t>((j - b.range.jlo) * w + (i - b.range.ilo))] : 0.0f;
      }
      write_values(row);
    }
  }
  geom_boundaries2d(kTecUnit);
  close_unit(kTecUnit);
}

// The one-dimensional part after the end marker: its positions and each
// quantity up to the second end marker or the end of the file.
void convert_1d() {
  std::string line;
  // An end marker with no profiles after it: nothing to convert.
  if (!read_line(kPlotUnit, line) || line.starts_with("*")) return;
  const int ir = field_int(line, 0, 5);
  if (ir < 0 || ir > kPoints1dDim)
    refuse(kPlotUnit, "a one-dimensional part of " + std::to_string(ir) + " points; the conversion holds at most " +
                          std::to_string(kPoints1dDim));
  std::vector<float> r;
  read_list(kPlotUnit, r, ir);
  std::vector<std::string> names;
  std::vector<std::vector<float>> values;
  while (read_line(kPlotUnit, line)) {
    const FString<14> name(line.substr(0, std::min<std::size_t>(14, line.size())));
    if (name == "*") break;
    if (names.size() == kNamesDim) refuse(kPlotUnit, "more than " + std::to_string(kNamesDim) + " one-dimensional quantities");
    names.emplace_back(name.view());
    values.emplace_back();
    read_list(kPlotUnit, values.back(), ir);
  }
  open_target("TECPLOT1D.PDT");
  write_title();
  write_line(kTecUnit, "     VARIABLES=\"R (cm)\",");
  write_names(names);
  write_fmt(kTecUnit, "(5X,A,I3,A)", "ZONE  I=", ir, ", F=BLOCK,");
  write_line(kTecUnit, "           T=\"1-D DATA\"");
  write_line(kTecUnit, "");
  write_values(r);
  for (const auto& v : values) write_values(v);
  for (int n = 0; n < 3; ++n) write_line(kTecUnit, "");
  close_unit(kTecUnit);
}

// The time history of the fluid module.
void convert_history() {
  rewind_unit(kHistoryUnit);
  std::string line;
  if (!read_line(kHistoryUnit, line)) return;  // no history written yet
  const int nv = field_int(line, 0, 5);
  if (nv > kHistoryVarsDim) {
    const std::string count = fformat("(I3)", nv);
    if (nv > kNamesDim)
      message(Sink::TerminalFirst, {"", "", "     NUMBER OF VARIABLES FOR TECPLOT_KIN.PDT=" + count +
                                                " WHICH EXCEEDS IDVARDIM DIMENSIONING"});
    message(Sink::TerminalFirst, {"", "", "     NUMBER OF VARIABLES FOR TECPLOT_KIN.PDT=" + count +
                                              " WHICH EXCEED IDIMVDIM DIMENSIONING"});
    for (int n = 0; n < kHistoryKept && read_line(kHistoryUnit, line); ++n) {
    }
    return;
  }
  std::vector<std::string> names;
  for (int n = 0; n < nv; n += 6) {
    line = next_line(kHistoryUnit, "the variable names");
    for (int k = n; k < std::min(nv, n + 6); ++k) {
      const std::size_t at = static_cast<std::size_t>(k - n) * 10;
      names.push_back(std::string(FString<10>(at < line.size() ? line.substr(at, 10) : std::string()).view()));
    }
  }
  std::vector<float> times, values, rec(static_cast<std::size_t>(nv) + 1);
  int read = 0;
  while (read < kHistoryRead && !at_end(kHistoryUnit)) {
    std::span<float> out(rec);
    read_fmt(kHistoryUnit, "(1P,5E15.5)", out);
    if (++read > kHistoryKept) continue;
    times.push_back(rec[0]);
    values.insert(values.end(), rec.begin() + 1, rec.end());
  }
  int kept = read;
  if (read > kHistoryKept) {
    message(Sink::ReportOnly, {"", "", fformat("(5X,A,I6,A)", "NUMBER OF TIMEPOINTS FOR TECPLOT_KIN=", read,
                                               " WHICH EXCEEDS IDIMTDIM DIMENSIONING"),
                               "     SETTING ITT=IDIMTDIM.", ""});
    kept = kHistoryKept;
  }
  open_target("TECPLOT_KIN.PDT");
  write_title();
  write_line(kTecUnit, "     VARIABLES=\"T (S)\",");
  write_names(names);
  write_fmt(kTecUnit, "(5X,A,I6,A)", "ZONE  I=", kept, ", F=BLOCK,");
  write_line(kTecUnit, "           T=\"1-D DATA\"");
  write_line(kTecUnit, "");
  write_fmt(kTecUnit, "(1P,7E12.4)", std::span<const float>(times));
  std::vector<float> v(static_cast<std::size_t>(kept));
  for (int k = 0; k < nv; ++k) {
    for (int t = 0; t < kept; ++t) v[static_cast<std::size_t>(t)] = values[static_cast<std::size_t>(t) * nv + k];
    write_values(v);
  }
  for (int n = 0; n < 3; ++n) write_line(kTecUnit, "");
  close_unit(kTecUnit);
}

}  // namespace

void convert_tec1(const PlotMeshView& mesh) {
  trace_call("convert_tec1");
  open_unit(kPlotUnit, "jex.pdt", FileStatus::Old);
  rewind_unit(kPlotUnit);
  read_preamble(mesh);
  std::vector<Block2d> blocks;
  const bool has_1d = read_blocks_2d(blocks);
  convert_2d(blocks);
  if (has_1d) convert_1d();
  close_unit(kPlotUnit);
  if (workjexi2.IKINETICS == 1 && workjexi2.ILOOKINIT != 1 && unit_is_open(kHistoryUnit)) convert_history();
}

// Segments of the material outlines: edges between cells of two different
// materials (codes up to 35) joined into runs along a row or a column, the
// diagonals of cut cells, and the frame of the mesh.
std::vector<BoundarySegment> boundary_segments() {
  const Workjexi2& i2 = workjexi2;
  const auto& M = workjexi3.IMESHM;
  const auto& R = workjexr2.RNODE;
  const auto& Z = workjexr2.ZNODE;
  std::vector<BoundarySegment> seg;
  auto add = [&](BoundarySegment s) {
    if (seg.size() >= kSegmentsDim - 4)
      stop_with_message(Sink::ReportFirst, {"", "", "     *** ERROR ***",
                                            "     IBSEGS EXCEEDS IBSEGDIM IN BOUNDARIES ****"});
    seg.push_back(s);
  };
  auto differ = [](int a, int b) { return a != b && a <= 35 && b <= 35; };
  for (int j = i2.IZMIN; j <= i2.IZMAX - 1; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX - 1; ++i)
      if (differ(M(i, j), M(i, j + 1))) {
        if (!seg.empty() && seg.back().r2 == R(i) && seg.back().z2 == Z(j + 1)) seg.back().r2 = R(i + 1);
        else add({R(i), Z(j + 1), R(i + 1), Z(j + 1)});
      }
  for (int i = i2.IRMIN; i <= i2.IRMAX - 1; ++i)
    for (int j = i2.IZMIN; j <= i2.IZMAX - 1; ++j)
      if (differ(M(i, j), M(i + 1, j))) {
        if (!seg.empty() && seg.back().r2 == R(i + 1) && seg.back().z2 == Z(j)) seg.back().z2 = Z(j + 1);
        else add({R(i + 1), Z(j), R(i + 1), Z(j + 1)});
      }
  for (int i = i2.IRMIN; i <= i2.IRMAX - 1; ++i)
    for (int j = i2.IZMIN; j <= i2.IZMAX - 1; ++j) {
      if (M(i, j) == 36) add({R(i), Z(j), R(i + 1), Z(j + 1)});
      if (M(i, j) == 37) add({R(i), Z(j + 1), R(i + 1), Z(j)});
    }
  const int imin = i2.IRMIN, imax = i2.IRMAX, jmin = i2.IZMIN, jmax = i2.IZMAX;
  const float r0 = R(imin), r1 = R(imax), z0 = Z(jmin), z1 = Z(jmax);
  seg.push_back({r0, z0, r0, z1});
  seg.push_back({r0, z1, r1, z1});
  seg.push_back({r1, z1, r1, z0});
  seg.push_back({r1, z0, r0, z0});
  return seg;
}

void geom_boundaries2d(int IUNIT) {
  const std::vector<BoundarySegment> seg = boundary_segments();
  for (std::size_t first = 0; first < seg.size(); first += 25) {
    const std::size_t n = std::min<std::size_t>(25, seg.size() - first);
    write_line(IUNIT, "");
    write_fmt(IUNIT, "(1X,A,F6.2,A,F6.2,A)", "GEOMETRY M=GRID, C=BLACK, X=", 0.0f, ", Y=", 0.0f, ", T=LINE, F=POINT,");
    write_fmt(IUNIT, "(5X,I4)", static_cast<int>(n));
    for (std::size_t k = first; k < first + n; ++k) {
      write_fmt(IUNIT, "(1X,I4)", 2);
      write_fmt(IUNIT, "(1P,7E11.3)", seg[k].r1, seg[k].z1);
      write_fmt(IUNIT, "(1P,7E11.3)", seg[k].r2, seg[k].z2);
    }
  }
  for (int n = 0; n < 3; ++n) write_line(IUNIT, "");
}

}  // namespace duvo
