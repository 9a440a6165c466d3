// The outer iteration loop of the main program.
#pragma once

namespace duvo {

// Runs iterations ITER = 1 .. LAST (fixed when the loop starts) or until
// global convergence.
void run_iterations(int LAST);

}  // namespace duvo
