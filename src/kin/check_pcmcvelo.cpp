// The heavy-particle Monte Carlo is not built yet: its entry records its call.
#include "kin/check_pcmcvelo.h"

#include "common/test_seams.h"

namespace duvo {

void check_pcmcvelo() { trace_stand_in("check_pcmcvelo"); }

}  // namespace duvo
