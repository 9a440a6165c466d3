// Stand-in: the charge density is not built yet; its entry records its call.
#include <string>

#include "cf/fluid.h"
#include "jex/calltrace.h"

namespace duvo {

void chargen(int MODE) { trace_call("chargen(" + std::to_string(MODE) + ")"); }

}  // namespace duvo
