// The input deck jex.nam: the run title, the 24 namelist groups and the
// species, region and photon-beam tables that follow three of them.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/namelist.h"
#include "common/units.h"
#include "jex/jex_main.h"
#include "jex/option_catalogue.h"
#include "jexbig.h"
#include "state_registry.h"
#include "workcon.h"
#include "workcs.h"
#include "workiivok.h"
#include "workjexc1.h"
#include "workjexc2.h"
#include "workjexc3.h"
#include "workjexi10.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr2.h"

namespace duvo {

namespace {

constexpr int kTableSlots = 25;    // species records a table holds
constexpr int kTableRecords = 1000;  // records a table is read for at most
constexpr int kRegionFields = 6;   // region values of one region-table record

// A group after DATAIN: when it is sought, what jex.out gets when it is
// missing, and whether a missing one stops the run.
struct DeckGroup {
  std::string_view name;
  bool (*sought)();
  std::string_view missing;
  bool required;
};

bool always() { return true; }

// Whether the deck gave the full-wave options.
bool full_wave_group = false;
DUVO_STATE_RESET(input_deck_full_wave_group, [] { full_wave_group = false; })

// The integer options of a group as read. The most negative 32-bit integer
// has no magnitude, and options are taken by their magnitude in places
// (IREGIONS, IVOK, IRIE, ...): it is refused here, where it is read.
void check_integers(std::string_view group) {
  for (const OptionEntry& e : option_catalogue()) {
    if (e.group != group || e.type != OptType::I) continue;
    const auto* v = static_cast<const std::int32_t*>(e.slot);
    for (int i = 0; i < e.elements(); ++i) {
      if (v[i] != std::numeric_limits<std::int32_t>::min()) continue;
      const std::string key = std::string(e.key) + (e.count > 0 ? "(" + std::to_string(i + 1) + ")" : "");
      throw InputError("error in namelist group &" + std::string(group) + " of \"jex.nam\": " + key + " = " +
                       std::to_string(v[i]) + " lies outside -2147483647..2147483647");
    }
  }
}

// Reads group `name` and checks its integers; false when it is missing.
bool read_group(std::string_view name, bool rewind) {
  if (!read_namelist(kDeckUnit, name, group_bindings(name), rewind)) return false;
  check_integers(name);
  return true;
}

const std::array<DeckGroup, 23> kDeckGroups{{
    {"DATAIN_MODULES", always, "***** ERROR: DID NOT FIND DATAIN_MODULES ****", true},
    {"DATAIN_MODELS", always, "***** ERROR: DID NOT FIND DATAIN_MODELS ****", true},
    {"DATAIN_CONDITIONS", always, "***** ERROR: DID NOT FIND DATAIN_CONDITIONS ****", true},
    {"DATAIN_MATERIAL", always, "***** ERROR: DID NOT FIND DATAIN_MATERIAL ****", true},
    {"DATAIN_INITIAL", always, "***** ERROR: DID NOT FIND DATAIN_INITIAL ****", true},
    {"DATAIN_GEOMETRY", always, "***** ERROR: DID NOT FIND DATAIN_GEOMETRY ****", true},
    {"DATAIN_IO", always, "***** ERROR: DID NOT FIND DATAIN_IO ****", true},
    {"DATAIN_CONTROL", always, "***** ERROR: DID NOT FIND DATAIN_CONTROL ****", true},
    {"DATAIN_RARE", always, "***** WARNING: DID NOT FIND DATAIN_RARE ****", false},
    {"DATAIN_VOK", always, "***** ERROR: DID NOT FIND DATAIN_VOK ****", true},
    {"DATAIN_EBEAM", always, "***** WARNING: DID NOT FIND DATAIN_EBEAM ****", false},
    {"DATAIN_HV", always, "***** WARNING: DID NOT FIND DATAIN_HV ****", false},
    {"DATAIN_KIN", always, "***** ERROR: DID NOT FIND DATAIN_KIN ****", true},
    {"DATAIN_SPUTTER", [] { return workjexi2.ISPUTTER > 0; }, "***** ERROR: DID NOT FIND DATAIN_SPUTTER ****", true},
    {"DATAIN_AMBI", [] { return workjexi4.IAMBI != 0; }, "***** ERROR: DID NOT FIND DATAIN_AMBI ****", true},
    {"DATAIN_CIRCUIT", [] { return workcsi1.ICIR != 0; }, "***** ERROR: DID NOT FIND DATAIN_CIRCUIT ****", true},
    {"DATAIN_MICROWAVE", [] { return workjexi2.IMICW != 0; }, "***** ERROR: DID NOT FIND DATAIN_MICROWAVE ****",
     true},
    {"DATAIN_PCMC", [] { return workjexi2.IPCMC > 0; }, "***** DID NOT FIND DATAIN_PCMC ****", true},
    {"DATAIN_RADTRANS", [] { return workjexi10.IRADTRANS > 0; }, "***** DID NOT FIND DATAIN_RADTRANS ****", true},
    {"DATAIN_CONTROLLER", [] { return workconi1.ICONTROL != 0; },
     "***** ERROR: DID NOT FIND DATAIN_CONTROLLER ****", true},
    {"DATAIN_IVOK", [] { return workiivok2.IIVOK_ITER > 0; }, "***** ERROR: DID NOT FIND DATAIN_IVOK ****", true},
    {"DATAIN_MAXWELL", [] { return workjexi2.IMAXWELL > 0; }, "***** ERROR: DID NOT FIND DATAIN_MAXWELL ****", true},
    {"DATAIN_MASSRXN", [] { return workjexi2.IMASSRXN > 0 || workjexi2.IDTS > 0; },
     "***** ERROR: DID NOT FIND DATAIN_MASSRXN ****", true},
}};

// Reads the next record of a table with its fixed-column layout. The end of
// the file before the table's end record, or a field that does not suit the
// layout, is an error naming the table (and the line and columns).
template <class... A>
void read_record(std::string_view table, std::string_view layout, A&... outs) {
  LineSource src{kDeckUnit, {}, 0, "jex.nam"};
  try {
    read_fmt(src, layout, outs...);
  } catch (const EndOfInput&) {
    throw InputError("jex.nam: the " + std::string(table) + " reaches the end of the file before its end record \"*\"");
  } catch (const InputError& e) {
    throw InputError(std::string(e.what()) + " (" + std::string(table) + ")");
  }
}

[[noreturn]] void too_many_records(std::string_view table) {
  throw InputError("jex.nam, line " + std::to_string(unit_line_number(kDeckUnit)) + ": the " + std::string(table) + " holds more than " +
                   std::to_string(kTableSlots) + " species records (ISPECDIM = " + std::to_string(ISPECDIM) +
                   "); end it with a record \"*\"");
}

bool is_photon(const SpeciesName& name) { return name.sub(1, 2) == "HV"; }

// One record of the species or the photon-beam table, layout
// A10,E10.4,4(1X,E10.4,1X,A1): name, value, and four pairs of a value and a
// material code. The columns of its 1X separate the fields and are not read:
// a character there is a value written past its ten columns, which its field
// would read cut (1.0E-10 one column late reads as 1.0E-1). Such a record is
// refused, naming the line and the column.
void read_table_record(std::string_view table, SpeciesName& name, float& value, std::array<float, 4>& xflow,
                       std::array<FString<1>, 4>& cflow) {
  static constexpr std::array<int, 8> kSeparators{21, 32, 34, 45, 47, 58, 60, 71};
  std::array<FString<1>, 8> sep{};
  read_record(table, "(A10,E10.4,4(A1,E10.4,A1,A1))", name, value, sep[0], xflow[0], sep[1], cflow[0], sep[2],
              xflow[1], sep[3], cflow[1], sep[4], xflow[2], sep[5], cflow[2], sep[6], xflow[3], sep[7], cflow[3]);
  if (name == "*") return;  // the end record's fields are not used
  for (std::size_t k = 0; k < sep.size(); ++k) {
    if (sep[k][0] == ' ') continue;
    throw InputError("jex.nam, line " + std::to_string(unit_line_number(kDeckUnit)) + ", column " +
                     std::to_string(kSeparators[k]) + ": \"" + std::string(sep[k].view()) + "\" stands in a column that the " +
                     std::string(table) +
                     " does not read (columns 21, 32, 34, 45, 47, 58, 60 and 71 separate its fields and must be "
                     "blank); a value that runs past its ten columns would be read cut");
  }
}

// Species table after DATAIN: name, mole fraction, and for four nozzles an
// inflow mole fraction and the nozzle's material code. Layout
// A10,E10.4,4(1X,E10.4,1X,A1).
void read_species_table() {
  constexpr std::string_view table = "species table after &DATAIN";
  float xmole_sum = 0.0f;
  std::array<float, 4> xflow_sum{1.0E-20f, 1.0E-20f, 1.0E-20f, 1.0E-20f};
  for (int n = 1; n <= kTableRecords; ++n) {
    SpeciesName name;
    float xmole = 0.0f;
    std::array<float, 4> xflow{};
    std::array<FString<1>, 4> cflow{};
    read_table_record(table, name, xmole, xflow, cflow);
    if (n == kTableSlots + 1 && !(name == "*")) too_many_records(table);
    workjexc1.CSPEC_NAM(n) = name;
    workjexr1.XMOLE_NAM(n, 1) = xmole;
    for (int k = 1; k <= 4; ++k) {
      workjexr2.XFLOW_NAM(n, k) = xflow[k - 1];
      workjexc3.CFLOW(n, k) = cflow[k - 1];
    }
    if (name == "*") break;
    jexmain.CWORK10 = name;
    if (is_photon(jexmain.CWORK10)) {
      for (int k = 1; k <= 4; ++k) {
        workjexr2.XFLOW_NAM(n, k) = 0.0f;
        workjexc3.CFLOW(n, k) = "?";
      }
    }
    xmole_sum += workjexr1.XMOLE_NAM(n, 1);
    for (int k = 1; k <= 4; ++k) xflow_sum[k - 1] += workjexr2.XFLOW_NAM(n, k);
    workjexi2.NSPEC_NAM = n;
  }
  const int ns = workjexi2.NSPEC_NAM;
  for (int i = 1; i <= ns; ++i) {
    // A column of zeros has no normalised value: it stays zero.
    if (xmole_sum != 0.0f) workjexr1.XMOLE_NAM(i, 1) /= xmole_sum;
    for (int k = 1; k <= 4; ++k) workjexr2.XFLOW_NAM(i, k) /= xflow_sum[k - 1];
  }
}

// Region table after DATAIN_CONDITIONS: name and the mole fractions of
// regions 1..R, R = |IREGIONS|. Layout A10,6E11.4.
void read_region_table() {
  constexpr std::string_view table = "region table after &DATAIN_CONDITIONS";
  const int R = std::abs(workjexi2.IREGIONS);
  if (R > kRegionFields)
    throw InputError("jex.nam: IREGIONS = " + std::to_string(workjexi2.IREGIONS) +
                     ": a region-table record holds the mole fractions of at most 6 regions");
  // Values of regions beyond the compiled IREGIONDIM are read and dropped;
  // the option checks refuse such a deck.
  const int kept = std::min(R, IREGIONDIM);
  for (int n = 1; n <= kTableRecords; ++n) {
    SpeciesName name;
    std::array<float, kRegionFields> x{};
    read_record(table, "(A10,6E11.4)", name, x);
    if (n == kTableSlots + 1 && !(name == "*")) too_many_records(table);
    workjexc1.CSPEC_NAM(n) = name;
    for (int j = 1; j <= kept; ++j) workjexr1.XMOLE_NAM(n, j) = x[j - 1];
    if (name == "*") break;
    jexmain.CWORK10 = name;
    if (is_photon(jexmain.CWORK10))
      for (int j = 1; j <= kept; ++j) workjexr1.XMOLE_NAM(n, j) = 0.0f;
    workjexi2.NSPEC_NAM = n;
  }
  const int ns = workjexi2.NSPEC_NAM;
  if (ns <= 0) return;
  for (int j = 1; j <= kept; ++j) {
    float sum = 0.0f;
    for (int i = 1; i <= ns; ++i) sum += workjexr1.XMOLE_NAM(i, j);
    if (sum == 0.0f) continue;  // no normalised value: the column stays zero
    for (int i = 1; i <= ns; ++i) workjexr1.XMOLE_NAM(i, j) /= sum;
  }
}

// Photon-beam table after DATAIN_HV: the species table's layout, no
// normalisation.
void read_photon_table() {
  constexpr std::string_view table = "photon-beam table after &DATAIN_HV";
  workjexi2.NSPEC_HVB = 0;
  for (int n = 1; n <= kTableRecords; ++n) {
    SpeciesName name;
    float xhvb = 0.0f;
    std::array<float, 4> xflow{};
    std::array<FString<1>, 4> cflow{};
    read_table_record(table, name, xhvb, xflow, cflow);
    if (n == kTableSlots + 1 && !(name == "*")) too_many_records(table);
    // The end record's name takes the 26th slot of the name list; XHVB has
    // no slot for it.
    workjexc1.CSPEC_HVB(n) = name;
    if (n <= kTableSlots) workjexr2.XHVB(n) = xhvb;
    for (int k = 1; k <= 4; ++k) {
      workjexr2.XFLOW_HVB(n, k) = xflow[k - 1];
      workjexc3.CFLOW_HVB(n, k) = cflow[k - 1];
    }
    if (name == "*") break;
    workjexi2.NSPEC_HVB += 1;
  }
}

}  // namespace

void read_input_deck() {
  workjexi2.ITERATIONS = 0;

  std::string title;
  if (!read_line(kDeckUnit, title)) throw InputError("jex.nam is empty: the first line must hold the run title");
  workjexc2.RunTitle = title;  // first 79 characters, blank padded

  // DATAIN stands after the title: sought from the current position.
  if (!read_group("DATAIN", false))
    throw InputError("jex.nam: group &DATAIN not found after the title line (end of file)");
  message(Sink::ReportOnly, {"", "", " " + std::string(workjexc2.RunTitle.view()), "", ""});
  begin_message_stage();
  read_species_table();

  bool missing = false;
  for (const auto& g : kDeckGroups) {
    const bool full_wave = g.name == "DATAIN_MAXWELL";
    if (g.sought()) {
      const bool found = read_group(g.name, true);
      if (full_wave) full_wave_group = found;
      if (!found) {
        message(Sink::ReportOnly, {"", "", "     " + std::string(g.missing)});
        if (g.required) missing = true;
      }
    } else if (full_wave && workjexi2.IRESTART == 1) {
      // The restart file may switch the full wave on: its options are read
      // when the deck gives them, without a message when it does not.
      full_wave_group = read_group(g.name, true);
    }
    if (g.name == "DATAIN_CONDITIONS" && std::abs(workjexi2.IREGIONS) > 1) read_region_table();
    if (g.name == "DATAIN_HV" && workjexi2.IHVBEAM != 0) read_photon_table();
  }

  message(Sink::ReportOnly, {"", "", ""});
  close_unit(kDeckUnit);
  if (workjexi2.IRESTART == 1) message(Sink::TerminalFirst, {" *** THIS IS A RESTART ***", "", ""});
  if (missing) error_stop();
}

bool deck_gives_full_wave_options() { return full_wave_group; }

}  // namespace duvo
