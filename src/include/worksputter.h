// State of the sputtering module: the yields and face rates of every sputter
// pair, the collision tables and per-call tallies of the sputtered-atom Monte
// Carlo, its in-flight store, the end-point distributions handed to the fluid
// chemistry and the electron-impact reaction lists of atoms in flight.
#pragma once

#include <cstdint>

#include "jexa.h"
#include "workkin.h"

namespace duvo {

// Per-call state of the sputtered-atom Monte Carlo (not in the restart file).
struct Worksputter1 {
  double X{}, Y{}, Z{};     // position of the current atom (cm)
  double VX{}, VY{}, VZ{};  // its velocity (cm/s)
  FArray<double, 1, ISPECDIM> SPUTNUMAX{};   // largest collision coefficient of each species over the mesh (cm^-1)
  FArray<double, 1, ISPECDIM> SPUTLAMBDA{};  // its inverse, the free-flight scale (cm)
  // Energy given to gas species P this call (per node) and its signed radial
  // and axial directed parts.
  FArray<double, 0, IMESHRDIM, 0, IMESHZDIM, 1, ISPUTDIM> HEATTOT{};
  FArray<double, 0, IMESHRDIM, 0, IMESHZDIM, 1, ISPUTDIM> HEATRAD{};
  FArray<double, 0, IMESHRDIM, 0, IMESHZDIM, 1, ISPUTDIM> HEATAX{};
  // Collision coefficient per unit path of species S in cell (I, J), and its
  // electron-impact part with in-flight excitation (cm^-1).
  FArray<double, 0, IMESHRDIM, 0, IMESHZDIM, 1, ISPUTDIM> SPUTNU{};
  FArray<double, 0, IMESHRDIM, 0, IMESHZDIM, 1, ISPUTDIM> SPUTNUEXC{};
  double THETA{}, PHI{}, SPEED{}, Z0{}, PSI{}, R0{}, PATH{};
  double DS_SPUT{};  // step length of the flights (cm)
  double RCUR{}, PDRAW{}, PCUM{}, MRATIO{}, TKIN{}, ZCUR{};
  double GAMMA_SPUT{};  // energy-transfer factor of the current face
  double DT{};
  double VX0{}, VY0{}, VZ0{};
  double WKEEP{}, WNEW{};  // weights of the old tallies and of this call's
  double TMAX_SPUT{};      // longest flight time per call (s)
  double TFLIGHT{};        // flight time of the current atom in this call (s)
};
extern Worksputter1 worksputter1;

// The in-flight store of the timed mode: x, y, z, vx, vy, vz, flight time and
// weight of each stored atom (restart file).
struct Worksputter2a {
  FArray<float, 1, 8, 1, ISPUTTER_STACKDIM> STACKREC{};
};
extern Worksputter2a worksputter2a;

// Counters of the store (restart file). ISTACKINFO holds the pair, species,
// region, launch face and that face's pseudo-atom count of each stored atom.
struct Worksputter2b {
  std::int32_t NSTACK{}, NSTACK0{}, NINFLIGHT{};
  FArray<std::int32_t, 1, ISPUTTER_STACKDIM> ISTACKON{};
  FArray<std::int32_t, 1, 5, 1, ISPUTTER_STACKDIM> ISTACKINFO{};
  std::int32_t NPARTLOC{};  // pseudo-atoms of the current face: divisor of every tally
};
extern Worksputter2b worksputter2b;

// Yields, face rates, end-point tallies and reaction lists.
struct Worksputter {
  // Yield and energy (eV) of ion species P at face K of pair IS.
  FArray<float, 1, ISPECDIM, 1, ISPUTLOCSDIM, 1, ISPUTSPECDIM> YIELDP{};
  FArray<float, 1, ISPECDIM, 1, ISPUTLOCSDIM, 1, ISPUTSPECDIM> EIONP{};
  // End points of the atoms of face K per launched atom and cm^3.
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM, 1, ISPUTLOCSDIM, 1, ISPUTSPECDIM> SPUTDEP{};
  // With in-flight excitation: source (cm^-3 s^-1) of species S from sputtered atoms.
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM, 1, ISPUTDIM> SPUTDEX{};
  // Heating power density (W/cm^3) given to gas species P.
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM, 1, ISPUTDIM> SPUTHEAT{};
  FArray<std::int32_t, 1, ISPECDIM> ISPUTFLAG{};  // 1 once an atom of the species was launched or made
  // Reaction cross-section term (cm^2) of ion S with gas species B.
  FArray<float, 1, ISPECDIM, 1, ISPECDIM> XSECION{};
  // Electron-impact reactions of atoms in flight.
  FArray<std::int32_t, 1, ISPECDIM> NREXC{};
  FArray<std::int32_t, 1, ISIFTRDIM, 1, ISPECDIM> RXLIST{};
  FArray<std::int32_t, 1, ISIFTRDIM> RXSPEC{};
  FArray<std::int32_t, 1, ISIFTRDIM> RXPROD{};
  FArray<std::int32_t, 1, ISIFTRDIM> RXLOSS{};
  std::int32_t ISPUTTER_INIT{};    // 1 once the module's first call of the run was made
  // Sputtered flux density at the wall cells (the fluid module's wall output).
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM> SPUTFLUXDEN{};
  // Wafer profiles (wafer point k, then sputter entry or species) for the
  // plot files.
  FArray<float, 1, IMESHRDIM + 1, 1, ISPECDIM> SPUTFLUXW{};  // sputtered atoms of each pair (cm^-2 s^-1)
  FArray<float, 1, IMESHRDIM + 1, 1, ISPECDIM> SPECFLUXW{};  // gas species made by sputtering (cm^-2 s^-1)
  // Sputtered atoms in flight (cm^-3), which the electron collisions count
  // with the gas densities, and the volume source of sputtered atoms per
  // pair, or per species with in-flight excitation (cm^-3 s^-1).
  FArray<float, 0, IMESHRDIM + 5, 0, IMESHZDIM + 5, 1, ISPECDIM> DENSPUT{};
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM, 1, ISPECDIM> SPUTSRC{};
};
extern Worksputter worksputter;

}  // namespace duvo
