// State block workjexc3 of the main module (defined with the shared
// blocks in src/include/state_blocks.cpp); every slot starts at zero until
// setdefault stores the option defaults.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "common/fstring.h"
#include "jexa.h"
#include "jexbig.h"

namespace duvo {

// one-character material-code lists
struct Workjexc3 {
  // --- Species and reaction mechanism (jex.dat) ---
  FArray<FString<1>, 1, IMATERIALDIM> CMATSA{};  // code of each material index of the mesh (set by the mesh reader)
  // --- end of species and reaction mechanism ---
  FArray<FString<1>, 1, 26, 1, 4> CFLOW{};  // nozzle material code k of species i ("?" or blank: none)
  FArray<FString<1>, 1, 26, 1, 4> CFLOW_HVB{};  // material codes of the photon-beam records
  FArray<FString<1>, 1, 16> CWAFER{};
  FArray<FString<1>, 1, 16> CMETAL{};
  FArray<FString<1>, 1, 16> CCOIL{};
  FArray<FString<1>, 1, 16> CDIE{};
  FArray<FString<1>, 1, 16> CXMU{};
  FArray<FString<1>, 1, 16> CEPSM{};
  FArray<FString<1>, 1, 16> CCONDM{};
  FArray<FString<1>, 1, 16> CMAGM{};
  FArray<FString<1>, 1, 16> DMAGM{};
  FArray<FString<1>, 1, 5> COUTLET{};
  FArray<FString<1>, 1, 16> CMAGTYPE{};
  FArray<FString<1>, 1, 16> CTMAT{};
  FArray<FString<1>, 1, 16> CFARADAY{};
  FArray<FString<1>, 1, 16> CABSORB{};
  FString<1> CPSENSOR{};
  FArray<FString<1>, 1, 16> CTCMAT{};
  FArray<FString<1>, 1, 16> CMURABC_TOP{};
  FArray<FString<1>, 1, 16> CMURABC_BOT{};
  FArray<FString<1>, 1, 16> CMATSHEATHHEAT{};
  FArray<FString<1>, 1, 16> CEBEAM{};
  FArray<FString<1>, 1, 16> CSECONDARY{};
  FArray<FString<1>, 1, 16> CEBTHERFIELD{};
  FArray<FString<1>, 1, ISPUTSPECDIM> CSPUTMAT{};
  FArray<FString<1>, 1, 16> CMWSOURCE{};
  FArray<FString<1>, 1, 16> CMWBABSORB{};
  FArray<FString<1>, 1, 16> CMWTABSORB{};
  FArray<FString<1>, 1, IMATSTATSDIM> CMATSTATS{};
  FArray<FString<1>, 1, 16> CCABLE{};
  FArray<FString<1>, 1, 16> CMURABC_RIGHT{};
  FArray<FString<1>, 1, 16> CMURABC_LEFT{};
  // --- Outer loop, power bookkeeping, iteration report and sheath helper ---
  // --- mesh reader results (not options) ---

  // --- Mesh (set by the mesh reader from zoneplan.out) ---
};
extern Workjexc3 workjexc3;

}  // namespace duvo
