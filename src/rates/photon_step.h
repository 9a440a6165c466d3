// The photons of a photon beam as pseudo-particles of the electron store:
// straight flight, absorption by the gas, the residence tally on the nodes.
#pragma once

#include "common/farray.h"
#include "jexbig.h"

namespace duvo {

struct PushTallies;

// The photon tables over the mesh nodes, and the path of each photon's
// last step.
struct VokPhoton {
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> HVABS{};   // absorption coefficient of the gas (1/cm)
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> HVDENS{};  // sum of weight x time at the node (weight s)
  FArray<float, 1, IPARTDIM> DSTEP{};                  // path of the last step (cm)
  // Weight bookkeeping of the steps (weight units): taken by the gas along
  // the paths flown, and carried by the photons that ended (in a cell closed
  // to particles, or below the weight floor).
  double WABSORBED{};
  double WENDED{};
};
extern VokPhoton vok_photon;

// The photon beam's set-up: the gas's absorption table, handed out for the
// set-up to fill; the density tally cleared over the nodes (1..nr, 1..nz);
// the weight bookkeeping cleared.
FArray<float, 1, IMESHRDIM, 1, IMESHZDIM>& photon_absorption();
void clear_photon_density(int nr, int nz);
void clear_photon_weights();

// Moves every live photon of the store in a straight line through up to 100
// steps of a tenth of a cell crossing, attenuates its weight by
// exp(-min(HVABS path, 80)), drops it when it leaves the plasma or its
// weight falls below 1e-12, and adds weight x step to HVDENS at the nine
// nodes around it. The store's counters are those of t: NLIVE holds the
// live count on return (0 when none is).
void rateshv(const PushTallies& t);
// Moves the live photons of the store to its front, in their order.
void shufflehv(const PushTallies& t);

}  // namespace duvo
