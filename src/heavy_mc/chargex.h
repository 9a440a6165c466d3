// Charge-transfer partners of the plasma-chemistry Monte Carlo ions and the
// production sources it launches from; the resonant charge-exchange records
// of every species.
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

// The resonant charge-exchange records of every species (NCXSPEC,
// ICXSPEC_PART, ICXSPEC_REAC), built once at set-up: for an ion, each
// reaction with two reactants and two products in which it stands on both
// sides and meets a neutral (A^ + A -> A + A^, A^ + B -> A^ + B), with that
// neutral as the partner; for a neutral, the same reactions taken from the
// ions' records in ion order, with the ion as the partner.
void ch_x_rec();

}  // namespace duvo
