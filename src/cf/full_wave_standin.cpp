// Stand-in: the drive and the start of the full-wave fields and their
// harmonics are not built yet; their entries record their calls.
#include "cf/full_wave.h"
#include "common/test_seams.h"

namespace duvo {

void maxwell_fields_init() { trace_stand_in("maxwell_fields_init"); }
void maxwell_bc() { trace_stand_in("maxwell_bc"); }
void bf_fourier(int&, int MODE, int&) { trace_stand_in("bf_fourier", MODE); }

}  // namespace duvo
