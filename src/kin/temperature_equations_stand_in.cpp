// Stand-in: the gas and ion temperature equations, the average gas
// temperature and the species thermal conductivity are not built on this
// branch; the entries record their calls and change nothing.
#include <string>

#include "jex/calltrace.h"
#include "kin/temperature_step.h"

namespace duvo {

void tgasupdate(int& ITIMES) { trace_call("tgasupdate(" + std::to_string(ITIMES) + ")"); }
void tionupdate(int& ITIMES) { trace_call("tionupdate(" + std::to_string(ITIMES) + ")"); }
void tgas_ave() { trace_call("tgas_ave"); }
bool calctcond(int& u, int& FLAG) {
  trace_call("calctcond(" + std::to_string(u) + ")");
  FLAG = 0;
  return false;
}

}  // namespace duvo
