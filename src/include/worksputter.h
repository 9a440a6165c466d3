// Wall tallies of the sputtered-atom Monte Carlo and the sputtered flux
// density the fluid module forms from them at the end of each call.
#pragma once

#include "jexa.h"

namespace duvo {

struct Worksputter {
  // Wall tally of each sputter table entry (bin b of sputtered species k is
  // entry k + b - 1), weighted at use by the entry's sputter yield.
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM, 1, ISPUTDIM> SPUTWALL{};
  // Wall tally of each plasma species under the excited-sputter model.
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM, 1, ISPECDIM> SPUTWALLEXC{};
  // Sputtered flux density at the wall cells.
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> SPUTFLUXDEN{};
};
extern Worksputter worksputter;

}  // namespace duvo
