#include "zoneplan/dialogue.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/fstring.h"
#include "common/messages.h"
#include "common/units.h"
#include "zoneplan/generator.h"

namespace duvo::zoneplan {

namespace {

void out(std::string_view line) { write_line(kTerminal, line); }

bool end_noted = false;
long input_line = 0;  // lines of standard input read so far

// An answer is a number or a short row of map codes; a longer line (a
// stream without line ends) stops the dialogue instead of filling memory.
constexpr std::size_t kAnswerLength = 1000;

// The next line of standard input; false at its end (noted once).
bool next_input_line(std::string& line) {
  bool got = false;
  try {
    got = read_line(kTerminal, line, kAnswerLength);
  } catch (const IoError&) {
    message(Sink::TerminalOnly, {" ***** ERROR *****",
                                 " LINE " + std::to_string(input_line + 1) + " OF STANDARD INPUT IS LONGER THAN " +
                                     std::to_string(kAnswerLength) + " CHARACTERS.",
                                 " EVERY ANSWER IS ONE LINE OF AT MOST " + std::to_string(kAnswerLength) +
                                     " CHARACTERS.",
                                 ""});
    error_stop();
  }
  if (got) {
    ++input_line;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }
  if (!end_noted) {
    std::fflush(stdout);
    std::fprintf(stderr, "zoneplan: end of standard input; every further question is answered 0 (declined)\n");
    end_noted = true;
  }
  return false;
}

// A free-format integer answer; blank lines are passed over as a terminal
// read does. End of input answers 0.
int read_answer() {
  std::string line;
  do {
    if (!next_input_line(line)) return 0;
  } while (line.find_first_not_of(" \t") == std::string::npos);
  const std::string one[1] = {line};
  LineSource src{0, one, 0, "standard input line " + std::to_string(input_line)};
  int v = 0;
  read_list(src, v);
  return v;
}

bool ask_line_length() {
  out(" Enter 1 if your computer allows unlimited text length");
  out("       0 if your computer is limited to 132 columns");
  out("       (Give the same answer writing/reading repair.dat.");
  return read_answer() == 1;
}

void stop_with(std::initializer_list<std::string> lines) {
  std::vector<std::string> block{" ***** ERROR *****"};
  for (const auto& l : lines) block.push_back(" " + l);
  block.emplace_back("");
  message(Sink::TerminalOnly, block);
  error_stop();
}

// Band display: eleven vertex rows at a time with a column ruler, then the
// single-vertex corrections typed for that band.
void band_repair(Generator& g) {
  out(fformat("(5X,A,2I5)", "IRBINS,IZBINS=", g.IRBINS, g.IZBINS));
  for (int b = 0;; ++b) {
    const int low = g.IZMIN + 10 * b;
    const int high = std::min(g.IZMIN + 10 * b + 10, g.IZMAX);
    out("");
    out("");
    for (int z = high; z >= low; --z)
      out(fformat("(1X,I3,5X,A)", z, display_row(g.IMESH, z, g.IRMIN, std::min(g.IRMAX, 122))));
    std::string bars(17, ' ');
    bars += '|';
    for (int i = 0; i < 6; ++i) bars += std::string(9, ' ') + '|';
    out(bars);
    out("                10        20        30        40        50        60        70");
    out("     ENTER NUMBER OF POINTS TO REPAIR");
    const int n = read_answer();
    for (int i = 0; i < n; ++i) {
      out("     ENTER I-RADIUS,J-HEIGHT,IMESH(I,J)..(I2,1X,I2,1X,A1)");
      std::string line;
      if (!next_input_line(line)) break;
      const std::string one[1] = {line};
      LineSource src{0, one, 0, "standard input line " + std::to_string(input_line)};
      int I = 0, J = 0;
      FString<1> c;
      read_fmt(src, "(I2,1X,I2,1X,A1)", I, J, c);
      const int m = material_number(c.data()[0]);
      if (m < 0)
        stop_with({"Vertex repair: \"" + std::string(1, c.data()[0]) + "\" is not a map character (0-9, A-Z, / or \\)."});
      if (I < g.IRMIN || I > g.IRMAX + 1 || J < g.IZMIN || J > g.IZMAX + 1)
        stop_with({"Vertex repair: (" + std::to_string(I) + "," + std::to_string(J) + ") lies outside the vertex mesh"});
      g.IMESH(I, J) = m;
    }
    if (high >= g.IZMAX) break;
  }
}

// Hand repair of the vertex mesh.
void repair_phase(Generator& g) {
  if (g.IRMAX - g.IRMIN > 261) {
    out("");
    out("     REPAIR FUNCTIONS ARE DISABLED BECAUSE NUMBER OF");
    out(fformat("(5X,A,I4,A)", "RADIAL CELLS (", g.IRMAX - g.IRMIN + 1, ") > 262."));
    out("");
    return;
  }
  out("     ENTER 1 TO WRITE THE CURRENT VERTICE MESH TO REPAIR.DAT");
  out("           0 TO PROCEED");
  if (read_answer() == 1) {
    const bool unlimited = ask_line_length();
    out("");
    out("");
    out("     ....WRITING VERTICE MESH TO REPAIR.DAT AND EXITING.");
    out("");
    open_unit(kRepairUnit, "repair.dat", FileStatus::New);
    write_repair_file(g, kRepairUnit, unlimited);
    close_unit(kRepairUnit);
    close_unit(kMapUnit);
    normal_stop();
  }
  out("     ENTER 1 TO READ THE REPAIRED VERTICE MESH FROM FILE REPAIR.DAT");
  out("           0 TO PROCEED");
  if (read_answer() == 1) {
    const bool unlimited = ask_line_length();
    open_input(kRepairUnit, "repair.dat");
    read_repair_file(g, kRepairUnit, unlimited, "repair.dat");
    close_unit(kRepairUnit);
  }
  out("     ENTER 1 TO LOOK AT AND REPAIR THE VERTICE MESH");
  out("           0 TO PROCEED");
  if (read_answer() == 1) band_repair(g);
}

// The materials typed become plasma regions 2, 3, ...
void region_dialogue(Generator& g) {
  g.NREGION = 1;
  g.CREGION(1) = '0';
  out("");
  out("     REGION 1 IS THE ORIGINAL 0 MATERIAL");
  for (int k = 2; k <= kMaxRegions; ++k) {
    out(fformat("(5X,A,I2,A)", "ENTER MATERIAL TO REASSIGN AS REGION:", k, " (ENTER - TO END)"));
    std::string line;
    if (!next_input_line(line)) break;
    const char c = line.empty() ? ' ' : line[0];
    if (c == '-') break;
    if (material_number(c) < 0)
      stop_with({"Region " + std::to_string(k) + ": \"" + std::string(1, c) +
                 "\" is not a map character (0-9, A-Z, / or \\)."});
    g.CREGION(k) = c;
    g.NREGION = k;
    if (k == kMaxRegions) out("     99 REGIONS: THE MOST THE MESH FILE CAN NUMBER.");
  }
}

void zoneplan(Generator& g) {
  open_input(kMapUnit, "zoneplan.dat");
  read_map(g, kMapUnit);
  expand_map(g);
  place_map(g);
  build_vertex_mesh(g);
  repair_phase(g);

  out("");
  out("     ENTER 1 TO WRITE IFLUXRR, etc., ARRAYS TO DATA FILE");
  out("           0 FOR NOT");
  g.IWRITEFLUX = read_answer();

  out("");
  out("     ENTER 1 TO REASSIGN MATERIALS TO PLASMA TO CREATE REGIONS");
  out("           0 FOR NOT");
  if (read_answer() == 1) {
    region_dialogue(g);
    assign_regions(g);
  }

  fill_permittivities(g);
  find_flux_paths(g);
  find_corners(g);
  write_summary(g);

  open_unit(kMeshUnit, "zoneplan.out", FileStatus::New);
  write_meshfile(kMeshUnit, make_meshfile(g));
  close_unit(kMapUnit);
  close_unit(kMeshUnit);
}

}  // namespace

void run_zoneplan() {
  // Big (a few megabytes): on the heap, not the stack.
  auto g = std::make_unique<Generator>();
  run_zoneplan_on(*g);
}

void run_zoneplan_on(Generator& g) {
  end_noted = false;
  input_line = 0;
  out("     ENTER 1 TO EXPAND CURRENT MATERIAL CELLS ");
  out("           0 TO PROCEED");
  if (read_answer() == 1) {
    out("     ENTER IMULTX TO EXPAND COLUMNS OF MATERIAL CELLS ");
    out("     BY IMULTX TIMES");
    g.IMULTX = read_answer();
    out("     ENTER IMULTY TO EXPAND ROWS OF MATERIAL CELLS ");
    out("     BY IMULTY TIMES");
    g.IMULTY = read_answer();
  }
  zoneplan(g);
}

}  // namespace duvo::zoneplan
