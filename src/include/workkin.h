// Global state blocks of the kinetics module: flags, counters, index tables
// and lists (workkini1), a few 32-bit scalars (workkin1), the 32-bit set-up
// and transport arrays (workkin2), the 64-bit mole fractions, flow-region
// feeds, mesh factors and rf-window averages (workkind1; the species
// densities are chem's, workchemd3), the 64-bit time, bias and electrode bookkeeping (workkind3),
// the character tables (workkinc1, workkinc2) and the kinetics' own random
// streams (workranpcmc). The potential-solve block workkind2 and the shared
// work block workglobal are declared in potential_arrays.h.
//
// One plain struct per block and one global instance named after it, defined
// once (src/kin/state_blocks.cpp). Every member starts at zero (strings at
// zero bytes); the set-up (valint) and the per-iteration driver (kinetics)
// write their values.
//
// Shapes: the kinetics' cells are the vertices of the mesh file, (i, j) with
// i the radial index 1..IRBINS and j the axial index 1..IZBINS; "node"
// arrays are NodeArray (0:76, 0:66), "potential" arrays PotentialArray
// (0:81, -5:71), "cell planes" (0:75, 0:65).
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "common/fstring.h"
#include "jexa.h"
#include "jexbig.h"
#include "workjex_limits.h"

namespace duvo {

// Entries of the transport-data tables (pairs and species of transport.dat).
inline constexpr int ITRANSDIM = 500;
// Corner cells of the plasma boundary.
inline constexpr int IKINCORNERDIM = 140;
// Custom electrode waveforms and their points.
inline constexpr int ICUSTOMDIM = 4;
inline constexpr int IWAVEPTSDIM = 10;
// Gas nozzles and pump ports.
inline constexpr int INOZZLEDIM = 5;

template <class T>
using CellPlane = FArray<T, 0, IMESHRDIM, 0, IMESHZDIM>;  // (0:75, 0:65)
template <class T>
using FaceArray = FArray<T, 0, IMESHRDIM + IHIGHF, ILOWF, IMESHZDIM + IHIGHF>;  // (0:80, -5:70), 81 per row

// kinetics integers: flags, counters, index tables and lists
struct Workkini1 {

  // --- Species (set-up) ---
  std::int32_t INEGREF{};    // reference negative species: the last negative one not named "E", else IESPEC
  std::int32_t NNEGSPEC{};   // negative species including "E"
  std::int32_t IAMBISPEC{};  // first positive species: the reference ion of the ambipolar model
  std::int32_t IMSPEC{};     // species named "M" (0: none)
  std::int32_t NNEGPART{};   // negative ions paired with a neutral partner
  FArray<std::int32_t, 1, ISPECDIM> INEGPART{};   // neutral partner of each negative ion
  FArray<std::int32_t, 1, ISIFTRDIM> IRTYPE{};    // reaction flag: 0, or the sign of the reaction type
  FArray<std::int32_t, 1, ISPECDIM> ITEMPFLAG{};  // 1 in the temperature averages, 0 listed in CNOTEMP, -1 electrons
  FArray<std::int32_t, 1, ISPECDIM> IACCELFLAG{};  // 1: density accelerated
  FArray<std::int32_t, 1, ISPECDIM> IVISCFLAG{};   // 1: used in the viscosity

  // --- Plasma-chemistry Monte Carlo links ---
  FArray<std::int32_t, 1, IPCMCDIM> IPCMCFLAG{};     // companion flag of each Monte Carlo species
  FArray<std::int32_t, 1, ISPECDIM> IPLASPCMC{};     // Monte Carlo species of each plasma species

  // --- Mesh flags and stencils ---
  PotentialArray<std::int32_t> ISOLID{};      // 1 in material cells and outside the plasma zone, 0 in plasma
  PotentialArray<std::int32_t> NPLASNEIGH{};  // plasma cells of the 3 x 3 block, at least 1
  NodeArray<std::int32_t> IFACER{};           // 1 when cell (i, j) or (i+1, j) is plasma
  NodeArray<std::int32_t> IFACEZ{};           // 1 when cell (i, j) or (i, j+1) is plasma
  std::int32_t NKINCORNER{};                  // plasma corner cells (convex and concave)
  FArray<std::int32_t, 1, IKINCORNERDIM> IKINCORNER{};
  FArray<std::int32_t, 1, IKINCORNERDIM> JKINCORNER{};
  PotentialArray<std::int32_t> IPOTNODE{};    // plasma mask: 1 unless the cell is a metal or coil
  PotentialArray<std::int32_t> IHOLDNODE{};   // its complement, 1 - IPOTNODE
  PotentialArray<std::int32_t> IMATCELL{};    // material index of each cell (0: none)
  // Boundary face list: the first cell (ICOPY(1..2, n)) takes the electron
  // temperature and collision frequency of the second (ICOPY(3..4, n)).
  std::int32_t NCOPY{};
  FArray<std::int32_t, 1, 4, 1, IPATHDIM> ICOPY{};

  // --- Materials: electrodes, coils, dielectrics, walls ---
  FArray<std::int32_t, 1, IMATERIALDIM> IMETMAT{};   // material index of each CMETAL entry (0: not in the mesh)
  FArray<std::int32_t, 1, IMATERIALDIM> ICOILMAT{};  // material index of each CCOIL entry
  FArray<std::int32_t, 1, IMATERIALDIM> IDIEMAT{};   // material index of each CDIE entry
  FArray<std::int32_t, 1, IMATERIALDIM> IDIEFLAG{};  // 1 for a dielectric material
  FArray<std::int32_t, 1, IMATERIALDIM> ISLIPMAT{};  // slip wall (set only when ISLIP > 0)
  FArray<std::int32_t, 1, IMATERIALDIM> IWALLMAT{};  // wall with boundary paths that is not a pump port
  FArray<std::int32_t, 1, 16> IWAVE{};               // custom waveform of each metal entry, |ICUSTOM|
  std::int32_t NCUSTOM{};                             // metals with ICUSTOM non-zero
  std::int32_t NCUSTNEG{};                            // metals with ICUSTOM negative
  FArray<std::int32_t, 1, ICUSTOMDIM> NWAVEPTS{};     // points of custom waveforms 1 to 4
  // Secondary emission: species of each CSPECSEC_NEUT entry, material of each
  // CSECONDARY entry, the species flag.
  FArray<std::int32_t, 1, 125> ISECNEUT{};
  FArray<std::int32_t, 1, IMATERIALDIM> IMATSEC{};
  FArray<std::int32_t, 1, ISPECDIM> ISECNEUTFLAG{};

  // --- Bias numbering: unbiased electrodes, bordering faces and points ---
  std::int32_t NUNBIAS{};                           // metal entries with IBIAS = 0 and IETRODEM < 0
  FArray<std::int32_t, 1, 16> IUNBIAS{};
  FArray<std::int32_t, 1, 16> IBIASMATK{};          // material index of the metal carrying bias b
  FArray<std::int32_t, 1, 4, 1, IMATERIALDIM> NBIASLOCS{};  // faces of material m on side d
  FArray<std::int32_t, 1, 2, 1, IPATHDIM, 1, 4, 1, IMATERIALDIM> IBIASLOCS{};
  std::int32_t NMETPTS{};                           // bounding metal points (i, j, material index)
  FArray<std::int32_t, 1, 3, 1, IPATHDIM> IMETPTS{};
  std::int32_t NDIELPTS{};                          // bounding dielectric points (i, j, material index)
  FArray<std::int32_t, 1, 3, 1, IPATHDIM> IDIELPTS{};

  // --- Flow: pumps, nozzles, flow regions ---
  std::int32_t NPUMPMAT{};                           // pump-port materials
  FArray<std::int32_t, 1, IMATERIALDIM> IPUMPMAT{};
  FArray<std::int32_t, 1, IMATERIALDIM> ISPUMP{};    // 1 for a pump-port material
  FArray<std::int32_t, 1, IMATERIALDIM> INLETMAT{};  // 1 for a nozzle material
  FArray<std::int32_t, 1, ISPECDIM> IFLOWSPEC{};     // 1 for a species fed by a nozzle
  FArray<std::int32_t, 1, INOZZLEDIM> INOZREG{};     // flow region of each nozzle (0: none found)
  FArray<std::int32_t, 1, IMESHRDIM, 1, IMESHZDIM> IFLOWREGR{};  // flow region of the radial face of each cell
  FArray<std::int32_t, 1, IMESHRDIM, 1, IMESHZDIM> IFLOWREGZ{};  // and of the axial face

  // --- Initial densities: plasma runs per row and per column ---
  FArray<std::int32_t, 0, IMESHZDIM + 1> IPLFIRST{};  // first plasma column of row j
  FArray<std::int32_t, 0, IMESHZDIM + 1> IPLLAST{};   // first non-plasma column after it
  FArray<std::int32_t, 0, IMESHRDIM + 1> JPLFIRST{};  // first plasma row of column i
  FArray<std::int32_t, 0, IMESHRDIM + 1> JPLLAST{};   // first non-plasma row after it

  // --- Temperatures ---
  PotentialArray<std::int32_t> IMATSOLVE{};  // 0 in cells of a material whose temperature is held (CTMAT)
  PotentialArray<std::int32_t> ISOLIDT{};    // copy of ISOLID for the material-temperature model

  // --- Transport data, sputtering, dust ---
  std::int32_t NTRPAIR{};  // entries of the pair table of transport.dat
  std::int32_t NTRSPEC{};  // entries of the species table
  FArray<std::int32_t, 1, ISPUTSPECDIM> ISPUTIDX{};  // species of each sputter entry
  FArray<std::int32_t, 1, ISPUTSPECDIM> ISPUTMATK{};  // material index of its target
  FArray<std::int32_t, 1, ISPUTSPECDIM> NSPUTLOC{};   // its locations
  FArray<std::int32_t, 1, ISPUTLOCSDIM, 1, ISPUTSPECDIM> LOCDIR{};  // direction code 1..8
  FArray<std::int32_t, 1, ISPUTLOCSDIM, 1, ISPUTSPECDIM> LOCI{};    // face (i, j)
  FArray<std::int32_t, 1, ISPUTLOCSDIM, 1, ISPUTSPECDIM> LOCJ{};
  FArray<std::int32_t, 0, IMESHRDIM, 0, IMESHZDIM, 1, ISPUTSPECDIM> ISPUTLOCMAP{};  // location number of each cell
  FArray<std::int32_t, 1, ISPECDIM> ISPUTSPECFLAG{};  // species named in CSPUTSPEC
  std::int32_t IDUSTRXE{};                             // electron-dust reaction (0: none)
  std::int32_t NDUSTRX{};                              // ion-dust reactions: (ion, reaction)
  FArray<std::int32_t, 1, 2, 1, ISIFTRDIM> IDUSTRX{};

  // --- Per-iteration switches and counters of the fluid step ---
  std::int32_t IDEBUG{};       // debug switch, cleared by every kinetics call
  std::int32_t IAMBI_ON{};
  std::int32_t ICROSS_ON{};
  std::int32_t ICROSS_MAX_ON{};
  std::int32_t ITAVEK_ACT{};
  std::int32_t IEIMPLICIT_ON{};
  std::int32_t IPOISSON_SPARSE_ON{};
  std::int32_t IMAXWELL_ON{};
  std::int32_t IEMOM_ON{};
  std::int32_t IDTS_ON{};
  std::int32_t IIVOK_ON{};

  // --- Set-up results read by the neutral update and the temperature
  // equations (written by the kinetics set-up: valint, set_stencil; declared
  // here by the temperature equations until the set-up fills them) ---
  FArray<std::int32_t, 1, ISPECDIM> ITEMPEQ{};  // 1: the species carries its own temperature equation
  FArray<std::int32_t, 0, IMESHRDIM + 6, 0, IMESHZDIM + 11> IMETALC{};  // 1 at nodes of metal material
  // --- end of the set-up results ---
};
extern Workkini1 workkini1;

// kinetics 32-bit scalars
struct Workkin1 {
  float DRUNIF{};  // radial and axial cell size (cm)
  float DZUNIF{};
  float VOLPLASMA{};  // total plasma volume (cm^3)
  FArray<float, 1, INOZZLEDIM> FLUXIN{};  // feed flux of each nozzle (cm^-2 s^-1)
  float SCCMTOT{};   // total feed (sccm)
};
extern Workkin1 workkin1;

// kinetics 32-bit arrays
struct Workkin2 {
  FArray<float, 1, IREGIONDIM> DENGASREG{};  // gas density of each region, 9.654e18 PRES/TGAS (cm^-3)
  FArray<float, 1, IREGIONDIM> VOL1{};       // plasma volume of each region (cm^3, at least 1e-10)
  FArray<float, 1, IREGIONDIM> INV1INIT{};   // neutral inventory of each region at set-up
  FArray<float, 1, IREGIONDIM> INV0{};       // neutral inventory of each flow region at set-up
  FArray<float, 1, IREGIONDIM> VOL2{};       // plasma volume of each flow region (cm^3)
  FArray<float, 1, ISPECDIM, 1, INOZZLEDIM> FLOWFRAC{};  // fraction of species k in nozzle n
  // Radial divergence factors of column i: cell (radii i to i+1) outer and
  // inner, and of the dual cell around radius i outer and inner (1/cm).
  FArray<float, 0, IMESHRDIM + 1> RFACP{};
  FArray<float, 0, IMESHRDIM + 1> RFACM{};
  FArray<float, 0, IMESHRDIM + 1> RFFACP{};
  FArray<float, 0, IMESHRDIM + 1> RFFACM{};
  SpeciesNodeArray<float> INFLUXR{};  // signed feed flux of species k through radial boundary faces
  SpeciesNodeArray<float> INFLUXZ{};  // and axial ones (cm^-2 s^-1)
  NodeArray<float> PUMPFLUXR{};       // signed pumping flux of the radial and axial pump faces
  NodeArray<float> PUMPFLUXZ{};
  NodeArray<float> PUMPAREAR{};       // their areas (cm^2)
  NodeArray<float> PUMPAREAZ{};
  NodeArray<float> FLOWFACER{};       // 1 on the radial faces of the nozzles and pump ports, else 0
  NodeArray<float> FLOWFACEZ{};       // and on their axial faces
  FaceArray<float> SIGR{};            // conductivity / 8.85e-14 of each radial and axial link (1/s)
  FaceArray<float> SIGZ{};
  FaceArray<float> KCELLMAT{};        // thermal conductivity of the material cells
  FaceArray<float> GAMSECI{};         // secondary emission of each cell under ions (0.5 GAMMASEC)
  FaceArray<float> GAMSECN{};         // under neutrals (0.5 GAMMASEC_NEUT)
  FaceArray<float> GAMSECP{};         // under photons (GAMMASEC_PHOT)
  FArray<float, 1, ISPECDIM> LJDIAM{};  // collision diameter (angstrom)
  FArray<float, 1, ISPECDIM> GAMSP{};   // ratio of specific heats of the species table
  FArray<float, 1, ISPECDIM> ACCOEF{};  // accommodation coefficient
  FArray<float, 1, ITRANSDIM, 1, 3> TRPAIRVAL{};  // the three values of each pair record of transport.dat
  FArray<float, 1, ITRANSDIM, 1, 2> TRSPECVAL{};  // the two values of each species record
  FArray<float, 1, ISPECDIM> PUMPFRAC{};                // pumping-speed fraction
  FArray<float, 1, ISPUTLOCSDIM, 1, ISPUTSPECDIM> LOCAREA{};  // area of each sputter location (cm^2)
  FArray<float, 1, ISPECDIM> EIONPOT{};                 // ionisation potential (eV)
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> RATEWORK{};  // cleared at set-up for the rate and yield routines
};
extern Workkin2 workkin2;

// kinetics 64-bit mole fractions, feeds, mesh factors and rf-window averages
struct Workkind1 {
  FArray<double, 1, ISPECDIM, 1, IREGIONDIM> XMOLEREG{};  // initial mole fraction of species s in region r
  FArray<double, 1, IREGIONDIM> REGFLOW{};     // feed mass rate of each flow region (amu/s)
  MeshArray<double> DENDUST{};                 // dust density of the dust model
  // Face area over node volume of the four faces of a node (1/cm), and face
  // area over (node volume times node spacing) (1/cm^2) with their sum.
  PotentialArray<double> DIVW_IP{}, DIVW_IM{}, DIVW_JP{}, DIVW_JM{};
  PotentialArray<double> CONDW_IP{}, CONDW_IM{}, CONDW_JP{}, CONDW_JM{}, CONDW_C{};

  // --- Averages of the rf window of a fluid call (time integrals during the
  // --- call, averages after it; written by the fluid module) ---
  SpeciesNodeArray<double> SRCAVE{};  // net volume source of each species (cm^-3 s^-1)
  FArray<double, 0, IMESHRDIM, 1, IMESHZDIM, 1, ISIFTRDIM> RATEAVE{};  // rate of each reaction (cm^-3 s^-1)
  // Electron collision frequency summed over the averaging window of a fluid
  // call, its average after the call (written by the fluid averages) (1/s).
  NodeArray<double> COLFEAVE{};
};
extern Workkind1 workkind1;

// kinetics 64-bit time, bias, electrode and temperature bookkeeping
struct Workkind3 {
  FArray<double, 1, IMATERIALDIM> TEMPMATL{};  // temperature of each material (K)
  double TNOPLASMA{};                          // time spent in neutral-only iterations (s)
  double TGUESSKIN{};                          // TGUESS in force
  FArray<double, 1, IREGIONDIM> TGASKIN{};     // gas temperature of each region (K)
  FArray<double, 1, IREGIONDIM> TIONKIN{};     // ion to gas temperature ratio of each region
  double TWAVESCALE{};                         // time scale of the last custom waveform built
  double TWAVEDIRECT{};                        // 1 when the waveform times were given in seconds

  // --- Fluid time loop (coeffsa and its step control, acceleration and
  // --- averages; written by the fluid module). Times in seconds. ---
  double TCALL{};      // fluid time elapsed in the current call
  double DTSTEP{};     // length of the current fluid step
  double DTRFMAX{};    // largest step allowed by the rf periods (1e10 without rf)
  double DTFLOOR{};    // smallest step: min(DTKINMIN, DTRFMAX)
  double DTPRINT{};    // interval of the history records
  double DTDIAG{};     // interval of the diagnostic samples
  double TBIASAVE{};   // time within the call from which bias power is averaged
  double DTNEUT{};     // step handed to the neutral updates (sum of fluid steps since the last one)
  double TACCEL{};     // time since the start of the acceleration cycle
  double TACCELTOT{};  // time since the start of the call while acceleration is on
  double TAVESUM{};    // time spent in the averaging window of the call
  double TPOWSUM{};    // time spent in the power window of the call
  double TENDLOOP{};   // end time of the step loop (DTKIN)
  double TPRINTCLOCK{};  // time since the last history record
  double TDIAGCLOCK{};   // time since the last diagnostic sample
  double EPS0KIN{};    // permittivity of free space (F/cm)
  double DTDIEL{};     // dielectric relaxation limit of the last step choice
  double DTCOUR{};     // Courant limit of the last step choice
  double DTLIM{};      // combined limit of the last step choice
  double DTKINSAVE{};  // DTKIN and TGUESSKIN of the options, kept over the first iteration
  double TGUESSSAVE{};
  double PELAST{};     // electron heating power of the last history record (W)
  FArray<double, 1, ITDIM> TREC{};            // field-record times (ITRF + 2 entries)
  FArray<double, 1, IFRAMESDIM + 2> TFRAME{};  // movie frame times
  FArray<double, 1, ISPECDIM> DENMAXINIT{};   // largest initial density of each species
  FArray<double, 1, ISPECDIM> DAVGSUM{};      // volume-averaged density of the history record
  // Regional mean densities of the acceleration (region, species), their
  // values at the start of the cycle and their rate of change.
  FArray<double, 1, IREGIONDIM, 1, ISPECDIM> DREG{};
  FArray<double, 1, IREGIONDIM, 1, ISPECDIM> DREGOLD{};
  FArray<double, 1, IREGIONDIM, 1, ISPECDIM> DREGSLOPE{};
  FArray<double, 1, IMATERIALDIM> IMAT{};     // current into each material (A)
  // --- Heavy-species transport coefficients (TCELLMAT written by the
  // --- material-temperature solve; XMOLFR by calc_xmolef) ---
  PotentialArray<double> TCELLMAT{};        // temperature of each mesh cell's material (K)
  FArray<double, 1, ISPECDIM> XMOLFR{};     // global mole fraction of each species
  // --- end of the heavy-species transport coefficients ---
  // --- Neutral update (written by nupdate) ---
  double TAUPUMPNEW{};  // pumping time constant requested by the last neutral step (s)
  // --- end of the neutral update ---
  // --- Electron momentum equation with a static magnetic field (written by
  // --- the momentum set-up; carried from step to step) ---
  NodeArray<double> GTHETA{};      // azimuthal electron flux (cm^-2 s^-1)
  NodeArray<double> GTHETA_OLD{};  // and its value at the previous step
  // --- end of the electron momentum equation ---

  // --- Electrode bookkeeping (the window starts written by the fluid time
  // --- loop; what bc accumulates is chem's, workchemd1) ---
  double TCOILSTART{};  // start of the coil energy window within the call (s); the metals' is TBIASAVE
  // --- end of the fluid clock and electrode bookkeeping ---

  // --- Electrode samples of the last rf period of a fluid call, per field-
  // --- record slot (written by the fluid averages): the time of the slot,
  // --- and per coil the electrode current and applied voltage (s, A, V) ---
  FArray<double, 1, ITDIM> TPHASECOIL{};
  FArray<double, 1, 16, 1, ITDIM> ICOILPHASE{};
  FArray<double, 1, 16, 1, ITDIM> VCOILPHASE{};
  // Displacement current of each coil: the time integral of its square over
  // the last rf period, its amplitude after the call.
  FArray<float, 1, 16> COILDISPAVE{};
  // --- end of the electrode samples ---
};
extern Workkind3 workkind3;

// transport-data names (transport.dat)
struct Workkinc1 {
  FArray<SpeciesName, 1, ITRANSDIM> CTRPAIR1{};  // first and second name of each pair record
  FArray<SpeciesName, 1, ITRANSDIM> CTRPAIR2{};
  FArray<SpeciesName, 1, ITRANSDIM> CTRSPEC{};   // name of each species record
};
extern Workkinc1 workkinc1;

// nozzle material codes
struct Workkinc2 {
  FArray<FString<1>, 1, ISPECDIM, 1, INOZZLEDIM> FLOWMAT{};  // nozzle material code of species k, nozzle n
};
extern Workkinc2 workkinc2;

// The kinetics' own random streams 0..1000 (heavy-particle kinematics): the
// state X, the seed base XBASE, the half modulus G (0 until first use), the
// radix M, the multiplier A, the increment C, the complement MC = 2G - C, the
// last doubling product T, the draw count N and the 64-bit scale S = 0.5/G.
struct Workranpcmc {
  FArray<std::int32_t, 0, 1000> X{}, XBASE{}, G{}, M{}, A{}, C{}, MC{}, T{}, N{};
  FArray<double, 0, 1000> S{};
};
extern Workranpcmc workranpcmc;

// ===========================================================================
// Fluid and electrode fields read or written by the electrode circuit model:
// the species fluxes the fluid module writes (the DC bias the circuit model
// hands to the bias routine is its own, workcsd2); the electron temperature
// TEFL is in the electron modules' block vok_electron_temperature (workvok.h),
// the collision frequency COLFREQ in the field solve's worktarselr1
// (worktarsel.h).
struct Workfluidcircuit {
  // Species fluxes (cm^-2 s^-1) across the radial face (i+1/2, j) and the
  // axial face (i, j+1/2), positive toward the larger index; (0:76, 0:66)
  // per species.
  SpeciesNodeArray<double> FLUXR{};
  SpeciesNodeArray<double> FLUXZ{};
};
extern Workfluidcircuit workfluidcircuit;
// ===========================================================================

// The region and ion of the current mobility evaluation (xmobisub): word 1
// the region IR, word 2 the ion species IS; read by callions. IFOUND is 1
// when a table or transport-data entry gave the current ion-gas pair's
// mobility.
struct RegionNumber {
  std::int32_t IR{};
  std::int32_t IS{};
  std::int32_t IFOUND{};
};
extern RegionNumber region_number;

// Total pressure n T of each node (cm^-3 K), summed in single precision, the
// partial pressures n T at the current and the previous densities (cm^-3 K)
// and the total density (cm^-3) (written by compute_pressure).
struct Workkinpres {
  FArray<float, 0, IMESHRDIM + 6, 0, IMESHZDIM + 11> PTOT{};
  FArray<double, 0, IMESHRDIM + 6, 0, IMESHZDIM + 11, 1, ISPECDIM> PSPEC{};
  FArray<double, 0, IMESHRDIM + 6, 0, IMESHZDIM + 11, 1, ISPECDIM> PSPECPREV{};
  FArray<double, 0, IMESHRDIM + 6, 0, IMESHZDIM + 11> DENTOT{};
};
extern Workkinpres workkinpres;

// ===========================================================================
// Conductivity of the microwave tensor solver, read by the conductivity
// (written by the microwave field solver).
struct Workkinelec {
  FArray<float, 0, IMESHRDIM + IHIGHF, ILOWF, IMESHZDIM + IHIGHF> SIGMAMW{};  // tensor-solver conductivity (S/cm)
};
extern Workkinelec workkinelec;

// ===========================================================================

// Equilibrium factors of the mechanism: the reactions that carry one, their
// coefficients and the integer density exponent. The mechanism file has no
// field for them yet, so the list stays empty until the reader fills it.
struct Workkineq {
  std::int32_t NEQREAC{};
  FArray<std::int32_t, 1, ISIFTRDIM> IEQREAC{};
  FArray<double, 1, ISIFTRDIM> RKQ0{};
  FArray<double, 1, ISIFTRDIM> RKQ1{};
  FArray<double, 1, ISIFTRDIM> RKQ2{};
  FArray<std::int32_t, 1, ISIFTRDIM> IEQDN{};
};
extern Workkineq workkineq;
// ===========================================================================

// ===========================================================================
// Fields the reaction rates and the end-of-call bookkeeping read that other
// modules write: the window sheath voltages VSHSUM (sheath model).
struct Workkinfluidin {
  FArray<float, 1, IPATHDIM> VSHSUM{};  // window-averaged sheath voltage of each boundary point (V)
};
extern Workkinfluidin workkinfluidin;
// ===========================================================================

// ===========================================================================
// End-of-call bookkeeping of the kinetics (written by resetparam and
// ambipolar): the kept densities, fluxes and electron temperature, the space
// charge, the electron-impact sources, the wafer fluxes, the kept fields and
// sheath voltages. The summed production rate of the positive ions has an
// array of its own.
struct Workkinkept {
  FArray<float, 0, IMESHRDIM + 6, 0, IMESHZDIM + 11, 1, ISPECDIM + 2> DENLAST4{};  // kept densities (cm^-3)
  FArray<float, 0, IMESHRDIM + 6, 0, IMESHZDIM + 11> PRODPOS{};  // production rate of the positive ions (cm^-3 s^-1)
  SpeciesNodeArray<double> FLUXRAVE{};  // kept radial and axial face fluxes (cm^-2 s^-1)
  SpeciesNodeArray<double> FLUXZAVE{};
  NodeArray<double> TELAVE{};           // kept electron temperature (eV)
  FArray<float, 0, IMESHRDIM + 6, 0, IMESHZDIM + 11> QDENS{};  // net space-charge density (C/cm^3)
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM, 1, ISPECDIM> SRCEI{};  // net source of the electron-impact reactions
  // Face fields of the last fluid step, kept over the mesh box (V/cm): the
  // ambipolar field the plots show and the restart file carries.
  PotentialArray<double> EFRLAST{};
  PotentialArray<double> EFZLAST{};
  FArray<float, 1, IPATHDIM> VSHLAST{};  // kept sheath voltage of each boundary point (V)
};
extern Workkinkept workkinkept;
// ===========================================================================
// Neutral momentum update, gas flow and neutral-only cycles. Members written
// by other modules are declared here in sections naming their writer.
struct Workkinneutral {
  // --- Fluid time loop (time totals and running sums of the averaging window) ---
  double TSIMTOT{};  // simulated fluid time (s)
  // --- Neutral momentum update (written by nmupdate and the coupled update) ---
  SpeciesNodeArray<double> DIVV{};   // velocity divergence of the cell (1/s)
  SpeciesNodeArray<double> FLUXRTH{};   // one-sided thermal flux onto each wall face (cm^-2 s^-1)
  SpeciesNodeArray<double> FLUXZTH{};
  SpeciesNodeArray<double> FLUXRSTK{};  // the part of it that sticks; zero off the wall faces
  SpeciesNodeArray<double> FLUXZSTK{};
  SpeciesNodeArray<double> RETSRC{};    // volume source of the wall returns (cm^-3 s^-1)
  // --- Neutral gas flow (written by neutrflow): stage derivatives of the
  // Runge-Kutta steps and the densities at the start of a step ---
  FArray<float, 0, IMESHRDIM + 1, 0, IMESHZDIM + 1, 1, ISPECDIM, 1, 4> KSTGR{};
  FArray<float, 0, IMESHRDIM + 1, 0, IMESHZDIM + 1, 1, ISPECDIM, 1, 4> KSTGZ{};
  FArray<float, 0, IMESHRDIM + 1, 0, IMESHZDIM + 1, 1, ISPECDIM, 1, 4> KSTGN{};
  SpeciesNodeArray<double> DENSTEP0{};
  // --- Neutral-only cycles (written by neutral_noplasma) ---
  double DTNOPL{};  // candidate step of the current cycle (s)
  // --- end of the neutral momentum update, gas flow and neutral-only cycles ---
};
extern Workkinneutral workkinneutral;
// ===========================================================================

// ===========================================================================
// The kinetics driver's per-iteration switches (kinetics), set from the
// deck's options at the start of each call, and integer results of the
// kinetics set-up (valint and the routines it calls). Run control sets the
// calling mode of its own end-of-iteration Monte Carlo runs through
// set_pcmc_mode (kin/kinetics.h).
struct Workkini2 {
  // --- Per-iteration switches ---
  std::int32_t ISURFACE_ON{};     // surface kinetics active this iteration
  std::int32_t ISPUTHEAT_ON{};    // sputter heating, yield and excitation active this iteration
  std::int32_t ISPUTYIELD_ON{};
  std::int32_t ISPUTEXC_ON{};
  std::int32_t ICYCLEFACKIN{};    // ICYCLEFAC in force
  std::int32_t ICHECKFACKIN{};    // ICHECKFAC in force
  std::int32_t IPCMC_MODE{};      // calling mode of the plasma-chemistry Monte Carlo (0..4)
  std::int32_t IPCMC_AVEON{};     // 1 while the surface distributions are averaged (IPCMC_PROF_AVE reached)
  std::int32_t IPCMC_PROFW_ON{};  // 1 or -1 on an iteration whose profile files are due
  // --- Set-up results ---
  std::int32_t IPCMC_E_INDEX{};   // position of "E" in CPCMCSPEC
  std::int32_t IPCMC_EB_INDEX{};  // position of "EB-" in CPCMCSPEC
  std::int32_t NSPUTSPEC{};       // distinct sputtered species
  FArray<std::int32_t, 1, ISPUTSPECDIM> ISPUTDISTINCT{};  // distinct-species number of each sputtered entry
  std::int32_t IDUSTSP{};         // dust species "DU" (0: none)
  std::int32_t NPUMPPTS{};        // pump points of the ion pumping option
  FArray<std::int32_t, 1, 2, 1, IPUMPPTSDIM> IPUMPPT{};  // pump cell of each pump point
  FArray<std::int32_t, 1, 2, 1, IPUMPPTSDIM> IPUMPNB{};  // its plasma neighbour
  std::int32_t NBIASMET{};                   // number of direct-current bias metals
  FArray<std::int32_t, 1, 16> IBIASMET{};    // metal index of each bias number
  FArray<std::int32_t, 1, IMATERIALDIM> IMATMET{};     // powered-metal entry of each material (0: none)
  FArray<std::int32_t, 1, IMATERIALDIM> IMATCOIL{};    // coil entry of each material (only when IRIE < 0)
  FArray<std::int32_t, 1, IMATERIALDIM> IETRODEMAT{};  // electrode number of each material (metals, coils)
  FArray<std::int32_t, 1, IEBVOLDIM> IRXEBVOL{};       // reaction of each electron-beam volume source
};
extern Workkini2 workkini2;

// 64-bit results of the kinetics: the link conductivities' material table
// (set-up), the electron-beam volume sources of the mechanism (each call) and
// the controller's current actuator values.
struct Workkind4 {
  FArray<double, 0, 100> CONDMATD{};  // conductivity of material number 0..100 (S/cm)
  // Electron-beam volume sources: the rate of each listed reaction per cell
  // (cm^-3 s^-1) and the energy of the electron it releases (eV).
  FArray<double, 1, IMESHRDIM, 1, IMESHZDIM, 1, IEBVOLDIM> RATEEBVOL{};
  FArray<double, 1, IEBVOLDIM> HEATEBVOL{};
  FArray<double, 1, ICONTROLDIM> ACT_NOW{};  // current actuator values, from ACT_START at the first call
  // Custom electrode waveforms 1 to 4: the times (s) of up to 10 points,
  // -1.0 until the electrode set-up builds them, and the voltages (multiples
  // of VRFM); the waveform routines of the fluid chemistry read them.
  FArray<double, 1, 10, 1, 4> TWAVE{};
  FArray<double, 1, 10, 1, 4> VWAVE{};
};
extern Workkind4 workkind4;

// The distinct sputtered species of the set-up.
struct Workkinc3 {
  FArray<SpeciesName, 1, ISPUTSPECDIM> CSPUTDISTINCT{};
};
extern Workkinc3 workkinc3;
// ===========================================================================

}  // namespace duvo
