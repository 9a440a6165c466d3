// Full-wave field read by the transport coefficients. The full-wave solver
// owns this block and writes the field; until that solver lands only the
// member the coefficients read is declared here.
#pragma once

#include "jexa.h"

namespace duvo {

// --- Full-wave field state (written by the full-wave solver; read by
// --- pvupdate) ---
struct Work_maxwelldp1 {
  // Azimuthal magnetic flux density of the full-wave solution (gauss), Maxwell
  // mesh (0:81, -5:71).
  PotentialArray<double> BTHETA_MAXWELL{};
};
extern Work_maxwelldp1 work_maxwelldp1;

// Phase store of the full-wave field: the azimuthal field in single precision
// at every record slot of the last rf period of a fluid call (written by the
// fluid module's running averages).
struct Work_maxwellr1 {
  FArray<float, 0, IMESHRDIM + 6, IMESH_LO, IMESHZDIM + 6, 1, ITDIM> BTHETAPHASE{};
};
extern Work_maxwellr1 work_maxwellr1;
// --- end of the full-wave field state ---

}  // namespace duvo
