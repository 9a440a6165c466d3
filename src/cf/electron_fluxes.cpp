// Particle flux of one species across one cell face: drift-diffusion,
// Scharfetter-Gummel exponential fitting and magnetised (tensor) transport.
// Face values are the means of the two nodes; a 32-bit coefficient sum is
// formed in single precision and widened.
#include <algorithm>
#include <cmath>

#include "cf/face_flux.h"
#include "cf/potential.h"
#include "cf/potential_detail.h"
#include "potential_arrays.h"
#include "work_eimplicit.h"
#include "workchem.h"
#include "workkin.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexr2.h"
#include "workjexr5.h"
#include "services/electron_species.h"

namespace duvo {

namespace {

using namespace potential_detail;

// The test reads the electron density whichever species' flux is being formed. The threshold is
// the one empty_node_emits_nothing uses, so a density clipped to zero counts as empty.
bool no_electrons(int i, int j) { return workchemd3.DEN(i, j, electron_species()) < 1e-20; }

// IWALLE is consulted for electrons under the implicit scheme; in other cases the node does not
// count as a wall.
bool sg_wall(int i, int j, int k) {
  return workkini1.IEIMPLICIT_ON == 1 && k == electron_species() && work_eimpliciti.IWALLE(i, j) == 1;
}
// (ia, ja) must be the lower-index node of the face, since positive f runs from a to b. Other
// species, and electrons without the implicit scheme, keep f unchanged.
double sg_wall_rule(double f, int k, int ia, int ja, int ib, int jb) {
  if (workkini1.IEIMPLICIT_ON != 1 || k != electron_species()) return f;
  return shut_between_walls(f, sg_wall(ia, ja, k), sg_wall(ib, jb, k));
}

// Magnetised flux of species k across the face between (a, t) and (b, t)
// (along, across indices) at the face fields e and e_across; the across
// differences taken between the columns or rows tp and tm.
template <FaceNormal N>
double bf_face(int a, int t, int k, int b, int tp, int tm, double e, double e_across) {
  const bool radial = N == FaceNormal::radial;
  // The across difference sums two columns or rows, each spanning two spacings, hence a quarter
  // over one spacing.
  const double c = static_cast<double>(0.25f / (radial ? workjexr2.DZC(t) : workjexr2.DRC(t)));
  const MagnetisedFace f = gather_face<N>(a, b, t, k, e, e_across, static_cast<double>(workjexr5.FRACCROSS));
  const double flux =
      magnetised_flux_by_gradients(f, (f.nb - f.na) / (radial ? dr(a) : dz(a)), c * across_difference<N>(a, b, tp, tm, k));
  // Indices come as (along, across); at<N> turns them back into (i, j) for the wall test.
  const auto [ia, ja] = at<N>(a, t);
  const auto [ib, jb] = at<N>(b, t);
  return shut_between_walls(flux, outside_plasma(ia, ja), outside_plasma(ib, jb));
}

}  // namespace

// v is drift over diffusion, an inverse length, so v * h is the Peclet number. Strong positive v
// gives v * dbar * na and strong negative v gives v * dbar * nb, both upwind; as v tends to 0 the
// result tends to -dbar * (nb - na) / h.
double scharfetter_gummel(double v, double h, double dbar, double na, double nb) {
  double a = std::abs(v * h);
  a = std::min(a, 300.0);
  // Without the lower bound a zero field would give 0/0 below; at 1e-8 the formula returns
  // practically pure diffusion. The upper bound keeps exp finite.
  a = std::max(a, 1e-8);
  const double s = v < 0.0 ? -1.0 : 1.0;
  const double p = s * a;
  const double x = std::exp(p);
  return (p / h) * dbar * (nb - na * x) / (1.0 - x);
}

// One percent of the field magnitude, held within 0.1 to 10: a field of 5 gives 0.1, 500 gives 5,
// and 2000 gives 10.
double sg_field_step(double e) {
  double d = 0.01 * std::abs(e);
  // The negated comparison also turns a NaN into 0.1.
  if (!(d > 0.1)) d = 0.1;
  if (!(d < 10.0)) d = 10.0;
  return d;
}

// Same one percent rule with limits 0.2 and 5, so a field of 10 gives 0.2; a NaN passes through
// here.
double bf_field_step(double e) {
  return std::min(std::max(0.01 * std::abs(e), static_cast<double>(0.2f)), 5.0);
}

double df_zflux(int I, int J, int K, double EZ) {
  const auto& c = workchemr1;
  const auto& n = workchemd3.DEN;
  const double q = workjexi1.ICHARGE(K);
  // The nested halves make mean mobility times mean density: mobilities 2 and 4 with densities 10
  // and 30 give 0.25 * 6 * 40 = 60, which is 3 * 20.
  const double f = 0.5 * (0.5 * fsum(c.XMOBZ(I, J, K), c.XMOBZ(I, J + 1, K)) * EZ * q * (n(I, J, K) + n(I, J + 1, K)) -
                          fsum(c.DIFZ(I, J, K), c.DIFZ(I, J + 1, K)) * (n(I, J + 1, K) - n(I, J, K)) / dz(J));
  return shut_between_walls(f, no_electrons(I, J), no_electrons(I, J + 1));
}

double df_rflux(int I, int J, int K, double ER) {
  const auto& c = workchemr1;
  const auto& n = workchemd3.DEN;
  const double q = workjexi1.ICHARGE(K);
  const double f = 0.5 * (0.5 * fsum(c.XMOBR(I, J, K), c.XMOBR(I + 1, J, K)) * ER * q * (n(I, J, K) + n(I + 1, J, K)) -
                          fsum(c.DIFR(I, J, K), c.DIFR(I + 1, J, K)) * (n(I + 1, J, K) - n(I, J, K)) / dr(I));
  return shut_between_walls(f, no_electrons(I, J), no_electrons(I + 1, J));
}

double sg_zflux(int I, int J, int K, double EZ) {
  const auto& c = workchemr1;
  const auto& n = workchemd3.DEN;
  const double q = workjexi1.ICHARGE(K);
  const double dsum = fsum(c.DIFZ(I, J, K), c.DIFZ(I, J + 1, K));
  // Both sums lack their factor one half, which cancels in the ratio; the diffusion coefficient
  // passed on below needs it.
  const double v = q * fsum(c.XMOBZ(I, J, K), c.XMOBZ(I, J + 1, K)) * EZ / dsum;
  const double f = scharfetter_gummel(v, dz(J), 0.5 * dsum, n(I, J, K), n(I, J + 1, K));
  return sg_wall_rule(f, K, I, J, I, J + 1);
}

double sg_rflux(int I, int J, int K, double ER) {
  const auto& c = workchemr1;
  const auto& n = workchemd3.DEN;
  const double q = workjexi1.ICHARGE(K);
  const double dsum = fsum(c.DIFR(I, J, K), c.DIFR(I + 1, J, K));
  const double v = q * fsum(c.XMOBR(I, J, K), c.XMOBR(I + 1, J, K)) * ER / dsum;
  const double f = scharfetter_gummel(v, dr(I), 0.5 * dsum, n(I, J, K), n(I + 1, J, K));
  return sg_wall_rule(f, K, I, J, I + 1, J);
}

double bf_zfluxa(int I, int J, int K) {
  const auto& PHI = workkind2.PHI;
  // At I = 1 the inner neighbour is mirrored onto node 2, so the radial differences of potential
  // and density cancel there.
  const int im = I == 1 ? 2 : I - 1;
  const double cr = static_cast<double>(0.25f / workjexr2.DRC(I));
  const double ez = -(PHI(I, J + 1) - PHI(I, J)) / dz(J);
  // Mean over rows J and J + 1 of the central difference: differences of 8 and 4 at spacing 0.5
  // give -(0.25 / 0.5) * 12 = -6.
  const double er = -cr * (PHI(I + 1, J + 1) + PHI(I + 1, J) - PHI(im, J + 1) - PHI(im, J));
  return bf_face<FaceNormal::axial>(J, I, K, J + 1, I + 1, im, ez, er);
}

// Neighbour indices are not bounded here as they are in bf_rflux, so I + 1, J - 1 and J + 1 must
// be valid nodes.
double bf_rfluxa(int I, int J, int K) {
  const auto& PHI = workkind2.PHI;
  const double cz = static_cast<double>(0.25f / workjexr2.DZC(J));
  const double er = -(PHI(I + 1, J) - PHI(I, J)) / dr(I);
  const double ez = -cz * (PHI(I + 1, J + 1) + PHI(I, J + 1) - PHI(I + 1, J - 1) - PHI(I, J - 1));
  return bf_face<FaceNormal::radial>(I, J, K, I + 1, J + 1, J - 1, er, ez);
}

double bf_zflux(int I, int J, int K, double ER, double EZ) {
  const auto& i2 = workjexi2;
  const int jp = std::min(J + 1, i2.IZMAX), ip = std::min(I + 1, i2.IRMAX);
  const int im = I == 1 ? 2 : std::max(I - 1, i2.IRMIN);
  // bf_face takes the along index and the face-normal field first, so both pairs are swapped
  // against this signature.
  return bf_face<FaceNormal::axial>(J, I, K, jp, ip, im, EZ, ER);
}

double bf_rflux(int I, int J, int K, double ER, double EZ) {
  const auto& i2 = workjexi2;
  // At the last column ip equals I, the two face nodes coincide and the normal density difference
  // vanishes.
  const int ip = std::min(I + 1, i2.IRMAX), jp = std::min(J + 1, i2.IZMAX), jm = std::max(J - 1, i2.IZMIN);
  return bf_face<FaceNormal::radial>(I, J, K, ip, jp, jm, ER, EZ);
}

}  // namespace duvo
