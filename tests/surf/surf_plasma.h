// A plasma for the surface-cell model put straight into the plasma blocks:
// five species (neutrals A, B, AB, the ion I^ and the electrons), a wafer of
// five points along the radius (r = 0, 0.5, ... 2.0 cm) under gas cells at
// axial index 3, and two wafer materials (numbers 3 and 5 of the wall
// tables). Shared by the model's tests and its fuzz drivers.
#pragma once

#include <vector>

#include "workchem.h"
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

namespace duvo::test {

enum PlasmaSpecies { kA = 1, kB = 2, kAB = 3, kIon = 4, kElectron = 5 };

// Flux (cm^-2 s^-1, toward the wafer) and density (cm^-3) of species s above
// every wafer point; cross section of every neutral pair.
inline void set_plasma(const std::vector<double>& flux, const std::vector<double>& density, float sigma) {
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
  workjexi2.IWAFERMAT = 2;
  workjexi5.IWAFER_MATIDX(1) = 3;
  workjexi5.IWAFER_MATIDX(2) = 5;
  for (int k = 1; k <= 5; ++k) {
    workjexi3.IPFLUXA(k, 1) = k;
    workjexi3.IPFLUXA(k, 2) = 2;
    workjexi1.IREGION(k, 2) = 1;
    for (int s = 1; s <= 5; ++s) {
      workchemr2.WFLUXAVE(k, s) = -static_cast<float>(flux[static_cast<std::size_t>(s - 1)]);
      workjexr1.DENS(k, 3, s) = static_cast<float>(density[static_cast<std::size_t>(s - 1)]);
    }
  }
  for (int k = 1; k <= 5; ++k)
    for (int s = 1; s <= 5; ++s) workchemr1.SIGPAIR(1, k, s) = sigma;
}

}  // namespace duvo::test
