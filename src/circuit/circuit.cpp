// The electrode circuit model is not built yet: its entry records its call.
#include "circuit/circuit.h"

#include "jex/calltrace.h"

namespace duvo {

void circuit_solve() { trace_call("circuit_solve"); }

}  // namespace duvo
