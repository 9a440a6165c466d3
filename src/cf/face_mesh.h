// Mesh helpers of the species updates: node spacings and the finite-volume
// divergence of a species' face fluxes (the wall rules: cf/face_flux.h).
#pragma once

#include <algorithm>

#include "cf/charged.h"
#include "services/electron_species.h"
#include "workchem.h"
#include "workjexi1.h"
#include "workjexr2.h"
#include "workkin.h"

namespace duvo {

// Ions: every charged species but the electrons.
inline bool is_ion(int k) { return workjexi1.ICHARGE(k) != 0 && k != electron_species(); }

// Spacing between node i and i+1 along r, and between j and j+1 along z (cm).
inline double h_r(int i) { return static_cast<double>(workjexr2.DRC(i)); }
inline double h_z(int j) { return static_cast<double>(workjexr2.DZC(j)); }

// These three are taken inside the node loops of every species update (the
// call would cost as much as their arithmetic).
//
// Net inflow per unit volume of species k at node (i, j) through its four
// faces, from the fluxes FR, FZ (arrays of FLUXR's shape).
template <class A>
[[gnu::always_inline]] inline double divergence(const A& FR, const A& FZ, int i, int j, int k) {
  const Workkind1& k1 = workkind1;
  return k1.DIVW_IM(i, j) * FR(i - 1, j, k) - k1.DIVW_IP(i, j) * FR(i, j, k) - k1.DIVW_JP(i, j) * FZ(i, j, k) +
         k1.DIVW_JM(i, j) * FZ(i, j - 1, k);
}

// Face drift velocity Z (mu_a + mu_b) / 2 E of species k between nodes a and
// b, with the mobility array `mob` of the face's direction.
template <class M>
[[gnu::always_inline]] inline double face_drift(const M& mob, int ia, int ja, int ib, int jb, int k, double Z, double E) {
  return Z * 0.5 * static_cast<double>(mob(ia, ja, k) + mob(ib, jb, k)) * E;
}

// Drift-diffusion flux of species k from node a to node b for the face drift
// velocity v, with the diffusion array `dif` of the face's direction.
template <class D>
[[gnu::always_inline]] inline double face_flux(double v, const D& dif, int ia, int ja, int ib, int jb, int k, double h) {
  const auto& n = workchemd3.DEN;
  return drift_diffusion_flux(v, n(ia, ja, k), n(ib, jb, k), static_cast<double>(dif(ia, ja, k) + dif(ib, jb, k)), h);
}

}  // namespace duvo
