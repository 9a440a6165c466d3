// The microwave field solver: a wave fed through a circular waveguide (the
// source materials, where the TE0n mode is imposed) is integrated in time on
// the r-z mesh for E_theta, B_r and B_z (a Yee staggering), with the plasma's
// electrons as a current J beside E_theta (dJ/dt + nu J = eps0 w_p^2 E: their
// inertia, so that a plasma above the critical density reflects the wave),
// conducting materials, metals held at E = 0 and first-order absorbers at the
// bottom and top, period after period until the period peaks settle; one
// more period gives amplitude and phase, and the power is normalised to the
// request.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "common/constants.h"
#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/test_seams.h"
#include "services/electron_species.h"
#include "state_registry.h"
#include "tarsel/microwave_state.h"
#include "tarsel/tarsel.h"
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
#include "workkin.h"
#include "worktarsel.h"
#include "workvok.h"

namespace duvo {

// Registered, so that a second run in one process (and every test) starts
// from zero fields.
DUVO_STATE_BLOCK(MicrowaveSaved, microwave_saved)
DUVO_STATE_BLOCK(MicrowaveWork, microwave_work)

void zeroglobal_microwave() { std::memset(static_cast<void*>(&microwave_work), 0, sizeof microwave_work); }

namespace {

using Codes = FArray<FString<1>, 1, 16>;

bool mw_in_list(const FString<1>& code, const Codes& list, int n) {
  for (int l = 1; l <= std::clamp(n, 0, 16); ++l)
    if (list(l) == code) return true;
  return false;
}

// Used absorber codes: the non-blank ones among the 16.
int absorber_count(const Codes& list) {
  int n = 0;
  for (int l = 1; l <= 16; ++l) {
    const char ch = list(l).view()[0];
    if (ch != ' ' && ch != '\0') ++n;
  }
  return n;
}

bool material_in(int m, const Codes& list, int n) { return mw_in_list(workjexc3.CMATSA(m), list, n); }

}  // namespace

double smode1(double x, int terms) {
  double sum = 0.0, fact = 1.0;
  for (int m = 0; m < terms; ++m) {
    fact *= static_cast<double>(m + 1);
    const float sign = (m % 2 == 0) ? -1.0f : 1.0f;
    const float pow2 = std::ldexp(1.0f, 2 * m + 2);
    sum += sign * (m + 1) * std::pow(x, 2 * m + 1) / (pow2 * fact * fact);
  }
  return sum;
}

double smode0(double x, int terms) {
  double sum = 1.0, fact = 1.0;
  for (int m = 0; m < terms; ++m) {
    fact *= static_cast<double>(m + 1);
    const float sign = (m % 2 == 0) ? -1.0f : 1.0f;
    const float pow2 = std::ldexp(1.0f, 2 * m + 2);
    sum += sign * std::pow(x, 2 * m + 2) / (pow2 * fact * fact);
  }
  return sum;
}

MicrowaveConstants microwave_constants(float awg) {
  const Workjexi2& i2 = workjexi2;
  const Workjexr4& r4 = workjexr4;
  const Workjexr2& r2 = workjexr2;
  MicrowaveConstants k;
  k.AWG = awg;
  k.T = 1.0 / static_cast<double>(r4.FREQMW);
  k.omega = 6.283185307179586 * static_cast<double>(r4.FREQMW);
  const int n = std::clamp(i2.NMODE, 1, 4);
  k.KCWG = kXmn[n - 1] / awg;
  k.FCWG = kXmn[n - 1] * 3.0e10f / (6.2831855f * awg);
  const float k0 = std::sqrt(static_cast<float>(k.omega * k.omega * 1.1151e-21));
  if (!(r4.FREQMW > k.FCWG)) {
    std::string sources;
    for (int l = 1; l <= std::clamp(i2.IMWSOURCE, 0, 16); ++l) (sources += ' ') += workjexc3.CMWSOURCE(l).view();
    message(Sink::ReportOnly, {"", "", "****ERROR****", "", "     INPUT MICROWAVE FREQUENCY IS LESS THAN CRITICAL",
                               fformat("(5X,A,1P,E12.4,A)", "WAVEGUIDE FREQUENCY", k.FCWG, " HZ"),
                               fformat("(5X,A,A,A,1P,E10.3,A,I2,A)", "OF THE WAVEGUIDE OF CMWSOURCE =", sources,
                                       " (RADIUS", awg, " CM, NMODE =", n, ").")});
    error_stop();
  }
  k.KZ = std::sqrt(k0 * k0 - k.KCWG * k.KCWG);
  const float om = static_cast<float>(k.omega);
  k.BRFAC = -10000.0f * k.KZ / om;
  k.EAMPWG = k.KCWG / constants::EPS0_F;
  k.BZFAC = -10000.0f * k.KCWG * k.KCWG / (constants::EPS0_F * om);

  const float pc = r4.PERCENTC;
  const float h = std::min(r2.DR, r2.DZ);
  const double courant_step = static_cast<double>(h) * pc / kMwLightSpeed;
  if (!(pc > 0.0f) || !(courant_step > 0.0))
    stop_with_message(Sink::ReportFirst, {"", "     **** ERROR ****",
                                          fformat("(5X,A,1P,E10.3,A)", "PERCENTC = ", pc,
                                                  " must be positive: it sets the microwave time step.")});
  const double steps = 0.999999 * k.T / courant_step;
  const int nstep = steps < 1.0e8 ? static_cast<int>(steps) + 1 : 100000000;
  k.NPP = k.T / nstep < k.T / 100.0 ? nstep : 100;
  k.dt = k.T / k.NPP;
  // The explicit scheme is stable while c dt sqrt(1/dr^2 + 1/dz^2) <= 1.
  const double dr = r2.DR, dz = r2.DZ;
  const double cfl = kMwLightSpeed * k.dt * std::sqrt(1.0 / (dr * dr) + 1.0 / (dz * dz));
  if (!(cfl <= 1.0))
    stop_with_message(
        Sink::ReportFirst,
        {"", "     **** ERROR ****",
         fformat("(5X,A,1P,E10.3,A,E10.3,A)", "PERCENTC = ", pc, " gives a microwave time step with c dt sqrt(1/DR**2 + 1/DZ**2) = ",
                 static_cast<float>(cfl), " > 1:"),
         "     the field integration is unstable. Set PERCENTC below 0.7."});
  const double light_time = 120.0 * std::max(r4.HEIGHT, r4.HEIGHTT) / 3.0e10;
  k.NPERMAX = static_cast<int>(0.99999 * light_time / k.T) + 1;
  k.PHIWG = static_cast<float>(3.141592653589793 * r2.DR / (kMwLightSpeed * k.T));
  k.CMUR = (pc - 1.0f) / (pc + 1.0f);
  return k;
}

void microwave_conductivity(double omega, double nu0) {
  MicrowaveSaved& s = microwave_saved;
  MicrowaveWork& w = microwave_work;
  const Workjexi2& i2 = workjexi2;
  const Workjexr2& r2 = workjexr2;
  Workjexr4& r4 = workjexr4;
  const MeshArray<std::int32_t>& mat = workjexi3.IMESH;
  const SweepWindow win = mesh_window();
  const auto plasma = [&](int i, int j) { return mat(i, j) == 0 && r2.ZNODE(j) <= r4.HEIGHT; };

  if (i2.ITER == 1) {
    const float ratio = static_cast<float>(omega / nu0);
    if (workjexr6.SIGVALS != 0.0f) {
      s.SIGMAA = 2.0f * workjexr6.SIGVALS / (ratio * ratio + 1.0f);
    } else {
      if (r4.XNEINIT == 0.0f) r4.XNEINIT = r4.XNEINITR(1) != 0.0f ? r4.XNEINITR(1) : r4.XNEINIT_RZ(1);
      const float num = 2.0f * r4.XNEINIT * 1.6e-13f / 9.11e-31f * constants::ECHARGE_F / static_cast<float>(nu0) / 100.0f;
      s.SIGMAA = static_cast<float>(num / (static_cast<double>(ratio) * ratio + 1.0));
    }
    int j1 = 0, j2 = 0;
    axis_plasma_rows(j1, j2);
    // Without plasma on the axis, or solid above it, the window's height stands in.
    if (j1 == 0) j1 = win.j0;
    if (j2 == 0) j2 = win.j1;
    const float zlo = r2.ZNODE(std::clamp(j1, win.j0, win.j1)), zhi = r2.ZNODE(std::clamp(j2, win.j0, win.j1));
    s.ZCENTEREF(1) = r2.ZCENTER(1) != 0.0f ? r2.ZCENTER(1) : (zlo + zhi) * 0.5f;
    s.ZFALLEF(1) = r2.ZFALL(1) != 0.0f ? r2.ZFALL(1) : (zhi - zlo) / 3.0f;
    s.RFALLEF(1) = r2.RFALL(1) != 0.0f ? r2.RFALL(1) : 2.0f * r4.RADIUS / 3.0f;
    // exp(-(d/f)^2), with its limit for a profile of no extent.
    const auto gauss = [](float d, float f) {
      if (f != 0.0f) {
        const float x = d / f;
        return std::exp(-(x * x));
      }
      return d == 0.0f ? 1.0f : 0.0f;
    };
    for (int j = win.j0; j <= win.j1; ++j)
      for (int i = win.i0; i <= win.i1; ++i) {
        worktarselr1.COLFREQ(i, j) = static_cast<float>(nu0);
        if (!plasma(i, j)) {
          worktarselr1.SIGMAP(i, j) = 0.0f;
          continue;
        }
        float d = 1.0e20f;
        for (int jj = std::clamp(j - 3, 1, win.j1); jj <= std::clamp(j + 3, 1, win.j1); ++jj)
          for (int ii = std::clamp(i - 3, 1, win.i1); ii <= std::clamp(i + 3, 1, win.i1); ++ii) {
            if (mat(ii, jj) == 0) continue;
            const float dr = r2.RNODE(ii) - r2.RNODE(i), dz = r2.ZNODE(jj) - r2.ZNODE(j);
            d = std::min(d, std::sqrt(dr * dr + dz * dz));
          }
        const float sig = std::max(0.0f, s.SIGMAA * gauss(std::abs(r2.RNODE(i) - r2.RCENTER(1)), s.RFALLEF(1)) *
                                             gauss(std::abs(r2.ZNODE(j) - s.ZCENTEREF(1)), s.ZFALLEF(1)) *
                                             std::exp(-(r2.DR + r2.DZ) / (2.0f * d)));
        worktarselr1.SIGMAP(i, j) = sig;
        w.SIGMW(i, j) = sig;
        // The electrons whose in-phase conductivity at the wave's frequency
        // is the profile's: eps0 w_p^2 = sigma (w^2 + nu^2) / nu.
        w.WPSQ(i, j) = static_cast<double>(sig) * (omega * omega + nu0 * nu0) / nu0;
        w.NUMW(i, j) = nu0;
      }
    return;
  }

  const int e = electron_species();
  const auto dense = [&](int i, int j) {
    return e >= 1 && e <= ISPECDIM + 2 ? static_cast<double>(workjexr1.DENS(i, j, e)) : 0.0;
  };
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i) {
      if (!plasma(i, j)) continue;
      const float nu = worktarselr1.COLFREQ(i, j);
      if (i2.ITENSOR == 0) {
        // The cold electrons of the fluid's density: eps0 w_p^2 = n e^2 / m
        // (S/(cm s), n in cm^-3), their in-phase conductivity at the wave's
        // frequency n e^2 nu / (m (w^2 + nu^2)); the current carries the
        // rest of their response.
        const double wpsq = constants::E2_OVER_ME * std::max(dense(i, j), 0.0);
        const double v = std::max(static_cast<double>(nu), 0.0);
        w.WPSQ(i, j) = wpsq;
        w.NUMW(i, j) = v;
        w.SIGMW(i, j) = wpsq * v / (v * v + omega * omega);
        continue;
      }
      if (i2.ITENSOR != 1) continue;
      const double A = dense(i, j) * 8.0e-16 * nu / 9.11e-31 * constants::ECHARGE;
      const double wc = w.OMGCE(i, j);
      const double nu2 = static_cast<double>(nu * nu);
      const auto bracket = [&](double wp) {
        const double a = (wp - wc) * (wp - wc) + nu2, b = (wp + wc) * (wp + wc) + nu2;
        return (a > 0.0 ? 1.0 / a : 0.0) + (b > 0.0 ? 1.0 / b : 0.0);
      };
      const double te = vok_electron_temperature.TEFL(i, j);
      if (i2.IDOPPLER == 0 || (i2.IDOPPLER == 1 && !(te > 0.0))) {
        // Without a temperature the Doppler spread vanishes: the plain form.
        w.SIGMW(i, j) = w.IMWMESH(i, j) * A * bracket(omega);
      } else if (i2.IDOPPLER == 1) {
        const double W = 3.0e8 * std::sqrt(4.555e-31 / (te * constants::ECHARGE));
        double s1 = w.SIGMW(i, j), s2 = 0.0;
        for (int k = 0; k <= 9999; ++k) {
          const double beta = k * 1.0001e-5 - 0.1;
          const double wp = omega * (1.0 - beta) / std::sqrt(1.0 - beta * beta);
          const double f = std::exp(-(beta * W) * (beta * W)) * 1.0001e-5;
          s1 = (s1 + f * bracket(wp)) * w.IMWMESH(i, j);
          s2 += f;
        }
        w.SIGMW(i, j) = s2 > 0.0 ? s1 * A / s2 : w.IMWMESH(i, j) * A * bracket(omega);
      }
    }

  if (i2.ITENSOR != 1) return;
  const float bres = workjexr5.BNORM;
  const auto B = [&](int i, int j) { return static_cast<float>(w.OMGCE(i, j) * 10000.0 / 1.756311552e11); };
  for (int j = win.j0 + 1; j <= win.j1 - 1; ++j)
    for (int i = win.i0 + 1; i <= win.i1 - 1; ++i) {
      const float b = B(i, j);
      const int f1 = b > bres && B(i, j - 1) < bres;
      const int f2 = b < bres && B(i, j + 1) > bres;
      const int f3 = b < bres && B(i - 1, j) > bres;
      const int f4 = b > bres && B(i + 1, j) < bres;
      const int count = 1 + f1 + f2 + f3 + f4;
      if (count > 1) {
        const float nu = worktarselr1.COLFREQ(i, j);
        // The resonance peak n e^2 / (m nu) in S/cm (n in cm^-3): e^2/m
        // times 1e4, as in the cold-plasma form above.
        const float coll =
            nu > 0.0f ? static_cast<float>(constants::E2_OVER_ME) * static_cast<float>(dense(i, j)) / nu : 0.0f;
        const float nb = static_cast<float>(f1 * w.SIGMW(i, j - 1) + f2 * w.SIGMW(i, j + 1) + f3 * w.SIGMW(i - 1, j) +
                                            f4 * w.SIGMW(i + 1, j));
        w.SIGAVE(i, j) = (w.SIGMW(i, j) + coll + nb) / count;
      } else {
        w.SIGAVE(i, j) = w.SIGMW(i, j);
      }
    }
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i) w.SIGMW(i, j) = w.SIGAVE(i, j);
}

void microwave_step_coefficients(double dt) {
  MicrowaveWork& w = microwave_work;
  MicrowaveSaved& s = microwave_saved;
  const SweepWindow win = mesh_window();
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i) {
      const double D = w.IMWMESH(i, j) * w.WPSQ(i, j);
      if (!(D > 0.0)) {
        // No plasma current: the material's conduction, implicit.
        const double f = 1.0 / (1.0 + w.SIGDT(i, j));
        w.KEE(i, j) = w.KEC(i, j) = f;
        w.KEJ(i, j) = w.KJJ(i, j) = w.KJE(i, j) = 0.0;
        s.JPLA(i, j) = 0.0;
        continue;
      }
      // E and J advanced together by the trapezoidal rule,
      //   E' - E = dt curl - (dt / 2 eps) (J + J'),
      //   J' - J = (dt / 2) (D (E + E') - nu (J + J')),
      // solved for E' and J' cell by cell. Stable for any w_p dt and nu dt
      // (the local step is a rotation damped by nu), so the Courant bound of
      // the vacuum field is the only bound on the step; at the drive
      // frequency the response is the cold plasma's with w replaced by
      // (2 / dt) tan(w dt / 2), a relative error of (w dt)^2 / 12.
      const double a = dt / (2.0 * constants::EPS0 * workjexr7.EPSR(i, j));
      const double b = 0.5 * dt * D, c = 0.5 * dt * w.NUMW(i, j);
      const double g = a * b / (1.0 + c);
      w.KEE(i, j) = (1.0 - g) / (1.0 + g);
      w.KEC(i, j) = 1.0 / (1.0 + g);
      w.KEJ(i, j) = -2.0 * a / ((1.0 + c) * (1.0 + g));
      w.KJJ(i, j) = (1.0 - c) / (1.0 + c);
      w.KJE(i, j) = b / (1.0 + c);
    }
}

int microwave_integrate(const MicrowaveConstants& k) {
  MicrowaveSaved& s = microwave_saved;
  MicrowaveWork& w = microwave_work;
  const Workjexi2& i2 = workjexi2;
  const Workjexr2& r2 = workjexr2;
  const SweepWindow win = mesh_window();
  const double DR = r2.DR, DZ = r2.DZ, dt = k.dt;

  // Source cells and the mode profile of their columns.
  std::vector<std::pair<int, int>> src;
  std::vector<int> bottom, top;  // packed cell lists of the absorbers
  std::vector<std::pair<int, int>> bot_cells, top_cells;
  const int nb = absorber_count(workjexc3.CMWBABSORB), nt = absorber_count(workjexc3.CMWTABSORB);
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i)
      for (int m = 1; m <= std::clamp(workjexi3.IMATS, 0, 16); ++m) {
        if (workjexi3.IMESH(i, j) != workjexi3.IMATSA(m)) continue;
        if (material_in(m, workjexc3.CMWSOURCE, i2.IMWSOURCE)) src.emplace_back(i, j);
        if (material_in(m, workjexc3.CMWBABSORB, nb)) bot_cells.emplace_back(i, j);
        if (material_in(m, workjexc3.CMWTABSORB, nt)) top_cells.emplace_back(i, j);
      }
  std::vector<double> s1(static_cast<std::size_t>(kRfIHi + 1)), s0(static_cast<std::size_t>(kRfIHi + 1));
  for (int i = win.i0; i <= win.i1; ++i) {
    const double x = static_cast<double>(k.KCWG) * r2.RNODE(i);
    s1[static_cast<std::size_t>(i)] = smode1(x, s.NNMODE);
    s0[static_cast<std::size_t>(i)] = smode0(x, s.NNMODE);
  }
  const auto phase = [&](double t) { return 6.283185307179586 * t / k.T; };

  if (i2.ITER == 1) {
    s.TOTALTIME = 0.0;
    for (const auto& [i, j] : src) s.ETHETAA(i, j) = s1[static_cast<std::size_t>(i)] * k.EAMPWG * std::cos(0.0);
    s.TOTALTIME += dt / 2.0;
    const double ph = phase(s.TOTALTIME);
    for (const auto& [i, j] : src) {
      s.BRA(i, j) = s.ETHETAA(i, j) * k.BRFAC * std::cos(ph - k.PHIWG);
      s.BZA(i, j) = s0[static_cast<std::size_t>(i)] * k.BZFAC * std::sin(ph - k.PHIWG);
    }
  }

  auto& E = s.ETHETAA;
  auto& BR = s.BRA;
  auto& BZ = s.BZA;
  auto& J = s.JPLA;
  double t = s.TOTALTIME;
  const auto step = [&]() {
    t += dt / 2.0;
    for (int j = win.j0 + 1; j <= win.j1 - 1; ++j)
      for (int i = win.i0 + 1; i <= win.i1 - 1; ++i)
        w.CURLB(i, j) = w.IMWMESH(i, j) * static_cast<double>(w.CSQMW(i, j)) *
                        ((BR(i, j) - BR(i, j - 1)) / DZ - (BZ(i, j) - BZ(i - 1, j)) / DR);
    for (int j = win.j0 + 1; j <= win.j1 - 1; ++j)
      for (int i = win.i0 + 1; i <= win.i1 - 1; ++i) {
        const double e0 = E(i, j);
        const double e1 =
            w.IMWMESH(i, j) * (w.KEE(i, j) * e0 + w.KEC(i, j) * dt * w.CURLB(i, j) + w.KEJ(i, j) * J(i, j));
        J(i, j) = w.KJJ(i, j) * J(i, j) + w.KJE(i, j) * (e0 + e1);
        E(i, j) = e1;
      }
    const double c = std::cos(phase(t));
    for (const auto& [i, j] : src) E(i, j) = s1[static_cast<std::size_t>(i)] * k.EAMPWG * c;
    for (const auto& [i, j] : bot_cells) E(i, j) = w.EPREV(i, j + 1) + k.CMUR * (E(i, j + 1) - w.EPREV(i, j));
    for (const auto& [i, j] : top_cells) E(i, j) = w.EPREV(i, j - 1) + k.CMUR * (E(i, j - 1) - w.EPREV(i, j));
    t += dt / 2.0;
    for (int j = win.j0; j <= win.j1 - 1; ++j)
      for (int i = win.i0; i <= win.i1 - 1; ++i) {
        w.DEDZ(i, j) = w.IMWBR(i, j) * 10000.0 * (E(i, j + 1) - E(i, j)) / DZ;
        const double ri = r2.RNODE(i), rp = r2.RNODE(i + 1);
        w.DRRE(i, j) = w.IMWMESH(i, j) * 10000.0 * (ri * E(i, j) - rp * E(i + 1, j)) / ((ri + DR / 2.0) * DR);
      }
    for (int j = win.j0; j <= win.j1 - 1; ++j)
      for (int i = win.i0; i <= win.i1 - 1; ++i) {
        BR(i, j) = w.IMWBR(i, j) * (BR(i, j) + dt * w.DEDZ(i, j));
        BZ(i, j) = w.IMWMESH(i, j) * (BZ(i, j) + dt * w.DRRE(i, j));
      }
    const double ph = phase(t);
    // The mode's B_r follows E_theta's profile, half a cell higher and half
    // a step later: the profile times the drive, lagged by PHIWG (not the
    // cell's E_theta, which carries the drive already: its product with a
    // second cosine would hold a steady part that the field integrates
    // without bound).
    for (const auto& [i, j] : src) {
      BR(i, j) = s1[static_cast<std::size_t>(i)] * k.EAMPWG * k.BRFAC * std::cos(ph - k.PHIWG);
      BZ(i, j) = s0[static_cast<std::size_t>(i)] * k.BZFAC * std::sin(ph);
    }
  };

  int quiet = 0, periods = 0;
  bool converged = k.NPERMAX <= 0;
  for (int p = 1; p <= k.NPERMAX; ++p) {
    periods = p;
    for (int n = 0; n < k.NPP; ++n) {
      step();
      for (int j = win.j0; j <= win.j1; ++j)
        for (int i = win.i0; i <= win.i1; ++i) {
          w.EPREV(i, j) = E(i, j);
          w.EPEAK(i, j) = std::max(w.EPEAK(i, j), std::abs(E(i, j)));
          w.BRPEAK(i, j) = std::max(w.BRPEAK(i, j), std::abs(BR(i, j)));
          w.BZPEAK(i, j) = std::max(w.BZPEAK(i, j), std::abs(BZ(i, j)));
        }
    }
    s.TOTALTIME = t;
    double dif = 0.0;
    for (int j = win.j0; j <= win.j1; ++j)
      for (int i = win.i0; i <= win.i1; ++i) {
        dif = std::max(dif, std::abs(w.EPEAK(i, j) - w.EPKOLD(i, j)) /
                                (0.5 * std::abs(w.EPEAK(i, j) + w.EPKOLD(i, j)) + 1.0e-10));
        w.EPKOLD(i, j) = w.EPEAK(i, j);
      }
    s.DIFMAX = dif;
    quiet = dif <= static_cast<double>(1.0e-4f) ? quiet + 1 : 0;
    for (int j = win.j0; j <= win.j1; ++j)
      for (int i = win.i0; i <= win.i1; ++i) w.EPEAK(i, j) = 0.0;
    if (quiet >= 3) {
      converged = true;
      break;
    }
  }
  if (!converged)
    message(Sink::ReportOnly, {"", "", "",
                               fformat("(5X,A,I6,A,1P,E10.3,A)", "**** TARSEL DID NOT CONVERGE AFTER ", k.NPERMAX,
                                       " ITERATIONS WITH DIFMAX=", static_cast<float>(s.DIFMAX), " ****"),
                               "", ""});

  const double norm = std::sqrt(static_cast<double>(k.NPP));
  for (int n = 0; n < k.NPP; ++n) {
    step();
    const double th = 6.283185307179586 * n / k.NPP;
    const double c = static_cast<float>(std::cos(th)), sn = static_cast<float>(-std::sin(th));
    for (int j = win.j0; j <= win.j1; ++j)
      for (int i = win.i0; i <= win.i1; ++i) {
        w.FTETHA(i, j) += std::complex<double>(E(i, j) * c, E(i, j) * sn) / norm;
        w.FTBRA(i, j) += std::complex<double>(1.0e4 * BR(i, j) * c, 1.0e4 * BR(i, j) * sn) / norm;
        w.FTBZA(i, j) += std::complex<double>(1.0e4 * BZ(i, j) * c, 1.0e4 * BZ(i, j) * sn) / norm;
        w.EPREV(i, j) = E(i, j);
      }
  }
  s.TOTALTIME = t;
  return periods;
}

void microwave_outputs() {
  MicrowaveSaved& s = microwave_saved;
  const MicrowaveWork& w = microwave_work;
  Worktarselr1& t1 = worktarselr1;
  Worktarselr2& t2 = worktarselr2;
  const Workjexr2& r2 = workjexr2;
  const SweepWindow win = mesh_window();
  const int sets = std::clamp(workjexi2.ICOILP, 0, ICOILPDIM);
  float preq = 0.0f;
  for (int m = 1; m <= sets; ++m) {
    for (int j = win.j0; j <= win.j1; ++j)
      for (int i = win.i0; i <= win.i1; ++i) {
        t1.ETHPHS(i, j, m) = static_cast<float>(std::atan2(w.FTETHA(i, j).imag(), w.FTETHA(i, j).real() + 1.0e-20));
        t1.BRPHS(i, j, m) = static_cast<float>(std::atan2(w.FTBRA(i, j).imag(), w.FTBRA(i, j).real() + 1.0e-20));
        t1.BZPHS(i, j, m) = static_cast<float>(std::atan2(w.FTBZA(i, j).imag(), w.FTBZA(i, j).real() + 1.0e-20));
        t1.ETHAMP(i, j, m) = static_cast<float>(w.IMWMESH(i, j) * w.EPKOLD(i, j));
        t1.BRAMP(i, j, m) = static_cast<float>(1.0e4 * w.BRPEAK(i, j));
        t1.BZAMP(i, j, m) = static_cast<float>(1.0e4 * w.BZPEAK(i, j));
        const float a = t1.ETHAMP(i, j, m);
        t2.POWCELL(i, j, m) = static_cast<float>((a * 0.5f * a) * w.SIGMW(i, j));
      }
    float ptot = 0.0f;
    for (int j = win.j0; j <= win.j1; ++j)
      for (int i = win.i0; i <= win.i1; ++i) {
        ptot += t2.POWCELL(i, j, m) * r2.VOLC(i, j);
        t2.POWPLAS(i, j, m) = workjexi1.IPLASMA(i, j) * t2.POWCELL(i, j, m);
        if (t1.ETHAMP(i, j, m) != 0.0f) continue;
        float sum = 0.0f;
        int n = 0;
        const int nbr[4][2] = {{std::min(i + 1, win.i1), j},
                               {std::max(i - 1, win.i0), j},
                               {i, std::min(j + 1, win.j1)},
                               {i, std::max(j - 1, win.j0)}};
        for (const auto& q : nbr)
          if (t1.ETHAMP(q[0], q[1], m) != 0.0f) {
            sum += t1.ETHPHS(q[0], q[1], m);
            ++n;
          }
        if (n > 0) t1.ETHPHS(i, j, m) = sum / static_cast<float>(n);
      }
    const float P = workjexr5.PWRNORM(m) * worktarselr3.DEPFAC(m);
    preq = P;
    if (ptot > 0.0f && std::isfinite(ptot)) {
      const float f = P / ptot, g = std::sqrt(f);
      for (int j = win.j0; j <= win.j1; ++j)
        for (int i = win.i0; i <= win.i1; ++i) {
          t2.POWCELL(i, j, m) = f * t2.POWCELL(i, j, m);
          t1.ETHAMP(i, j, m) = g * t1.ETHAMP(i, j, m);
          t1.BRAMP(i, j, m) = g * t1.BRAMP(i, j, m);
          t1.BZAMP(i, j, m) = g * t1.BZAMP(i, j, m);
          t2.POWPLAS(i, j, m) = workjexi1.IPLASMA(i, j) * t2.POWCELL(i, j, m);
        }
    } else {
      // Nothing absorbs: the field keeps its unscaled shape and no power is
      // deposited.
      for (int j = win.j0; j <= win.j1; ++j)
        for (int i = win.i0; i <= win.i1; ++i) t2.POWCELL(i, j, m) = t2.POWPLAS(i, j, m) = 0.0f;
      if (!s.zero_power_reported) {
        s.zero_power_reported = true;
        message(Sink::ReportFirst,
                {"", "     **** WARNING ****", "     The microwave field deposits no power (no conducting plasma):",
                 "     its amplitudes are left unscaled and the deposited power is 0."});
      }
    }
  }
  if (sets >= 1) worktarselr5.PREQTOT = preq;
  float pjefld = 0.0f;
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i) {
      float cell = 0.0f, plas = 0.0f;
      for (int m = 1; m <= sets; ++m) {
        cell += t2.POWCELL(i, j, m);
        plas += t2.POWPLAS(i, j, m);
      }
      worktarselr3.POWCELLTOT(i, j) = cell;
      worktarselr3.POWPLASTOT(i, j) = plas;
      pjefld += cell * r2.VOLC(i, j);
    }
  worktarselr3.PJEFLD = pjefld;
  const int nr = std::min(workjexi1.IRBINS, win.i1), nz = std::min(workjexi1.IZBINS, win.j1);
  for (int j = std::max(1, win.j0); j <= nz; ++j)
    for (int i = std::max(1, win.i0); i <= nr; ++i) {
      t1.SIGMAP(i, j) = static_cast<float>(w.SIGMW(i, j));
      workkinelec.SIGMAMW(i, j) = static_cast<float>(w.SIGMW(i, j));
    }
}

void microwave() {
  trace_call("microwave");
  MicrowaveSaved& s = microwave_saved;
  MicrowaveWork& w = microwave_work;
  Workjexi2& i2 = workjexi2;
  const Workjexc3& c3 = workjexc3;
  Workjexr7& r7 = workjexr7;
  const Workjexr2& r2 = workjexr2;
  const SweepWindow win = mesh_window();
  const int imats = std::clamp(workjexi3.IMATS, 0, 16);
  zeroglobal_microwave();
  if (i2.ITER == 1) s.zero_power_reported = false;
  // Without the inductive solver nothing reflects or pulses the request:
  // each coil set deposits its whole requested power.
  if (i2.ITARSEL != 1)
    for (int m = 1; m <= ICOILPDIM; ++m) {
      worktarselr3.DEPFAC(m) = 1.0f;
      worktarselr5.PULSEFAC(m) = 1.0f;
    }

  // Materials: metals (coils are conductors, not held at zero), absorbers.
  const int nb = absorber_count(c3.CMWBABSORB), nt = absorber_count(c3.CMWTABSORB);
  for (int m = 1; m <= imats; ++m) {
    s.IMETAL(m) = material_in(m, c3.CMETAL, i2.IMETALS) ? 1 : 0;
    if (s.IMETAL(m) == 1 && material_in(m, c3.CCOIL, i2.ICOILS)) {
      s.IMETAL(m) = 0;
      const int num = workjexi3.IMATSA(m);
      r7.CONDMAT(num) = 0.0f;
      for (int l = 1; l <= std::clamp(i2.ICONDM, 0, 16); ++l)
        if (c3.CCONDM(l) == c3.CMATSA(m)) r7.CONDMAT(num) = r7.CONDM(l);
    }
    if (material_in(m, c3.CMWBABSORB, nb) || material_in(m, c3.CMWTABSORB, nt)) s.IMETAL(m) = 1;
  }
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i) w.IMWMESH(i, j) = 1;
  for (int m = 1; m <= imats; ++m)
    if (s.IMETAL(m) == 1) for_each_material_cell(workjexi3.IMATSA(m), win, [&](int i, int j) { w.IMWMESH(i, j) = 0; });
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i) {
      const int num = workjexi3.IMESH(i, j);
      w.SIGMW(i, j) = num >= 1 && num <= IMATERIALDIM ? r7.CONDMAT(num) : 0.0f;
      w.XMUMW(i, j) = 1.0f;
      const float br = worktarselr1.BRS(i, j), bz = worktarselr1.BZS(i, j);
      w.OMGCE(i, j) = std::sqrt(br * br + bz * bz) * 1.7563116e11f / 10000.0f;
      r7.EPSR(i, j) = 1.0f;
    }
  for (int l = 1; l <= std::clamp(i2.IXMU, 0, 16); ++l)
    for (int m = 1; m <= imats; ++m)
      if (c3.CMATSA(m) == c3.CXMU(l))
        for_each_material_cell(workjexi3.IMATSA(m), win,
                               [&](int i, int j) { w.XMUMW(i, j) = std::max(r7.XMUR(l), 1.0f); });
  for (int l = 1; l <= std::clamp(i2.IEPSM, 0, 16); ++l)
    for (int m = 1; m <= imats; ++m)
      if (c3.CMATSA(m) == c3.CEPSM(l))
        for_each_material_cell(workjexi3.IMATSA(m), win,
                               [&](int i, int j) { r7.EPSR(i, j) = std::max(r7.EPSM(l), 1.0f); });

  const double omega = 6.283185307179586 * static_cast<double>(workjexr4.FREQMW);
  const double nu0 = 1.0e-7 * static_cast<double>(gas_density());
  microwave_conductivity(omega, nu0);

  int imaxsrc = 0;
  for (int m = 1; m <= imats; ++m)
    if (material_in(m, c3.CMWSOURCE, i2.IMWSOURCE))
      for_each_material_cell(workjexi3.IMATSA(m), win, [&](int i, int) { imaxsrc = std::max(imaxsrc, i); });
  const float awg = static_cast<float>(imaxsrc + 1) * r2.DR;
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i) w.IMWBR(i, j) = 1;
  for (int m = 1; m <= imats; ++m) {
    if (material_in(m, c3.CMWTABSORB, nt))
      for_each_material_cell(workjexi3.IMATSA(m), win, [&](int i, int j) { w.IMWBR(i, j) = 0; });
    if (material_in(m, c3.CMWBABSORB, nb))
      for_each_material_cell(workjexi3.IMATSA(m), win, [&](int i, int j) {
        if (j - 1 >= win.j0) w.IMWBR(i, j - 1) = 0;
      });
  }
  if (i2.ITER == 1) {
    for (int j = win.j0; j <= win.j1; ++j)
      for (int i = win.i0; i <= win.i1; ++i) s.ETHETAA(i, j) = s.BRA(i, j) = s.BZA(i, j) = s.JPLA(i, j) = 0.0;
    s.TOTALTIME = 0.0;
  }

  const MicrowaveConstants k = microwave_constants(awg);
  s.NNMODE = 4 * std::clamp(i2.NMODE, 1, 4) + 1;
  for (int j = win.j0; j <= win.j1; ++j)
    for (int i = win.i0; i <= win.i1; ++i) {
      w.CSQMW(i, j) = static_cast<float>(w.IMWMESH(i, j)) / (w.XMUMW(i, j) * 1.1151e-21f * r7.EPSR(i, j)) / 10000.0f;
      w.SIGDT(i, j) = std::min(0.5, w.IMWMESH(i, j) * w.SIGMW(i, j) * k.dt / (r7.EPSR(i, j) * constants::EPS0));
    }
  microwave_step_coefficients(k.dt);

  s.PERIODS = microwave_integrate(k) + 1;
  s.STEPS = k.NPP;
  microwave_outputs();
  if (i2.ITER > 1 && (workjexi4.IVOK != 1 || i2.IJEVOK == 0 || i2.ITER < i2.IJEVOK)) {
    s.OMEGASP = static_cast<float>(omega);
    ecurrent(s.OMEGASP);
  }
}

}  // namespace duvo
