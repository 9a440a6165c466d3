// Particle flux of one species across one face of the node mesh with the
// magnetised (tensor) mobility and diffusion, and the wall rules that decide
// which way a face flux may cross a node outside the plasma.
//
// A face joins node a (the lower index) and node b along its normal; a
// positive flux runs from a to b. The kernels are pure functions of the
// face's values: the callers gather them from the state blocks (gather_face,
// across_difference) and pass the wall rule their step asks for.
//
// Three evaluation orders of the one formula
//   F = q mu E n - D dn/dx - f Dx dn/dy + f q mux Ey n
// (face means of the two nodes; f the weight of the cross-field terms) are
// kept, each with the steps that use it: the order sets the last bit of the
// result, and the runs are reproduced to the bit.
#pragma once

#include <algorithm>
#include <utility>

#include "cf/potential_detail.h"
#include "potential_arrays.h"
#include "workchem.h"
#include "workjexi1.h"

namespace duvo {

// --- Wall rules (wall_a, wall_b: node a, node b is outside the plasma) ---

// The fluid updates' clamp: a wall node a only absorbs (the flux becomes
// min(F, 0)), then a wall node b only receives (max(F, 0)). Between two wall
// nodes a zero flux keeps its sign.
inline double clamp_at_walls(double flux, bool wall_a, bool wall_b) {
  if (wall_a) flux = std::min(flux, 0.0);
  if (wall_b) flux = std::max(flux, 0.0);
  return flux;
}

// The implicit solve's rule: the same one-way passage, and a face between
// two wall nodes carries nothing (+0).
inline double shut_between_walls(double flux, bool wall_a, bool wall_b) {
  if (wall_a && wall_b) return 0.0;
  if (wall_b) return std::max(flux, 0.0);
  if (wall_a) return std::min(flux, 0.0);
  return flux;
}

// The surface-charging cells of the implicit electrons emit nothing: a flux
// out of such a node, or a zero one beside it, becomes +0.
inline double no_emission_from_walls(double flux, bool wall_a, bool wall_b) {
  return (wall_b && flux <= 0.0) || (wall_a && flux >= 0.0) ? 0.0 : flux;
}

// Coefficient sums of a face's two nodes, each formed in single precision
// and widened: mobility and diffusion along the normal, and the cross-field
// mobility and diffusion.
struct FaceSums {
  double mob, dif, mobx, difx;
};

// --- The face flux ---

// The values of one face: q the charge number; na, nb the densities of its
// nodes; e the field along the normal, e_across the field across it; frac
// the weight of the cross-field terms.
struct MagnetisedFace {
  double q;
  FaceSums s;
  double na, nb;
  double e, e_across;
  double frac;
};

// The implicit solve's order: the normal gradient per cm, grad = (nb - na) / h,
// and the across gradient grad_across = c (n(b,+) + n(a,+) - n(b,-) - n(a,-))
// with its weight c = 0.25 / h_across in single precision, come in formed.
inline double magnetised_flux_by_gradients(const MagnetisedFace& f, double grad, double grad_across) {
  const double nsum = f.na + f.nb;
  return 0.5 * (0.5 * f.s.mob * f.q * f.e * nsum - f.s.dif * grad - f.frac * f.s.difx * grad_across) +
         0.25 * f.q * f.e_across * f.frac * f.s.mobx * nsum;
}

// The fluid updates' order: the density differences over the spacings, the
// across difference dn_across (four nodes, two each side of the face) over
// four spacings h_across.
inline double magnetised_flux_by_differences(const MagnetisedFace& f, double h, double dn_across, double h_across) {
  return 0.5 * (0.5 * f.q * f.s.mob * f.e * (f.na + f.nb) - f.s.dif * (f.nb - f.na) / h -
                f.frac * f.s.difx * dn_across / (4.0 * h_across)) +
         0.25 * f.q * f.frac * f.s.mobx * (f.na + f.nb) * f.e_across;
}

// The full-wave electron update's order: as by differences, the across field
// the sum e_across4 of the four faces around (f.e_across unused), both
// cross-field terms whole.
inline double magnetised_flux_four_face_field(const MagnetisedFace& f, double h, double dn_across, double h_across,
                                              double e_across4) {
  return 0.5 * (f.q * f.s.mob * f.e * 0.5 * (f.na + f.nb) - f.s.dif * (f.nb - f.na) / h -
                f.s.difx * dn_across / (4.0 * h_across)) +
         f.q / 16.0 * e_across4 * f.s.mobx * (f.na + f.nb);
}

// --- Gathering a face's values ---

// The wall test of the magnetised and fluid-update fluxes: a node outside
// the plasma.
inline bool outside_plasma(int i, int j) { return workjexi1.IPLASMA(i, j) == 0; }

enum class FaceNormal { radial, axial };

// Node (i, j) of a face's stencil: `along` indexes the normal direction,
// `across` the other one.
template <FaceNormal N>
constexpr std::pair<int, int> at(int along, int across) {
  if constexpr (N == FaceNormal::radial) return {along, across};
  else return {across, along};
}

template <FaceNormal N>
FaceSums face_sums(int ia, int ja, int ib, int jb, int k) {
  using potential_detail::fsum;
  const auto& c = workchemr1;
  if constexpr (N == FaceNormal::radial)
    return {fsum(c.XMOBR(ia, ja, k), c.XMOBR(ib, jb, k)), fsum(c.DIFR(ia, ja, k), c.DIFR(ib, jb, k)),
            fsum(c.XMOBXR(ia, ja, k), c.XMOBXR(ib, jb, k)), fsum(c.DIFXR(ia, ja, k), c.DIFXR(ib, jb, k))};
  else
    return {fsum(c.XMOBZ(ia, ja, k), c.XMOBZ(ib, jb, k)), fsum(c.DIFZ(ia, ja, k), c.DIFZ(ib, jb, k)),
            fsum(c.XMOBXZ(ia, ja, k), c.XMOBXZ(ib, jb, k)), fsum(c.DIFXZ(ia, ja, k), c.DIFXZ(ib, jb, k))};
}

// The across difference of species k's density over the face's stencil,
// n(b, tp) + n(a, tp) - n(b, tm) - n(a, tm).
template <FaceNormal N>
double across_difference(int a, int b, int tp, int tm, int k) {
  const auto& n = workchemd3.DEN;
  const auto nd = [&](int x, int y) {
    const auto [i, j] = at<N>(x, y);
    return n(i, j, k);
  };
  return nd(b, tp) + nd(a, tp) - nd(b, tm) - nd(a, tm);
}

// The values of species k on the face between (a, t) and (b, t) (along,
// across indices) at the face fields e and e_across.
template <FaceNormal N>
MagnetisedFace gather_face(int a, int b, int t, int k, double e, double e_across, double frac) {
  const auto [ia, ja] = at<N>(a, t);
  const auto [ib, jb] = at<N>(b, t);
  const auto& n = workchemd3.DEN;
  return {static_cast<double>(workjexi1.ICHARGE(k)), face_sums<N>(ia, ja, ib, jb, k), n(ia, ja, k), n(ib, jb, k), e,
          e_across, frac};
}

}  // namespace duvo
