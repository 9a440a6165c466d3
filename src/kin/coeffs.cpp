// Stand-in: the heavy-species transport coefficients are not built yet; the entry records its call.
#include "jex/calltrace.h"
#include "kin/heavy_species.h"

namespace duvo {

void coeffs() { trace_call("coeffs"); }

}  // namespace duvo
