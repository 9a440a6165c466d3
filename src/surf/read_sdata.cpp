// surf.dat: the options of DATAIN_SURF and the mesh, reaction and
// initial-coverage sections of the surface-cell model.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/namelist.h"
#include "common/units.h"
#include "surf/surf_internal.h"
#include "workjexr2.h"
#include "worksurf.h"

namespace duvo {

namespace {

// Longer lines are cut, so a ';' or '#' beyond column 120 counts as absent.
constexpr std::size_t kSectionWidth = 120;  // section lines are read 120 columns wide
// Neither a blank nor a lower-case letter is in the set, so both are refused as mesh characters.
constexpr std::string_view kMaterialChars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

std::string where(long line) { return std::string(kSurfInputFile) + ", line " + std::to_string(line); }

// The message block of a check, with the line that names where it was met.
[[noreturn]] void stop_at(long line, std::vector<std::string> lines) {
  lines.push_back("     (" + where(line) + ")");
  stop_with_message(Sink::ReportOnly, lines);
}

[[noreturn]] void stop_smesh(long line, const std::string& detail) {
  stop_at(line, {"**** ERROR IN READ_SMESH ****", "     " + detail});
}

// The lines of the file, each cut to the section width.
struct Section {
  // Only a reference is held: the caller's vector must outlive the Section. Indices count from 0,
  // while the line numbers in messages count from 1.
  const std::vector<std::string>& lines;
  std::string line(std::size_t n) const {
    std::string s = lines[n];
    if (s.size() > kSectionWidth) s.resize(kSectionWidth);
    return s;
  }
  // A marker must begin in the first column; a leading blank hides it.
  bool starts(std::size_t n, std::string_view key) const { return lines[n].compare(0, key.size(), key) == 0; }
  // The index of the first line from `from` on that starts with `key`, or the
  // number of lines when there is none.
  std::size_t find(std::string_view key, std::size_t from = 0) const {
    for (std::size_t n = from; n < lines.size(); ++n)
      if (starts(n, key)) return n;
    return lines.size();
  }
};

[[noreturn]] void ends_before(std::string_view marker) {
  throw EndOfInput(std::string(kSurfInputFile) + ": the file ends before its line \"" + std::string(marker) + "\"");
}

// One number in free format from `text` (a probability or a coefficient).
float read_number(const std::string& text, long line, std::string_view what) {
  const std::string one[] = {text};
  // The text is wrapped as a source of one line, so the list reader cannot run on into the next
  // line of the file.
  LineSource src{0, one, 0, where(line)};
  double value = 0.0;
  if (text.find_first_not_of(' ') == std::string::npos)
    throw InputError(where(line) + ": the " + std::string(what) + " is missing");
  try {
    read_list(src, value);
  } catch (const std::exception& e) {
    throw InputError(where(line) + ": cannot read the " + std::string(what) + " from \"" +
                     std::string(trim_right(text)) + "\" (" + e.what() + ")");
  }
  // The limit lies just below the largest single-precision number, about 3.4e38, so the cast that
  // follows cannot overflow.
  if (!std::isfinite(value) || std::abs(value) > 3.0e38)
    throw InputError(where(line) + ": the " + std::string(what) + " \"" + std::string(trim_right(text)) +
                     "\" is not a finite number of single precision");
  return static_cast<float>(value);
}

// Sets the mesh size, the character map, the material list CMATSURF and the material number
// IMATSURF of each cell. The reaction and coverage sections look their materials up in that list.
void read_mesh(const Section& f) {
  Worksurfi1& si = worksurfi1;
  Worksurfc1& sc = worksurfc1;
  const std::size_t start = f.find("$START_MESH");
  if (start >= f.lines.size()) ends_before("$START_MESH");
  if (start + 1 >= f.lines.size()) ends_before("$END_MESH");
  const std::string first = f.line(start + 1);
  // The first row fixes the width: its '#' stands one column after the last cell, so "AABB#" gives
  // ISXMAX = 4. A '#' in the first column would mean no cells and is refused.
  const std::size_t mark = first.find('#');
  if (mark == std::string::npos || mark == 0)
    stop_smesh(static_cast<long>(start) + 2, "NO ENDLINE MARKER FOUND ON FIRST LINE OF SURFACE MESH");
  si.ISXMAX = static_cast<int>(mark);
  if (si.ISXMAX > IXDIMA)
    stop_smesh(static_cast<long>(start) + 2, fformat("('ISXMAX (X DIMENSION OF MESH) = ',I5,' > IXDIMA = ',I5)",
                                                     si.ISXMAX, IXDIMA));
  int rows = 0;
  std::size_t n = start + 1;
  for (;; ++n) {
    if (n >= f.lines.size()) ends_before("$END_MESH");
    // The marker counts only after the first row, since that row has already been used for the
    // width.
    if (rows > 0 && f.starts(n, "$END_MESH")) break;
    ++rows;
    // Rows beyond the table are counted but not stored, so nothing is written out of range and the
    // message can give the full number of rows.
    if (rows > IYDIMA) continue;  // counted, not stored
    const std::string row = f.line(n);
    // A row shorter than ISXMAX is filled with blanks, which the character check below refuses;
    // text beyond ISXMAX is ignored.
    for (int ix = 1; ix <= si.ISXMAX; ++ix)
      sc.CMESHSURF(ix, rows) = std::string(1, static_cast<std::size_t>(ix) <= row.size() ? row[ix - 1] : ' ');
  }
  if (rows > IYDIMA)
    stop_smesh(static_cast<long>(n) + 1,
               fformat("('ISYMAX (Y DIMENSION OF MESH) = ',I5,' > IYDIMA = ',I5)", rows, IYDIMA));
  si.ISYMAX = rows;
  // Materials numbered in order of first appearance, column by column.
  si.ISMATS = 0;
  // The inner loop runs down a column, which decides the numbering: rows "AB#" and "CB#" give A =
  // 1, C = 2 and B = 3.
  for (int ix = 1; ix <= si.ISXMAX; ++ix)
    for (int iy = 1; iy <= si.ISYMAX; ++iy) {
      const char c = sc.CMESHSURF(ix, iy)[0];
      if (kMaterialChars.find(c) == std::string_view::npos)
        stop_at(static_cast<long>(start) + 1 + iy,
                {"", "", "**** ERROR IN SURFACE MESH ****",
                 fformat("('AT I = ',I4,' J = ',I4,' THE CHARACTER: ''',A1,''' WAS FOUND')", ix, iy,
                         std::string(1, c)),
                 "AND COULD NOT BE FOUND IN THE LIST OF ACCEPTABLE CHARACTERS"});
      int m = 0;
      // ISMATS may grow past the table while characters are counted, so the search stays within
      // the stored entries; the check after the loops then stops the run.
      for (int k = 1; k <= std::min(si.ISMATS, ISMATERIALDIMA); ++k)
        if (sc.CMATSURF(k)[0] == c) m = k;
      if (m == 0) {
        m = ++si.ISMATS;
        if (m <= ISMATERIALDIMA) sc.CMATSURF(m) = std::string(1, c);
      }
      si.IMATSURF(ix, iy) = m;
    }
  if (si.ISMATS > ISMATERIALDIMA)
    stop_smesh(static_cast<long>(start) + 1,
               fformat("('ISMATS (NUMBER OF MATERIALS IN SURFACE.DAT) = ',I5,' > ISMATERIALDIMA = ',I5)", si.ISMATS,
                       ISMATERIALDIMA));
  // Entry 0 stands before the mesh materials, which begin at 1, and lets a reaction line name
  // material '0' even if the mesh has no such character.
  sc.CMATSURF(0) = "0";
}

// The number of the species `name`, appended when new.
int species_number(const std::string& name, long line) {
  Worksurfi1& si = worksurfi1;
  // Species are numbered in order of first use in the reactions, so the same name in several
  // equations shares one number.
  for (int i = 1; i <= si.NUMSPECS; ++i)
    if (worksurfc1.CSPECSURF(i) == std::string_view(name)) return i;
  // Tested before the count goes up, so the tables are never written past INUMSPECDIMA.
  if (si.NUMSPECS >= INUMSPECDIMA)
    stop_smesh(line, fformat("('NUMSPECS (NUMBER OF SPECIES IN SURFACE.DAT) > ','INUMSPECDIMA =',I5)", INUMSPECDIMA));
  const int i = ++si.NUMSPECS;
  worksurfc1.CSPECSURF(i) = name;
  // A small 's' as first letter marks a surface species (ISPSURF = 1); other names are treated as
  // gas species, so the case of that letter matters.
  si.ISPSURF(i) = name[0] == 's' ? 1 : 0;
  return i;
}

void read_equation(const std::string& text, std::size_t colon, int r, long line) {
  Worksurfi1& si = worksurfi1;
  const auto side_error = [&](const char* which) {
    stop_at(line, {"*******ERROR IN SURFACE REACTION LIST*******", which, text});
  };
  // The counter is the slot in ISRSPEC: reactants take 1 to 5 and products 6 to 10. For "A + sB >
  // C + sD" the slots are 1, 2, 6 and 7, so ISRLEFT = 2 and ISRRIGHT = 7.
  int counter = 0;
  std::size_t i = 0;
  while (i < colon) {
    const char c = text[i];
    if (c == ' ' || c == '+') {
      ++i;
    } else if (c == '>') {
      if (counter < 1 || counter > 5) side_error("TOO FEW/MANY REACTIONS ON LEFT SIDE");
      // Jumping to 5 makes the first product land in slot 6 however many reactants there are.
      counter = 5;
      ++i;
    } else if (c == '(') {
      const std::size_t close = text.find(')', i + 1);
      if (close == std::string::npos)
        throw InputError(where(line) + ": the coefficient opened at column " + std::to_string(i + 1) +
                         " has no closing \")\"");
      if (counter + 1 > 10) side_error("TOO FEW/MANY REACTIONS ON RIGHT SIDE");
      // A coefficient stands before its species, so it is stored for the slot that comes next: ">
      // (0.5)C" is met with counter 5 and sets COEFSRX(r, 6) to 0.5. Slots without one keep the 1
      // filled in by read_reactions.
      worksurfr1.COEFSRX(r, counter + 1) = read_number(text.substr(i + 1, close - i - 1), line, "coefficient");
      i = close + 1;
    } else {
      // A blank, '+' or '>' ends a name, so none of them can be part of one; only the first 14
      // characters are kept.
      std::size_t j = i;
      while (j < text.size() && text[j] != ' ' && text[j] != '+' && text[j] != '>') ++j;
      const std::string name = text.substr(i, std::min<std::size_t>(j - i, 14));
      ++counter;
      if (counter > 10) side_error("TOO FEW/MANY REACTIONS ON RIGHT SIDE");
      si.ISRSPEC(counter, r) = species_number(name, line);
      if (counter <= 5) {
        si.ISRLEFT(r) = counter;
      } else {
        // This is the number of the last product slot, not a count of products. It stays 0 without
        // products, so a loop from 6 to ISRRIGHT is then empty.
        si.ISRRIGHT(r) = counter;
      }
      i = j;
    }
  }
}

void read_reactions(const Section& f) {
  Worksurfi1& si = worksurfi1;
  Worksurfr1& sr = worksurfr1;
  // Both counts restart from zero because the file can be read twice in a run, by the start-up
  // check and by the first call of surf; otherwise the second reading would append to the first.
  si.ISRNUM = 0;
  si.NUMSPECS = 0;
  worksurfc1.CMATSURF(0) = "0";
  sr.COEFSRX.fill(1.0f);
  const std::size_t start = f.find("$START_CHEM");
  if (start >= f.lines.size()) stop_smesh(static_cast<long>(f.lines.size()), "COULD NOT FIND $START_CHEM");
  for (std::size_t n = start + 1;; ++n) {
    if (n >= f.lines.size()) ends_before("$END_CHEM");
    if (f.starts(n, "$END_CHEM")) break;
    const long line = static_cast<long>(n) + 1;
    const std::string text = f.line(n);
    // Tested before the count goes up, so r stays within 1 to ISRNUMDIMA. Each line up to
    // $END_CHEM is taken as a reaction, blank ones included.
    if (si.ISRNUM >= ISRNUMDIMA)
      stop_smesh(line, fformat("('ISRNUM (NUMBER OF REACTIONS IN SURFACE.DAT) > ISRNUMDIMA =',I5)", ISRNUMDIMA));
    const int r = ++si.ISRNUM;
    // A line reads equation : probability ; material #, and text after the '#' is ignored.
    const std::size_t colon = text.find(':'), semi = text.find(';'), end = text.find('#');
    if (colon == std::string::npos || semi == std::string::npos || end == std::string::npos)
      stop_at(line, {"****** ERROR IN READING SURFACE CHEMISTRY ******", "COULDN'T FIND LINE SEPARATORS"});
    si.ISRLEFT(r) = 0;
    si.ISRRIGHT(r) = 0;
    si.ISRMAT(r) = 0;
    // A ';' that comes before the ':' yields an empty text, which read_number reports as a missing
    // probability instead of failing in substr.
    const std::string prob = semi > colon ? text.substr(colon + 1, semi - colon - 1) : std::string();
    sr.PROBSRX(r) = read_number(prob, line, "reaction probability");
    if (sr.PROBSRX(r) < 0.0f)
      throw InputError(where(line) + ": the reaction probability " +
                       std::string(trim_right(prob.substr(prob.find_first_not_of(' ')))) + " is negative");
    // One material is kept per reaction: the last character recognised between ';' and '#' wins.
    // With none recognised ISRMAT stays 0.
    for (std::size_t c = semi + 1; c < end; ++c) {
      if (text[c] == ' ') continue;
      for (int m = 0; m <= si.ISMATS; ++m)
        if (worksurfc1.CMATSURF(m)[0] == text[c]) si.ISRMAT(r) = m;
    }
    read_equation(text, colon, r, line);
  }
}

// The section is optional: without it all initial coverages stay 0. Entries are matched by
// material and species, so the mesh and the reactions must have been read before.
void read_initial(const Section& f) {
  Worksurfi1& si = worksurfi1;
  worksurfr1.COVINIT.fill(0.0f);
  const std::size_t start = f.find("$START_INITIAL");
  if (start >= f.lines.size()) return;
  for (std::size_t n = start + 1;; ++n) {
    if (n >= f.lines.size()) ends_before("$END_INITIAL");
    if (f.starts(n, "$END_INITIAL")) return;
    const long line = static_cast<long>(n) + 1;
    std::string text = f.line(n);
    // Padded so that the fixed columns can be cut from a short line: column 1 is the material, 3
    // to 16 the species and 17 to 26 the coverage.
    text.resize(std::max<std::size_t>(text.size(), 26), ' ');
    double value = 0.0;
    if (!parse_fortran_real(std::string_view(text).substr(16, 10), 4, value) || !std::isfinite(value) ||
        std::abs(value) > 3.0e38)
      throw InputError(where(line) + ", columns 17-26: cannot read the coverage from \"" + text.substr(16, 10) +
                       "\"");
    if (value < 0.0)
      throw InputError(where(line) + ", columns 17-26: the coverage " + std::string(trim_right(text.substr(16, 10))) +
                       " is negative");
    const std::string name = text.substr(2, 14);
    // An entry whose material or species is not in the lists changes nothing and gives no message;
    // of two entries for the same pair the later one stands.
    for (int m = 1; m <= si.ISMATS; ++m) {
      if (worksurfc1.CMATSURF(m)[0] != text[0]) continue;
      for (int i = 1; i <= si.NUMSPECS; ++i)
        if (worksurfc1.CSPECSURF(i) == std::string_view(name)) worksurfr1.COVINIT(m, i) = static_cast<float>(value);
    }
  }
}

[[noreturn]] void bad_option(const std::string& key, const std::string& why) {
  throw InputError(std::string(kSurfInputFile) + ", &DATAIN_SURF: " + key + " " + why);
}

}  // namespace

void read_sdata(const std::vector<std::string>& lines) {
  const Section f{lines};
  // The order matters: reactions need the materials found in the mesh, and initial coverages need
  // those and the species numbered by the reactions.
  read_mesh(f);
  read_reactions(f);
  read_initial(f);
}

void read_surf_input() {
  Worksurfi1& si = worksurfi1;
  Worksurfr1& sr = worksurfr1;
  Worksurfd1& sd = worksurfd1;
  // Defaults are set again at each reading, since the namelist may name only some of the keys; a
  // second reading thus starts from the same values as the first.
  sr.SRADIUS = 0.0f;
  si.NPART = 10000;
  sr.DISTX = 0.1f;
  sr.DISTY = 0.1f;
  si.ISEEDSURF = 5437;
  si.ISZMAX = 2;
  sd.ATOMDEN = 1.0e15;
  sr.TEMPSURF = 300.0f;
  sd.FRACELL = 0.01;
  // Depends on the plasma mesh: DZ must be set before this is called, and a DZ of zero ends in the
  // DISTZ check below unless the file gives a thickness.
  const float distz_default = 0.5f * workjexr2.DZ;
  sr.DISTZ = distz_default;
  const NmlBinding keys[] = {
      nml_bind("SRADIUS", sr.SRADIUS), nml_bind("NPART", si.NPART),       nml_bind("DISTX", sr.DISTX),
      nml_bind("DISTY", sr.DISTY),     nml_bind("ISEEDSURF", si.ISEEDSURF), nml_bind("ISZMAX", si.ISZMAX),
      nml_bind("ATOMDEN", sd.ATOMDEN), nml_bind("TEMPSURF", sr.TEMPSURF), nml_bind("FRACELL", sd.FRACELL),
      nml_bind("DISTZ", sr.DISTZ)};
  open_input(kSurfInputUnit, kSurfInputFile);
  if (!read_namelist(kSurfInputUnit, "DATAIN_SURF", keys))
    throw EndOfInput(std::string(kSurfInputFile) + ": the namelist group &DATAIN_SURF is missing");
  // A DISTZ of zero in the file asks for the default, just as leaving the key out does.
  if (sr.DISTZ == 0.0f) sr.DISTZ = distz_default;
  // The namelist reader has moved into the file; going back to the top makes the index of each
  // stored line match its line number in messages.
  rewind_unit(kSurfInputUnit);
  std::vector<std::string> lines;
  std::string line;
  while (read_line(kSurfInputUnit, line)) lines.push_back(line);
  close_unit(kSurfInputUnit);
  // Options that would give a patch, layer or weight without meaning.
  if (!(sr.DISTX > 0.0f)) bad_option("DISTX", "= " + fformat("(1PE10.3)", sr.DISTX) + " must be positive");
  // The test is written as not greater than zero, so a NaN is refused as well, which a test for <=
  // 0 would let pass.
  if (!(sr.DISTY > 0.0f)) bad_option("DISTY", "= " + fformat("(1PE10.3)", sr.DISTY) + " must be positive");
  if (!(sr.DISTZ > 0.0f)) bad_option("DISTZ", "= " + fformat("(1PE10.3)", sr.DISTZ) + " must be positive");
  if (si.ISZMAX < 1) bad_option("ISZMAX", "= " + std::to_string(si.ISZMAX) + " must be at least 1");
  if (si.NPART < 0) bad_option("NPART", "= " + std::to_string(si.NPART) + " must not be negative");
  if (!(sd.ATOMDEN > 0.0)) bad_option("ATOMDEN", "= " + fformat("(1PE10.3)", sd.ATOMDEN) + " must be positive");
  if (!(sd.FRACELL > 0.0)) bad_option("FRACELL", "= " + fformat("(1PE10.3)", sd.FRACELL) + " must be positive");
  if (!(sr.TEMPSURF > 0.0f))
    bad_option("TEMPSURF", "= " + fformat("(1PE10.3)", sr.TEMPSURF) + " must be positive");
  if (!(sr.SRADIUS >= 0.0f)) bad_option("SRADIUS", "= " + fformat("(1PE10.3)", sr.SRADIUS) + " must not be negative");
  // Sections are decoded only after the options have passed; the unit is already closed, so an
  // error in them leaves no file open.
  read_sdata(lines);
}

}  // namespace duvo
