// Reader of the species and reaction mechanism.
#pragma once

namespace duvo {

// Reads the mechanism from unit IUSIFT; IHVSFLAG returns the photon-species flag.
void siftit(int& IUSIFT, int& IHVSFLAG);

}  // namespace duvo
