#include "circuit/restart_views.h"

namespace duvo {

CircuitRestartViews circuit_restart_views() { return {workcsd2.VDCMETAL}; }

}  // namespace duvo
