// The count check shared by the readers and set-up steps of every module.
#include "services/checked_count.h"

#include <string>

#include "common/errors.h"
#include "common/messages.h"

namespace duvo {

int checked_count(std::string_view name, int value, int limit, std::string_view limit_name) {
  if (value <= limit) return value;
  const std::string what = "     " + std::string(name) + " = " + std::to_string(value) + " exceeds its limit " +
                           std::string(limit_name) + " = " + std::to_string(limit) + ".";
  message(Sink::ReportFirst, {"", "", "**** ERROR ****", what});
  error_stop();
}

}  // namespace duvo
