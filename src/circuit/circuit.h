// Entry routine of the electrode circuit model.
#pragma once

namespace duvo {

// Circuit and sheath model of the RF-biased electrodes for one iteration.
void circuit_solve();

}  // namespace duvo
