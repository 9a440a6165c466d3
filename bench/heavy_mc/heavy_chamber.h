// The example chamber for the heavy-particle Monte Carlo benchmarks
// (bench/example_chamber.h, 0.5 cm nodes): argon ions AR^ and atoms AR, a
// 10 V potential hill that falls to the walls, resonant charge exchange in
// argon at 10 mTorr, the wafer the statistics surface, ions born uniformly
// in the plasma.
#pragma once

#include <algorithm>
#include <cmath>

#include "argon_ions.h"
#include "example_chamber.h"
#include "potential_arrays.h"
#include "rates/random_streams.h"
#include "state_registry.h"
#include "workcf.h"
#include "workjexc1.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexpc.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr6.h"
#include "workkin.h"
#include "workkinrates.h"
#include "workpcmc.h"

namespace duvo::bench {

inline constexpr double kDel = 0.5;        // cm
inline constexpr double kHill = 10.0;      // V
inline constexpr double kGas = 3.2e14;     // argon at 10 mTorr, 300 K (cm^-3)
inline constexpr double kSigma = 5.0e-15;  // resonant charge exchange (cm^2)

inline void chamber() {
  reset_all_state();
  for (int k = 0; k <= 200; ++k) rnset1(1234567 + 7919 * k, k);
  const auto& map = bench::kExampleChamber;
  const int NR = static_cast<int>(map[0].size()), NZ = static_cast<int>(map.size());
  Workjexi2& i2 = workjexi2;
  workjexi1.IRBINS = NR;
  workjexi1.IZBINS = NZ;
  i2.IRMIN = i2.IZMIN = 1;
  i2.IRMAX = NR;
  i2.IZMAX = NZ;
  workjexr2.DR = workjexr2.DZ = static_cast<float>(kDel);
  for (int I = 1; I <= NR; ++I) workjexr2.RNODE(I) = static_cast<float>((I - 1) * kDel);
  for (int J = 1; J <= NZ; ++J) workjexr2.ZNODE(J) = static_cast<float>((J - 1) * kDel);
  workjexr2.TT0 = 1.0e10f;
  test::argon_ion_statistics(5);  // the wafer
  i2.NPCMCMAX(1) = 40;
  i2.NPCMCMIN(1) = 10;
  // A run inside the kinetics that keeps averaging its tallies: it writes no
  // file.
  workkini2.IPCMC_MODE = 2;
  workkini2.IPCMC_AVEON = 1;
  i2.IEBINSPCMC = 100;
  i2.ITHBINSPCMC = 10;
  workjexpc.EMAXIPCMC = 50.0f;
  workjexpc.DTMINPCMC = 5.0e-11f;
  workpcmc.DE_ION = workjexpc.EMAXIPCMC / 100.0f;
  workpcmc.DTH_ION = static_cast<float>(M_PI / 2.0 / 10.0);
  // Plasma '.' and walls; the potential hill peaks at the middle of the plasma.
  const double R = 14.0, Z0 = 2.5, Z1 = 10.5;
  auto phi = [&](double r, double z) {
    return kHill * std::cos(0.5 * M_PI * r / R) * std::sin(M_PI * std::clamp((z - Z0) / (Z1 - Z0), 0.0, 1.0));
  };
  for (int row = 0; row < NZ; ++row)
    for (int col = 0; col < NR; ++col) {
      const int I = col + 1, J = NZ - row;
      const char c = map[row][col];
      const bool plasma = c == '.';
      workjexi3.IMESH(I, J) = plasma ? 0 : c == 'W' ? 5 : 7;
      workjexi1.IPLASMA(I, J) = plasma ? 1 : 0;
      workjexi1.IREGION(I, J) = 1;
      workjexr2.VOLC(I, J) = static_cast<float>(2.0 * M_PI * std::max((I - 1) * kDel, 0.25 * kDel) * kDel * kDel);
      workcfgas.TSPEC(I, J, 1) = workcfgas.TSPEC(I, J, 2) = 0.026;
      workjexr1.DENS(I, J, 2) = static_cast<float>(kGas);
      const double r = (I - 1) * kDel, z = (J - 1) * kDel;
      workpotential.EFR(I, J) = -(phi(r + kDel, z) - phi(r, z)) / kDel;
      workpotential.EFZ(I, J) = -(phi(r, z + kDel) - phi(r, z)) / kDel;
      if (plasma) workkinrates.SRC(I, J, 1) = 1.0e15;
    }
  // AR^ + AR -> AR + AR^ at the thermal speed.
  test::resonant_charge_exchange(kSigma * 14506.0 * std::sqrt(0.026 / 40.0));
}

}  // namespace duvo::bench
