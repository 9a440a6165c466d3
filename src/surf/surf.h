// Entry routines of the surface-cell Monte Carlo model.
#pragma once

namespace duvo {

// The surface-cell Monte Carlo of one iteration.
void surf();
// Converts the model's results into its Tecplot file; ITEC is the iteration
// value the main program passes.
void convertec_surf(int ITEC);

}  // namespace duvo
