// Charge-transfer partners of the plasma-chemistry Monte Carlo ions and the
// production sources it launches from.
#pragma once

#include <string>

namespace duvo {

// Normalises an excited or tagged species name to its ground-state name in
// place ("AR3S" -> "AR", "XEG" -> "XE", ...); at most one replacement.
void check_name(std::string& NAME);

// The neutral product that ion X becomes in reaction k when k is a charge
// transfer X^ + Y -> X + Y^ (names compared after normalisation), else 0.
int charge_transfer_partner(int k, int X);

// Flags the charge transfers X^ + Y -> X + Y^ of every charged Monte Carlo
// species (IPCMC_CXREAC, IPCMC_CXPART), then adds the rate of every other
// reaction back to its reactants, so that the species sources hold the
// production.
void chargex();

}  // namespace duvo
