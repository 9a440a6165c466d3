// The charged-species half of the fluid step: electron energy, electron and
// ion continuity, ion momentum, secondary emission and the sheath model, and
// the small kernels they are built from.
#pragma once

#include "jexa.h"
#include "quenor/table_rates.h"

namespace duvo {

// --- Face-flux kernels (h the node spacing, cm) ---

// Drift-diffusion flux of a face with face-averaged coefficients: v the face
// drift velocity, Dsum the sum of the two nodes' diffusion coefficients.
inline double drift_diffusion_flux(double v, double na, double nb, double Dsum, double h) {
  return 0.5 * (v * (na + nb) - Dsum * (nb - na) / h);
}
// True when the electron update's empty-node limit holds the flux of a face
// between nodes a and b (densities na, nb; face drift velocity v, diffusion
// sum dsum, spacing h): the drift-diffusion flux at the present field comes
// out of a node without electrons.
inline bool held_by_empty_node(double na, double nb, double v, double dsum, double h) {
  const double f = drift_diffusion_flux(v, na, nb, dsum, h);
  return (nb < 1.0e-20 && f < 0.0) || (na < 1.0e-20 && f > 0.0);
}
// Scharfetter-Gummel flux of a face from node a to node b: drift = Z (mu_a +
// mu_b) E, Dsum = D_a + D_b. The cell Peclet number is kept at least 1e-8
// in size (away from 0/0); beyond 300 the upwind drift limit is taken.
double scharfetter_gummel_flux(double drift, double Dsum, double h, double na, double nb);

// --- Ion fluxes into the walls under the sheath ---

// True while the sheath model is on in the Poisson mode: from iteration
// ISHEATH on, the ambipolar mode not active.
bool sheath_closes_wall_fluxes();
// Bohm flux n sqrt(e te / m) (cm^-2 s^-1) of ions of mass `mass` (amu).
double bohm_flux(double n, double te, double mass);
// At every plasma-wall point: the flux of positive ion species k toward the
// wall is at least its Bohm flux at the plasma node.
void close_ion_wall_fluxes(int k);

// One plasma-wall point of the boundary list: the face (radial or axial,
// owned by node (i, j)), the plasma node, the wall node and the sign that
// turns the flux toward the wall into the face flux (+1 when the wall node
// is the upper node of the face). False for an unknown direction code.
struct SheathFace {
  bool radial;
  int i, j;
  int ip, jp;
  int iw, jw;
  double sign;
};
bool sheath_face(int b, SheathFace& f);
// Electron flux over the sheath into a wall (cm^-2 s^-1): the one-sided
// thermal flux ne v_th / 4, v_th = sqrt(8 e te / (pi m_e)), retarded by
// exp(-drop / te) for a drop (plasma minus wall potential, V) above 0.
double sheath_electron_flux(double ne, double te, double drop);
// Its slope against the drop, -flux / te while the drop is positive, else 0.
double sheath_electron_slope(double ne, double te, double drop);
// The two at once (one exponential).
struct SheathElectronFlux {
  double flux, slope;
};
SheathElectronFlux sheath_electron_flux_slope(double ne, double te, double drop);
// At every plasma-wall point: the electron flux toward the wall is the flux
// over the sheath, the drop taken between the plasma and the wall node.
void close_electron_wall_fluxes();
// True while that closure holds: the sheath model on in the Poisson mode,
// plain drift-diffusion electrons (no cross-field, momentum, full-wave or
// implicit electron transport).
bool electrons_close_over_sheath();

// --- Rate tables ---

// Collisional power-loss coefficient at temperature T in region IREG (eV cm^3/s).
float efinboltz_powerloss(float T, int IREG);
// Electron-impact frequency of every table-driven reaction at every plasma node.
void efinboltz_source();
// The same with the bracket of every node's temperature in the tables
// already found (by table_bracket in the temperatures, MODE 2, of the node's
// region, at the temperature the frequencies are for).
void efinboltz_source(const NodeArray<TableBracket>& brackets);

// --- Electron energy and continuity ---

void te_update(int& IFIRST);
void electron_update();
void force_elec();
// An empty node emits no electrons: the radial and axial face fluxes fr, fz
// of node (i, j) of species e, limited where a node of the face is empty.
void empty_node_emits_nothing(int i, int j, int e, double& fr, double& fz);
double em_rflux(int I, int J, int K);
double em_zflux(int I, int J, int K);
double em_rflux_cross(int I, int J, int K);
double em_zflux_cross(int I, int J, int K);

// --- Ions ---

void cpupdate();
void cpmupdate();

// New radial and axial flux of the faces (i+1/2, j) and (i, j+1/2) of heavy
// species s after a momentum step dt: upwind advection of the held fluxes,
// the partial-pressure gradient, the electric force on a charged species and
// the momentum of sputtered atoms, from the face densities, held fluxes and
// velocities of the start of the step.
struct FaceFluxPair {
  double r, z;
};
FaceFluxPair momentum_transport_face(int s, int i, int j, double dt);
// Weakening 1/(1 + mu du^2/T)^2 of the friction of two ions drifting apart at
// du (cm/s) with reduced-mass factor mu and mean temperature tbar (K); 1 for a
// pair without a temperature.
float ion_pair_velocity_factor(float mu, float dur, float duz, float tbar);
// The ion Monte Carlo's index of species k when its collision rates and
// temperature replace the fluid's: the Monte Carlo is on this iteration
// (IIVOK_ON), has filled its results in this run and follows k. Otherwise
// 0: the pair takes the fluid momentum-transfer table. An index outside the
// followed species stops the run, so callers take it outside their
// parallel loops.
int monte_carlo_index(int k);
// Friction factor of a Monte Carlo pair over dt: dt m_k / (m_k + m_s) times
// the rate, the momentum-transfer share of a collision between the masses.
double monte_carlo_friction(double dt, float mk, float ms, float rate);
// Lorentz force of the static magnetic field on ion s over dt, with its
// azimuthal velocity VTH.
void ion_lorentz_force(int s, double dt);
// Lorentz force of the full-wave solver's azimuthal magnetic field on ion s
// over dt, from its face velocities and densities of the start of the step.
void ion_full_wave_force(int s, double dt);
// Density step of ion s with its new fluxes: explicit in the implicit-field
// cross-field case, time-centred otherwise.
void ion_density_step(int s);
// Change of the ion current over the step dt (DJIONR, DJIONZ), summed over the ions.
void ion_current_change(double dt);
// Charged species k at the pump nodes: before a step the densities of their
// plasma neighbours, after it none.
void pump_node_densities(int k, bool before);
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
