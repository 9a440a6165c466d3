// The initial-density section and the surface mechanism of jex_surface.dat:
// read, checked, and handed to the exclusion and mapping.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/test_seams.h"
#include "common/units.h"
#include "surface/surface.h"
#include "surface/surface_internal.h"
#include "workjexc3.h"
#include "workjexi2.h"
#include "worksf.h"

namespace duvo {

namespace {

constexpr std::size_t kLineWidth = 132;  // section lines are read in 132 columns

// The section reader: the current line, its number, and where a stop leads.
class SectionReader {
 public:
  // The next line, cut to 132 columns; false at the end of the file.
  bool next() {
    if (!read_line(kSurfaceUnit, line_)) return false;
    if (line_.size() > kLineWidth) line_.resize(kLineWidth);
    number_ = unit_line_number(kSurfaceUnit);
    return true;
  }
  const std::string& line() const { return line_; }
  long number() const { return number_; }
  bool starts(std::string_view key) const { return line_.compare(0, key.size(), key) == 0; }
  char first() const { return line_.empty() ? ' ' : line_[0]; }
  std::string where() const { return std::string(kSurfaceFile) + ", line " + std::to_string(number_); }

 private:
  std::string line_;
  long number_ = 0;
};

// Columns first..last (1-based) of the line, blank beyond its end.
std::string columns(const std::string& line, long first, long last) {
  std::string s;
  for (long c = first; c <= last; ++c)
    s += c >= 1 && c <= static_cast<long>(line.size()) ? line[static_cast<std::size_t>(c - 1)] : ' ';
  return s;
}

// The position of the last non-blank character, and of the first colon,
// semicolon and exclamation mark within columns 1..L (0 when absent).
struct Marks {
  long L = 0, C = 0, S = 0, E = 0;
};
Marks marks_of(const std::string& line) {
  Marks m;
  const auto last = line.find_last_not_of(' ');
  m.L = last == std::string::npos ? 0 : static_cast<long>(last) + 1;
  const std::string_view v(line.data(), static_cast<std::size_t>(m.L));
  auto pos = [&](char c) {
    const auto p = v.find(c);
    return p == std::string_view::npos ? 0L : static_cast<long>(p) + 1;
  };
  m.C = pos(':');
  m.S = pos(';');
  m.E = pos('!');
  return m;
}

// Reads the values in free format from `field`; an empty or unreadable field
// stops the run with an error naming the file, the line and the field.
template <class... A>
void read_values(const SectionReader& in, const std::string& field, std::string_view what, A&... out) {
  if (field.find_first_not_of(' ') == std::string::npos)
    throw InputError(in.where() + ": the " + std::string(what) + " field is empty in \"" +
                     std::string(trim_right(in.line())) + "\"");
  const std::string one[] = {field};
  LineSource src{0, one, 0, in.where() + " (" + std::string(what) + ")"};
  try {
    read_list(src, out...);
  } catch (const std::exception& e) {
    throw InputError(in.where() + ": cannot read the " + std::string(what) + " from \"" +
                     std::string(trim_right(field)) + "\" (" + e.what() + ")");
  }
  bool finite = true;
  ((finite = finite && std::isfinite(static_cast<double>(out))), ...);
  if (!finite)
    throw InputError(in.where() + ": the " + std::string(what) + " \"" + std::string(trim_right(field)) +
                     "\" is not a finite number");
}

[[noreturn]] void stop_reading(std::string_view text) { stop_with_message(Sink::ReportOnly, {text}); }

SpeciesName name_of(std::string_view text) {
  SpeciesName n;
  n = text.substr(0, std::min<std::size_t>(text.size(), SpeciesName::length));
  return n;
}

// The number of the species named `name` among the first NSPEC_SF, 0 if none.
int species_named(const SpeciesName& name) {
  for (int s = 1; s <= worksfi1.NSPEC_SF; ++s)
    if (worksfc1.SPECS_SF(s) == name) return s;
  return 0;
}

void find_section(SectionReader& in, std::string_view key, std::string_view missing) {
  while (in.next())
    if (in.starts(key)) return;
  stop_reading(missing);
}

// The material blocks of initial densities, up to $END_INIT.
void read_initial_densities(SectionReader& in, bool& failed) {
  Worksfi1& si = worksfi1;
  const char* no_end = "**** jex_surface.dat DID NOT CONTAIN \"$END_INIT\".****";
  for (;;) {
    if (!in.next()) stop_reading(no_end);
    if (in.starts("$END_INIT")) return;
    int k = 0;
    for (int m = 1; m <= si.ISURFMATS; ++m)
      if (worksfc2.CSURFMAT(m).view()[0] == in.first()) k = m;
    if (k == 0) {
      message(Sink::ReportOnly,
              {"", "     **** INITIAL CONDITIONS WERE SPECIFIED FOR \"" + std::string(1, in.first()) + "\", ",
               "          A NON-SURFACE MATERIAL, IN jex_surface.dat. ****"});
      failed = true;
      // The block's lines belong to no material: one message for the block.
      for (;;) {
        if (!in.next()) stop_reading(no_end);
        if (in.starts("#")) break;
        if (in.starts("$END_INIT")) return;
      }
      continue;
    }
    for (int l = 1;; ++l) {
      if (!in.next()) stop_reading("**** THERE IS AN ERROR READING jex_surface.dat. ****");
      if (in.starts("#")) break;
      if (in.starts("$END_INIT")) return;
      if (l > ISPECDIM_SF)
        stop_with_message(Sink::ReportFirst,
                          {"", "**** ERROR ****",
                           "     " + in.where() + ": the initial densities of material \"" +
                               std::string(worksfc2.CSURFMAT(k).trimmed()) + "\" hold more than",
                           "     ISPECDIM_SF = " + std::to_string(ISPECDIM_SF) + " lines.", ""});
      const Marks mk = marks_of(in.line());
      worksfc1.INITSPEC_SF(k, l) = name_of(columns(in.line(), 1, std::min(mk.C - 1, 10L)));
      double value = 0.0;
      read_values(in, columns(in.line(), mk.C + 1, mk.S - 1), "initial density", value);
      worksfd1.INITVAL_SF(k, l) = value;
      si.NINIT_SF(k) = l;
    }
  }
}

// The marks of a species or reaction line, which must hold a colon after
// its name or equation.
Marks entry_marks(const SectionReader& in, const char* kind, const char* before) {
  const Marks mk = marks_of(in.line());
  if (mk.C == 0)
    throw InputError(in.where() + ": the " + kind + " \"" + std::string(trim_right(in.line())) +
                     "\" has no colon after " + before);
  return mk;
}

struct Counts {
  int species = 0, photons = 0, reactions = 0;
};

void read_species(SectionReader& in, Counts& n) {
  Worksfi1& si = worksfi1;
  for (;;) {
    if (!in.next()) stop_reading("**** THERE IS AN ERROR READING jex_surface.dat. ****");
    if (in.starts("!")) continue;
    if (in.starts("*")) break;
    const Marks mk = entry_marks(in, "species line", "the species name");
    ++n.species;
    const int s = std::min(n.species, ISPECDIM_SF);
    worksfc1.SPECS_SF(s) = name_of(columns(in.line(), 1, std::min(mk.C - 1, 10L)));
    const char type = columns(in.line(), mk.C + 1, mk.C + 1)[0];
    double value = 0.0;
    read_values(in, columns(in.line(), mk.S + 1, mk.E - 1), "species value", value);
    si.ITSPEC_SF(s) = type == 'T' ? 1 : 0;
    const char stored = type == 'T' ? 'S' : type;
    worksfc2.SPTYPE_SF(s) = std::string(1, stored);
    if (stored == 'S' || stored == 'P' || stored == 'F' || stored == 'E')
      value *= static_cast<double>(1.0e-8f);
    worksfd1.SPVAL_SF(s) = value;
    if (stored == 'H') {
      ++n.photons;
      worksfc1.PHOTSPEC_SF(std::min(n.photons, IMAXPHOTONDIM)) = worksfc1.SPECS_SF(s);
    }
  }
  si.NSPEC_SF = std::min(n.species, ISPECDIM_SF);
  si.NPHOTON_SF = std::min(n.photons, IMAXPHOTONDIM);
}

void equation_message(const std::string& head, const SectionReader& in) {
  message(Sink::ReportOnly, {head, " " + std::string(trim_right(in.line()))});
}

// Reactants to positions 1-5, products from position 6 on.
void parse_equation(const SectionReader& in, int r, long C, bool& failed) {
  Worksfi1& si = worksfi1;
  const std::string eq = columns(in.line(), 1, C - 1);
  int p = 1;
  std::size_t c = 0;
  while (c < eq.size()) {
    const char ch = eq[c];
    if (ch == '>') {
      if (p < 2 || p > 6) {
        equation_message(" *** ERROR *** TOO FEW/MANY SPECIES ON RIGHT SIDE IN JEX_SURFACE.DAT", in);
        failed = true;
      }
      p = 6;
      ++c;
      continue;
    }
    if (ch == ' ' || ch == '+') {
      ++c;
      continue;
    }
    const std::size_t end = std::min(eq.find_first_of(" +>", c), eq.size());
    const std::string word = eq.substr(c, end - c);
    c = end;
    const SpeciesName name = name_of(word);
    const int s = species_named(name);
    if (s == 0) {
      equation_message(" *** ERROR *** SPECIE \"" + std::string(name.trimmed()) +
                           "\" IN REACTION NOT FOUND IN JEX_SURFACE.DAT",
                       in);
      failed = true;
    }
    if (p <= 10) {
      si.IRXSPEC_SF(p, r) = s;
      if (s > 0) (p <= 5 ? si.NLEFT_SF(r) : si.NRIGHT_SF(r)) = p;
    } else {
      equation_message(" *** ERROR *** TOO MANY SPECIES ON RIGHT", in);
      failed = true;
    }
    ++p;
  }
}

void read_reactions(SectionReader& in, Counts& n, bool& failed) {
  Worksfi1& si = worksfi1;
  Worksfd1& sd = worksfd1;
  while (in.next()) {
    if (in.starts("$END_CHEM")) break;
    if (in.starts("!")) continue;
    const Marks mk = entry_marks(in, "reaction line", "its equation");
    ++n.reactions;
    const int r = std::min(n.reactions, ISIFTRDIM_SF);
    si.NRXN_SF = r;
    for (int p = 1; p <= 10; ++p) si.IRXSPEC_SF(p, r) = 0;
    si.NLEFT_SF(r) = 0;
    si.NRIGHT_SF(r) = 0;
    si.ISPECIAL_SF(r) = 0;
    worksfc3.RXTEXT_SF(r) = columns(in.line(), 1, 79);
    read_values(in, columns(in.line(), mk.C + 1, mk.S - 1), "four reaction constants", sd.PROB_SF(r), sd.P0_SF(r),
                sd.ECUTOFF(r), sd.EXPON_SF(r));
    if (mk.S > 0) {
      std::int32_t special = 0;
      read_values(in, columns(in.line(), mk.S + 1, mk.E - 1), "special number", special);
      si.ISPECIAL_SF(r) = special;
    }
    parse_equation(in, r, mk.C, failed);
  }
}

void check_initial_names(bool& failed) {
  const Worksfi1& si = worksfi1;
  for (int k = 1; k <= si.ISURFMATS; ++k)
    for (int l = 1; l <= std::min(si.NINIT_SF(k), ISPECDIM_SF); ++l) {
      const SpeciesName& name = worksfc1.INITSPEC_SF(k, l);
      bool permitted = false;
      for (int s = 1; s <= si.NSPEC_SF; ++s)
        permitted = permitted || (worksfc1.SPECS_SF(s) == name && !(worksfc2.SPTYPE_SF(s) == "G"));
      if (permitted) continue;
      message(Sink::ReportOnly, {"", "     **** " + std::string(name.view()) + " is not a permitted species for ",
                                 "          initializing surface densities in \"jex_surface.dat\". ****"});
      failed = true;
    }
}

void energy_checks(bool& failed) {
  Worksfi1& si = worksfi1;
  Worksfd1& sd = worksfd1;
  if (si.IENERGY_SF == 0) return;
  for (int r = 1; r <= si.NRXN_SF; ++r) {
    if (!(sd.EREF <= sd.ECUTOFF(r))) continue;
    message(Sink::ReportOnly, {"", fformat("('     *** jex_surface.dat: EREF=',F6.1,'eV < ECUTOFF(',I3,')=',F6.1,' eV. ***')",
                                           sd.EREF, r, sd.ECUTOFF(r))});
    failed = true;
  }
  Workjexi2& i2 = workjexi2;
  if (i2.IPCMC_START > 0) {
    bool sampled = false;
    const int stats = std::clamp(i2.IMATSTATS, 0, static_cast<int>(workjexc3.CMATSTATS.size()));
    for (int k = 1; k <= si.ISURFMATS; ++k)
      for (int m = 1; m <= stats; ++m) sampled = sampled || worksfc2.CSURFMAT(k) == workjexc3.CMATSTATS(m);
    if (sampled) {
      worksfi1.IHITSAMPLE_SF = 1;
    } else {
      worksfi1.IHITSAMPLE_SF = 0;
      message(Sink::ReportOnly, {"", "", "****WARNING****", "     IPCMC_START.GT.0 WHILE STATISTICS ARE BEING",
                                 "      TAKEN ON SURFACE(S) OTHER THAN CSURFMAT",
                                 "      WHICH IS NOT ALLOWED. SETTING IPCMC_START=0. ", "", ""});
      i2.IPCMC_START = 0;
    }
  } else {
    worksfi1.IHITSAMPLE_SF = 0;
  }
  bool first = true;
  for (int r = 1; r <= si.NRXN_SF; ++r) {
    if (!(sd.P0_SF(r) < 0.0)) continue;
    if (first)
      message(Sink::ReportOnly,
              {"", " **** Warning: This is an old-version surface.dat file with slopes < 0.",
               "      Negative slopes are being set to zero for the following processes:"});
    first = false;
    sd.P0_SF(r) = 0.0;
    message(Sink::ReportOnly, {fformat("(10X,'Reaction ',I4)", r)});
  }
}

void check_limits(const Counts& n, bool failed) {
  if (n.photons > IMAXPHOTONDIM) {
    message(Sink::ReportOnly, {"", "     **** ERROR ****",
                               fformat("('     IN READ_SF, NUMBER OF PHOTON SPECIES =',I3)", n.photons),
                               fformat("('      > IMAXPHOTONDIM = ',I3,'.')", IMAXPHOTONDIM)});
    failed = true;
  }
  if (n.reactions > ISIFTRDIM_SF) {
    message(Sink::ReportOnly, {"", "     **** ERROR ****",
                               fformat("('     IN READ_SF, NUMBER OF REACTIONS = ',I3)", n.reactions),
                               fformat("('      > ISIFTRDIM_SF = ',I5,'.')", ISIFTRDIM_SF)});
    failed = true;
  }
  if (n.species > ISPECDIM_SF) {
    message(Sink::ReportOnly, {"", "     **** ERROR ****",
                               fformat("('     IN READ_SF, NUMBER OF SPECIES =',I3)", n.species),
                               fformat("('      > ISPECDIM_SF = ',I5,'.')", ISPECDIM_SF)});
    failed = true;
  }
  if (failed) error_stop();
}

}  // namespace

void surf_read_and_map(int& IUNIT_SF, int& IWHICH_CODE) {
  (void)IUNIT_SF;
  (void)IWHICH_CODE;
  Worksfi1& si = worksfi1;
  si.NPHOTON_SF = 0;
  for (int k = 1; k <= ISURFMATDIM; ++k) {
    si.NINIT_SF(k) = 0;
    for (int l = 1; l <= ISPECDIM_SF; ++l) worksfc1.INITSPEC_SF(k, l) = "";
  }
  SectionReader in;
  bool failed = false;
  Counts n;
  find_section(in, "$INIT_SF", "**** jex_surface.dat DID NOT CONTAIN \"$INIT_SF\".****");
  read_initial_densities(in, failed);
  find_section(in, "$START_CHEM", "**** jex_surface.dat DID NOT CONTAIN \"$START_CHEM\".****");
  read_species(in, n);
  read_reactions(in, n, failed);
  check_initial_names(failed);
  close_unit(kSurfaceUnit);
  energy_checks(failed);
  check_limits(n, failed);
  check_mechanism_values();
  map_surface_mechanism();
}

void read_sf() {
  trace_call("read_sf");
  open_input(kSurfaceUnit, kSurfaceFile);
  rewind_unit(kSurfaceUnit);
  int unit = kReportUnit;
  int code = 1;
  surf_read_and_map(unit, code);
}

}  // namespace duvo
