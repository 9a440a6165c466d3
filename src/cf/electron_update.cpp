// Electron continuity: the electron face fluxes in the form the step calls
// for, the empty-node limiter and wall-flux cap, and the explicit density
// update (or the quasi-neutral electron density).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "cf/charged.h"
#include "cf/face_flux.h"
#include "cf/face_mesh.h"
#include "cf/potential.h"
#include "chem/heavy_species.h"
#include "common/messages.h"
#include "services/mesh_lookup.h"
#include "potential_arrays.h"
#include "work_eimplicit.h"
#include "workcf.h"
#include "workchem.h"
#include "workjex_limits.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexr5.h"
#include "workkin.h"
#include "workkinrates.h"
#include "services/electron_species.h"

namespace duvo {

namespace {

// Visits every face-owning node: the listed cells with the face list, else
// the rectangle 1..ni, 1..nj. The node's work is taken into the loops (this
// and for_nodes are flattened): a call per node would cost about as much.
template <class F>
[[gnu::flatten]] void for_faces(int ni, int nj, F&& f) {
  if (workjexi2.INODE_LIST == 1) {
    for (int n = 1; n <= std::clamp(workjexi2.NFACE_CELL, 0, kFaceListDim); ++n) f(workjexi1.ICELL_F(n), workjexi1.JCELL_F(n));
  } else {
    for (int j = 1; j <= nj; ++j)
      for (int i = 1; i <= ni; ++i) f(i, j);
  }
}

template <class F>
[[gnu::flatten]] void for_nodes(int ni, int nj, F&& f) {
  if (workjexi2.INODE_LIST == 1) {
    for (int n = 1; n <= std::clamp(workjexi2.NNODE_ALL, 0, kNodeListDim); ++n) f(workjexi1.INODE(n), workjexi1.JNODE(n));
  } else {
    for (int j = 1; j <= nj; ++j)
      for (int i = 1; i <= ni; ++i) f(i, j);
  }
}

}  // namespace

void pump_node_densities(int k, bool before) {
  const SpeciesDensityView dv = species_density_view();
  auto& DEN = dv.DEN;
  auto& DENPREV = dv.DENPREV;
  for (int p = 1; p <= std::clamp(workkini2.NPUMPPTS, 0, IPUMPPTSDIM); ++p) {
    const int di = workkini2.IPUMPPT(1, p), dj = workkini2.IPUMPPT(2, p);
    if (before) {
      const int si = workkini2.IPUMPNB(1, p), sj = workkini2.IPUMPNB(2, p);
      DEN(di, dj, k) = DEN(si, sj, k);
      DENPREV(di, dj, k) = DENPREV(si, sj, k);
    } else {
      DEN(di, dj, k) = DENPREV(di, dj, k) = 0.0;
    }
  }
}

double scharfetter_gummel_flux(double drift, double Dsum, double h, double na, double nb) {
  const double Pe = drift / Dsum * h;
  const double s = Pe < 0.0 ? -1.0 : 1.0;
  const double x = s * std::min(std::max(std::abs(Pe), 1.0e-8), 300.0);
  if (std::abs(Pe) > 300.0) {
    // Beyond the range of the exponential the flux is the upwind drift flux
    // with the full Peclet number; bounding the number there would cap the
    // drift velocity at 300 D / h.
    return 0.5 * Dsum * (Pe / h) * (Pe > 0.0 ? na - nb * std::exp(-Pe) : nb - na * std::exp(Pe));
  }
  const double X = std::exp(x);
  return 0.5 * Dsum * (x / h) * (nb - X * na) / (1.0 - X);
}

void empty_node_emits_nothing(int i, int j, int e, double& fr, double& fz) {
  const auto& n = workchemd3.DEN;
  if (n(i + 1, j, e) < 1.0e-20) fr = std::max(fr, 0.0);
  if (n(i, j + 1, e) < 1.0e-20) fz = std::max(fz, 0.0);
  if (n(i, j, e) < 1.0e-20) {
    fr = std::min(fr, 0.0);
    fz = std::min(fz, 0.0);
  }
}

double em_rflux(int I, int J, int K) {
  const auto& c = workchemr1;
  const int ip = std::min(I + 1, workjexi2.IRMAX);
  const double v = face_drift(c.XMOBR, I, J, ip, J, K, workjexi1.ICHARGE(K), workpotential.EFR(I, J));
  return clamp_at_walls(face_flux(v, c.DIFR, I, J, ip, J, K, h_r(I)), outside_plasma(I, J), outside_plasma(ip, J));
}

double em_zflux(int I, int J, int K) {
  const auto& c = workchemr1;
  const int jp = std::min(J + 1, workjexi2.IZMAX);
  const double v = face_drift(c.XMOBZ, I, J, I, jp, K, workjexi1.ICHARGE(K), workpotential.EFZ(I, J));
  return clamp_at_walls(face_flux(v, c.DIFZ, I, J, I, jp, K, h_z(J)), outside_plasma(I, J), outside_plasma(I, jp));
}

namespace {

// The cross-field flux of species k across the face between (a, t) and
// (b, t) (along, across indices): the across differences between tp and tm,
// the across field the sum e_across4 of the four faces around.
template <FaceNormal N>
double em_cross_face(int a, int t, int k, int b, int tp, int tm, double e, double e_across4) {
  const bool radial = N == FaceNormal::radial;
  const MagnetisedFace f = gather_face<N>(a, b, t, k, e, 0.0, 1.0);
  const double flux = magnetised_flux_four_face_field(f, radial ? h_r(a) : h_z(a), across_difference<N>(a, b, tp, tm, k),
                                                      radial ? h_z(t) : h_r(t), e_across4);
  const auto [ia, ja] = at<N>(a, t);
  const auto [ib, jb] = at<N>(b, t);
  return clamp_at_walls(flux, outside_plasma(ia, ja), outside_plasma(ib, jb));
}

}  // namespace

double em_zflux_cross(int I, int J, int K) {
  const Workjexi2& i2 = workjexi2;
  const auto& EFR = workpotential.EFR;
  const int jp = std::min(J + 1, i2.IZMAX);
  const int ip = std::min(I + 1, i2.IRMAX);
  int im = std::max(I - 1, i2.IRMIN);
  // The axis, or a symmetry plane, mirrors the node.
  if (I == 1 && (i2.IXZ == 0 || (i2.IXZ == 1 && i2.ISYM == 1))) im = ip;
  return em_cross_face<FaceNormal::axial>(J, I, K, jp, ip, im, workpotential.EFZ(I, J),
                                          EFR(I, J) + EFR(I, jp) + EFR(im, jp) + EFR(im, J));
}

double em_rflux_cross(int I, int J, int K) {
  const Workjexi2& i2 = workjexi2;
  const auto& EFZ = workpotential.EFZ;
  const int ip = std::min(I + 1, i2.IRMAX);
  const int jp = std::min(J + 1, i2.IZMAX);
  const int jm = std::max(J - 1, i2.IZMIN);
  return em_cross_face<FaceNormal::radial>(I, J, K, ip, jp, jm, workpotential.EFR(I, J),
                                           EFZ(I, J) + EFZ(ip, J) + EFZ(I, jm) + EFZ(ip, jm));
}

void force_elec() {
  const Workjexi1& i1 = workjexi1;
  const int e = electron_species();
  auto& DEN = species_density_view().DEN;
  Workcfcharged& c = workcfcharged;
  const int nspec = species_count();
  const int pos1 = workkini1.IAMBISPEC;
  for (int j = 1; j <= i1.IZBINS; ++j)
    for (int i = 1; i <= i1.IRBINS; ++i) {
      double pos = 0.0, neg = 0.0;
      const double plasma = i1.IPLASMA(i, j);
      for (int k = 1; k <= nspec; ++k) {
        const int q = i1.ICHARGE(k);
        if (q > 0) pos += q * DEN(i, j, k) * plasma;
        else if (q < 0 && k != e) neg += -q * DEN(i, j, k) * plasma;
      }
      if (i1.IPLASMA(i, j) == 1) {
        const double d = pos - neg;
        if (d >= 1.0e4) {
          pos = d;
        } else {
          pos = 1.0e4;
          // Without a positive ion the electron density still takes its floor.
          if (pos1 >= 1 && pos1 <= nspec) DEN(i, j, pos1) += 1.0e4 - d;
        }
      }
      c.POSSUM(i, j) = pos;
      c.NEGSUM(i, j) = neg;
      DEN(i, j, e) = plasma * pos;
    }
}

void electron_update() {
  const SpeciesDensityView dv = species_density_view();
  const Workjexi1& i1 = workjexi1;
  const Workjexi2& i2 = workjexi2;
  const Workkini1& ki = workkini1;
  const int e = electron_species();
  auto& n = dv.DEN;
  auto& DENPREV = dv.DENPREV;
  auto& FR = workfluidcircuit.FLUXR;
  auto& FZ = workfluidcircuit.FLUXZ;
  const auto& SRC = workkinrates.SRC;
  const auto& c = workchemr1;
  const auto& EFR = workpotential.EFR;
  const auto& EFZ = workpotential.EFZ;
  Workcfcharged& w = workcfcharged;
  const double dt = workkind3.DTSTEP;
  const int nr = i1.IRBINS, nz = i1.IZBINS;
  const bool pumping = i2.IPUMPFLOW_ION == 1 && i2.ITER >= i2.IMOM;

  if (pumping) pump_node_densities(e, true);

  if (ki.IEMOM_ON == 1) {
    for_nodes(nr, nz, [&](int i, int j) {
      n(i, j, e) = DENPREV(i, j, e) + dt * i1.IPLASMA(i, j) * (divergence(FR, FZ, i, j, e) + SRC(i, j, e));
    });
    if (pumping && workkini2.NPUMPPTS > 0) pump_node_densities(e, false);
    return;
  }

  const double q = i1.ICHARGE(e);
  const bool magnetised = ki.IMAXWELL_ON != 1 && ki.ITAVEK_ACT != 2 && ki.ICROSS_ON != 0;
  const int fi = magnetised ? nr : nr - 1, fj = magnetised ? nz : nz - 1;
  for_faces(fi, fj, [&](int i, int j) {
    if (ki.IMAXWELL_ON == 1) {
      if (ki.ICROSS_ON == 1) {
        FZ(i, j, e) = em_zflux_cross(i, j, e);
        FR(i, j, e) = em_rflux_cross(i, j, e);
      } else {
        FZ(i, j, e) = em_zflux(i, j, e);
        FR(i, j, e) = em_rflux(i, j, e);
      }
    } else if (ki.ITAVEK_ACT == 2) {
      const double dr = static_cast<double>(c.DIFR(i, j, e) + c.DIFR(i + 1, j, e));
      const double dz = static_cast<double>(c.DIFZ(i, j, e) + c.DIFZ(i, j + 1, e));
      double fr = scharfetter_gummel_flux(q * static_cast<double>(c.XMOBR(i, j, e) + c.XMOBR(i + 1, j, e)) * EFR(i, j),
                                          dr, h_r(i), n(i, j, e), n(i + 1, j, e));
      double fz = scharfetter_gummel_flux(q * static_cast<double>(c.XMOBZ(i, j, e) + c.XMOBZ(i, j + 1, e)) * EFZ(i, j),
                                          dz, h_z(j), n(i, j, e), n(i, j + 1, e));
      if (ki.IEIMPLICIT_ON == 1) {
        // A surface-charging cell does not emit.
        const auto& S = work_eimpliciti.IWALLE;
        fr = no_emission_from_walls(fr, S(i, j) == 1, S(i + 1, j) == 1);
        fz = no_emission_from_walls(fz, S(i, j) == 1, S(i, j + 1) == 1);
      }
      FR(i, j, e) = fr;
      FZ(i, j, e) = fz;
    } else if (!magnetised) {
      w.VDRR(i, j) = face_drift(c.XMOBR, i, j, i + 1, j, e, q, EFR(i, j));
      w.VDRZ(i, j) = face_drift(c.XMOBZ, i, j, i, j + 1, e, q, EFZ(i, j));
      FR(i, j, e) = face_flux(w.VDRR(i, j), c.DIFR, i, j, i + 1, j, e, h_r(i));
      FZ(i, j, e) = face_flux(w.VDRZ(i, j), c.DIFZ, i, j, i, j + 1, e, h_z(j));
    } else {
      const auto& PHI = workkind2.PHI;
      const int ip = std::min(i + 1, i2.IRMAX), jp = std::min(j + 1, i2.IZMAX), jm = std::max(j - 1, i2.IZMIN);
      const double f = static_cast<double>(workjexr5.FRACCROSS);
      const double Ezc = -(PHI(i, j + 1) - PHI(i, j - 1) + PHI(i + 1, j + 1) - PHI(i + 1, j - 1)) / (4.0 * h_z(j));
      const MagnetisedFace r{q, face_sums<FaceNormal::radial>(i, j, ip, j, e), n(i, j, e), n(ip, j, e), EFR(i, j), Ezc, f};
      const double fr =
          magnetised_flux_by_differences(r, h_r(i), n(i, jp, e) - n(i, jm, e) + n(ip, jp, e) - n(ip, jm, e), h_z(j));
      FR(i, j, e) = clamp_at_walls(fr, outside_plasma(i, j), outside_plasma(ip, j));
      const int il = i == 1 ? i + 1 : i - 1;  // the axis mirrors the node: no radial field there
      const double Erc = -(PHI(i + 1, j) + PHI(i + 1, j + 1) - PHI(il, j) - PHI(il, j + 1)) / (4.0 * h_r(i));
      FZ(i, j, e) = bf_zflux(i, j, e, Erc, EFZ(i, j));
    }
  });

  for_faces(fi, fj, [&](int i, int j) { empty_node_emits_nothing(i, j, e, FR(i, j, e), FZ(i, j, e)); });

  // Wall-flux cap: the flux from the wall node into the plasma is bounded by
  // a tenth of the thermal flux of the plasma node.
  if (ki.ITAVEK_ACT < 2 && i2.ISHEATH > 0 && i2.ITER >= i2.ISHEATH) {
    const double v = 8.35e6 * std::sqrt(static_cast<double>(w.TEAVG));
    const Workjexi3& i3 = workjexi3;
    for (int b = 1; b <= std::clamp(i3.IPATHLOCSA, 0, IPATHDIM); ++b) {
      const int i = i3.IPFLUXA(b, 1), j = i3.IPFLUXA(b, 2), d = i3.IPFLUXA(b, 3);
      if (d < 3) {
        const double G = face_flux(w.VDRR(i, j), c.DIFR, i, j, i + 1, j, e, h_r(i));
        FR(i, j, e) = d == 1 ? std::min(G, 0.1 * v * n(i + 1, j, e)) : d == 2 ? std::max(G, -0.1 * v * n(i, j, e)) : G;
      } else {
        const double G = face_flux(w.VDRZ(i, j), c.DIFZ, i, j, i, j + 1, e, h_z(j));
        FZ(i, j, e) = d == 3 ? std::min(G, 0.1 * v * n(i, j + 1, e)) : d == 4 ? std::max(G, -0.1 * v * n(i, j, e)) : G;
      }
    }
  }

  // Electrons reach the walls only over the sheath (the drift-diffusion
  // flux of a wall face would drive the whole presheath current into it).
  if (electrons_close_over_sheath()) close_electron_wall_fluxes();

  if (ki.IAMBI_ON == 1) {
    force_elec();
    return;
  }

  if (ki.IEIMPLICIT_ON == 0) {
    for_nodes(nr - 1, nz - 1, [&](int i, int j) {
      DENPREV(i, j, e) = n(i, j, e);
      n(i, j, e) = i1.IPLASMA(i, j) * std::max(0.0, DENPREV(i, j, e) + dt * (divergence(FR, FZ, i, j, e) + SRC(i, j, e)));
    });
  }
  if (pumping && workkini2.NPUMPPTS > 0) pump_node_densities(e, false);
}

}  // namespace duvo
