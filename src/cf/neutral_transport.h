// Neutral species transport and the heavy-species temperature equations of
// the fluid step: the neutral continuity update with its wall conditions and
// inventory regulator, the species thermal conductivity, the reaction heating
// of heavy species, and the gas temperature equation with its averages.
#pragma once

#include <algorithm>
#include <array>
#include <span>

#include "common/farray.h"
#include "jexa.h"
#include "jexbig.h"
#include "workjexi3.h"

namespace duvo {

// The boundary paths are walked in the order 3, 4, 2, 1 (axial paths first).
inline constexpr std::array<int, 4> kPathOrder{3, 4, 2, 1};

// Calls f(i, j) for every point of path `path` of material m.
template <class F>
void for_each_path_point(int m, int path, F&& f) {
  const int points = std::clamp(workjexi3.IPATHLOCS(m, path), 0, IPATHDIM);
  for (int l = 1; l <= points; ++l) f(workjexi3.IPFLUX(l, 1, m, path), workjexi3.IPFLUX(l, 2, m, path));
}

// One neutral continuity step of the transported neutral species (ICHARGE = 0,
// ITRANSP = 1) over the time XMULTDTN * DTNEUT: Fickian fluxes, sticking and
// surface returns along the boundary paths, gas flow, reaction source, clamp
// and plasma mask; with IFLOW = 2 the pumping time constant is regulated.
void nupdate();

// compute_pressure(1) and flow(), or the fixtures a test puts in their place
// (common/test_seams.h).
void refresh_pressure();
void apply_gas_flow();

// One neutral momentum step of the transported neutral species over the time
// XMULTDTN * DTNEUT: momentum advection, partial-pressure gradient, sputter
// momentum, viscous force with wall slip and friction with the other heavy
// species, then the walls (sticking of the thermal flux, returns), the gas
// flow of IFLOW 3 and 4 and the time-centred density step.
void nmupdate();

// Steps of the momentum update, exposed so that each can be checked alone.
// The neutral time step XMULTDTN * DTNEUT.
double momentum_time_step();
// Densities of the wall nodes of the transported neutrals: the gas-node
// density times the share that does not stick (DEN and DENPREV).
void wall_node_densities();
// Time-centred face densities DENFR, DENFZ of species k over the plasma
// nodes beside each face; the fluxes of the start of the step in FLUXRH,
// FLUXZH; face and vertex velocities of species k. Faces on the frame of the
// loop range hold zero.
void momentum_face_densities(int k);
void hold_face_fluxes(int k);
void momentum_velocities(int k);
// Wall slip (ISLIP) of the face velocities of species s and the velocity
// divergence DIVV of its cells.
void wall_slip_and_divergence(int s);
// The new radial and axial fluxes of the faces of row j of species s over
// the time dt: advection, pressure, sputter momentum, viscosity (when it is
// applied this iteration) and, with `friction`, the drag of every heavy
// partner on s alone. `monte_carlo_slots`[p], when given, is the ion Monte
// Carlo's index of partner p (monte_carlo_index), 0 for a partner
// that takes the fluid momentum-transfer table.
void neutral_momentum_row(int s, int j, double dt, bool friction, std::span<const int> monte_carlo_slots = {});
// Viscosity is applied this iteration (IVISC reached).
bool viscosity_applied();
// Transport factor TFAC of ion p averaged over the plasma nodes a, b beside a face.
float ion_face_factor(const SpeciesNodeArray<float>& tfac, int p, int ia, int ja, int ib, int jb);

// Ions and neutrals advanced together, friction acting on both species of
// every pair whose global mole fractions add up to more than XMOLEF_MOMCOL.
void cpmupdate_nmupdate();
// Friction between species a and b on every face over the steps dta (of a)
// and dtb (of b), from the face densities and held fluxes of the start of
// the step: the momentum a loses, b gains (with equal steps). The kind of the
// pair follows from the charges: ion-neutral, ion-ion (with the velocity
// factor of the relative drift) or neutral-neutral.
void pair_friction(int a, int b, double dta, double dtb);
// Friction of every coupled pair: ion-neutral (ions over dti, neutrals over
// dtn), ion-ion, then the transported neutrals among themselves.
void coupled_friction(double dti, double dtn);
// The pair (a, b) is coupled.
bool pair_coupled(int a, int b);
// Flux limiter of species k: no flux leaves a node whose density is below
// XDENMIN (or at it, with at_floor).
void neutral_flux_limiter(int k, bool at_floor);
// Incident copies FLUXRW, FLUXZW of species k (zero unless it is transported).
void incident_wall_fluxes(int k);
// Thermal flux of transported neutral s onto the walls of every material that
// is not an outlet, and the part of it that sticks; the momentum flux into a
// wall keeps only its sticking share.
void thermal_wall_fluxes(int s);
// Volume sources RETSRC of the species returned from the walls.
void wall_return_sources();
// No flux on a face between two solid nodes.
void neutral_face_mask(int k);
// Conservative density step of species s over dt with the mean of the new and
// the held fluxes, the sticking thermal flux, the reaction source and returns.
void time_centred_density_step(int s, double dt);
// The walls, the flow of IFLOW 3 and 4 and the density step of every
// transported neutral after its momentum step.
void neutral_momentum_walls_and_densities(double dt);

// Flow field of the fed neutral gases (FLOWSP, transported): their densities
// and face fluxes integrated over many Courant-limited Runge-Kutta steps,
// walls with zero-gradient density and optional slip, inlets and outlets by
// the gas-flow routine after every stage; the fluxes are held in FLUXRH, FLUXZH.
void neutrflow();
// Number of steps of one gas-flow call: enough for gas at the slower of the
// thermal speed vth and the feed speed vin to cross `length` four times in
// steps of dt, within [100, 25000]; without a feed the thermal speed alone.
int neutral_flow_step_count(float length, float vth, float vin, float dt);

// Neutral-only cycles over DT_NEUTRAL_NOPLASMA with the plasma held fixed
// (averaged over the fluid window in the RF bias mode): reaction sources,
// neutral update and, every tenth cycle, the ion and gas temperatures. DENS
// is run control's density copy (the intermediate reports' pressure control
// scales it).
void neutral_noplasma(DensityCopyArray& DENS);
// Step of a neutral-only cycle at elapsed time T of TNP with NC nominal
// cycles: a tenth of the transport and source limits, within [TNP/NC/10,
// TNP/NC], the last one cut at TNP. Leaves the candidate in DTNOPL.
double calcdt_ineutral_noplasma(double TNP, double T, int NC);

// A transported neutral species: no charge and the transport switch on.
bool transported_neutral(int k);

// Steps of the neutral continuity update, exposed so that each can be checked
// alone. Fickian fluxes of species k on the faces between nodes 1..IRBINS and
// 1..IZBINS (the faces of the last row and column keep their values).
void neutral_diffusion_fluxes(int k);
// The incident wall fluxes (copies of the face fluxes of every transported
// species, zero for the others), then sticking of the transported neutrals and
// the fluxes returned from the walls as other transported neutrals.
void neutral_wall_fluxes();
// Explicit density step of species k over the time dt from the face fluxes and
// the reaction source, clamped at zero and masked by the plasma nodes.
void neutral_density_step(int k, double dt);

// Pumping time constant requested for a heavy-particle inventory `inventory`
// against the target `target` after a neutral step of `dtneut` seconds: 5 ms
// at or below the target, shorter the larger the excess, never below 5 us.
double requested_pump_time(double inventory, double target, double dtneut);

// Wall temperature-jump coefficient of a gas of specific-heat ratio gamma
// with accommodation coefficient alpha: the jump distance in mean free paths.
double temperature_jump_coefficient(float gamma, float alpha);

// Thermal conductivity of species u in every cell and on every face
// (TCONDR, TCONDZ); FLAG = 1 first recomputes the wall jump factors and is
// cleared. Returns false, and leaves the conductivities alone, when u has no
// collision partner above the mole-fraction threshold.
bool calctcond(int& u, int& FLAG);

// Adds to Q (W/cm^3, cells 1..IRBINS by 1..IZBINS) the heat that exothermic
// reactions release into species s, shared among the heavy products in
// inverse proportion to their squared masses.
using CellSource = FArray<double, 0, IMESHRDIM, 0, IMESHZDIM>;
void exoheating(int& s, CellSource& Q);

// Five-point temperature equation of one species on cells 1..nr by 1..nz:
// coefficients of the east, west, north, south neighbours, the diagonal, the
// source and the time term C n T'. `relax_temperature` runs `sweeps` red-black
// over-relaxation sweeps (factor 1.3) clamped to [1, tmax], metal cells held;
// it returns the largest relative change against `previous`.
struct TemperatureEquation {
  CellSource CE{}, CW{}, CN{}, CS{}, DIAG{}, Q{}, TIME{};
};
// Conduction, upwind convection, compression work and the electron exchange
// diagonal of species s, with C the time coefficient (J K^-1 s^-1); clears Q.
void assemble_transport_terms(int s, double C);
double relax_temperature(const TemperatureEquation& eq, FArray<double, 0, IMESHRDIM, 0, IMESHZDIM, 1, ISPECDIM>& T,
                         int s, int nr, int nz, double tmax, int sweeps, const CellSource& previous);

// Gas temperature: the neutral species with their own equation advance by
// one implicit step (ITIMES sub-steps per call), then the average.
void tgasupdate(int& ITIMES);
// Ion temperature: the charged heavy species with their own equation advance
// by one implicit step; then tion_ave.
void tionupdate(int& ITIMES);
// Heat balance of the gas equation of neutral species s at its present
// temperatures (W): what the electrons, the ions (exchange, friction and
// charge exchange) and the other neutrals give it, and what its faces to the
// walls (every node that is not plasma) conduct away. In a steady state without flow or
// reaction heat, walls = electrons + ions + neutrals. Reads the face
// conductivities of s (calctcond) and TSPECOLD as the equation does.
struct GasHeatBalance {
  double electrons = 0.0, ions = 0.0, neutrals = 0.0, walls = 0.0;
};
GasHeatBalance gas_heat_balance(int s);
// The mean ion temperature of each region (ion density and cell volume
// weighted) as a multiple of its gas temperature, into TION; a region
// without ions or without a gas temperature keeps its value.
void tion_ave();
// Density-weighted average gas temperature of every plasma cell (at least
// 250 K), handed to the species without an equation of their own, and the
// region averages.
void tgas_ave();

}  // namespace duvo
