// Fixtures of the circuit model tests: a clean state in a fresh working
// directory, the small two-electrode mesh of tests/fixtures/circuit read as
// the main program reads it, prescribed plasma profiles written into the
// blocks, and legs whose plasma values are given directly.
//
// The mesh (0.5 cm cells, r = 0..4 cm, cylindrical): four rows of plasma
// nodes z = 3..6 (r nodes 1..8) between a powered bottom electrode S (wall
// nodes r = 1..6 facing up), a dielectric ring F (r = 7, 8) and a top
// electrode T (r = 1..8 facing down); the side wall M at r = 4 cm faces the
// plasma with the nodes (8, 3..6). Metal Q lies in the outer wall and has no
// face toward the plasma.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "circuit/circuit.h"
#include "common/units.h"
#include "jex/geometry.h"
#include "jex/jex_main.h"
#include "jex/readmesh.h"
#include "test_support.h"
#include "workcs.h"
#include "workjexc3.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr4.h"
#include "workkin.h"
#include "workservices.h"
#include "worktarsel.h"
#include "workvok.h"

namespace duvo::test {

class CircuitState : public ::testing::Test {
 protected:
  void SetUp() override {
    zero_state_blocks();
    setdefault(jexmain.CONVERGE);
  }
  void TearDown() override {
    close_all_units();
    zero_state_blocks();
  }
  ScratchDir dir_;
};

// Meshes the fixture with the built generator and reads it with the deck
// values that agree with it (metals S, T, M and Q).
inline void read_fixture_mesh() {
  for (const char* f : {"zoneplan.dat", "zoneplan.answers"})
    std::filesystem::copy_file(source_path(std::string("tests/fixtures/circuit/") + f), f,
                               std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove("zoneplan.out");
  const int rc = std::system((std::string(ZONEPLAN_EXE) + " < zoneplan.answers > zoneplan.log 2>&1").c_str());
  ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << read_file("zoneplan.log");
  workjexi2.IMETALS = 4;
  workjexc3.CMETAL(1) = "S";
  workjexc3.CMETAL(2) = "T";
  workjexc3.CMETAL(3) = "M";
  workjexc3.CMETAL(4) = "Q";
  workjexr4.RADIUS = 4.0f;
  workjexr4.HEIGHT = 3.5f;
  open_unit(kReportUnit, "jex.out", FileStatus::Replace);
  readmesh();
  geomjex();
  close_unit(kReportUnit);
}

// Plasma values of one row of nodes (uniform in r): densities of the ions
// AR^ and the electrons (cm^-3), the electron temperature (eV) and collision
// frequency (1/s).
struct NodeRow {
  float ni, ne;
  double te;
  float nu;
};

// Species AR (neutral), AR^ and E; the rows z = 3..6 over r = 1..8; the ion
// fluxes through the axial faces above z = 2..6 (cm^-2 s^-1). A neutral
// background with a large flux checks that neutrals carry no current.
inline void write_profiles(const std::map<int, NodeRow>& rows) {
  workjexi4.ISNUM = 3;
  workservicesi1.IESPEC = 3;
  workjexi1.ICHARGE(1) = 0;
  workjexi1.ICHARGE(2) = 1;
  workjexi1.ICHARGE(3) = -1;
  const std::map<int, double> ion_flux{{2, -3.0e14}, {3, -2.5e14}, {4, -2.0e14}, {5, -1.0e14}, {6, 4.0e14}};
  Workfluidcircuit& f = workfluidcircuit;
  for (int i = 1; i <= 8; ++i) {
    for (const auto& [z, r] : rows) {
      workjexr1.DENS(i, z, 1) = 3.0e14f;
      workjexr1.DENS(i, z, 2) = r.ni;
      workjexr1.DENS(i, z, 3) = r.ne;
      vok_electron_temperature.TEFL(i, z) = r.te;
      worktarselr1.COLFREQ(i, z) = r.nu;
    }
    for (const auto& [z, flux] : ion_flux) {
      f.FLUXZ(i, z, 1) = 1.0e17;
      f.FLUXZ(i, z, 2) = flux;
    }
  }
}

// Legs given their plasma values directly (as prshe_ave would leave them):
// area (m^2), sheath-edge density (m^-3), electron temperature (eV), ion
// velocity (m/s), collision frequency (1/s).
struct LegPlasma {
  double area, ne, te, vi, nu;
};
inline void set_leg_plasma(int K, const LegPlasma& p) {
  Workcsd1& d = workcsd1;
  d.SAREA(K) = p.area;
  d.XNE(K) = p.ne;
  d.TE(K) = p.te;
  d.VI(K) = p.vi;
  d.COLF(K) = p.nu;
}

}  // namespace duvo::test
