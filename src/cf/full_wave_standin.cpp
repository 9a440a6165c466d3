// Stand-in: the harmonics of the full-wave fields are not built yet; the entry
// records its calls.
#include "cf/full_wave.h"
#include "common/test_seams.h"

namespace duvo {

void bf_fourier(int&, int MODE, int&) { trace_stand_in("bf_fourier", MODE); }

}  // namespace duvo
