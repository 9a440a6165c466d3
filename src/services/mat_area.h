// Area of each statistics material of the heavy-particle tallies that faces
// plasma (AREASTAT): the kinetics set-up and the Monte Carlo runs recompute it.
#pragma once

namespace duvo {

// Area of each statistics material facing plasma (AREASTAT); a zero area
// stops the run.
void calc_mat_area();

}  // namespace duvo
