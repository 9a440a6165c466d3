// The electron momentum equation: the momentum fluxes of the electron flux
// through the ends and edges of the momentum cells (a cell is centred on
// every radial and axial face), their Newton linearisation, and the coupled
// sparse solve of fluxes, density and potential.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

#include "potential_arrays.h"
#include "work_emom.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workkin.h"

namespace duvo {

// Largest electron speed a momentum flux is transported with (cm/s).
inline constexpr double kEmomSpeedCap = 6.0e8;

// Derivative slots of one momentum-flux term at most.
inline constexpr int kEmomTermSlots = 4;

// A value with its derivatives by up to N chosen inputs (forward-mode
// differentiation of the momentum-flux terms: one evaluation of a term gives
// its value and every derivative slot of it at once).
template <int N>
struct EmomGrad {
  double v = 0.0;
  std::array<double, N> d{};
  EmomGrad() = default;
  EmomGrad(double value) : v(value) {}  // NOLINT: a constant has no derivative

  friend EmomGrad operator+(EmomGrad a, const EmomGrad& b) {
    a.v += b.v;
    for (int k = 0; k < N; ++k) a.d[k] += b.d[k];
    return a;
  }
  friend EmomGrad operator-(EmomGrad a, const EmomGrad& b) {
    a.v -= b.v;
    for (int k = 0; k < N; ++k) a.d[k] -= b.d[k];
    return a;
  }
  friend EmomGrad operator-(EmomGrad a) {
    a.v = -a.v;
    for (int k = 0; k < N; ++k) a.d[k] = -a.d[k];
    return a;
  }
  friend EmomGrad operator*(const EmomGrad& a, const EmomGrad& b) {
    EmomGrad r(a.v * b.v);
    for (int k = 0; k < N; ++k) r.d[k] = a.d[k] * b.v + a.v * b.d[k];
    return r;
  }
  friend EmomGrad operator*(double c, EmomGrad a) {
    a.v = c * a.v;
    for (int k = 0; k < N; ++k) a.d[k] *= c;
    return a;
  }
  friend EmomGrad operator*(EmomGrad a, double c) { return c * a; }
  friend EmomGrad operator/(const EmomGrad& a, const EmomGrad& b) {
    EmomGrad r(a.v / b.v);
    for (int k = 0; k < N; ++k) r.d[k] = (a.d[k] - r.v * b.d[k]) / b.v;
    return r;
  }
  friend EmomGrad operator/(EmomGrad a, double c) {
    a.v = a.v / c;
    for (int k = 0; k < N; ++k) a.d[k] /= c;
    return a;
  }
};

inline double emom_value(double x) { return x; }
template <int N>
double emom_value(const EmomGrad<N>& x) {
  return x.v;
}

// |x|, the velocity limited to the cap (its sign kept), and max(c, x) for a
// constant c: on a gradient, the derivative of the branch the value takes.
inline double emom_abs(double x) { return std::abs(x); }
template <int N>
EmomGrad<N> emom_abs(const EmomGrad<N>& x) {
  return x.v < 0.0 ? -x : x;
}
inline double emom_speed_cap(double v) { return std::copysign(std::min(std::abs(v), kEmomSpeedCap), v); }
template <int N>
EmomGrad<N> emom_speed_cap(const EmomGrad<N>& v) {
  return std::abs(v.v) < kEmomSpeedCap ? v : EmomGrad<N>(emom_speed_cap(v.v));
}
inline double emom_at_least(double c, double x) { return std::max(c, x); }
template <int N>
EmomGrad<N> emom_at_least(double c, const EmomGrad<N>& x) {
  return c < x.v ? x : EmomGrad<N>(c);
}

// Blended-upwind product of the velocity vc with the values on the lower and
// upper side: donor cell for fac = 1, the central mean for fac = 0.
template <class T>
T emom_upwind(const T& vc, const T& lower, const T& upper, double fac) {
  const T a = emom_abs(vc);
  return 0.5 * ((vc + a * fac) * lower + (vc - a * fac) * upper);
}

// Momentum flux through an end of a momentum cell, along the flux direction:
// the velocity is the mean of the two faces beside the end over den_mean
// when the far face is active, else the cell's own flux over den_own.
template <class T>
T emom_end_flux(const T& lower, const T& upper, const T& own, bool far_active, const T& den_mean, const T& den_own,
                double fac) {
  const T v = far_active ? 0.5 * (lower + upper) / den_mean : own / den_own;
  return emom_upwind(emom_speed_cap(v), lower, upper, fac);
}

// Momentum flux through an edge of a momentum cell, across the flux
// direction: the transverse velocity of the corner is the flag-weighted mean
// of the velocities g1/d1 and g2/d2 of the two transverse faces beside it.
template <class T>
T emom_corner_flux(int a, const T& g1, const T& d1, int b, const T& g2, const T& d2, double eps, const T& lower,
                   const T& upper, double fac) {
  const T v = (static_cast<double>(a) * g1 / d1 + static_cast<double>(b) * g2 / d2) / (a + b + eps);
  return emom_upwind(emom_speed_cap(v), lower, upper, fac);
}

// What the momentum-flux functions read: the electron fluxes and density of
// the shared arrays, the density floor, the face and plasma masks, with at
// most one input changed privately (a Jacobian perturbation never touches
// the shared arrays, so rows can be perturbed on several threads at once).
struct EmomInputs {
  enum class Kind { None, FluxR, FluxZ, Density };
  int e = workjexi2.IESPEC;
  double fac = workjexd1.FAC_UPWIND;
  Kind kind = Kind::None;
  int pi = 0, pj = 0;
  double delta = 0.0;

  double shifted(double v, Kind k, int i, int j) const { return kind == k && pi == i && pj == j ? v + delta : v; }
  double gr(int i, int j) const { return shifted(workfluidcircuit.FLUXR(i, j, e), Kind::FluxR, i, j); }
  double gz(int i, int j) const { return shifted(workfluidcircuit.FLUXZ(i, j, e), Kind::FluxZ, i, j); }
  double n(int i, int j) const { return shifted(workkind1.DEN(i, j, e), Kind::Density, i, j); }
  double floor(int i, int j) const { return work_emom.NEFLOOR(i, j); }
  int fr(int i, int j) const { return workkini1.IFACER(i, j); }
  int fz(int i, int j) const { return workkini1.IFACEZ(i, j); }
  int plasma(int i, int j) const { return workjexi1.IPLASMA(i, j); }
  // max(floor, n) of node (a, b) and node (c, d).
  double bounded(int a, int b, int c, int d) const { return emom_at_least(floor(a, b), n(c, d)); }
  // Density of a node pair: the larger of the summed floors and the mean
  // density of its plasma nodes.
  double pair(int a, int b, int c, int d) const {
    return emom_at_least(floor(a, b) + floor(c, d), (n(a, b) + n(c, d)) / (plasma(a, b) + plasma(c, d) + 1e-10));
  }
};

// The same inputs, unperturbed, with the fluxes and densities of up to N
// chosen nodes carrying a unit derivative each (seed m: d[m] = 1).
template <int N>
struct EmomSeededInputs {
  struct Seed {
    EmomInputs::Kind kind = EmomInputs::Kind::None;
    int i = 0, j = 0;
  };
  const EmomInputs& base;
  double fac = base.fac;
  std::array<Seed, N> seeds{};
  int count = 0;

  EmomGrad<N> seeded(double v, EmomInputs::Kind k, int i, int j) const {
    EmomGrad<N> g(v);
    for (int m = 0; m < count; ++m)
      if (seeds[m].kind == k && seeds[m].i == i && seeds[m].j == j) g.d[m] = 1.0;
    return g;
  }
  EmomGrad<N> gr(int i, int j) const { return seeded(base.gr(i, j), EmomInputs::Kind::FluxR, i, j); }
  EmomGrad<N> gz(int i, int j) const { return seeded(base.gz(i, j), EmomInputs::Kind::FluxZ, i, j); }
  EmomGrad<N> n(int i, int j) const { return seeded(base.n(i, j), EmomInputs::Kind::Density, i, j); }
  double floor(int i, int j) const { return base.floor(i, j); }
  int fr(int i, int j) const { return base.fr(i, j); }
  int fz(int i, int j) const { return base.fz(i, j); }
  int plasma(int i, int j) const { return base.plasma(i, j); }
  EmomGrad<N> bounded(int a, int b, int c, int d) const { return emom_at_least(floor(a, b), n(c, d)); }
  EmomGrad<N> pair(int a, int b, int c, int d) const {
    return emom_at_least(floor(a, b) + floor(c, d), (n(a, b) + n(c, d)) / (plasma(a, b) + plasma(c, d) + 1e-10));
  }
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
// 1..8), each times the flag of its own face; with seeded inputs, also the
// derivatives of the term by the seeded inputs.
double emom_term(const EmomInputs& in, int term, int I, int J);
EmomGrad<kEmomTermSlots> emom_term(const EmomSeededInputs<kEmomTermSlots>& in, int term, int I, int J);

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

// Value of a slot's input at node (i, j) and whether that input exists.
inline double emom_slot_value(const EmomInputs& in, const EmomSlot& s, int i, int j) {
  const int a = i + s.di, b = j + s.dj;
  switch (s.kind) {
    case EmomInputs::Kind::FluxR: return in.gr(a, b);
    case EmomInputs::Kind::FluxZ: return in.gz(a, b);
    default: return in.n(a, b);
  }
}
inline bool emom_slot_exists(const EmomInputs& in, const EmomSlot& s, int i, int j) {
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

// Density floor of a plasma node: a tenth of the summed density of its 3x3
// block over one plus its number of plasma neighbours.
inline double emom_density_floor(double block_sum, int plasma_neighbours) {
  return 0.1 * block_sum / (1 + plasma_neighbours);
}

void jacobians_emom();

// eimplicit_emom() is declared with the other coefficient routines (cf/potential.h).

}  // namespace duvo
