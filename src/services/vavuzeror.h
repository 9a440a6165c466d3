// The built-in species property table.
//
// 1103 species, each with its Lennard-Jones well depth and diameter, wall
// sticking coefficient, ratio of specific heats, number of electron-impact
// processes, charge number and mass, looked up by the exact 10-character
// species name. The table is compiled in as text records (CVAVUZEROR_DATA,
// generated from data/species/vavuzeror.tsv). The first lookup of a run
// writes the records to the scratch file "vavuzeror.scr" (unit 999, created
// new, left open) and parses them back into column arrays; every lookup then
// searches the columns.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "common/farray.h"
#include "common/fstring.h"

namespace duvo {

inline constexpr int kVavuzerorEntries = 1103;
inline constexpr int kVavuzerorUnit = 999;
inline constexpr std::string_view kVavuzerorFile = "vavuzeror.scr";
// One record: name, epsilon/k (K), sigma (angstrom), sticking coefficient,
// cp/cv, electron-impact process count, charge number, mass (u).
inline constexpr std::string_view kVavuzerorLayout = "(A10,2X,F8.2,2X,F8.4,2X,F5.3,2X,F5.3,2X,I3,2X,I3,F8.2)";
inline constexpr int kVavuzerorRecordLength = 62;

// The compiled records, in table order.
extern const std::array<std::string_view, kVavuzerorEntries> CVAVUZEROR_DATA;

// The parsed columns, filled once by the first lookup of a run.
struct VavuzerorTable {
  FArray<SpeciesName, 1, kVavuzerorEntries> SPECZ;
  FArray<float, 1, kVavuzerorEntries> EPSLJZ;
  FArray<float, 1, kVavuzerorEntries> SIGLJZ;
  FArray<float, 1, kVavuzerorEntries> STICKZ;
  FArray<float, 1, kVavuzerorEntries> XGAMMAZ;
  FArray<std::int32_t, 1, kVavuzerorEntries> ICOLLZ;
  FArray<std::int32_t, 1, kVavuzerorEntries> ICHGZ;
  FArray<float, 1, kVavuzerorEntries> XMASSZ;
  std::int32_t ICALL_VAVUZEROR = 0;  // lookups so far in this run
  bool built = false;
};

// Looks a species up.
//  - NAME "----": index mode; IFOUND is a table index (1..1103) and NAME
//    becomes that entry's name; nothing else is touched. Other indices leave
//    NAME unchanged.
//  - NAME beginning with "HV": the photon (ICOLL 0, ICHG 0, EPSLJ, SIGLJ,
//    XMASS, XGAMMA 1.0, STICK 0.0, IFOUND 1).
//  - otherwise the first entry whose 10-character name equals NAME exactly
//    (case and leading blanks count): its values and IFOUND 1; a name not in
//    the table gives IFOUND 0 and every output zero. The caller decides what a
//    missing species means.
// The first call of a run builds the table; that fails with IoError naming
// "vavuzeror.scr" when the file already exists.
void vavuzeror(SpeciesName& NAME, std::int32_t& ICOLL, std::int32_t& ICHG, float& EPSLJ, float& SIGLJ,
               float& STICK, float& XMASS, float& XGAMMA, std::int32_t& IFOUND);

// Start-up check: whether a "vavuzeror.scr" of an earlier run is in the
// working directory (the table is not built yet and the file exists); it
// would stop this run at its first lookup.
bool vavuzeror_leftover();

// For a start that is refused after the first lookup: closes unit 999 and
// removes the scratch file this run created, so that the corrected rerun
// does not find it. Does nothing when this run built no table.
void vavuzeror_discard_scratch();

// The parsed table (read-only), e.g. for reports and tests.
const VavuzerorTable& vavuzeror_table();

// Forgets the built table and the call counter and closes unit 999 (keeping
// the file), so that the next lookup starts a new run's build. For a program
// that runs the simulator twice in one process, and for tests.
void vavuzeror_reset();

}  // namespace duvo
