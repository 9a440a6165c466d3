// The Boltzmann solver is not built yet: its entries record their calls.
#include "quenor/quenor.h"

#include "jex/calltrace.h"

namespace duvo {

void boltzcode() { trace_call("boltzcode"); }
void quenor() { trace_call("quenor"); }

}  // namespace duvo
