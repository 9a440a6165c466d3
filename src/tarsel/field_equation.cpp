// The discrete equation of the azimuthal RF field and its coefficients: which
// cells are solved, the permeability and conductivity of every cell (the
// analytic plasma of the first iteration, the electron modules' conductivity
// later), the face factors and the stencil, the coil conductors with their
// skin layer, and the coil current source.
//
// For a solved cell the field E = EREF + i EIEF obeys
//   (CEFDIAG + i CEFIMAG) E - CEFE E(i+1) - CEFW E(i-1) - CEFN E(j+1) - CEFS E(j-1)
//     = -i mu0 omega (Jcoil + Jmc),
// the finite-volume form of curl (1/mu) curl E = -i omega mu0 (sigma E + J)
// + k0^2 eps E for the azimuthal component, with the plasma conductivity
// sigma (1 - i omega / nu).
#include <algorithm>
#include <cmath>

#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "tarsel/tarsel_state.h"
#include "workjexc3.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr5.h"
#include "workjexr6.h"
#include "workjexr7.h"
#include "worktarsel.h"
#include "common/constants.h"
#include "services/electron_species.h"

namespace duvo {

namespace {

using Codes = FArray<FString<1>, 1, 16>;

// The last position 1..n of `code` in `list` (0 when absent).
int code_position(const FString<1>& code, const Codes& list, int n) {
  int hit = 0;
  for (int l = 1; l <= std::clamp(n, 0, 16); ++l)
    if (list(l) == code) hit = l;
  return hit;
}

float mean_mu(float a, float b) { return (a + b) * 0.5f; }

// exp(-(d/f)^2), and its limit for a fall length of zero (a profile with no
// extent): 1 at the centre, 0 elsewhere.
float gauss_factor(float d, float f) {
  if (f > 0.0f) {
    const float x = d / f;
    return std::exp(-(x * x));
  }
  return d == 0.0f ? 1.0f : 0.0f;
}

// Materials: metals held at E = 0, coils, absorbers, Faraday shields, the
// conductivity and the permeability of every window cell.
void materials(const SweepWindow& win) {
  TarselSaved& s = tarsel_saved;
  TarselWork& w = tarsel_work;
  const Workjexi2& i2 = workjexi2;
  const Workjexc3& c3 = workjexc3;
  Workjexr7& r7 = workjexr7;
  const MeshArray<std::int32_t>& mat = workjexi3.IMESH;
  const int imats = std::clamp(workjexi3.IMATS, 0, 16);
  for (int m = 1; m <= imats; ++m) {
    const FString<1>& code = c3.CMATSA(m);
    const int num = workjexi3.IMATSA(m);
    s.IMETAL(m) = code_position(code, c3.CMETAL, i2.IMETALS) > 0 ? 1 : 0;
    if (s.IMETAL(m) == 1 && code_position(code, c3.CCOIL, i2.ICOILS) > 0) {
      // A coil: a conductor carrying the drive, not a metal held at E = 0.
      s.IMETAL(m) = 0;
      r7.CONDMAT(num) = 0.0f;
      if (const int l = code_position(code, c3.CCONDM, i2.ICONDM); l > 0) r7.CONDMAT(num) = r7.CONDM(l);
    }
  }
  for (int m = 1; m <= imats; ++m)
    if (code_position(c3.CMATSA(m), c3.CABSORB, imats) > 0) s.IMETAL(m) = 1;

  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i) {
      s.IEFMESH(i, j) = 1;
      worktarseli1.KCOILEF(i, j) = 0;
    }
  for (int m = 1; m <= imats; ++m) {
    if (s.IMETAL(m) != 1 || code_position(c3.CMATSA(m), c3.CFARADAY, workjexi3.IFARADAY) > 0) continue;
    for_each_material_cell(workjexi3.IMATSA(m), win, [&](int i, int j) { s.IEFMESH(i, j) = 0; });
  }
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i) {
      w.SIGR(i, j) = r7.CONDMAT(mat(i, j));
      w.SIGI(i, j) = 0.0f;
      w.JMCAMP(i, j) = 0.0f;
      w.JMCPHS(i, j) = 0.0f;
      w.XMUEF(i, j) = 1.0f;
    }
  // Faraday shields stay in the solve without conductivity.
  for (int m = 1; m <= imats; ++m) {
    if (code_position(c3.CMATSA(m), c3.CFARADAY, workjexi3.IFARADAY) == 0) continue;
    for_each_material_cell(workjexi3.IMATSA(m), win, [&](int i, int j) { w.SIGR(i, j) = 0.0f; });
  }
  for (int l = 1; l <= std::clamp(i2.IXMU, 0, 16); ++l)
    for (int m = 1; m <= imats; ++m) {
      if (!(c3.CMATSA(m) == c3.CXMU(l))) continue;
      for_each_material_cell(workjexi3.IMATSA(m), win,
                             [&](int i, int j) { w.XMUEF(i, j) = std::max(r7.XMUR(l), 1.0f); });
    }
}

// The analytic plasma of the first iteration: Gaussian regions with a wall
// fall-off, scaled by the conductivity of the initial electron density.
void first_iteration_plasma(const SweepWindow& win) {
  TarselSaved& s = tarsel_saved;
  TarselWork& w = tarsel_work;
  Workjexr4& r4 = workjexr4;
  const Workjexr2& r2 = workjexr2;
  const MeshArray<std::int32_t>& mat = workjexi3.IMESH;
  const float nu0 = w.NU0;
  const float ratio = s.OMEGA / nu0;
  if (workjexr6.SIGVALS != 0.0f) {
    s.SIGMAA = 2.0f * workjexr6.SIGVALS / (ratio * ratio + 1.0f);
  } else {
    if (r4.XNEINIT == 0.0f) r4.XNEINIT = r4.XNEINITR(1) != 0.0f ? r4.XNEINITR(1) : r4.XNEINIT_RZ(1);
    s.SIGMAA = (2.0f * r4.XNEINIT * 1.6e-13f / 9.11e-31f * constants::ECHARGE_F / nu0 / 100.0f) / (ratio * ratio + 1.0f);
  }

  // Default region shape from the plasma on the axis column. Without plasma
  // there, or without solid above it, the plasma zone's whole height stands in.
  const int nz = workjexi1.IZBINS;
  int j1 = 0, j2 = 0;
  axis_plasma_rows(j1, j2);
  if (j1 == 0) j1 = 1;
  if (j2 == 0) j2 = std::max(nz, 1);
  const float zlo = r2.ZNODE(std::clamp(j1, win.j0, win.j1));
  const float zhi = r2.ZNODE(std::clamp(j2, win.j0, win.j1));
  const float zc = (zlo + zhi) / 2.0f;
  const float zf = (zhi - zlo) / 3.0f;
  const float rf = 2.0f * r4.RADIUS / 3.0f;
  const int regions = std::clamp(workjexi2.IRZCENTERS, 1, 10);
  for (int k = 1; k <= regions; ++k) {
    s.ZCENTEREF(k) = r2.ZCENTER(k) != 0.0f ? r2.ZCENTER(k) : zc;
    s.ZFALLEF(k) = r2.ZFALL(k) != 0.0f ? r2.ZFALL(k) : zf;
    s.RFALLEF(k) = r2.RFALL(1) != 0.0f ? r2.RFALL(1) : rf;
  }

  for (int m = 1; m <= ICOILPDIM; ++m)
    for (int j = win.j0; j <= win.j1; ++j)
      for (int i = win.i0; i <= win.i1; ++i) {
        s.EREF(i, j, m) = 0.0f;
        s.EIEF(i, j, m) = 0.0f;
      }
  const float DR = r2.DR, DZ = r2.DZ;
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i) {
      worktarselr1.COLFREQ(i, j) = nu0;
      worktarselr1.SIGMAP(i, j) = 0.0f;
      if (mat(i, j) != 0 || r2.ZNODE(j) > r4.HEIGHT) continue;
      // Distance to the nearest solid cell within three cells.
      float d = 1.0e20f;
      for (int jj = std::max(j - 3, 1); jj <= std::min(j + 3, win.j1); ++jj)
        for (int ii = std::max(i - 3, 1); ii <= std::min(i + 3, win.i1); ++ii) {
          if (mat(ii, jj) == 0) continue;
          const float dz = r2.ZNODE(jj) - r2.ZNODE(j);
          const float dr = r2.RNODE(ii) - r2.RNODE(i);
          d = std::min(d, std::sqrt(dz * dz + dr * dr));
        }
      float sigma = 0.0f;
      for (int k = 1; k <= regions; ++k) {
        const float term = s.SIGMAA * gauss_factor(std::abs(r2.RNODE(i) - r2.RCENTER(k)), s.RFALLEF(k)) *
                           gauss_factor(std::abs(r2.ZNODE(j) - s.ZCENTEREF(k)), s.ZFALLEF(k)) *
                           std::exp(-(DR + DZ) / (2.0f * d));
        sigma += std::max(0.0f, term);
      }
      worktarselr1.SIGMAP(i, j) = sigma;
      w.SIGR(i, j) = sigma;
      w.SIGI(i, j) = -s.OMEGA * sigma;
    }
}

// Later iterations: the conductivity of the electron modules and, when in
// force, the Monte Carlo current correction against the previous field of
// coil set 1.
void plasma_of_electron_modules(const SweepWindow& win) {
  const TarselSaved& s = tarsel_saved;
  TarselWork& w = tarsel_work;
  const Workjexi2& i2 = workjexi2;
  const MeshArray<std::int32_t>& mat = workjexi3.IMESH;
  const bool correction = i2.ITER > 2 && i2.IJEVOK != 0 && i2.ITER >= i2.IJEVOK;
  const int e = electron_species();
  const bool electrons = e >= 1 && e <= ISPECDIM;
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i) {
      if (mat(i, j) != 0 || workjexr2.ZNODE(j) > workjexr4.HEIGHT) continue;
      const float sigma = worktarselr1.SIGMAP(i, j);
      w.SIGR(i, j) = sigma;
      w.SIGI(i, j) = -s.OMEGA * sigma;
      if (!correction) continue;
      const float nu = worktarselr1.COLFREQ(i, j) + 1.0f;
      const float q = s.OMEGA / nu;
      const float af = worktarselr1.ETHAMP(i, j, 1) * sigma * std::sqrt(q * q + 1.0f);
      const float psi = worktarselr1.ETHPHS(i, j, 1) - std::atan2(s.OMEGA, nu);
      const float am = worktarselr1.JMCNE(i, j) * (electrons ? workjexr1.DENS(i, j, e) : 0.0f);
      const float phi = worktarselr1.JMCPH(i, j);
      const float a = am * std::cos(phi) - af * std::cos(psi);
      const float b = am * std::sin(phi) - af * std::sin(psi);
      w.JMCAMP(i, j) = std::sqrt(a * a + b * b);
      w.JMCPHS(i, j) = std::atan2(b, a + 1.0e-10f);
    }
}

// Face areas over the cell volume; a cell without volume couples nothing.
void face_factors(const SweepWindow& win) {
  TarselWork& w = tarsel_work;
  const Workjexr2& r2 = workjexr2;
  const float DR = r2.DR;
  const float r_top = static_cast<float>(workjexi2.IRMAX - workjexi2.IRMIN) * DR;
  const bool cartesian = workjexi2.IXZ == 1;
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i) {
      const float vol = r2.VOLC(i, j);
      if (!(vol > 0.0f)) {
        w.FACEE(i, j) = w.FACEW(i, j) = w.FACEN(i, j) = w.FACES(i, j) = 0.0f;
        continue;
      }
      if (cartesian) {
        w.FACEE(i, j) = r2.AREARP(i, j) / vol;
        w.FACEW(i, j) = r2.AREARM(i, j) / vol;
        w.FACEN(i, j) = r2.AREAZ(i, j) / vol;
        w.FACES(i, j) = r2.AREAZ(i, j) / vol;
      } else {
        const float r = r2.RNODE(i);
        const float rp = std::min(r + DR / 2.0f, r_top);
        const float rm = std::max(r - DR / 2.0f, 0.0f);
        const float dz = r2.DZC(j);
        w.FACEE(i, j) = kTwoPi * rp * dz / vol;
        w.FACEW(i, j) = kTwoPi * rm * dz / vol;
        w.FACEN(i, j) = kPi * (rp * rp - rm * rm) / vol;
        w.FACES(i, j) = w.FACEN(i, j);
      }
    }
}

// a / b, or 0 for a cell of no width.
float per_width(float a, float b) { return b != 0.0f ? a / b : 0.0f; }

void stencil(const SweepWindow& win) {
  const TarselSaved& s = tarsel_saved;
  TarselWork& w = tarsel_work;
  const Workjexr2& r2 = workjexr2;
  const float mu0omega = kMu0 * s.OMEGA;
  const float k0 = s.OMEGA / kLightSpeed;
  const float nu_floor = 0.01f * w.NU0;
  const bool cylindrical = workjexi2.IXZ == 0;
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i) {
      const int ip = std::min(i + 1, win.i1), im = std::max(i - 1, win.i0);
      const int jp = std::min(j + 1, win.j1), jm = std::max(j - 1, win.j0);
      const float mu = w.XMUEF(i, j);
      w.CEFE(i, j) = per_width(w.FACEE(i, j), r2.DRC(i)) / mean_mu(mu, w.XMUEF(ip, j));
      w.CEFW(i, j) = per_width(w.FACEW(i, j), r2.DRC(i)) / mean_mu(mu, w.XMUEF(im, j));
      w.CEFN(i, j) = per_width(w.FACEN(i, j), r2.DZC(j)) / mean_mu(mu, w.XMUEF(i, jp));
      w.CEFS(i, j) = per_width(w.FACES(i, j), r2.DZC(j)) / mean_mu(mu, w.XMUEF(i, jm));
      w.CEFMAT(i, j) = w.SIGI(i, j) * (-mu0omega) / std::max(worktarselr1.COLFREQ(i, j), nu_floor) -
                       workjexr7.EPSR(i, j) * (k0 * k0);
      w.CEFIMAG(i, j) = w.SIGR(i, j) * mu0omega;
      float curv = 0.0f;
      if (cylindrical && i != win.i0 && r2.DRC(i) != 0.0f) {
        const float r = r2.RNODE(i);
        curv = (1.0f / w.XMUEF(ip, j) - 1.0f / w.XMUEF(im, j)) / (2.0f * r2.DRC(i)) / (r + 1.0e-20f) -
               (1.0f / mu) / (r * r + 1.0e-20f);
      }
      w.CURVEF(i, j) = curv;
      w.CEFDIAG(i, j) = w.CEFE(i, j) + w.CEFW(i, j) + w.CEFN(i, j) + w.CEFS(i, j) + w.CEFMAT(i, j) - curv;
    }
}

// Coil cells: out of the solve, marked with their coil.
void coil_cells(const SweepWindow& win) {
  TarselSaved& s = tarsel_saved;
  Worktarseli1& t1 = worktarseli1;
  const int imats = std::clamp(workjexi3.IMATS, 0, 16);
  for (int k = 1; k <= std::clamp(workjexi2.ICOILS, 0, 16); ++k)
    for (int m = 1; m <= imats; ++m) {
      if (!(workjexc3.CMATSA(m) == workjexc3.CCOIL(k))) continue;
      for_each_material_cell(workjexi3.IMATSA(m), win, [&](int i, int j) {
        t1.KCOILEF(i, j) = 1;
        t1.NCOILEF(i, j) = k;
        s.IEFMESH(i, j) = 0;
      });
    }
}

// The coil cells that face a non-coil cell carry the current in a layer of
// the skin depth: they join the solve, couple only outwards, and their
// outward coefficient is taken over the skin layer's volume.
void coil_skin_layer(const SweepWindow& win) {
  TarselSaved& s = tarsel_saved;
  TarselWork& w = tarsel_work;
  const Workjexr2& r2 = workjexr2;
  RfCellArray<std::int32_t>& K = worktarseli1.KCOILEF;
  const bool cartesian = workjexi2.IXZ == 1;
  const float delta = w.DELTA, DR = r2.DR, DZ = r2.DZ, depth = r2.DEPTH;
  const auto treat = [&](int i, int j) {
    K(i, j) = 2;
    s.IEFMESH(i, j) = 1;
  };
  for (int j = win.j0; j <= win.j1; ++j) {
    for (int i = win.i0; i <= win.i1 - 1; ++i) {  // conductor on the outer side
      if (!(K(i, j) == 0 && K(i + 1, j) == 1)) continue;
      const int q = i + 1;
      w.CEFE(q, j) = 0.0f;
      const float rf = r2.RNODE(q) - DR / 2.0f;
      float V, A;
      if (cartesian) {
        V = (r2.RNODE(q) + delta - rf) * r2.DZC(j) * depth;
        A = r2.DZC(j) * depth / V;
      } else {
        const float ro = r2.RNODE(q) + delta;
        V = kPi * r2.DZC(j) * (ro * ro - rf * rf);
        A = r2.DZC(j) * kTwoPi * rf / V;
      }
      w.CEFW(q, j) = per_width(A, r2.DRC(i)) / mean_mu(w.XMUEF(i, j), w.XMUEF(q, j));
      w.CEFDIAG(q, j) = w.CEFW(q, j) + w.CEFN(q, j) + w.CEFS(q, j) + w.CEFMAT(q, j) - w.CURVEF(q, j);
      treat(q, j);
    }
    for (int i = win.i1; i >= win.i0 + 1; --i) {  // conductor on the inner side
      if (!(K(i, j) == 0 && K(i - 1, j) == 1)) continue;
      const int q = i - 1;
      w.CEFW(q, j) = 0.0f;
      const float rf = r2.RNODE(q) + DR / 2.0f;
      float V, A;
      if (cartesian) {
        V = (rf - r2.RNODE(q) + delta) * r2.DZC(j) * depth;
        A = r2.DZC(j) * depth / V;
      } else {
        const float ri = r2.RNODE(q) - delta;
        V = kPi * r2.DZC(j) * (rf * rf - ri * ri);
        A = r2.DZC(j) * kTwoPi * rf / V;
      }
      w.CEFE(q, j) = per_width(A, r2.DRC(i)) / mean_mu(w.XMUEF(q, j), w.XMUEF(i, j));
      w.CEFDIAG(q, j) = w.CEFE(q, j) + w.CEFN(q, j) + w.CEFS(q, j) + w.CEFMAT(q, j) - w.CURVEF(q, j);
      treat(q, j);
    }
  }
  for (int i = win.i0; i <= win.i1; ++i) {
    const float r = r2.RNODE(i);
    const float S =
        cartesian ? depth * DR : kPi * ((r + DR / 2.0f) * (r + DR / 2.0f) - (r - DR / 2.0f) * (r - DR / 2.0f));
    const float V = (DZ / 2.0f + delta) * S;
    for (int j = win.j0; j <= win.j1 - 1; ++j) {  // conductor above
      if (!(K(i, j) == 0 && K(i, j + 1) > 0)) continue;
      const int q = j + 1;
      w.CEFN(i, q) = 0.0f;
      w.CEFS(i, q) = per_width(S / V, r2.DZC(j)) / mean_mu(w.XMUEF(i, j), w.XMUEF(i, q));
      w.CEFDIAG(i, q) = w.CEFE(i, q) + w.CEFW(i, q) + w.CEFS(i, q) + w.CEFMAT(i, q) - w.CURVEF(i, q);
      treat(i, q);
    }
    for (int j = win.j1; j >= win.j0 + 1; --j) {  // conductor below
      if (!(K(i, j) == 0 && K(i, j - 1) > 0)) continue;
      const int q = j - 1;
      w.CEFS(i, q) = 0.0f;
      w.CEFN(i, q) = per_width(S / V, r2.DZC(j)) / mean_mu(w.XMUEF(i, q), w.XMUEF(i, j));
      w.CEFDIAG(i, q) = w.CEFE(i, q) + w.CEFW(i, q) + w.CEFN(i, q) + w.CEFMAT(i, q) - w.CURVEF(i, q);
      treat(i, q);
    }
  }
}

// A solved cell whose diagonal vanishes (no volume, no coupling) has no
// equation: it is held at E = 0 like a metal.
void hold_cells_without_equation(const SweepWindow& win) {
  TarselSaved& s = tarsel_saved;
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i)
      if (s.IEFMESH(i, j) == 1 && tarsel_work.CEFDIAG(i, j) == 0.0f) s.IEFMESH(i, j) = 0;
}

// The coil's current density and the two source terms in its skin cells.
void set_sources(int k, float curden) {
  TarselWork& w = tarsel_work;
  const SweepWindow win = mesh_window();
  const float mu0omega = kMu0 * tarsel_saved.OMEGA;
  const float phase = kTwoPi * worktarselr7.PHASEC4(k);
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i) {
      if (worktarseli1.KCOILEF(i, j) != 2 || worktarseli1.NCOILEF(i, j) != k) continue;
      w.CURDEN(i, j) = curden;
      w.SRCEFR(i, j) = mu0omega * curden * std::cos(phase);
      w.SRCEFI(i, j) = mu0omega * curden * std::sin(phase);
    }
}

}  // namespace

float gas_density() {
  const float p = workjexr2.PRES(1), t = workjexr2.TGAS(1);
  if (!(p > 0.0f) || !(t > 0.0f)) {
    message(
        Sink::TerminalFirst,
        {"", "     **** ERROR ****", fformat("(5X,A,1P,E10.3,A,E10.3,A)", "PRES = ", p, " TORR and TGAS = ", t, " K."),
         "     The inductive field solve needs a gas density: set PRES > 0 and TGAS > 0.", ""});
    error_stop();
  }
  return 9.654e18f * p / t;
}

void field_setup() {
  TarselSaved& s = tarsel_saved;
  TarselWork& w = tarsel_work;
  const SweepWindow win = mesh_window();
  materials(win);

  // Frequency, skin depth of the coil conductor (copper: mu0 sigma = 0.007308
  // s/cm^2), default collision frequency.
  s.OMEGA = kTwoPi * worktarselr3.FREQRF;
  w.DELTA = std::max(workjexr2.DR / 5.0f, workjexr2.DZ / 5.0f);
  if (s.OMEGA > 0.0f) w.DELTA = std::max(std::sqrt(2.0f / (0.007308f * s.OMEGA)), w.DELTA);
  w.NU0 = 1.0e-7f * gas_density();

  if (workjexi2.ITER == 1) {
    first_iteration_plasma(win);
  } else {
    plasma_of_electron_modules(win);
  }
  face_factors(win);
  stencil(win);
  coil_cells(win);
  coil_skin_layer(win);
  hold_cells_without_equation(win);

  // The Monte Carlo correction's source terms, formed once per call.
  const float mu0omega = kMu0 * s.OMEGA;
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i) {
      w.MCSIN(i, j) = mu0omega * w.JMCAMP(i, j) * std::sin(w.JMCPHS(i, j));
      w.MCCOS(i, j) = mu0omega * w.JMCAMP(i, j) * std::cos(w.JMCPHS(i, j));
    }
}

void coil_source(int m) {
  TarselWork& w = tarsel_work;
  const SweepWindow win = mesh_window();
  const int coils = std::clamp(workjexi2.ICOILS, 0, 16);
  for (int k = 1; k <= coils; ++k) {
    float area = 0.0f;
    for (int j = win.j0; j <= win.j1; ++j)
      for (int i = win.i0; i <= win.i1; ++i)
        if (worktarseli1.KCOILEF(i, j) == 2 && worktarseli1.NCOILEF(i, j) == k) {
          const float dr = workjexr2.DRC(i), dz = workjexr2.DZC(j);
          area += dz * dr * std::min(w.DELTA / dr, w.DELTA / dz);
        }
    w.AREACOIL(k) = area;
    const float on = workjexi3.NCOILP(k) == m && workjexr5.PWRNORM(m) != 0.0f ? 1.0f : 0.0f;
    // A coil without skin cells carries no current.
    w.UNITJ(k) = area > 0.0f ? kSqrt2 * on / area : 0.0f;
    float curden = w.UNITJ(k) * workjexr7.RELCURC(k);
    if (workjexi4.ICIRCUIT == 1 && workjexi2.ITER >= 2)
      curden = area > 0.0f ? tarsel_saved.XIMAXLAST(m) * workjexr7.RELCURC(k) * on / area : 0.0f;
    set_sources(k, curden);
  }
}

void refresh_coil_source(int m) {
  const TarselWork& w = tarsel_work;
  for (int k = 1; k <= std::clamp(workjexi2.ICOILS, 0, 16); ++k) {
    if (workjexi3.NCOILP(k) != m || !(w.AREACOIL(k) > 0.0f)) continue;
    set_sources(k, tarsel_saved.XIMAX(m) * workjexr7.RELCURC(k) / w.AREACOIL(k));
  }
}

}  // namespace duvo
