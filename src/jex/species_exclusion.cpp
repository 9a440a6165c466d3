// Species exclusion: jex.dat rewritten to jex_exc.dat without the species of
// jex.exc, in two passes over the mechanism: a pre-read that numbers the
// species and records the species of every reaction line, then the copy.
#include "jex/species_exclusion.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "common/errors.h"
#include "common/farray.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/units.h"
#include "common/test_seams.h"
#include "jex/mechanism_text.h"
#include "jexbig.h"
#include "state_registry.h"
#include "workjexc1.h"
#include "workjexi2.h"

namespace duvo {

namespace {

namespace mt = mechanism;

constexpr int kShuffleSpecies = ISPECDIM * 100;    // species lines of the pre-read
constexpr int kShuffleReactions = ISIFTRDIM * 100; // reaction lines of the pre-read
constexpr int kExcludedNames = decltype(Workjexc1::CEXCL)::count;

// The pre-read of the mechanism; needed only while the mechanism is
// rewritten. Static storage (it is too big for the stack); each pre-read sets
// its counts anew and clears each reaction row as it reaches it, and only
// the rows and names it filled are read afterwards.
struct ShuffleTables {
  FArray<SpeciesName, 1, kShuffleSpecies> SHNAME{};
  FArray<std::int32_t, 1, 10, 1, kShuffleReactions> ISHSLOT{};  // slots 1-5 reactants, 6-10 products
  FArray<std::int32_t, 1, kShuffleReactions> NSHREAC{};
  FArray<std::int32_t, 1, kShuffleSpecies> IEXCLIDX{};
  FArray<std::int32_t, 1, kShuffleReactions> NSHPEND{};
  std::int32_t ISNUM_SHUFFLE = 0;
  std::int32_t IRNUM_SHUFFLE = 0;
  std::int32_t NEXCLIDX = 0;  // entries of IEXCLIDX

  std::span<const SpeciesName> names() const {
    return {SHNAME.data(), static_cast<std::size_t>(std::min(ISNUM_SHUFFLE, kShuffleSpecies))};
  }
};
ShuffleTables shuffle_tables;
bool pre_read_done = false;  // the copy needs the pre-read of the same run
DUVO_STATE_RESET(species_exclusion, [] { pre_read_done = false; })

bool excluded(const SpeciesName& name, int count) {
  for (int n = 1; n <= count; ++n)
    if (workjexc1.CEXCL(n) == name) return true;
  return false;
}

}  // namespace

void siftit_shuffle_dat(int& IUSIFT) {
  trace_call("siftit_shuffle_dat");
  begin_message_stage();
  ShuffleTables& t = shuffle_tables;
  t.ISNUM_SHUFFLE = 0;
  t.IRNUM_SHUFFLE = 0;
  t.NEXCLIDX = 0;
  pre_read_done = true;
  std::string line;

  // Species section: the names of the species lines.
  while (true) {
    if (!mt::read_line132(IUSIFT, line)) {
      message(Sink::ReportOnly, {"", "**** jex.dat IS EMPTY OR CANNOT BE FOUND. ****"});
      error_stop();
    }
    const char c = line[0];
    if (c == '!' || c == '>') continue;
    if (c == '*') break;
    t.ISNUM_SHUFFLE += 1;
    t.SHNAME(std::min(t.ISNUM_SHUFFLE, kShuffleSpecies)) = std::string_view(line).substr(0, 10);
  }

  // Reaction section: the species of every reaction line with a ":".
  bool error = false;
  while (mt::read_line132(IUSIFT, line)) {
    const char c = line[0];
    if (c == '!' || c == '>') continue;
    if (c == '*') break;
    t.IRNUM_SHUFFLE += 1;
    const int R = std::min(t.IRNUM_SHUFFLE, kShuffleReactions);
    for (int k = 1; k <= 10; ++k) t.ISHSLOT(k, R) = 0;
    t.NSHREAC(R) = 0;
    t.NSHPEND(R) = 0;
    const int pcolon = mt::find_marker(line, ':');
    if (pcolon < 2) continue;
    const std::string_view text = std::string_view(line).substr(0, static_cast<std::size_t>(pcolon - 1));
    if (mt::parse_reaction_text(text, t.names(), [&](int k, int number, const SpeciesName&) {
          if (k > 10) return;
          t.ISHSLOT(k, R) = number;
          if (number == 0) return;
          if (k <= 5)
            t.NSHREAC(R) = k;
          else
            t.NSHPEND(R) = k;
        }))
      error = true;
  }

  bool over = false;
  if (t.IRNUM_SHUFFLE > kShuffleReactions) {
    message(Sink::ReportFirst, {"", "     **** IN SIFTIT_SHUFFLE, IRNUM_SHUFFLE =" + fformat("(I10)", t.IRNUM_SHUFFLE) +
                                        " > ISIFTRDIM*100 = " + fformat("(I7)", kShuffleReactions) + " ****"});
    over = true;
  }
  if (t.ISNUM_SHUFFLE > kShuffleSpecies) {
    message(Sink::ReportFirst, {"", "     **** IN SIFTIT_SHUFFLE, ISNUM_SHUFFLE =" + fformat("(I10)", t.ISNUM_SHUFFLE) +
                                        " > ISPECDIM*100 = " + fformat("(I5)", kShuffleSpecies) + " ****"});
    over = true;
  }
  if (over || error) error_stop();
}

void check_return(int I, std::string& LINE, int IEXCLUDEA, std::span<const SpeciesName> SHNAME, int& IEXIT) {
  const SpeciesName& own = SHNAME[static_cast<std::size_t>(I - 1)];
  const int pat = mt::find_last_marker(LINE, '@');
  const int pbang = mt::find_last_marker(LINE, '!');
  if (pat == 0 || pbang <= pat) {
    // No return-name field: whether its species is excluded cannot be told,
    // and the copy would keep it as it stands.
    message(Sink::TerminalFirst, {"", " ***** ERROR *****",
                                  " For " + std::string(own.view()) + ": the line has no return species between",
                                  " \"@\" and \"!\":", " " + std::string(trim_right(LINE)), ""});
    IEXIT = 1;
    return;
  }
  const SpeciesName ret = mt::return_name(LINE, pat, pbang);
  const int width = std::min(10, pbang - 1 - pat);
  for (int n = 1; n <= IEXCLUDEA; ++n) {
    if (!(workjexc1.CEXCL(n) == ret)) continue;
    // The neutral form of an ion's name: "^" and "-" blanked.
    SpeciesName neutral = own;
    for (std::size_t c = 0; c < SpeciesName::size(); ++c)
      if (neutral[c] == '^' || neutral[c] == '-') neutral[c] = ' ';
    const bool known = std::any_of(SHNAME.begin(), SHNAME.end(), [&](const SpeciesName& s) { return s == neutral; });
    if (known && !excluded(neutral, IEXCLUDEA)) {
      LINE.replace(static_cast<std::size_t>(pat), static_cast<std::size_t>(width),
                   neutral.view().substr(0, static_cast<std::size_t>(width)));
      message(Sink::TerminalFirst, {" ***** WARNING *****", " For " + std::string(own.view()) + ": Return species " +
                                                               std::string(ret.view()) + " has been replaced by " +
                                                               std::string(neutral.view()) + ".",
                                    ""});
    } else {
      message(Sink::TerminalFirst, {"", " ***** ERROR *****",
                                    " For " + std::string(own.view()) + ": Return species " + std::string(ret.view()) +
                                        " is on the exclusion",
                                    " list and needs to be replaced in jex.dat.", ""});
      IEXIT = 1;
    }
  }
}

void shuffle_dat(int& IUEXC, int& IUEXC_DAT, int& IUSIFT) {
  trace_call("shuffle_dat");
  if (!pre_read_done) throw IoError("species exclusion: the mechanism was not pre-read before the copy");
  ShuffleTables& t = shuffle_tables;
  Workjexi2& i2 = workjexi2;
  std::string line;

  // The exclusion list, up to a "*" record (or the end of jex.exc).
  while (mt::read_line132(IUEXC, line)) {
    const SpeciesName name(std::string_view(line).substr(0, 10));
    if (name == "*") break;
    if (i2.IEXCLUDEA == kExcludedNames) {
      message(Sink::ReportFirst, {"", " **** ERROR **** " + unit_file_name(IUEXC) + " LISTS MORE THAN " +
                                          std::to_string(kExcludedNames) + " SPECIES TO EXCLUDE (LINE " +
                                          std::to_string(unit_line_number(IUEXC)) + "). ****"});
      error_stop();
    }
    i2.IEXCLUDEA += 1;
    workjexc1.CEXCL(i2.IEXCLUDEA) = name;
  }

  int IEXIT = 0;
  const auto names = t.names();

  // Species section.
  bool kept = false;  // the latest species line was copied
  int I = 0;
  while (mt::read_line132(IUSIFT, line)) {
    const char c = line[0];
    if (c == '!') continue;
    if (c == '>') {
      if (kept) {
        check_return(I, line, i2.IEXCLUDEA, names, IEXIT);
        write_line(IUEXC_DAT, line);
      }
      continue;
    }
    kept = false;
    if (c == '*') {
      write_line(IUEXC_DAT, line);
      break;
    }
    ++I;
    if (excluded(t.SHNAME(I), i2.IEXCLUDEA)) {
      t.NEXCLIDX += 1;
      t.IEXCLIDX(t.NEXCLIDX) = I;
      continue;
    }
    check_return(I, line, i2.IEXCLUDEA, names, IEXIT);
    write_line(IUEXC_DAT, line);
    kept = true;
  }

  // Reaction section: a reaction that names an excluded species goes, with
  // its reverse-reaction line. Lines after the reactions have no pre-read
  // slots and are copied.
  kept = false;
  int R = 0;
  while (mt::read_line132(IUSIFT, line)) {
    const char c = line[0];
    if (c == '!') continue;
    if (c == '>') {
      if (kept) write_line(IUEXC_DAT, line);
      continue;
    }
    ++R;
    bool drop = false;
    if (R <= t.IRNUM_SHUFFLE) {
      for (int n = 1; n <= t.NEXCLIDX && !drop; ++n) {
        const int sp = t.IEXCLIDX(n);
        for (int k = 1; k <= t.NSHREAC(R) && !drop; ++k) drop = t.ISHSLOT(k, R) == sp;
        for (int k = 6; k <= t.NSHPEND(R) && !drop; ++k) drop = t.ISHSLOT(k, R) == sp;
      }
    }
    kept = !drop;
    if (kept) write_line(IUEXC_DAT, line);
  }

  flush_unit(IUEXC_DAT);
  rewind_unit(IUEXC_DAT);
  pre_read_done = false;
  if (IEXIT == 1) error_stop();
}

}  // namespace duvo
