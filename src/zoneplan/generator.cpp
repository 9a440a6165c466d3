#include "zoneplan/generator.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/units.h"

namespace duvo::zoneplan {

int material_number(char c) {
  const auto i = CMESHVAR.find(c);
  return i == std::string_view::npos ? -1 : static_cast<int>(i);
}

char material_char(int m) { return m >= 0 && m < static_cast<int>(CMESHVAR.size()) ? CMESHVAR[m] : '?'; }

Generator::Generator()
    : IMESH0({1, 0}, {kRHigh, kZHigh - ILOWF}),
      IMESHM({ILOWF, ILOWF}, {kRHigh, kZHigh}),
      IMESH({ILOWF, ILOWF}, {kRHigh, kZHigh}),
      EPSRM({ILOWF, ILOWF}, {kRHigh, kZHigh}),
      EPSR({ILOWF, ILOWF}, {kRHigh, kZHigh}),
      IREGION({ILOWF, ILOWF}, {kRHigh, kZHigh}) {
  EPSRM.fill(1.0f);
  EPSR.fill(1.0f);
}

namespace {

void out(std::string_view line) { write_line(kTerminal, line); }

// An error block: header, text lines, an empty line, on the terminal (and
// kept for standard error should the run stop on it).
void error_block(std::initializer_list<std::string> lines) {
  std::vector<std::string> block{" ***** ERROR *****"};
  for (const auto& l : lines) block.push_back(" " + l);
  block.emplace_back("");
  message(Sink::TerminalOnly, block);
}

// A cell of the cell mesh; positions outside the arrays are plasma.
int cell(const Generator& g, int r, int z) {
  if (r < ILOWF || r > kRHigh || z < ILOWF || z > kZHigh) return 0;
  return g.IMESHM(r, z);
}

std::string quoted(char c) {
  if (c == '\t') return "a tab";
  const auto u = static_cast<unsigned char>(c);
  if (u < 32 || u >= 127) return "byte " + std::to_string(u);
  return std::string("\"") + c + "\"";
}

}  // namespace

namespace {

// The lines of the map file, read one at a time and padded to the map's
// width (raw_length keeps the length as read).
struct MapLines {
  int unit;
  std::string file;
  std::string line;
  std::size_t raw_length = 0;

  void get(const std::string& what) {
    if (!read_line(unit, line))
      throw InputError("\"" + file + "\" ends after line " + std::to_string(unit_line_number(unit)) + " in " + what);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    raw_length = line.size();
    line.resize(std::max<std::size_t>(line.size(), kMapChars), ' ');
  }
  std::string at() const { return "\"" + file + "\" line " + std::to_string(unit_line_number(unit)); }
};

// The header line: the last "*" closes the map columns; "#" marks columns
// outside the plasma zone. Returns whether it is in error.
bool read_header(Generator& g, MapLines& in) {
  bool error = false;
  in.get("the header line");
  const std::string header = in.line.substr(0, kMapChars);
  const auto star = header.rfind('*');
  g.IRLIM = star == std::string::npos ? 0 : static_cast<int>(star) - 1;
  if (g.IRLIM <= 0) {
    g.IRLIM = 0;
    error_block({"IRLIM=0. This likely occured because the number", "of radial cells exceeds IMESHRDIM+IHIGHF."});
    error = true;
  } else {
    g.IRFIRST = 0;
    for (int i = 1; i <= g.IRLIM && g.IRFIRST == 0; ++i)
      if (header[i] != '#') g.IRFIRST = i;
    for (int i = g.IRLIM; i >= 1 && g.IRLAST == 0; --i)
      if (header[i] != '#') g.IRLAST = i;
    if (g.IRFIRST == 0) {
      error_block({"Every map column of the header line of \"" + in.file + "\" is marked \"#\":",
                 "the map has no plasma column."});
      error = true;
    } else {
      g.NRPLASMA = g.IRLAST - g.IRFIRST + 1;
      if (g.NRPLASMA > IMESHRDIM) {
        error_block({fformat("(A,I4,A)", "The number of plasma radial points = ", g.NRPLASMA, " which"),
                   fformat("(A,I4,A)", "exceeds IMESHRDIM = ", IMESHRDIM, ".")});
        error = true;
      }
      if (g.IRLAST == g.IRLIM) {
        error_block({"The header line of \"" + in.file + "\" has no \"#\" column right of the plasma",
                   "zone: the vertices of its right edge would be lost. Add a column of wall."});
        error = true;
      }
    }
  }
  return error;
}

// A row must reach the last map column and hold nothing beyond the column
// under the closing "*"; tabs and bytes outside printable ASCII would shift
// or hide columns. Returns whether the row breaks that.
bool row_out_of_shape(const Generator& g, const MapLines& in) {
  bool error = false;
  for (int i = 0; i <= g.IRLIM + 1; ++i) {
    const auto u = static_cast<unsigned char>(in.line[i]);
    if (u < 32 || u >= 127) {
      error_block({in.at() + ", column " + std::to_string(i) + ": " + quoted(in.line[i]) + " is not a map character."});
      error = true;
      break;
    }
  }
  if (in.raw_length < static_cast<std::size_t>(g.IRLIM) + 1) {
    error_block({in.at() + " is shorter than the header line: it ends after map column " +
                   std::to_string(static_cast<long>(in.raw_length) - 1) + ",",
               "the map has " + std::to_string(g.IRLIM) + " columns."});
    error = true;
  }
  const auto last = in.line.find_last_not_of(' ');
  if (last != std::string::npos && last > static_cast<std::size_t>(g.IRLIM) + 1) {
    error_block({in.at() + " is longer than the header line: it holds " + std::to_string(last + 1) + " characters,",
               "the header " + std::to_string(g.IRLIM + 2) + "."});
    error = true;
  }
  return error;
}

// The rows read: the end line found, a plasma row with a wall row above and
// below, and the materials within the arrays. Returns whether not.
bool rows_in_error(Generator& g, const MapLines& in, bool ended) {
  bool error = false;
  if (!ended) {
    error_block({"IZLIM=0. This likely occured because the number", "of axial cells exceeds IMESHZDIM+ABS(ILOWF)+IHIGHF."});
    error = true;
  } else if (g.IZLIM == 0) {
    error_block({"IZLIM=0. This likely occured because the number", "of axial cells exceeds IMESHZDIM+ABS(ILOWF)+IHIGHF."});
    error = true;
  } else if (g.IZFIRST == 0) {
    error_block({"Every map row of \"" + in.file + "\" is marked \"#\": the map has no plasma row."});
    error = true;
  } else {
    if (g.IZFIRST == 1) {
      error_block({"The first map row of \"" + in.file + "\" is a plasma row: the vertices of the",
                 "top edge of the plasma zone would be lost. Add a \"#\" row of wall above it."});
      error = true;
    }
    if (g.IZLAST == 0) {
      error_block({"No \"#\" row of \"" + in.file + "\" follows the plasma rows, so the plasma zone",
                 "has no bottom edge. Add a \"#\" row of wall below it."});
      error = true;
    }
  }
  if (g.NMATS > IMATERIALDIM) {
    error_block({fformat("(A,I3,A,I3,A)", "The map holds ", g.NMATS, " materials; at most IMATERIALDIM = ",
                         IMATERIALDIM, " are allowed.")});
    error = true;
  }
  return error;
}

// The three per-material sections: permittivity, electrode, conductivity.
// Returns whether a permittivity does not fit the mesh file.
bool read_material_sections(Generator& g, MapLines& in) {
  bool error = false;
  for (int m = 0; m <= 100; ++m) g.IELECTRODE(m) = 0;
  for (int m = 1; m <= IMATERIALDIM; ++m) g.CONDMAT(m) = 0.0f;
  static constexpr std::string_view kSection[3] = {"the permittivity section", "the electrode section",
                                                   "the conductivity section"};
  for (int s = 0; s < 3; ++s) {
    for (int n = 0; n < IMATERIALDIM; ++n) {
      in.get(std::string(kSection[s]));
      if (in.line[0] == '*') break;
      const int m = material_number(in.line[0]);
      if (m < 0) continue;
      const std::string one[1] = {in.line};
      LineSource src{0, one, 0, in.at() + " (" + std::string(kSection[s]) + ")"};
      if (s == 0) {
        float eps = 0.0f;
        read_fmt(src, "(1X,F4.1)", eps);
        g.EPS(m) = eps;
        bool used = false;
        for (int k = 1; k <= g.NMATS; ++k) used = used || g.IMATS(k) == m;
        // The mesh file holds a permittivity in four columns with one decimal.
        if (used && !(eps > -9.95f && eps < 99.95f)) {
          error_block({in.at() + ": the permittivity " + fformat("(F0.1)", eps) + " of material \"" + in.line[0] + "\"",
                     "does not fit the mesh file (-9.9 to 99.9)."});
          error = true;
        }
      } else if (s == 1) {
        int e = 0;
        read_fmt(src, "(1X,I5)", e);
        g.IELECTRODE(m) = e;
      } else {
        float c = 0.0f;
        read_fmt(src, "(1X,1P,E15.3)", c);
        g.CONDMAT(m) = c;
      }
    }
  }
  return error;
}

}  // namespace

// ---------------------------------------------------------------------------
// Reading the map file.
void read_map(Generator& g, int unit) {
  MapLines in{unit, unit_file_name(unit), {}, 0};
  bool error = read_header(g, in);

  // Map rows, from the top down, up to the end line.
  bool ended = false;
  for (int J = 1; J <= kMapLines; ++J) {
    in.get("the map (no end line \"*\" yet)");
    const char marker = in.line[0];
    if (marker == '*') {
      g.IZLIM = J - 1;
      ended = true;
      break;
    }
    if (marker != '#') {
      if (g.IZFIRST == 0) g.IZFIRST = J;
    } else if (g.IZFIRST > 0 && g.IZLAST == 0) {
      g.IZLAST = J - 1;
    }
    if (g.IRLIM <= 0) continue;
    if (row_out_of_shape(g, in)) error = true;
    for (int I = 1; I <= g.IRLIM + 1; ++I) {
      const int m = std::max(material_number(in.line[I]), 0);
      g.IMESH0(I, J) = m;
      bool known = false;
      for (int k = 1; k <= g.NMATS && !known; ++k) known = g.IMATS(k) == m;
      if (!known) {
        ++g.NMATS;
        g.IMATS(g.NMATS) = m;
        g.CMATS(g.NMATS) = in.line[I];
      }
    }
  }
  if (rows_in_error(g, in, ended)) error = true;

  if (read_material_sections(g, in)) error = true;

  if (g.IZFIRST > 0 && g.IZLAST > 0) {
    g.NZPLASMA = g.IZLAST - g.IZFIRST + 1;
    if (g.NZPLASMA > IMESHZDIM) {
      error_block({fformat("(A,I4,A)", "The number of plasma axial points = ", g.NZPLASMA, " which"),
                 fformat("(A,I4,A)", "exceeds IMESHZDIM = ", IMESHZDIM, ".")});
      error_stop();
    }
  }
  if (error) error_stop();
}

// ---------------------------------------------------------------------------
// Every map cell becomes an IMULTX by IMULTY block of cells.
void expand_map(Generator& g) {
  if (g.IMULTX <= 1 && g.IMULTY <= 1) return;
  if (g.IMULTX < 1 || g.IMULTY < 1) {
    error_block({fformat("(A,I4,A,I4,A)", "IMULTX = ", g.IMULTX, " and IMULTY = ", g.IMULTY,
                         ": an expansion factor must be 1 or more.")});
    error_stop();
  }
  bool error = false;
  for (int J = 1; J <= g.IZLIM; ++J)
    for (int I = 1; I <= g.IRLIM; ++I)
      if (g.IMESH0(I, J) == 36 || g.IMESH0(I, J) == 37)
        out("     ZONEPLAN.DAT SHOULD NOT CONTAIN \\ OR / IF YOU WANT TO EXPAND MATERIAL CELLS"), error = true;

  if (g.IMULTX > 1) {
    if (g.IMULTX * g.IRLIM > kRHigh) {
      error_block({fformat("(A,I4,A,I4,A)", "IMULTX*IRLIM = ", g.IMULTX * g.IRLIM, " exceeds IMESHRDIM+IHIGHF",
                           kRHigh, ".")});
      error = true;
      if (g.IMULTY <= 1) error_stop();
    } else {
      const FDynArray<int, 2> copy = g.IMESH0;
      for (int J = 1; J <= g.IZLIM; ++J)
        for (int I = 1; I <= g.IRLIM; ++I)
          for (int c = (I - 1) * g.IMULTX + 1; c <= I * g.IMULTX; ++c) g.IMESH0(c, J) = copy(I, J);
      g.IRLIM *= g.IMULTX;
    }
  }
  if (g.IMULTY > 1) {
    if (g.IMULTY * g.IZLIM > kZHigh) {
      error_block({fformat("(A,I4,A,I4,A)", "IMULTY*IZLIM = ", g.IMULTY * g.IZLIM, " exceeds IMESHZDIM+IHIGHF",
                           kZHigh, ".")});
      error_stop();
    }
    const FDynArray<int, 2> copy = g.IMESH0;
    for (int J = 1; J <= g.IZLIM; ++J)
      for (int row = (J - 1) * g.IMULTY + 1; row <= J * g.IMULTY; ++row)
        for (int I = 1; I <= g.IRLIM; ++I) g.IMESH0(I, row) = copy(I, J);
    g.IZLIM *= g.IMULTY;
  }
  if (error) error_stop();

  g.IRFIRST = (g.IRFIRST - 1) * g.IMULTX + 1;
  g.IZLAST = g.IZLAST * g.IMULTY;
  g.NRPLASMA *= g.IMULTX;
  g.NZPLASMA *= g.IMULTY;
}

// ---------------------------------------------------------------------------
// The first plasma column becomes r = 1, the last plasma row z = 1
// and the first map row the highest z.
void place_map(Generator& g) {
  g.IRMIN = 2 - g.IRFIRST;
  g.IRMAX = g.IRLIM - g.IRFIRST + 1;
  g.IZMIN = g.IZLAST - g.IZLIM + 1;
  g.IZMAX = g.IZLAST;
  // The arrays hold the map with one vertex column and row beyond it.
  bool error = false;
  if (g.IRMIN < ILOWF) {
    error_block({fformat("(A,I4,A,I4,A)", "The map reaches r = ", g.IRMIN, " left of the plasma zone (lowest is ILOWF =", ILOWF,
                       ").")});
    error = true;
  }
  if (g.IZMIN < ILOWF) {
    error_block({fformat("(A,I4,A,I4,A)", "The map reaches z = ", g.IZMIN, " below the plasma zone (lowest is ILOWF =", ILOWF,
                       ").")});
    error = true;
  }
  if (g.IRMAX + 1 > kRHigh) {
    error_block({fformat("(A,I4,A,I4,A)", "The map reaches r = ", g.IRMAX, " (highest is IMESHRDIM+IHIGHF-1 =", kRHigh - 1,
                       ").")});
    error = true;
  }
  if (g.IZMAX + 1 > kZHigh) {
    error_block({fformat("(A,I4,A,I4,A)", "The map reaches z = ", g.IZMAX, " (highest is IMESHZDIM+IHIGHF-1 =", kZHigh - 1,
                       ").")});
    error = true;
  }
  if (error) error_stop();

  for (int J = 1; J <= g.IZLIM; ++J)
    for (int I = 1; I <= g.IRLIM; ++I) g.IMESHM(I - g.IRFIRST + 1, g.IZLAST - J + 1) = g.IMESH0(I, J);
  g.IRBINS = g.NRPLASMA + 1;
  g.IZBINS = g.NZPLASMA + 1;

  out(" ");
  out(fformat("(1X,A,I4,A,I4)", "IRBINS=", g.IRBINS, " : Recommend that IMESHRDIM =", g.IRBINS + 1));
  out(fformat("(1X,A,I4,A,I4)", "IZBINS=", g.IZBINS, " : Recommend that IMESHZDIM =", g.IZBINS + 1));
  out(fformat("(1X,A,I4)", "Recommend that IHIGHF =", std::max(g.IZMAX - g.IZBINS, g.IRMAX - g.IRBINS) + 2));
  out(fformat("(1X,A,I4)", "Recommend that ILOWF =", g.IZMIN - 1));
  out("");
  out("");
}

// ---------------------------------------------------------------------------
// A vertex is the lower-left corner of the cell of the same index.
// It takes the highest solid material 1..35 among the four cells it touches;
// the bottom row and the left column start from the cells next to them, and
// a diagonal half-cell gives its two cut corners the material on the solid
// side of the cut.
void build_vertex_mesh(Generator& g) {
  g.IMESH.fill(0);
  for (int r = g.IRMIN; r <= g.IRMAX; ++r) g.IMESH(r, g.IZMIN) = g.IMESHM(r, g.IZMIN);
  for (int z = g.IZMIN + 1; z <= g.IZMAX; ++z)
    g.IMESH(g.IRMIN, z) = g.IMESHM(g.IRMIN, z - 1) != 0 ? g.IMESHM(g.IRMIN, z - 1) : g.IMESHM(g.IRMIN, z);
  for (int m = 1; m <= 35; ++m)
    for (int z = g.IZMIN; z <= g.IZMAX; ++z)
      for (int r = g.IRMIN; r <= g.IRMAX; ++r)
        if (g.IMESHM(r, z) == m) {
          g.IMESH(r, z) = m;
          g.IMESH(r + 1, z) = m;
          g.IMESH(r, z + 1) = m;
          g.IMESH(r + 1, z + 1) = m;
        }
  for (int z = g.IZMIN; z <= g.IZMAX; ++z)
    for (int r = g.IRMIN; r <= g.IRMAX; ++r) {
      const int c = g.IMESHM(r, z);
      const int right = cell(g, r + 1, z), left = cell(g, r - 1, z);
      const int below = cell(g, r, z - 1), above = cell(g, r, z + 1);
      if (c == 36) {  // "/": cut from lower left to upper right
        if (right == below) {
          g.IMESH(r, z) = right;
          g.IMESH(r + 1, z + 1) = right;
        } else if (left == above) {
          g.IMESH(r, z) = left;
          g.IMESH(r + 1, z + 1) = left;
        }
      } else if (c == 37) {  // "\": cut from upper left to lower right
        if (left == below) {
          g.IMESH(r + 1, z) = left;
          g.IMESH(r, z + 1) = left;
        } else if (right == above) {
          g.IMESH(r + 1, z) = right;
          g.IMESH(r, z + 1) = right;
        }
      }
    }
}

// ---------------------------------------------------------------------------
// Each material named as a region turns into plasma; the vertices
// it held carry its region number.
void assign_regions(Generator& g) {
  for (int z = g.IZMIN; z <= g.IZMAX; ++z)
    for (int r = g.IRMIN; r <= g.IRMAX; ++r) g.IREGION(r, z) = 1;
  for (int k = 1; k <= g.NREGION; ++k) {
    const int m = material_number(g.CREGION(k));
    for (int z = g.IZMIN; z <= g.IZMAX; ++z)
      for (int r = g.IRMIN; r <= g.IRMAX; ++r) {
        if (g.IMESH(r, z) == m) {
          g.IREGION(r, z) = k;
          g.IMESH(r, z) = 0;
        }
        if (g.IMESHM(r, z) == m) g.IMESHM(r, z) = 0;
      }
  }
}

// ---------------------------------------------------------------------------
// The permittivities, the boundary flux paths and the corners.
void fill_permittivities(Generator& g) {
  for (int z = g.IZMIN; z <= g.IZMAX; ++z)
    for (int r = g.IRMIN; r <= g.IRMAX; ++r) {
      g.EPSRM(r, z) = g.EPS(g.IMESHM(r, z));
      g.EPSR(r, z) = g.EPS(g.IMESH(r, z));
    }
  // A half cell takes the permittivity of the solid on its cut side.
  for (int z = g.IZMIN; z <= g.IZMAX; ++z)
    for (int r = g.IRMIN; r <= g.IRMAX; ++r) {
      const int c = g.IMESHM(r, z);
      const int right = cell(g, r + 1, z), left = cell(g, r - 1, z);
      const int below = cell(g, r, z - 1), above = cell(g, r, z + 1);
      if (c == 36) {
        if (right == below)
          g.EPSRM(r, z) = g.EPS(right);
        else if (left == above)
          g.EPSRM(r, z) = g.EPS(left);
      } else if (c == 37) {
        if (left == below)
          g.EPSRM(r, z) = g.EPS(left);
        else if (right == above)
          g.EPSRM(r, z) = g.EPS(right);
      }
    }
}

namespace {

void add_point(std::vector<MeshPoint>& list, int r, int z, std::string_view what, int limit, std::string_view limit_name) {
  if (static_cast<int>(list.size()) >= limit) {
    error_block({std::string(what) + " holds more than " + std::string(limit_name) + " = " + std::to_string(limit) +
                 " points."});
    error_stop();
  }
  list.push_back({r, z});
}

}  // namespace

// Every edge of the vertex grid of the plasma zone that joins material m and
// plasma is a path point, named by its lower-index end.
void find_flux_paths(Generator& g) {
  for (auto& slot : g.IPFLUX)
    for (auto& f : slot) f.clear();
  for (int k = 1; k <= g.NMATS; ++k) {
    const int m = g.IMATS(k);
    if (m == 0) continue;
    const std::string name = std::string("The flux path list of material \"") + g.CMATS(k) + "\"";
    auto& f = g.IPFLUX[k];
    for (int z = 1; z <= g.IZBINS; ++z)
      for (int r = 1; r <= g.IRBINS - 1; ++r) {
        if (g.IMESH(r, z) == m && g.IMESH(r + 1, z) == 0) add_point(f[0], r, z, name, IPATHDIM, "IPATHDIM");
        if (g.IMESH(r, z) == 0 && g.IMESH(r + 1, z) == m) add_point(f[1], r, z, name, IPATHDIM, "IPATHDIM");
      }
    for (int z = 1; z <= g.IZBINS - 1; ++z)
      for (int r = 1; r <= g.IRBINS; ++r) {
        if (g.IMESH(r, z) == m && g.IMESH(r, z + 1) == 0) add_point(f[2], r, z, name, IPATHDIM, "IPATHDIM");
        if (g.IMESH(r, z) == 0 && g.IMESH(r, z + 1) == m) add_point(f[3], r, z, name, IPATHDIM, "IPATHDIM");
      }
  }
}

// A corner is a solid vertex diagonal to a plasma vertex whose two
// neighbours towards it are solid too.
void find_corners(Generator& g) {
  for (auto& c : g.ICORNER) c.clear();
  const auto solid = [&](int r, int z) { return g.IMESH(r, z) != 0; };
  const auto add = [&](int t, int r, int z) {
    // The count of a corner record has three columns in the mesh file.
    add_point(g.ICORNER[t - 1], r, z, "Corner list " + std::to_string(t), kMaxCorners,
              "the most a corner record holds");
    const char label[] = {static_cast<char>('0' + t), ' ', ' ', ' ', '\0'};
    write_list(kTerminal, std::string_view(label), static_cast<int>(g.ICORNER[t - 1].size()), r, z);
  };
  for (int z = 1; z <= g.IZBINS; ++z)
    for (int r = 1; r <= g.IRBINS; ++r) {
      if (g.IMESH(r, z) != 0) continue;
      if (solid(r + 1, z) && solid(r + 1, z + 1) && solid(r, z + 1)) add(1, r + 1, z + 1);
      if (r != 1 && solid(r - 1, z) && solid(r - 1, z + 1) && solid(r, z + 1)) add(2, r - 1, z + 1);
      if (solid(r + 1, z) && solid(r + 1, z - 1) && solid(r, z - 1)) add(3, r + 1, z - 1);
      if (r != 1 && solid(r - 1, z) && solid(r - 1, z - 1) && solid(r, z - 1)) add(4, r - 1, z - 1);
    }
}

// ---------------------------------------------------------------------------
// The summary and the mesh displays on the terminal.
std::string display_row(const FDynArray<int, 2>& mesh, int z, int r_first, int r_last) {
  std::string s;
  for (int r = r_first; r <= r_last && s.size() < 122; ++r) s += material_char(mesh(r, z));
  return s;
}

void write_summary(const Generator& g) {
  write_list(kTerminal, "IRLIM,IZLIM ", g.IRLIM, g.IZLIM);
  write_list(kTerminal, "IRMIN,IRMAX ", g.IRMIN, g.IRMAX);
  write_list(kTerminal, "IZMIN,IZMAX ", g.IZMIN, g.IZMAX);
  write_list(kTerminal, "IRBINS,IZBINS ", g.IRBINS, g.IZBINS);
  if (IDEBUG1 != 1) return;
  write_list(kTerminal, "IMESHM");
  for (int z = g.IZMAX; z >= g.IZMIN; --z)
    out(fformat("(1X,I3,5X,A)", z, display_row(g.IMESHM, z, g.IRMIN, std::min(g.IRMAX, 122))));
  write_list(kTerminal, "IMESH");
  for (int z = g.IZBINS; z >= 1; --z)
    out(fformat("(1X,I3,5X,A)", z, display_row(g.IMESH, z, 1, std::min(g.IRBINS, 122))));
  if (g.NREGION > 1) {
    write_list(kTerminal, "IREGION");
    std::vector<int> row(static_cast<std::size_t>(g.IRBINS));
    for (int z = g.IZBINS; z >= 1; --z) {
      for (int r = 1; r <= g.IRBINS; ++r) row[static_cast<std::size_t>(r - 1)] = g.IREGION(r, z);
      write_fmt(kTerminal, "(1X,I3,5X,120I1)", z, row);
    }
  }
}

// ---------------------------------------------------------------------------
// The file holds the solid materials only, in table order.
MeshFile make_meshfile(const Generator& g) {
  MeshFile f;
  f.IRMIN = g.IRMIN;
  f.IRMAX = g.IRMAX;
  f.IZMIN = g.IZMIN;
  f.IZMAX = g.IZMAX;
  f.IRBINS = g.IRBINS;
  f.IZBINS = g.IZBINS;
  f.with_flux_arrays = g.IWRITEFLUX == 1;
  f.extra_regions = g.NREGION - 1;
  f.allocate_meshes();
  for (int z = g.IZMIN; z <= g.IZMAX; ++z)
    for (int r = g.IRMIN; r <= g.IRMAX; ++r) {
      f.IMESHM(r, z) = g.IMESHM(r, z);
      f.IMESH(r, z) = g.IMESH(r, z);
      f.EPSRM(r, z) = g.EPSRM(r, z);
      f.EPSR(r, z) = g.EPSR(r, z);
      if (f.extra_regions > 0) f.IREGION(r, z) = g.IREGION(r, z);
    }
  for (int k = 1; k <= g.NMATS; ++k) {
    const int m = g.IMATS(k);
    if (m == 0) continue;
    f.IMATSA.push_back(m);
    f.CMATSA += g.CMATS(k);
    MaterialBlock b;
    b.IELECTRODE = g.IELECTRODE(m);
    b.CONDMAT = g.CONDMAT(m);
    for (int p = 0; p < 4; ++p) b.family[p].points = g.IPFLUX[k][p];
    f.blocks.push_back(std::move(b));
  }
  f.ICORNER = g.ICORNER;
  return f;
}

}  // namespace duvo::zoneplan
