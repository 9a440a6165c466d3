// The outer iteration loop of the main program.
#pragma once

#include <string>
#include <vector>

namespace duvo {

// A file that a run creates new, already in the working directory.
struct LeftoverFile {
  std::string file;
  std::string purpose;  // what the run would write to it
};

// The files that the outer loop, run to iteration LAST with the options as
// they stand, creates new and that are already there.
std::vector<LeftoverFile> loop_leftover_files(int LAST);

// Stops the run when IRESTART = 1 and restart.file is missing.
void check_restart_input();

// Runs iterations ITER = 1 .. LAST (fixed when the loop starts) or until
// global convergence. jex.out is closed between iterations and reopened for
// appending at the start of each; it stays open after the last iteration.
void run_iterations(int LAST);

// Global convergence: every region-average species density changed between
// the two snapshots by a fractional change of at most CONVERGE in magnitude.
// Also sets the previous-snapshot slot IOTHER.
bool global_convergence(float CONVERGE);

// True while a momentum or temperature equation scheduled to start within the
// run (NMOM, NERG, IMOM, IERG from 1 to ITERATIONS) has not yet had a whole
// iteration on: densities that settle before the model is complete do not end
// the run as converged.
bool equation_start_pending(int ITER);

}  // namespace duvo
