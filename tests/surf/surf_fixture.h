// A plasma for the surface-cell model put straight into the plasma blocks:
// five species (neutrals A, B, AB, the ion I^ and the electrons), a wafer of
// five points along the radius (r = 0, 0.5, ... 2.0 cm) under gas cells at
// axial index 3, two wafer materials (numbers 3 and 5 of the wall tables),
// and surf.dat assembled from its group and sections.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/units.h"
#include "jexbig.h"
#include "state_registry.h"
#include "surf/surf.h"
#include "surf/surf_internal.h"
#include "test_support.h"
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
#include "worksurf.h"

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
      workjexr6.WFLUXAVE(k, s) = -static_cast<float>(flux[static_cast<std::size_t>(s - 1)]);
      workjexr1.DENS(k, 3, s) = static_cast<float>(density[static_cast<std::size_t>(s - 1)]);
    }
  }
  for (int k = 1; k <= 5; ++k)
    for (int s = 1; s <= 5; ++s) workkin2.SIGPAIR(1, k, s) = sigma;
}

inline std::string surf_dat(const std::string& group, const std::string& mesh, const std::string& chem,
                            const std::string& initial = "") {
  std::string t = "Surface-cell test input\n &DATAIN_SURF " + group + " /\n$START_MESH\n" + mesh + "$END_MESH\n" +
                  "$START_CHEM\n" + chem + "$END_CHEM\n";
  if (!initial.empty()) t += "$START_INITIAL\n" + initial + "$END_INITIAL\n";
  return t;
}

// The species number of `name` in the model, 0 if none.
inline int surf_species(const std::string& name) {
  for (int i = 1; i <= worksurfi1.NUMSPECS; ++i)
    if (worksurfc1.CSPECSURF(i) == name) return i;
  return 0;
}

// Each test in its own directory, on cleared blocks, with the report open.
class SurfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (ISIZEPARAM21 != 1) GTEST_SKIP() << "the surface-cell model is built with the full sizes only";
    dir_ = std::make_unique<ScratchDir>();
    reset_all_state();
    set_plasma({1.0e15, 1.0e15, 0.0, 1.0e15, 1.0e15}, {1.0e14, 1.0e14, 0.0, 1.0e10, 1.0e10}, 0.0f);
  }
  void TearDown() override {
    close_all_units();
    dir_.reset();
  }
  // Reads surf.dat and sets the model up as its first call does.
  void start(const std::string& text) {
    write_file("surf.dat", text);
    read_surf_input();
    valint_surf();
  }
  std::unique_ptr<ScratchDir> dir_;
};

}  // namespace duvo::test
