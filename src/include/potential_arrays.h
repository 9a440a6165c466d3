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

  // --- Heavy-species transport coefficients and sources (written by the
  // transport coefficients and the reaction rates of the heavy-species
  // module; declared here by the neutral update, which reads them) ---
  SpeciesNodeArray<float> DIFR{};   // diffusion coefficient on the radial face of node (i, j) (cm^2/s)
  SpeciesNodeArray<float> DIFZ{};   // and on its axial face
  SpeciesNodeArray<double> SRC{};   // net volume source of each species (cm^-3 s^-1)
  // --- Fluid time loop (written by the fluid driver and the momentum updates;
  // declared here by the neutral update and the temperature equations) ---
  SpeciesNodeArray<double> FLUXRH{};  // face fluxes held for the energy equations (cm^-2 s^-1)
  SpeciesNodeArray<double> FLUXZH{};
  SpeciesNodeArray<double> QHEATSP{};  // heating power density given to each heavy species (W/cm^3)
  // --- Temperature step (written by the ion and gas temperature step;
  // declared here by the temperature equations, which read it) ---
  SpeciesNodeArray<double> TSPECOLD{};  // species temperatures at the start of the sub-step (K)
  // --- Neutral update and temperature equations (written by them) ---
  // Incident wall fluxes of one neutral step: copies of FLUXR and FLUXZ taken
  // before the wall conditions (zero for species that are not transported).
  FArray<double, 0, IMESHRDIM, 0, IMESHZDIM, 1, ISPECDIM> FLUXRW{};
  FArray<double, 0, IMESHRDIM, 0, IMESHZDIM, 1, ISPECDIM> FLUXZW{};
  // Thermal conductivity of the last species computed on the radial face
  // (i+1/2, j) and the axial face (i, j+1/2) (W cm^-1 K^-1).
  FArray<float, 0, IMESHRDIM, 0, IMESHZDIM> TCONDR{};
  FArray<float, 0, IMESHRDIM, 0, IMESHZDIM> TCONDZ{};
  // --- end of the neutral update and temperature equations ---
};
extern Workglobal workglobal;


}  // namespace duvo
