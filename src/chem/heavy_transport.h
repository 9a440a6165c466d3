// Heavy-species transport coefficients: the ion mobility of a gas mixture
// (Blanc's law over the built-in tables, the transport data and a generic
// estimate), the neutral diffusion coefficient from Lennard-Jones diameters,
// and the kernels they share.
#pragma once

#include <cstdint>

#include "common/fstring.h"
#include "ion_tables_new/ion_tables.h"

namespace duvo {

// Generic ion mobility (cm^2/(V s)) of an ion of mass AMION (amu) in a gas of
// mass AMGAS (amu) and density GASDENS (cm^-3) at reduced field ENVCM2
// (V cm^2) and temperature TEMP (K), for a momentum-transfer cross section
// SIGA2 (square angstrom): e/(m nu) with the collision speed from thermal
// motion and field heating.
float genmob(float AMION, float AMGAS, float ENVCM2, float SIGA2, float TEMP, float GASDENS);

// Evaluates the selected table at EBYN, keeps 1/K0 in XK0INV, returns in XMOB
// the mobility at GASDENS and adds its inverse to REGK of the region and ion
// held in region_number.
void callions(const IonMobilityTable& FUNC, float GASDENS, float EBYN, float& SIGMOM, float& SIGCX,
              SpeciesName& IONNAME, float& XMOB, float& VDRIFT);

// Mobility of the ion ION in region IR (left in REGK(IR, ion)), its pair
// cross sections and friction coefficients (SIGPAIR, CFMOM), and in DIFF its
// Einstein diffusion coefficient at the gas temperature. IPRINT = 1 allows
// the notice of a pair given by the generic estimate (first iteration,
// region 1).
void xmobisub(const SpeciesName& ION, float& DIFF, std::int32_t IR, std::int32_t IPRINT);

// Lennard-Jones (hard-sphere Chapman-Enskog) diffusion coefficient of the
// neutral species K (name NAME) in the neutral mixture of region M, left in
// DIFLJ; writes SIGPAIR and CFMOM of K with every neutral species.
void difcoeff(std::int32_t K, const SpeciesName& NAME, std::int32_t M);

// Binary hard-sphere diffusion term of one partner: sigma^2 n /
// (1.9282e19 sqrt(T / (2 mu))), sigma in angstrom, mu in amu; the inverse of
// the sum over the partners is the diffusion coefficient (cm^2/s).
float hard_sphere_inverse_diffusion(float sigma_pair, float density, float temperature, float reduced_mass);

// Viscosity coefficient VISCSP of every heavy species, its mean free path
// XLAMREG in every region and, with ISLIP, the wall-slip factors.
void viscosity();

// Square of the mean drift speed of ion k at node (i, j) from the four face
// fluxes of the previous step ((cm/s)^2), each divided by the density of the
// node beyond the face plus the node's own density plus 100; the ion heating
// factor is 1 + (m v^2 + T) / TT0.
double ion_speed_squared(int k, int i, int j, int nr, int nz);

}  // namespace duvo
