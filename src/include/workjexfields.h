// State block workjexfields of the main module. Defined in
// src/include/state_blocks.cpp.
#pragma once

#include <complex>
#include <cstdint>

#include "common/farray.h"
#include "common/fstring.h"
#include "jexa.h"
#include "jexbig.h"

namespace duvo {

// ===========================================================================
// Fields of the main module's blocks that the restart file and the plot
// files carry, declared here by the output writers until the modules that
// write them land (the fluid module, the RF field solve, the bias circuit and
// the electron and beam Monte Carlo). Each member has its owner's name where
// the owner names it; the owners' blocks take them over and this section
// then goes. Cells are (i, j) = (1..IRBINS, 1..IZBINS).
template <class T>
using CellField = FArray<T, 1, IMESHRDIM, 1, IMESHZDIM>;
template <class T, int N>
using CellFields = FArray<T, 1, IMESHRDIM, 1, IMESHZDIM, 1, N>;
struct Workjexfields {
  // --- RF fields (fluid module, RF field solve) ---
  // Phase-resolved fields written at the end of each fluid call for the
  // Monte Carlo modules: radial and axial field at each RF phase (V/cm).
  CellFields<double, ITDIM - 2> ERPHASE{};
  CellFields<double, ITDIM - 2> EZPHASE{};
  // --- harmonics of the electron Monte Carlo's on-the-fly tallies ---
  // Complex amplitude (the mean of the quantity times exp(-i h 2 pi f t) over
  // the run, i.e. half the amplitude of its harmonic h) and phase (the angle
  // of the amplitude plus pi, 0..2 pi) of the source of each listed reaction,
  // per cell, list slot and harmonic, and of the electron temperature per
  // cell and harmonic; relaxed from run to run.
  FArray<std::complex<float>, 1, IMESHRDIM, 1, IMESHZDIM, 1, NHARDIM, 1, NHARDIM> HARMSRC{};
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM, 1, NHARDIM, 1, NHARDIM> HARMPHA{};
  FArray<std::complex<float>, 1, IMESHRDIM, 1, IMESHZDIM, 1, NHARDIM> TEHARM{};
  FArray<float, 1, IMESHRDIM, 1, IMESHZDIM, 1, NHARDIM> TEHARMPHA{};
  // --- beam Monte Carlo ---
  // The beam Monte Carlo's rate of each reaction per cell, relaxed across
  // iterations (cm^-3 s^-1), and the slow electrons its electrons leave
  // below the cutoff (cm^-3 s^-1; read by the chemistry and the boundary
  // conditions).
  CellFields<float, ISIFTRDIM> RATEEB{};
  CellField<float> EBSRC{};
  CellFields<float, ISIFTRDIM> EBRATE{};  // the fluid side's copy of RATEEB, smoothed with the kinetics on
  // --- sputtering ---
  // --- sheath ---
  FArray<float, 1, IPATHDIM, 1, ITDIM> SHEATHPOTW{};  // sheath potential at each boundary point and phase (V)
  FArray<float, 1, IPATHDIM, 1, ITDIM> SHEATHTHKW{};  // sheath thickness at each boundary point and phase (cm)
  FArray<float, 0, IPATHDIM> SPOTMAX{};   // largest sheath potential of each boundary point (V)
  FArray<float, 0, IPATHDIM> STHKAVE{};   // mean sheath thickness of each boundary point (cm)
  CellField<std::int32_t> IBNDNODE{};     // boundary-point number of a sheath point, else 0
  FArray<float, 0, IPATHDIM> SPOTAVE{};   // mean sheath potential of each boundary point (V)
  FArray<float, 0, IPATHDIM> STHKMAX{};   // largest sheath thickness of each boundary point (cm)
  FArray<double, 0, IPATHDIM> POWSHEATH{};  // power deposited in the sheath of each boundary point
  PotentialArray<float> SDXMESH{};        // sheath thickness over the mesh spacing at each node
  // --- radiation transport ---
};
extern Workjexfields workjexfields;

}  // namespace duvo
