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

  // --- Face fields of the potential solve and the bias limit (EFR, EFZ,
  // --- CURF1, CURF2 written by the potential solve; VLIMIT by the fluid
  // --- time loop; read by bc) ---
  PotentialArray<double> EFR{};    // face-normal field of the radial and axial faces (V/cm)
  PotentialArray<double> EFZ{};
  PotentialArray<double> CURF1{};  // conduction current density of the faces over eps0 (V/(cm s))
  PotentialArray<double> CURF2{};
  FArray<double, 1, 16> VLIMIT{};  // bound of each capacitor's self-bias: its summed RF amplitude (V)
  // --- end of the face fields and the bias limit ---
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

  // --- Heavy-species transport coefficients and sources (written by coeffs
  // --- and the reaction rates; the electron entries by the fluid step) ---
  SpeciesNodeArray<float> XMOBR{};   // mobility on the radial face of node (i, j) (cm^2/(V s))
  SpeciesNodeArray<float> XMOBZ{};   // and on its axial face
  SpeciesNodeArray<float> DIFR{};    // diffusion coefficient on the radial face (cm^2/s)
  SpeciesNodeArray<float> DIFZ{};    // and on its axial face
  // Cross-field (magnetised) coefficients: XMOBXR and DIFXR belong to the
  // radial flux, XMOBXZ and DIFXZ to the axial flux.
  SpeciesNodeArray<float> XMOBXR{};
  SpeciesNodeArray<float> XMOBXZ{};
  SpeciesNodeArray<float> DIFXR{};
  SpeciesNodeArray<float> DIFXZ{};
  SpeciesNodeArray<double> SRC{};    // net volume source of each species (cm^-3 s^-1)
  // Viscosity coefficient of each heavy species: density times half the mean
  // thermal speed times the mean free path (cm^-1 s^-1).
  SpeciesNodeArray<double> VISCSP{};
  // --- end of the heavy-species transport coefficients and sources ---

  // --- Face fields saved before the potential solve (written by the fluid
  // --- time loop when IDISPCUR = 1; read by bc) ---
  PotentialArray<double> ERFACE_OLD{};
  PotentialArray<double> EZFACE_OLD{};
  // --- end of the saved face fields ---

  // --- Mobility copies of the charged species (written by pvupdate; for the
  // --- electrons without the mesh-spacing limit of the diffusion) ---
  SpeciesNodeArray<float> XMOBR0{};  // radial mobility (cm^2/(V s))
  SpeciesNodeArray<float> XMOBZ0{};  // axial mobility
  // --- end of the mobility copies ---
};
extern Workglobal workglobal;


}  // namespace duvo
