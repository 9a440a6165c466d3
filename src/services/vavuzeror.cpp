#include "services/vavuzeror.h"

#include <string>

#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/units.h"
#include "state_registry.h"

namespace duvo {

namespace {

// Kept for the whole run; big enough to stay out of the stack.
VavuzerorTable table;

// Writes the compiled records to the scratch file and reads them back with the
// record layout, line i filling element i of every column.
void build_table() {
  open_unit(kVavuzerorUnit, kVavuzerorFile, FileStatus::New);
  rewind_unit(kVavuzerorUnit);
  for (const std::string_view rec : CVAVUZEROR_DATA) write_fmt(kVavuzerorUnit, "(A62)", rec);
  rewind_unit(kVavuzerorUnit);
  for (int i = 1; i <= kVavuzerorEntries; ++i) {
    read_fmt(kVavuzerorUnit, kVavuzerorLayout, table.SPECZ(i), table.EPSLJZ(i), table.SIGLJZ(i), table.STICKZ(i),
             table.XGAMMAZ(i), table.ICOLLZ(i), table.ICHGZ(i), table.XMASSZ(i));
  }
  table.built = true;
}

}  // namespace

void vavuzeror(SpeciesName& NAME, std::int32_t& ICOLL, std::int32_t& ICHG, float& EPSLJ, float& SIGLJ,
               float& STICK, float& XMASS, float& XGAMMA, std::int32_t& IFOUND) {
  ++table.ICALL_VAVUZEROR;
  // The build runs once per run, before the first request is served. A failed
  // build (the file already there) stops the run; should a caller go on
  // anyway, the next lookup tries again instead of searching empty columns.
  if (!table.built) build_table();

  // Index mode: IFOUND names a table entry.
  if (NAME == "----") {
    if (IFOUND >= 1 && IFOUND <= kVavuzerorEntries) NAME = table.SPECZ(IFOUND);
    return;
  }

  // The photon pseudo-species.
  if (NAME[0] == 'H' && NAME[1] == 'V') {
    ICOLL = 0;
    ICHG = 0;
    EPSLJ = 1.0f;
    SIGLJ = 1.0f;
    STICK = 0.0f;
    XMASS = 1.0f;
    XGAMMA = 1.0f;
    IFOUND = 1;
    return;
  }

  ICOLL = 0;
  ICHG = 0;
  IFOUND = 0;
  EPSLJ = 0.0f;
  SIGLJ = 0.0f;
  STICK = 0.0f;
  XMASS = 0.0f;
  XGAMMA = 0.0f;
  // Linear search in table order; the first equal entry wins (a name that
  // stands twice always returns its first entry).
  for (int i = 1; i <= kVavuzerorEntries; ++i) {
    if (NAME.view() == table.SPECZ(i).view()) {
      ICOLL = table.ICOLLZ(i);
      ICHG = table.ICHGZ(i);
      EPSLJ = table.EPSLJZ(i);
      SIGLJ = table.SIGLJZ(i);
      STICK = table.STICKZ(i);
      XMASS = table.XMASSZ(i);
      XGAMMA = table.XGAMMAZ(i);
      IFOUND = 1;
      return;
    }
  }
}

bool vavuzeror_leftover() { return !table.built && file_exists(kVavuzerorFile); }

void vavuzeror_discard_scratch() {
  if (!table.built) return;
  close_unit(kVavuzerorUnit, true);
  table.built = false;
}

const VavuzerorTable& vavuzeror_table() { return table; }

void vavuzeror_reset() {
  if (unit_is_open(kVavuzerorUnit)) close_unit(kVavuzerorUnit);
  table.ICALL_VAVUZEROR = 0;
  table.built = false;
}
// A new run builds the table again at its first lookup (and writes the
// scratch file again).
DUVO_STATE_RESET(vavuzeror_table, vavuzeror_reset)

}  // namespace duvo
