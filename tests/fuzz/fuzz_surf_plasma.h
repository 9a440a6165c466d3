// The fixed plasma the surface-cell drivers run on: species A, B, AB (neutral),
// I^ and E, five wafer points along the radius (0 to 2 cm) under gas cells at
// axial index 3, one wafer material, uniform fluxes and densities.
#pragma once

#include "workjexc1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexi5.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr6.h"
#include "workkin.h"

namespace duvo::fuzz {

inline void set_surf_plasma() {
  const char* names[] = {"A", "B", "AB", "I^", "E"};
  const int charges[] = {0, 0, 0, 1, -1};
  const float masses[] = {20.0f, 30.0f, 50.0f, 40.0f, 5.486e-4f};
  workjexi4.ISNUM = 5;
  for (int s = 1; s <= 5; ++s) {
    workjexc1.SPNAME(s) = names[s - 1];
    workjexi1.ICHARGE(s) = charges[s - 1];
    workjexr6.SPMASS(s) = masses[s - 1];
  }
  workjexr4.RADIUS = 4.0f;
  workjexi1.IRBINS = 9;
  workjexr2.DR = 0.5f;
  workjexr2.DZ = 0.5f;
  workjexr2.TGAS(1) = 300.0f;
  workjexr2.TION(1) = 1.0f;
  workjexi2.IWAFER_FIRST = 1;
  workjexi4.NWAFER_PTS = 5;
  workjexi3.IPATHLOCSA = 5;
  workjexi2.IWAFERMAT = 1;
  workjexi5.IWAFER_MATIDX(1) = 3;
  for (int k = 1; k <= 5; ++k) {
    workjexi3.IPFLUXA(k, 1) = k;
    workjexi3.IPFLUXA(k, 2) = 2;
    workjexi1.IREGION(k, 2) = 1;
    for (int s = 1; s <= 5; ++s) {
      workjexr6.WFLUXAVE(k, s) = -1.0e15f;
      workjexr1.DENS(k, 3, s) = 1.0e14f;
      workkin2.SIGPAIR(1, k, s) = 1.0e-15f;
    }
  }
}

}  // namespace duvo::fuzz
