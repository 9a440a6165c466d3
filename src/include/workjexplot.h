// State block of the plot writers (result file, movie, Tecplot conversions):
// the quantities they derive and the plot arrays of modules not yet landed.
// Defined in src/jex/state_blocks.cpp.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "jexbig.h"
#include "workjex.h"

namespace duvo {

// Plot quantities of the result and movie writers. The first section is
// computed by the writers themselves (sources by species, field magnitude);
// the second holds plot arrays that the fluid module's end-of-call routine
// and the sheath model write, declared here until those writers land.
struct Workjexplot {
  // --- derived plot quantities (output writers) ---
  // Net source of each species (cm^-3 s^-1); slot 0 is the scratch slot of
  // the beam and photon sources, filled for one species at a time.
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM, 0, ISPECDIM> SPSOURCE{};
  FArray<float, 0, IMESHRDIM + 6, ILOWF, IMESHZDIM + 6> EFTOT{};  // ambipolar field magnitude at the points (V/cm)
  // --- written by the fluid module at the end of its call (not yet landed) ---
  CellField<float> PGASNT{};   // gas density times gas temperature (cm^-3 K)
  CellField<float> POWTOT{};   // total power density (W/cm^3)
  CellField<double> POWRF{};   // RF power density (W/cm^3)
  CellField<double> POWRFE{};  // RF power density into electrons (W/cm^3)
  CellField<double> POWDCE{};  // power density of the static field into electrons (W/cm^3)
  CellField<float> JZNET{};    // net axial current density (A/cm^2)
  CellField<float> JRNET{};    // net radial current density (A/cm^2)
  // --- written by the sheath model (not yet landed) ---
  FArray<float, 0, IPATHDIM> SPOTMAX{};   // largest sheath potential of each boundary point (V)
  FArray<float, 0, IPATHDIM> STHKAVE{};   // mean sheath thickness of each boundary point (cm)
  CellField<std::int32_t> IBNDNODE{};     // boundary-point number of a sheath point, else 0
  FArray<float, 1, IPATHDIM, 1, ITDIM> SHEATHTHKW{};  // sheath thickness at each boundary point and phase (cm)
};
extern Workjexplot workjexplot;

}  // namespace duvo
