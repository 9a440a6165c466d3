// The tensor-conductivity and microwave field solvers and the static
// magnetic field are not built yet: their entries record their calls (a deck
// that switches them on is refused at start-up).
#include "jex/calltrace.h"
#include "tarsel/tarsel.h"

namespace duvo {

void tarsel_tensor() { trace_call("tarsel_tensor"); }
void microwave() { trace_call("microwave"); }
void bfield() { trace_call("bfield"); }
void bfield_set() { trace_call("bfield_set"); }

}  // namespace duvo
