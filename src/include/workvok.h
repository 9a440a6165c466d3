// Global state blocks of the electron Monte Carlo: the members that the
// Boltzmann solver and the table-driven electron rates share with it (species
// constants, the electron-impact process tables and the energy grid), and the
// electron Monte Carlo slice of the shared work block.
//
// One plain struct per block, one global instance named after it, defined
// once (src/vok/state_blocks.cpp). Every member starts at zero; the set-ups
// write their values. The process tables are rebuilt by every user before its
// own run; the work slice is cleared by zeroglobal_vok before every use.
#pragma once

#include <complex>
#include <cstdint>

#include "common/farray.h"
#include "common/fstring.h"
#include "jexbig.h"

namespace duvo {

// Bins of the energy grid: IRANGEDIM ranges of at most IMAXBINS bins.
inline constexpr int NEBINDIM = IRANGEDIM * IMAXBINS;
// Entries of the grid arrays: the Boltzmann solver reads the two entries above
// its last bin (the distance to the next bin centre sets the top face).
inline constexpr int ITOTBINSDIMB = NEBINDIM + 2;
// Cells of the electron placement table.
inline constexpr int NPLACEDIM = IMESHRDIM * IMESHZDIM;
// Stored RF phases of the Monte Carlo field arrays, 0..IPHASEDIM.
inline constexpr int IPHASEDIM = ITDIM;

// integer scalars
struct Vokworkbi {
  std::int32_t NEBIN{};        // total number of energy bins, the sum of IBINS over the ranges
  std::int32_t NCHGSP{};       // number of species with a non-zero charge
  std::int32_t IDENSVAR{};     // 1 when the fluid kinetics supplies the densities (IKINETICS = 1, ITER > 1)
  std::int32_t IFREQ_BOLTZ{};  // Boltzmann solver: 0 static field, 1 field oscillating at FREQ_BOLTZ
  std::int32_t NSAMP{};        // electron samples since the last report
  std::int32_t NLOST{};        // electrons lost since the last report
  std::int32_t NPUSEDSV{};     // slots in use, saved after each advance step (kept)
  std::int32_t ISRCDONE{};     // 1 when the pusher has formed the electron-impact sources in this run
  std::int32_t NPROCNUL{};     // NPROC + 1, the null process
  std::int32_t NIONIZ{};       // ionisations since the last report
  std::int32_t NCALLS{};       // advance steps since the last report
  std::int32_t NSUMLIVE{};     // live counts summed over the advance steps since the last report
  std::int32_t NPLCELL{};      // cells of the placement table
  std::int32_t IBULK{};        // 1 while the bulk Monte Carlo runs
  std::int32_t IEBBULK{};      // 1 when beam heating of the bulk electrons is active
  std::int32_t IEBFLUX{};      // switch of the beam-electron wall-flux tallies
  std::int32_t IPCMCFLUX{};    // 1 when electron fluxes for the heavy-particle Monte Carlo are collected
  std::int32_t NSECDROP{};     // secondaries dropped in this run for want of a free slot
  std::int32_t NPROC{};        // number of electron-impact processes of the process tables
};
extern Vokworkbi vokworkbi;

// real scalars
struct Vokworkbr {
  FArray<float, 1, IREGIONDIM> XNGASMC{};  // gas density of each region, 9.654e18 PRES / TGAS (cm^-3)
  float TEBAR{};                           // electron temperature averaged over all electrons (eV)
  float FREQ_BOLTZ{};                      // Boltzmann solver: frequency of the oscillating field (1/s)
  float PIHALF{}, PI3HALF{}, PI5HALF{};    // pi/2, 3pi/2, 5pi/2
  float ELOSTSUM{};                        // squared speeds of the electrons lost since the last report
  float WLOSTSUM{};                        // companion sum of the lost electrons
  float HALFHEIGHT{};                      // HEIGHT / 2 (cm)
  float SUMW{};                            // weights summed over the samples since the last report
  float SUMV2{};                           // squared speeds summed over the samples since the last report
  float VGAS{};                            // speed of an electron of energy k TGAS (cm/s)
  float WEIGHT0{};                         // statistical weight of one initial electron
  float EGASV{};                           // VGAS squared
  float ELOSTAVE{};                        // mean energy of the lost electrons of the last report (eV)
  float TREPLAST{};                        // simulated time of the last report (s)
  float EINELMIN{};                        // lowest process threshold of at least 0.01 eV (1e30 when none)
  float VOLPLASMA{};                       // volume of the plasma cells (cm^3)
  float TSTOPRW{};                         // end of the window of periodic reports (s)
  float HALFDR{}, HALFDZ{};                // DR / 2, DZ / 2 (cm)
  float ECUTSEC{};                         // secondary-energy cut of the collision step
  float FREQFLD{};                         // frequency of the electromagnetic field, at least 1 Hz once set (Hz)
};
extern Vokworkbr vokworkbr;

// integer arrays: species constants, process descriptors, superelastic bookkeeping
struct Vokworkai {
  FArray<std::int32_t, 1, ISPECDIM> ICOLLSP{};  // electron-impact processes of each species
  FArray<std::int32_t, 1, IREACDIM> IKIND{};    // special law of the collision step (0 ordinary)
  FArray<std::int32_t, 1, IREACDIM> IONIZ{};    // > 0 ionisation, < 0 attachment, 0 neither
  FArray<std::int32_t, 1, IREACDIM> ISPTARG{};  // target species of each process
  FArray<std::int32_t, 1, IMAXBINS, 1, IRANGEDIM> IBINRG{};  // global number of bin b of range r
  FArray<std::int32_t, 1, IREACDIM> NPROD{};    // product species of each process
  FArray<std::int32_t, 1, IREACDIM> ISPCOL{};   // special number of each electron-impact process
  FArray<std::int32_t, 1, ISPECDIM> ICHGSP{};   // charge number of each species (-1 for "E")
  FArray<std::int32_t, 1, ISPECDIM> ISUPPART{};  // lower-state partner of an excited species
  FArray<std::int32_t, 1, ISPECDIM> ISUPER{};    // 1: the species is the excited state of a superelastic reaction
  FArray<std::int32_t, 1, ISPECDIM> ISUPREF{};   // special number of the forward inelastic reaction
  FArray<std::int32_t, 1, ISPECDIM> ISUPSPN{};   // special number of the superelastic reaction itself
  FArray<std::int32_t, 1, IMESHRDIM, 1, IMESHZDIM> ISHEATR{};  // radial sheath-heating flag of each cell
  FArray<std::int32_t, 1, IMESHRDIM, 1, IMESHZDIM> ISHEATZ{};  // axial sheath-heating flag of each cell
};
extern Vokworkai vokworkai;

// real arrays: process descriptors, species constants and the energy grid
struct Vokworkar1 {
  FArray<float, 1, IREACDIM> EBAR{};      // width of the secondary-energy law of each process (eV)
  FArray<float, 1, IREACDIM> ELOSS{};     // energy loss of each process (squared speed; <0 superelastic)
  FArray<float, 1, ISPECDIM> XFRACMC{};   // largest initial mole fraction of each species, normalised
  FArray<float, 0, ITOTBINSDIMB> ENBIN{};  // bin-centre energy (eV)
  FArray<float, 1, IREACDIM> XMASSP{};    // target mass of each process (amu)
  FArray<float, 1, IREACDIM, 1, NEBINDIM> ANISO{};  // scattering-law exponent of each process and bin
  FArray<float, 1, ITOTBINSDIMB> VBIN{};  // bin-centre speed (cm/s)
  FArray<float, 1, ISPECDIM> XMASSSP{};   // mass of each species (amu)
  FArray<float, 1, IREACDIM> DENMAX{};    // target density of each process (cm^-3)
  FArray<float, 1, ITOTBINSDIMB> DENBIN{};  // bin width (eV)
  FArray<float, 1, IREACDIM> EBION{};     // ionisation potential of each process (eV)
  FArray<float, 1, ITOTBINSDIMB> V2BIN{};  // bin-centre squared speed (cm^2/s^2)
  FArray<float, 1, IREACDIM> THRESH{};    // threshold of each process (eV; 0 elastic, <0 superelastic)
  FArray<float, 1, IRANGEDIM> ERANGEV{};  // upper edge of each energy range (squared speed)
  FArray<float, 1, IRANGEDIM> TAUMIN{};   // 1 / COLFRANGE of each range (s; 0 for a range without collisions)
  FArray<float, 1, IRANGEDIM> DVRANGE{};  // bin width of each range (squared speed)
  FArray<float, 0, IMESHZDIM> ZROW{};     // axial row centres (j - 0.5) DZ, ZROW(0) = 0
  FArray<float, 1, IREACDIM + 1, 1, NEBINDIM> CUMPROB{};  // cumulative collision probability of processes 1..m per bin
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> DRSTEP{};  // largest radial step of an electron in each cell (cm)
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> DZSTEP{};  // largest axial step of an electron in each cell (cm)
  FArray<float, 1, NPLACEDIM> PLCR{};     // radial centre of each placement cell (cm)
  FArray<float, 0, NPLACEDIM> PLCCUM{};   // cumulative launch probability, PLCCUM(NPLCELL) = 1
  FArray<float, 1, NPLACEDIM> PLCZ{};     // axial centre of each placement cell (cm)
  // relaxed, normalised energy distribution of each plasma cell, kept from
  // one iteration to the next
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM, 1, NEBINDIM> EEDFCELL{};
  // sum of the relaxed distributions over the beam-bulk average
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM, 1, NEBINDIM> EEDFSUM{};
  // running sum of the energy tallies over the iterations from IST_STORE on
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM, 1, NEBINDIM> EEDSTO{};
};
extern Vokworkar1 vokworkar1;

// The null-collision ceilings of the push at an electron's place and
// energy, built with the process tables (collision_ceilings): for each
// target species of the processes, its collision frequency per unit target
// density in every energy bin and the largest of it over runs of 2^l bins;
// for every mesh node, the largest density of each target over the node and
// its eight neighbours.
inline constexpr int ICEILLEVELS = 9;  // runs of 1 .. 2^8 bins: 2^9 > NEBINDIM
inline constexpr int ICEILCELLS = 16384;  // cells of squared speed of the bin lookup
struct VokCeilings {
  std::int32_t NTARG{};                        // target species of the processes
  FArray<std::int32_t, 1, ISPECDIM> ITARG{};   // their species slots
  // GMAX(n, t, l): the largest collision frequency per unit density of target
  // t over the bins n .. n + 2^l - 1 (cm^3/s)
  FArray<float, 1, NEBINDIM, 1, ISPECDIM, 0, ICEILLEVELS - 1> GMAX{};
  // DNODE(t, i, j): the largest density of target t over node (i, j) and its
  // eight neighbours (cm^-3)
  FArray<float, 1, ISPECDIM, 1, IMESHRDIM, 1, IMESHZDIM> DNODE{};
  // The energy bins by equal cells of squared speed from 0: the lowest and
  // the highest bin of the speeds of cell c (0..NCELLS - 1, the last cell
  // taking every speed above), cells DCELL wide (cm^2/s^2).
  FArray<std::int32_t, 0, ICEILCELLS - 1> BINLO{}, BINHI{};
  std::int32_t NCELLS{};
  float DCELL{};
};
extern VokCeilings vok_ceilings;

// real arrays of the process set-up
struct Vokworkar2 {
  FArray<float, 1, IREACDIM> ELFRAC{};  // energy-transfer fraction of an elastic collision
  FArray<float, 1, IRANGEDIM> ERANGEVLO{};  // lower edge of each energy range (squared speed)
  FArray<float, 1, IREACDIM> RATEAV{};      // rate coefficient of each process averaged over all electrons (cm^3/s)
  FArray<float, 1, IRANGEDIM> COLFRANGE{};  // largest total collision frequency of each range, capped (1/s)
};
extern Vokworkar2 vokworkar2;

// process titles
struct Vokworkchar1 {
  FArray<ProcessTitle, 1, IREACDIM> PTITLE{};
};
extern Vokworkchar1 vokworkchar1;

// product species names of each process
struct Vokworkchar2 {
  FArray<SpeciesName, 1, IREACDIM, 1, 3> PPROD{};
};
extern Vokworkchar2 vokworkchar2;

// double work row: the field set-up's row of 142 values; its first IREGIONDIM
// words serve the gas heating as the region weight sums.
struct Vokworkdp {
  FArray<double, 1, 142> DPROW{};
};
extern Vokworkdp vokworkdp;

// double words of the electron Monte Carlo
struct VokReal8 {
  FArray<double, 0, ITOTBINSDIMB> FBOLTZ{};  // distribution the Boltzmann solver works on (cm^-3 eV^-1)
  double FREQMAX{};                          // highest driving frequency of the run (Hz)
  double DTMC{};                             // time step of the pusher (s)
  double DTMINDP{};                          // DTMINABS as a double (s)
  double TENDCYC{};                          // this run's length truncated to whole RF periods (s)
  double TWOPIDP{};                          // 2 pi
  double FREQRF{};                           // copy of FREQ (Hz)
  double DTPHASE{};                          // time between stored RF phases (s)
};
extern VokReal8 vok_real8;

// Complex values of the electron Monte Carlo.
struct VokComplex {
  FArray<std::complex<float>, 0, IPHASEDIM> W2TRANS{};  // RF phase factors exp(-i 2 pi n / ITRF)
};
extern VokComplex vok_complex;

// On-the-fly tallies of the push, per node (radial index fastest), summed
// over the passes of one run and turned into rates by calc_source:
//   ONFLY(i, j, 1)      time-weighted electron number,
//   ONFLY(i, j, 2)      the same times the energy of the electron's bin (eV),
//   ONFLY(i, j, 3)      the same times its collision frequency (1/s),
//   ONFLY(i, j, 3 + r)  the same times its rate per target particle of
//                       reaction r (cm^3/s).
// The harmonics (complex, phase factor exp(-i h 2 pi FREQMAX t)) of the
// energy (ONFLYHE) and of the rates of the listed reactions (ONFLYHR), with
// the weight tally of the same electrons over the same runs (ONFLYHW).
// 64-bit sums: a node takes millions of deposits in a run. Sized by the
// on-the-fly and harmonic size switches; the option check refuses the
// options when they are off.
inline constexpr int ONFLYDIM = sized(ISIZEPARAM2, 3 + ISIFTRDIM);
inline constexpr int ONFLYHRDIM = sized(ISIZEPARAM3, ISIFTRDIM1);
inline constexpr int ONFLYHHDIM = sized(ISIZEPARAM3, NHARMONICDIM1);
struct Vokworkonfly {
  FArray<double, 1, IMESHRDIM, 1, IMESHZDIM, 1, ONFLYDIM> ONFLY{};
  FArray<std::complex<double>, 1, IMESHRDIM, 1, IMESHZDIM, 1, ONFLYHHDIM> ONFLYHE{};
  FArray<std::complex<double>, 1, IMESHRDIM, 1, IMESHZDIM, 1, ONFLYHRDIM, 1, ONFLYHHDIM> ONFLYHR{};
  FArray<double, 1, IMESHRDIM, 1, IMESHZDIM> ONFLYHW{};
};
extern Vokworkonfly vokworkonfly;

// Harmonic of the azimuthal electron current at FREQMAX, per node: the push
// tallies VELH (complex, cm/s times the squared tally weight) and VELNORM
// (its weights); calc_vel turns them into the current per electron that the
// inductive field solver reads, relaxed against VELHOLD of the last run.
struct VokCurrentHarmonic {
  FArray<std::complex<double>, 0, IMESHRDIM, 0, IMESHZDIM> VELH{};
  FArray<double, 0, IMESHRDIM, 0, IMESHZDIM> VELNORM{};
  FArray<std::complex<float>, 0, IMESHRDIM, 0, IMESHZDIM> VELHOLD{};  // kept from run to run
};
extern VokCurrentHarmonic vok_current_harmonic;

// Beam heating of the bulk electrons, per cell (double).
struct VokEbheat {
  FArray<double, 1, IMESHRDIM, 1, IMESHZDIM> EBHEAT{};     // heating tallied during the current run
  FArray<double, 1, IMESHRDIM, 1, IMESHZDIM> EBHEATSUM{};  // sum over the averaged iterations
  FArray<double, 1, IMESHRDIM, 1, IMESHZDIM> EBHEATAVE{};  // the value handed to the fluid side
};
extern VokEbheat vok_ebheat;

// What the push hands to the beam Monte Carlo: the energy-bin row of the
// beam's cutoff energy (set by the beam set-up) and the weight of the beam
// electrons absorbed at each node, thermalised in the plasma or collected at
// a wall (cleared and read by the beam Monte Carlo).
struct VokBeam {
  std::int32_t IEGCUT{};
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> SEBABS{};
  // Electron-induced secondary emission of the beam electrons that reach a
  // wall: the emitting model of each wall cell (0 none), its work function
  // (eV, the least impact energy that emits) and its constant yield, built
  // at the first beam run; the emitted flux through the radial and axial
  // faces of each wall cell (cm^-2 s^-1, positive towards smaller r or z),
  // cleared by every beam run and read by the next one's sources.
  FArray<std::int32_t, 1, IMESHRDIM, 1, IMESHZDIM> SECMATTYPE{};
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> WFCELL{};
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> GAMSECCELL{};
  FArray<double, 0, IMESHRDIM + 1, 0, IMESHZDIM + 1> EBFLUXR{};
  FArray<double, 0, IMESHRDIM + 1, 0, IMESHZDIM + 1> EBFLUXZ{};
  // Weight (electrons/s) of the primary beam electrons that ended in a wall
  // and that fell below the cutoff during the current beam run.
  double WWALLEB{};
  double WCUTEB{};
  // Energy (eV x electrons/s) that the beam run's electrons, primaries and
  // secondaries, carried into the walls and below the cutoff.
  double EWALLEB{};
  double ECUTEB{};
};
extern VokBeam vok_beam;

// The electron particle store: one record per slot p = 1..IPARTDIM, kept
// from one outer iteration to the next. Slots 1..NPUSED hold live electrons
// (IALIVE = 1) or free slots; the slots above NPUSED hold none.
struct VokStore {
  FArray<double, 1, 6, 1, IPARTDIM> PART{};   // x, vx, vy, vz, y, z (cm, cm/s); z axial
  FArray<double, 1, 2, 1, IPARTDIM> TCOLL{};  // time of the last collision, remaining free-flight depth
  FArray<double, 1, IPARTDIM> TPART{};        // the electron's own clock (s)
  FArray<float, 1, IPARTDIM> EPART{};         // squared speed (cm^2/s^2)
  FArray<float, 1, IPARTDIM> RPART{};         // radial coordinate (|x| in Cartesian geometry)
  FArray<float, 1, IPARTDIM> WPART{};         // weight relative to WEIGHT0
  FArray<std::int32_t, 1, IPARTDIM> IALIVE{};   // 1 live, 0 free
  FArray<std::int32_t, 1, IPARTDIM> IRANGEP{};  // energy range of EPART
  FArray<std::int32_t, 1, IPARTDIM> IEBIN{};    // energy bin (kept by the pusher)
  FArray<std::int32_t, 1, IPARTDIM> IBEAMP{};   // 1 beam or surface-emitted electron, 0 bulk
  FArray<std::int32_t, 1, IPARTDIM + 1> IFREE{};  // stack of free slots, top at NFREE
  std::int32_t NPUSED{};   // slots in use
  std::int32_t NLIVE{};    // live electrons (kept)
  std::int32_t NFREE{};    // entries on the free-slot stack
  std::int32_t NPART{};    // the pusher's working copy of NPUSED during a push
  double TAVG{};           // mean clock of the electrons kept by the last compaction (s)
  float WTAVG{};           // mean weight after the last compaction
  float VRMS{};            // weighted rms speed of the electrons kept by the last compaction (cm/s)
  // Two reserved values of the restart file's particle-count record: what
  // the run's last read of that record found (zero when nothing was read).
  FArray<float, 1, 2> RESTARTSPARE{};
};
extern VokStore vok_store;

// The electron Monte Carlo slice of the shared work block: valid during one
// run of its user only, cleared first by zeroglobal_vok.
struct WorkglobalVok {
  FArray<float, 1, IREACDIM, 1, NEBINDIM> XSEC{};  // cross section of each process in each bin (cm^2)
  FArray<float, 1, IREACDIM> XSECFAC{};            // collision multiplier of each process
  FArray<float, 1, IREACDIM> COLWT{};              // collision-frequency weight of each process
  FArray<std::int32_t, 1, ISIFTRDIM> IREACPROC{};  // process that carries each reaction
  // Per-cell arrays of the table-driven rates (electron energy equation).
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> CRP{};   // radial coupling towards i+1 (1/cm^2)
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> CRM{};   // radial coupling towards i-1 (1/cm^2)
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> CZP{};   // axial coupling (1/cm^2)
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> CZM{};
  FArray<double, 1, IMESHRDIM, 1, IMESHZDIM> TEOLD{};  // temperature at the last coefficient update
  FArray<double, 1, IMESHRDIM, 1, IMESHZDIM> TECHK{};  // temperature at the last convergence check
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> KAPR{};  // radial thermal conductivity
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> KAPZ{};  // axial thermal conductivity
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> AEP{};   // coefficient of the neighbour i+1
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> AEM{};   // coefficient of the neighbour i-1
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> ANP{};   // coefficient of the neighbour j+1
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> ANM{};   // coefficient of the neighbour j-1
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> APC{};   // diagonal coefficient
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> SETE{};  // net power source (W/cm^3)
  // Per-run arrays of the electron Monte Carlo.
  FArray<float, 1, IMUMAX_DIM> XMUEDGE{};       // edges of the direction-cosine bins
  FArray<float, 1, IMUMAX_DIM> XMU_AVE{};       // mid-points of the direction-cosine bins
  FArray<float, 0, IST_NUMTERMDIM, 1, IMUMAX_DIM> PLEG{};  // weighted Legendre values at the mid-points
  FArray<float, 1, IMUMAX_DIM + 2> XMUC{};      // edges of the coarse direction-cosine bins
  FArray<std::int32_t, 1, IMUMAX_DIM + 2> IMUMAP{};  // fine edge at which each coarse edge is reached
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> BTHV{};   // azimuthal multipole field at the nodes (gauss)
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> ENEMC{};  // electron density of each cell (cm^-3)
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> COLFMC{};  // collision frequency of each cell (1/s)
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> TEMC{};   // electron temperature of each cell (eV)
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> WTCELL{};  // total energy tally of each cell
  FArray<float, 1, NEBINDIM> FBIN{};                   // sqrt(ENBIN) DENBIN of each bin, floored
  FArray<std::int32_t, 1, IREACDIM> IPROCREAC{};  // reaction carried by each process
  FArray<std::int32_t, 1, ISIFTRDIM1> IREACFLY{};  // reaction number of each entry of the on-the-fly list
  // Heating tallies of the push on the nodes: the weight of the electrons
  // (STOCHCNT) and the sums of v.a of the inductive fields (STOCHSUM1) and of
  // all fields (STOCHSUM2), weighted alike (cm^2/s^3). 64-bit: a node takes
  // millions of deposits in an iteration, which 32-bit sums would lose.
  FArray<double, 0, IMESHRDIM, 0, IMESHZDIM> STOCHCNT{};
  FArray<double, 0, IMESHRDIM, 0, IMESHZDIM> STOCHSUM1{};
  FArray<double, 0, IMESHRDIM, 0, IMESHZDIM> STOCHSUM2{};
};
extern WorkglobalVok workglobal_vok;

// The large per-cell arrays of the same slice, cleared by zeroglobal_vok over
// the mesh, bins, reactions and phases in use only.
struct WorkglobalVokCells {
  FArray<double, 1, IMESHRDIM, 1, IMESHZDIM, 0, IPHASEDIM> ERC{};  // radial field at the radial mid-points per phase
  FArray<double, 1, IMESHRDIM, 1, IMESHZDIM, 0, IPHASEDIM> EZC{};  // axial field at the axial mid-points per phase
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM, 0, IPHASEDIM> BTHC{};  // full-wave azimuthal RF B per phase (gauss)
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM, 1, NEBINDIM> EEDMC{};  // per-cell energy tally
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM, 1, ISIFTRDIM> RATEMC{};  // rate of each reaction per cell in this run
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM, 0, NEBINDIM> CUMEDF{};  // cumulative energy distribution of each cell
  FArray<std::int32_t, 1, IMESHRDIM, 1, IMESHZDIM, 1, NEEDIM> IEEBIN{};  // energy bin of each quantile level
  // CUMEDF with the bins of a cell side by side (bin fastest), written with
  // it: the partner search of the collisions among the electrons reads a
  // cell's bins from one or two cache lines instead of one page a bin.
  FArray<float, 0, NEBINDIM, 1, IMESHRDIM, 1, IMESHZDIM> CUMEDFCELL{};
};
extern WorkglobalVokCells workglobal_vok_cells;

// The optional distribution tallies of the electron Monte Carlo, by node
// (1..IRBINS, 1..IZBINS) and energy bin, sized for the run by its set-up
// (empty while their options are off): the complex harmonics of the energy
// tally at the harmonics IST_EDFHARM of the highest driving frequency, and
// the Legendre moments, orders 1..IST_NUMTERM, of the cosines of the
// electron velocity to the axis (direction 1), to the azimuth (2) and to the
// radius (3). HARMSTO and ANGSTO are their running sums over the iterations
// from IST_STORE on (kept from one run to the next); EDFAMP and EDFPHA the
// amplitude and phase (0..2 pi) of the normalised harmonics of the last
// iteration.
struct VokDistributions {
  FDynArray<std::complex<float>, 4> HARMC;    // (i, j, bin, harmonic)
  FDynArray<std::complex<float>, 4> HARMSTO;
  FDynArray<float, 5> ANGC;                   // (i, j, bin, order, direction)
  FDynArray<float, 5> ANGSTO;
  FDynArray<float, 4> EDFAMP;                 // (i, j, bin, harmonic)
  FDynArray<float, 4> EDFPHA;
};
extern VokDistributions vok_distributions;

// The photon beam's figures of its last photon species run (for the report
// and the tests): table row, emitting faces, pusher calls, photon rate and
// pulse factor, the rate of each power column, and the weight (photons/s)
// launched, absorbed in flight, ended in a wall or below the weight floor,
// and still in flight after the loop.
struct PhotonRun {
  std::int32_t row{};
  std::int32_t faces{};
  std::int32_t pushes{};
  float PHOTRATE{};
  float PULSEFAC{};
  FArray<float, 1, 4> HVBCUR{};
  double launched{}, absorbed{}, ended{}, alive{};
};

// Values the photon beam keeps from one call to the next within a run: the
// waveform interval used last, the face and in-plane speed of the last photon
// launched, the notices already given, and the last photon run.
struct VokPhotonSaved {
  std::int32_t II{};
  std::int32_t ICELL{};
  double VRHV{};
  bool no_face_said{};
  bool no_photons_said{};
  bool overrun_said{};
  PhotonRun run{};
};
extern VokPhotonSaved vok_photon_saved;

// The electron Monte Carlo's results per cell that the rest of the run reads:
// the collisionless and the total heating power per electron (W; the RF field
// solve reads the first), the unsmoothed copy of its electron temperature
// kept for output and the restart (eV), and of the beam Monte Carlo the rate
// of each reaction relaxed across iterations, the slow electrons its
// electrons leave below the cutoff, and the fluid side's copy of the rates,
// smoothed with the kinetics on (cm^-3 s^-1); the phases (angle of the
// amplitude plus pi, 0..2 pi) of the on-the-fly harmonics of each listed
// reaction's source, per cell, list slot and harmonic, and of the electron
// temperature per cell and harmonic. Defined with the shared blocks:
// the field solve, below this module, reads it.
struct VokCellResults {
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> STOCHHT{};   // collisionless heating power per electron
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> STOCHTOT{};  // total heating power per electron with bias
  FArray<double, 1, IMESHRDIM, 1, IMESHZDIM> TEFL2{};
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM, 1, ISIFTRDIM> RATEEB{};
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> EBSRC{};
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM, 1, ISIFTRDIM> EBRATE{};
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM, 1, NHARDIM, 1, NHARDIM> HARMPHA{};
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM, 1, NHARDIM> TEHARMPHA{};
  // Results handed to the fluid model, relaxed from one outer iteration to
  // the next (the restart carries them): the electron temperature (eV) and
  // collision frequency (1/s) of each cell, and the rate of each reaction per
  // cell, the electron density times the rate coefficient (1/s) when
  // ISOURCE = 1, else the rate coefficient (cm^3/s).
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> TEMCREL{};
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> COLFMCREL{};
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM, 1, ISIFTRDIM> RATEMCREL{};
  // Complex amplitudes of the on-the-fly harmonics (the mean of the quantity
  // times exp(-i h 2 pi f t) over the run, i.e. half the amplitude of its
  // harmonic h) of the source of each listed reaction, per cell, list slot
  // and harmonic, and of the electron temperature per cell and harmonic;
  // relaxed from run to run.
  FArray<std::complex<float>, 1, IMESHRDIM, 1, IMESHZDIM, 1, NHARDIM, 1, NHARDIM> HARMSRC{};
  FArray<std::complex<float>, 1, IMESHRDIM, 1, IMESHZDIM, 1, NHARDIM> TEHARM{};
};
extern VokCellResults vok_cell_results;

// The electron temperature of every node (eV), with the ring of nodes around
// the mesh, as the electron model of the run leaves it: the Monte Carlo's
// relaxed cell temperatures (copyback), the Boltzmann tables' local field or
// electron energy equation, or the fluid step's electron energy equation;
// the restart file carries it (vok_restart_views()). The Boltzmann solver and
// the fluid step write it through electron_temperature_field(). Defined with
// the shared blocks: the field solves and the circuit, below this module,
// read it.
struct VokElectronTemperature {
  FArray<double, 0, IMESHRDIM + 1, 0, IMESHZDIM + 1> TEFL{};
};
extern VokElectronTemperature vok_electron_temperature;

// The electron results of the electron modules (the electron Monte Carlo or
// the Boltzmann tables, whichever runs) that the fluid model takes: RATEEI,
// the electron-impact rate of each reaction per cell (the electron density
// times the rate coefficient, 1/s, when ISOURCE = 1, else the rate
// coefficient, cm^3/s); ELHEAT, the elastic gas-heating coefficient per
// species and region (cm^3/s); RATEE, the electron-impact frequency of every
// reaction whose rate the electron modules give, at each node (1/s), handed
// over from RATEEI or written by the rate-table step of the fluid electron
// energy equation through electron_impact_frequencies().
struct VokElectronRates {
  FArray<float, 0, IMESHRDIM + 1, 0, IMESHZDIM + 1, 1, ISIFTRDIM> RATEE{};
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM, 1, ISIFTRDIM> RATEEI{};
  FArray<float, 1, ISPECDIM, 1, IREGIONDIM> ELHEAT{};
};
extern VokElectronRates vok_electron_rates;

}  // namespace duvo

