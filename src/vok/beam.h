// The beam electron Monte Carlo: electrons from beams, thermionic and field
// emission, secondary emission at the walls and volume sources, launched
// into the electron store, pushed until almost all are lost, and their
// reaction sources, slow-electron source and emitted current handed to the
// fluid model.
#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace duvo {

inline constexpr std::string_view kVokebPdtFile = "VOKEB.PDT";
inline constexpr int kParticleRecordUnit = 13;
// Sources the emission list holds at most.
inline constexpr int kBeamSourceDim = 4875;

// One emission source: kind (1 face towards +r, 2 towards -r, 3 towards +z,
// 4 towards -z, 5 volume source), face centre (cm; the cell's column and
// row for a volume source), cumulative share, emission (electrons/s, with
// IEBPARTTYPE = 1), launch speed (cm/s) and particle weight (electrons/s).
struct BeamSource {
  int kind = 0;
  float r = 0.0f, z = 0.0f;
  float P = 0.0f, F = 0.0f, v = 0.0f, w = 0.0f;
};

// The source list of the current beam run and its kept values.
struct BeamSources {
  std::vector<BeamSource> src;  // source n at src[n - 1]
  int IEBSRC2 = 0;              // first source that is not a beam face
  double CURTOT = 0.0;          // emitted current of the faces (A)
  double VOLTOT = 0.0;          // volume emission (electrons/s)
  std::array<float, 16> EBCURDEN{};  // electron flux density of each beam entry (cm^-2 s^-1), kept
  float VEBCUT2 = 0.0f;         // squared speed at the cutoff energy
  int IEBCUT = 0;               // energy bin of the cutoff
};
BeamSources& beam_sources();

// Yield model of a surface kind of the electron-induced secondary emission
// ("AU", "HC", "FC", "AL", "BC", "MG", "AG", "OX"); 0 for any other text.
int secondary_kind_model(std::string_view kind);

// Centre (cm) of face L (1 +r, 2 -r, 3 +z, 4 -z) of cell (i, j).
void beam_face_centre(int i, int j, int L, float& r, float& z);

// Launch speed (cm/s) of an electron of E eV: non-relativistic up to 500 eV.
float beam_speed(float E);
// Thermionic and field emission current density (A/cm^2) of a surface at T
// (K) of work function W (eV) under a pulling field E (V/cm) enhanced by beta.
float therm_ef_j(float T, float W, float E, float beta);
// Secondary-electron flux (cm^-2 s^-1) leaving face L of emitter cell (I, J)
// of secondary entry K under ions, fast neutrals and photons, and under the
// beam electrons of the last run.
float xionflux_gamma(int I, int J, int L, int K);
float elecflux_gamma(int I, int J, int L, int K);
// Electron flux density of every beam entry whose material faces plasma.
void ebcur_convert(std::array<float, 16>& EBCURDEN);
// The emission-source list, the particle weights, the cutoff and the
// cleared tallies of one beam run.
void valinteb();
// Clears the secondary face fluxes; on the first call builds the emitting
// maps of the wall cells.
void ebflux_zero_mat();
// Launches IPINITEB electrons from the source list.
void ciniteb();
// Adds the sheath voltage V (V) in front of a surface to the motion normal
// to it of a particle with velocity (vx, vy, vz) launched from a face of
// kind KIND; a voltage that would stop it, or a particle without normal
// motion, leaves it as it was.
void sheath_gain(double& vx, double& vy, double& vz, int KIND, float V);
void sheathcor(int I, int KIND);
// Where in the RF period 1/f a particle clock t falls, in periods (0..1).
float sheath_phase_fraction(double t, double f);
// One check of the push loop after a pusher call that left `alive`
// electrons: the count the loop goes on with (0 once it is done), with the
// termination notice after 500 checks or a stall.
struct BeamLoop {
  int NUMCHECKS = 0;
  bool DONE = false;
};
int beam_loop_check(BeamLoop& L, int alive, int IPINITEB);
// The push loop of a beam run; IPARTMAXA the largest particle index reached.
void foeuleb(int& IPARTMAXA);
void firstitereb();
// Reaction sources, their spatial averages and the slow-electron source from
// the tallies of the run, relaxed across iterations.
void colratesubeb();
// The plasma-volume average of reaction k's beam rate from the last run
// (cm^-3 s^-1); cleared for every reaction by clear_beam_averages.
float beam_average_source(int k);
void clear_beam_averages();
// Clears the fluid side's copy of the beam rate of reaction `reaction` on
// the mesh's cells (a reaction whose rate the chemistry sets itself).
void clear_beam_fluid_rate(int reaction);
void copybackeb();
void normal_eb();
// Saves (MODE 1) or restores (MODE 2) the electron store on the particle
// record file; any other MODE only rewinds it.
void recordparts(int MODE);
// The files the beam Monte Carlo creates in a run of iterations 1..LAST.
std::vector<std::string_view> beam_monte_carlo_files_created(int LAST);

// Weight bookkeeping of the last beam run (electrons/s): launched, ended in
// a wall, fallen below the cutoff, still alive at the end of the push loop.
struct BeamBalance {
  double launched = 0.0, wall = 0.0, cutoff = 0.0, alive = 0.0;
  double tally = 0.0;  // sum of the raw energy tally (electrons: weight x time)
  // Energy ledger of the run (eV x electrons/s): the launched electrons'
  // energy; the energy all electrons of the run (primaries and secondaries)
  // carried into the walls, below the cutoff and still had at the end; the
  // thresholds paid in the collisions the energy tally counts (rate of every
  // electron process times its threshold) and the ionisations it counts
  // (/s). The collisions the electrons make pay the rest, so the ledger
  // closes when the tally's collisions are the electrons' collisions.
  double energy_in = 0.0, energy_wall = 0.0, energy_cutoff = 0.0, energy_alive = 0.0;
  double energy_thresholds = 0.0, ionisations = 0.0;
};
const BeamBalance& beam_balance();

}  // namespace duvo
