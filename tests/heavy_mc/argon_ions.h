// Argon for the plasma-chemistry Monte Carlo on hand-made fields (the driver
// tests and the benchmark): ions AR^ (species 1, the only Monte Carlo
// species) and atoms AR (species 2), 40 amu, statistics material 1 the mesh
// material `wall`, the step options at their defaults, and the resonant
// charge exchange AR^ + AR -> AR + AR^.
#pragma once

#include "heavy_mc/chargex.h"
#include "workjexc1.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexpc.h"
#include "workjexr6.h"
#include "workkin.h"
#include "workpcmc.h"

namespace duvo::test {

inline void argon_ion_statistics(int wall) {
  Workjexi2& i2 = workjexi2;
  workjexi3.IMATS = 1;
  workjexi3.IMATSA(1) = wall;
  workpcmci1.ISTATMAT(1) = 1;
  i2.IMATSTATS = 1;
  workjexi4.ISNUM = 2;
  workjexc1.SPNAME(1) = "AR^";
  workjexc1.SPNAME(2) = "AR";
  workjexi1.ICHARGE(1) = 1;
  workjexr6.SPMASS(1) = workjexr6.SPMASS(2) = 40.0f;
  i2.IPCMCSPEC = 1;
  workpcmci1.PCMCMAP(1) = 1;
  workpcmc.ISPEC_PCMC(1) = 1;
  workpcmc.IPCMC_HEAVY(1) = 1;
  workjexpc.THMAXIPCMC = 90.0f;
  workjexpc.XICFACPCMC = 0.25f;
  workjexpc.XNCFACPCMC = 1.0f;
  workjexpc.DTMAXPCMC = 1.0e30f;
  workjexpc.SURFFRAC = 0.25f;
  workpcmc.NPCMC_AVE = 1;
}

// AR^ + AR -> AR + AR^ of rate coefficient k (cm^3/s), its Monte Carlo
// partner tables built.
inline void resonant_charge_exchange(double k) {
  workjexi2.IRNUM = 1;
  workjexi1.IRXSPEC(1, 1) = 1;
  workjexi1.IRXSPEC(2, 1) = 2;
  workjexi1.IRXSPEC(6, 1) = 2;
  workjexi1.IRXSPEC(7, 1) = 1;
  workjexi1.NRXREAC(1) = 2;
  workjexi1.NRXPEND(1) = 7;
  workjexd1.RATEA(1) = k;
  chargex();
}

}  // namespace duvo::test
