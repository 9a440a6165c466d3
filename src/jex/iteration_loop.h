// The outer iteration loop of the main program.
#pragma once

namespace duvo {

// Runs iterations ITER = 1 .. LAST (fixed when the loop starts) or until
// global convergence. jex.out is closed between iterations and reopened for
// appending at the start of each; it stays open after the last iteration.
void run_iterations(int LAST);

// Global convergence: every region-average species density changed between
// the two snapshots by a fractional change of at most CONVERGE in magnitude.
// Also sets the previous-snapshot slot IOTHER.
bool global_convergence(float CONVERGE);

}  // namespace duvo
