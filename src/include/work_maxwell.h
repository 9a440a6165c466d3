// Full-wave state read by the fluid module. The full-wave solver owns these
// blocks and writes them; until that solver lands only the members the fluid
// module reads are declared here.
#pragma once

#include "jexa.h"

namespace duvo {

// --- Full-wave field state (written by the full-wave solver; read by
// --- pvupdate) ---
struct Work_maxwelldp1 {
  // Azimuthal magnetic flux density of the full-wave solution (gauss), Maxwell
  // mesh (0:81, -5:71).
  PotentialArray<double> BTHETA_MAXWELL{};
  // Potential of the full-wave solution (V), from which the electron
  // momentum equation and the potential equation take their fields and
  // electron currents while the full-wave fields are on.
  PotentialArray<double> PHI_MW{};
};
extern Work_maxwelldp1 work_maxwelldp1;

// Faces of conducting material as the full-wave solver sees them: 1 on a
// radial face (i+1/2, j) or axial face (i, j+1/2) whose current is the
// material's conduction current.
struct Work_maxwelli {
  PotentialArray<std::int32_t> ICOND_FACE_R{};
  PotentialArray<std::int32_t> ICOND_FACE_Z{};
};
extern Work_maxwelli work_maxwelli;

// Phase store of the full-wave field: the azimuthal field in single precision
// at every record slot of the last rf period of a fluid call (written by the
// fluid module's running averages).
struct Work_maxwellr1 {
  FArray<float, 0, IMESHRDIM + 6, IMESH_LO, IMESHZDIM + 6, 1, ITDIM> BTHETAPHASE{};
};
extern Work_maxwellr1 work_maxwellr1;
// --- end of the full-wave field state ---

}  // namespace duvo
