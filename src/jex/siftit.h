// Reader of the species and reaction mechanism (jex.dat).
//
// The file holds a species section (species lines with their surface return
// lines), a "*" line, and a reaction section (reaction lines with optional
// reverse-reaction lines) ended by "*" or the end of the file. The reader
// fills the species tables (SPNAME, ICHARGE, SPMASS, ITRANSP, STICK, NRETURN,
// CRETURN, FRACRET, ISNUM) and the reaction tables (IRXSPEC, NRXREAC,
// NRXPEND, RATEA/B/C, REVA/B/C, RXNENER, HEATE, ISPECNUM, ISUPNUM, ...,
// IRNUM), sets up the mass-changing reactions and checks the finished
// mechanism. Every problem of the file is reported before the run stops.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "common/fstring.h"
#include "jexbig.h"

namespace duvo {

// Reads the mechanism from unit IUSIFT (open, at its start); IHVSFLAG returns
// the photon-species flag: 0 none (or radiation transport on), 1 a photon
// species with IRADTRANS = 0, 2 the same and some reaction names an HV
// species. Returns with all tables filled or stops the run (error_stop).
void siftit(int& IUSIFT, int& IHVSFLAG);

// Text of reaction IR for messages: the species names without trailing
// blanks, reactants joined by " + ", then " > ", then the products joined by
// " + "; blank filled and cut to 70 characters. Reactants are slots
// 1..NRXREAC(IR), products IRPDIM+1..NRXPEND(IR).
using ReactionText = FString<70>;
void construct_reactname(const FArray<std::int32_t, 1, 10, 1, ISIFTRDIM>& IRXSPEC,
                         const FArray<std::int32_t, 1, ISIFTRDIM>& NRXREAC,
                         const FArray<std::int32_t, 1, ISIFTRDIM>& NRXPEND,
                         const FArray<SpeciesName, 1, ISPECDIM>& SPNAME, int species_limit, int reaction_limit,
                         int IRPDIM, ReactionText& REACTNAME, int IR);

}  // namespace duvo
