// Stand-in: the face coefficients and the boundary conditions of the heavy
// species are not built yet; their entries record their calls.
#include "jex/calltrace.h"
#include "kin/heavy_species.h"

namespace duvo {

void pvupdate() { trace_call("pvupdate"); }
void bc() { trace_call("bc"); }

}  // namespace duvo
