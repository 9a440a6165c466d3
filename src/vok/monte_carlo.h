// Set-up of one run of the bulk electron Monte Carlo: the random streams of
// its modules, the run constants and initial profiles, the process tables,
// the field arrays, the clearing and first-iteration values, the launch of
// the ensemble and the weight control of the particle store.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "common/fstring.h"
#include "jexa.h"
#include "jexbig.h"

namespace duvo {

inline constexpr std::string_view kVokOutFile = "VOK.OUT";
inline constexpr std::string_view kVokPdtFile = "VOK.PDT";
inline constexpr int kVokPlotUnit = 10;  // VOK.PDT

// --- random streams ---

// One seed of the electron streams: thread slice (0 the serial table),
// stream and seed.
struct StreamSeed {
  int slice;
  int stream;
  int seed;
};
// The seeds set_random_generators gives: the 24 electron streams of the
// serial table, then of every thread slice 1..IVOK_THREADS, the running seed
// going on from one to the next.
std::vector<StreamSeed> electron_stream_seeds(int ISEED, int IVOK_THREADS);
// Seeds the electron streams from the option ISEED.
void set_random_generators();

// --- set-up ---

// The energy grid needs 1..IRANGEDIM ranges of 1..IMAXBINS bins with
// increasing upper energies; `module` names the user in the message.
void check_energy_ranges(int ranges, std::string_view module);

// Axial extent [zlo, zhi] of the plasma on the axis (column 1): from the
// first plasma row to the first row above it that is not plasma; up to the
// top of the mesh when the plasma reaches it, the whole height when the axis
// holds no plasma.
void plasma_axial_extent(float& zlo, float& zhi);

// Centre and fall-off lengths of initial-profile centre n: the options, with
// the defaults of those left 0 taken from the axial extent.
struct ProfileCentre {
  float r, z, rfall, zfall;
};
ProfileCentre profile_centre(int n, float zlo, float zhi);
// The centres 1..IRZCENTERS (at most 10) of the initial profiles into c;
// returns their number.
int profile_centres(std::array<ProfileCentre, 10>& c);

// Run constants, wall step limits, initial profiles, placement table, time
// step, process tables, field arrays and the reaction/process maps; the
// initial profiles go into DENS, run control's density copy.
void valint2(DensityCopyArray& DENS);
// The process tables of the run.
void crossx();
// The cumulative energy distribution CUMEDF of every plasma cell from its
// relaxed distribution EEDFCELL, and the bins IEEBIN at which it first
// passes the levels 1/NEE, 2/NEE, ... (bin 1 for the first level); with
// CUMEDF its copy CUMEDFCELL, the bins of a cell side by side.
void probeed();
// The largest total collision frequency of every energy range (COLFRANGE,
// capped at COLFREQMAX; TAUMIN its reciprocal, 1e30 s for a range in which
// nothing collides) and the cumulative collision probabilities CUMPROB, from
// XSEC, XSECFAC and DENMAX of processes 1..NPROC.
void null_collision_tables();
// The stored scattering exponent of a process of raw exponent `raw` in a
// bin centred at e eV (the first bin keeps the raw value): the raw value
// rises to 15 between 50 and 100 eV, and a positive value a is stored as
// 1 / (a + 2).
float scattering_exponent(float raw, float e, bool first_bin);
// Stops the run when a process names more than 3 products.
void check_product_count(int nprod, int I, const SpeciesName& name);
// Electric field per RF phase at the mesh mid-points.
void efarray();
// The full-wave solution's azimuthal RF magnetic field in the phase bins of
// the RF cycle, from its harmonic at the RF frequency.
void full_wave_phases();
// Direction-cosine bins and their Legendre values.
void ang_array();
// Static multipole magnetic field.
void bfield_vok();

// --- clearing and first iteration ---
void zero_ebheating();
void fluxpcmc_zero_vok(int MODE);
void set_w2trans();
void firstiter(float TE);
// Clears the harmonic tallies of the on-the-fly sources (harmonics
// 1..INHARMONICS, listed reactions 1..INUMBREACS, and their weights).
void zero_harmonic_tallies();
// The run's clearing of the on-the-fly harmonics: every run before
// IBETTERSTATS (or always when it is 0); from IBETTERSTATS on they gather
// over the runs.
void clear_run_tallies();

// The heavy-particle flux rule of one call: whether electron wall fluxes are
// collected (IPCMCFLUX) and whether the tallies of the electrons' slot are
// cleared first.
struct PcmcFluxRule {
  int collect;
  bool clear;
};
PcmcFluxRule pcmc_flux_rule(int IPCMC, int slot, int ITER, int ITERATIONS, int IPCMC_START, int IPCMC_PROF_AVE);
// The heavy-particle Monte Carlo's wall-flux slot of the bulk electrons.
int pcmc_flux_slot();

// --- store ---

// Compaction cap of the store.
int shuffle_cap(int IPINIT, int IPARTMAX);
// Relaxes the weights, compacts the live electrons into the lowest slots,
// caps and renormalises them; returns the number kept.
int compact_store();
// The compaction that closes every run.
void shuffle();
// Launch of the ensemble at the start of a run.
void cinit();
// A fresh electron in slot I.
void reinit(int I, double X, float V, double TAVG, float WT, double Y, double Z, int IOLD);
// Advances the ensemble from TDP to TOUTDP: replenishes the store when too
// many electrons are lost, pushes until every electron has arrived (a pass
// that moves fewer than 0.5 % of them ends the interval after one more), and
// adds the ensemble to the report sums. TDP = TOUTDP on return.
void foeul(double& TDP, double TOUTDP);
// Energy range of a squared speed: the first range whose upper edge is above it.
int energy_range_of(float v2);

// --- results ---

// Electron density ENEMC of every cell from the energy tally, scaled to the
// initial or the fluid density, and the tally turned into the normalised
// energy distribution of every plasma cell.
void normal();
// The harmonic and angular tallies of the run sized and cleared (their
// running sums kept while the run's shape is unchanged); released while
// their options are off.
void size_distribution_tallies();
// Their running sums over the iterations from IST_STORE on, copied back on
// the last iteration (the energy tally's rule).
void distribution_sums();
// Each harmonic and angular tally of node (i, j) and bin k divided by
// FBIN(k) WTCELL(i, j), as the energy distribution.
void normalise_distribution_tallies();
// Amplitude EDFAMP and phase EDFPHA (atan2 + pi, 0 for a zero harmonic) of
// every normalised harmonic.
void calc_edf();
// Cell temperature, collision frequency, conductivity and reaction rates
// from the distributions, relaxed into the values handed over; the mean
// inverse free path, the collisional loss per electron and the mean
// collision frequency.
void colratesub(float& XMEAN, float& ELOSSR, float& COLFAVE);
// The relaxed results into the fluid arrays, smoothed and renormalised to
// the power of the field solution when the fluid kinetics runs, and the
// rates into the fluid chemistry.
void copyback();
// The current per electron of the azimuthal electron current at FREQMAX
// (JMCNE, A cm, and its phase JMCPH) that the inductive field solver reads,
// from the push's harmonic tally, relaxed against the last run's from
// iteration max(IJEVOK_AVE, IJEVOK + 2) on.
void calc_vel();
// Elastic gas-heating coefficient of every species and region.
void colfheat();
// Relaxed energy distribution of every plasma cell for the
// electron-electron model.
void eedstore();
// Each node's energy distribution of the electrons in the store (their
// weights by nearest node and energy bin, normalised over the node's bins)
// into the distributions the collisions among the electrons act against:
// a restarted run's stand-in for the tallies of the iteration before, which
// the restart file does not carry.
void ensemble_distributions();
// The results of the run on VOK.PDT (unit 10, open in the form IWVOK
// selects): the header when IREWIND = 1, then one result group.
void write_vok(int IST_HARMA, int IST_ANGA, int IREWIND);
// The periodic block of VOK.OUT with the averages since the last block; the
// report sums are cleared.
void report(double TIME);

// --- driver ---

// The files the electron Monte Carlo creates in a run of iterations
// 1..LAST: none when it is off.
std::vector<std::string_view> electron_monte_carlo_files_created(int LAST);

}  // namespace duvo
