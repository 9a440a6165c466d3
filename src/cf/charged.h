// The charged-species half of the fluid step: electron energy, electron and
// ion continuity, ion momentum, secondary emission and the sheath model, and
// the small kernels they are built from.
#pragma once

namespace duvo {

// --- Face-flux kernels (h the node spacing, cm) ---

// Drift-diffusion flux of a face with face-averaged coefficients: v the face
// drift velocity, Dsum the sum of the two nodes' diffusion coefficients.
inline double drift_diffusion_flux(double v, double na, double nb, double Dsum, double h) {
  return 0.5 * (v * (na + nb) - Dsum * (nb - na) / h);
}
// Scharfetter-Gummel flux of a face from node a to node b: drift = Z (mu_a +
// mu_b) E, Dsum = D_a + D_b. The cell Peclet number is kept at least 1e-8
// in size (away from 0/0); beyond 300 the upwind drift limit is taken.
double scharfetter_gummel_flux(double drift, double Dsum, double h, double na, double nb);

// --- Rate tables ---

// Collisional power-loss coefficient at temperature T in region IREG (eV cm^3/s).
float efinboltz_powerloss(float T, int IREG);
// Electron-impact frequency of every table-driven reaction at every plasma node.
void efinboltz_source();

// --- Electron energy and continuity ---

void te_update(int& IFIRST);
void electron_update();
void force_elec();
double em_rflux(int I, int J, int K);
double em_zflux(int I, int J, int K);
double em_rflux_cross(int I, int J, int K);
double em_zflux_cross(int I, int J, int K);

// --- Ions ---

void cpupdate();
void cpmupdate();
// Empty-node limiter of ion species k: a node below `floor` loses nothing
// through the faces the mesh rectangle owns.
void limit_empty_outflow(int k, double floor);
// Explicit conservative update of ion species k with the fluxes in place.
void explicit_ion_update(int k);

// --- Walls ---

void fluxneutralion_gammasub();
void sheathsub();
void runge(double& SD, double& SN, double& E, double& TE, float& DX, double& VP, double& VW, double& NE,
           double& JE, double& JTH, double& DT, double& VA);
double deltav(double& SD, double& SN, double& E, double& TE, double& NE, double& VP, double& VW, float& DX,
              double& VA);

}  // namespace duvo
