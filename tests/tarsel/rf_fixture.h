// Small RF chambers for the field solver's tests and benchmarks: a cell map
// written into the mesh blocks (window i = 1..columns, j = 1..rows, the
// plasma zone the whole window), the deck defaults, a gas, the geometry of
// the main program's set-up, and coils on chosen materials.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "jex/geometry.h"
#include "jex/jex_main.h"
#include "tarsel/tarsel_state.h"
#include "workjexc3.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr5.h"
#include "workjexr7.h"
#include "worktarsel.h"

namespace duvo::test {

struct RfChamber {
  // Rows top first; column 0 is i = 1 (the axis in cylindrical geometry), the
  // last row j = 1. '.' is plasma, any other character a material.
  std::vector<std::string> rows;
  float dr = 0.5f, dz = 0.5f;  // cell sizes (cm)
  int ixz = 0, isym = 0;
  std::map<char, float> eps;   // relative permittivity by code (1 when absent)
  std::map<char, float> cond;  // conductivity by code (0 when absent)
};

// Material number of a map character.
inline int rf_material_number(char c, const std::string& codes) {
  return c == '.' ? 0 : static_cast<int>(codes.find(c)) + 1;
}

// Clears every block, stores the option defaults and writes the chamber.
inline void set_chamber(const RfChamber& c) {
  zero_state_blocks();
  setdefault(jexmain.CONVERGE);
  Workjexi2& i2 = workjexi2;
  const int nr = static_cast<int>(c.rows.front().size()), nz = static_cast<int>(c.rows.size());
  i2.IRMIN = 1;
  i2.IRMAX = nr;
  i2.IZMIN = 1;
  i2.IZMAX = nz;
  workjexi1.IRBINS = nr;
  workjexi1.IZBINS = nz;
  i2.IXZ = c.ixz;
  i2.ISYM = c.isym;
  workjexr4.RADIUS = static_cast<float>(nr - 1) * c.dr;
  workjexr4.HEIGHT = static_cast<float>(nz - 1) * c.dz;
  std::string codes;
  for (const auto& row : c.rows)
    for (char ch : row)
      if (ch != '.' && codes.find(ch) == std::string::npos) codes += ch;
  workjexi3.IMATS = static_cast<int>(codes.size());
  for (int k = 1; k <= workjexi3.IMATS; ++k) {
    workjexi3.IMATSA(k) = k;
    workjexc3.CMATSA(k) = std::string(1, codes[static_cast<std::size_t>(k - 1)]);
  }
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      const char ch = c.rows[static_cast<std::size_t>(nz - j)][static_cast<std::size_t>(i - 1)];
      const int m = rf_material_number(ch, codes);
      workjexi3.IMESH(i, j) = m;
      workjexi3.IMESHM(i, j) = m;
      workjexi1.IPLASMA(i, j) = m == 0 ? 1 : 0;
      const auto e = c.eps.find(ch);
      workjexr7.EPSR(i, j) = workjexr7.EPSRM(i, j) = e == c.eps.end() ? 1.0f : e->second;
    }
  for (const auto& [ch, s] : c.cond) workjexr7.CONDMAT(rf_material_number(ch, codes)) = s;
  workjexr2.PRES(1) = 0.01f;
  workjexr2.TGAS(1) = 300.0f;
  workjexi2.ITER = 1;
  workjexi2.ITERATIONS = 1;
  workjexi2.ITARSEL = 1;
  geomjex();
}

// Coil k on material `code`, in coil set `set`, at `freq` Hz.
inline void add_coil(int k, char code, int set = 1, double freq = 13.56e6) {
  workjexi2.ICOILS = std::max(workjexi2.ICOILS, k);
  workjexc3.CCOIL(k) = std::string(1, code);
  workjexi3.NCOILP(k) = set;
  workjexd1.FREQC(k) = freq;
  workjexr7.RELCURC(k) = 1.0f;
}

// The conductivity of the electron modules: sigma in every plasma cell, and
// a collision frequency nu.
inline void plasma_conductivity(float sigma, float nu) {
  for (int j = workjexi2.IZMIN; j <= workjexi2.IZMAX; ++j)
    for (int i = workjexi2.IRMIN; i <= workjexi2.IRMAX; ++i) {
      const bool plasma = workjexi3.IMESH(i, j) == 0;
      worktarselr1.SIGMAP(i, j) = plasma ? sigma : 0.0f;
      worktarselr1.COLFREQ(i, j) = nu;
    }
}

// A map of `cols` x `rows` plasma cells.
inline std::vector<std::string> plasma_map(int cols, int rows) {
  return std::vector<std::string>(static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(cols), '.'));
}

// A cylindrical chamber of 12 x 10 cells of 0.5 cm: metal walls M, a quartz
// window Q, two coil turns C1 and C2 in air A above it, plasma below.
inline void small_icp() {
  test::RfChamber c;
  c.rows = {"MMMMMMMMMMMM",  //
            "AAAAAAAAAAAM",  //
            "AAXAAAYAAAAM",  //
            "QQQQQQQQQQQM",  //
            "...........M",  //
            "...........M",  //
            "...........M",  //
            "...........M",  //
            "...........M",  //
            "MMMMMMMMMMMM"};
  c.eps = {{'Q', 3.8f}};
  set_chamber(c);
  workjexi2.IMETALS = 1;
  workjexc3.CMETAL(1) = "M";
  add_coil(1, 'X');
  add_coil(2, 'Y');
  workjexr5.PWRNORM(1) = 300.0f;
  workjexr4.XNEINIT = 1.0e11f;
  workjexi2.ITERATIONS = 2;
}

// The power the solver deposits over the whole mesh (W).
inline float window_power() {
  float p = 0.0f;
  for (int j = workjexi2.IZMIN; j <= workjexi2.IZMAX; ++j)
    for (int i = workjexi2.IRMIN; i <= workjexi2.IRMAX; ++i) p += worktarselr3.POWCELLTOT(i, j) * workjexr2.VOLC(i, j);
  return p;
}

}  // namespace duvo::test
