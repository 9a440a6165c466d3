// Arrays of the potential equation of the fluid module (kinetics block
// workkind2), and the shared work block workglobal.
//
// workkind2 holds the potential, its source and coefficients, the
// permittivity-only coefficients and the diagonal that the kinetics set-up
// builds (set_areamesh), and the scalars of the kinetics step. workglobal
// holds the corner coefficients and maps of the solvers and the kinetics'
// work slice (the electron temperature and collision frequency of the call
// and the smoothing scratch), which the kinetics clearing (zeroglobal) sets
// to zero at every kinetics call. The mesh bounds
// and the SOR tolerance are words of the main module's blocks (workjexi2.h, workjexd2.h).
//
// All node arrays have the shape (0:81, -5:71), radial index fastest. The
// coefficients are stored normalised: divided by the centre coefficient and
// multiplied by the relaxation factor handed to the solver.
#pragma once

#include "workjexd2.h"  // SORERR
#include "workjexi2.h"  // mesh bounds

#include <cstdint>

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
  double XLAMMAX{};  // half the shortest plasma chord: upper bound of the mean free path (cm)
  double SUMPOS{};   // mole-fraction sums of the positive and the negative species of a region
  double SUMNEG{};
  double DTKIN{};    // span of simulated time of one call of the fluid module (s)

  // --- Fluid time loop (written by the fluid module) ---
  // The residence time is the pumping time constant of the global feed and
  // pump model; the regulated model (the neutral update) rewrites it.
  double TAU{};      // gas residence time, the pumping time constant (s)
  double TAUIN{};    // its value on the first iteration: the injection time constant (s)
  double GASINV{};   // heavy-species inventory (particles), kept by the neutral update
  double GASTARG{};  // its value on the first iteration: the target of the regulated model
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
  NodeArray<double> PIAVE{};             // ion heating density of the rf power window (W/cm^3 after the call)
  PotentialArray<double> RHOAVE{};       // charge term of the potential equation (rectangle, V/cm^2)
  // --- Fluid time loop (written by the fluid driver and the momentum updates;
  // declared here by the neutral update and the temperature equations) ---
  SpeciesNodeArray<double> FLUXRH{};  // face fluxes held for the energy equations (cm^-2 s^-1)
  SpeciesNodeArray<double> FLUXZH{};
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

  // --- Face fields saved before the potential solve (written by the fluid
  // --- time loop when IDISPCUR = 1; read by bc) ---
  PotentialArray<double> ERFACE_OLD{};
  PotentialArray<double> EZFACE_OLD{};
  // --- end of the saved face fields ---

  // --- Conduction currents of electrostatic runs (written by prfgendc at
  // --- the end of a fluid call; read by bc and the averages) ---
  PotentialArray<double> XR{};  // ion conduction current density of the radial face (i+1/2, j) (A/cm^2)
  PotentialArray<double> XZ{};  // and of the axial face (i, j+1/2)
  // --- end of the conduction currents ---
};
extern Workglobal workglobal;

// ===========================================================================
// Charge term, face fields and work arrays of the potential solve (written by
// the charge routines rhosub/chargen, the coefficient routines and
// compute_tarsels of the fluid module).
struct Workpotential {
  PotentialArray<double> RHO{};      // e/eps0 times the net charge density (V/cm^2)
  PotentialArray<double> RHOSRC{};   // RHO at the start of the step plus the surface charging of the step
  PotentialArray<double> RHODUST{};  // fixed charge term of the dust species
  PotentialArray<double> QFLUXR{};   // net charge flux of the radial face (i+1/2, j), charge term per second
  PotentialArray<double> QFLUXZ{};   // and of the axial face (i, j+1/2)
  PotentialArray<double> QPOS{};     // positive and negative charge density summed over the species (cm^-3)
  PotentialArray<double> QNEG{};
  PotentialArray<double> EFR{};      // radial field on the face (i+1/2, j), V/cm
  PotentialArray<double> EFZ{};      // axial field on the face (i, j+1/2), V/cm
  // Field derivatives of the net inflow of each node, one plane per face
  // (E, W, N, S) for the face-normal fields; planes 5-8 hold the derivatives
  // for the cross fields of the magnetised form (E, W through the axial field
  // on the radial faces, N, S through the radial field on the axial faces).
  FArray<double, 0, IMESHRDIM, 0, IMESHZDIM, 1, 8> DFLUXDE{};
  // Cross fields of the magnetised form: the axial field averaged onto the
  // radial face (i+1/2, j) and the radial field onto the axial face (i, j+1/2).
  PotentialArray<double> EZ_RFACE{};
  PotentialArray<double> ER_ZFACE{};
  // Derivatives of one species' drift current through each face with respect
  // to the potential difference across it (A V^-1 cm^-2): radial face
  // (i+1/2, j), axial face (i, j+1/2), and the cross-field ones (radial
  // current against the axial difference, axial against the radial one).
  PotentialArray<double> DJDPR{}, DJDPZ{}, DJDPRX{}, DJDPZX{};
  // Electron conductivity of the faces while the full-wave fields are on
  // (S/cm^2: times a potential difference, a current density): radial face
  // (i+1/2, j), axial face (i, j+1/2), and the cross-field ones (radial
  // current against the axial difference, axial against the radial one).
  PotentialArray<double> SIGER{}, SIGEZ{}, SIGERZ{}, SIGEZR{};
  std::int32_t NSPARSEITER{};  // linear-solver iterations of the potential solves of the current step
  std::int32_t IAMBFIRST{};    // 1 until the first ambipolar build of the run has cleared PHI, then 2
};
extern Workpotential workpotential;

// ===========================================================================
// Wall terms of the potential equation written by other modules (the beam
// and photon Monte Carlo, the emission set-up). The ion momentum update's current change
// is its own (workcfcharged: DJIONR, DJIONZ). The sheath model's per-point
// values live in its own block (workcfcharged: EWALL, DEWALL, VSHDROP) over
// the mesh reader's plasma-wall list (workjexi3: NBNDPT).
struct Worksheathpts {
  // Surface fluxes of the surface charging (cm^-2 s^-1): beam electrons,
  // thermionic and field emission. The secondaries under ion and neutral
  // impact are the wall sources of fluxneutralion_gammasub
  // (workcfcharged.SEEMION, SEEMNEU); the photo-electrons are
  // workradwall.PHOTOEMFLUX, summed over workradwall.NRADAVE iterations.
  PotentialArray<float> EBFLUXS{};
  PotentialArray<float> THFLUXS{};
};
extern Worksheathpts worksheathpts;
// ===========================================================================

}  // namespace duvo
