// Stand-in: the reaction rates, coefficients, viscosity and boundary
// conditions of the heavy species are not built yet; their entries record
// their calls.
#include "jex/calltrace.h"
#include "kin/heavy_species.h"

namespace duvo {

void ratesub() { trace_call("ratesub"); }
void pvupdate() { trace_call("pvupdate"); }
void viscosity() { trace_call("viscosity"); }
void bc() { trace_call("bc"); }

}  // namespace duvo
