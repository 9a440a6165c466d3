// The namelist and list-directed cases of tests/common/data/namelist: each
// case's deck is read through the C++ readers and the values are written in
// the canonical form of tools/namelist_goldens/nml_oracle.f90, whose output
// for the same decks (the gfortran runtime's reading) is golden.txt.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/fstring.h"

namespace duvo::test {

// The variables of the oracle's groups DATAIN and DATAIN_MODULES, at the
// oracle's defaults.
struct OracleVars {
  std::int32_t i = -7, imod = -7;
  float x = -7.5f, xmod = -7.5f;
  double d = -7.5;
  FString<8> c = "unset";
  bool l = false;
  std::array<std::int32_t, 5> ia{-7, -7, -7, -7, -7};
  std::array<float, 4> xa{-7.5f, -7.5f, -7.5f, -7.5f};
  std::array<double, 3> da{-7.5, -7.5, -7.5};
  std::array<FString<4>, 3> ca{"unst", "unst", "unst"};
  std::array<bool, 4> la{};
  std::array<std::int32_t, 4> ib{-7, -7, -7, -7};  // IB(-1:2)
};

struct NmlCase {
  std::string name;
  std::vector<std::string> ops;
};

std::vector<NmlCase> load_cases();                        // cases.txt
std::map<std::string, std::string> load_golden();         // golden.txt, by case
// Runs one case in the current directory (the deck copied there first) and
// returns its canonical text ("CASE name ... END").
std::string run_case(const NmlCase& c);
std::string dump_vars(const OracleVars& v);

}  // namespace duvo::test
