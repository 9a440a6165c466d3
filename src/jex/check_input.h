// Checks of all options against each other, the mesh, the mechanism and the
// compiled limits.
#pragma once

namespace duvo {

void check_input(int& IHVSFLAG);

}  // namespace duvo
