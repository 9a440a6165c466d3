// Ion momentum equation: the face fluxes of every ion species advance by one
// step with upwind momentum advection, the partial-pressure gradient, the
// electric force, drag on the background gas (or friction with each neutral
// species), friction with the other ions and the Lorentz force of the static
// and of the full-wave magnetic field;
// then the empty-node limiter, the density update and the change of the ion
// current for the next potential set-up.
#include <algorithm>
#include <cmath>
#include <string>

#include "cf/charged.h"
#include "cf/face_mesh.h"
#include "common/messages.h"
#include "chem/full_wave_field.h"
#include "chem/heavy_species.h"
#include "services/mesh_lookup.h"
#include "cf/neutral_transport.h"
#include "workcf.h"
#include "workchem.h"
#include "workiivok.h"
#include "potential_arrays.h"
#include "workjexd2.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexr2.h"
#include "workjexr6.h"
#include "workkin.h"
#include "workkinrates.h"
#include "worktarsel.h"
#include "services/electron_species.h"

namespace duvo {

namespace {

double pos2(double x) { return x + std::abs(x); }  // twice the positive part
double neg2(double x) { return std::abs(x) - x; }  // twice the negative part

// Friction of ion s with species k, followed by the Monte Carlo as m, at
// the Monte Carlo's rate: n_k Gamma_s - n_s Gamma_k = n_s n_k (v_s - v_k) on
// every face, from the start-of-step fluxes and face densities.
void friction_monte_carlo(int s, int k, int m, double dt) {
  const Workcfcharged& w = workcfcharged;
  const auto& G0r = workglobal.FLUXRH;
  const auto& G0z = workglobal.FLUXZH;
  auto& FR = workfluidcircuit.FLUXR;
  auto& FZ = workfluidcircuit.FLUXZ;
  const float mk = workjexr6.SPMASS(k), ms = workjexr6.SPMASS(s);
  for (int j = 1; j <= workjexi1.IZBINS - 1; ++j)
    for (int i = 1; i <= workjexi1.IRBINS - 1; ++i) {
      const double R = monte_carlo_friction(dt, mk, ms, workiivok4.COLR_IVOK(i, j, m, s));
      FR(i, j, s) -= R * (w.DENFR(i, j, k) * G0r(i, j, s) - w.DENFR(i, j, s) * G0r(i, j, k));
      FZ(i, j, s) -= R * (w.DENFZ(i, j, k) * G0z(i, j, s) - w.DENFZ(i, j, s) * G0z(i, j, k));
    }
}

}  // namespace

int monte_carlo_index(int k) {
  const Workivokkin& mc = workivokkin;
  if (workkini1.IIVOK_ON != 1 || mc.IVOK_RESULTS != 1 || k < 1 || k > ISPECDIM || mc.IS_IVOK(k) != 1) return 0;
  const int m = mc.IVOK_INDEX(k);
  if (m < 1 || m > ISPECDIM_IVOK)
    stop_with_message(Sink::ReportFirst,
                      {"***** ERROR *****", "Ion Monte Carlo index " + std::to_string(m) + " of species " +
                                                std::to_string(k) + " is outside 1.." +
                                                std::to_string(ISPECDIM_IVOK) + "."});
  return m;
}

double monte_carlo_friction(double dt, float mk, float ms, float rate) {
  return dt * static_cast<double>(mk) / static_cast<double>(mk + ms) * static_cast<double>(rate);
}

FaceFluxPair momentum_transport_face(int s, int i, int j, double dt) {
  const Workkin2& k2 = workkin2;
  const Workcfcharged& w = workcfcharged;
  const auto& G0r = workglobal.FLUXRH;
  const auto& G0z = workglobal.FLUXZH;
  const auto& ur = w.VELR;
  const auto& uz = w.VELZ;
  const auto& wr = w.VELRC;
  const auto& wz = w.VELZC;
  const auto& ps = workkinpres.PSPEC;
  const auto& pp = workkinpres.PSPECPREV;
  const double h = 0.5 * dt;
  const double ms = static_cast<double>(workjexr6.SPMASS(s));
  const int Z = workjexi1.ICHARGE(s);

  const double Az = (pos2(wz(i, j - 1, s)) * G0r(i, j - 1, s) + neg2(wz(i, j, s)) * G0r(i, j + 1, s) -
                     (pos2(wz(i, j, s)) + neg2(wz(i, j - 1, s))) * G0r(i, j, s)) /
                    h_z(j);
  const double Ar = -(pos2(ur(i, j, s)) * k2.RFFACP(i) + neg2(ur(i, j, s)) * k2.RFFACM(i)) * G0r(i, j, s) +
                    k2.RFFACM(i) * pos2(ur(i - 1, j, s)) * G0r(i - 1, j, s) +
                    k2.RFFACP(i) * neg2(ur(i + 1, j, s)) * G0r(i + 1, j, s);
  // Partial-pressure gradient, pressures n T with k_B/amu = 8.2635e7 erg K^-1 g^-1.
  const double Pr = (8.2635e7 / ms) * h * (ps(i + 1, j, s) + pp(i + 1, j, s) - ps(i, j, s) - pp(i, j, s)) / h_r(i);
  FaceFluxPair f{G0r(i, j, s) + h * (Az + Ar) - Pr, 0.0};

  const double Bz = (pos2(uz(i, j - 1, s)) * G0z(i, j - 1, s) + neg2(uz(i, j + 1, s)) * G0z(i, j + 1, s) -
                     2.0 * std::abs(uz(i, j, s)) * G0z(i, j, s)) /
                    h_z(j);
  const double Br = -(pos2(wr(i, j, s)) * k2.RFACP(i) + neg2(wr(i - 1, j, s)) * k2.RFACM(i)) * G0z(i, j, s) +
                    k2.RFACM(i) * pos2(wr(i - 1, j, s)) * G0z(i - 1, j, s) +
                    k2.RFACP(i) * neg2(wr(i, j, s)) * G0z(i + 1, j, s);
  const double Pz = (8.2635e7 / ms) * h * (ps(i, j + 1, s) + pp(i, j + 1, s) - ps(i, j, s) - pp(i, j, s)) / h_z(j);
  f.z = G0z(i, j, s) + h * (Bz + Br) - Pz;

  // The electric force acts on charged species only: e/amu in cm^2 V^-1 s^-2.
  if (Z != 0) {
    const double qe = static_cast<double>(9.5e11f) * Z * dt / ms;
    f.r += qe * workpotential.EFR(i, j) * w.DENFR(i, j, s);
    f.z += qe * workpotential.EFZ(i, j) * w.DENFZ(i, j, s);
  }
  if (workkini2.ISPUTHEAT_ON == 1) {
    const Workcfsputter& sp = workcfsputter;
    f.r += h * static_cast<double>(sp.SPUTMOMR(i, j, s) + sp.SPUTMOMR(i + 1, j, s));
    f.z += h * static_cast<double>(sp.SPUTMOMZ(i, j, s) + sp.SPUTMOMZ(i, j + 1, s));
  }
  return f;
}

float ion_pair_velocity_factor(float mu, float dur, float duz, float tbar) {
  // A pair without a temperature keeps the plain friction (no 0/0).
  const float q = tbar > 0.0f ? 1.0f + mu * (dur * dur + duz * duz) / tbar : 1.0f;
  return 1.0f / (q * q);
}

void ion_lorentz_force(int s, double dt) {
  const int nr = workjexi1.IRBINS, nz = workjexi1.IZBINS;
  Workcfcharged& w = workcfcharged;
  auto& FR = workfluidcircuit.FLUXR;
  auto& FZ = workfluidcircuit.FLUXZ;
  const auto& ur = w.VELR;
  const auto& uz = w.VELZ;
  const auto& nu = workchemd3.COLFREQ_SP;
  const auto& BR = worktarselr1.BRS;
  const auto& BZ = worktarselr1.BZS;
  const auto& BT = workjexr2.BT;
  const double c = workjexi1.ICHARGE(s) * 47.96407185628742 * 100.0 * dt / static_cast<double>(workjexr6.SPMASS(s));
  auto& VTH = w.VTH;
  for (int j = 1; j <= nz - 1; ++j) {
    VTH(1, j, s) = 0.0;
    for (int m = 2; m <= nr - 1; ++m)
      VTH(m, j, s) = -(c / dt) *
                     ((ur(m - 1, j, s) + ur(m, j, s)) * BZ(m, j) - (uz(m, j - 1, s) + uz(m, j, s)) * BR(m, j)) /
                     (nu(m, j, s) + 1.0);
  }
  for (int j = 1; j <= nz - 1; ++j)
    for (int i = 1; i <= nr - 1; ++i) {
      FR(i, j, s) += w.DENFR(i, j, s) * (c / 2) *
                     ((VTH(i, j, s) + VTH(i + 1, j, s)) * (BZ(i, j) + BZ(i + 1, j)) -
                      (uz(i, j, s) + uz(i + 1, j, s)) * (BT(i, j) + BT(i + 1, j)));
      FZ(i, j, s) -= w.DENFZ(i, j, s) * (c / 2) *
                     ((VTH(i, j, s) + VTH(i, j + 1, s)) * (BR(i, j) + BR(i, j + 1)) -
                      (ur(i, j, s) + ur(i, j + 1, s)) * (BT(i, j) + BT(i, j + 1)));
    }
}

void ion_full_wave_force(int s, double dt) {
  const int nr = workjexi1.IRBINS, nz = workjexi1.IZBINS;
  const Workcfcharged& w = workcfcharged;
  auto& FR = workfluidcircuit.FLUXR;
  auto& FZ = workfluidcircuit.FLUXZ;
  const auto& ur = w.VELR;
  const auto& uz = w.VELZ;
  // c is q dt / (m c_light) per amu for B in gauss; each face takes the sum
  // of the field at the two vertices at its ends.
  const double c = workjexi1.ICHARGE(s) * 47.96407185628742 * 100.0 * dt / static_cast<double>(workjexr6.SPMASS(s));
  for (int j = 1; j <= nz - 1; ++j)
    for (int i = 1; i <= nr - 1; ++i) {
      FR(i, j, s) -= w.DENFR(i, j, s) * (c / 2) * (uz(i, j, s) + uz(i + 1, j, s)) * full_wave_rface_sum(i, j);
      FZ(i, j, s) += w.DENFZ(i, j, s) * (c / 2) * (ur(i, j, s) + ur(i, j + 1, s)) * full_wave_zface_sum(i, j);
    }
}

void ion_density_step(int s) {
  const SpeciesDensityView dv = species_density_view();
  const Workkini1& ki = workkini1;
  if ((ki.IPOISSON_SPARSE_ON == 1 || ki.IMAXWELL_ON == 1) && ki.ICROSS_ON == 1) {
    explicit_ion_update(s);
    return;
  }
  const int nr = workjexi1.IRBINS, nz = workjexi1.IZBINS;
  auto& n = dv.DEN;
  const double dt = workkind3.DTSTEP;
  const auto& FR = workfluidcircuit.FLUXR;
  const auto& FZ = workfluidcircuit.FLUXZ;
  const auto& SRC = workkinrates.SRC;
  for (int j = 1; j <= nz - 1; ++j)
    for (int i = 1; i <= nr - 1; ++i) {
      dv.DENPREV(i, j, s) = n(i, j, s);
      const double div = 0.5 * (divergence(FR, FZ, i, j, s) + divergence(workglobal.FLUXRH, workglobal.FLUXZH, i, j, s));
      n(i, j, s) = workjexi1.IPLASMA(i, j) * std::max(0.0, n(i, j, s) + dt * (div + SRC(i, j, s)));
    }
}

void ion_current_change(double dt) {
  const int nr = workjexi1.IRBINS, nz = workjexi1.IZBINS;
  const int nspec = species_count();
  Workcfcharged& w = workcfcharged;
  const auto& FR = workfluidcircuit.FLUXR;
  const auto& FZ = workfluidcircuit.FLUXZ;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) w.DJIONR(i, j) = w.DJIONZ(i, j) = 0.0f;
  for (int s = 1; s <= nspec; ++s) {
    if (!is_ion(s)) continue;
    const double Z = workjexi1.ICHARGE(s);
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        w.DJIONR(i, j) += static_cast<float>(Z / dt * (FR(i, j, s) - workglobal.FLUXRH(i, j, s)));
        w.DJIONZ(i, j) += static_cast<float>(Z / dt * (FZ(i, j, s) - workglobal.FLUXZH(i, j, s)));
      }
  }
}

// The face densities and the fluxes at the start of the step (the faces of
// row and column 0 and beyond the updated range are held at zero).
void start_of_step_faces() {
  const Workjexi1& i1 = workjexi1;
  Workcfcharged& w = workcfcharged;
  const auto& n = workchemd3.DEN;
  const auto& DENPREV = workchemd3.DENPREV;
  const auto& FR = workfluidcircuit.FLUXR;
  const auto& FZ = workfluidcircuit.FLUXZ;
  const int e = electron_species(), nr = i1.IRBINS, nz = i1.IZBINS;
  const int nspec = species_count();
  const auto ipl = [&](int i, int j) { return i1.IPLASMA(i, j); };
  for (int k = 1; k <= nspec; ++k) {
    if (k == e) continue;
    for (int j = 0; j <= nz + 1; ++j)
      for (int i = 0; i <= nr + 1; ++i)
        w.DENFR(i, j, k) = w.DENFZ(i, j, k) = workglobal.FLUXRH(i, j, k) = workglobal.FLUXZH(i, j, k) = w.VELR(i, j, k) =
            w.VELZ(i, j, k) = w.VELRC(i, j, k) = w.VELZC(i, j, k) = 0.0;
    for (int j = 1; j <= nz - 1; ++j)
      for (int i = 1; i <= nr - 1; ++i) {
        const float rr = 1.0f / (static_cast<float>(ipl(i, j) + ipl(i + 1, j)) + 1.0e-10f);
        const float rz = 1.0f / (static_cast<float>(ipl(i, j) + ipl(i, j + 1)) + 1.0e-10f);
        w.DENFR(i, j, k) = 0.5 * (n(i, j, k) + DENPREV(i, j, k) + n(i + 1, j, k) + DENPREV(i + 1, j, k)) * rr;
        w.DENFZ(i, j, k) = 0.5 * (n(i, j, k) + DENPREV(i, j, k) + n(i, j + 1, k) + DENPREV(i, j + 1, k)) * rz;
        workglobal.FLUXRH(i, j, k) = FR(i, j, k);
        workglobal.FLUXZH(i, j, k) = FZ(i, j, k);
      }
  }
}

// The face velocities of ion species s and their vertex values.
void ion_face_velocities(int s) {
  const Workjexi1& i1 = workjexi1;
  Workcfcharged& w = workcfcharged;
  const auto& FR = workfluidcircuit.FLUXR;
  const auto& FZ = workfluidcircuit.FLUXZ;
  const int nr = i1.IRBINS, nz = i1.IZBINS;
  const double xdenmin = workjexd2.XDENMIN;
  const auto ipl = [&](int i, int j) { return i1.IPLASMA(i, j); };
  for (int j = 1; j <= nz - 1; ++j)
    for (int i = 1; i <= nr - 1; ++i) {
      w.VELR(i, j, s) = FR(i, j, s) / (w.DENFR(i, j, s) + xdenmin);
      w.VELZ(i, j, s) = FZ(i, j, s) / (w.DENFZ(i, j, s) + xdenmin);
    }
  for (int j = 1; j <= nz - 1; ++j)
    for (int i = 1; i <= nr - 1; ++i) {
      const int m1 = std::min(1, ipl(i, j) + ipl(i + 1, j)), m2 = std::min(1, ipl(i, j) + ipl(i, j + 1));
      const int m3 = std::min(1, ipl(i, j + 1) + ipl(i + 1, j + 1)), m4 = std::min(1, ipl(i + 1, j + 1) + ipl(i + 1, j));
      w.VELRC(i, j, s) = (m1 * w.VELR(i, j, s) + m3 * w.VELR(i, j + 1, s)) /
                         static_cast<double>(1.0e-10f + static_cast<float>(m1 + m3));
      w.VELZC(i, j, s) = (m2 * w.VELZ(i, j, s) + m4 * w.VELZ(i + 1, j, s)) /
                         static_cast<double>(1.0e-10f + static_cast<float>(m2 + m4));
    }
}

void cpmupdate() {
  compute_pressure(2);
  const Workjexi1& i1 = workjexi1;
  const Workjexi2& i2 = workjexi2;
  Workcfcharged& w = workcfcharged;
  auto& FR = workfluidcircuit.FLUXR;
  auto& FZ = workfluidcircuit.FLUXZ;
  const auto& SPMASS = workjexr6.SPMASS;
  const int nr = i1.IRBINS, nz = i1.IZBINS;
  const int nspec = species_count();
  const double dt = workkind3.DTSTEP, h = 0.5 * dt;
  const double xdenmin = workjexd2.XDENMIN;

  start_of_step_faces();
  for (int s = 1; s <= nspec; ++s)
    if (is_ion(s)) ion_face_velocities(s);

  const bool background = workjexi2.NMOM == 0 || i2.ITER < workjexi2.NMOM;
  for (int s = 1; s <= nspec; ++s) {
    if (!is_ion(s)) continue;
    const double ms = static_cast<double>(SPMASS(s));
    const auto& G0r = workglobal.FLUXRH;
    const auto& G0z = workglobal.FLUXZH;
    const auto& ur = w.VELR;
    const auto& uz = w.VELZ;

    // Advection, pressure, electric force and sputter momentum.
#pragma omp parallel for schedule(static)
    for (int j = 1; j <= nz - 1; ++j)
      for (int i = 1; i <= nr - 1; ++i) {
        const FaceFluxPair f = momentum_transport_face(s, i, j, dt);
        FR(i, j, s) = f.r;
        FZ(i, j, s) = f.z;
      }

    // Neutral gas: drag on a stationary background, or friction with each
    // neutral species.
    const auto& nu = workchemd3.COLFREQ_SP;
    if (background) {
      const float tt0 = workjexr2.TT0;
      for (int j = 1; j <= nz - 1; ++j)
        for (int i = 1; i <= nr - 1; ++i) {
          const float u2 = static_cast<float>(ur(i, j, s) * ur(i, j, s) + uz(i, j, s) * uz(i, j, s));
          const float b = (4.034e-9f * SPMASS(s) * u2 + static_cast<float>(workcfgas.TSPEC(i, j, s))) / tt0;
          const double d = h / (1.0 + static_cast<double>(b));
          FR(i, j, s) -= d * (nu(i, j, s) + nu(i + 1, j, s)) * G0r(i, j, s);
          FZ(i, j, s) -= d * (nu(i, j, s) + nu(i, j + 1, s)) * G0z(i, j, s);
        }
    } else {
      for (int k = 1; k <= nspec; ++k) {
        if (i1.ICHARGE(k) != 0) continue;
        if (const int m = monte_carlo_index(k); m > 0) {
          friction_monte_carlo(s, k, m, dt);
          continue;
        }
#pragma omp parallel for schedule(static)
        for (int j = 1; j <= nz - 1; ++j)
          for (int i = 1; i <= nr - 1; ++i) {
            const double cf = static_cast<double>(workchemr1.CFMOM(i1.IREGION(i, j), s, k)) * dt / ms;
            const float gr = ion_face_factor(workchemr1.TFACR, s, i, j, i + 1, j);
            const float gz = ion_face_factor(workchemr1.TFACZ, s, i, j, i, j + 1);
            FR(i, j, s) -= cf * gr * (w.DENFR(i, j, k) * G0r(i, j, s) - w.DENFR(i, j, s) * G0r(i, j, k));
            FZ(i, j, s) -= cf * gz * (w.DENFZ(i, j, k) * G0z(i, j, s) - w.DENFZ(i, j, s) * G0z(i, j, k));
          }
      }
    }

    // Friction with the other ions, weakened at large relative speed.
    for (int k = 1; k <= nspec; ++k) {
      if (k == s || !is_ion(k)) continue;
      if (const int m = monte_carlo_index(k); m > 0) {
        friction_monte_carlo(s, k, m, dt);
        continue;
      }
      const float mk = SPMASS(k);
      const float mu = 4.03e-9f * SPMASS(s) * mk / (SPMASS(s) + mk);
#pragma omp parallel for schedule(static)
      for (int j = 1; j <= nz - 1; ++j)
        for (int i = 1; i <= nr - 1; ++i) {
          const float dur = static_cast<float>(ur(i, j, k) - ur(i, j, s)), duz = static_cast<float>(uz(i, j, k) - uz(i, j, s));
          const float tbar = static_cast<float>((workcfgas.TSPEC(i, j, k) + workcfgas.TSPEC(i, j, s)) / 2.0);
          const float G = ion_pair_velocity_factor(mu, dur, duz, tbar);
          const double R = static_cast<double>(workchemr1.CFMOM(i1.IREGION(i, j), s, k)) * dt / ms * static_cast<double>(G);
          FR(i, j, s) -= R * (w.DENFR(i, j, k) * G0r(i, j, s) - w.DENFR(i, j, s) * G0r(i, j, k));
          FZ(i, j, s) -= R * (w.DENFZ(i, j, k) * G0z(i, j, s) - w.DENFZ(i, j, s) * G0z(i, j, k));
        }
    }

    // Lorentz force of the static magnetic field, with the azimuthal
    // velocity of the balance between that force and the background drag.
    if (i2.IBFIELD > 0) ion_lorentz_force(s, dt);

    // Lorentz force of the full-wave azimuthal field.
    if (workkini1.IMAXWELL_ON == 1) ion_full_wave_force(s, dt);
  }

  // No outflow from nodes below the density floor.
  for (int s = 1; s <= nspec; ++s)
    if (is_ion(s)) limit_empty_outflow(s, xdenmin);
  // Positive ions enter the sheath at least at the Bohm speed.
  if (sheath_closes_wall_fluxes())
    for (int s = 1; s <= nspec; ++s)
      if (is_ion(s)) close_ion_wall_fluxes(s);

  // Density update: explicit with the new fluxes in the implicit-field
  // cross-field case, time-centred otherwise.
  for (int s = 1; s <= nspec; ++s)
    if (is_ion(s)) ion_density_step(s);

  // Change of the ion current, for the semi-implicit potential set-up.
  ion_current_change(dt);
}

}  // namespace duvo
