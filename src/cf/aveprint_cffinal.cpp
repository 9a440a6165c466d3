// Stand-in: the interim report and the end-of-call output of the fluid
// module are not built yet; each entry records its call.
#include <string>

#include "cf/fluid.h"
#include "jex/calltrace.h"

namespace duvo {

void aveprint() { trace_call("aveprint"); }
void cffinal(int& IESONLY, int MODE) {
  trace_call("cffinal(" + std::to_string(IESONLY) + "," + std::to_string(MODE) + ")");
}

}  // namespace duvo
