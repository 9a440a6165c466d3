// The mesh file: written and read back record by record, its line layouts,
// and clear errors for short or malformed files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/errors.h"
#include "common/units.h"
#include "test_support.h"
#include "zoneplan/meshfile.h"

namespace duvo::zoneplan {
namespace {

using test::read_lines;
using test::ScratchDir;
using test::write_file;

constexpr int kUnit = 31;

// A small mesh with every kind of record: three materials, path points,
// corner lists long enough to continue on further lines, and (optionally)
// the path arrays and a region map.
MeshFile sample(bool with_flux, int extra_regions) {
  MeshFile m;
  m.IRMIN = -1;
  m.IRMAX = 9;
  m.IZMIN = -2;
  m.IZMAX = 6;
  m.IRBINS = 8;
  m.IZBINS = 5;
  m.with_flux_arrays = with_flux;
  m.extra_regions = extra_regions;
  m.IMATSA = {10, 26, 37};
  m.CMATSA = "AQ\\";
  m.allocate_meshes();
  int i = 0;
  for (int z = m.IZMIN; z <= m.IZMAX; ++z)
    for (int r = m.IRMIN; r <= m.IRMAX; ++r, ++i) {
      m.IMESHM(r, z) = (i * 7) % 38;
      m.IMESH(r, z) = (i * 11) % 38;
      m.EPSRM(r, z) = static_cast<float>((i * 13) % 1000) / 10.0f;  // 0.0 .. 99.9
      m.EPSR(r, z) = static_cast<float>(i % 40) / 10.0f + 1.0f;
      if (extra_regions > 0) m.IREGION(r, z) = 1 + i % (extra_regions + 1);
    }
  m.blocks.resize(3);
  m.blocks[0].IELECTRODE = 1;
  m.blocks[0].CONDMAT = 12.345678f;
  m.blocks[1].IELECTRODE = -2;
  m.blocks[1].CONDMAT = 1.0e-16f;
  m.blocks[2].CONDMAT = 0.0f;
  // Material 1: ten points in family 1 (two lines of pairs), none in 2.
  for (int l = 1; l <= 10; ++l) m.blocks[0].family[0].points.push_back({l % 8 + 1, l % 5 + 1});
  m.blocks[0].family[2].points = {{1, 1}, {8, 5}};
  m.blocks[1].family[3].points = {{4, 2}};
  m.ICORNER[0] = {{2, 3}};
  for (int l = 0; l < 14; ++l) m.ICORNER[1].push_back({l + 1, 100 + l});  // 29 values: two lines
  m.ICORNER[3] = {{9, 0}, {1, 6}};
  return m;
}

void expect_same(const MeshFile& a, const MeshFile& b) {
  EXPECT_EQ(a.IRMIN, b.IRMIN);
  EXPECT_EQ(a.IRMAX, b.IRMAX);
  EXPECT_EQ(a.IZMIN, b.IZMIN);
  EXPECT_EQ(a.IZMAX, b.IZMAX);
  EXPECT_EQ(a.IRBINS, b.IRBINS);
  EXPECT_EQ(a.IZBINS, b.IZBINS);
  EXPECT_EQ(a.with_flux_arrays, b.with_flux_arrays);
  EXPECT_EQ(a.extra_regions, b.extra_regions);
  EXPECT_EQ(a.IMATSA, b.IMATSA);
  EXPECT_EQ(a.CMATSA, b.CMATSA);
  const auto same_ints = [](const FDynArray<int, 2>& x, const FDynArray<int, 2>& y) {
    EXPECT_EQ(std::vector<int>(x.flat().begin(), x.flat().end()), std::vector<int>(y.flat().begin(), y.flat().end()));
  };
  same_ints(a.IMESHM, b.IMESHM);
  same_ints(a.IMESH, b.IMESH);
  same_ints(a.IREGION, b.IREGION);
  ASSERT_EQ(a.EPSRM.size(), b.EPSRM.size());
  for (std::size_t i = 0; i < a.EPSRM.size(); ++i) {
    EXPECT_FLOAT_EQ(a.EPSRM.flat()[i], b.EPSRM.flat()[i]);
    EXPECT_FLOAT_EQ(a.EPSR.flat()[i], b.EPSR.flat()[i]);
  }
  ASSERT_EQ(a.blocks.size(), b.blocks.size());
  for (std::size_t k = 0; k < a.blocks.size(); ++k) {
    EXPECT_EQ(a.blocks[k].IELECTRODE, b.blocks[k].IELECTRODE);
    // Four significant digits survive the file.
    EXPECT_NEAR(a.blocks[k].CONDMAT, b.blocks[k].CONDMAT, 5e-4 * std::abs(a.blocks[k].CONDMAT));
    for (int p = 0; p < 4; ++p) EXPECT_EQ(a.blocks[k].family[p].points, b.blocks[k].family[p].points);
  }
  EXPECT_EQ(a.ICORNER, b.ICORNER);
}

MeshFile write_and_read(const MeshFile& m) {
  open_unit(kUnit, "zoneplan.out", FileStatus::New);
  write_meshfile(kUnit, m);
  close_unit(kUnit);
  MeshFile back;
  open_unit(kUnit, "zoneplan.out", FileStatus::Old);
  read_meshfile(kUnit, "zoneplan.out", back);
  close_unit(kUnit);
  return back;
}

TEST(MeshFile, WrittenAndReadBackGivesTheSameArrays) {
  struct Case {
    bool with_flux;
    int extra_regions;
  };
  for (const Case c : {Case{false, 0}, Case{true, 0}, Case{false, 2}, Case{true, 11}}) {
    SCOPED_TRACE("flux arrays " + std::to_string(c.with_flux) + ", extra regions " + std::to_string(c.extra_regions));
    ScratchDir dir;
    const MeshFile m = sample(c.with_flux, c.extra_regions);
    const MeshFile back = write_and_read(m);
    expect_same(m, back);
    if (c.with_flux) {
      // The 0/1 arrays are 1 exactly at the path points of each family.
      for (std::size_t k = 0; k < back.blocks.size(); ++k)
        for (int p = 0; p < 4; ++p) {
          const auto& f = back.blocks[k].family[p];
          int ones = 0;
          for (int v : f.IFLUX.flat()) ones += v;
          int distinct = 0;
          for (std::size_t l = 0; l < f.points.size(); ++l) {
            EXPECT_EQ(f.IFLUX(f.points[l][0], f.points[l][1]), 1);
            bool seen = false;
            for (std::size_t e = 0; e < l; ++e) seen = seen || f.points[e] == f.points[l];
            distinct += seen ? 0 : 1;
          }
          EXPECT_EQ(ones, distinct);
        }
    }
  }
}

TEST(MeshFile, LineLayouts) {
  ScratchDir dir;
  MeshFile m = sample(false, 0);
  write_and_read(m);
  const auto lines = read_lines("zoneplan.out");
  ASSERT_GT(lines.size(), 10u);
  EXPECT_EQ(lines[0], "    -1    9   -2    6");  // 21 characters, no sector fields
  EXPECT_EQ(lines[1], "    -8    5    0");        // negative: no path arrays
  EXPECT_EQ(lines[2], "  3102637");             // count 3, then 10, 26, 37 in I2
  EXPECT_EQ(lines[3], " AQ\\");
  // 99 cells: records 5 and 6 take 3 lines each (39 + 39 + 21), records 7
  // and 8 five lines each (20 values of four columns).
  EXPECT_EQ(lines[4].size(), 79u);
  EXPECT_EQ(lines[6].size(), 43u);
  EXPECT_EQ(lines[10].size(), 80u);
  EXPECT_EQ(lines[14].size(), 76u);
  // First block: electrode, conductivity, family 1 with ten pairs over two
  // lines, family 2 empty ("   0" alone).
  const std::size_t b = 4 + 3 + 3 + 5 + 5;
  EXPECT_EQ(lines[b], "     1");
  EXPECT_EQ(lines[b + 1], "      1.235E+01");
  EXPECT_EQ(lines[b + 2], "  10");
  EXPECT_EQ(lines[b + 3].size(), 72u);
  EXPECT_EQ(lines[b + 4].size(), 8u);
  EXPECT_EQ(lines[b + 5], "   0");
  // The corner records end the file; the second continues over two lines:
  // its count and 12 pairs, then the remaining four values.
  const std::size_t n = lines.size();
  EXPECT_EQ(lines[n - 5], "   1  2  3");
  EXPECT_EQ(lines[n - 4].size(), 76u);
  EXPECT_EQ(lines[n - 4].substr(0, 10), "  14  1100");
  EXPECT_EQ(lines[n - 3], "  13112 14113");
  EXPECT_EQ(lines[n - 2], "   0");
  EXPECT_EQ(lines[n - 1], "   2  9  0  1  6");
}

TEST(MeshFile, RegionMapFollowsTheCornerRecords) {
  ScratchDir dir;
  const MeshFile m = sample(false, 2);
  write_and_read(m);
  const auto lines = read_lines("zoneplan.out");
  EXPECT_EQ(lines[1], "    -8    5    2");
  // 99 region numbers: 39 + 39 + 21 per line, each line starting with a blank.
  const std::size_t n = lines.size();
  EXPECT_EQ(lines[n - 3].substr(0, 7), "  1 2 3");
  EXPECT_EQ(lines[n - 1].size(), 43u);
  EXPECT_EQ(lines[n - 4], "   2  9  0  1  6");
}

TEST(MeshFile, MaterialListLongerThanOneLineContinues) {
  ScratchDir dir;
  MeshFile m = sample(false, 0);
  m.IMATSA.clear();
  m.CMATSA.clear();
  m.blocks.clear();
  for (int k = 1; k <= 40; ++k) {
    m.IMATSA.push_back(k % 38);
    m.CMATSA += "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ/\\"[k % 38];
    m.blocks.emplace_back();
  }
  expect_same(m, write_and_read(m));
}

TEST(MeshFile, ShortOrMalformedFilesAreClearErrors) {
  ScratchDir dir;
  write_and_read(sample(true, 2));
  const auto lines = read_lines("zoneplan.out");
  const auto text_of = [&](std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += lines[i] + "\n";
    return s;
  };
  struct Case {
    std::string name, text, expect;
  };
  std::string bad_field = text_of(lines.size());
  bad_field.replace(bad_field.find('\n') + 1 + 3, 2, "x7");  // record 2, first field
  std::string bad_extents = "    10    9   -2    6\n";
  std::string bad_count = text_of(2) + " -1\n";
  const std::vector<Case> cases = {
      {"empty file", "", "record 1"},
      {"ends inside the cell materials", text_of(5), "IMESHM (record 5)"},
      {"ends inside a material block", text_of(30), "record 9"},
      {"ends before the region map", text_of(lines.size() - 2), "IREGION (record 11)"},
      {"letter in a number field", bad_field, "line 2"},
      {"extents upside down", bad_extents, "do not describe a mesh"},
      {"negative material count", bad_count, "the number of materials"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_file("bad.out", c.text);
    open_unit(kUnit, "bad.out", FileStatus::Old);
    MeshFile back;
    try {
      read_meshfile(kUnit, "bad.out", back);
      ADD_FAILURE() << "no error";
    } catch (const InputError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("bad.out"), std::string::npos) << what;
      EXPECT_NE(what.find(c.expect), std::string::npos) << what;
    }
    close_unit(kUnit);
  }
}

}  // namespace
}  // namespace duvo::zoneplan
