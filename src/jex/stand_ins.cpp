// The modules that are still stand-ins, by the option that switches each on.
#include "jex/stand_ins.h"

#include <string>

#include "common/errors.h"
#include "common/messages.h"
#include "common/test_seams.h"
#include "common/units.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr4.h"

namespace duvo {

namespace {

const Workjexi2& i2() { return workjexi2; }
bool mc() { return workjexi4.IVOK == 1; }

}  // namespace

const std::vector<StandInRow>& stand_in_rows() {
  static const std::vector<StandInRow> rows{
      // The electron Monte Carlo runs with its serial and threaded push, its
      // on-the-fly sources and their harmonics, its electron-current harmonic,
      // its electron-electron collisions and its angular and harmonic
      // distributions; the distribution harmonics are taken by the serial
      // push only.
      {"IST_HARM", "the distribution harmonics of the threaded electron pusher",
       [] { return mc() && i2().IST_HARM > 0 && i2().IVOK_THREADS > 0; }, [] { return i2().IST_HARM; }},
      // With IRIE < 0 the coils couple capacitively to the plasma: the field
      // solver and the fluid module do not yet hand over the coils'
      // capacitive powers.
      {"IRIE", "the capacitive coupling of the coils in the rf-bias mode (IRIE < 0)", [] { return i2().IRIE < 0; },
       [] { return i2().IRIE; }},
  };
  return rows;
}

void refuse_stand_ins() {
  if (stand_ins_allowed()) return;
  bool refused = false;
  for (const StandInRow& r : stand_in_rows()) {
    if (!r.switched_on()) continue;
    const std::string option(r.option);
    message(Sink::ReportFirst,
            {"", "**** ERROR ****",
             "     " + option + " = " + std::to_string(r.value()) + " switches on " + std::string(r.module) + ",",
             "     which is not built in this version of duvo. Set " + option + " = 0 to run without it.", ""});
    refused = true;
  }
  if (!refused) return;
  if (unit_is_open(kReportUnit)) close_unit(kReportUnit);
  error_stop();
}

}  // namespace duvo
