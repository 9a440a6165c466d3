// Entry routine of the bulk electron Monte Carlo.
#pragma once

namespace duvo {

void vok();

}  // namespace duvo
