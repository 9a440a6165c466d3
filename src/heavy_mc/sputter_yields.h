// Sputter yields of ions striking a target, and the surface-hit tallies of the
// heavy-particle Monte Carlo from which the sputter module takes its mean ion
// energies and yields.
#pragma once

#include "heavy_mc/particle.h"

namespace duvo {

// Target and ion data of one sputter pair, as the yield formulas read them.
struct YieldPair {
  double US{1.0};    // surface binding energy (eV)
  double Z1{}, Z2{};  // atomic numbers of ion and target atom
  double EFAC{1.0};  // energy scale of formula 1
  double Q{1.0};     // factor Q of formula 2
  double FAC{1.0};   // multiplier of both formulas
  double MOL{};      // target density (mol/cm^3)
};

// Yield (atoms per ion, >= 0) of an ion of mass M1 (amu) striking a target
// atom of mass M2 with energy E (eV): formula 1 (range and damage depth) or
// formula 2 (nuclear stopping with threshold).
double yield_formula1(const YieldPair& p, double M1, double M2, double E);
double yield_formula2(const YieldPair& p, double M1, double M2, double E);
// Threshold energy (eV) of formula 2.
double yield_threshold(double US, double M1, double M2);

// The pair data of sputter pair IS from the options.
YieldPair yield_pair(int IS);

// Yield of sputter pair IS at ion energy E with formula IYIELDTYPE (1 or 2,
// otherwise 0): evaluated with the mass of every positive ion the pair names
// ("M^": every positive ion), the last one giving the value; 0 with none.
double yieldsput(int IYIELDTYPE, int IS, double E);

// Adds the hit of a Monte Carlo particle of Monte Carlo species ISPEC on
// statistics material IMAT in cell (I, J) to the sputter tallies.
void sputteryields(int I, int J, int ISPEC, int IMAT, float WEIGHT, const PART& p);
// A surface hit at nearest node (IN, JN) in cell (I, J): the sputter tallies
// while they are collected, then the surface-reaction tallies of the surface
// kinetics.
void sputsurfstats(int IN, int JN, int I, int J, int ISPEC, int IMAT, float WEIGHT, const PART& p);

}  // namespace duvo
