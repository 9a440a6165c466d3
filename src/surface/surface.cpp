// The surface kinetics module is not built yet: its entries record their calls.
#include "surface/surface.h"

#include <string>

#include "jex/calltrace.h"

namespace duvo {

void diag_path() { trace_call("diag_path"); }
void read_sf() { trace_call("read_sf"); }
void rerate_sf() { trace_call("rerate_sf"); }
void diag_tec() { trace_call("diag_tec"); }
void flux_sf_calc(int MODE, double, double) { trace_call("flux_sf_calc(" + std::to_string(MODE) + ")"); }

}  // namespace duvo
