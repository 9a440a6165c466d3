// The kinetics module is not built yet: its entries record their calls.
#include "kin/kinetics.h"

#include "jex/calltrace.h"

namespace duvo {

void kinetics() { trace_call("kinetics"); }
void valint() { trace_call("valint"); }

}  // namespace duvo
