// The tensor-conductivity and microwave field solvers and the static
// magnetic field are not built yet: their entries record their calls (a deck
// that switches them on is refused at start-up).
#include "common/test_seams.h"
#include "tarsel/tarsel.h"

namespace duvo {

void tarsel_tensor() { trace_stand_in("tarsel_tensor"); }
void microwave() { trace_stand_in("microwave"); }
void bfield() { trace_stand_in("bfield"); }
void bfield_set() { trace_stand_in("bfield_set"); }

}  // namespace duvo
