#include "common/timer.h"

#include <sys/resource.h>

namespace duvo {

void timer(int MODE, int& ITIME) {
  if (MODE == 1) return;
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  // The platform call returns the user and system seconds as 32-bit reals;
  // only the user time is used, truncated to whole seconds.
  const float user = static_cast<float>(ru.ru_utime.tv_sec) + static_cast<float>(ru.ru_utime.tv_usec) * 1.0e-6f;
  ITIME = static_cast<int>(user) * 100;
}

void control_set_act() {}

}  // namespace duvo
