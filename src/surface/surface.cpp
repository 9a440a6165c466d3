// The surface kinetics module is not built yet: its entries record their calls.
#include "surface/surface.h"

#include <string>

#include "common/test_seams.h"

namespace duvo {

void diag_path() { trace_stand_in("diag_path"); }
void read_sf() { trace_stand_in("read_sf"); }
void rerate_sf() { trace_stand_in("rerate_sf"); }
void diag_tec() { trace_stand_in("diag_tec"); }
void flux_sf_calc(int MODE, double, double) { trace_stand_in("flux_sf_calc", MODE); }

}  // namespace duvo
