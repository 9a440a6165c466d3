// The serial push of the electron store: the work values of one pass per
// electron, the push driver, the per-step processing with its wall and
// collision handling, the compaction between passes, the sheath reflection
// of electrons that reach a wall, and the collision kernel.
#pragma once

#include <complex>
#include <cstdint>
#include <span>
#include <vector>

#include "common/farray.h"
#include "jexbig.h"
#include "workvok.h"

namespace duvo {

// --- surface statistics of the electrons that strike the walls ---

// One wall hit for the surface statistics: the electron's position and
// velocity at the end of its step (x, y, z, vx, vy, vz), its weight and the
// Monte Carlo species slot it is tallied in.
struct ElectronWallHit {
  double P[6]{};
  float W = 0.0f;
  int ISPEC = 0;
};
// The statistics step that enters a wall hit into the energy-angle tables of
// the heavy-particle Monte Carlo. That module lies above the pusher and hands
// its step to the pusher at the program's start-up; without it (null) wall
// hits are not tallied. A threaded push collects the hits of each slice and
// enters them after its parallel region, slice after slice, so the tables
// never depend on the number of threads.
// With the step comes the clearing of the tables of one Monte Carlo species
// slot, which the electron Monte Carlo asks for before it collects its slot
// anew; without it (null) nothing is cleared.
using ElectronWallStats = void (*)(const ElectronWallHit& hit);
using ElectronWallStatsClear = void (*)(int slot);
void set_electron_wall_stats(ElectronWallStats step, ElectronWallStatsClear clear);
ElectronWallStats electron_wall_stats_step();
ElectronWallStatsClear electron_wall_stats_clear();

// Work values of the push, one per store slot; recomputed in the pass or
// step that uses them (the split step's previous step length and the
// heating sums excepted). Not written to the restart file.
// A node tally of the push (radial and axial node index from 0).
using NodeTally = FArray<double, 0, IMESHRDIM, 0, IMESHZDIM>;

struct VokPush {
  FArray<double, 1, 6, 1, IPARTDIM> PART0{};  // x, vx, vy, vz, y, z at the start of the pass
  FArray<double, 1, IPARTDIM> PHASE1{};  // fraction of the RF cycle of FREQ at the electron's time
  FArray<double, 1, IPARTDIM> PHASE2{};  // fraction of the cycle of the inductive fields
  FArray<double, 1, IPARTDIM> BXP{};     // magnetic field at the electron (gauss)
  FArray<double, 1, IPARTDIM> BYP{};
  FArray<double, 1, IPARTDIM> BZP{};
  FArray<double, 1, IPARTDIM> DTPART{};  // length of the last step (s)
  FArray<double, 1, IPARTDIM> DTPREV{};  // split step: length of the step before (s)
  FArray<double, 1, IPARTDIM, 1, 2> AXP{};  // acceleration per sub-step slot (cm/s^2)
  FArray<double, 1, IPARTDIM, 1, 2> AYP{};
  FArray<double, 1, IPARTDIM, 1, 2> AZP{};
  FArray<float, 1, IPARTDIM> WR{};      // radial interpolation weight in (IR1, IR2)
  FArray<float, 1, IPARTDIM> WZ{};      // axial interpolation weight in (IZ1, IZ2)
  FArray<float, 1, IPARTDIM> PUSHW{};   // 1 when live and behind the interval's end
  FArray<float, 1, IPARTDIM> COSPHI{};  // x / r
  FArray<float, 1, IPARTDIM> SINPHI{};  // y / r
  FArray<float, 1, IPARTDIM> PWES{};    // sum of v.a of the electrostatic field over the pass
  FArray<float, 1, IPARTDIM> PWRF{};    // sum of v.a of the inductive fields over the pass
  FArray<float, 1, IPARTDIM> COLF{};    // null-collision ceiling of the electron's last step (1/s)
  FArray<std::int32_t, 1, IPARTDIM> IR1{}, IR2{}, IZ1{}, IZ2{};  // interpolation cell corners
  FArray<std::int32_t, 1, IPARTDIM> HIT{};  // 1 when the step ended in a non-plasma cell
  FArray<std::int32_t, 1, IPARTDIM> INODE{}, JNODE{};  // nearest node
  FArray<std::int32_t, 1, IPARTDIM> INODEHI{}, INODELO{}, JNODEHI{}, JNODELO{};  // its neighbours
  // Cloud weights: the shares of a cell-wide cloud centred on the electron
  // in the node cells above, below and at its nearest node.
  FArray<float, 1, IPARTDIM> WRUP{}, WRDN{}, WRMID{}, WZUP{}, WZDN{}, WZMID{};
  FArray<float, 1, IPARTDIM> WSUM{};  // plasma-masked sum of the nine products, + 1e-30
  FArray<float, 1, IPARTDIM> TWT{};   // weight x step length inside the statistics window
  FArray<float, 1, 9, 1, IPARTDIM> NODEW{};  // weight of each of the nine nodes
  std::int32_t NPUSH{};  // slots advanced in the current pass
};
extern VokPush vok_push;

// What the pushes of a run did: electron steps (one electron advanced over
// one step of its own), null-collision tests and the real collisions among
// them (those the collision kernel carries out, its rejections for the
// local target density not counted), and the tests at which the electron's
// collision frequency was above the ceiling of its step (a step that
// changed the speed by more than its bound: such a test is a real collision
// candidate at once). Cleared by the electron Monte Carlo at the start of
// its run and reported at its end.
struct PushCounts {
  std::int64_t steps = 0, tests = 0, collisions = 0, above = 0;
};
extern PushCounts push_counts;
// Clears the counts (the electron Monte Carlo at the start of its run).
void clear_push_counts();
// The split step's length of the step before, per slot: copied from slot
// `from` to slot `to` (a compaction moving an electron), or cleared (a
// fresh electron in slot n).
void copy_previous_step(int from, int to);
void clear_previous_step(int n);

// The electron store as the push moves it: the slot records of the module
// that keeps the ensemble (positions and velocities, clocks, squared speeds,
// radii, weights, live flags, energy ranges and bins, beam flags and the
// free-slot stack), handed to the push with its tallies.
struct ElectronStore {
  FArray<double, 1, 6, 1, IPARTDIM>& PART;
  FArray<double, 1, 2, 1, IPARTDIM>& TCOLL;
  FArray<double, 1, IPARTDIM>& TPART;
  FArray<float, 1, IPARTDIM>& EPART;
  FArray<float, 1, IPARTDIM>& RPART;
  FArray<float, 1, IPARTDIM>& WPART;
  FArray<std::int32_t, 1, IPARTDIM>& IALIVE;
  FArray<std::int32_t, 1, IPARTDIM>& IRANGEP;
  FArray<std::int32_t, 1, IPARTDIM>& IEBIN;
  FArray<std::int32_t, 1, IPARTDIM>& IBEAMP;
  FArray<std::int32_t, 1, IPARTDIM + 1>& IFREE;
};

struct OnflySourceArrays;

// The counters and tallies of the electron Monte Carlo that a push adds
// into: the store's counters, the cells' energy tally (i, j, bin) with the
// common tally's strides and nbins bins, the heating tallies, the beam
// absorption and heating, the wall losses, ionisations and dropped
// secondaries, and the harmonics of the energy tally (node, bin, harmonic;
// empty while they are not taken). The module that keeps them hands them to
// the push for the call; a slice of the threaded push adds into copies of
// its own, merged into them after the parallel region.
struct PushTallies {
  const ElectronStore* STORE = nullptr;  // the store the push moves
  // Slots in use (NPART during a push, NPUSED between pushes), live
  // electrons, depth of the free-slot stack.
  std::int32_t* NPART = nullptr;
  std::int32_t* NPUSED = nullptr;
  std::int32_t* NLIVE = nullptr;
  std::int32_t* NFREE = nullptr;
  float* EEDMC = nullptr;
  int nbins = 1;
  NodeTally* STOCHSUM1 = nullptr;
  NodeTally* STOCHSUM2 = nullptr;
  NodeTally* STOCHCNT = nullptr;
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM>* SEBABS = nullptr;
  std::int32_t* NLOST = nullptr;
  std::int32_t* NIONIZ = nullptr;
  std::int32_t* NSECDROP = nullptr;
  float* WLOSTSUM = nullptr;
  float* ELOSTSUM = nullptr;
  FArray<double, 1, IMESHRDIM, 1, IMESHZDIM>* EBHEAT = nullptr;  // beam heating of the bulk (eV per electron)
  FDynArray<std::complex<float>, 4>* HARMC = nullptr;
  // The beam's cutoff and wall counts (weight and energy in eV) and the
  // secondary-emission fluxes of the wall cells (radial, axial). The beam
  // Monte Carlo pushes serially: a slice adds into these, not copies.
  double* WCUTEB = nullptr;
  double* ECUTEB = nullptr;
  double* WWALLEB = nullptr;
  double* EWALLEB = nullptr;
  FArray<double, 0, IMESHRDIM + 1, 0, IMESHZDIM + 1>* EBFLUXR = nullptr;
  FArray<double, 0, IMESHRDIM + 1, 0, IMESHZDIM + 1>* EBFLUXZ = nullptr;
  // The on-the-fly sums of the nodes and the harmonic of the azimuthal
  // current with its weights: a slice adds into these too, not copies.
  FArray<double, 1, IMESHRDIM, 1, IMESHZDIM, 1, ONFLYDIM>* ONFLY = nullptr;
  FArray<std::complex<double>, 1, IMESHRDIM, 1, IMESHZDIM, 1, ONFLYHHDIM>* ONFLYHE = nullptr;
  FArray<std::complex<double>, 1, IMESHRDIM, 1, IMESHZDIM, 1, ONFLYHRDIM, 1, ONFLYHHDIM>* ONFLYHR = nullptr;
  FArray<double, 1, IMESHRDIM, 1, IMESHZDIM>* ONFLYHW = nullptr;
  FArray<std::complex<double>, 0, IMESHRDIM, 0, IMESHZDIM>* VELH = nullptr;
  FArray<double, 0, IMESHRDIM, 0, IMESHZDIM>* VELNORM = nullptr;
  std::int32_t* ISRCDONE = nullptr;  // set when a pass has made the on-the-fly sources
  double* DTMC = nullptr;  // the step of the split-step push, set from the RF period in a microwave run
  const OnflySourceArrays* SOURCES = nullptr;  // what the on-the-fly sources are formed into
};

// The window of the store one push works on: slots lo+1 .. lo+cap, of which
// secondaries and the free-slot stack may fill `room`; the shares of
// IPARTMAX and of IPINIT its stop tests use; ith 0 for the serial push (the
// serial streams), else the slice number (its streams).
struct PushWindow {
  int ith = 0, lo = 0, cap = 1, room = 1, partmax = 0, pinit = 0;
};

// The part of the store one push works on, with its counters, random
// streams and tallies. The serial push works on the whole store, the serial
// streams and the tallies its caller hands it (serial_slice); a slice of the
// threaded push on the window of slots lo+1 .. lo+cap of the store, its own
// streams and its own tallies, so that slices never write what another
// reads.
struct PushSlice : PushWindow, PushTallies {
  // Electrons pushed in the current pass; the depth of the free-slot stack
  // is kept at IFREE(lo+1 ..).
  std::int32_t* NPUSH = nullptr;
  float* TANGLE = nullptr;  // the last scattering angle (a negative exponent reuses it)
  PushCounts* COUNTS = nullptr;  // steps, tests and real collisions
  // Wall hits kept for the surface statistics until the slices merge (null
  // in the serial push, which enters each hit at once).
  std::vector<ElectronWallHit>* WALLHITS = nullptr;

  int first() const { return lo + 1; }
  float draw(int stream) const;
  // The next out.size() deviates of the stream, as as many draws.
  void draws(int stream, std::span<float> out) const;
  std::int32_t& free_slot(int k) const;
  float& eed(int i, int j, int bin) const {
    const int b = bin < 1 ? 1 : (bin > nbins ? nbins : bin);
    return EEDMC[(i - 1) + IMESHRDIM * ((j - 1) + IMESHZDIM * (b - 1))];
  }
};
// A push over window w adding into the tallies t, with the pass counter,
// kept angle, counts and wall-hit list of its own.
PushSlice push_slice(const PushWindow& w, const PushTallies& t, std::int32_t* NPUSH, float* TANGLE, PushCounts* COUNTS,
                     std::vector<ElectronWallHit>* WALLHITS);
// The whole store with the serial streams, adding into the tallies t.
PushSlice serial_slice(const PushTallies& t);

// 0.999999: keeps a position on a face inside the cell below it.
inline constexpr float kCellShrink = 0.999999f;
inline constexpr float kEvPerVsq = 2.85e-16f;  // eV per squared speed (cm^2/s^2)

// The energy range of a squared speed: the first range whose upper edge is
// above it, else the last.
int electron_energy_range(float v2);
// The energy bin (1..NEBIN, over all ranges) of a squared speed v2 in
// energy range k.
int electron_energy_bin(float v2, int k);
// Whether the collisions among the electrons (IEE = 1) act in this
// iteration. They act against each cell's energy distribution of the
// iteration before: from the third iteration of a run on, and in a
// restarted run from its second, the first after the read, against the
// distribution of the ensemble read (the restart file carries the electrons,
// not the tallies of their distribution).
bool electron_collisions_on();
// Whether the sheath model turns back the electrons that reach a wall
// (ISHEATH). The push acts against the sheath the fluid call before it
// left: from the iteration after the one the sheath model starts in, and in
// a restarted run whose file carries a started sheath (ISHEATH restored to
// 2) from its second iteration, the first after the read, against the
// sheath read.
bool sheath_handoff_on();

// 64-electron blocks of x slots: trunc((x - 1) / 64) + 1.
constexpr int push_blocks(int x) { return (x - 1) / 64 + 1; }

// Advances the live electrons of the store towards TOUT, each on its own
// clock, in passes of sub-steps, with the per-step processing after each
// pass. IRETURN is 1 when a pass starts with every live electron at TOUT;
// IACTUAL0 the live electrons still behind TOUT after the last pass.
void rates(const PushTallies& t, double TOUT, int& IRETURN, int& IACTUAL0);

// The cells, phases, phase-resolved electrostatic field and (at the first
// sub-step) step lengths of the pass when that field alone acts.
void rates_option1(const PushTallies& t, double TOUT, int ISTEP);
// The kick of random direction that the beam heating of the bulk electrons
// at each electron's node implies, into sub-step slot ISTEP (streams 147,
// 148 drawn in slot order).
void ebh_acc(const PushTallies& t, int ISTEP);

// The azimuthal RF magnetic field of the full-wave solution at electron n
// (its cell, weights and RF phase in place), from the field arrays' table of
// phase bins; btheta_fields adds it to BXP, BYP of every pushed electron.
double full_wave_btheta(int n);
void btheta_fields(const PushTallies& t);

// The step length of electron n at the start of a pass (the sub-step
// accelerations of slot 1 in place).
double step_length(int n, double TOUT);
// The longest step of the push.
double longest_step();

// After a pass: wall test and sheath, wall losses, energy range and bin,
// nodes and cloud weights, the energy tally, and the collision tests.
void vok_stats(const PushTallies& t, double TOUT);

// Adds each pushed electron's value, spread by its nine node weights, to the
// plasma nodes around it: VAL(n) per electron, or one value for all.
void finite_particles(const PushTallies& t, NodeTally& ARR, const FArray<float, 1, IPARTDIM>& VAL);
void finite_particles(const PushTallies& t, NodeTally& ARR, float VAL);

// The nodes of the nine node weights NODEW(1..9, n) of pushed electron n:
// its nearest node, then the neighbours above and below it radially, then
// axially, then the four corners.
inline void cloud_nodes(int n, int (&a)[9], int (&b)[9]) {
  const VokPush& w = vok_push;
  const int I = w.INODE(n), J = w.JNODE(n), IH = w.INODEHI(n), IL = w.INODELO(n);
  const int JH = w.JNODEHI(n), JL = w.JNODELO(n);
  const int ra[9] = {I, IH, IL, I, I, IL, IH, IL, IH};
  const int zb[9] = {J, J, J, JH, JL, JH, JH, JL, JL};
  for (int k = 0; k < 9; ++k) {
    a[k] = ra[k];
    b[k] = zb[k];
  }
}

// On-the-fly tallies of the pass: each live pushed electron's time weight,
// energy, collision frequency and rate of every electron-impact reaction
// (and, from iteration IHARMONIC on, their harmonics at FREQMAX) onto its
// nine nodes.
void onthefly(const PushSlice& v);
// The harmonic at FREQMAX of the azimuthal velocity of the pushed electrons
// within the statistics window, onto their nodes (VELH, VELNORM).
void current_harmonic_tally(const PushSlice& v);
// The electron temperature, collision frequency and reaction sources of
// every node from the on-the-fly tallies (and their harmonics from
// iteration IHARMONIC on), blended with the values of the last call when
// back-averaging or a restart asks for it. A node without tally weight
// keeps its values. The arrays it forms them into are handed to it by the
// module that keeps them: the ratios of this call (COLFMC, TEMC, RATEMC)
// and the blended ones the fluid model reads (COLFMCREL, TEMCREL,
// RATEMCREL, TEHARM, HARMSRC).
struct OnflySourceArrays {
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM>& COLFMC;
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM>& TEMC;
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM, 1, ISIFTRDIM>& RATEMC;
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM>& COLFMCREL;
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM>& TEMCREL;
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM, 1, ISIFTRDIM>& RATEMCREL;
  FArray<std::complex<float>, 1, IMESHRDIM, 1, IMESHZDIM, 1, NHARDIM>& TEHARM;
  FArray<std::complex<float>, 1, IMESHRDIM, 1, IMESHZDIM, 1, NHARDIM, 1, NHARDIM>& HARMSRC;
};
void calc_source(const OnflySourceArrays& s);

// Moves the live electrons behind TOUT to slots 1..NOUT, the done ones after
// them in reverse order; drops the dead; resets the free stack.
void shuffleb(const PushTallies& t, int& NOUT, double TOUT);

// Sheath test of a wall-hit electron n: the constant-acceleration step
// (sreflect) and the straight-drift step (sreflect2). Each moves the
// electron back to the face it crossed and clears IFLAG when the sheath
// turns it back.
void sreflect(const ElectronStore& st, int n, int& IFLAG, double DT);
void sreflect2(const ElectronStore& st, int n, int& IFLAG, double DT);
// The map of the boundary points at the mesh nodes that the sheath test
// reads, from the boundary-point list of the mesh.
void sheath_node_map();
// The smallest positive root of A t^2 + B t + C (0 for none), in the form
// that stays exact for A -> 0.
double root2(double A, double B, double C);
// A root of the quartic on [TLO, THI] by 20 bisections (0 when its ends
// have one sign).
double root4(double A, double B, double C, double D, double E, double TLO, double THI);

// --- beam electrons at the walls ---

// Least impact energy (eV) at which the yield model is evaluated.
inline constexpr double kEminSecondary = 5.0;
// Area (cm^2) of face `face` of cell (I, J): 1 outer radial, 2 inner radial,
// 3 upper axial, 4 lower axial.
double beam_face_area(int I, int J, int face);
// Secondary-electron yield of the model IMAT (the emitting-kind number of a
// wall cell) at impact energy E (eV) and angle THETA to the normal (rad); 0
// below EMIN (eV), evaluated at 5 eV between EMIN and 5 eV, never negative.
double secemt_ebm(double THETA, int IMAT, double E, float EMIN);
// The secondary flux that a beam electron of weight W ending at (X, Y, Z)
// with velocity (VX, VY, VZ) inside a wall cell knocks out of the face of
// that cell open to the plasma, added to the cell's EBFLUXR or EBFLUXZ of
// the tallies t.
void flux_ebeam(const PushTallies& t, double X, double Y, double Z, double VX, double VY, double VZ, float W);

// --- collision kernel ---

// The collision test of electron n in energy bin IE at the deviate R (the
// scale of CUMPROB): the process collision_process picks, none for a null
// collision.
void collide(const PushTallies& t, int n, int IE, float R);
// Squared speed of the secondary of ionising process IPROC for a primary of
// squared speed E (stream 13; no draw for a thermal secondary).
float esecnd(const PushTallies& t, float E, int IPROC);
// The energy loss (kinds 2, 3, 5) or the angular exponent (the other kinds)
// of the special process kinds 1..11 for an electron of squared speed E.
void specials(float E, int KIND, float& DELE, float& EXPO);
// Linear interpolation in the table (XA, YA) of n points (end values
// outside it).
float xinterp(float X, const float* XA, const float* YA, int N);
float xinterpa(float X, const float* XA, const float* YA, int NLO, int NHI);

// --- the push over one slice; the threaded push ---

// The pass loop over the slice v (the serial push runs it over the whole
// store): IRETURN 1 once every live electron is at TOUT; a slice with no
// live electron is done too.
void push_passes(const PushSlice& v, double TOUT, double CYCFAC, int NSUB, int& IRETURN, int& IACTUAL0);
// The sub-steps per pass and the cyclotron factor of the step limit.
void rates_integrator(const PushTallies& t, double& CYCFAC, int& NSUB);
void rates_option1(const PushSlice& v, double TOUT, int ISTEP);
void ebh_acc(const PushSlice& v, int ISTEP);
void btheta_fields(const PushSlice& v);
void vok_stats(const PushSlice& v, double TOUT);
void finite_particles(const PushSlice& v, NodeTally& ARR, const FArray<float, 1, IPARTDIM>& VAL);
void finite_particles(const PushSlice& v, NodeTally& ARR, float VAL);
void shuffleb(const PushSlice& v, int& NOUT, double TOUT);
void collide(const PushSlice& v, int n, int IE, float R);
// The node whose densities and temperatures electron n's collisions meet:
// the nearest, by the collision kernel's rounding.
struct CollisionNode {
  int IR, IZ;
};
CollisionNode collision_node(const ElectronStore& st, int n);
// The process of electron n's collision test at deviate R in bin IE (the
// scale of CUMPROB), at the target densities of its place; 0: null.
int collision_process(const ElectronStore& st, int n, int IE, float R);
float esecnd(const PushSlice& v, float E, int IPROC);
// The angle the serial collision kernel keeps for the next collision.
float* collide_last_angle();

// The optional distribution tallies of a pass: the Legendre moments of the
// directions of the pushed electrons into ANGC from iteration IST_ANG - 1 on
// (serial push only: the option check refuses them with threads), and the
// harmonics IST_EDFHARM of the highest driving frequency into the slice's
// HARMC from iteration IST_HARM - 1 on, up to the end of the run's last
// whole period; direction_bin is the fine direction-cosine bin of a cosine,
// the first whose upper edge is at or above it.
void angular_statistics(const PushSlice& v, int NPUSH);
void density_harmonics(const PushSlice& v, int NPUSH);
// Whether the pushes of this iteration take the harmonics.
bool density_harmonics_on();
int direction_bin(float mu);

// Coulomb collisions of the pushed electrons with the bulk electrons, the
// partner drawn from the cell's distribution of the last iteration (streams
// 48, 49, 50): eeprob for the bulk electrons at their nearest node,
// ebeam_bulk for beam electrons, which also add the energy they lose to
// EBHEAT.
void eeprob(const PushSlice& v, double TOUT);
void ebeam_bulk(const PushSlice& v, double TOUT);
void eeprob(const PushTallies& t, double TOUT);
void ebeam_bulk(const PushTallies& t, double TOUT);
void eeprob_th(double TOUT, int ITH);
void ebeam_bulk_th(double TOUT, int ITH);

// One electron's record: what travels with the electron when it changes
// slot (compaction, dealing the store, the slices' merge).
struct ElectronRecord {
  double part[6], tcoll[2], tpart, dtpart, dtprev;
  float vsq, r, weight;
  std::int32_t live, irng, ieg, primary;
};
ElectronRecord load_record(const ElectronStore& st, int n);
void store_record(const ElectronStore& st, const ElectronRecord& rec, int n);

// The threaded push: the store divided into IVOK_THREADS slices, each
// pushed in its own window with its own streams and tallies, in one
// parallel region; the slices merged back in slice order. Same contract as
// rates. Results depend on the slice count, not on the thread count.
void rates_th(const PushTallies& t, double TOUT, int& IRETURN, int& IACTUAL0);

// The two halves of rates_th around its parallel region: the store divided
// into the slices' windows, each slice with its counters, its share of the
// free-slot stack and its tallies (sharing those of `into` that the slices
// add into directly); and the slices merged back into the counters and
// tallies of `into`.
// With `deal`, as rates_th divides it, the store's electrons are first
// dealt to the slices by stride: of the first NTH * trunc(NPUSED / NTH)
// slots, slots k, k + NTH, k + 2 NTH, ... go to slice k's share, in that
// order; the rest stay at the end (the last share). Where an electron sits
// in the store says much of its work (electrons placed together in the cold
// centre stay together and take many short steps), so contiguous shares of
// the store are unequal work; dealt shares are not. The free-slot stack
// follows its slots.
void divide_store(const PushTallies& into, int NTH, bool deal = false);
void merge_slices(const PushTallies& into, int NTH, double TOUT, int& IRETURN, int& IACTUAL0);
// Where the threaded push's time went since the last clear (for the
// benchmarks): per call the calling thread's wall time before the slices'
// region (the division), in it, and after it (the merge, of which the
// tallies' part); per slice its thread's CPU and wall time in the region
// and its steps.
struct ThreadedPushTimes {
  long calls = 0;
  double before = 0.0, region = 0.0, after = 0.0, tallies = 0.0;
  std::vector<double> slice_cpu, slice_wall;
  std::vector<std::int64_t> slice_steps;
};
const ThreadedPushTimes& threaded_push_times();
void clear_threaded_push_times();
// Slice ITH of the current threaded push (set by divide_store).
const PushSlice& push_slice_of(int ITH);
// The slice twins: each works on slice ITH with its streams and tallies;
// IPART and J count the slots of the slice's window from 1.
void rates_option1_th(double TOUT, int ISTEP, int ITH);
void ebh_acc_th(int ISTEP, int ITH);
void btheta_fields_th(int ITH);
void vok_stats_th(double TOUT, int ITH);
void shuffleb_th(int& NOUT, double TOUT, int ITH);
void collide_th(int IPART, int IEG, float R, int ITH);
void specials_th(int IPART, int KIND, float& LOSS, float& ANIS, int ITH);
// Fills slot J of slice ITH: a fresh electron at (X, Y, Z) with speed SPEED
// in a random direction (streams 3, 4, 7) when ICOPY is 0, else a copy of
// slot ICOPY starting a new free flight (stream 7).
void reinit_th(int J, double X, float SPEED, double T, float W, double Y, double Z, int ICOPY, int ITH);

// How the threaded push divides NELEC electrons among NTH slices: slice k
// takes slots first[k] .. first[k] + count[k] - 1 of the store; the shares
// of IPARTMAX (the window sizes) and IPINIT.
struct SliceShares {
  int first = 1, count = 0, partmax = 0, pinit = 0;
};
std::vector<SliceShares> slice_shares(int NELEC, int NTH, int IPARTMAX, int IPINIT);

}  // namespace duvo
