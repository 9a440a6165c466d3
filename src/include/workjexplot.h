// State block of the plot writers (result file, movie, Tecplot conversions):
// the quantities they derive. The plot arrays of modules not yet landed are
// in Workjexfields (workjexfields.h). Defined in src/include/state_blocks.cpp.
#pragma once

#include "common/farray.h"
#include "jexbig.h"

namespace duvo {

// Plot quantities the result and movie writers compute themselves (sources
// by species, field magnitude, electrostatic power).
struct Workjexplot {
  // Net source of each species (cm^-3 s^-1); slot 0 is the scratch slot of
  // the beam and photon sources, filled for one species at a time.
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM, 0, ISPECDIM> SPSOURCE{};
  FArray<float, 0, IMESHRDIM + 6, ILOWF, IMESHZDIM + 6> EFTOT{};  // ambipolar field magnitude at the points (V/cm)
  // Power density the electrostatic field delivers (W/cm^3) at the
  // instantaneous state of a fluid step: slice 1 to every charged species,
  // slice 2 to the electrons.
  FArray<double, 1, IMESHRDIM, 1, IMESHZDIM, 1, 2> PWRINST{};
};
extern Workjexplot workjexplot;

}  // namespace duvo
