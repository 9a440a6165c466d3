#include "zoneplan/meshfile.h"

#include <algorithm>
#include <string>

#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/units.h"

namespace duvo::zoneplan {

namespace {

// Largest index span and count a mesh file may declare: far beyond any mesh
// either program can hold, small enough that a corrupt count cannot exhaust
// memory before the caller's own limit checks run.
constexpr int kMaxSpan = 10000;
constexpr int kMaxCount = 9999;  // what an I4 field holds

// Writes a value list in a layout of per_line values a line, starting the
// layout again on every line. An empty list writes an empty line.
template <class T>
void write_values(int unit, std::string_view layout, int per_line, std::span<const T> v) {
  if (v.empty()) {
    write_line(unit, "");
    return;
  }
  for (std::size_t i = 0; i < v.size(); i += static_cast<std::size_t>(per_line)) {
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(per_line), v.size() - i);
    write_fmt(unit, layout, v.subspan(i, n));
  }
}

std::vector<int> with_count(const std::vector<MeshPoint>& pts) {
  std::vector<int> v;
  v.reserve(1 + 2 * pts.size());
  v.push_back(static_cast<int>(pts.size()));
  for (const auto& p : pts) {
    v.push_back(p[0]);
    v.push_back(p[1]);
  }
  return v;
}

std::vector<int> flat_pairs(const std::vector<MeshPoint>& pts) {
  std::vector<int> v;
  v.reserve(2 * pts.size());
  for (const auto& p : pts) {
    v.push_back(p[0]);
    v.push_back(p[1]);
  }
  return v;
}

}  // namespace

void MeshFile::allocate_meshes() {
  IMESHM.allocate({IRMIN, IZMIN}, {IRMAX, IZMAX});
  IMESH.allocate({IRMIN, IZMIN}, {IRMAX, IZMAX});
  EPSRM.allocate({IRMIN, IZMIN}, {IRMAX, IZMAX});
  EPSR.allocate({IRMIN, IZMIN}, {IRMAX, IZMAX});
  if (extra_regions > 0) IREGION.allocate({IRMIN, IZMIN}, {IRMAX, IZMAX});
}

void write_meshfile(int unit, const MeshFile& m) {
  write_fmt(unit, "(1X,4I5)", m.IRMIN, m.IRMAX, m.IZMIN, m.IZMAX);
  write_fmt(unit, "(1X,4I5)", m.with_flux_arrays ? m.IRBINS : -m.IRBINS, m.IZBINS, m.extra_regions);

  std::vector<int> mats{static_cast<int>(m.IMATSA.size())};
  mats.insert(mats.end(), m.IMATSA.begin(), m.IMATSA.end());
  write_values<int>(unit, "(1X,39I2)", 39, mats);
  std::vector<std::string_view> codes;
  for (std::size_t k = 0; k < m.IMATSA.size(); ++k)
    codes.emplace_back(k < m.CMATSA.size() ? std::string_view(m.CMATSA).substr(k, 1) : std::string_view(" "));
  write_values<std::string_view>(unit, "(1X,79A1)", 79, codes);

  write_values<int>(unit, "(1X,39I2)", 39, m.IMESHM.flat());
  write_values<int>(unit, "(1X,39I2)", 39, m.IMESH.flat());
  write_values<float>(unit, "(20F4.1)", 20, m.EPSRM.flat());
  write_values<float>(unit, "(20F4.1)", 20, m.EPSR.flat());

  for (const auto& b : m.blocks) {
    write_fmt(unit, "(1X,4I5)", b.IELECTRODE);
    write_fmt(unit, "(1P,5E15.3)", b.CONDMAT);
    for (const auto& f : b.family) {
      if (m.with_flux_arrays) {
        FDynArray<int, 2> marks({1, 1}, {m.IRBINS, m.IZBINS});
        for (const auto& p : f.points) marks(p[0], p[1]) = 1;
        write_values<int>(unit, "(1X,119I1)", 119, marks.flat());
      }
      write_fmt(unit, "(9(2I4))", static_cast<int>(f.points.size()));
      if (!f.points.empty()) write_values<int>(unit, "(9(2I4))", 18, flat_pairs(f.points));
    }
  }

  for (const auto& c : m.ICORNER) write_values<int>(unit, "(1X,25I3)", 25, with_count(c));

  if (m.extra_regions > 0) write_values<int>(unit, "(1X,39I2)", 39, m.IREGION.flat());
}

// ---------------------------------------------------------------------------

MeshFileReader::MeshFileReader(int unit, std::string file_name) : unit_(unit), name_(std::move(file_name)) {}

std::string MeshFileReader::next_line(std::string_view what) {
  std::string line;
  if (!read_line(unit_, line))
    throw InputError("\"" + name_ + "\" ends after line " + std::to_string(line_) + " in the record of " +
                     std::string(what));
  ++line_;
  return line;
}

namespace {

template <class T>
void read_chunked(MeshFileReader& r, const std::string& name, std::string_view layout, int per_line,
                  std::span<T> out, std::string_view what) {
  std::size_t i = 0;
  do {
    const std::string line = r.next_line(what);
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(per_line), out.size() - i);
    const std::string one[1] = {line};
    LineSource src{0, one, 0, name + " line " + std::to_string(r.line_number()) + " (" + std::string(what) + ")"};
    std::span<T> part = out.subspan(i, n);
    read_fmt(src, layout, part);
    i += n;
  } while (i < out.size());
}

void check_range(const std::string& name, long line, std::string_view what, long value, long lo, long hi) {
  if (value < lo || value > hi)
    throw InputError("\"" + name + "\" line " + std::to_string(line) + ": " + std::string(what) + " = " +
                     std::to_string(value) + " lies outside " + std::to_string(lo) + ".." + std::to_string(hi));
}

}  // namespace

void MeshFileReader::read_ints(std::string_view layout, int per_line, std::span<int> out, std::string_view what) {
  read_chunked(*this, name_, layout, per_line, out, what);
}
void MeshFileReader::read_floats(std::string_view layout, int per_line, std::span<float> out,
                                 std::string_view what) {
  read_chunked(*this, name_, layout, per_line, out, what);
}

void MeshFileReader::read_extents(MeshFile& m) {
  int v[6] = {};
  read_ints("(1X,10I5)", 10, v, "the mesh extents (record 1)");
  m.IRMIN = v[0];
  m.IRMAX = v[1];
  m.IZMIN = v[2];
  m.IZMAX = v[3];
  m.ISECTORS = v[4];
  m.ITHETAS = v[5];
  if (m.IRMAX < m.IRMIN || m.IZMAX < m.IZMIN || m.IRMAX - m.IRMIN >= kMaxSpan || m.IZMAX - m.IZMIN >= kMaxSpan)
    throw InputError("\"" + name_ + "\" line " + std::to_string(line_) + ": mesh extents IRMIN, IRMAX, IZMIN, IZMAX = " +
                     std::to_string(m.IRMIN) + ", " + std::to_string(m.IRMAX) + ", " + std::to_string(m.IZMIN) +
                     ", " + std::to_string(m.IZMAX) + " do not describe a mesh");
}

void MeshFileReader::read_sizes(MeshFile& m) {
  int v[3] = {};
  read_ints("(1X,10I5)", 10, v, "the plasma zone size (record 2)");
  m.with_flux_arrays = v[0] > 0;
  m.IRBINS = v[0] < 0 ? -v[0] : v[0];
  m.IZBINS = v[1];
  m.extra_regions = v[2];
  check_range(name_, line_, "IRBINS", m.IRBINS, 1, kMaxSpan);
  check_range(name_, line_, "IZBINS", m.IZBINS, 1, kMaxSpan);
  check_range(name_, line_, "the number of regions minus 1", m.extra_regions, 0, 98);
}

void MeshFileReader::read_materials(MeshFile& m) {
  // The count and the material numbers share one record.
  const std::string what = "the material list (record 3)";
  const std::string first = next_line(what);
  int n = 0;
  {
    const std::string one[1] = {first};
    LineSource src{0, one, 0, name_ + " line " + std::to_string(line_) + " (" + what + ")"};
    read_fmt(src, "(1X,39I2)", n);
  }
  check_range(name_, line_, "the number of materials", n, 0, 99);
  std::vector<int> all(static_cast<std::size_t>(n) + 1);
  std::vector<std::string> lines{first};
  for (std::size_t have = 39; have < all.size(); have += 39) lines.push_back(next_line(what));
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const std::size_t i = 39 * l;
    const std::size_t k = std::min<std::size_t>(39, all.size() - i);
    const std::string one[1] = {lines[l]};
    LineSource src{0, one, 0, name_ + " (" + what + ")"};
    std::span<int> part(all.data() + i, k);
    read_fmt(src, "(1X,39I2)", part);
  }
  m.IMATSA.assign(all.begin() + 1, all.end());

  // Record 4: one character per material.
  m.CMATSA.assign(static_cast<std::size_t>(n), ' ');
  std::size_t i = 0;
  do {
    const std::string line = next_line("the material codes (record 4)");
    for (std::size_t c = 0; c < 79 && i < m.CMATSA.size(); ++c, ++i)
      m.CMATSA[i] = c + 1 < line.size() ? line[c + 1] : ' ';
  } while (i < m.CMATSA.size());
}

void MeshFileReader::read_meshes(MeshFile& m) {
  m.allocate_meshes();
  read_ints("(1X,39I2)", 39, m.IMESHM.flat(), "the cell materials IMESHM (record 5)");
  read_ints("(1X,39I2)", 39, m.IMESH.flat(), "the vertex materials IMESH (record 6)");
  read_floats("(20F4.1)", 20, m.EPSRM.flat(), "the cell permittivities EPSRM (record 7)");
  read_floats("(20F4.1)", 20, m.EPSR.flat(), "the vertex permittivities EPSR (record 8)");
}

void MeshFileReader::read_blocks(MeshFile& m, const std::function<void(int k, int p, int n)>& count_read) {
  m.blocks.assign(m.IMATSA.size(), MaterialBlock{});
  for (std::size_t k = 0; k < m.blocks.size(); ++k) {
    auto& b = m.blocks[k];
    const std::string block = "the block of material " + std::to_string(k + 1) + " (record 9)";
    int e[1] = {0};
    read_ints("(1X,10I5)", 10, e, block);
    b.IELECTRODE = e[0];
    float c[1] = {0.0f};
    read_floats("(5E15.3)", 5, c, block);
    b.CONDMAT = c[0];
    for (int p = 0; p < 4; ++p) {
      auto& f = b.family[p];
      const std::string fam = block + ", path family " + std::to_string(p + 1);
      if (m.with_flux_arrays) {
        f.IFLUX.allocate({1, 1}, {m.IRBINS, m.IZBINS});
        read_ints("(1X,119I1)", 119, f.IFLUX.flat(), fam);
      }
      int n[1] = {0};
      read_ints("(9(2I4))", 18, n, fam);
      check_range(name_, line_, "the number of path points", n[0], 0, kMaxCount);
      if (count_read) count_read(static_cast<int>(k) + 1, p + 1, n[0]);
      if (n[0] > 0) {
        std::vector<int> v(2 * static_cast<std::size_t>(n[0]));
        read_ints("(9(2I4))", 18, v, fam);
        f.points.resize(static_cast<std::size_t>(n[0]));
        for (std::size_t l = 0; l < f.points.size(); ++l) f.points[l] = {v[2 * l], v[2 * l + 1]};
      }
    }
  }
}

void MeshFileReader::read_corners(MeshFile& m) {
  for (int t = 0; t < 4; ++t) {
    const std::string what = "corner list " + std::to_string(t + 1) + " (record 10)";
    const std::string first = next_line(what);
    int n = 0;
    {
      const std::string one[1] = {first};
      LineSource src{0, one, 0, name_ + " line " + std::to_string(line_) + " (" + what + ")"};
      read_fmt(src, "(1X,25I3)", n);
    }
    check_range(name_, line_, "the number of corner points", n, 0, 999);
    std::vector<int> all(1 + 2 * static_cast<std::size_t>(n));
    std::vector<std::string> lines{first};
    for (std::size_t have = 25; have < all.size(); have += 25) lines.push_back(next_line(what));
    for (std::size_t l = 0; l < lines.size(); ++l) {
      const std::size_t i = 25 * l;
      const std::size_t k = std::min<std::size_t>(25, all.size() - i);
      const std::string one[1] = {lines[l]};
      LineSource src{0, one, 0, name_ + " (" + what + ")"};
      std::span<int> part(all.data() + i, k);
      read_fmt(src, "(1X,25I3)", part);
    }
    m.ICORNER[t].resize(static_cast<std::size_t>(n));
    for (std::size_t l = 0; l < m.ICORNER[t].size(); ++l) m.ICORNER[t][l] = {all[1 + 2 * l], all[2 + 2 * l]};
  }
}

void MeshFileReader::read_regions(MeshFile& m) {
  m.IREGION.allocate({m.IRMIN, m.IZMIN}, {m.IRMAX, m.IZMAX});
  read_ints("(1X,39I2)", 39, m.IREGION.flat(), "the region map IREGION (record 11)");
}

void read_meshfile(int unit, std::string_view file_name, MeshFile& m) {
  MeshFileReader r(unit, std::string(file_name));
  r.read_extents(m);
  r.read_sizes(m);
  r.read_materials(m);
  r.read_meshes(m);
  r.read_blocks(m);
  r.read_corners(m);
  if (m.extra_regions > 0) r.read_regions(m);
}

}  // namespace duvo::zoneplan
