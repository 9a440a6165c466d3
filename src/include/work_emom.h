// The electron momentum store: the linearised momentum equations of the
// electron fluxes of every radial and axial face, filled by the momentum
// set-up (jacobians_emom, eimplicit_emom) and read by the coupled sparse
// solve of fluxes, density and potential. Its node arrays have their mesh
// size only in a build with ISIZEPARAM13 = 1 (the option check refuses IEMOM
// otherwise). Defined in src/cf/state_blocks.cpp.
#pragma once

#include "jexa.h"

namespace duvo {

inline constexpr int IEMOMRDIM = sized(ISIZEPARAM13, IMESHRDIM + 1);
inline constexpr int IEMOMZDIM = sized(ISIZEPARAM13, IMESHZDIM + 1);
template <class T>
using EmomNodeArray = FArray<T, 0, IEMOMRDIM, 0, IEMOMZDIM>;

struct WorkEmom {
  NodeArray<double> NEFLOOR{};  // floor of the density in every velocity Gamma/n (cm^-3)
  // Momentum-flux terms of the two momentum cells of node (i, j): odd terms
  // belong to the cell of the radial face (1 outer end, 3 inner end, 5 upper
  // edge, 7 lower edge), even terms to the cell of the axial face (2 outer
  // edge, 4 inner edge, 6 upper end, 8 lower end) (cm^-2 s^-2).
  FArray<double, 0, IEMOMRDIM, 0, IEMOMZDIM, 1, 8> EMFLUX{};
  // Derivatives of the terms with respect to the fluxes and densities they
  // depend on: slot K of pair L (radial term 2L-1, axial term 2L).
  FArray<double, 0, IEMOMRDIM, 0, IEMOMZDIM, 1, 7, 1, 4> EMJAC{};
  // Pressure coefficients of the node's faces (cm/s: times a density, a flux)
  // and coefficients of the potential difference across them (cm^-2 s^-1 V^-1).
  EmomNodeArray<double> PCOEFR{}, PCOEFZ{};
  EmomNodeArray<double> ECOEFR{}, ECOEFZ{};
  FArray<double, 0, IEMOMRDIM, 0, IEMOMZDIM, 1, 8> EMDIVW{};  // time-step weighted divergence weight of each term
  EmomNodeArray<double> EMRHSR{}, EMRHSZ{};  // right-hand sides of the radial and axial flux equations
  // Work arrays of the friction and magnetic terms: the summed density of the
  // heavy species a drag acts on (floored at 1e5 cm^-3); the electron
  // velocities of the radial and axial faces (cm/s); the azimuthal flux on
  // the radial and axial faces, the axial flux on the radial faces and the
  // radial flux on the axial faces (cm^-2 s^-1).
  EmomNodeArray<double> NHEAVY{};
  EmomNodeArray<double> VR{}, VZ{};
  EmomNodeArray<double> THETAR{}, THETAZ{}, ZR{}, RZ{};
};
extern WorkEmom work_emom;

}  // namespace duvo
