// State block workjexc1 of the main module (defined with the shared
// blocks in src/include/state_blocks.cpp); every slot starts at zero until
// setdefault stores the option defaults.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "common/fstring.h"
#include "jexa.h"
#include "jexbig.h"

namespace duvo {

// species-name lists (10 characters)
struct Workjexc1 {
  // --- Species and reaction mechanism (jex.dat) ---
  FArray<SpeciesName, 1, ISPECDIM> SPNAME{};  // species names of the mechanism, in file order
  FArray<SpeciesName, 1, 200 - ISPECDIM> CEXCL{};  // species excluded from the mechanism (jex.exc)
  // --- end of species and reaction mechanism ---
  FArray<SpeciesName, 1, 26> CSPEC_NAM{};  // species names of the deck species table
  FArray<SpeciesName, 1, 26> CSPEC_HVB{};  // species names of the photon-beam table
  FArray<FString<10>, 1, 25> CVISC_NOUSE{};
  FArray<FString<10>, 1, 25> CPUMPSPEED{};
  FArray<FString<10>, 1, 25> CNOTEMP{};
  FArray<FString<10>, 1, 125> CMOVIE_JEX{};
  FArray<FString<10>, 1, 125> CMOVIE_JEXFLUX{};
  FArray<FString<10>, 1, 125> CMOVIE_SOURCE{};
  FArray<FString<10>, 1, 125> CMOVIE_JEXTEMP{};
  FArray<FString<10>, 1, 25> CNOACCEL{};
  FArray<FString<10>, 1, 16> CSECMAT{};
  FArray<FString<10>, 1, 125> CSPECSEC{};
  FArray<FString<10>, 1, 125> CSPECSEC_NEUT{};
  FArray<FString<10>, 1, 25> CAC_COEFFA{};
  FArray<FString<10>, 1, ISPUTSPECDIM> CSPUTSPEC{};
  FArray<FString<10>, 1, ISPUTSPECDIM> CSPUTION{};
  FArray<FString<10>, 1, IPCMCLISTDIM> CPCMCSPEC{};
  // --- Outer loop, power bookkeeping, iteration report and sheath helper ---
  // --- mechanism reader results (not options) ---
};
extern Workjexc1 workjexc1;

}  // namespace duvo
