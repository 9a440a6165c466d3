// Global state blocks of the fluid module's species transport: the charged
// species (electron energy and continuity, ion continuity and momentum,
// secondary emission, sheath) and the fluid arrays they read that other
// parts of the fluid module write.
//
// Shapes: "node" arrays are NodeArray (0:76, 0:66), radial index fastest;
// face fluxes and face fields are stored at the node on the low side of the
// face, as FLUXR and FLUXZ are.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "jexa.h"
#include "jexbig.h"

namespace duvo {

// ===========================================================================
// Written by the charged-species updates (electron energy and continuity,
// ion continuity and momentum, secondary emission, sheath model).
struct Workcfcharged {
  // --- Electron energy equation ---
  NodeArray<float> GASDEN{};     // 1 + summed heavy-species density (cm^-3)
  NodeArray<float> NUCELL{};     // electron momentum-transfer frequency from the rate tables (1/s)
  NodeArray<float> NUF{};        // NUCELL floored at 1e7 PRES of the region (1/s)
  float TEAVG{};                 // density- and volume-weighted mean electron temperature of the plasma (eV)
  // Time-resolved coil heating: normalisation and deposited power of each
  // coil set, and the time covered since the last normalisation.
  FArray<double, 1, 2> POWCOIL_NORM{};
  FArray<double, 1, 2> POWCOIL_AVE{};
  double TNORM_POW{};

  // --- Electron continuity ---
  NodeArray<double> VDRR{};    // electron drift velocity of the radial and axial faces (cm/s)
  NodeArray<double> VDRZ{};
  NodeArray<double> POSSUM{};  // charge-weighted positive and negative ion densities (cm^-3)
  NodeArray<double> NEGSUM{};

  // --- Ion continuity ---
  NodeArray<double> EFRION{};  // face fields that drive the ions (V/cm)
  NodeArray<double> EFZION{};
  NodeArray<double> EFRSUM{};  // running time integrals of the face fields (V s/cm)
  NodeArray<double> EFZSUM{};
  double TSUMION{};            // time the integrals cover (s)

  // --- Ion momentum ---
  SpeciesNodeArray<double> DENFR{};   // face densities of the momentum equation
  SpeciesNodeArray<double> DENFZ{};
  SpeciesNodeArray<double> VELR{};    // face velocities and their vertex values (cm/s)
  SpeciesNodeArray<double> VELZ{};
  SpeciesNodeArray<double> VELRC{};
  SpeciesNodeArray<double> VELZC{};
  SpeciesNodeArray<double> VTH{};     // azimuthal ion velocity in a static magnetic field (cm/s)
  NodeArray<float> DJIONR{};          // rate of change of the ion current of each face (cm^-2 s^-2)
  NodeArray<float> DJIONZ{};

  // --- Secondary emission ---
  NodeArray<double> FSUMIR{}, FSUMIZ{};  // positive-ion flux sums of the faces
  NodeArray<double> FSUMNR{}, FSUMNZ{};  // listed-neutral flux sums of the faces
  NodeArray<double> SEEMION{};           // emission rate density at wall nodes by ion impact (cm^-3 s^-1)
  NodeArray<double> SEEMNEU{};           // and by neutral impact

  // --- Sheath model, per plasma-wall boundary point ---
  FArray<double, 1, IPATHDIM> EWALL{};    // wall field (V/cm)
  FArray<double, 1, IPATHDIM> DEWALL{};   // its change in the latest step
  FArray<double, 1, IPATHDIM> VSHDROP{};  // sheath voltage drop (V)
  FArray<double, 1, IPATHDIM> SHTHICK{};  // sheath thickness (cm)
  FArray<double, 1, IPATHDIM> VSHAVG{};   // voltage drop relaxed in time (V)
};
extern Workcfcharged workcfcharged;

// The electron mobilities and diffusion coefficients the step's potential was
// set up with, held by the step driver for the step's electron update (the
// rates are refreshed in between). IHELD is 1 from the set-up to the update
// that takes them, 0 otherwise.
struct Workcfhold {
  int IHELD{};
  NodeArray<float> XMOBR{}, XMOBZ{}, DIFR{}, DIFZ{};
};
extern Workcfhold workcfhold;
// ===========================================================================

// ===========================================================================
// Written by the sputtering module: momentum given to each species by the
// sputtered atoms, read by the momentum updates while sputter heating is on.
struct Workcfsputter {
  SpeciesNodeArray<float> SPUTMOMR{};  // rate of change of the radial and axial flux densities (cm^-2 s^-2)
  SpeciesNodeArray<float> SPUTMOMZ{};
};
extern Workcfsputter workcfsputter;
// ===========================================================================

// ===========================================================================
// Written by the fluid step: the node field at each RF phase of the call, for
// the Monte Carlo modules, and the sheath of each boundary point (drop and
// thickness at each phase, their extremes and means over the call, the power
// it takes, the mean thickness over the mesh spacing of its node), for the
// particle modules, the plot files and the restart. Defined in src/include:
// modules below the fluid step read it.
struct Workcffields {
  FArray<double, 1, IMESHRDIM, 1, IMESHZDIM, 1, ITDIM - 2> ERPHASE{};  // radial field at each RF phase (V/cm)
  FArray<double, 1, IMESHRDIM, 1, IMESHZDIM, 1, ITDIM - 2> EZPHASE{};  // axial field at each RF phase (V/cm)
  FArray<float, 1, IPATHDIM, 1, ITDIM> SHEATHPOTW{};  // sheath potential at each boundary point and phase (V)
  FArray<float, 1, IPATHDIM, 1, ITDIM> SHEATHTHKW{};  // sheath thickness at each boundary point and phase (cm)
  FArray<float, 0, IPATHDIM> SPOTMAX{};     // largest sheath potential of each boundary point (V)
  FArray<float, 0, IPATHDIM> STHKAVE{};     // mean sheath thickness of each boundary point (cm)
  FArray<float, 0, IPATHDIM> SPOTAVE{};     // mean sheath potential of each boundary point (V)
  FArray<float, 0, IPATHDIM> STHKMAX{};     // largest sheath thickness of each boundary point (cm)
  FArray<double, 0, IPATHDIM> POWSHEATH{};  // power deposited in the sheath of each boundary point
  PotentialArray<float> SDXMESH{};          // sheath thickness over the mesh spacing at each node
  // The running sheath values of the call, cleared with every acceleration
  // cycle: the largest value and the time integral (the mean once the call
  // ends) of each boundary point's sheath voltage (slot 1) and thickness
  // (slot 2); the thickness at each RF phase slot as the sheath model gives
  // it; the sheath heating energy per area over the power window, then its
  // mean power.
  FArray<float, 1, IPATHDIM, 1, 2> VSHEATHMAX{};
  FArray<float, 1, IPATHDIM, 1, 2> VSHEATHAVE{};
  FArray<float, 1, IPATHDIM, 1, ITDIM> QSHPHASE{};
  FArray<double, 1, IPATHDIM> ESHEATH{};
  // Conduction and total (conduction plus displacement) current density
  // through each sheath boundary point, and its displacement charge density
  // change without (slot 1) and with (slot 2) the sheath-width divisor DFACE
  // (time integrals over the last RF period of the call, amplitudes after it).
  FArray<float, 1, IPATHDIM> ICONDAVE{};
  FArray<float, 1, IPATHDIM> ITOTAVE{};
  FArray<float, 1, IPATHDIM, 1, 2> DISPAVE{};
  // The sheath-width divisor of the displacement term of each face (1 over
  // the mesh until the end of a call narrows it), read by the bias circuit.
  NodeArray<float> DFACE{};
};
extern Workcffields workcffields;
// ===========================================================================


// ===========================================================================
// Averages and diagnostics of the fluid step that the run control, the
// report, the plots, the rate tables and the surface kinetics read. Written
// by the fluid module only; the averages are time integrals while a call
// runs and means after its end.
struct Workcfdiag {
  // Collisional (J.E) and total power density of the electrons (W/cm^3).
  FArray<double, 1, IMESHRDIM, 1, IMESHZDIM> PEJEAVE{};
  FArray<double, 1, IMESHRDIM, 1, IMESHZDIM> PEAVE{};
  // Fluid electron temperature averaged over the last rf period of a call
  // (Boltzmann electron energy) (eV).
  NodeArray<double> TEFLAVE{};
  // Electron particle flux through the radial face between cells k and k+1
  // of row j (EFLUXR(k, j)) and the axial face between rows k and k+1 of
  // column i (EFLUXZ(i, k)), positive towards larger index (cm^-2 s^-1).
  FArray<float, 0, IMESHRDIM + 1, 0, IMESHZDIM + 1> EFLUXR{};
  FArray<float, 0, IMESHRDIM + 1, 0, IMESHZDIM + 1> EFLUXZ{};
  PotentialArray<float> POTEN{};  // node potential, 32-bit copy (V)
  // Density statistics per snapshot slot, region and species: the
  // region-average density, the node (i, j) of largest variation and the
  // local density there; the local fractional change there (one value).
  FArray<float, 1, 2, 1, IREGIONDIM, 1, ISPECDIM> DENAVEREG{};
  FArray<std::int32_t, 1, 2, 1, 2, 1, IREGIONDIM, 1, ISPECDIM> IDENMAXLOC{};  // (coordinate, slot, region, species)
  FArray<float, 1, 2, 1, IREGIONDIM, 1, ISPECDIM> DENLOCAL{};
  FArray<float, 1, IREGIONDIM, 1, ISPECDIM> FRACLOCAL{};
  std::int32_t IDENSLOT{};  // slot (1 or 2) of the current density snapshot
};
extern Workcfdiag workcfdiag;
// ===========================================================================


// ===========================================================================
// The fluid time loop's own counters and switches of a kinetics call, and the
// loop's gas bookkeeping: written by the fluid step; the kinetics driver and
// its set-up start them through the fluid module's entries (fluid.h).
struct Workcfloop {
  std::int32_t IAMBI_STATE{};  // start state of the ambipolar solution
  std::int32_t ITERSOLV{};     // iterations of the last potential solve (ITMAX after set-up)
  std::int32_t NUMGUESSKIN{};  // first-guess steps of the call
  std::int32_t NSTEPKIN{};     // steps of the current acceleration cycle (a repeated attempt counts once)
  std::int32_t NSTEP_FLUID{};  // steps of the current kinetics call
  std::int32_t IRECORD{};      // 1 when the current step passes the next field-record time
  std::int32_t IAVERAGING{};   // 1 while the current step lies in the averaging window
  std::int32_t IMOVIEFRAME{};  // next movie frame of the call
  std::int32_t IFOURIER_ON{};  // 1 when the full-wave field harmonics are accumulated this call
  FArray<float, 1, ISPECDIM> CADVSP{};  // convective energy factor of each species (J/K)
  FArray<float, 1, IREGIONDIM> INV1{};  // neutral inventory of each region
  FArray<float, 1, IREGIONDIM> INV2{};  // neutral inventory of each flow region
  MeshArray<std::int32_t> IPUMPCELL{};  // 0 in the cells of a pump port (ion pumping), else 1
};
extern Workcfloop workcfloop;
// ===========================================================================

// ===========================================================================
// Written by the fluid step: its simulated time and the temperature of each
// heavy species in every cell, which the particle modules, the chemistry and
// the plot files read (defined in src/include: modules below the fluid step
// read it). The kinetics set-up starts the temperatures, the kinetics driver
// the clock, through the fluid module's entries (fluid.h).
struct Workcfgas {
  double TIMEKIN{};  // simulated time of the fluid module (s)
  FArray<double, 0, IMESHRDIM, 0, IMESHZDIM, 1, ISPECDIM> TSPEC{};  // temperature of each heavy species (K)
};
extern Workcfgas workcfgas;
// ===========================================================================

// The electrode powers of a fluid call (written by the fluid averages and,
// without the rf-bias mode, by the static-field estimate) and the weight of
// each bias number (set by the fluid start-up). Defined in src/include: the
// coil power control of the field solve reads the coils' capacitive powers.
struct Workcfelectrode {
  FArray<double, 1, 16> PMETAL{};    // generator power of each metal (W)
  FArray<double, 1, 16> PCAPCOIL{};  // capacitive power of each coil (W)
  FArray<double, 1, 16> WBIAS{};     // weight of each bias number (1/NBIAS)
};
extern Workcfelectrode workcfelectrode;
// ===========================================================================

}  // namespace duvo
