// Potential equation of the branches whose electrons are not drift-diffusion
// fluxes. With the electron momentum equation the source is the charge
// expected at the end of the step without the electrons (they enter through
// their currents), and the coefficients are the permittivity ones plus the
// conduction currents; the coefficients are left unnormalised for the
// coupled sparse solve. With the full-wave fields the source holds the whole
// charge, every charged species' change over the step at its present flux,
// and the change of the conduction and electron currents the new full-wave
// potential makes.
#include <algorithm>

#include "cf/charged.h"
#include "cf/node_balance.h"
#include "cf/potential.h"
#include "chem/heavy_species.h"
#include "services/mesh_lookup.h"
#include "potential_arrays.h"
#include "workjex_limits.h"
#include "work_maxwell.h"
#include "workcf.h"
#include "workchem.h"
#include "workkin.h"
#include "workkinrates.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "common/constants.h"
#include "services/electron_species.h"

namespace duvo {

namespace {

// Single-precision e and eps0, widened, as the terms of both branches use.
constexpr double kCharge = 1.599999949224836e-19, kEps0 = 8.850000132688482e-14;

// The electron fluxes the step's electron update forms at the present
// densities and face field (the faces it writes; the others keep the stored
// flux, as the update leaves them): with the new field the update adds the
// change of the drift current, which the potential carries. The stored
// fluxes are those of the step before, of the densities before it.
void electron_fluxes_now(PotentialArray<double>& FR, PotentialArray<double>& FZ) {
  const auto& i1 = workjexi1;
  const auto& fl = workfluidcircuit;
  const int e = electron_species();
  const int nr = std::min(i1.IRBINS, IMESHRDIM), nz = std::min(i1.IZBINS, IMESHZDIM);
  for (int j = 0; j <= nz; ++j)
    for (int i = 0; i <= nr; ++i) {
      FR(i, j) = fl.FLUXR(i, j, e);
      FZ(i, j) = fl.FLUXZ(i, j, e);
    }
  const bool cross = workkini1.ICROSS_ON == 1;
  const auto face = [&](int i, int j) {
    FR(i, j) = cross ? em_rflux_cross(i, j, e) : em_rflux(i, j, e);
    FZ(i, j) = cross ? em_zflux_cross(i, j, e) : em_zflux(i, j, e);
    empty_node_emits_nothing(i, j, e, FR(i, j), FZ(i, j));
  };
  if (workjexi2.INODE_LIST == 1) {
    for (int n = 1; n <= std::clamp(workjexi2.NFACE_CELL, 0, kFaceListDim); ++n) face(i1.ICELL_F(n), i1.JCELL_F(n));
  } else {
    for (int j = 1; j <= nz - 1; ++j)
      for (int i = 1; i <= nr - 1; ++i) face(i, j);
  }
}

// The charge the charged species bring over the step (their flux divergence
// and volume source; the electrons' only with `electrons`, at the fluxes the
// electron update forms now), and the second-order term of the ions'
// acceleration, added to SORSRC over the species mesh.
void add_species_change(double dt, bool electrons) {
  const auto& i1 = workjexi1;
  const auto& i2 = workjexi2;
  const auto& k1 = workkind1;
  const auto& ion = workcfcharged;  // the ion momentum update's current change
  const auto& fl = workfluidcircuit;
  auto& k2 = workkind2;
  const int e = electron_species();
  const int nr = std::min(i1.IRBINS, IMESHRDIM), nz = std::min(i1.IZBINS, IMESHZDIM);
  static PotentialArray<double> efr, efz;
  if (electrons && e >= 1 && e <= species_count()) electron_fluxes_now(efr, efz);
  for (int k = 1; k <= species_count(); ++k) {
    if ((k == e && !electrons) || i1.ICHARGE(k) == 0) continue;
    const double f = i1.ICHARGE(k) * dt * 1.8079094843415078e-6;
    const auto FR = [&](int i, int j) { return k == e ? efr(i, j) : fl.FLUXR(i, j, k); };
    const auto FZ = [&](int i, int j) { return k == e ? efz(i, j) : fl.FLUXZ(i, j, k); };
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i)
        k2.SORSRC(i, j) += f * (net_inflow(node_weights(k1, i, j), {FR(i, j), FR(i - 1, j), FZ(i, j), FZ(i, j - 1)}) +
                                workkinrates.SRC(i, j, k));
  }
  for (int j = 1; j <= nz; ++j) {
    const int jm = std::max(j - 1, i2.IZMIN);
    for (int i = 1; i <= nr; ++i) {
      const int im = std::max(i - 1, i2.IRMIN);
      k2.SORSRC(i, j) += dt * dt * 9.039547421707539e-7 *
                         net_inflow(node_weights(k1, i, j), {ion.DJIONR(i, j), ion.DJIONR(im, j), ion.DJIONZ(i, j), ion.DJIONZ(i, jm)});
    }
  }
}

void electron_momentum_branch(double dt) {
  const SpeciesDensityView dv = species_density_view();
  const auto& i1 = workjexi1;
  const auto& i2 = workjexi2;
  auto& k1 = workkind1;
  const auto& sig = workkin2;
  auto& k2 = workkind2;
  auto& fl = workfluidcircuit;
  auto& g = workglobal;
  const int e = electron_species();
  const int nr = std::min(i1.IRBINS, IMESHRDIM), nz = std::min(i1.IZBINS, IMESHZDIM);

  // 1-2. The charge term without the electrons' own charge.
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) k2.SORSRC(i, j) = workpotential.RHO(i, j);
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) k2.SORSRC(i, j) -= dv.DEN(i, j, e) * i1.ICHARGE(e) * kCharge / kEps0;

  // 3-4. Charge the heavy charged species bring during the step.
  add_species_change(dt, false);

  // 5. Coefficients: permittivity, plus the conduction currents.
  const bool conduction = workjexi4.ICONDUCTION == 1;
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
      k2.CPHI_IP(i, j) = k2.CEPS_IP(i, j) + (conduction ? k1.CONDW_IP(i, j) * dt * sig.SIGR(i, j) : 0.0);
      k2.CPHI_IM(i, j) = k2.CEPS_IM(i, j) + (conduction ? k1.CONDW_IM(i, j) * dt * sig.SIGR(i - 1, j) : 0.0);
      k2.CPHI_JP(i, j) = k2.CEPS_JP(i, j) + (conduction ? k1.CONDW_JP(i, j) * dt * sig.SIGZ(i, j) : 0.0);
      k2.CPHI_JM(i, j) = k2.CEPS_JM(i, j) + (conduction ? k1.CONDW_JM(i, j) * dt * sig.SIGZ(i, j - 1) : 0.0);
    }

  // 6. The electron state at the start of the step.
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      dv.DENPREV(i, j, e) = dv.DEN(i, j, e);
      g.FLUXRH(i, j, e) = fl.FLUXR(i, j, e);
      g.FLUXZH(i, j, e) = fl.FLUXZ(i, j, e);
    }
}

void full_wave_branch(double dt) {
  const auto& i1 = workjexi1;
  const auto& i2 = workjexi2;
  const auto& k1 = workkind1;
  const auto& r2 = workjexr2;
  const auto& sig = workkin2;
  const auto& g = workchemr1;
  const auto& fr = work_maxwelli.IDIEL_FACE_R;
  const auto& fz = work_maxwelli.IDIEL_FACE_Z;
  auto& k2 = workkind2;
  auto& wp = workpotential;
  const int e = electron_species();
  const int nr = std::min(i1.IRBINS, IMESHRDIM), nz = std::min(i1.IZBINS, IMESHZDIM);
  constexpr double quarter_e = 3.99999987306209e-20;

  // 1. Electron conductivity of the faces, e n mu over the node spacing; a
  // face whose upwind node (for the electron flux of the step before) lies
  // outside the plasma conducts nothing.
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) wp.SIGER(i, j) = wp.SIGEZ(i, j) = wp.SIGERZ(i, j) = wp.SIGEZR(i, j) = 0.0;
  const bool cross = workkini1.ICROSS_ON == 1;
  const auto& p = i1.IPLASMA;
  const auto& ne = workchemd3.DEN;
  const auto mu = [e](const auto& m, int a, int b) { return static_cast<double>(m(a, b, e)); };
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      const int ip = std::min(i + 1, i2.IRMAX), jp = std::min(j + 1, i2.IZMAX);
      const double dr = static_cast<double>(r2.DRC(i)), dz = static_cast<double>(r2.DZC(j));
      const double nsr = ne(i, j, e) + ne(ip, j, e), nsz = ne(i, j, e) + ne(i, jp, e);
      const double gr = workglobal.FLUXRH(i, j, e), gz = workglobal.FLUXZH(i, j, e);
      // A face whose flux at the present field comes out of a node without
      // electrons moves none in the step (the electron update holds it), so
      // it conducts nothing either: counted, the change of its drift put into
      // the field a charge the step never moved, every other step at the
      // sheath edge of a capacitive discharge at 100 steps a period.
      const double q = i1.ICHARGE(e);
      const bool held_r = !cross && held_by_empty_node(ne(i, j, e), ne(ip, j, e),
                                                       q * 0.5 * (mu(g.XMOBR, i, j) + mu(g.XMOBR, ip, j)) * wp.EFR(i, j),
                                                       mu(g.DIFR, i, j) + mu(g.DIFR, ip, j), dr);
      const bool held_z = !cross && held_by_empty_node(ne(i, j, e), ne(i, jp, e),
                                                       q * 0.5 * (mu(g.XMOBZ, i, j) + mu(g.XMOBZ, i, jp)) * wp.EFZ(i, j),
                                                       mu(g.DIFZ, i, j) + mu(g.DIFZ, i, jp), dz);
      const bool open_r = !held_r && !((gr > 0.0 && p(i, j) == 0) || (gr < 0.0 && p(ip, j) == 0));
      const bool open_z = !held_z && !((gz > 0.0 && p(i, j) == 0) || (gz < 0.0 && p(i, jp) == 0));
      if (open_z) wp.SIGEZ(i, j) = (mu(g.XMOBZ, i, j) + mu(g.XMOBZ, i, jp)) * quarter_e * nsz / dz;
      if (open_r) wp.SIGER(i, j) = (mu(g.XMOBR, i, j) + mu(g.XMOBR, ip, j)) * quarter_e * nsr / dr;
      if (!cross) continue;
      if (open_r) wp.SIGERZ(i, j) = 0.25 * (mu(g.XMOBXR, i, j) + mu(g.XMOBXR, ip, j)) * quarter_e * nsr / dz;
      if (open_z) wp.SIGEZR(i, j) = 0.25 * (mu(g.XMOBXZ, i, j) + mu(g.XMOBXZ, i, jp)) * quarter_e * nsz / dr;
    }

  // 2. Faces of conducting material carry the material's conductivity.
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
      if (fr(i, j) == 1) wp.SIGER(i, j) = static_cast<double>(sig.SIGR(i, j) * constants::EPS0_F / r2.DRC(i));
      if (fz(i, j) == 1) wp.SIGEZ(i, j) = static_cast<double>(sig.SIGZ(i, j) * constants::EPS0_F / r2.DZC(j));
    }

  // 3. The whole charge, and what every charged species brings over the
  // step: the electrons too, with the flux the electron update forms at the
  // start of the step (drift in the present field and diffusion at the
  // present densities) and their source, as the
  // electrostatic source has them; steps 4 and 5 below only add the change
  // of the drift current that the new potential makes. Without the
  // electrons' own term the potential would see their charge move only by
  // that change, and Gauss's law of the step's field would miss the charge
  // their diffusion and present drift carry.
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) k2.SORSRC(i, j) = wp.RHO(i, j);
  add_species_change(dt, true);

  // 4. Conduction current of the conducting faces in the present field.
  const auto s = [](float v) { return static_cast<double>(v); };
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j) {
    const int jm = std::max(j - 1, i2.IZMIN);
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
      const int im = std::max(i - 1, i2.IRMIN);
      k2.SORSRC(i, j) += dt * (k1.DIVW_IM(i, j) * s(sig.SIGR(im, j)) * wp.EFR(im, j) * fr(im, j) -
                               k1.DIVW_IP(i, j) * s(sig.SIGR(i, j)) * wp.EFR(i, j) * fr(i, j) -
                               k1.DIVW_JP(i, j) * s(sig.SIGZ(i, j)) * wp.EFZ(i, j) * fz(i, j) +
                               k1.DIVW_JM(i, j) * s(sig.SIGZ(i, jm)) * wp.EFZ(i, jm) * fz(i, jm));
    }
  }

  // 5. Divergence of the currents of the full-wave potential.
  const auto& f = work_maxwelldp1.PHI_MW;
#pragma omp parallel for schedule(static)
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j) {
    const int jp = std::min(j + 1, i2.IZMAX), jm = std::max(j - 1, i2.IZMIN);
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
      const int ip = std::min(i + 1, i2.IRMAX), im = std::max(i - 1, i2.IRMIN);
      const double je = wp.SIGER(i, j) * (f(i, j) - f(ip, j)) +
                        wp.SIGERZ(i, j) * (f(i, jm) + f(ip, jm) - f(i, jp) - f(ip, jp));
      const double jw = wp.SIGER(im, j) * (f(im, j) - f(i, j)) +
                        wp.SIGERZ(im, j) * (f(im, jm) + f(i, jm) - f(im, jp) - f(i, jp));
      const double jn = wp.SIGEZ(i, j) * (f(i, j) - f(i, jp)) +
                        wp.SIGEZR(i, j) * (f(im, jp) + f(im, j) - f(ip, jp) - f(ip, j));
      const double js = wp.SIGEZ(i, jm) * (f(i, jm) - f(i, j)) +
                        wp.SIGEZR(i, jm) * (f(im, j) + f(im, jm) - f(ip, j) - f(ip, jm));
      k2.SORSRC(i, j) += (dt / kEps0) * net_outflow(node_weights(k1, i, j), {je, jw, jn, js});
    }
  }
}

}  // namespace

void eimplicit_poisson() {
  const auto& s = workkini1;
  const double dt = workkind3.DTSTEP;  // one fluid step
  if (s.IEMOM_ON == 1)
    electron_momentum_branch(dt);
  else if (s.IMAXWELL_ON == 1)
    full_wave_branch(dt);
}

}  // namespace duvo
