// Velocity-box options of the heavy-particle Monte Carlo.
#pragma once

namespace duvo {

void check_pcmcvelo();

}  // namespace duvo
