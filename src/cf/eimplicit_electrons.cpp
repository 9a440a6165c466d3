// Implicit electron continuity rows of the coupled potential and electron
// system. The electron density advances by backward Euler with its face
// fluxes linearised around the present state,
//   n' = n + dt (S - div F),  F = F0 + sum dF/dn (n' - n) + sum dF/dPHI (PHI' - PHI),
// and this routine forms what the sparse solve needs besides the potential
// rows: the flux derivatives at the nodes of each face's stencil (one-sided
// differences of the electron flux functions), the coupling of the electron
// variable into the potential rows, the right-hand sides (with the charge the
// wall nodes collect) and the scale u = EIMP_SCALE n that gives the electron
// variables the magnitude of the potential.
//
// The derivatives perturb the shared density and potential in place, one
// node at a time, and store the saved value back exactly; the routine runs
// on one thread.
#include "cf/eimplicit_electrons.h"
#include "cf/node_balance.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "cf/potential.h"
#include "cf/potential_detail.h"
#include "chem/heavy_species.h"
#include "services/mesh_lookup.h"
#include "potential_arrays.h"
#include "work_eimplicit.h"
#include "workcf.h"
#include "workchem.h"
#include "workkin.h"
#include "workkinrates.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "common/constants.h"
#include "services/electron_species.h"

namespace duvo {


namespace {

using namespace potential_detail;

constexpr double kDensityFloor = 1e5;

struct Node {
  int i, j;
};
// The six stencil nodes of the radial face (i+1/2, j): the upper column i+1
// in rows jm, j, jp, then column i in the same rows.
std::array<Node, 6> radial_stencil(int i, int j, int nz) {
  const int jm = std::max(j - 1, 1), jp = std::min(j + 1, nz);
  return {{{i + 1, jm}, {i + 1, j}, {i + 1, jp}, {i, jm}, {i, j}, {i, jp}}};
}
// The six of the axial face (i, j+1/2): the upper row jp in columns im, i,
// i+1, then row j (the axis mirrored: column 2 for column 0).
std::array<Node, 6> axial_stencil(int i, int j, int nz) {
  const int im = i == 1 ? 2 : i - 1, jp = std::min(j + 1, nz);
  return {{{im, jp}, {i, jp}, {i + 1, jp}, {im, j}, {i, j}, {i + 1, j}}};
}

// The electron flux of a face by the selected form; `from_phi` takes the
// fields from PHI (potential derivatives), else from the face fields.
double radial_flux(int scheme, int i, int j, bool from_phi) {
  const int e = electron_species();
  const auto& PHI = workkind2.PHI;
  const auto& wp = workpotential;
  const double er = from_phi ? -(PHI(i + 1, j) - PHI(i, j)) / dr(i) : wp.EFR(i, j);
  switch (scheme) {
    case 1: return df_rflux(i, j, e, er);
    case 2: return sg_rflux(i, j, e, er);
    default: return from_phi ? bf_rfluxa(i, j, e) : bf_rflux(i, j, e, er, wp.EZ_RFACE(i, j));
  }
}
double axial_flux(int scheme, int i, int j, bool from_phi) {
  const int e = electron_species();
  const auto& PHI = workkind2.PHI;
  const auto& wp = workpotential;
  const int jp = std::min(j + 1, workjexi1.IZBINS);
  const double ez = from_phi ? -(PHI(i, jp) - PHI(i, j)) / dz(j) : wp.EFZ(i, j);
  switch (scheme) {
    case 1: return df_zflux(i, j, e, ez);
    case 2: return sg_zflux(i, j, e, ez);
    default: return from_phi ? bf_zfluxa(i, j, e) : bf_zflux(i, j, e, wp.ER_ZFACE(i, j), ez);
  }
}

// One-sided derivative of flux(from_phi) with respect to the value v at a
// stencil node: v is raised by its step, the flux evaluated, and v restored.
template <class Flux>
double node_derivative(double& v, double step, double base, Flux flux) {
  const double saved = v;
  v = saved + step;
  const double f = flux();
  v = saved;
  return (f - base) / step;
}

// Sum over the six planes of a face's derivatives times the values at the
// stencil nodes.
template <class Planes, class Value>
double stencil_sum(const Planes& d, int fi, int fj, const std::array<Node, 6>& nodes, Value value) {
  double s = 0.0;
  for (int m = 1; m <= 6; ++m) s += d(fi, fj, m) * value(nodes[m - 1].i, nodes[m - 1].j);
  return s;
}

}  // namespace

double eimp_density_step(double n) { return std::max(0.01 * n, kDensityFloor); }

double eimp_potential_step(double phi) {
  return std::max(static_cast<double>(0.05f) * std::abs(phi), static_cast<double>(0.1f));
}

double eimp_reference_potential(double sum_abs_phi, int count) {
  if (count <= 0) return 1.0;
  const double mean = sum_abs_phi / count;
  return mean <= 1.0 ? 1.0 : mean;
}

double eimp_reference_density(double sum_density, int count) {
  if (count <= 0) return kDensityFloor;
  const double mean = sum_density / count;
  return mean > 0.0 ? mean : kDensityFloor;
}

namespace {

using DerivPlanes = FArray<double, 0, IMESHRDIM, 0, IMESHZDIM, 1, 6>;

// The extent of the rows: the plasma zone clamped to the mesh arrays.
int rows_r() { return std::min(workjexi1.IRBINS, IMESHRDIM); }
int rows_z() { return std::min(workjexi1.IZBINS, IMESHZDIM); }

// Derivative planes, coupling and right-hand sides set to zero.
void clear_rows(int nr, int nz) {
  auto& w = work_eimplicitr;
  for (int m = 1; m <= 6; ++m)
    for (int j = 0; j <= nz; ++j)
      for (int i = 0; i <= nr; ++i) w.EIMP_DFRDN(i, j, m) = w.EIMP_DFZDN(i, j, m) = w.EIMP_DFRDP(i, j, m) = w.EIMP_DFZDP(i, j, m) = 0.0;
  for (int j = 0; j <= nz; ++j)
    for (int i = 0; i <= nr; ++i) w.EIMP_CPL(i, j) = w.EIMP_B(i, j) = 0.0;
}

// Electron face fluxes at the latest solution; drift-diffusion and
// Scharfetter-Gummel fluxes never leave a node without electrons.
void base_fluxes(int scheme, int nr, int nz) {
  auto& fl = workfluidcircuit;
  const auto& n = workchemd3.DEN;
  const int e = electron_species();
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      fl.FLUXR(i, j, e) = radial_flux(scheme, i, j, false);
      fl.FLUXZ(i, j, e) = axial_flux(scheme, i, j, false);
    }
  if (scheme == 3) return;
  for (int j = 1; j <= nz - 1; ++j)
    for (int i = 1; i <= nr - 1; ++i) {
      if (n(i + 1, j, e) < 1e-20) fl.FLUXR(i, j, e) = std::max(fl.FLUXR(i, j, e), 0.0);
      if (n(i, j + 1, e) < 1e-20) fl.FLUXZ(i, j, e) = std::max(fl.FLUXZ(i, j, e), 0.0);
      if (n(i, j, e) < 1e-20) {
        fl.FLUXR(i, j, e) = std::min(fl.FLUXR(i, j, e), 0.0);
        fl.FLUXZ(i, j, e) = std::min(fl.FLUXZ(i, j, e), 0.0);
      }
    }
}

// The scale of the electron variables: reference potential over reference
// density (SPHI, SDEN, EIMP_SCALE).
void set_scales(int nr, int nz) {
  const auto& i1 = workjexi1;
  const auto& i2 = workjexi2;
  const auto& PHI = workkind2.PHI;
  const auto& n = workchemd3.DEN;
  auto& w = work_eimplicitr;
  const int e = electron_species();
  double sum_phi = 0.0;
  int n_solved = 0;
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
      sum_phi += std::abs(PHI(i, j)) * workglobal.ISTENCIL(i, j);
      n_solved += workglobal.ISTENCIL(i, j);
    }
  double sum_n = 0.0;
  int n_plasma = 0;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      sum_n += n(i, j, e) * i1.IPLASMA(i, j);
      n_plasma += i1.IPLASMA(i, j);
    }
  w.SPHI = eimp_reference_potential(sum_phi, n_solved);
  w.SDEN = eimp_reference_density(sum_n, n_plasma);
  w.EIMP_SCALE = w.SPHI / w.SDEN;
}

// The electron charge in the potential rows.
void charge_coupling(int nr, int nz) {
  const auto& k2 = workkind2;
  auto& w = work_eimplicitr;
  const double cpl = workjexi1.ICHARGE(electron_species()) * E_OVER_EPS0 / w.EIMP_SCALE;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i)
      w.EIMP_CPL(i, j) = k2.CPHI_C(i, j) != 0.0 ? work_eimpliciti.IEIMPNODE(i, j) * cpl / k2.CPHI_C(i, j) : 0.0;
}

// Density and potential derivatives of every face's flux at the nodes of its
// stencil (planes 2 and 5 only for the two-node forms).
void flux_derivatives(int scheme, int nr, int nz) {
  const auto& i1 = workjexi1;
  const auto& fl = workfluidcircuit;
  auto& w = work_eimplicitr;
  auto& n = species_density_view().DEN;
  auto& PHI = workkind2.PHI;
  const int e = electron_species();
  const double scale = w.EIMP_SCALE;
  const auto planes = [&](int m) { return scheme == 3 || m == 2 || m == 5; };
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      const struct {
        bool on;
        std::array<Node, 6> nodes;
        double base;
        DerivPlanes &dn, &dp;
        bool radial;
      } faces[2] = {{workkini1.IFACER(i, j) == 1, radial_stencil(i, j, nz), fl.FLUXR(i, j, e), w.EIMP_DFRDN,
                     w.EIMP_DFRDP, true},
                    {workkini1.IFACEZ(i, j) == 1, axial_stencil(i, j, nz), fl.FLUXZ(i, j, e), w.EIMP_DFZDN,
                     w.EIMP_DFZDP, false}};
      for (const auto& f : faces) {
        if (!f.on) continue;
        const auto flux = [&](bool from_phi) {
          return f.radial ? radial_flux(scheme, i, j, from_phi) : axial_flux(scheme, i, j, from_phi);
        };
        for (int m = 1; m <= 6; ++m) {
          if (!planes(m)) continue;
          const Node s = f.nodes[m - 1];
          double& nm = n(s.i, s.j, e);
          f.dn(i, j, m) =
              i1.IPLASMA(s.i, s.j) * node_derivative(nm, eimp_density_step(nm), f.base, [&] { return flux(false); });
          double& pm = PHI(s.i, s.j);
          f.dp(i, j, m) = scale * node_derivative(pm, eimp_potential_step(pm), f.base, [&] { return flux(true); });
        }
      }
    }
}

// Conduction currents through the faces of the wall nodes: their potential
// derivatives and the charge they bring at the present potential.
void wall_conduction(int nr, int nz) {
  const auto& k1 = workkind1;
  const auto& wi = work_eimpliciti;
  const auto& sig = workkin2;
  const auto& PHI = workkind2.PHI;
  auto& wp = workpotential;
  auto& w = work_eimplicitr;
  const double cf = workjexi1.ICHARGE(electron_species()) * constants::EPS0 * w.EIMP_SCALE / constants::ECHARGE;
  w.EIMP_CFAC = workkind3.DTSTEP * cf;
  // The change of the field -(PHI(b) - PHI(a)) / h per unit potential step
  // at node b (upper) or a (lower).
  const auto field_slope = [](double pa, double pb, double h, bool upper) {
    const double e0 = -(pb - pa) / h;
    const double d = eimp_potential_step(upper ? pb : pa);
    const double e1 = upper ? -(pb + d - pa) / h : -(pb - (pa + d)) / h;
    return (e1 - e0) / d;
  };
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      if (wi.IWFACER(i, j) == 1) {
        wp.EFR(i, j) = -(PHI(i + 1, j) - PHI(i, j)) / dr(i);
        w.EIMP_DFRDP(i, j, 2) = cf * sig.SIGR(i, j) * field_slope(PHI(i, j), PHI(i + 1, j), dr(i), true);
        w.EIMP_DFRDP(i, j, 5) = cf * sig.SIGR(i, j) * field_slope(PHI(i, j), PHI(i + 1, j), dr(i), false);
      }
      if (wi.IWFACEZ(i, j) == 1) {
        wp.EFZ(i, j) = -(PHI(i, j + 1) - PHI(i, j)) / dz(j);
        w.EIMP_DFZDP(i, j, 2) = cf * sig.SIGZ(i, j) * field_slope(PHI(i, j), PHI(i, j + 1), dz(j), true);
        w.EIMP_DFZDP(i, j, 5) = cf * sig.SIGZ(i, j) * field_slope(PHI(i, j), PHI(i, j + 1), dz(j), false);
      }
      if (wi.IWALLE(i, j) == 1) {
        const int iw = i == 1 ? 2 : i - 1, jm = j - 1;
        const double ee = -(PHI(i + 1, j) - PHI(i, j)) / dr(i), ew = -(PHI(i, j) - PHI(iw, j)) / dr(i);
        const double en = -(PHI(i, j + 1) - PHI(i, j)) / dz(j), es = -(PHI(i, j) - PHI(i, jm)) / dz(j);
        w.EIMP_B(i, j) += w.EIMP_CFAC * (-sig.SIGR(i, j) * k1.DIVW_IP(i, j) * ee * wi.IWFACER(i, j) +
                                         sig.SIGR(iw, j) * k1.DIVW_IM(i, j) * ew * wi.IWFACER(iw, j) -
                                         sig.SIGZ(i, j) * k1.DIVW_JP(i, j) * en * wi.IWFACEZ(i, j) +
                                         sig.SIGZ(i, jm) * k1.DIVW_JM(i, j) * es * wi.IWFACEZ(i, jm));
      }
    }
}

// Charge the heavy ions bring to the wall nodes during the step.
void ion_wall_charge(int nr, int nz) {
  const auto& i1 = workjexi1;
  const auto& k1 = workkind1;
  const auto& wi = work_eimpliciti;
  const auto& fl = workfluidcircuit;
  auto& w = work_eimplicitr;
  const int e = electron_species();
  for (int k = 1; k <= species_count(); ++k) {
    if (k == e || i1.ICHARGE(k) == 0) continue;
    const double f = i1.ICHARGE(k) * w.EIMP_SCALE * workkind3.DTSTEP;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i)
        w.EIMP_B(i, j) += wi.IWALLE(i, j) * f *
                          net_outflow(node_weights(k1, i, j), {fl.FLUXR(i, j, k), fl.FLUXR(i - 1, j, k),
                                                               fl.FLUXZ(i, j, k), fl.FLUXZ(i, j - 1, k)});
  }
}

// Second-order wall term of the ion acceleration.
void acceleration_wall_term(int nr, int nz) {
  const auto& k1 = workkind1;
  const auto& wi = work_eimpliciti;
  const auto& ion = workcfcharged;  // the ion momentum update's current change
  auto& w = work_eimplicitr;
  const double dt = workkind3.DTSTEP;
  w.EIMP_FAC = 0.5 * w.EIMP_SCALE * dt * dt;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i)
      w.EIMP_B(i, j) += wi.IWALLE(i, j) * w.EIMP_FAC *
                        net_outflow(node_weights(k1, i, j),
                                    {ion.DJIONR(i, j), ion.DJIONR(i - 1, j), ion.DJIONZ(i, j), ion.DJIONZ(i, j - 1)});
}

// Right-hand sides of the continuity rows: backward Euler times the scale,
// the linearised flux parts at the present state moved over.
void continuity_rhs(int nr, int nz) {
  const auto& i1 = workjexi1;
  const auto& k1 = workkind1;
  const auto& wi = work_eimpliciti;
  const auto& fl = workfluidcircuit;
  const auto& n = workchemd3.DEN;
  const auto& PHI = workkind2.PHI;
  auto& w = work_eimplicitr;
  const int e = electron_species();
  const double dt = workkind3.DTSTEP;
  const double scale = w.EIMP_SCALE;
  const auto dens = [&](int a, int b) { return n(a, b, e); };
  const auto pot = [&](int a, int b) { return PHI(a, b); };
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      if (wi.IEIMPNODE(i, j) != 1) continue;
      const int iw = i == 1 ? 2 : i - 1, js = std::max(j - 1, 1);
      const double divf = net_outflow(node_weights(k1, i, j),
                                      {fl.FLUXR(i, j, e), fl.FLUXR(iw, j, e), fl.FLUXZ(i, j, e), fl.FLUXZ(i, js, e)});
      // The stencils of the four faces seen from node (i, j): east and north
      // are the node's own faces; the west face is that of column iw with
      // its upper column at i, the south face that of row js with its upper
      // row at j.
      const int jm = std::max(j - 1, 1), jp = std::min(j + 1, nz), im = i == 1 ? 2 : i - 1;
      const std::array<Node, 6> east = radial_stencil(i, j, nz);
      const std::array<Node, 6> west = {{{i, jm}, {i, j}, {i, jp}, {iw, jm}, {iw, j}, {iw, jp}}};
      const std::array<Node, 6> north = axial_stencil(i, j, nz);
      const std::array<Node, 6> south = {{{im, j}, {i, j}, {i + 1, j}, {im, js}, {i, js}, {i + 1, js}}};
      const auto linear = [&](const auto& dr_, const auto& dz_, const auto& value) {
        return k1.DIVW_IP(i, j) * stencil_sum(dr_, i, j, east, value) -
               k1.DIVW_IM(i, j) * stencil_sum(dr_, iw, j, west, value) +
               k1.DIVW_JP(i, j) * stencil_sum(dz_, i, j, north, value) -
               k1.DIVW_JM(i, j) * stencil_sum(dz_, i, js, south, value);
      };
      const double ln = linear(w.EIMP_DFRDN, w.EIMP_DFZDN, dens);
      const double lp = linear(w.EIMP_DFRDP, w.EIMP_DFZDP, pot);
      w.EIMP_B(i, j) += scale * (wi.IWALLE(i, j) * w.EIMP_RHS(i, j) + n(i, j, e) + dt * ln) +
                        dt * (scale * (i1.IPLASMA(i, j) * workkinrates.SRC(i, j, e) - divf) + lp);
    }
}

}  // namespace

void eimplicit_electrons(int MODE) {
  const int scheme = workkini1.ITAVEK_ACT;
  const bool known_form = scheme >= 1 && scheme <= 3;
  const int nr = rows_r(), nz = rows_z();
  clear_rows(nr, nz);
  cross_face_fields();
  if (MODE == 1 && known_form) base_fluxes(scheme, nr, nz);
  set_scales(nr, nz);
  charge_coupling(nr, nz);
  if (known_form) flux_derivatives(scheme, nr, nz);
  if (workjexi4.ICONDUCTION == 1) wall_conduction(nr, nz);
  ion_wall_charge(nr, nz);
  acceleration_wall_term(nr, nz);
  if (known_form) continuity_rhs(nr, nz);
}

}  // namespace duvo
