// Semi-implicit form of the potential equation: the charge the species
// fluxes bring into each node during the step is added to the source, and the
// field-dependent part of those fluxes goes into the coefficients, so that
// the potential is solved for the end of the step.
//   eimplicit_0   no species terms (plain charge source)
//   eimplicit     drift-diffusion: drift exact in the coefficients
//   eimplicit_sg  Scharfetter-Gummel: whole flux explicit, its field
//                 derivative (one-sided difference) in the coefficients
#include <algorithm>
#include <cmath>
#include <type_traits>

#include "cf/charged.h"
#include "common/threads.h"
#include "cf/eimplicit_electrons.h"
#include "cf/node_balance.h"
#include "cf/potential.h"
#include "cf/potential_detail.h"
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
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr5.h"
#include "common/constants.h"
#include "services/electron_species.h"

namespace duvo {


namespace {

using namespace potential_detail;

bool treated(int k) {
  return workjexi1.ICHARGE(k) != 0 && !(k == electron_species() && workkini1.IEIMPLICIT_ON == 1);
}
bool momentum_branch_on() { return workjexi2.IMOM != 0 && workjexi2.ITER >= workjexi2.IMOM; }
bool drift_diffusion_mode(int k) {
  return k == electron_species() || workjexi2.IMOM == 0 || workjexi2.ITER < workjexi2.IMOM;
}

// Conduction currents of conducting materials added to the direct
// coefficients (base: the permittivity-only coefficients, or the current ones).
void conduction_terms(bool from_eps) {
  const auto& i2 = workjexi2;
  const auto& k1 = workkind1;
  auto& k2 = workkind2;
  const auto& s = workkin2;
  const auto& w = work_eimpliciti;
  const bool imp = workkini1.IEIMPLICIT_ON != 0;
  const double dt = workkind3.DTSTEP;
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = 1; i <= i2.IRMAX; ++i) {
      const double f1 = imp ? 1 - w.IWFACER(i, j) : 1, f2 = imp ? 1 - w.IWFACER(i - 1, j) : 1;
      const double f3 = imp ? 1 - w.IWFACEZ(i, j) : 1, f4 = imp ? 1 - w.IWFACEZ(i, j - 1) : 1;
      const auto base = [&](PotentialArray<double>& c, const PotentialArray<double>& e) {
        return from_eps ? e(i, j) : c(i, j);
      };
      k2.CPHI_IP(i, j) = base(k2.CPHI_IP, k2.CEPS_IP) + k1.CONDW_IP(i, j) * dt * s.SIGR(i, j) * f1;
      k2.CPHI_IM(i, j) = base(k2.CPHI_IM, k2.CEPS_IM) + k1.CONDW_IM(i, j) * dt * s.SIGR(i - 1, j) * f2;
      k2.CPHI_JP(i, j) = base(k2.CPHI_JP, k2.CEPS_JP) + k1.CONDW_JP(i, j) * dt * s.SIGZ(i, j) * f3;
      k2.CPHI_JM(i, j) = base(k2.CPHI_JM, k2.CEPS_JM) + k1.CONDW_JM(i, j) * dt * s.SIGZ(i, j - 1) * f4;
    }
}

// Acceleration fluxes of the ions of the momentum branch.
void ion_acceleration(int nr, int nz) {
  const auto& k1 = workkind1;
  const auto& ion = workcfcharged;  // the ion momentum update's current change
  auto& SORSRC = workkind2.SORSRC;
  const double dt = workkind3.DTSTEP;
  parallel_for(1, nz, [&](int j) {
    for (int i = 1; i <= nr; ++i)
      SORSRC(i, j) += 9.03954802259887e-07 * dt * dt *
                      net_inflow(node_weights(k1, i, j),
                                 {ion.DJIONR(i, j), ion.DJIONR(i - 1, j), ion.DJIONZ(i, j), ion.DJIONZ(i, j - 1)});
  });
}

// Charge change of the stored fluxes of an ion of the momentum branch; the
// south face at row jm(j).
template <class SouthRow>
void stored_flux_charge(int k, double ck, int nr, int nz, SouthRow jm) {
  const auto& k1 = workkind1;
  const auto& fl = workfluidcircuit;
  auto& SORSRC = workkind2.SORSRC;
  parallel_for(1, nz, [&](int j) {
    for (int i = 1; i <= nr; ++i)
      SORSRC(i, j) += ck * source_and_inflow(workkinrates.SRC(i, j, k), node_weights(k1, i, j),
                                             {fl.FLUXR(i, j, k), fl.FLUXR(i - 1, j, k), fl.FLUXZ(i, j, k),
                                              fl.FLUXZ(i, jm(j), k)});
  });
}

// The electron flux of each plasma-wall face is the flux over the sheath
// (close_electron_wall_fluxes), not the drift-diffusion flux the species
// loop put into the coefficients: that face's electron conduction and
// diffusion are taken out again and the sheath flux, linearised in the drop
// between the plasma and the wall node, put in. Its slope enters the face
// coefficients, so the wall charging is implicit: a floating wall cannot
// overshoot its floating potential however long the step.
void sheath_electron_faces(int nr, int nz) {
  const auto& k1 = workkind1;
  const auto& c = workchemr1;
  const auto& n = workchemd3.DEN;
  const auto& PHI = workkind2.PHI;
  auto& k2 = workkind2;
  const int e = electron_species();
  const double q = workjexi1.ICHARGE(e);
  const double ck = q * workkind3.DTSTEP * constants::ECHARGE / constants::EPS0;
  const double a = 0.25 * q * ck, b = 0.5 * ck;
  const double te = static_cast<double>(workcfcharged.TEAVG);
  const auto in_loop = [&](int i, int j) { return i >= 1 && i <= nr && j >= 2 && j <= nz; };
  for (int p = 1; p <= std::clamp(workjexi3.NBNDPT, 0, IPATHDIM); ++p) {
    SheathFace f;
    if (!sheath_face(p, f)) continue;
    // Lower node (i, j) and upper node (iu, ju) of the face.
    const int i = f.i, j = f.j, iu = f.radial ? i + 1 : i, ju = f.radial ? j : j + 1;
    const double nsum = n(i, j, e) + n(iu, ju, e);
    const double dn = n(iu, ju, e) - n(i, j, e);
    const double mob = f.radial ? fsum(c.XMOBR(i, j, e), c.XMOBR(iu, ju, e)) : fsum(c.XMOBZ(i, j, e), c.XMOBZ(iu, ju, e));
    const double dif = f.radial ? fsum(c.DIFR(iu, ju, e), c.DIFR(i, j, e)) : fsum(c.DIFZ(iu, ju, e), c.DIFZ(i, j, e));
    auto& cup = f.radial ? k2.CPHI_IP : k2.CPHI_JP;  // of the lower node
    auto& cdown = f.radial ? k2.CPHI_IM : k2.CPHI_JM;  // of the upper node
    const double wup = f.radial ? k1.CONDW_IP(i, j) : k1.CONDW_JP(i, j);
    const double wdown = f.radial ? k1.CONDW_IM(iu, ju) : k1.CONDW_JM(iu, ju);
    const double dlow = f.radial ? k1.DIVW_IP(i, j) : k1.DIVW_JP(i, j);
    const double dupp = f.radial ? k1.DIVW_IM(iu, ju) : k1.DIVW_JM(iu, ju);
    // The face flux (positive from the lower to the upper node) over the
    // sheath, F = F0 + s (PHI(upper) - PHI(lower)) with s = -dflux/ddrop:
    // the drop is PHI(plasma) - PHI(wall) and the face flux is the flux
    // toward the wall times f.sign, so both wall sides give the same slope.
    const double drop = PHI(f.ip, f.jp) - PHI(f.iw, f.jw);
    const double ne = n(f.ip, f.jp, e);
    const SheathElectronFlux over = sheath_electron_flux_slope(ne, te, drop);
    const double s = -over.slope;
    const double F0 = f.sign * over.flux;
    const double rest = F0 - s * (PHI(iu, ju) - PHI(i, j));
    if (in_loop(i, j)) {
      cup(i, j) += -a * wup * mob * nsum - ck * dlow * s;
      k2.SORSRC(i, j) += -b * wup * dif * dn - ck * dlow * rest;
    }
    if (in_loop(iu, ju)) {
      cdown(iu, ju) += -a * wdown * mob * nsum - ck * dupp * s;
      k2.SORSRC(iu, ju) += b * wdown * dif * dn + ck * dupp * rest;
    }
  }
}

// The sheath of each plasma-wall point: its voltage as a jump across the
// wall face (carried by the permittivity and the implicit electron
// conduction alike) and the wall field as a surface charge on the wall node.
void sheath_terms() {
  const auto& k1 = workkind1;
  const auto& c = workchemr1;
  const auto& i3 = workjexi3;
  const auto& sh = workcfcharged;
  auto& SORSRC = workkind2.SORSRC;
  const int ie = electron_species();
  const auto& ne = workchemd3.DEN;
  // The jump is carried by the face's whole coefficient, permittivity and
  // electron conduction: the conduction part has the charge number squared,
  // as in the face coefficients of the species terms (positive for the
  // electrons). Electrons that cross the wall face over the sheath see the
  // whole drop, not the face field: their conduction carries no jump.
  const double q = workjexi1.ICHARGE(ie);
  const double ce = electrons_close_over_sheath() ? 0.0 : 0.25 * workkind3.DTSTEP * q * q * constants::ECHARGE / constants::EPS0;
  for (int k = 1; k <= std::clamp(i3.NBNDPT, 0, IPATHDIM); ++k) {
    const int i = i3.IBNDI(k), j = i3.IBNDJ(k), code = i3.IBNDDIR(k);
    if (code == 1 || code == 2) {
      const double g = (1 + ce * (ne(i, j, ie) + ne(i + 1, j, ie)) * fsum(c.XMOBR(i, j, ie), c.XMOBR(i + 1, j, ie))) *
                       sh.VSHDROP(k);
      const double h = dr(i);
      if (code == 1) {
        SORSRC(i + 1, j) += k1.DIVW_IM(i + 1, j) * g / h;
        SORSRC(i, j) += -k1.DIVW_IP(i, j) * g / h + sh.EWALL(k) * k1.DIVW_IP(i, j);
      } else {
        SORSRC(i, j) += k1.DIVW_IP(i, j) * g / h;
        SORSRC(i + 1, j) += -k1.DIVW_IM(i + 1, j) * g / h + sh.EWALL(k) * k1.DIVW_IM(i + 1, j);
      }
    } else if (code == 3 || code == 4) {
      const double g = (1 + ce * (ne(i, j, ie) + ne(i, j + 1, ie)) * fsum(c.XMOBZ(i, j, ie), c.XMOBZ(i, j + 1, ie))) *
                       sh.VSHDROP(k);
      const double h = dz(j);
      if (code == 3) {
        SORSRC(i, j + 1) += k1.DIVW_JM(i, j + 1) * g / h;
        SORSRC(i, j) += -k1.DIVW_JP(i, j) * g / h + sh.EWALL(k) * k1.DIVW_JP(i, j);
      } else {
        SORSRC(i, j) += k1.DIVW_JP(i, j) * g / h;
        SORSRC(i, j + 1) += -k1.DIVW_JM(i, j + 1) * g / h + sh.EWALL(k) * k1.DIVW_JM(i, j + 1);
      }
    }
  }
}

void cross_field_diffusion(int k, double ck, int nr, int nz) {
  const auto& k1 = workkind1;
  const auto& c = workchemr1;
  const auto& n = workchemd3.DEN;
  auto& SORSRC = workkind2.SORSRC;
  const double b = 0.5 * ck * static_cast<double>(workjexr5.FRACCROSS);
  parallel_for(1, nz - 1, [&](int j) {
    const double cz = static_cast<double>(0.25f / workjexr2.DZC(j));
    for (int i = 1; i <= nr; ++i)
      SORSRC(i, j) += b * cz *
                      (k1.CONDW_IP(i, j) * dr(i) * fsum(c.DIFXR(i + 1, j, k), c.DIFXR(i, j, k)) *
                           (n(i + 1, j + 1, k) - n(i + 1, j - 1, k) + n(i, j + 1, k) - n(i, j - 1, k)) -
                       k1.CONDW_IM(i, j) * dr(i - 1) * fsum(c.DIFXR(i, j, k), c.DIFXR(i - 1, j, k)) *
                           (n(i - 1, j + 1, k) - n(i - 1, j - 1, k) + n(i, j + 1, k) - n(i, j - 1, k)));
  });
  for (int i = 1; i <= nr; ++i) {
    const int im = i == 1 ? 2 : i - 1;
    const double cr = static_cast<double>(0.25f / workjexr2.DRC(i));
    for (int j = 2; j <= nz; ++j)
      SORSRC(i, j) += b * cr *
                      (k1.CONDW_JP(i, j) * dz(j) * fsum(c.DIFXZ(i, j + 1, k), c.DIFXZ(i, j, k)) *
                           (n(i + 1, j + 1, k) - n(im, j + 1, k) + n(i + 1, j, k) - n(im, j, k)) -
                       k1.CONDW_JM(i, j) * dz(j - 1) * fsum(c.DIFXZ(i, j, k), c.DIFXZ(i, j - 1, k)) *
                           (n(i + 1, j, k) - n(im, j, k) + n(i + 1, j - 1, k) - n(im, j - 1, k)));
  }
}

void cross_field_drift(int nr, int nz) {
  const auto& k1 = workkind1;
  const auto& c = workchemr1;
  const auto& n = workchemd3.DEN;
  auto& k2 = workkind2;
  auto& wg = workglobal;
  const double fx = static_cast<double>(workjexr5.FRACCROSS);
  for (int k = 1; k <= species_count(); ++k) {
    const int qi = workjexi1.ICHARGE(k);
    if (qi == 0) continue;
    const bool take = k == electron_species() ? workkini1.IEIMPLICIT_ON != 1
                                             : (workjexi2.IMOM == 0 || workjexi2.ITER < workjexi2.IMOM);
    if (!take) continue;
    const double q = qi;
    const double s = q * workkind3.DTSTEP * 1.1299435028248587e-07;
    parallel_for(1, nz, [&](int j) {
      for (int i = 1; i <= nr; ++i) {
        const double w = i == 1 ? 0.0 : 1.0;
        const double an = fx * q * (n(i, j + 1, k) + n(i, j, k)) * fsum(c.XMOBXZ(i, j + 1, k), c.XMOBXZ(i, j, k)) *
                          dz(j) / dr(i) * k1.CONDW_JP(i, j) * w;
        const double as = fx * q * (n(i, j - 1, k) + n(i, j, k)) * fsum(c.XMOBXZ(i, j - 1, k), c.XMOBXZ(i, j, k)) *
                          dz(j - 1) / dr(i) * k1.CONDW_JM(i, j) * w;
        const double ae = fx * q * (n(i + 1, j, k) + n(i, j, k)) * fsum(c.XMOBXR(i + 1, j, k), c.XMOBXR(i, j, k)) *
                          dr(i) / dz(j) * k1.CONDW_IP(i, j);
        const double aw = fx * q * (n(i - 1, j, k) + n(i, j, k)) * fsum(c.XMOBXR(i - 1, j, k), c.XMOBXR(i, j, k)) *
                          dr(i - 1) / dz(j) * k1.CONDW_IM(i, j);
        k2.CPHI_IP(i, j) += s * (an - as);
        k2.CPHI_IM(i, j) -= s * (an - as);
        k2.CPHI_JP(i, j) += s * (ae - aw);
        k2.CPHI_JM(i, j) -= s * (ae - aw);
        wg.CPHI_IPJP(i, j) += s * (ae + an);
        wg.CPHI_IPJM(i, j) -= s * (ae + as);
        wg.CPHI_IMJP(i, j) -= s * (an + aw);
        wg.CPHI_IMJM(i, j) += s * (as + aw);
      }
    });
  }
}

// The ions of the momentum branch: the charge their stored fluxes bring and
// their acceleration term.
void momentum_branch_ions(int nr, int nz) {
  const int ie = electron_species(), izmin = workjexi2.IZMIN;
  for (int k = 1; k <= species_count(); ++k) {
    if (workjexi1.ICHARGE(k) == 0 || k == ie) continue;
    const double ck = workjexi1.ICHARGE(k) * workkind3.DTSTEP * E_OVER_EPS0;
    stored_flux_charge(k, ck, nr, nz, [&](int j) { return std::max(j - 1, izmin); });
  }
  ion_acceleration(nr, nz);
}

// The face-normal field derivatives (DFLUXDE planes 1-4) into the direct
// coefficients, then the conduction currents.
void normal_derivatives_and_conduction(int nr, int nz) {
  auto& k2 = workkind2;
  const auto& d = workpotential.DFLUXDE;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      k2.CPHI_IP(i, j) -= d(i, j, 1);
      k2.CPHI_IM(i, j) += d(i, j, 2);
      k2.CPHI_JP(i, j) -= d(i, j, 3);
      k2.CPHI_JM(i, j) += d(i, j, 4);
    }
  if (workjexi4.ICONDUCTION == 1) conduction_terms(false);
}

}  // namespace

void eimplicit_0() {
  // Inside the sparse solve the coefficients have the relaxation factor
  // divided out: they are stored as C_d / CPHI_C.
  if (workjexi4.ICONDUCTION == 0) corner_average(1.0);
  charge_source();
}

void charge_source() {
  const auto& i2 = workjexi2;
  auto& k2 = workkind2;
  const double alpha = static_cast<double>(workjexr4.ALPHASOR);
  for (int j = i2.IZMIN + 1; j <= i2.IZMAX - 1; ++j)
    for (int i = 1; i <= i2.IRMAX - 1; ++i) k2.SORSRC(i, j) = alpha * workpotential.RHO(i, j) / k2.CPHI_C(i, j);
}

void eimplicit() {
  const auto& i2 = workjexi2;
  const auto& k1 = workkind1;
  const auto& c = workchemr1;
  const auto& n = workchemd3.DEN;
  auto& k2 = workkind2;
  auto& wg = workglobal;
  auto& wp = workpotential;
  const bool cross = workkini1.ICROSS_ON == 1;
  const int nr = std::min(workjexi1.IRBINS, IMESHRDIM), nz = std::min(workjexi1.IZBINS, IMESHZDIM);

  // 1-3. Reset to the permittivity part, conduction currents on top.
  parallel_for(i2.IZMIN, i2.IZMAX, [&](int j) {
    for (int i = 1; i <= i2.IRMAX; ++i) {
      k2.CPHI_IP(i, j) = k2.CEPS_IP(i, j);
      k2.CPHI_IM(i, j) = k2.CEPS_IM(i, j);
      k2.CPHI_JP(i, j) = k2.CEPS_JP(i, j);
      k2.CPHI_JM(i, j) = k2.CEPS_JM(i, j);
      k2.SORSRC(i, j) = 0.0;
    }
  });
  if (cross)
    for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
      for (int i = 1; i <= i2.IRMAX; ++i) wg.CPHI_IPJP(i, j) = wg.CPHI_IPJM(i, j) = wg.CPHI_IMJP(i, j) = wg.CPHI_IMJM(i, j) = 0.0;
  if (workjexi4.ICONDUCTION == 1) conduction_terms(true);

  // 4. Species terms.
  for (int k = 1; k <= species_count(); ++k) {
    if (!treated(k)) continue;
    const double q = workjexi1.ICHARGE(k);
    const double ck = q * workkind3.DTSTEP * constants::ECHARGE / constants::EPS0;
    if (drift_diffusion_mode(k)) {
      const double a = 0.25 * q * ck, b = 0.5 * ck;
      // The electron update holds every flux out of a node without
      // electrons (a metal or dielectric node beside the plasma): a face
      // whose flux at the present field comes out of such a node moves no
      // electrons in the step, so its drift and diffusion stay out of the
      // equation too. Counted, they put into the field a charge the step
      // never moves (up to 70 % of the electrons' charge at the plasma node
      // beside a grounded plate in a sheath phase at 100 steps a period).
      const bool limited = k == electron_species() && !cross && !electrons_close_over_sheath();
      const auto open_r = [&](int i, int j) {
        if (!limited || i < 1 || i > nr - 1 || j > nz - 1) return 1.0;
        return held_by_empty_node(n(i, j, k), n(i + 1, j, k),
                                  q * 0.5 * fsum(c.XMOBR(i, j, k), c.XMOBR(i + 1, j, k)) * workpotential.EFR(i, j),
                                  fsum(c.DIFR(i, j, k), c.DIFR(i + 1, j, k)), dr(i))
                   ? 0.0
                   : 1.0;
      };
      const auto open_z = [&](int i, int j) {
        if (!limited || j < 1 || j > nz - 1 || i > nr - 1) return 1.0;
        return held_by_empty_node(n(i, j, k), n(i, j + 1, k),
                                  q * 0.5 * fsum(c.XMOBZ(i, j, k), c.XMOBZ(i, j + 1, k)) * workpotential.EFZ(i, j),
                                  fsum(c.DIFZ(i, j, k), c.DIFZ(i, j + 1, k)), dz(j))
                   ? 0.0
                   : 1.0;
      };
      // Without the limit every face is open: the factors are the constant
      // 1, by which a product is unchanged, and the row loop is taken without
      // them.
      const auto rows = [&](auto limit) {
        parallel_for(2, nz, [&](int j) {
          for (int i = 1; i <= nr; ++i) {
            constexpr bool held = decltype(limit)::value;
            const double oe = held ? open_r(i, j) : 1.0, ow = held ? open_r(i - 1, j) : 1.0;
            const double on = held ? open_z(i, j) : 1.0, os = held ? open_z(i, j - 1) : 1.0;
            k2.CPHI_IP(i, j) += oe * a * k1.CONDW_IP(i, j) * fsum(c.XMOBR(i, j, k), c.XMOBR(i + 1, j, k)) * (n(i, j, k) + n(i + 1, j, k));
            k2.CPHI_IM(i, j) += ow * a * k1.CONDW_IM(i, j) * fsum(c.XMOBR(i - 1, j, k), c.XMOBR(i, j, k)) * (n(i - 1, j, k) + n(i, j, k));
            k2.CPHI_JP(i, j) += on * a * k1.CONDW_JP(i, j) * fsum(c.XMOBZ(i, j, k), c.XMOBZ(i, j + 1, k)) * (n(i, j, k) + n(i, j + 1, k));
            k2.CPHI_JM(i, j) += os * a * k1.CONDW_JM(i, j) * fsum(c.XMOBZ(i, j - 1, k), c.XMOBZ(i, j, k)) * (n(i, j - 1, k) + n(i, j, k));
            k2.SORSRC(i, j) +=
                b * (oe * k1.CONDW_IP(i, j) * fsum(c.DIFR(i + 1, j, k), c.DIFR(i, j, k)) * (n(i + 1, j, k) - n(i, j, k)) -
                     ow * k1.CONDW_IM(i, j) * fsum(c.DIFR(i - 1, j, k), c.DIFR(i, j, k)) * (n(i, j, k) - n(i - 1, j, k)) +
                     on * k1.CONDW_JP(i, j) * fsum(c.DIFZ(i, j + 1, k), c.DIFZ(i, j, k)) * (n(i, j + 1, k) - n(i, j, k)) -
                     os * k1.CONDW_JM(i, j) * fsum(c.DIFZ(i, j, k), c.DIFZ(i, j - 1, k)) * (n(i, j, k) - n(i, j - 1, k)));
            k2.SORSRC(i, j) += ck * workkinrates.SRC(i, j, k);
          }
        });
      };
      if (limited)
        rows(std::true_type{});
      else
        rows(std::false_type{});
      if (cross) cross_field_diffusion(k, ck, nr, nz);
    } else {
      stored_flux_charge(k, ck, nr, nz, [](int j) { return j - 1; });
    }
  }

  // 5-6. Ion acceleration and the sheath terms of the electrons.
  if (momentum_branch_on()) ion_acceleration(nr, nz);
  if (electrons_close_over_sheath()) sheath_electron_faces(nr, nz);
  if (i2.ISHEATH != 0 && i2.ITER >= i2.ISHEATH) sheath_terms();

  // 7. Centre coefficient: the unnormalised sum.
  parallel_for(i2.IZMIN, i2.IZMAX, [&](int j) {
    for (int i = 1; i <= i2.IRMAX; ++i)
      k2.CPHI_C(i, j) = k2.CPHI_IP(i, j) + k2.CPHI_IM(i, j) + k2.CPHI_JP(i, j) + k2.CPHI_JM(i, j);
  });

  // 8. Cross-field drift into the 9-point coefficients; the eight changes
  // of a node sum to zero, so CPHI_C stays the sum of all eight.
  if (cross) cross_field_drift(nr, nz);

  // 9-12. Corners, normalisation, source completion. A corner node has no
  // face to the plasma. Its neighbours' rows carry the electrons' conduction
  // into the walls: while the electrons reach the walls by drift and
  // diffusion that conduction is, over a step of some nanoseconds, hundreds
  // of times the permittivity, and a corner that took it would couple to its
  // solid neighbours through currents no charge carries, its potential set
  // by the step's length: a step a thousand times shorter than the steps
  // before moved such a corner beside an argon ICP's window by 10 V, the
  // window by 6 V, and the window's charging ran away. The corner then takes
  // its neighbours' charge only. Over the sheath the wall faces carry the
  // small slope of the sheath flux, and the corner takes their rows.
  if (workjexi4.ICONDUCTION == 0) corner_average(0.0, electrons_close_over_sheath());
  const double alpha = static_cast<double>(workjexr4.ALPHASOR);
  parallel_for(i2.IZMIN + 1, i2.IZMAX - 1, [&](int j) {
    for (int i = 1; i <= i2.IRMAX - 1; ++i) {
      scale_direct(i, j, alpha / k2.CPHI_C(i, j));
    }
  });
  if (workkini1.IEIMPLICIT_ON == 0) {
    parallel_for(i2.IZMIN + 1, i2.IZMAX - 1, [&](int j) {
      for (int i = 1; i <= i2.IRMAX - 1; ++i)
        k2.SORSRC(i, j) = (wp.RHOSRC(i, j) + k2.SORSRC(i, j)) * alpha / k2.CPHI_C(i, j);
    });
  } else {
    const int ie = electron_species();
    for (int j = i2.IZMIN + 1; j <= i2.IZMAX - 1; ++j)
      for (int i = 1; i <= i2.IRMAX - 1; ++i) k2.SORSRC(i, j) = (wp.RHO(i, j) + k2.SORSRC(i, j)) * alpha / k2.CPHI_C(i, j);
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i)
        k2.SORSRC(i, j) -= n(i, j, ie) * workjexi1.ICHARGE(ie) * constants::ECHARGE * alpha * workjexi1.IPLASMA(i, j) / constants::EPS0 /
                           k2.CPHI_C(i, j);
    for (int j = i2.IZMIN + 1; j <= i2.IZMAX - 1; ++j)
      for (int i = 1; i <= i2.IRMAX - 1; ++i) k2.SORSRC(i, j) *= 1 - work_eimpliciti.IWALLE(i, j);
  }
  if (cross)
    for (int j = i2.IZMIN + 1; j <= i2.IZMAX - 1; ++j)
      for (int i = 1; i <= i2.IRMAX - 1; ++i) scale_corners(i, j, alpha / k2.CPHI_C(i, j));
}

void eimplicit_sg() {
  const auto& i2 = workjexi2;
  const auto& k1 = workkind1;
  const auto& c = workchemr1;
  const auto& n = workchemd3.DEN;
  auto& k2 = workkind2;
  auto& wp = workpotential;
  const int ie = electron_species();
  const bool imp = workkini1.IEIMPLICIT_ON == 1;
  const int nr = std::min(workjexi1.IRBINS, IMESHRDIM), nz = std::min(workjexi1.IZBINS, IMESHZDIM);

  // 1-3. Source start, derivative planes cleared, coefficients reset.
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
      if (imp) {
        const bool node = i <= IMESHRDIM + 1 && j >= 0 && j <= IMESHZDIM + 1;
        const double qe = workjexi1.ICHARGE(ie);
        k2.SORSRC(i, j) = wp.RHO(i, j) -
                          (node ? n(i, j, ie) : 0.0) * qe * constants::ECHARGE / constants::EPS0 * workjexi1.IPLASMA(i, j) -
                          work_eimpliciti.IWALLE(i, j) * qe * constants::ECHARGE * work_eimplicitr.EIMP_RHS(i, j) / constants::EPS0;
      } else {
        k2.SORSRC(i, j) = wp.RHOSRC(i, j);
      }
      k2.CPHI_IP(i, j) = k2.CEPS_IP(i, j);
      k2.CPHI_IM(i, j) = k2.CEPS_IM(i, j);
      k2.CPHI_JP(i, j) = k2.CEPS_JP(i, j);
      k2.CPHI_JM(i, j) = k2.CEPS_JM(i, j);
    }
  for (int m = 1; m <= 4; ++m)
    for (int j = 0; j <= nz; ++j)
      for (int i = 0; i <= nr; ++i) wp.DFLUXDE(i, j, m) = 0.0;

  // 4. Species in drift-diffusion mode: linearised Scharfetter-Gummel fluxes.
  for (int k = 1; k <= species_count(); ++k) {
    if (!treated(k) || !drift_diffusion_mode(k)) continue;
    const double q = workjexi1.ICHARGE(k);
    const double ck = q * workkind3.DTSTEP * E_OVER_EPS0;
    for (int j = 1; j <= nz; ++j) {
      const int jm = std::max(j - 1, i2.IZMIN);
      for (int i = 1; i <= nr; ++i) {
        // Flux of face (a lower, b upper) at field e.
        struct Face {
          double e, h, mob, dsum;
          double na, nb;
          double weight;
          int plane;
          double spacing;
        };
        const Face faces[4] = {
            {wp.EFR(i, j), dr(i), fsum(c.XMOBR(i, j, k), c.XMOBR(i + 1, j, k)), fsum(c.DIFR(i, j, k), c.DIFR(i + 1, j, k)),
             n(i, j, k), n(i + 1, j, k), -k1.DIVW_IP(i, j), 1, dr(i)},
            {wp.EFR(i - 1, j), dr(i - 1), fsum(c.XMOBR(i - 1, j, k), c.XMOBR(i, j, k)),
             fsum(c.DIFR(i - 1, j, k), c.DIFR(i, j, k)), n(i - 1, j, k), n(i, j, k), k1.DIVW_IM(i, j), 2, dr(i - 1)},
            {wp.EFZ(i, j), dz(j), fsum(c.XMOBZ(i, j, k), c.XMOBZ(i, j + 1, k)), fsum(c.DIFZ(i, j, k), c.DIFZ(i, j + 1, k)),
             n(i, j, k), n(i, j + 1, k), -k1.DIVW_JP(i, j), 3, dz(j)},
            {wp.EFZ(i, jm), dz(jm), fsum(c.XMOBZ(i, jm, k), c.XMOBZ(i, jm + 1, k)),
             fsum(c.DIFZ(i, jm, k), c.DIFZ(i, jm + 1, k)), n(i, jm, k), n(i, jm + 1, k), k1.DIVW_JM(i, j), 4, dz(j - 1)},
        };
        const auto flux = [&](const Face& f, double e) {
          return scharfetter_gummel(q * f.mob * e / f.dsum, f.h, 0.5 * f.dsum, f.na, f.nb);
        };
        double base = k2.SORSRC(i, j) + ck * workkinrates.SRC(i, j, k);
        double linear = 0.0;
        for (const Face& f : faces) {
          const double g = flux(f, f.e);
          base += ck * f.weight * g;
          const double d = sg_field_step(f.e);
          const double t = f.weight * ck * (flux(f, f.e + d) - g) / d;
          wp.DFLUXDE(i, j, f.plane) += t / f.spacing;
          linear += f.e * t;
        }
        k2.SORSRC(i, j) = base - linear;
      }
    }
  }

  // 5-6. Stored fluxes and acceleration of the ions of the momentum branch.
  // With IMOM = 0 every ion was already linearised above: it is not counted
  // a second time from its stored fluxes.
  if (momentum_branch_on()) momentum_branch_ions(nr, nz);

  // 7-8. Derivative terms into the coefficients; conduction currents.
  normal_derivatives_and_conduction(nr, nz);

  // 9-10. Normalisation.
  const double alpha = static_cast<double>(workjexr4.ALPHASOR);
  for (int j = i2.IZMIN + 1; j <= i2.IZMAX - 1; ++j)
    for (int i = 1; i <= i2.IRMAX - 1; ++i) {
      k2.CPHI_C(i, j) = k2.CPHI_IP(i, j) + k2.CPHI_IM(i, j) + k2.CPHI_JP(i, j) + k2.CPHI_JM(i, j);
      const double f = alpha / k2.CPHI_C(i, j);
      scale_direct(i, j, f);
      k2.SORSRC(i, j) *= f;
      if (imp) k2.SORSRC(i, j) *= 1 - work_eimpliciti.IWALLE(i, j);
    }
}

}  // namespace duvo

namespace duvo {

namespace {

using namespace potential_detail;

// One linearised face of a node's net inflow: the field it is perturbed in,
// the flux at the unperturbed fields, the flux as a function of that field,
// the weight of the face in the node's inflow, its derivative plane and the
// spacing that turns the field derivative into a potential coefficient.
template <class Flux>
double linearise_face(int i, int j, int plane, double e, double stored, double weight, double ck, double spacing,
                      Flux flux) {
  const double d = bf_field_step(e);
  const double g = weight * ck * (flux(e + d) - stored) / d;
  workpotential.DFLUXDE(i, j, plane) += g / spacing;
  return e * g;
}

}  // namespace

void cross_face_fields() {
  const auto& i2 = workjexi2;
  const auto& PHI = workkind2.PHI;
  auto& wp = workpotential;
  const int nr = std::min(workjexi1.IRBINS, IMESHRDIM), nz = std::min(workjexi1.IZBINS, IMESHZDIM);
  for (int j = 1; j <= nz; ++j) {
    const int jp = std::min(j + 1, i2.IZMAX), jm = std::max(j - 1, i2.IZMIN);
    const double h = static_cast<double>(0.5f / workjexr2.DZC(j));
    for (int i = 1; i <= nr; ++i)
      wp.EZ_RFACE(i, j) = 0.5 * (-(PHI(i, jp) - PHI(i, jm)) * h - (PHI(i + 1, jp) - PHI(i + 1, jm)) * h);
    wp.ER_ZFACE(1, j) = 0.0;
    for (int i = 2; i <= nr; ++i) {
      const double g = static_cast<double>(0.5f / workjexr2.DRC(i));
      wp.ER_ZFACE(i, j) = 0.5 * (-(PHI(i + 1, j) - PHI(i - 1, j)) * g - (PHI(i + 1, jp) - PHI(i - 1, jp)) * g);
    }
  }
}

void eimplicit_bf() {
  const auto& i2 = workjexi2;
  const auto& k1 = workkind1;
  const auto& n = workchemd3.DEN;
  auto& k2 = workkind2;
  auto& wg = workglobal;
  auto& wp = workpotential;
  auto& fl = workfluidcircuit;
  const int ie = electron_species();
  const bool imp = workkini1.IEIMPLICIT_ON == 1;
  const int nr = std::min(workjexi1.IRBINS, IMESHRDIM), nz = std::min(workjexi1.IZBINS, IMESHZDIM);

  // 1. Source start; with implicit electrons their charge is taken out (the
  // implicit electron rows supply it).
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
      if (imp) {
        const bool node = i <= IMESHRDIM + 1 && j >= 0 && j <= IMESHZDIM + 1;
        k2.SORSRC(i, j) = wp.RHO(i, j) - (node ? n(i, j, ie) : 0.0) * constants::ECHARGE / constants::EPS0 * workjexi1.ICHARGE(ie) *
                                             workjexi1.IPLASMA(i, j);
      } else {
        k2.SORSRC(i, j) = wp.RHOSRC(i, j);
      }
    }
  // 2-3. Coefficients from the permittivity part, corners and derivatives cleared.
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = 1; i <= i2.IRMAX; ++i) {
      k2.CPHI_IP(i, j) = k2.CEPS_IP(i, j);
      k2.CPHI_IM(i, j) = k2.CEPS_IM(i, j);
      k2.CPHI_JP(i, j) = k2.CEPS_JP(i, j);
      k2.CPHI_JM(i, j) = k2.CEPS_JM(i, j);
      wg.CPHI_IPJP(i, j) = wg.CPHI_IPJM(i, j) = wg.CPHI_IMJP(i, j) = wg.CPHI_IMJM(i, j) = 0.0;
    }
  for (int m = 1; m <= 8; ++m)
    for (int j = 0; j <= nz; ++j)
      for (int i = 0; i <= nr; ++i) wp.DFLUXDE(i, j, m) = 0.0;

  // 4. Cross fields averaged onto the faces.
  cross_face_fields();

  // 5-6. Treated species: every charged species, or only the electrons once
  // the ion momentum branch is on. Fluxes at the current fields, then the
  // charge they bring in linearised in each face field.
  const bool ions_by_momentum = momentum_branch_on();
  for (int k = 1; k <= species_count(); ++k) {
    if (workjexi1.ICHARGE(k) == 0 || (ions_by_momentum && k != ie)) continue;
    const double ck = workjexi1.ICHARGE(k) * E_OVER_EPS0 * workkind3.DTSTEP;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        fl.FLUXR(i, j, k) = bf_rflux(i, j, k, wp.EFR(i, j), wp.EZ_RFACE(i, j));
        fl.FLUXZ(i, j, k) = bf_zflux(i, j, k, wp.ER_ZFACE(i, j), wp.EFZ(i, j));
      }
    if (k == ie && imp) continue;
    for (int j = 1; j <= nz; ++j) {
      const int jm = std::max(j - 1, i2.IZMIN);
      // The factors of the cross-field derivatives, formed in single precision.
      const double dz4 = static_cast<double>(4.0f * workjexr2.DZC(j));
      for (int i = 1; i <= nr; ++i) {
        const double dr4 = static_cast<double>(4.0f * workjexr2.DRC(i));
        const double base = ck * (net_inflow(node_weights(k1, i, j), {fl.FLUXR(i, j, k), fl.FLUXR(i - 1, j, k),
                                                                      fl.FLUXZ(i, j, k), fl.FLUXZ(i, jm, k)}) +
                                  workkinrates.SRC(i, j, k)) +
                            k2.SORSRC(i, j);
        double linear = 0.0;
        if (workkini1.IFACER(i, j) == 1) {
          const double ere = wp.EFR(i, j), erw = wp.EFR(i - 1, j);
          const double eze = wp.EZ_RFACE(i, j), ezw = wp.EZ_RFACE(i - 1, j);
          const double fe = fl.FLUXR(i, j, k), fw = fl.FLUXR(i - 1, j, k);
          const double we = -k1.DIVW_IP(i, j), ww = k1.DIVW_IM(i, j);
          linear += linearise_face(i, j, 1, ere, fe, we, ck, dr(i), [&](double e) { return bf_rflux(i, j, k, e, eze); });
          linear += linearise_face(i, j, 2, erw, fw, ww, ck, dr(i - 1),
                                   [&](double e) { return bf_rflux(i - 1, j, k, e, ezw); });
          linear += linearise_face(i, j, 5, eze, fe, we, ck, dz4, [&](double e) { return bf_rflux(i, j, k, ere, e); });
          linear += linearise_face(i, j, 6, ezw, fw, ww, ck, dz4,
                                   [&](double e) { return bf_rflux(i - 1, j, k, erw, e); });
        }
        if (workkini1.IFACEZ(i, j) == 1) {
          // The south face is taken at row jm throughout, so that its stored
          // flux and its perturbed flux belong to the same fields.
          const double ezn = wp.EFZ(i, j), ezs = wp.EFZ(i, jm);
          const double ern = wp.ER_ZFACE(i, j), ers = wp.ER_ZFACE(i, jm);
          const double fn = fl.FLUXZ(i, j, k), fs = fl.FLUXZ(i, jm, k);
          const double wn = -k1.DIVW_JP(i, j), ws = k1.DIVW_JM(i, j);
          linear += linearise_face(i, j, 3, ezn, fn, wn, ck, dz(j), [&](double e) { return bf_zflux(i, j, k, ern, e); });
          linear += linearise_face(i, j, 4, ezs, fs, ws, ck, dz(jm), [&](double e) { return bf_zflux(i, jm, k, ers, e); });
          linear += linearise_face(i, j, 7, ern, fn, wn, ck, dr4, [&](double e) { return bf_zflux(i, j, k, e, ezn); });
          linear += linearise_face(i, j, 8, ers, fs, ws, ck, dr4, [&](double e) { return bf_zflux(i, jm, k, e, ezs); });
        }
        k2.SORSRC(i, j) = base - linear;
      }
    }
  }

  // 7-8. Ions of the momentum branch: their stored fluxes and acceleration.
  // (Without the momentum branch every ion was linearised above and is not
  // counted a second time.)
  if (ions_by_momentum) momentum_branch_ions(nr, nz);

  // 9-11. Face-normal derivatives, conduction currents, centre coefficient.
  normal_derivatives_and_conduction(nr, nz);
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i)
      k2.CPHI_C(i, j) = k2.CPHI_IP(i, j) + k2.CPHI_IM(i, j) + k2.CPHI_JP(i, j) + k2.CPHI_JM(i, j);

  // 12. Cross-field derivatives: each multiplies minus a difference of four
  // potentials, so the eight changes of a node sum to zero.
  parallel_for(1, nz, [&](int j) {
    for (int i = 1; i <= nr; ++i) {
      const double a = wp.DFLUXDE(i, j, 5), b = wp.DFLUXDE(i, j, 6);
      const double c = wp.DFLUXDE(i, j, 7), d = wp.DFLUXDE(i, j, 8);
      k2.CPHI_JP(i, j) -= a + b;
      k2.CPHI_JM(i, j) += a + b;
      k2.CPHI_IP(i, j) -= c + d;
      k2.CPHI_IM(i, j) += c + d;
      wg.CPHI_IPJP(i, j) -= a + c;
      wg.CPHI_IPJM(i, j) += a - d;
      wg.CPHI_IMJP(i, j) += c - b;
      wg.CPHI_IMJM(i, j) += b + d;
    }
  });

  // 13-14. Normalisation for the relaxation step. A node with no coefficient
  // at all (outside every medium) is left unnormalised rather than divided
  // by zero.
  const double alpha = static_cast<double>(workjexr4.ALPHASOR);
  parallel_for(i2.IZMIN, i2.IZMAX, [&](int j) {
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
      if (k2.CPHI_C(i, j) == 0.0) continue;
      const double f = alpha / k2.CPHI_C(i, j);
      scale_direct(i, j, f);
      scale_corners(i, j, f);
    }
  });
  for (int j = i2.IZMIN + 1; j <= i2.IZMAX - 1; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX - 1; ++i) {
      if (k2.CPHI_C(i, j) != 0.0) k2.SORSRC(i, j) *= alpha / k2.CPHI_C(i, j);
      if (imp) k2.SORSRC(i, j) *= 1 - work_eimpliciti.IWALLE(i, j);
    }
}

}  // namespace duvo
