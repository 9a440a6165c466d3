// Small mesh files for the mesh reader and geometry tests, made by the mesh
// generator's own phases (zoneplan/generator.h) from a cell map and written
// with the generator's writer, and a harness that runs one start-up routine
// with the report jex.out open.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/units.h"
#include "jex/jex_main.h"
#include "test_support.h"
#include "workjexc3.h"
#include "workjexi2.h"
#include "workjexr4.h"
#include "zoneplan/generator.h"
#include "zoneplan/meshfile.h"

namespace duvo::test {

// A cell map: rows top first, column 0 is r = irmin, the last row z = izmin.
// Characters of the generator's code table are materials, '.' is plasma.
struct MeshSpec {
  std::vector<std::string> rows;
  int irmin = 1, izmin = 0;
  int irbins = 0, izbins = 0;
  bool flux_arrays = false;
  std::string regions;             // codes reassigned as regions 2, 3, ...
  std::map<char, float> eps;       // permittivity by code (1.0 when absent)
  float eps_plasma = 1.0f;
  std::map<char, float> cond;      // conductivity by code (0 when absent)
  std::map<char, int> electrode;   // electrode integer by code (0 when absent)
};

// A chamber 8 cells wide and 6 high: wall Z (metal) all round except the
// axis on the left, a dielectric window D on top, a substrate S (metal,
// electrode 1) with a wafer W on part of it and a focus ring F, plasma above
// the wafer and beside it. Plasma zone 9 x 7 vertices, extents r = 1..9,
// z = 0..7.
inline MeshSpec small_chamber() {
  MeshSpec s;
  s.rows = {"ZZZZZZZZZ",   // z = 7
            "DDDDDDDDZ",   // z = 6
            "........Z",   // z = 5
            "........Z",   // z = 4
            "........Z",   // z = 3
            "WWWW....Z",   // z = 2
            "SSSSSSFFZ",   // z = 1
            "ZZZZZZZZZ"};  // z = 0
  s.irmin = 1;
  s.izmin = 0;
  s.irbins = 9;
  s.izbins = 7;
  s.eps = {{'Z', 1.0f}, {'D', 4.0f}, {'W', 11.7f}, {'S', 1.0f}, {'F', 9.0f}};
  s.cond = {{'D', 1.0e-16f}, {'W', 0.1f}, {'F', 1.0e-14f}};
  s.electrode = {{'S', 1}};
  return s;
}

// The mesh file contents the generator makes of a cell map.
inline zoneplan::MeshFile make_mesh(const MeshSpec& s) {
  using namespace zoneplan;
  auto g = std::make_unique<Generator>();
  g->IRMIN = s.irmin;
  g->IRMAX = s.irmin + static_cast<int>(s.rows[0].size()) - 1;
  g->IZMIN = s.izmin;
  g->IZMAX = s.izmin + static_cast<int>(s.rows.size()) - 1;
  g->IRBINS = s.irbins;
  g->IZBINS = s.izbins;
  g->NMATS = 0;
  for (std::size_t j = 0; j < s.rows.size(); ++j)
    for (std::size_t i = 0; i < s.rows[j].size(); ++i) {
      const char c = s.rows[j][i];
      const int m = c == '.' ? 0 : material_number(c);
      g->IMESHM(g->IRMIN + static_cast<int>(i), g->IZMAX - static_cast<int>(j)) = m;
      bool known = false;
      for (int k = 1; k <= g->NMATS; ++k) known = known || g->IMATS(k) == m;
      if (!known) {
        ++g->NMATS;
        g->IMATS(g->NMATS) = m;
        g->CMATS(g->NMATS) = c == '.' ? '0' : c;
      }
    }
  for (int m = 0; m <= 37; ++m) g->EPS(m) = m == 0 ? s.eps_plasma : 1.0f;
  for (const auto& [c, v] : s.eps) g->EPS(material_number(c)) = v;
  for (const auto& [c, v] : s.cond) g->CONDMAT(material_number(c)) = v;
  for (const auto& [c, v] : s.electrode) g->IELECTRODE(material_number(c)) = v;
  build_vertex_mesh(*g);
  g->NREGION = 1 + static_cast<int>(s.regions.size());
  g->CREGION(1) = '0';
  for (std::size_t k = 0; k < s.regions.size(); ++k) g->CREGION(static_cast<int>(k) + 2) = s.regions[k];
  if (g->NREGION > 1) assign_regions(*g);
  fill_permittivities(*g);
  find_flux_paths(*g);
  find_corners(*g);  // echoes the corners on the terminal
  g->IWRITEFLUX = s.flux_arrays ? 1 : 0;
  return make_meshfile(*g);
}

// The file's lines as the generator's writer writes them.
inline std::vector<std::string> mesh_lines(const zoneplan::MeshFile& f) {
  {
    open_unit(98, "mesh-lines.tmp", FileStatus::Replace);
    zoneplan::write_meshfile(98, f);
    close_unit(98);
  }
  auto lines = read_lines("mesh-lines.tmp");
  std::filesystem::remove("mesh-lines.tmp");
  return lines;
}

inline void write_lines_to(const std::string& name, const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  write_file(name, text);
}

inline void write_mesh(const zoneplan::MeshFile& f) { write_lines_to("zoneplan.out", mesh_lines(f)); }

// Deck options that agree with small_chamber(): defaults, then the metals Z
// and S, and the size of the plasma zone (4 cm by 3 cm: 0.5 cm cells).
inline void chamber_deck() {
  zero_state_blocks();
  setdefault(jexmain.CONVERGE);
  workjexi2.IMETALS = 2;
  workjexc3.CMETAL(1) = "Z";
  workjexc3.CMETAL(2) = "S";
  workjexr4.RADIUS = 4.0f;
  workjexr4.HEIGHT = 3.0f;
}

// One start-up routine run in the current directory with jex.out open on the
// report unit: its exit status (0 when it returned), the report, the
// terminal text and the text of an input or I/O error.
struct StepRun {
  int status = 0;
  std::string report;
  std::string terminal;
  std::string error;
};

inline StepRun run_step(const std::function<void()>& step) {
  StepRun r;
  if (file_exists("jex.out")) std::filesystem::remove("jex.out");
  open_unit(kReportUnit, "jex.out", FileStatus::New);
  testing::internal::CaptureStdout();
  try {
    step();
  } catch (const RunStop& s) {
    r.status = s.status;
  } catch (const std::exception& e) {
    r.status = -1;
    r.error = e.what();
  }
  r.terminal = testing::internal::GetCapturedStdout();
  close_all_units();
  r.report = read_file("jex.out");
  return r;
}

// Whether `lines`, joined with line ends, appear in `text` as whole lines.
inline bool has_block(const std::string& text, const std::vector<std::string>& lines) {
  std::string block = "\n";
  for (const auto& l : lines) block += l + "\n";
  return ("\n" + text).find(block) != std::string::npos;
}

}  // namespace duvo::test
