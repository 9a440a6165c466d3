// Birth speeds and elastic collisions of heavy pseudo-particles: the drift of
// the background species, the exothermic speed of new products, isotropic
// scattering off a partner at rest, forward scattering (scatter_part) and
// the hard-sphere collision with a drifting Maxwellian partner (collision3d).
#pragma once

#include <cmath>

#include "heavy_mc/particle.h"

namespace duvo {

// Thermal mean speed sqrt(8kT/(pi m)) (cm/s) for T in kelvin and M in amu.
inline double thermal_mean_speed(double T, double M);

// Speed of the three-dimensional Maxwell law of mean speed V (cm/s) whose
// cumulative probability is q (0 < q < 1): one deviate, inverted.
double maxwell_speed(double V, double q);

// Speed of the flux-weighted Maxwell law (the speeds of the particles that
// cross a plane, mean energy 2kT) for the mean speed V of the gas, whose
// cumulative probability is q: one deviate, inverted.
double flux_maxwell_speed(double V, double q);

// Radial and axial drift VDR, VDZ (cm/s) of species i at (R, Z) in cell (I, J).
void bath_speeds(int I, int J, int i, float& VDR, float& VDZ, double R, double Z);

// Exothermic-product tables: the shares of species i (EXOFAC), the channels
// that produce i at cell (I, J) (NEXO of them), and the speed a channel adds.
void exotherm_facs1(int i);
void exotherm_facs2(int i, int& NEXO, int I, int J);
void exotherm_speed(int I, int J, int i, float& V, int NEXO);

// Turns the velocity of p to speed c2, lab deflection thL and azimuth psi
// about its present direction (theta0, phi0).
void rotate_velocity(PART& p, double c2, double thL, double psi, double theta0, double phi0);

// Elastic scattering off a partner at rest, isotropic in the centre-of-mass
// frame, for the mass ratio A = M_particle / M_partner and the two deviates.
void scatter_at_rest(PART& p, double A, double q20, double q21);

// Elastic collision of the particle of species i with a partner of species m
// at node (IN, JN): KIND 1 partner at rest, KIND 2 partner from the local
// background (IPCMC_SCATTER 1: collision3d, 2: scatter_part). Returns the mass
// ratio M_i / M_m.
double scatter(int i, int m, int IN, int JN, PART& p, int KIND);

// Forward-peaked elastic scattering off a partner of mass Mm at rest.
void scatter_part(PART& p, double Mi, double Mm);

// One hard-sphere collision of p (mass Mi) with a partner of velocity u and
// mass Mm, for the impact vector b (cm, spheres of diameter 1e-7 cm). Returns
// false, leaving p alone, when b does not give a collision.
bool hard_sphere_kick(PART& p, double Mi, double Mm, const double b[3], const double u[3]);

// Hard-sphere collision with a partner of mass Mm drawn from the Maxwellian at
// temperature T (K) drifting with (VDX, VDY, VDZ).
void collision3d(double Mi, double Mm, PART& p, double VDX, double VDY, double VDZ, double T);

inline double thermal_mean_speed(double T, double M) { return 14506.0 * std::sqrt(T / M); }

}  // namespace duvo
