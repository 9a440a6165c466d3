/*
 * Replays input decks through the C++ readers and renders what they stored as text that can be
 * compared with a golden block. load_cases supplies case names with their op codes, and
 * load_golden supplies the expected blocks under the same names. run_case applies a case's ops in
 * order to one OracleVars and one open unit, so values and file position carry over from op to op.
 * Spacing and variable order in dump_vars are part of the compared text, so a change there breaks
 * the match with golden.txt.
 */
#include "namelist_cases.h"

#include <bit>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/namelist.h"
#include "common/units.h"
#include "test_support.h"

namespace duvo::test {

namespace {

const std::filesystem::path kDir = std::filesystem::path(DUVO_TEST_DATA) / "namelist";
constexpr int kUnit = 10;

// Shows the bit pattern instead of decimal digits, so 0.0 and -0.0 differ and no rounding hides a
// last-bit error: -7.5f prints as C0F00000.
std::string hex32(float v) {
  char b[16];
  std::snprintf(b, sizeof b, "%08X", std::bit_cast<std::uint32_t>(v));
  return b;
}
std::string hex64(double v) {
  char b[24];
  std::snprintf(b, sizeof b, "%016llX", static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(v)));
  return b;
}

// Reading through these bindings stores into v, so v must outlive them. The -1 is IB's lower
// bound, which makes its four elements IB(-1) to IB(2).
std::vector<NmlBinding> datain(OracleVars& v) {
  return {nml_bind("I", v.i),           nml_bind("X", v.x),           nml_bind("D", v.d),
          nml_bind("C", v.c),           nml_bind("L", v.l),           nml_bind_array("IA", v.ia),
          nml_bind_array("XA", v.xa),   nml_bind_array("DA", v.da),   nml_bind_array("CA", v.ca),
          nml_bind_array("LA", v.la),   nml_bind_array("IB", v.ib, -1)};
}
std::vector<NmlBinding> datain_modules(OracleVars& v) {
  return {nml_bind("I", v.i), nml_bind("IMOD", v.imod), nml_bind("XMOD", v.xmod)};
}

void list_read(const std::string& which, OracleVars& v) {
  // An array argument asks for a value per element, so "mixed" wants 1 + 4 + 1 + 4 = 10 values.
  if (which == "scalars") read_list(kUnit, v.i, v.x, v.d, v.c, v.l);
  else if (which == "ints") read_list(kUnit, v.ia);
  else if (which == "reals") read_list(kUnit, v.xa, v.da);
  else if (which == "chars") read_list(kUnit, v.c, v.ca);
  else if (which == "logicals") read_list(kUnit, v.l, v.la);
  else if (which == "mixed") read_list(kUnit, v.i, v.xa, v.c, v.la);
  else throw std::runtime_error("unknown list " + which);
}

}  // namespace

std::vector<NmlCase> load_cases() {
  std::vector<NmlCase> cases;
  for (const auto& line : read_lines(kDir / "cases.txt")) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    NmlCase c;
    in >> c.name;
    // Extraction splits at whitespace, so an op cannot contain a blank.
    for (std::string op; in >> op;) c.ops.push_back(op);
    cases.push_back(c);
  }
  return cases;
}

std::map<std::string, std::string> load_golden() {
  std::map<std::string, std::string> g;
  std::string name, text;
  for (const auto& line : read_lines(kDir / "golden.txt")) {
    // A block is stored only on reaching END, with its CASE and END lines included, because
    // run_case returns both. Clearing the text here drops anything that stood between blocks.
    if (line.rfind("CASE ", 0) == 0) {
      name = line.substr(5);
      text.clear();
    }
    text += line + "\n";
    if (line == "END") g[name] = text;
  }
  return g;
}

std::string dump_vars(const OracleVars& v) {
  std::string s;
  s += " I " + std::to_string(v.i) + "\n";
  s += " X " + hex32(v.x) + "\n";
  s += " D " + hex64(v.d) + "\n";
  s += " C [" + std::string(v.c.view()) + "]\n";
  s += std::string(" L ") + (v.l ? "T" : "F") + "\n";
  s += " IA";
  for (auto e : v.ia) {
    s += ' ';
    s += std::to_string(e);
  }
  s += "\n XA";
  for (auto e : v.xa) {
    s += ' ';
    s += hex32(e);
  }
  s += "\n DA";
  for (auto e : v.da) {
    s += ' ';
    s += hex64(e);
  }
  s += "\n CA";
  for (const auto& e : v.ca) s += " [" + std::string(e.view()) + "]";
  s += "\n LA";
  for (bool e : v.la) s += e ? " T" : " F";
  s += "\n IB";
  for (auto e : v.ib) {
    s += ' ';
    s += std::to_string(e);
  }
  s += "\n IMOD " + std::to_string(v.imod) + "\n";
  s += " XMOD " + hex32(v.xmod) + "\n";
  return s;
}

std::string run_case(const NmlCase& c) {
  const std::string deck = c.name + ".nml";
  std::filesystem::copy_file(kDir / deck, deck, std::filesystem::copy_options::overwrite_existing);
  open_unit(kUnit, deck, FileStatus::Old);
  OracleVars v;
  std::string out = "CASE " + c.name + "\n";
  for (const auto& op : c.ops) {
    // Op "L" takes the next raw line, which reveals where the previous read left the unit. It
    // prints no variables.
    if (op == "L") {
      std::string line;
      if (read_line(kUnit, line)) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += "OP L [" + line + "]\n";
      } else {
        out += "OP L EOF\n";
      }
      continue;
    }
    // The first two characters select the reader and the rest is its operand: "V:ints" becomes
    // "V:" and "ints". For namelists, "R:" searches from the start of the file, other tags from
    // the current position.
    const std::string kind = op.substr(0, 2), what = op.substr(2);
    std::string status = "OK";
    try {
      if (kind == "V:") {
        list_read(what, v);
      } else {
        const auto keys = what == "datain" ? datain(v) : datain_modules(v);
        if (!read_namelist(kUnit, what, keys, kind == "R:")) status = "EOF";
      }
    } catch (const InputError& e) {
      // The Fortran runtime reports reaching the end of the file (a group or
      // a string never closed, values missing) as an end-of-file condition.
      status = std::string(e.what()).find("end of the file") != std::string::npos ? "EOF" : "ERROR";
    }
    out += "OP " + op + " " + status + "\n";
    if (status == "OK") out += dump_vars(v);
    // After EOF the remaining ops still run, but an ERROR ends the case. Neither prints the
    // variables.
    if (status == "ERROR") break;
  }
  close_unit(kUnit);
  return out + "END\n";
}

}  // namespace duvo::test
