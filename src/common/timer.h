// CPU time for the iteration report.
#pragma once

namespace duvo {

// MODE = 1 does nothing. Any other MODE sets ITIME to the user CPU time of the
// process in whole seconds (truncated) times 100.
void timer(int MODE, int& ITIME);

// The actuator hook of the feedback controller: no effect in this system.
void control_set_act();

}  // namespace duvo
