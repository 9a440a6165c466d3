// repair.dat: the vertex mesh as characters, one map row per line from the
// top down, for editing by hand and reading back.
#include <algorithm>
#include <string>

#include "common/errors.h"
#include "common/units.h"
#include "zoneplan/generator.h"

namespace duvo::zoneplan {

namespace {

// The blocks of columns of the file: each is written (or read) for every
// row from the top before the next one starts, with a line of ten blanks
// between blocks. A row longer than per_line continues on the next line.
struct Block {
  int r_first, r_last;
};
struct RepairLayout {
  int per_line;
  std::vector<Block> blocks;
};

RepairLayout repair_layout(const Generator& g, bool unlimited_lines) {
  if (g.IRMAX <= 131) return {131, {{g.IRMIN, g.IRMAX}}};
  if (unlimited_lines) return {1000, {{g.IRMIN, g.IRMAX}}};
  return {131, {{g.IRMIN, 131}, {132, g.IRMAX}}};
}

}  // namespace

void write_repair_file(const Generator& g, int unit, bool unlimited_lines) {
  const RepairLayout L = repair_layout(g, unlimited_lines);
  for (std::size_t b = 0; b < L.blocks.size(); ++b) {
    if (b > 0) write_line(unit, "          ");
    for (int z = g.IZMAX; z >= g.IZMIN; --z) {
      std::string row;
      for (int r = L.blocks[b].r_first; r <= L.blocks[b].r_last; ++r) row += material_char(g.IMESH(r, z));
      std::size_t i = 0;
      do {
        write_line(unit, std::string_view(row).substr(i, static_cast<std::size_t>(L.per_line)));
        i += static_cast<std::size_t>(L.per_line);
      } while (i < row.size());
    }
  }
}

void read_repair_file(Generator& g, int unit, bool unlimited_lines, std::string_view file_name) {
  const RepairLayout L = repair_layout(g, unlimited_lines);
  std::string line;
  const auto next = [&](int z) {
    if (!read_line(unit, line))
      throw InputError("\"" + std::string(file_name) + "\" ends after line " + std::to_string(unit_line_number(unit)) +
                       " before the vertex row z = " + std::to_string(z) +
                       "; it must be read with the map, the expansion and the line-length answer it was written with");
  };
  for (std::size_t b = 0; b < L.blocks.size(); ++b) {
    if (b > 0) next(g.IZMAX);  // the separator line
    for (int z = g.IZMAX; z >= g.IZMIN; --z) {
      int r = L.blocks[b].r_first;
      do {
        next(z);
        for (int c = 0; c < L.per_line && r <= L.blocks[b].r_last; ++c, ++r) {
          const int m = c < static_cast<int>(line.size()) ? material_number(line[static_cast<std::size_t>(c)]) : -1;
          if (m >= 0) g.IMESH(r, z) = m;
        }
      } while (r <= L.blocks[b].r_last);
    }
  }
}

}  // namespace duvo::zoneplan
