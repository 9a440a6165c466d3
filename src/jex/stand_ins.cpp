// The modules that are still stand-ins, by the option that switches each on.
#include "jex/stand_ins.h"

#include <string>

#include "common/errors.h"
#include "common/messages.h"
#include "common/test_seams.h"
#include "common/units.h"

namespace duvo {

const std::vector<StandInRow>& stand_in_rows() {
  // Every module of the options is built: none is refused. A module built in
  // part adds a row here for the option that would run its missing part.
  static const std::vector<StandInRow> rows{};
  return rows;
}

void refuse_stand_in_rows(const std::vector<StandInRow>& rows) {
  if (stand_ins_allowed()) return;
  bool refused = false;
  for (const StandInRow& r : rows) {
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

void refuse_stand_ins() { refuse_stand_in_rows(stand_in_rows()); }

}  // namespace duvo
