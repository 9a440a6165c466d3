// Rewriting the mechanism without the species listed in jex.exc.
#pragma once

namespace duvo {

// Pre-reads the species and reactions of the mechanism on unit IUSIFT.
void siftit_shuffle_dat(int& IUSIFT);
// Writes the mechanism of unit IUSIFT without the species of unit IUEXC to
// unit IUEXC_DAT.
void shuffle_dat(int& IUEXC, int& IUEXC_DAT, int& IUSIFT);

}  // namespace duvo
