// Plasma terms of the full-wave field equations for one fluid step: the
// electron drift conductivity of the edges (taken implicitly by the field
// solve), and the right-hand sides of the E1, E2 and HTHETA rows with the
// old-field terms of the time-centred update; on the sub-cells when the mesh
// is split.
//
// The field rows take no explicit plasma current, with or without the
// electron momentum unknowns: the wave field's own conduction is the
// electron drift it drives (the conductivity below, whole), while the ions,
// the electrons' diffusion and their drift in the potential's field move
// charge that the potential equation (or the momentum system) carries in
// full. Those currents nearly balance each other (the ions and the
// electrons' diffusion against their drift in the potential's field, the
// conduction of the bulk against the displacement of the sheaths); taken
// without their balance they were a source of a wave field of their own,
// some 10 V/cm at the sheath edges of a capacitive discharge far smaller
// than the skin depth. With the momentum unknowns the rows took the ions,
// the diffusion and half of the momentum flux extrapolated from the steps
// before (the electrons' drift in the potential's field thus half counted),
// and half the conductivity: the same capacitive discharge grew a wave field
// of 2 V/cm within half an RF period.
#include <algorithm>

#include "cf/face_flux.h"
#include "cf/full_wave_coupling.h"
#include "cf/potential.h"
#include "fullwave/full_wave.h"
#include "potential_arrays.h"
#include "services/mesh_lookup.h"
#include "work_maxwell.h"
#include "workcf.h"
#include "workchem.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexr2.h"
#include "workjexr5.h"
#include "workjexr7.h"
#include "workkin.h"
#include "common/constants.h"
#include "services/electron_species.h"

namespace duvo {

namespace {

// e and mu0 as single-precision literals, widened.
constexpr double kCharge = static_cast<double>(constants::ECHARGE_F);
constexpr double kMu0 = static_cast<double>(1.26e-8f);

double fr(float v) { return static_cast<double>(v); }

double material_conductivity(int i, int j) {
  return fr(workjexr7.CONDMAT(std::clamp(workjexi3.IMESHM(i, j), 0, 100)));
}

bool mirrored_first_column() { return workjexi2.IXZ == 0 || workjexi2.ISYM == 1; }

// Right-hand sides on the cell mesh, and the cross-field terms.
void mesh_rows(const MaxwellStepArrays& fw) {
  const auto& i1 = workjexi1;
  const auto& i2 = workjexi2;
  const auto& r2 = workjexr2;
  const auto& f = work_maxwelli;
  const auto& d = work_maxwelldp1;
  const int nr = std::min(i1.IRBINS, IMESHRDIM), nz = std::min(i1.IZBINS, IMESHZDIM);
  const double dt = workkind3.DTSTEP;
  const double dr = fr(r2.DR), dz = fr(r2.DZ);
  for (auto* v : {&fw.RHS_E1, &fw.RHS_E2, &fw.RHS_HTHETA})
    for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
      for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) (*v)(i, j) = 0.0;

  // Old-field terms of the time-centred update.
  const int i0 = mirrored_first_column() ? i2.IRMIN + 1 : i2.IRMIN;
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j) {
    const int jm = std::max(j - 1, i2.IZMIN), jp = std::min(j + 1, i2.IZMAX);
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
      const int im = std::max(i - 1, i2.IRMIN), ip = std::min(i + 1, i2.IRMAX);
      if (f.IER_ACTIVE(i, j) != 0)
        fw.RHS_E1(i, j) += (d.HTHETA_OLD(i, jm) - d.HTHETA_OLD(i, j)) * 0.5 / dz +
                          (d.CDIAG_E1(i, j) - 0.5 * d.CSIG_E1(i, j)) * d.E1_OLD(i, j);
      if (i >= i0 && f.IEZ_ACTIVE(i, j) != 0)
        fw.RHS_E2(i, j) += (d.CDIAG_E2(i, j) - 0.5 * d.CSIG_E2(i, j)) * d.E2_OLD(i, j) +
                          0.5 * (d.FRP_E2(i) * d.HTHETA_OLD(i, j) - d.FRM_E2(i) * d.HTHETA_OLD(im, j));
      if (f.IHT_ACTIVE(i, j) != 0)
        fw.RHS_HTHETA(i, j) += d.HTHETA_OLD(i, j) * kMu0 / dt + (d.E1_OLD(i, j) - d.E1_OLD(i, jp)) * 0.5 / dz +
                              (d.E2_OLD(ip, j) - d.E2_OLD(i, j)) * 0.5 / dr;
    }
    if (i0 == i2.IRMIN + 1) {
      const int a = i2.IRMIN;
      fw.RHS_E2(a, j) += (d.CDIAG_E2(a, j) - 0.5 * d.CSIG_E2(a, j)) * d.E2_OLD(a, j) + 2.0 * d.HTHETA_OLD(a, j) / dr;
    }
  }

  if (workkini1.ICROSS_ON != 1) return;
  const auto& g = workchemr1;
  const int e = electron_species();
  const auto& n = workchemd3.DEN;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      const int ip = std::min(i + 1, nr), jp = std::min(j + 1, nz);
      fw.SIG_E2E1(i, j) = (n(i, j, e) + n(i, jp, e)) * 4.0e-20 *
                         (fr(g.XMOBXZ(i, j, e)) + fr(g.XMOBXZ(i, jp, e))) * f.IPLASMA_INNER_Z(i, j);
      fw.SIG_E1E2(i, j) = (n(i, j, e) + n(ip, j, e)) * 4.0e-20 *
                         (fr(g.XMOBXR(i, j, e)) + fr(g.XMOBXR(ip, j, e))) * f.IPLASMA_INNER_R(i, j);
    }
  for (int j = 1; j <= nz; ++j) {
    const int jm = std::max(j - 1, 1);
    for (int i = 1; i <= nr; ++i) {
      // The fourth axial field beside the radial edge is the old one too.
      fw.RHS_E1(i, j) += f.IER_ACTIVE(i, j) * 0.125 * fw.SIG_E1E2(i, j) *
                        (-d.E2_OLD(i, j) - d.E2_OLD(i + 1, j) - d.E2_OLD(i, jm) - d.E2_OLD(i + 1, jm));
      if (i >= 2)
        fw.RHS_E2(i, j) += f.IEZ_ACTIVE(i, j) * 0.125 * fw.SIG_E2E1(i, j) *
                          (-d.E1_OLD(i, j) - d.E1_OLD(i, j + 1) - d.E1_OLD(i - 1, j + 1) - d.E1_OLD(i - 1, j));
    }
  }
}

// Conductivities and right-hand sides on the sub-cells.
void subcell_rows(const MaxwellStepArrays& fw) {
  const auto& i2 = workjexi2;
  const auto& f = work_maxwelli;
  const auto& d = work_maxwelldp1;
  const auto& p = workjexi1.IPLASMA;
  const double dt = workkind3.DTSTEP;
  const double dr = d.DR_SUB, dz = d.DZ_SUB;
  const int rs = std::max(i2.IRSPLIT_MAX, 1), zs = std::max(i2.IZSPLIT_MAX, 1);
  const int ilo = f.IRMIN_S, ihi = f.IRMAX_S, jlo = f.IZMIN_S, jhi = f.IZMAX_S;
  const auto parent = [&](int ii, int jj) { return std::pair{f.ISUB_TO_I(ii), f.ISUB_TO_J(jj)}; };

  for (int jj = jlo; jj <= jhi; ++jj)
    for (int ii = ilo; ii <= ihi; ++ii) {
      const auto [I, J] = parent(ii, jj);
      fw.CSIG_E1_S(ii, jj) = d.CSIG_E1(I, J);
      fw.CSIG_E2_S(ii, jj) = d.CSIG_E2(I, J);
    }
  // Sub-edges inside a cell carry the conductivity of the cell's material.
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
      const double c = material_conductivity(i, j);
      for (int t = 1; t <= zs; ++t)
        for (int n = 1; n <= rs; ++n) {
          const int ii = f.I_TO_ISUB(i, n), jj = f.J_TO_JSUB(j, t);
          if (rs > 1 && n >= 2) fw.CSIG_E2_S(ii, jj) = c;
          if (zs > 1 && t >= 2) fw.CSIG_E1_S(ii, jj) = c;
        }
    }
  for (int jj = jlo; jj <= jhi; ++jj)
    for (int ii = ilo; ii <= ihi; ++ii) {
      const auto [I, J] = parent(ii, jj);
      const int Jp = std::min(J + 1, i2.IZMAX), Ip = std::min(I + 1, i2.IRMAX);
      if (p(I, J) == 1 || p(I, Jp) == 1) fw.CSIG_E2_S(ii, jj) = d.CSIG_E2(I, J);
      if (p(I, J) == 1 || p(Ip, J) == 1) fw.CSIG_E1_S(ii, jj) = d.CSIG_E1(I, J);
      fw.CSIG_E1_S(ii, jj) *= f.ISUB_INNER_R(ii, jj);
      fw.CSIG_E2_S(ii, jj) *= f.ISUB_INNER_Z(ii, jj);
    }

  const bool mirrored = mirrored_first_column();
  for (int jj = jlo; jj <= jhi; ++jj) {
    const int jm = std::max(jj - 1, jlo), jp = std::min(jj + 1, jhi);
    for (int ii = ilo; ii <= ihi; ++ii) {
      const int im = std::max(ii - 1, ilo), ip = std::min(ii + 1, ihi);
      double r1 = 0.0, r2 = 0.0, rh = 0.0;
      if (f.ISUB_ER_ACTIVE(ii, jj) != 0)
        r1 += (d.HTHETA_SUB_OLD(ii, jm) - d.HTHETA_SUB_OLD(ii, jj)) * 0.5 / dz +
              (d.CDIAG_E1_S(ii, jj) - 0.5 * fw.CSIG_E1_S(ii, jj)) * fr(d.E1_SUB_SP(ii, jj));
      const double e2old = (d.CDIAG_E2_S(ii, jj) - 0.5 * fw.CSIG_E2_S(ii, jj)) * fr(d.E2_SUB_SP(ii, jj));
      if (mirrored && ii == ilo)
        r2 += e2old + 2.0 * d.HTHETA_SUB_OLD(ilo, jj) / dr;
      else if (f.ISUB_EZ_ACTIVE(ii, jj) != 0)
        r2 += e2old + 0.5 * (d.FRP_E2_S(ii) * d.HTHETA_SUB_OLD(ii, jj) - d.FRM_E2_S(ii) * d.HTHETA_SUB_OLD(im, jj));
      if (f.ISUB_HT_ACTIVE(ii, jj) != 0)
        rh = d.HTHETA_SUB_OLD(ii, jj) * kMu0 / dt +
             (fr(d.E1_SUB_SP(ii, jj)) - fr(d.E1_SUB_SP(ii, jp))) * 0.5 / dz +
             (fr(d.E2_SUB_SP(ip, jj)) - fr(d.E2_SUB_SP(ii, jj))) * 0.5 / dr;
      fw.RHS_E1_S(ii, jj) = r1;
      fw.RHS_E2_S(ii, jj) = r2;
      fw.RHS_HTHETA_S(ii, jj) = rh;
    }
  }
}

}  // namespace

double bf_rfluxdif(int I, int J, int K) {
  const auto& i2 = workjexi2;
  const auto& g = workchemr1;
  const auto& n = workchemd3.DEN;
  const int ip = std::min(I + 1, i2.IRMAX), jp = std::min(J + 1, i2.IZMAX), jm = std::max(J - 1, i2.IZMIN);
  const double direct = 0.5 * (fr(g.DIFR(I, J, K)) + fr(g.DIFR(ip, J, K))) * (n(ip, J, K) - n(I, J, K)) /
                        fr(workjexr2.DRC(I));
  const double cross = 0.5 * (fr(g.DIFXR(I, J, K)) + fr(g.DIFXR(ip, J, K))) * (0.25 / fr(workjexr2.DZC(J))) *
                       (n(ip, jp, K) + n(I, jp, K) - n(ip, jm, K) - n(I, jm, K)) * fr(workjexr5.FRACCROSS);
  return clamp_at_walls(-direct - cross, outside_plasma(I, J), outside_plasma(ip, J));
}

double bf_zfluxdif(int I, int J, int K) {
  const auto& i2 = workjexi2;
  const auto& g = workchemr1;
  const auto& n = workchemd3.DEN;
  const int ip = std::min(I + 1, i2.IRMAX), jp = std::min(J + 1, i2.IZMAX);
  const int im = I == 1 ? 2 : std::max(I - 1, i2.IRMIN);
  const double direct = 0.5 * (fr(g.DIFZ(I, J, K)) + fr(g.DIFZ(I, jp, K))) * (n(I, jp, K) - n(I, J, K)) /
                        fr(workjexr2.DZC(J));
  const double cross = 0.5 * (fr(g.DIFXZ(I, J, K)) + fr(g.DIFXZ(I, jp, K))) * (0.25 / fr(workjexr2.DRC(I))) *
                       (n(ip, J, K) + n(ip, jp, K) - n(im, jp, K) - n(im, J, K)) * fr(workjexr5.FRACCROSS);
  return clamp_at_walls(-direct - cross, outside_plasma(I, J), outside_plasma(I, jp));
}

void eimplicit_fdtd_maxwell() {
  const auto& i1 = workjexi1;
  const auto& i2 = workjexi2;
  const auto& g = workchemr1;
  const MaxwellStepArrays fw = maxwell_step_arrays();
  const int e = electron_species();
  const int nr = std::min(i1.IRBINS, IMESHRDIM), nz = std::min(i1.IZBINS, IMESHZDIM);
  const bool electrons = e >= 1 && e <= species_count();

  // Electron conductivity at the nodes, averaged onto the edges that touch
  // the plasma; other edges keep their material's.
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      const double ne = electrons ? workchemd3.DEN(i, j, e) : 0.0;
      fw.SIGE_R_NODE(i, j) = electrons ? kCharge * ne * fr(g.XMOBR(i, j, e)) : 0.0;
      fw.SIGE_Z_NODE(i, j) = electrons ? kCharge * ne * fr(g.XMOBZ(i, j, e)) : 0.0;
    }
  const auto& p = i1.IPLASMA;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      const int ip = std::min(i + 1, nr), jp = std::min(j + 1, nz);
      if (p(i, j) == 1 || p(i, jp) == 1) fw.CSIG_E2(i, j) = 0.5 * (fw.SIGE_Z_NODE(i, j) + fw.SIGE_Z_NODE(i, jp));
      if (p(i, j) == 1 || p(ip, j) == 1) fw.CSIG_E1(i, j) = 0.5 * (fw.SIGE_R_NODE(i, j) + fw.SIGE_R_NODE(ip, j));
    }

  if (i2.IRSPLIT_MAX > 1 || i2.IZSPLIT_MAX > 1) {
    subcell_rows(fw);
    return;
  }
  const auto& f = work_maxwelli;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      fw.CSIG_E1(i, j) *= f.IPLASMA_INNER_R(i, j);
      fw.CSIG_E2(i, j) *= f.IPLASMA_INNER_Z(i, j);
    }
  mesh_rows(fw);
}

}  // namespace duvo
