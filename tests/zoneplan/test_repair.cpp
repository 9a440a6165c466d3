// repair.dat: its layouts for narrow and wide meshes, and reading it back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/units.h"
#include "test_support.h"
#include "zoneplan/generator.h"

namespace duvo::zoneplan {
namespace {

using test::read_lines;
using test::ScratchDir;

// Sets the bounds before writing cells, then gives each cell a code from 0 to 37. Adding 100 keeps
// the sum positive for the negative indices used below: r = -3, z = -1 gives 84 % 38 = 8.
// Neighbours differ by 3 along a row and 7 between rows, so a shifted or swapped cell shows up.
void fill(Generator& g, int irmin, int irmax, int izmin, int izmax) {
  g.IRMIN = irmin;
  g.IRMAX = irmax;
  g.IZMIN = izmin;
  g.IZMAX = izmax;
  for (int z = izmin; z <= izmax; ++z)
    for (int r = irmin; r <= irmax; ++r) g.IMESH(r, z) = (3 * r + 7 * z + 100) % 38;
}

TEST(RepairFile, LayoutsAndReadingBack) {
  struct Case {
    const char* name;
    int irmin, irmax, izmin, izmax;
    bool unlimited;
    std::vector<std::size_t> line_lengths;  // of the file, in order
  };
  // With 200 columns, both rows' first 131 characters come first, then a 10-character line, then
  // the remaining 69 of each row. From -3 to 130 there are 134 columns, and each row's last 3
  // follow it directly.
  const std::vector<Case> cases = {
      {"narrow mesh, one row per line", 1, 131, 0, 1, false, {131, 131}},
      {"wide mesh, unlimited lines", 1, 200, 0, 1, true, {200, 200}},
      {"wide mesh, two blocks", 1, 200, 0, 1, false, {131, 131, 10, 69, 69}},
      {"columns left of the axis continue a row", -3, 130, -1, 0, false, {131, 3, 131, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    auto g = std::make_unique<Generator>();
    fill(*g, c.irmin, c.irmax, c.izmin, c.izmax);
    open_unit(kRepairUnit, "repair.dat", FileStatus::New);
    write_repair_file(*g, kRepairUnit, c.unlimited);
    close_unit(kRepairUnit);
    const auto lines = read_lines("repair.dat");
    std::vector<std::size_t> lengths;
    for (const auto& l : lines) lengths.push_back(l.size());
    EXPECT_EQ(lengths, c.line_lengths);
    // The top row comes first, from IRMIN upward.
    EXPECT_EQ(lines[0][0], material_char(g->IMESH(c.irmin, c.izmax)));

    // Only the bounds are copied, so matching cells must come from the file.
    auto h = std::make_unique<Generator>();
    h->IRMIN = c.irmin;
    h->IRMAX = c.irmax;
    h->IZMIN = c.izmin;
    h->IZMAX = c.izmax;
    open_unit(kRepairUnit, "repair.dat", FileStatus::Old);
    read_repair_file(*h, kRepairUnit, c.unlimited, "repair.dat");
    close_unit(kRepairUnit);
    // A mismatch ends the whole test, skipping later cases.
    for (int z = c.izmin; z <= c.izmax; ++z)
      for (int r = c.irmin; r <= c.irmax; ++r) ASSERT_EQ(h->IMESH(r, z), g->IMESH(r, z)) << r << "," << z;
  }
}

}  // namespace
}  // namespace duvo::zoneplan
