// Mean drift speed of one species or one charge class, from the face fluxes
// and point densities the fluid module saved at the end of its last call.
#pragma once

#include "common/farray.h"
#include "jexbig.h"

namespace duvo {

using SpeedPlane = FArray<float, 1, IMESHRDIM, 1, IMESHZDIM>;

// V(i, j) over i = 1..IRBINS, j = 1..IZBINS: the summed flux of the species
// of charge number ICH (ISPEC = 0: all of them; else only species ISPEC)
// across the face to the next point in direction IDIR (1 radial, 2 axial),
// divided by the summed density of that face plus 1 cm^-3 (cm/s). The
// electrons and the dust species "DU" never count; an IDIR other than 1 or
// 2 leaves V at zero.
void calcspeed(SpeedPlane& V, int ICH, int IDIR, int ISPEC);

}  // namespace duvo
