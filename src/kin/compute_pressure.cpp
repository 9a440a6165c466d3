// Stand-in: the heavy-species pressures are not built yet; the entry records its call.
#include <string>

#include "jex/calltrace.h"
#include "kin/heavy_species.h"

namespace duvo {

void compute_pressure(int MODE) { trace_call("compute_pressure(" + std::to_string(MODE) + ")"); }

}  // namespace duvo
