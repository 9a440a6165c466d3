// The electron momentum equation of one fluid step: the momentum fluxes of
// the electron flux through the sides of the momentum cells, their Newton
// linearisation by finite differences (jacobians_emom), and the face
// coefficients and right-hand sides of the flux equations (eimplicit_emom)
// that the coupled sparse solve assembles.
#include <algorithm>

#include "cf/emom.h"
#include "cf/potential.h"
#include "jex/calltrace.h"

namespace duvo {

double dfv_zmom(const EmomInputs& in, int I, int J) {
  return emom_end_flux(in.gz(I, J - 1), in.gz(I, J), in.gz(I, J), in.fz(I, J - 1) == 1, in.bounded(I, J, I, J),
                       in.bounded(I, J, I, J + 1), in.fac);
}

double cfv_zmom(const EmomInputs& in, int I, int J) {
  return emom_end_flux(in.gz(I, J), in.gz(I, J + 1), in.gz(I, J), in.fz(I, J + 1) == 1,
                       in.bounded(I, J + 1, I, J + 1), in.bounded(I, J, I, J), in.fac);
}

double bfv_rmom(const EmomInputs& in, int I, int J) {
  return emom_end_flux(in.gr(I - 1, J), in.gr(I, J), in.gr(I, J), in.fr(I - 1, J) == 1, in.bounded(I, J, I, J),
                       in.bounded(I, J, I + 1, J), in.fac);
}

double afv_rmom(const EmomInputs& in, int I, int J) {
  return emom_end_flux(in.gr(I, J), in.gr(I + 1, J), in.gr(I, J), in.fr(I + 1, J) == 1,
                       in.bounded(I + 1, J, I + 1, J), in.bounded(I, J, I, J), in.fac);
}

double afv_zmom(const EmomInputs& in, int I, int J) {
  return emom_corner_flux(in.fr(I, J), in.gr(I, J), in.pair(I, J, I + 1, J), in.fr(I, J + 1), in.gr(I, J + 1),
                          in.pair(I, J + 1, I + 1, J + 1), 1e-10, in.gz(I, J), in.gz(I + 1, J), in.fac);
}

double bfv_zmom(const EmomInputs& in, int I, int J) {
  return emom_corner_flux(in.fr(I - 1, J), in.gr(I - 1, J), in.pair(I, J, I - 1, J), in.fr(I - 1, J + 1),
                          in.gr(I - 1, J + 1), in.pair(I, J + 1, I - 1, J + 1), 1e-05, in.gz(I - 1, J), in.gz(I, J),
                          in.fac);
}

double cfv_rmom(const EmomInputs& in, int I, int J) {
  return emom_corner_flux(in.fz(I, J), in.gz(I, J), in.pair(I, J, I, J + 1), in.fz(I + 1, J), in.gz(I + 1, J),
                          in.pair(I + 1, J, I + 1, J + 1), 1e-10, in.gr(I, J), in.gr(I, J + 1), in.fac);
}

double dfv_rmom(const EmomInputs& in, int I, int J) {
  return emom_corner_flux(in.fz(I, J - 1), in.gz(I, J - 1), in.pair(I, J, I, J - 1), in.fz(I + 1, J - 1),
                          in.gz(I + 1, J - 1), in.pair(I + 1, J, I + 1, J - 1), 1e-10, in.gr(I, J - 1), in.gr(I, J),
                          in.fac);
}

double emom_term(const EmomInputs& in, int term, int I, int J) {
  switch (term) {
    case 1: return in.fr(I, J) * afv_rmom(in, I, J);
    case 2: return in.fz(I, J) * afv_zmom(in, I, J);
    case 3: return in.fr(I, J) * bfv_rmom(in, I, J);
    case 4: return in.fz(I, J) * bfv_zmom(in, I, J);
    case 5: return in.fr(I, J) * cfv_rmom(in, I, J);
    case 6: return in.fz(I, J) * cfv_zmom(in, I, J);
    case 7: return in.fr(I, J) * dfv_rmom(in, I, J);
    default: return in.fz(I, J) * dfv_zmom(in, I, J);
  }
}

void jacobians_emom() {
  const auto& i1 = workjexi1;
  auto& w = work_emom;
  const int nr = i1.IRBINS, nz = i1.IZBINS;
  const bool cylinder = workjexi2.IXZ == 0;
  const EmomInputs in{};

  // 1. No derivative yet; the density floor of the plasma nodes.
  for (int l = 1; l <= 4; ++l)
    for (int k = 1; k <= 7; ++k)
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i) w.EMJAC(i, j, k, l) = 0.0;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      if (i1.IPLASMA(i, j) == 1) {
        double sum = 0.0;
        int neighbours = 0;
        for (int b = j - 1; b <= j + 1; ++b)
          for (int a = i - 1; a <= i + 1; ++a) {
            sum += in.n(a, b);
            if ((a != i || b != j) && i1.IPLASMA(a, b) == 1) ++neighbours;
          }
        w.NEFLOOR(i, j) = emom_density_floor(sum, neighbours);
      }
      w.NEFLOOR(i, j) = std::max(w.NEFLOOR(i, j), 100000.0);
    }

  // 2. The eight momentum-flux terms of every node.
#pragma omp parallel for schedule(static)
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i)
      for (int t = 1; t <= 8; ++t) w.EMFLUX(i, j, t) = emom_term(in, t, i, j);

  // 3-4. Derivatives of the terms of every momentum cell whose face is
  // active and carries a flux, each input perturbed on a private copy.
#pragma omp parallel for schedule(static)
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      const bool radial = in.fr(i, j) == 1 && in.gr(i, j) != 0.0;
      const bool axial = in.fz(i, j) == 1 && in.gz(i, j) != 0.0;
      for (const EmomSlot& s : kEmomSlots) {
        if (!(s.term % 2 == 1 ? radial : axial)) continue;
        if (cylinder && i == 1 && s.L == 2) continue;
        if ((s.di != 0 || s.dj != 0 || s.kind == EmomInputs::Kind::Density) && !emom_slot_exists(in, s, i, j))
          continue;
        EmomInputs p = in;
        const double x = emom_slot_value(in, s, i, j);
        p.kind = s.kind;
        p.pi = i + s.di;
        p.pj = j + s.dj;
        p.delta = s.kind == EmomInputs::Kind::Density ? emom_density_step(x) : emom_flux_step(x);
        w.EMJAC(i, j, s.K, s.L) = (emom_term(p, s.term, i, j) - w.EMFLUX(i, j, s.term)) / p.delta;
      }
    }
}

void eimplicit_emom() {
  trace_call("eimplicit_emom");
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
      // times the present inputs.
      for (const EmomSlot& s : kEmomSlots)
        rhs[(s.term + 1) % 2] += emom_term_sign(s.term) * w.EMDIVW(i, j, emom_weight_plane(s.term)) *
                                  w.EMJAC(i, j, s.K, s.L) * emom_slot_value(in, s, i, j);

      // 8. The present flux and the force of the present field on the
      // present density.
      rhs[0] += in.gr(i, j) + (in.n(i, j) + in.n(i + 1, j)) * dt * half_e_over_m * workpotential.EFR(i, j);
      rhs[1] += in.gz(i, j) + (in.n(i, j) + in.n(i, j + 1)) * dt * half_e_over_m * workpotential.EFZ(i, j);

      // 9. Friction on the neutral gas, at the collision frequency of the
      // two nodes of each face.
      const double h = 0.5 * dt;
      const auto nu = [](int a, int b) {
        return static_cast<double>(workglobal.COLFKIN(std::min(a, IMESHRDIM), std::min(b, IMESHZDIM)));
      };
      rhs[0] -= in.gr(i, j) * h * (nu(i, j) + nu(i + 1, j));
      rhs[1] -= in.gz(i, j) * h * (nu(i, j) + nu(i, j + 1));
      w.EMRHSR(i, j) = rhs[0];
      w.EMRHSZ(i, j) = rhs[1];
    }
}

}  // namespace duvo
