// Arrays of the potential equation of the fluid module, as far as the
// multigrid potential solve (solve_mg) reads and writes them.
//
// These are the members that solve_mg needs; the fluid module owns the blocks
// and extends them with the rest of its potential-equation arrays (RHO,
// RHOSRC, CPHI_C, CEPS_*, IPOTNODE, ...) and its switches. The mesh bounds and
// the SOR tolerance are words of the main module's blocks (workjex.h).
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
};
extern Workkind2 workkind2;

// Shared work block (workglobal): corner coefficients of the 9-point stencil,
// the relax/hold map and the copy of PHI taken before every cycle.
struct Workglobal {
  PotentialArray<double> CPHI_IPJP{}, CPHI_IPJM{}, CPHI_IMJP{}, CPHI_IMJM{};
  PotentialArray<int> ISTENCIL{};   // 1 = solve, 0 = hold
  PotentialArray<double> PHI_OLD{};
};
extern Workglobal workglobal;


}  // namespace duvo
