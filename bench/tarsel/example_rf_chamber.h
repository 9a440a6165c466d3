// The bundled example chamber as the RF solvers' test chamber, every cell
// split into `refine` x `refine` cells, with the permittivities and
// conductivities of its window, wafer and focus ring; written into the mesh
// blocks by set_chamber.
#pragma once

#include <string>

#include "example_chamber.h"
#include "rf_fixture.h"
#include "workjexc3.h"
#include "workjexi2.h"
#include "workjexr4.h"
#include "workjexr5.h"
#include "worktarsel.h"

namespace duvo::bench {

inline void set_example_rf_chamber(int refine) {
  test::RfChamber c;
  for (const auto& row : kExampleChamber) {
    std::string fine;
    for (char ch : row) fine += std::string(static_cast<std::size_t>(refine), ch);
    for (int r = 0; r < refine; ++r) c.rows.push_back(fine);
  }
  c.dr = c.dz = 0.5f / static_cast<float>(refine);
  c.eps = {{'Q', 3.8f}, {'W', 11.7f}, {'F', 9.0f}};
  c.cond = {{'Q', 1.0e-16f}, {'W', 0.1f}, {'F', 1.0e-14f}};
  test::set_chamber(c);
}

// The chamber with its metals, the coil C driving 300 W at 13.56 MHz, and a
// fixture plasma of the second iteration: 0.05 S/cm with a collision
// frequency of 5e7/s in every plasma cell.
inline void set_example_rf_deck(int refine) {
  set_example_rf_chamber(refine);
  workjexi2.IMETALS = 3;
  workjexc3.CMETAL(1) = "M";
  workjexc3.CMETAL(2) = "S";
  workjexc3.CMETAL(3) = "C";
  test::add_coil(1, 'C');
  workjexr5.PWRNORM(1) = 300.0f;
  workjexi2.ITER = 2;
  test::plasma_conductivity(0.05f, 5.0e7f);
  worktarselr3.FREQRF = 13.56e6f;
}

}  // namespace duvo::bench
