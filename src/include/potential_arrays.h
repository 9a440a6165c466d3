// Arrays of the potential equation of the fluid module (kinetics block
// workkind2), and the shared work block workglobal.
//
// workkind2 holds the potential, its source and coefficients, the
// permittivity-only coefficients and the diagonal that the kinetics set-up
// builds (set_areamesh), and the scalars of the kinetics step. workglobal
// holds the corner coefficients and maps of the solvers and the kinetics'
// work slice (the electron temperature and collision frequency of the call,
// the smoothing scratch and the per-reaction rates), which the kinetics
// clearing (zeroglobal) sets to zero at every kinetics call. The mesh bounds
// and the SOR tolerance are words of the main module's blocks (workjex.h).
//
// All node arrays have the shape (0:81, -5:71), radial index fastest. The
// coefficients are stored normalised: divided by the centre coefficient and
// multiplied by the relaxation factor handed to the solver.
#pragma once

#include "workjex.h"  // mesh bounds (workjexi2) and SORERR (workjexd2)

#include "jexa.h"

namespace duvo {

// Potential-equation arrays (kinetics block workkind2).
struct Workkind2 {
  PotentialArray<double> PHI{};     // potential (V): initial guess in, result out
  PotentialArray<double> SORSRC{};  // normalised source
  PotentialArray<double> CPHI_IP{}, CPHI_IM{}, CPHI_JP{}, CPHI_JM{};  // (i+1,j) (i-1,j) (i,j+1) (i,j-1)
  PotentialArray<double> CPHI_C{};  // centre coefficient: the sum of the unnormalised neighbour coefficients
  // Permittivity-only neighbour coefficients of the set-up (1/cm^2).
  PotentialArray<double> CEPS_IP{}, CEPS_IM{}, CEPS_JP{}, CEPS_JM{};
  FArray<double, 1, IPATHDIM> VSHEATH0{};  // initial sheath voltage of each boundary point (V)
  double XLAMMAX{};  // half the shortest plasma chord: upper bound of the mean free path (cm)
  double SUMPOS{};   // mole-fraction sums of the positive and the negative species of a region
  double SUMNEG{};
  double DTKIN{};    // span of simulated time of one call of the fluid module (s)
  double PID{};      // pi and 2 pi in double precision
  double TWOPID{};

  // --- Fluid time loop (written by the fluid module) ---
  double TAU{};        // gas residence time (s)
  double TAU0{};       // its value on the first iteration
  double HEAVYINV{};   // heavy-species inventory (particles), kept by the neutral update
  double HEAVYINV0{};  // its value on the first iteration
  double FACDEFF{};    // effective FACD of the last step choice
  double PRESREL{};    // relative pressure error and applied change of the last region controlled
  double PRESDEL{};
  double QE{};         // electron charge number times the elementary charge (C)
  FArray<double, 1, 16> VRFBIAS{};  // rf amplitude of each bias number (V)
  // Radial and axial electric field at the nodes (V/cm): written by the
  // potential solve, replaced by their averages at the end of a fluid call.
  PotentialArray<double> ER{};
  PotentialArray<double> EZ{};
};
extern Workkind2 workkind2;

// Shared work block (workglobal): corner coefficients of the 9-point stencil,
// the relax/hold map and the copy of PHI taken before every cycle.
struct Workglobal {
  PotentialArray<double> CPHI_IPJP{}, CPHI_IPJM{}, CPHI_IMJP{}, CPHI_IMJM{};
  PotentialArray<int> ISTENCIL{};   // 1 = solve, 0 = hold
  PotentialArray<double> PHI_OLD{};
  // --- kinetics slice ---
  FArray<float, 0, IMESHRDIM, 0, IMESHZDIM> TEKIN{};    // electron temperature of the call (eV)
  FArray<float, 0, IMESHRDIM, 0, IMESHZDIM> COLFKIN{};  // electron collision frequency of the call (1/s)
  FArray<double, 0, IMESHRDIM, 0, IMESHZDIM> SMOOTHWORK{};  // smoothed values of one pass
  // Volume rate of every reaction of the mechanism (cm^-3 s^-1).
  FArray<double, 0, IMESHRDIM, 1, IMESHZDIM, 1, ISIFTRDIM> RATE{};

  // --- Face mobilities of the charged species (cm^2/(V s)), written by the
  // --- heavy-species coefficients (pvupdate) ---
  SpeciesNodeArray<float> XMOBR{};
  SpeciesNodeArray<float> XMOBZ{};

  // --- Fluid time loop: diagnostic node averages and the time integrals of
  // --- one call (written by the fluid module; averages after cffinal) ---
  SpeciesNodeArray<double> DENAVG{};     // 3 x 3 plasma average of each species density
  SpeciesNodeArray<double> DENAVGOLD{};  // the sample before
  SpeciesNodeArray<double> DENAVE{};     // species densities
  SpeciesNodeArray<double> FLUXRAVE{};   // radial and axial species fluxes
  SpeciesNodeArray<double> FLUXZAVE{};
  SpeciesNodeArray<double> PISPAVE{};    // ion heating of each charged species
  PotentialArray<double> ERAVE{};        // node fields (rectangle)
  PotentialArray<double> EZAVE{};
  PotentialArray<float> PHIAVE{};        // potential (rectangle)
  NodeArray<float> JRAVE{};              // conduction current density (A/cm^2)
  NodeArray<float> JZAVE{};
  NodeArray<double> PESAVE{};            // electron heating density (electrostatic runs)
  NodeArray<double> PIAVE{};             // ion heating density
};
extern Workglobal workglobal;


}  // namespace duvo
