// A small consistent state for the Boltzmann path of the electron energy
// module (IVOK = -1): argon with its ion and the electrons, uniform densities
// on a plasma of nr x nz nodes that fills the mesh, one gas region, an energy
// grid of one range, and a deck whose DATAIN_BOLTZCODE group and case records
// the caller gives. The state blocks are assumed cleared before. Header only
// (the benchmarks use it too).
#pragma once

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "services/electron_species.h"
#include "workjexc1.h"
#include "workjexc2.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr4.h"

namespace duvo::test {

struct BoltzmannSpecies {
  std::string name;
  float mole_fraction;  // deck table, region 1
  float density;        // uniform node density (cm^-3)
};

struct BoltzmannSetup {
  std::vector<BoltzmannSpecies> species{{"AR", 1.0f, 3.2e14f}, {"AR^", 1.0e-6f, 1.0e10f}, {"E", 1.0e-6f, 1.0e10f}};
  int nr = 3, nz = 3;
  float pres = 0.01f, tgas = 300.0f;  // torr, K
  std::vector<int> bins{60};
  std::vector<float> emax{30.0f};
  // Body of &DATAIN_BOLTZCODE and the case records after it.
  std::string group = "IENBOLTZ = 1, IUPDATBOLTZ = 0";
  std::vector<std::string> cases{"   1.000E-16   1.000E+00   1.000E-06   3.000E+01"};
};

// One case record: four fields of 12 columns.
inline std::string boltz_case(double en, double te0, double dt, double emax) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%12.4E%12.4E%12.4E%12.4E", en, te0, dt, emax);
  return buf;
}

inline void write_boltzmann_deck(const BoltzmannSetup& s) {
  std::string deck = "TINY BOLTZMANN DECK\n &DATAIN_BOLTZCODE " + s.group + " /\n";
  for (const auto& c : s.cases) deck += c + "\n";
  std::ofstream("jex.nam") << deck;
}

inline void boltzmann_state(const BoltzmannSetup& s) {
  Workjexi2& i2 = workjexi2;
  const int n = static_cast<int>(s.species.size());
  workjexi4.ISNUM = n;
  i2.NSPEC_NAM = n;
  for (int k = 1; k <= n; ++k) {
    const auto& sp = s.species[static_cast<std::size_t>(k - 1)];
    workjexc1.SPNAME(k) = sp.name;
    workjexc1.CSPEC_NAM(k) = sp.name;
    workjexr1.XMOLE_NAM(k, 1) = sp.mole_fraction;
  }
  set_electron_species({&workjexc1.SPNAME(1), static_cast<std::size_t>(n)});
  workjexc2.RunTitle = "TINY BOLTZMANN DECK";
  i2.IREGIONS = 1;
  workjexr2.PRES(1) = s.pres;
  workjexr2.TGAS(1) = s.tgas;
  workjexi1.IRBINS = s.nr;
  workjexi1.IZBINS = s.nz;
  i2.IRMIN = 1;
  i2.IZMIN = 1;
  i2.IRMAX = s.nr;
  i2.IZMAX = s.nz;
  workjexr4.RADIUS = static_cast<float>(s.nr - 1);
  workjexr4.HEIGHT = static_cast<float>(s.nz - 1);
  workjexr2.DR = 1.0f;
  workjexr2.DZ = 1.0f;
  for (int i = 1; i <= s.nr; ++i) {
    workjexr2.RNODE(i) = static_cast<float>(i - 1);
    workjexr2.DRC(i) = 1.0f;
  }
  for (int j = 1; j <= s.nz; ++j) {
    workjexr2.ZNODE(j) = static_cast<float>(j - 1);
    workjexr2.DZC(j) = 1.0f;
  }
  for (int j = 1; j <= s.nz; ++j)
    for (int i = 1; i <= s.nr; ++i) {
      workjexi1.IPLASMA(i, j) = 1;
      workjexi1.IREGION(i, j) = 1;
      workjexr2.VOLC(i, j) = 1.0f;
      workjexr2.AREARP(i, j) = 1.0f;
      workjexr2.AREARM(i, j) = 1.0f;
      for (int k = 1; k <= n; ++k) workjexr1.DENS(i, j, k) = s.species[static_cast<std::size_t>(k - 1)].density;
    }
  i2.IRANGES = static_cast<int>(s.bins.size());
  for (std::size_t r = 0; r < s.bins.size(); ++r) {
    workjexi1.IBINS(static_cast<int>(r + 1)) = s.bins[r];
    workjexr1.EMAX(static_cast<int>(r + 1)) = s.emax[r];
  }
  i2.IRZCENTERS = 1;
  workjexr4.TE = 2.0f;
  workjexr2.TELOWERLIM = 0.1f;
  workjexr2.TEUPPERLIM = 1.0e30f;
  workjexr4.FACANOM = 5.0e-6f;
  workjexr4.FSBACK = 0.5f;
  i2.ISOURCE = 1;
  i2.IONSCAT = 1;
  i2.ISHEATHHEAT = 1;
  i2.IWVOKOUT = 1;
  i2.ICOILP = 1;
  write_boltzmann_deck(s);
}

}  // namespace duvo::test
