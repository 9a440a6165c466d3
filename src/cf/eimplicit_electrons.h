// Small kernels of the implicit electron continuity rows: the perturbation
// steps of the flux derivatives and the scales of the coupled system.
#pragma once

namespace duvo {

// The cross fields of the magnetised fluxes from PHI: the axial field
// averaged onto each radial face (EZ_RFACE) and the radial field onto each
// axial face (ER_ZFACE, 0 on the axis), neighbours clamped to the box.
void cross_face_fields();

// Density step of a derivative at a node of density n: 1 % of n, at least
// 1e5 cm^-3.
double eimp_density_step(double n);
// Potential step at a node of potential phi: 5 % of |phi|, at least 0.1 V
// (both the single-precision values).
double eimp_potential_step(double phi);
// Reference potential of the scaling: the mean |PHI| over `count` solved
// nodes, and 1 V when that is at most 1 V or there is no solved node.
double eimp_reference_potential(double sum_abs_phi, int count);
// Reference electron density: the plasma mean; the density step's floor
// (1e5 cm^-3) when there is no plasma node or no electron in it, so that the
// scale stays finite.
double eimp_reference_density(double sum_density, int count);

}  // namespace duvo
