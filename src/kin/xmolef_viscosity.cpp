// Stand-in: the global mole fractions and the species viscosities are not
// built yet; each entry records its call.
#include <string>

#include "jex/calltrace.h"
#include "kin/heavy_species.h"

namespace duvo {

void calc_xmolef(int MODE) { trace_call("calc_xmolef(" + std::to_string(MODE) + ")"); }
void viscosity() { trace_call("viscosity"); }

}  // namespace duvo
