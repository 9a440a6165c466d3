// The matching history file TECPLOT_MATCHING.PDT: one Tecplot zone of all
// iterations so far, per coil set the matching capacitors, reflection,
// powers, load impedance, coil current and, by option, the capacitive
// coupling terms and the matching frequency. Rewritten whole on every call.
#include <algorithm>
#include <string>
#include <vector>

#include "common/fortran_format.h"
#include "common/fstring.h"
#include "common/messages.h"
#include "common/units.h"
#include "state_registry.h"
#include "tarsel/tarsel.h"
#include "tarsel/tarsel_state.h"
#include "workjexc2.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr5.h"
#include "worktarsel.h"

namespace duvo {

namespace {

constexpr int kMatchingUnit = 25;

// Column names of the file, made once per run.
struct MatchingKept {
  FArray<FString<30>, 1, 32> SPECS_TEC{};
  std::int32_t IVARR_CIR_TEC{};
  std::int32_t IMESSAGE_CIRCUIT_MATCH{};
  std::int32_t NAMES_MADE{};
};
DUVO_STATE_BLOCK(MatchingKept, matching_kept)

using History = FArray<float, 1, kHistoryDim, 1, ICOILPDIM>;

struct Column {
  const char* name;
  History Worktarselr5::*values;
};
constexpr Column kAlways[] = {
    {"CINP", &Worktarselr5::HCINP},
    {"CINS", &Worktarselr5::HCINS},
    {"REFLECT (POW)", &Worktarselr5::HREFLECT},
    {"PWRNORM (W)", &Worktarselr5::HPWRNORM},
    {"REF_POWER (W)", &Worktarselr5::HREFPOW},
    {"DEP_POWER (W)", &Worktarselr5::HDEPPOW},
    {"ZTOTL_REAL (ohm)", &Worktarselr5::HZTOTR},
    {"ZTOTL_IMAG (ohm)", &Worktarselr5::HZTOTI},
    {"COIL CURRENT (A)", &Worktarselr5::HICOIL},
};
constexpr Column kCapacitive[] = {
    {"POWER_IND (W)", &Worktarselr5::HPOWIND},        {"POWER_CAP (W)", &Worktarselr5::HPOWCAP},
    {"POWER_RES (Ant W)", &Worktarselr5::HPOWRESANT}, {"POWER_RES (Match W)", &Worktarselr5::HPOWRESMATCH},
    {"ZCAP_COIL_REAL (ohm)", &Worktarselr5::HZCAPR},  {"ZCAP_COIL_IMAG (ohm)", &Worktarselr5::HZCAPI},
};
constexpr Column kFrequency{"FREQ", &Worktarselr5::HFREQ};

// The columns of coil set m, in file order.
std::vector<Column> columns_of(int m) {
  std::vector<Column> c(std::begin(kAlways), std::end(kAlways));
  if (workjexi2.IRIE < 0) c.insert(c.end(), std::begin(kCapacitive), std::end(kCapacitive));
  if (workjexi4.IMATCH_FREQ(m) > 0) c.push_back(kFrequency);
  return c;
}

int coil_sets() { return std::clamp(workjexi2.ICOILP, 0, ICOILPDIM); }

void make_names() {
  MatchingKept& k = matching_kept;
  k.IVARR_CIR_TEC = 0;
  for (int m = 1; m <= coil_sets(); ++m) {
    const std::string suffix = coil_sets() > 1 ? fformat("(I2)", m) : "  ";
    for (const Column& c : columns_of(m)) k.SPECS_TEC(++k.IVARR_CIR_TEC) = std::string(c.name) + suffix;
  }
  Worktarselr5& t5 = worktarselr5;
  for (int n = 1; n <= std::min(workjexi2.ITERATIONS, kHistoryDim); ++n)
    t5.HTIME(n) = workjexr5.DTPOSFIRST + static_cast<float>(n - 1) * workjexr5.DTPOS;
  k.NAMES_MADE = 1;
}

}  // namespace

void circuit_matching_teckin() {
  MatchingKept& k = matching_kept;
  const Workjexi2& i2 = workjexi2;
  if (k.IMESSAGE_CIRCUIT_MATCH == 0 && i2.ITERATIONS > kHistoryDim)
    message(Sink::TerminalFirst, format_lines("(/,5X,A,/,5X,A,I6,A,I6,A,/,5X,A,/,5X,A,/)", "**** WARNING ****",
                                              "ITERATIONS = ", i2.ITERATIONS, " while IMAXITERDIM=", kHistoryDim, ".",
                                              "All iterations will not be written to ",
                                              "TECPLOT_MATCHING.PDT. Increase PARAMETER IMAXITERDIM"));
  k.IMESSAGE_CIRCUIT_MATCH = 1;
  const int ITER = i2.ITER;
  if (ITER > kHistoryDim || ITER < 1) return;
  open_unit(kMatchingUnit, kMatchingHistoryFile, ITER == 1 ? FileStatus::New : FileStatus::Old);
  rewind_unit(kMatchingUnit);
  if (k.NAMES_MADE == 0) make_names();

  const std::string title(workjexc2.RunTitle.view().substr(0, 49));
  const std::string casename = "ITER=" + fformat("(I4)", ITER) + " : " + title;
  std::vector<std::string> out;
  const auto add = [&](const std::vector<std::string>& more) { out.insert(out.end(), more.begin(), more.end()); };
  add(format_lines("(1X,A,A61,A)", "TITLE = \"", casename, "\""));
  const int names = k.IVARR_CIR_TEC;
  add(format_lines("(5X,A)", names > 0 ? "VARIABLES=\"T (S)\"," : "VARIABLES=\"T (S)\""));
  for (int n = 1; n <= names; ++n) add(format_lines("(8X,A,A25,A)", "\"", k.SPECS_TEC(n), n < names ? "\"," : "\""));
  add(format_lines("(5X,A,I6,A,/,5X,A,/)", "ZONE  I=", ITER, ", F=BLOCK,", "      T=\"1-D DATA\""));
  const Worktarselr5& t5 = worktarselr5;
  std::vector<float> v(static_cast<std::size_t>(ITER));
  for (int n = 1; n <= ITER; ++n) v[static_cast<std::size_t>(n - 1)] = t5.HTIME(n);
  add(format_lines("(1P,7E12.4)", v));
  for (int m = 1; m <= coil_sets(); ++m)
    for (const Column& c : columns_of(m)) {
      const History& h = t5.*(c.values);
      for (int n = 1; n <= ITER; ++n) v[static_cast<std::size_t>(n - 1)] = h(n, m);
      add(format_lines("(1P,7E11.3)", v));
    }
  out.insert(out.end(), {"", "", ""});
  write_lines(kMatchingUnit, out);
  close_unit(kMatchingUnit);
}

}  // namespace duvo
