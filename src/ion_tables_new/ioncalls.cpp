// Selection of the ion mobility table of an (ion, gas) pair by name.
#include <array>
#include <utility>

#include "ion_tables_new/ion_tables.h"

namespace duvo {

namespace {

// Alternative gas names of the mechanisms and the names the tables are filed
// under. A replacement is never itself an alternative. "CL2" and "CL" have no
// tables: those two names lead nowhere, but they are alternatives all the same.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kGasAlternatives = {{
    {"HE0", "HE"},
    {"AR3S", "AR"},
    {"AR0", "AR"},
    {"XEG", "XE"},
    {"KR0", "KR"},
    {"CL20", "CL2"},
    {"CL0", "CL"},
    {"N20", "N2"},
}};

}  // namespace

const IonMobilityTable* find_ion_table(std::string_view ION, std::string_view GAS) {
  std::string_view gas = GAS;
  for (const auto& [given, filed] : kGasAlternatives) {
    if (fortran_equal(gas, given)) {
      gas = filed;
      break;
    }
  }
  const std::string_view ion = fortran_equal(ION, "CL0^") ? std::string_view("CL^") : ION;
  for (const IonMobilityTable& t : ion_mobility_tables()) {
    if (!fortran_equal(ion, t.selector)) continue;
    // "NE0" is not rewritten: it selects the tables filed under "NE" directly.
    if (fortran_equal(gas, t.gas) || (t.gas == "NE" && fortran_equal(gas, "NE0"))) return &t;
  }
  return nullptr;
}

void ioncalls(int& IFOUND, const SpeciesName& ION, const SpeciesName& GAS, float GASDENS, float EBYN, float& SIGMOM,
              float& SIGCX, SpeciesName& IONNAME, float& XMOB, float& VDRIFT, CallionsFn callions) {
  IFOUND = 0;
  SIGMOM = 0.0f;
  SIGCX = 0.0f;
  const IonMobilityTable* table = find_ion_table(ION.view(), GAS.view());
  if (table == nullptr) return;
  IFOUND = 1;
  callions(*table, GASDENS, EBYN, SIGMOM, SIGCX, IONNAME, XMOB, VDRIFT);
}

}  // namespace duvo
