// Stand-in: the end-of-call bookkeeping and the field copies are not built yet; the entries record their calls.
#include "jex/calltrace.h"
#include "kin/heavy_species.h"

namespace duvo {

void resetparam() { trace_call("resetparam"); }
void ambipolar() { trace_call("ambipolar"); }

}  // namespace duvo
