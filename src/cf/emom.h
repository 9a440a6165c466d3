// The electron momentum equation: the momentum fluxes of the electron flux
// through the ends and edges of the momentum cells (a cell is centred on
// every radial and axial face), their Newton linearisation, and the coupled
// sparse solve of fluxes, density and potential.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

#include "potential_arrays.h"
#include "services/electron_species.h"
#include "work_emom.h"
#include "workchem.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workkin.h"

namespace duvo {

// Largest electron speed a momentum flux is transported with (cm/s).
inline constexpr double kEmomSpeedCap = 6.0e8;

// The velocity limited to the cap, its sign kept.
inline double emom_speed_cap(double v) { return std::copysign(std::min(std::abs(v), kEmomSpeedCap), v); }

// Blended-upwind product of the velocity vc with the values on the lower and
// upper side: donor cell for fac = 1, the central mean for fac = 0.
inline double emom_upwind(double vc, double lower, double upper, double fac) {
  return 0.5 * ((vc + std::abs(vc) * fac) * lower + (vc - std::abs(vc) * fac) * upper);
}

// The node densities the momentum-flux terms combine, written once over any
// source of inputs In (with floor, n and plasma).
template <class In>
struct EmomDensities {
  // max(floor, n) of node (a, b) and node (c, d).
  double bounded(int a, int b, int c, int d) const { return std::max(self().floor(a, b), self().n(c, d)); }
  // Density of a node pair: the larger of the summed floors and the mean
  // density of its plasma nodes.
  double pair(int a, int b, int c, int d) const {
    const In& in = self();
    return std::max(in.floor(a, b) + in.floor(c, d), (in.n(a, b) + in.n(c, d)) / (in.plasma(a, b) + in.plasma(c, d) + 1e-10));
  }
  // Whether bounded(a, b, c, d) is the density, not the floor.
  bool bounded_free(int a, int b, int c, int d) const { return self().floor(a, b) < self().n(c, d); }
  // Derivative of pair(a, b, c, d) by either density: 0 on the floor.
  double pair_slope(int a, int b, int c, int d) const {
    const In& in = self();
    const double p = in.plasma(a, b) + in.plasma(c, d) + 1e-10;
    return in.floor(a, b) + in.floor(c, d) < (in.n(a, b) + in.n(c, d)) / p ? 1.0 / p : 0.0;
  }

 private:
  const In& self() const { return static_cast<const In&>(*this); }
};

// What the momentum-flux functions read: the electron fluxes and density of
// the shared arrays, the density floor, the face and plasma masks, with at
// most one input changed privately (a Jacobian perturbation never touches
// the shared arrays, so rows can be perturbed on several threads at once).
struct EmomInputs : EmomDensities<EmomInputs> {
  enum class Kind { None, FluxR, FluxZ, Density };
  int e = electron_species();
  double fac = workjexd1.FAC_UPWIND;
  Kind kind = Kind::None;
  int pi = 0, pj = 0;
  double delta = 0.0;

  double shifted(double v, Kind k, int i, int j) const { return kind == k && pi == i && pj == j ? v + delta : v; }
  double gr(int i, int j) const { return shifted(workfluidcircuit.FLUXR(i, j, e), Kind::FluxR, i, j); }
  double gz(int i, int j) const { return shifted(workfluidcircuit.FLUXZ(i, j, e), Kind::FluxZ, i, j); }
  double n(int i, int j) const { return shifted(workchemd3.DEN(i, j, e), Kind::Density, i, j); }
  double floor(int i, int j) const { return work_emom.NEFLOOR(i, j); }
  int fr(int i, int j) const { return workkini1.IFACER(i, j); }
  int fz(int i, int j) const { return workkini1.IFACEZ(i, j); }
  int plasma(int i, int j) const { return workjexi1.IPLASMA(i, j); }
};

// The same inputs, unperturbed, of the 3x3 block of nodes around node (I, J)
// copied into one place: everything the momentum-flux terms of that node and
// their derivatives read, read once. Indices stay those of the mesh, within
// I-1..I+1 and J-1..J+1.
struct EmomBlock : EmomDensities<EmomBlock> {
  int e = 0;
  double fac = 0.0;
  int i0 = 0, j0 = 0;  // node of the block's first entry, (I-1, J-1)
  std::array<double, 9> g_r{}, g_z{}, den{}, flo{};
  std::array<int, 9> f_r{}, f_z{}, pl{};

  EmomBlock(const EmomInputs& in, int I, int J) : e(in.e), fac(in.fac), i0(I - 1), j0(J - 1) {
    for (int b = 0; b < 3; ++b)
      for (int a = 0; a < 3; ++a) {
        const int i = i0 + a, j = j0 + b;
        const auto k = static_cast<std::size_t>(a + 3 * b);
        g_r[k] = in.gr(i, j);
        g_z[k] = in.gz(i, j);
        den[k] = in.n(i, j);
        flo[k] = in.floor(i, j);
        f_r[k] = in.fr(i, j);
        f_z[k] = in.fz(i, j);
        pl[k] = in.plasma(i, j);
      }
  }
  std::size_t at(int i, int j) const { return static_cast<std::size_t>((i - i0) + 3 * (j - j0)); }
  double gr(int i, int j) const { return g_r[at(i, j)]; }
  double gz(int i, int j) const { return g_z[at(i, j)]; }
  double n(int i, int j) const { return den[at(i, j)]; }
  double floor(int i, int j) const { return flo[at(i, j)]; }
  int fr(int i, int j) const { return f_r[at(i, j)]; }
  int fz(int i, int j) const { return f_z[at(i, j)]; }
  int plasma(int i, int j) const { return pl[at(i, j)]; }
};

// Momentum fluxes along the flux direction: axial flux of the axial flux
// through the lower (dfv) and upper (cfv) end of the cell of face (i, j+1/2),
// radial flux of the radial flux through the inner (bfv) and outer (afv) end
// of the cell of face (i+1/2, j).
double dfv_zmom(const EmomInputs& in, int I, int J);
double cfv_zmom(const EmomInputs& in, int I, int J);
double bfv_rmom(const EmomInputs& in, int I, int J);
double afv_rmom(const EmomInputs& in, int I, int J);
// Momentum fluxes across it, at the corners: radial flux of the axial flux
// through the outer (afv) and inner (bfv) edge of the axial-face cell, axial
// flux of the radial flux through the upper (cfv) and lower (dfv) edge of
// the radial-face cell.
double afv_zmom(const EmomInputs& in, int I, int J);
double bfv_zmom(const EmomInputs& in, int I, int J);
double cfv_rmom(const EmomInputs& in, int I, int J);
double dfv_rmom(const EmomInputs& in, int I, int J);

// The eight momentum-flux terms of node (I, J), as stored in EMFLUX (term
// 1..8), each times the flag of its own face.
double emom_term(const EmomInputs& in, int term, int I, int J);

// One derivative slot of EMJAC(i, j, K, L): the term it belongs to (radial
// 2L-1 or axial 2L) and the input it is taken with respect to, at node
// (i + di, j + dj). A neighbour input counts only where it exists (an active
// face, a plasma node); the cell's own flux always does.
struct EmomSlot {
  int L, K, term;
  EmomInputs::Kind kind;
  int di, dj;
};
inline constexpr std::array<EmomSlot, 28> kEmomSlots{{
    {1, 1, 1, EmomInputs::Kind::FluxR, 0, 0},   {1, 2, 1, EmomInputs::Kind::FluxR, 1, 0},
    {1, 3, 1, EmomInputs::Kind::Density, 1, 0}, {1, 4, 2, EmomInputs::Kind::FluxZ, 0, 0},
    {1, 5, 2, EmomInputs::Kind::FluxZ, 1, 0},   {1, 6, 2, EmomInputs::Kind::Density, 0, 0},
    {1, 7, 2, EmomInputs::Kind::Density, 1, 0}, {2, 1, 3, EmomInputs::Kind::FluxR, 0, 0},
    {2, 2, 3, EmomInputs::Kind::FluxR, -1, 0},  {2, 3, 3, EmomInputs::Kind::Density, 0, 0},
    {2, 4, 4, EmomInputs::Kind::FluxZ, 0, 0},   {2, 5, 4, EmomInputs::Kind::FluxZ, -1, 0},
    {2, 6, 4, EmomInputs::Kind::Density, 0, 0}, {2, 7, 4, EmomInputs::Kind::Density, -1, 0},
    {3, 1, 5, EmomInputs::Kind::FluxR, 0, 0},   {3, 2, 5, EmomInputs::Kind::FluxR, 0, 1},
    {3, 3, 5, EmomInputs::Kind::Density, 0, 0}, {3, 4, 5, EmomInputs::Kind::Density, 1, 0},
    {3, 5, 6, EmomInputs::Kind::FluxZ, 0, 0},   {3, 6, 6, EmomInputs::Kind::FluxZ, 0, 1},
    {3, 7, 6, EmomInputs::Kind::Density, 0, 1}, {4, 1, 7, EmomInputs::Kind::FluxR, 0, 0},
    {4, 2, 7, EmomInputs::Kind::FluxR, 0, -1},  {4, 3, 7, EmomInputs::Kind::Density, 0, 0},
    {4, 4, 7, EmomInputs::Kind::Density, 1, 0}, {4, 5, 8, EmomInputs::Kind::FluxZ, 0, 0},
    {4, 6, 8, EmomInputs::Kind::FluxZ, 0, -1},  {4, 7, 8, EmomInputs::Kind::Density, 0, 0},
}};

// The slots of each term (1..8): the first one's place in kEmomSlots and
// their number (a term's slots follow one another there).
struct EmomSlotRange {
  int first, count;
};
inline constexpr std::array<EmomSlotRange, 8> kEmomTermSlots = [] {
  std::array<EmomSlotRange, 8> r{};
  for (int k = 27; k >= 0; --k) {
    auto& t = r[static_cast<std::size_t>(kEmomSlots[static_cast<std::size_t>(k)].term - 1)];
    t.first = k;
    ++t.count;
  }
  return r;
}();

// Whether the momentum cell of the radial (or axial) face of node (i, j) has
// derivatives: its face is active and carries a flux. Elsewhere its slots
// hold 0.
template <class In>
inline bool emom_cell_has_slots(const In& in, bool radial, int i, int j) {
  return radial ? in.fr(i, j) == 1 && in.gr(i, j) != 0.0 : in.fz(i, j) == 1 && in.gz(i, j) != 0.0;
}

// Value of a slot's input at node (i, j) and whether that input exists.
template <class In>
inline double emom_slot_value(const In& in, const EmomSlot& s, int i, int j) {
  const int a = i + s.di, b = j + s.dj;
  switch (s.kind) {
    case EmomInputs::Kind::FluxR: return in.gr(a, b);
    case EmomInputs::Kind::FluxZ: return in.gz(a, b);
    default: return in.n(a, b);
  }
}
template <class In>
inline bool emom_slot_exists(const In& in, const EmomSlot& s, int i, int j) {
  const int a = i + s.di, b = j + s.dj;
  switch (s.kind) {
    case EmomInputs::Kind::FluxR: return in.fr(a, b) == 1;
    case EmomInputs::Kind::FluxZ: return in.fz(a, b) == 1;
    default: return in.plasma(a, b) == 1;
  }
}

// Weight plane of EMDIVW and sign of a term in the momentum-flux divergence
// of its cell (outer and upper sides +, inner and lower sides -).
inline int emom_weight_plane(int term) { return term % 2 == 1 ? (term + 1) / 2 : 4 + term / 2; }
inline double emom_term_sign(int term) { return (term == 3 || term == 4 || term == 7 || term == 8) ? -1.0 : 1.0; }

// The derivatives of the momentum-flux terms are written out by hand. Where
// a term is not differentiable they are one-sided: the upwind product is
// differentiated on the side its velocity's sign selects (a zero velocity
// counts as positive, the side a step from a zero flux goes to), the speed
// cap passes no change once a velocity has reached it, and a density below
// its floor (max(floor, n)) passes none either.

// A blended-upwind product and its derivatives by the velocity and by the
// lower and upper values.
struct EmomUpwindDerivs {
  double value, dv, dlower, dupper;
};
inline EmomUpwindDerivs emom_upwind_derivs(double vc, double lower, double upper, double fac) {
  const double a = std::abs(vc) * fac, s = vc < 0.0 ? -fac : fac;
  return {emom_upwind(vc, lower, upper, fac), 0.5 * ((1.0 + s) * lower + (1.0 - s) * upper), 0.5 * (vc + a),
          0.5 * (vc - a)};
}

// Derivative of the capped velocity by the velocity.
inline double emom_speed_cap_slope(double v) { return std::abs(v) < kEmomSpeedCap ? 1.0 : 0.0; }

// Momentum flux through an end of a momentum cell, along the flux direction:
// the velocity is the mean of the two faces beside the end over den_mean
// when the far face is active, else the cell's own flux over den_own. With
// its derivatives by the lower, upper and own flux and by the density inside
// den_mean (mean_free: den_mean is that density, not its floor); the density
// of den_own has no derivative slot.
struct EmomEndDerivs {
  double value, dlower, dupper, down, dden;
};
inline EmomEndDerivs emom_end_flux_derivs(double lower, double upper, double own, bool far_active, double den_mean,
                                          bool mean_free, double den_own, double fac) {
  const double v = far_active ? 0.5 * (lower + upper) / den_mean : own / den_own;
  const EmomUpwindDerivs u = emom_upwind_derivs(emom_speed_cap(v), lower, upper, fac);
  const double dv = u.dv * emom_speed_cap_slope(v);
  if (far_active)
    return {u.value, u.dlower + dv * 0.5 / den_mean, u.dupper + dv * 0.5 / den_mean, 0.0,
            mean_free ? -dv * v / den_mean : 0.0};
  return {u.value, u.dlower, u.dupper, dv / den_own, 0.0};
}

// Momentum flux through an edge of a momentum cell, across the flux
// direction: the transverse velocity of the corner is the flag-weighted mean
// of the velocities g1/d1 and g2/d2 of the two transverse faces beside it.
// With its derivatives by the lower and upper value and by the two pair
// densities d1 and d2.
struct EmomCornerDerivs {
  double value, dlower, dupper, dd1, dd2;
};
inline EmomCornerDerivs emom_corner_flux_derivs(int a, double g1, double d1, int b, double g2, double d2, double eps,
                                                double lower, double upper, double fac) {
  const double v = (a * g1 / d1 + b * g2 / d2) / (a + b + eps);
  const EmomUpwindDerivs u = emom_upwind_derivs(emom_speed_cap(v), lower, upper, fac);
  const double dv = u.dv * emom_speed_cap_slope(v) / (a + b + eps);
  return {u.value, u.dlower, u.dupper, -dv * (a * g1 / d1) / d1, -dv * (b * g2 / d2) / d2};
}

// A momentum-flux term (as emom_term gives it) and its derivatives by the
// inputs of its slots, in the order of kEmomSlots.
struct EmomTermDerivs {
  double value;
  std::array<double, 4> d;
};
EmomTermDerivs emom_term_derivs(const EmomInputs& in, int term, int I, int J);
// The same from the block of node (I, J).
EmomTermDerivs emom_term_derivs(const EmomBlock& in, int term, int I, int J);

// Density floor of a plasma node: a tenth of the summed density of its 3x3
// block over one plus its number of plasma neighbours.
inline double emom_density_floor(double block_sum, int plasma_neighbours) {
  return 0.1 * block_sum / (1 + plasma_neighbours);
}

void jacobians_emom();

// eimplicit_emom() is declared with the other coefficient routines (cf/potential.h).

}  // namespace duvo
