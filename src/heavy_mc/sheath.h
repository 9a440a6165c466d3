// The sheath the fluid mesh does not resolve in front of a statistics surface:
// the flight of a positive ion through it, and the thin-sheath factor of a cell
// face next to the surface.
#pragma once

#include "heavy_mc/particle.h"

namespace duvo {

// The sheath of one boundary point: voltage (V) and thickness (cm) at each RF
// phase 1..ITRF (arrays of ITRF values), and their cycle averages.
struct SheathPoint {
  const float* VSHPH{};
  const float* SHTHK{};
  int ITRF{};
  float VSHAVE{}, SHTHKAVE{};
};

// Carries an ion of charge number Z and mass M (amu), moving down onto the
// surface, across a zone of width SHMAX (at least the point's own sheath)
// whose last part is the sheath: phase by phase when rf_sheath (steps of DTPH
// within the period PERIOD, each with the voltage and thickness of its
// phase), else the cycle-averaged sheath. Within a step the flight is exact
// (drift to the sheath edge, uniform acceleration to the surface), so a
// sheath of constant voltage V adds exactly Z*V eV whatever the step.
// Advances T and x, y; sets vz, the radius R and its column IR.
void sheath_pcmc(double& T, double PERIOD, double DTPH, PART& p, int Z, double M, double& R, int& IR,
                 const SheathPoint& sh, float SHMAX, bool rf_sheath, double DELR);

// Thin-sheath factor (1 to 10) of the face between nodes (I1, J1) and
// (I2, J2): IDIR 1 a face crossed radially (size DR), 2 axially (size DZ).
float thinsheath_func(int I1, int J1, int I2, int J2, int IDIR, int K);

}  // namespace duvo
