// The electron momentum equation of one fluid step: the momentum fluxes of
// the electron flux through the sides of the momentum cells, their Newton
// linearisation by their derivatives (jacobians_emom), and the face
// coefficients and right-hand sides of the flux equations (eimplicit_emom)
// that the coupled sparse solve assembles.
#include <algorithm>
#include <vector>

#include "cf/emom.h"
#include "cf/potential.h"
#include "services/mesh_lookup.h"
#include "work_maxwell.h"
#include "workchem.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexr2.h"
#include "workjexr6.h"
#include "workkinrates.h"
#include "worktarsel.h"

namespace duvo {

namespace {

// The terms with their derivatives, slots in the order of kEmomSlots. An end
// term's own flux is also its lower (outer and upper ends) or upper (inner
// and lower ends) value; a corner term's density slots sit in its first or
// second pair density.
EmomTermDerivs outer_end(const EmomEndDerivs& e) { return {e.value, {e.dlower + e.down, e.dupper, e.dden, 0.0}}; }
EmomTermDerivs inner_end(const EmomEndDerivs& e) { return {e.value, {e.dupper + e.down, e.dlower, e.dden, 0.0}}; }

template <class In>
[[gnu::always_inline]] inline EmomTermDerivs afv_rmom_derivs(const In& in, int I, int J) {
  return outer_end(emom_end_flux_derivs(in.gr(I, J), in.gr(I + 1, J), in.gr(I, J), in.fr(I + 1, J) == 1,
                                        in.bounded(I + 1, J, I + 1, J), in.bounded_free(I + 1, J, I + 1, J),
                                        in.bounded(I, J, I, J), in.fac));
}

template <class In>
[[gnu::always_inline]] inline EmomTermDerivs bfv_rmom_derivs(const In& in, int I, int J) {
  return inner_end(emom_end_flux_derivs(in.gr(I - 1, J), in.gr(I, J), in.gr(I, J), in.fr(I - 1, J) == 1,
                                        in.bounded(I, J, I, J), in.bounded_free(I, J, I, J),
                                        in.bounded(I, J, I + 1, J), in.fac));
}

template <class In>
[[gnu::always_inline]] inline EmomTermDerivs cfv_zmom_derivs(const In& in, int I, int J) {
  return outer_end(emom_end_flux_derivs(in.gz(I, J), in.gz(I, J + 1), in.gz(I, J), in.fz(I, J + 1) == 1,
                                        in.bounded(I, J + 1, I, J + 1), in.bounded_free(I, J + 1, I, J + 1),
                                        in.bounded(I, J, I, J), in.fac));
}

template <class In>
[[gnu::always_inline]] inline EmomTermDerivs dfv_zmom_derivs(const In& in, int I, int J) {
  return inner_end(emom_end_flux_derivs(in.gz(I, J - 1), in.gz(I, J), in.gz(I, J), in.fz(I, J - 1) == 1,
                                        in.bounded(I, J, I, J), in.bounded_free(I, J, I, J),
                                        in.bounded(I, J, I, J + 1), in.fac));
}

template <class In>
[[gnu::always_inline]] inline EmomTermDerivs afv_zmom_derivs(const In& in, int I, int J) {
  const EmomCornerDerivs c =
      emom_corner_flux_derivs(in.fr(I, J), in.gr(I, J), in.pair(I, J, I + 1, J), in.fr(I, J + 1), in.gr(I, J + 1),
                              in.pair(I, J + 1, I + 1, J + 1), 1e-10, in.gz(I, J), in.gz(I + 1, J), in.fac);
  const double dn = c.dd1 * in.pair_slope(I, J, I + 1, J);
  return {c.value, {c.dlower, c.dupper, dn, dn}};
}

template <class In>
[[gnu::always_inline]] inline EmomTermDerivs bfv_zmom_derivs(const In& in, int I, int J) {
  const EmomCornerDerivs c = emom_corner_flux_derivs(
      in.fr(I - 1, J), in.gr(I - 1, J), in.pair(I, J, I - 1, J), in.fr(I - 1, J + 1), in.gr(I - 1, J + 1),
      in.pair(I, J + 1, I - 1, J + 1), 1e-05, in.gz(I - 1, J), in.gz(I, J), in.fac);
  const double dn = c.dd1 * in.pair_slope(I, J, I - 1, J);
  return {c.value, {c.dupper, c.dlower, dn, dn}};
}

template <class In>
[[gnu::always_inline]] inline EmomTermDerivs cfv_rmom_derivs(const In& in, int I, int J) {
  const EmomCornerDerivs c =
      emom_corner_flux_derivs(in.fz(I, J), in.gz(I, J), in.pair(I, J, I, J + 1), in.fz(I + 1, J), in.gz(I + 1, J),
                              in.pair(I + 1, J, I + 1, J + 1), 1e-10, in.gr(I, J), in.gr(I, J + 1), in.fac);
  return {c.value,
          {c.dlower, c.dupper, c.dd1 * in.pair_slope(I, J, I, J + 1), c.dd2 * in.pair_slope(I + 1, J, I + 1, J + 1)}};
}

template <class In>
[[gnu::always_inline]] inline EmomTermDerivs dfv_rmom_derivs(const In& in, int I, int J) {
  const EmomCornerDerivs c = emom_corner_flux_derivs(
      in.fz(I, J - 1), in.gz(I, J - 1), in.pair(I, J, I, J - 1), in.fz(I + 1, J - 1), in.gz(I + 1, J - 1),
      in.pair(I + 1, J, I + 1, J - 1), 1e-10, in.gr(I, J - 1), in.gr(I, J), in.fac);
  return {c.value,
          {c.dupper, c.dlower, c.dd1 * in.pair_slope(I, J, I, J - 1), c.dd2 * in.pair_slope(I + 1, J, I + 1, J - 1)}};
}

// A term with its derivatives, each times the flag of its own face. The
// terms are written into their callers: there the offsets of a block's
// entries are constants.
template <class In>
[[gnu::always_inline]] inline EmomTermDerivs term_derivs(const In& in, int term, int I, int J) {
  EmomTermDerivs t{};
  int flag = 0;
  switch (term) {
    case 1: t = afv_rmom_derivs(in, I, J), flag = in.fr(I, J); break;
    case 2: t = afv_zmom_derivs(in, I, J), flag = in.fz(I, J); break;
    case 3: t = bfv_rmom_derivs(in, I, J), flag = in.fr(I, J); break;
    case 4: t = bfv_zmom_derivs(in, I, J), flag = in.fz(I, J); break;
    case 5: t = cfv_rmom_derivs(in, I, J), flag = in.fr(I, J); break;
    case 6: t = cfv_zmom_derivs(in, I, J), flag = in.fz(I, J); break;
    case 7: t = dfv_rmom_derivs(in, I, J), flag = in.fr(I, J); break;
    default: t = dfv_zmom_derivs(in, I, J), flag = in.fz(I, J); break;
  }
  t.value *= flag;
  for (double& d : t.d) d *= flag;
  return t;
}

}  // namespace

double dfv_zmom(const EmomInputs& in, int I, int J) { return dfv_zmom_derivs(in, I, J).value; }
double cfv_zmom(const EmomInputs& in, int I, int J) { return cfv_zmom_derivs(in, I, J).value; }
double bfv_rmom(const EmomInputs& in, int I, int J) { return bfv_rmom_derivs(in, I, J).value; }
double afv_rmom(const EmomInputs& in, int I, int J) { return afv_rmom_derivs(in, I, J).value; }
double afv_zmom(const EmomInputs& in, int I, int J) { return afv_zmom_derivs(in, I, J).value; }
double bfv_zmom(const EmomInputs& in, int I, int J) { return bfv_zmom_derivs(in, I, J).value; }
double cfv_rmom(const EmomInputs& in, int I, int J) { return cfv_rmom_derivs(in, I, J).value; }
double dfv_rmom(const EmomInputs& in, int I, int J) { return dfv_rmom_derivs(in, I, J).value; }

EmomTermDerivs emom_term_derivs(const EmomInputs& in, int term, int I, int J) { return term_derivs(in, term, I, J); }
EmomTermDerivs emom_term_derivs(const EmomBlock& in, int term, int I, int J) { return term_derivs(in, term, I, J); }

double emom_term(const EmomInputs& in, int term, int I, int J) { return emom_term_derivs(in, term, I, J).value; }

void jacobians_emom() {
  const auto& i1 = workjexi1;
  auto& w = work_emom;
  const int nr = i1.IRBINS, nz = i1.IZBINS;
  const bool cylinder = workjexi2.IXZ == 0;
  const EmomInputs in{};

  // 1. No derivative yet; the density floor of the plasma nodes (others
  // keep theirs, at least 1e5 cm^-3).
  for (int l = 1; l <= 4; ++l)
    for (int k = 1; k <= 7; ++k)
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i) w.EMJAC(i, j, k, l) = 0.0;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      double floor = w.NEFLOOR(i, j);
      if (i1.IPLASMA(i, j) == 1) {
        double sum = 0.0;
        int neighbours = 0;
        for (int b = j - 1; b <= j + 1; ++b)
          for (int a = i - 1; a <= i + 1; ++a) {
            sum += in.n(a, b);
            if ((a != i || b != j) && i1.IPLASMA(a, b) == 1) ++neighbours;
          }
        floor = emom_density_floor(sum, neighbours);
      }
      w.NEFLOOR(i, j) = std::max(floor, 100000.0);
    }

  // 2-4. The eight momentum-flux terms of every node, and the derivatives
  // of the terms of every momentum cell whose face is active and carries a
  // flux, evaluated with them.
#pragma omp parallel for schedule(static)
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      // A term of an inactive face is 0 (its flag times a finite flux).
      if (in.fr(i, j) == 0 && in.fz(i, j) == 0) {
        for (int t = 1; t <= 8; ++t) w.EMFLUX(i, j, t) = 0.0;
        continue;
      }
      const EmomBlock block(in, i, j);
      const bool radial = emom_cell_has_slots(block, true, i, j), axial = emom_cell_has_slots(block, false, i, j);
      for (int t = 1; t <= 8; ++t) {
        const int L = (t + 1) / 2;
        if (!(t % 2 == 1 ? radial : axial) || (cylinder && i == 1 && L == 2)) {
          const bool active = (t % 2 == 1 ? block.fr(i, j) : block.fz(i, j)) != 0;
          w.EMFLUX(i, j, t) = active ? term_derivs(block, t, i, j).value : 0.0;
          continue;
        }
        const EmomTermDerivs d = term_derivs(block, t, i, j);
        w.EMFLUX(i, j, t) = d.value;
        const auto [first, count] = kEmomTermSlots[static_cast<std::size_t>(t - 1)];
        for (int k = 0; k < count; ++k) {
          const EmomSlot& s = kEmomSlots[static_cast<std::size_t>(first + k)];
          if ((s.di != 0 || s.dj != 0 || s.kind == EmomInputs::Kind::Density) && !emom_slot_exists(block, s, i, j))
            continue;
          w.EMJAC(i, j, s.K, s.L) = d.d[static_cast<std::size_t>(k)];
        }
      }
    }
}

namespace {

constexpr double kHeavyFloor = 100000.0;  // floor of the face densities of the drag and magnetic terms

// A rate of the node rows 0..IMESHRDIM, 0..IMESHZDIM at node (a, b); a face
// at the last row reads that row's value.
template <class A>
double node_rate(const A& rate, int a, int b) {
  return static_cast<double>(rate(std::min(a, IMESHRDIM), std::min(b, IMESHZDIM)));
}

// Drag of the electrons on a group of heavy species that move with their
// own fluxes: at each face the rate of its two nodes times the electrons'
// flux relative to the group's mole-weighted flux scaled to the electron
// density, times the reduced-weight factor M/(m_e + M) of the group's mean
// weight M.
template <class InGroup, class Rate>
void emom_heavy_drag(const EmomInputs& in, InGroup in_group, Rate rate, double h) {
  auto& w = work_emom;
  const auto& den = workchemd3.DEN;
  const auto& fl = workfluidcircuit;
  const auto& mass = workjexr6.SPMASS;
  const int nr = workjexi1.IRBINS, nz = workjexi1.IZBINS;
  std::vector<int> group;
  for (int k = 1; k <= species_count(); ++k)
    if (in_group(k)) group.push_back(k);
  for (int j = 0; j <= nz + 1; ++j)
    for (int i = 0; i <= nr + 1; ++i) {
      double sum = 0.0;
      for (const int k : group) sum += den(i, j, k);
      w.NHEAVY(i, j) = std::max(sum, kHeavyFloor);
    }
  const double we = static_cast<double>(mass(in.e));
#pragma omp parallel for schedule(static)
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      const double pr = w.NHEAVY(i, j) + w.NHEAVY(i + 1, j), pz = w.NHEAVY(i, j) + w.NHEAVY(i, j + 1);
      double sr = 0.0, mr = 0.0, sz = 0.0, mz = 0.0;
      for (const int k : group) {
        const double ar = den(i, j, k) + den(i + 1, j, k), az = den(i, j, k) + den(i, j + 1, k);
        const double m = static_cast<double>(mass(k));
        sr += fl.FLUXR(i, j, k) * ar / pr;
        mr += m * ar / pr;
        sz += fl.FLUXZ(i, j, k) * az / pz;
        mz += m * az / pz;
      }
      const double hr = std::max(0.5 * pr, kHeavyFloor), hz = std::max(0.5 * pz, kHeavyFloor);
      const double ner = std::max(0.5 * (in.n(i, j) + in.n(i + 1, j)), kHeavyFloor);
      const double nez = std::max(0.5 * (in.n(i, j) + in.n(i, j + 1)), kHeavyFloor);
      // An empty group has no weight and exerts no drag.
      const double fr = mr > 0.0 ? mr / (we + mr) : 0.0, fz = mz > 0.0 ? mz / (we + mz) : 0.0;
      w.EMRHSR(i, j) -= (rate(i, j) + rate(i + 1, j)) * h * (in.gr(i, j) * hr - ner * sr) * fr / hr;
      w.EMRHSZ(i, j) -= (rate(i, j) + rate(i, j + 1)) * h * fz * (in.gz(i, j) * hz - nez * sz) / hz;
    }
}

// The static magnetic field: the azimuthal electron flux, advanced over the
// step by its upwind advection, the azimuthal Lorentz force and friction,
// and the radial and axial Lorentz forces of all three flux components.
void emom_magnetic_terms(const EmomInputs& in, double dt) {
  auto& w = work_emom;
  auto& k3 = workkind3;
  const auto& k1 = workkind1;
  const auto& r2 = workjexr2;
  const auto& p = workjexi1.IPLASMA;
  const int nr = workjexi1.IRBINS, nz = workjexi1.IZBINS;
  const double h = 0.5 * dt, fac = in.fac;
  // 1. A field switched on with the electron momentum equation starts
  // without azimuthal flux.
  if (workjexi2.ITER == workjexi2.IEMOM && k3.TCALL == 0.0) {
    k3.GTHETA.fill(0.0);
    k3.GTHETA_OLD.fill(0.0);
  }
  // 2. Face velocities, then the azimuthal flux of the step.
#pragma omp parallel for schedule(static)
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      const double dr = std::max((in.n(i, j) + in.n(i + 1, j)) / (p(i, j) + p(i + 1, j) + 1e-05),
                                 in.floor(i, j) + in.floor(i + 1, j));
      const double dz = std::max((in.n(i, j) + in.n(i, j + 1)) / (p(i, j) + p(i, j + 1) + 1e-05),
                                 in.floor(i, j) + in.floor(i, j + 1));
      w.VR(i, j) = emom_speed_cap(in.gr(i, j) / dr);
      w.VZ(i, j) = emom_speed_cap(in.gz(i, j) / dz);
    }
  const auto& G = k3.GTHETA_OLD;
#pragma omp parallel for schedule(static)
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      const double advection = k1.DIVW_IP(i, j) * 2.0 * emom_upwind(w.VR(i, j), G(i, j), G(i + 1, j), fac) -
                               k1.DIVW_IM(i, j) * 2.0 * emom_upwind(w.VR(i - 1, j), G(i - 1, j), G(i, j), fac) +
                               k1.DIVW_JP(i, j) * 2.0 * emom_upwind(w.VZ(i, j), G(i, j), G(i, j + 1), fac) -
                               k1.DIVW_JM(i, j) * 2.0 * emom_upwind(w.VZ(i, j - 1), G(i, j - 1), G(i, j), fac);
      const double lorentz = (in.gz(i, j) + in.gz(i, j - 1)) * static_cast<double>(worktarselr1.BRS(i, j)) -
                             (in.gr(i, j) + in.gr(i - 1, j)) * static_cast<double>(worktarselr1.BZS(i, j));
      const double nu = node_rate(workglobal.COLFKIN, i, j);
      k3.GTHETA(i, j) = G(i, j) + p(i, j) * (-h * advection - 17563000.0 * h * lorentz - dt * nu * G(i, j));
    }
  // 3. No azimuthal flux on the axis of a cylinder.
  if (workjexi2.IXZ == 0)
    for (int j = 1; j <= nz; ++j) k3.GTHETA(1, j) = 0.0;
  // 4-5. Face averages of the fluxes the field turns, and the force.
  const auto& fr = workkini1.IFACER;
  const auto& fz = workkini1.IFACEZ;
  const auto& Gn = k3.GTHETA;
  const double c = -dt * 8781500.0;
  const auto B = [](const auto& b, int a1, int b1, int a2, int b2) {
    return static_cast<double>(b(a1, b1)) + static_cast<double>(b(a2, b2));
  };
#pragma omp parallel for schedule(static)
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      w.THETAR(i, j) = fr(i, j) * (Gn(i, j) + Gn(i + 1, j)) / (p(i, j) + p(i + 1, j) + 1e-05);
      w.THETAZ(i, j) = fz(i, j) * (Gn(i, j) + Gn(i, j + 1)) / (p(i, j) + p(i, j + 1) + 1e-05);
      w.ZR(i, j) = fr(i, j) * (in.gz(i, j) + in.gz(i + 1, j) + in.gz(i, j - 1) + in.gz(i + 1, j - 1)) /
                   (fz(i, j) + fz(i + 1, j) + fz(i, j - 1) + fz(i + 1, j - 1) + 1e-05);
      w.RZ(i, j) = fz(i, j) * (in.gr(i - 1, j) + in.gr(i, j) + in.gr(i - 1, j + 1) + in.gr(i, j + 1)) /
                   (fr(i - 1, j) + fr(i, j) + fr(i - 1, j + 1) + fr(i, j + 1) + 1e-05);
      w.EMRHSR(i, j) += c * (B(worktarselr1.BZS, i, j, i + 1, j) * w.THETAR(i, j) - B(r2.BT, i, j, i + 1, j) * w.ZR(i, j));
      w.EMRHSZ(i, j) += c * (B(r2.BT, i, j, i, j + 1) * w.RZ(i, j) - B(worktarselr1.BRS, i, j, i, j + 1) * w.THETAZ(i, j));
    }
  // 6. The azimuthal flux carried to the next step.
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) k3.GTHETA_OLD(i, j) = k3.GTHETA(i, j);
}

}  // namespace

void eimplicit_emom() {
  const auto& i1 = workjexi1;
  jacobians_emom();

  auto& w = work_emom;
  const auto& r2 = workjexr2;
  const auto& k2 = workkin2;
  const int nr = i1.IRBINS, nz = i1.IZBINS;
  const double dt = workkind3.DTSTEP;
  const double dzcell = static_cast<double>(r2.DZ);
  const EmomInputs in{};
  constexpr double e_over_m = 1.7563e15, half_e_over_m = 8.7815e14;
  const bool full_wave = workkini1.IMAXWELL_ON == 1;

#pragma omp parallel for schedule(static)
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      // 5. Pressure and field coefficients of the node's faces.
      const double te = static_cast<double>(workglobal.TEKIN(i, j));
      const double dr = static_cast<double>(r2.DRC(i)), dz = static_cast<double>(r2.DZC(j));
      w.PCOEFR(i, j) = te * dt * e_over_m / dr;
      w.ECOEFR(i, j) = (in.n(i + 1, j) + in.n(i, j)) * dt * half_e_over_m / dr;
      w.PCOEFZ(i, j) = te * dt * e_over_m / dz;
      w.ECOEFZ(i, j) = (in.n(i, j) + in.n(i, j + 1)) * dt * half_e_over_m / dz;

      // 6. Divergence of the momentum fluxes, as the right-hand side.
      w.EMDIVW(i, j, 1) = static_cast<double>(k2.RFACP(i)) * dt;
      w.EMDIVW(i, j, 2) = static_cast<double>(k2.RFACM(i)) * dt;
      w.EMDIVW(i, j, 3) = w.EMDIVW(i, j, 4) = dt / dzcell;
      w.EMDIVW(i, j, 5) = static_cast<double>(k2.RFFACP(i)) * dt;
      w.EMDIVW(i, j, 6) = static_cast<double>(k2.RFFACM(i)) * dt;
      w.EMDIVW(i, j, 7) = w.EMDIVW(i, j, 8) = dt / dzcell;
      double rhs[2] = {0.0, 0.0};
      for (int t = 1; t <= 8; ++t)
        rhs[(t + 1) % 2] -= emom_term_sign(t) * w.EMDIVW(i, j, emom_weight_plane(t)) * w.EMFLUX(i, j, t);

      // 7. Constant part of the Newton linearisation: minus the derivative
      // times the present inputs (a cell without derivatives adds nothing).
      const bool has_slots[2] = {emom_cell_has_slots(in, true, i, j), emom_cell_has_slots(in, false, i, j)};
      if (has_slots[0] || has_slots[1]) {
        const EmomBlock block(in, i, j);
        for (int t = 1; t <= 8; ++t) {
          if (!has_slots[(t + 1) % 2]) continue;
          const double weight = emom_term_sign(t) * w.EMDIVW(i, j, emom_weight_plane(t));
          const auto [first, count] = kEmomTermSlots[static_cast<std::size_t>(t - 1)];
          for (int k = first; k < first + count; ++k) {
            const EmomSlot& s = kEmomSlots[static_cast<std::size_t>(k)];
            rhs[(t + 1) % 2] += weight * w.EMJAC(i, j, s.K, s.L) * emom_slot_value(block, s, i, j);
          }
        }
      }

      // 8. The present flux and the force of the present field on the
      // present density: the face field of the potential, or with the
      // full-wave fields that of the full-wave potential.
      double er = workpotential.EFR(i, j), ez = workpotential.EFZ(i, j);
      if (full_wave) {
        const auto& mw = work_maxwelldp1.PHI_MW;
        er = -(mw(i + 1, j) - mw(i, j)) / dr;
        ez = -(mw(i, j + 1) - mw(i, j)) / dz;
      }
      rhs[0] += in.gr(i, j) + (in.n(i, j) + in.n(i + 1, j)) * dt * half_e_over_m * er;
      rhs[1] += in.gz(i, j) + (in.n(i, j) + in.n(i, j + 1)) * dt * half_e_over_m * ez;

      w.EMRHSR(i, j) = rhs[0];
      w.EMRHSZ(i, j) = rhs[1];
    }

  // 9. Friction and magnetic terms.
  const double h = 0.5 * dt;
  const auto& i2 = workjexi2;
  if (i2.NMOM > 0 && i2.ITER >= i2.NMOM) {
    // Drag on the moving neutral gas. Its rate is the electrons' collision
    // frequency with the gas, the one the friction below uses while the
    // gas is at rest; zero on the nodes beyond the mesh arrays.
    const auto nu = [](int a, int b) {
      return a <= IMESHRDIM && b <= IMESHZDIM ? static_cast<double>(workglobal.COLFKIN(a, b)) : 0.0;
    };
    emom_heavy_drag(in, [](int k) { return workjexi1.ICHARGE(k) == 0; }, nu, h);
  } else {
    // Friction on the gas at rest, at the collision frequency of the two
    // nodes of each face.
    const auto nu = [](int a, int b) { return node_rate(workglobal.COLFKIN, a, b); };
#pragma omp parallel for schedule(static)
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        w.EMRHSR(i, j) -= in.gr(i, j) * h * (nu(i, j) + nu(i + 1, j));
        w.EMRHSZ(i, j) -= in.gz(i, j) * h * (nu(i, j) + nu(i, j + 1));
      }
  }
  // Drag on the ions.
  const int e = in.e;
  emom_heavy_drag(in, [e](int k) { return k != e && workjexi1.ICHARGE(k) != 0; },
                  [](int a, int b) { return node_rate(workkinrates.COLEI, a, b); }, h);
  if (i2.IBFIELD > 0) emom_magnetic_terms(in, dt);
}

}  // namespace duvo
