// Clearing of the kinetics accumulators at the start of every kinetics call:
// the fluid module's work of the call (the kinetics' slice of workglobal and
// the solvers' corner coefficients and maps), the chemistry's reaction rates
// up to the reactions of the mechanism (clear_reaction_rates), and the
// harmonics of the full-wave fields of the call before.
#include "kin/kinetics.h"

#include <algorithm>

#include "cf/fluid.h"
#include "common/test_seams.h"
#include "fullwave/full_wave.h"
#include "potential_arrays.h"
#include "workjexi2.h"

namespace duvo {

void zeroglobal() {
  trace_call("zeroglobal");
  clear_kinetics_call_work(std::clamp(workjexi2.IRNUM, 0, ISIFTRDIM));
  clear_field_amplitudes();
}

}  // namespace duvo
