// Small input decks for the tests: a title, the groups in a chosen order and
// the record tables right after their groups.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace duvo::test {

// One record of the species or photon-beam table: name (A10), value (E10.4),
// then four (1X, E10.4, 1X, A1) nozzle pairs; fields given as text so that a
// test can write "5" or a blank field.
inline std::string species_record(const std::string& name, const std::string& value,
                                  const std::vector<std::pair<std::string, std::string>>& nozzles = {}) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%-10.10s%10.10s", name.c_str(), value.c_str());
  std::string s = buf;
  for (const auto& [x, c] : nozzles) {
    std::snprintf(buf, sizeof buf, " %10.10s %1.1s", x.c_str(), c.c_str());
    s += buf;
  }
  return s;
}

// Region-table record: name (A10) then values in fields of 11 columns.
inline std::string region_record(const std::string& name, const std::vector<std::string>& values) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%-10.10s", name.c_str());
  std::string s = buf;
  for (const auto& v : values) {
    std::snprintf(buf, sizeof buf, "%11.11s", v.c_str());
    s += buf;
  }
  return s;
}

struct Deck {
  std::string title = "TEST DECK";
  // Group bodies (the text between "&NAME" and "/"); a group absent here is
  // absent from the file.
  std::map<std::string, std::string> groups;
  std::vector<std::string> species{species_record("AR", "1.0"), "*"};
  std::vector<std::string> regions;  // after DATAIN_CONDITIONS when given
  std::vector<std::string> photons;  // after DATAIN_HV when given
  std::vector<std::string> order{"DATAIN",         "DATAIN_MODULES", "DATAIN_MODELS",   "DATAIN_CONDITIONS",
                                 "DATAIN_MATERIAL", "DATAIN_INITIAL", "DATAIN_GEOMETRY", "DATAIN_IO",
                                 "DATAIN_CONTROL", "DATAIN_RARE",    "DATAIN_VOK",      "DATAIN_EBEAM",
                                 "DATAIN_HV",      "DATAIN_KIN",     "DATAIN_SPUTTER",  "DATAIN_AMBI",
                                 "DATAIN_CIRCUIT", "DATAIN_MICROWAVE", "DATAIN_PCMC",   "DATAIN_RADTRANS",
                                 "DATAIN_CONTROLLER", "DATAIN_IVOK", "DATAIN_MAXWELL",  "DATAIN_MASSRXN"};

  // The groups every run needs, empty.
  static Deck minimal() {
    Deck d;
    for (const char* g : {"DATAIN", "DATAIN_MODULES", "DATAIN_MODELS", "DATAIN_CONDITIONS", "DATAIN_MATERIAL",
                          "DATAIN_INITIAL", "DATAIN_GEOMETRY", "DATAIN_IO", "DATAIN_CONTROL", "DATAIN_VOK",
                          "DATAIN_KIN"})
      d.groups[g] = "";
    return d;
  }

  std::string text() const {
    std::string s = title + "\n";
    for (const auto& g : order) {
      const auto it = groups.find(g);
      if (it == groups.end()) continue;
      s += " &" + g + (it->second.empty() ? "" : " " + it->second) + " /\n";
      const std::vector<std::string>* table = g == "DATAIN" ? &species
                                              : g == "DATAIN_CONDITIONS" ? &regions
                                              : g == "DATAIN_HV" ? &photons
                                                                 : nullptr;
      if (table)
        for (const auto& r : *table) s += r + "\n";
    }
    return s;
  }
};

}  // namespace duvo::test
