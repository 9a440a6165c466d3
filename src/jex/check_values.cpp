// Values that no deck may give, checked over the option catalogue before the
// rule groups (which compute with the options): a real option that is not a
// finite number, and a quantity that cannot be negative (a pressure, a
// temperature, a length, a time step), and a frequency beyond any source.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "jex/check_rules.h"
#include "jex/option_catalogue.h"
#include "workjexi2.h"
#include "workjexr5.h"

namespace duvo {

namespace {

// Quantities that have no meaning below zero. Zero stays allowed: several
// of them take 0 for "not given".
struct NotNegative {
  std::string_view key;
  std::string_view quantity;
};
constexpr NotNegative kNotNegative[] = {
    {"PRES", "a pressure"},         {"TGAS", "a temperature"},     {"TION", "a temperature"},
    {"TE", "a temperature"},        {"TELOWERLIM", "a temperature"}, {"TEUPPERLIM", "a temperature"},
    {"RADIUS", "a length"},         {"HEIGHT", "a length"},        {"RADIUST", "a length"},
    {"HEIGHTT", "a length"},        {"DEPTH", "a length"},         {"TWAFER", "a thickness"},
    {"DTPOS", "a time step"},       {"DTKINMAX", "a time step"},   {"DTKINMIN", "a time step"},
};

// The driving frequencies of the deck (Hz): the RF source, the low-frequency
// source, the per-metal and per-coil frequencies of the three RF sets, the
// circuit legs and the microwave source.
constexpr std::string_view kFrequencies[] = {"FREQ",    "FREQ_LF", "FREQM", "FREQM_2",
                                             "FREQM_3", "FREQC",   "FREQX", "FREQMW"};
// Far above any plasma source (microwave sources run at a few GHz); squares
// and cycle counts of such a value stay finite in single precision.
constexpr double kMaximumFrequency = 1.0E12;

double element(const OptionEntry& e, int i) {
  if (e.type == OptType::R) return static_cast<const float*>(e.slot)[i];
  return static_cast<const double*>(e.slot)[i];
}

std::string element_name(const OptionEntry& e, int i) {
  std::string name(e.key);
  if (e.count > 0) name += "(" + std::to_string(i + 1) + ")";
  return name;
}

const OptionEntry& find_option(std::string_view key) {
  for (const OptionEntry& e : option_catalogue())
    if (e.key == key) return e;
  throw std::logic_error("the value rules name " + std::string(key) + ", which is no option");
}

}  // namespace

bool check_finite_options(CheckRun& run) {
  bool finite = true;
  // A key that stands in two groups shares one slot: reported once.
  std::vector<const void*> seen;
  for (const OptionEntry& e : option_catalogue()) {
    if (e.type != OptType::R && e.type != OptType::D) continue;
    if (std::find(seen.begin(), seen.end(), e.slot) != seen.end()) continue;
    seen.push_back(e.slot);
    for (int i = 0; i < e.elements(); ++i) {
      if (std::isfinite(element(e, i))) continue;
      run.error("(/,/,'**** ERROR ****',/,5X,A,' =',1PE12.4,' which is not allowed.',/,5X,"
                "'A real option must be a finite number.')",
                element_name(e, i), element(e, i));
      finite = false;
    }
  }
  return finite;
}

void check_not_negative(CheckRun& run) {
  for (const NotNegative& rule : kNotNegative) {
    const OptionEntry& e = find_option(rule.key);
    for (int i = 0; i < e.elements(); ++i)
      if (element(e, i) < 0.0)
        run.error("(/,/,'**** ERROR ****',/,5X,A,' =',1PE12.4,' which is not allowed.',/,5X,A,' is ',A,"
                  "': it must not be negative.')",
                  element_name(e, i), element(e, i), rule.key, rule.quantity);
  }
}

void check_frequencies(CheckRun& run) {
  for (const std::string_view key : kFrequencies) {
    const OptionEntry& e = find_option(key);
    for (int i = 0; i < e.elements(); ++i)
      if (std::abs(element(e, i)) > kMaximumFrequency)
        run.error("(/,/,'**** ERROR ****',/,5X,A,' =',1PE12.4,' which is not allowed.',/,5X,A,"
                  "' is a frequency (Hz): its magnitude must not exceed',1PE9.1,'.')",
                  element_name(e, i), element(e, i), key, kMaximumFrequency);
  }
}

void check_kinetics_span(CheckRun& run) {
  // The fluid module advances DTPOS seconds per iteration and divides by it.
  // A run without iterations never starts it.
  if (workjexi2.IKINETICS == 1 && workjexi2.ITERATIONS >= 1 && !(workjexr5.DTPOS > 0.0f))
    run.error("(/,/,'**** ERROR ****',/,5X,'DTPOS =',1PE12.4,' which is not allowed.',/,5X,"
              "'With IKINETICS = 1 the fluid module advances DTPOS seconds per',/,5X,"
              "'iteration: DTPOS must be positive.')",
              workjexr5.DTPOS);
}

}  // namespace duvo
