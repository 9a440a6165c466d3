// duvo: the plasma equipment simulator. Reads jex.nam, jex.dat and the mesh
// file in the working directory and writes the report jex.out.
#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/fpmode.h"
#include "common/timer.h"
#include "common/units.h"

namespace {

void jex() {
  using namespace duvo;
  set_flush_to_zero();
  int ISECS = 0;
  timer(1, ISECS);

  open_unit(5, "jex.nam", FileStatus::Old);
  open_unit(20, "jex.dat", FileStatus::Old);
  open_unit(kReportUnit, "jex.out", FileStatus::New);

  // End of run: total CPU time as days:hours:minutes:seconds.
  timer(0, ISECS);
  const int total = ISECS / 100;
  const int days = total / 86400;
  const int hours = (total % 86400) / 3600;
  const int mins = (total % 3600) / 60;
  const int secs = total % 60;
  write_fmt(kReportUnit, "(/,/,5X,A,I2,A,I2,A,I2,A,I2,A)", "COMPUTER TIME USED: ", days, ":", hours, ":", mins, ":",
            secs, " (DAYS:HOURS:MINS:SECS)");
}

}  // namespace

int main() { return duvo::run_program(jex); }
