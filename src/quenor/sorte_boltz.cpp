// The steady electron energy equation on the mesh with coefficients from the
// rate tables: heat conduction (magnetised), convection of (5/2) e Te by the
// electron flux of the fluid module, and the deposited power minus the
// collisional loss; relaxed by successive over-relaxation sweeps.
#include <algorithm>
#include <cmath>

#include "common/fortran_format.h"
#include "common/messages.h"
#include "quenor/table_rates.h"
#include "tarsel/tarsel.h"
#include "vok/electron_setup.h"
#include "potential_arrays.h"
#include "workcf.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workquenor.h"
#include "worktarsel.h"
#include "workvok.h"
#include "common/constants.h"
#include "services/electron_species.h"

namespace duvo {

namespace {

// Solves for the electron temperature by alternating two steps: conductivities, sources and matrix
// coefficients are rebuilt from the current temperature, then a few relaxation sweeps run with
// them held fixed. sorfactors_boltz fills the geometric factors and temperature copies in the
// shared work arrays, so it has to run before sorte_boltz. The temperature field is updated in
// place, so a call continues from the iterate it finds there. After the loop the plasma cells
// receive their conductivity and reaction rates.
constexpr float XNESHEATH = 1.0e4f;   // floor of the electron density in the conductivity (cm^-3)
constexpr double ALPHATE = 1.3;       // over-relaxation factor
constexpr int ITERS_SORTE_TOT = 5000;  // sweep budget of one call
constexpr float kGyro = 1.75631e7f;   // electron cyclotron frequency per gauss (rad/s)
constexpr float kConvect = 2.0e-19f;  // c (F + |F|) = (5/2) 1.6e-19 max(F, 0)

int mesh_r() { return std::clamp(workjexi1.IRBINS, 0, IMESHRDIM); }
int mesh_z() { return std::clamp(workjexi1.IZBINS, 0, IMESHZDIM); }

// Harmonic mean of two face conductivities (0 when both vanish).
float harmonic(float a, float b) { return a + b > 0.0f ? 2.0f * a * b / (a + b) : 0.0f; }

// Sweeps per coefficient update from the largest p/T of the regions: 10 at
// 0.01 torr / 300 K and below, 1 at 0.5 torr / 300 K and above.
int sweep_interval(float u) {
  // Linear in log(p/T): 0.1 torr at 300 K gives x = 4.1, hence 4 sweeps. With no regions u is 0,
  // the logarithm is minus infinity and the clamp returns 10. The lower clamp of 1 also keeps the
  // later division of the sweep budget by this value valid.
  const double x = 10.0 * (1.0 - (std::log(static_cast<double>(u)) + 10.308952) / 3.9120226);
  return static_cast<int>(std::clamp(x, 1.0, 10.0));
}

}  // namespace

void sorfactors_boltz() {
  const ElectronEnergyArrays w = electron_energy_arrays();
  const Workjexr2& r2 = workjexr2;
  auto& TEFL = electron_temperature_field();
  for (int j = 1; j <= mesh_z(); ++j)
    for (int i = 1; i <= mesh_r(); ++i) {
      TEFL(i, j) = std::max(TEFL(i, j), static_cast<double>(0.5f * r2.TELOWERLIM));
      // Face area over distance and volume, so a face conductivity times this factor is a coupling
      // per unit volume; the axial factors reduce to 1/dz^2.
      w.CRP(i, j) = r2.AREARP(i, j) / r2.DRC(i) / r2.VOLC(i, j);
      w.CRM(i, j) = r2.AREARM(i, j) / r2.DRC(i) / r2.VOLC(i, j);
      w.CZP(i, j) = 1.0f / r2.DZC(j) / r2.DZC(j);
      w.CZM(i, j) = w.CZP(i, j);
      TEFL(i, j) = std::min(TEFL(i, j), static_cast<double>(r2.TEUPPERLIM));
      // Both copies start equal to the field: TEOLD enters the first temperature average of
      // sorte_boltz, TECHK its first convergence test.
      w.TEOLD(i, j) = TEFL(i, j);
      w.TECHK(i, j) = TEFL(i, j);
    }
}

void sorte_boltz() {
  const Workjexi2& i2 = workjexi2;
  const PlasmaConductivityArrays pc = plasma_conductivity_arrays();
  const ElectronRateArrays rates = electron_rate_arrays();
  const Workjexr2& r2 = workjexr2;
  const Workjexr4& r4 = workjexr4;
  const Workjexi1& i1 = workjexi1;
  const ElectronEnergyArrays w = electron_energy_arrays();
  auto& TEFL = electron_temperature_field();
  auto& DENS = workjexr1.DENS;
  const int nr = mesh_r(), nz = mesh_z();
  const int e = electron_species();
  const int total = species_count() + 1, charged = species_count() + 2;

  // 1. Set-up.
  if (!(r4.FACANOM > 0.0f && r4.FACANOM < 1.0f))
    stop_with_message(Sink::ReportFirst,
                      format_lines("(/,/,5X,A,/,5X,A,1P,E10.3,A)", "***** ERROR *****", "FACANOM = ", r4.FACANOM,
                                   " must lie between 0 and 1 for the electron energy equation (ITEVOK = 1)."));
  // Limits the magnetic reduction: the effective collision frequency is held at or above f_an
  // times the cyclotron frequency, so the divisor mag cannot exceed 1/FACANOM. For FACANOM = 0.2,
  // f_an is 0.5, mag is at most 1 + 4 = 5, and conduction across the field keeps at least a fifth
  // of kappa0.
  const float f_an = 1.0f / std::sqrt(1.0f / r4.FACANOM - 1.0f);
  // h = 0 switches magnetisation off, since the cyclotron terms then vanish; v adds the constant
  // components BRVOK and BZVOK to the mesh field.
  float h = 0.0f, v = 0.0f;
  if (i2.IBF == 1) {
    h = kGyro;
    v = 1.0f;
  } else if (i2.IBF == 2 && r4.XMAGFALL != 0.0f) {
    bfield();
    h = kGyro;
  } else {
    h = i2.IBFIELD != 0 ? kGyro : 0.0f;
  }
  const bool beams = i2.IEBEAM != 0 || i2.ISECONDARY != 0 || i2.IEBTHERFIELD != 0;
  const float a = beams && i2.ITER >= 2 ? constants::ECHARGE_F * r4.EBCUTOFF : 0.0f;
  const float g = i2.ITARSEL == 0 && i2.IRIE == 0 && i2.IMICW == 0 ? 1.0f : 0.0f;
  // The Joule term is scaled down, never up: PGENTOT = 300 with PJEKIN = 400 gives o = 0.75, while
  // PGENTOT at or above PJEKIN leaves o = 1.
  const bool scaled = i2.IRIE != 0 && i2.ITER > std::abs(i2.IRIE) && r4.PGENTOT > 0.0f && r4.PGENTOT < r4.PJEKIN;
  const float o = scaled ? r4.PGENTOT / r4.PJEKIN : 1.0f;
  float u = 0.0f;
  for (int k = 1; k <= std::clamp(i2.IREGIONS, 0, IREGIONDIM); ++k) u = std::max(u, r2.PRES(k) / r2.TGAS(k));
  const int INTERVAL_SORTE = sweep_interval(u);
  const int passes_max = ITERS_SORTE_TOT / INTERVAL_SORTE;
  const double t_hi = i2.IMAGNETRON == 1 ? 7.5 : std::min(1.0e30, static_cast<double>(r2.TEUPPERLIM));
  const double t_lo = r2.TELOWERLIM;

  int passes = 0, sweeps_since_check = 0;
  bool converged = false;
  double d = 0.0;
  while (true) {
    // 2.1 Cell coefficients.
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        const int R = i1.IREGION(i, j);
        const float ne = DENS(i, j, e);
        const float N = DENS(i, j, total);
        // Averaging with the temperature of the previous coefficient update damps swings of the
        // strongly temperature-dependent coefficients. TEOLD is overwritten at the end of this
        // cell's work, after its old value has been used.
        const float TERZIJ = static_cast<float>((TEFL(i, j) + w.TEOLD(i, j)) / 2.0);
        float& COLFREQ = pc.COLFREQ(i, j);
        // This form of efinboltz uses the saved bracket of the run, so the loop has to stay
        // serial.
        COLFREQ = efinboltz(TERZIJ, -1, 2, R) * N;
        const float TK = std::max(TERZIJ, 0.1f) * 11594.2f;
        const float n = std::max(DENS(i, j, charged), 1.0e5f) * 1.0e6f;
        // Coulomb collisions, with TK in kelvin and n in m^-3. At 3 eV and 1e10 cm^-3 the
        // logarithm is 13.6 and nu_ei about 7.6e4 per second. The floors on TK and n keep the
        // logarithm and the quotient finite.
        const float nu_ei = std::log(1.24e7f * std::sqrt(TK * TK * TK / n)) * 3.64e-6f * n / std::pow(TK, 1.5f);
        const float nu = COLFREQ + 1.0f + nu_ei;
        const float kappa0 = std::max(ne, XNESHEATH) * 6.74423e-4f * TERZIJ / nu / (1.0f + 0.7071068f * nu_ei / nu);
        const float Br = worktarselr1.BRS(std::max(i, 2), j) + r4.BRVOK * v;
        const float Bz = worktarselr1.BZS(i, j) + r4.BZVOK * v;
        const float wc = std::max(std::sqrt(Br * Br + Bz * Bz), 1.0e-20f) * h;
        const float nu_eff = std::max(nu, f_an * wc);
        const float mag = 1.0f + (wc / nu_eff) * (wc / nu_eff);
        // Conduction along the field is not reduced: for a purely radial field this factor equals
        // mag and KAPR is kappa0, while KAPZ is kappa0 / mag.
        w.KAPR(i, j) = kappa0 * (1.0f + (h * Br / nu_eff) * (h * Br / nu_eff)) / mag;
        w.KAPZ(i, j) = kappa0 * (1.0f + (h * Bz / nu_eff) * (h * Bz / nu_eff)) / mag;
        const float L = efinboltz(TERZIJ, -3, 2, R);
        // m is 1 when the cell and its four neighbours are all plasma, so Joule heating next to a
        // wall is dropped unless ISHEATHHEAT is 1. The mask is read one node beyond the mesh on
        // each side.
        const int m = i1.IPLASMA(i, j) * i1.IPLASMA(i + 1, j) * i1.IPLASMA(i - 1, j) * i1.IPLASMA(i, j + 1) *
                      i1.IPLASMA(i, j - 1);
        const double power = static_cast<double>(worktarselr3.POWPLASTOT(i, j)) + a * vok_cell_results.EBSRC(i, j) +
                             g * workglobal.PESAVE(i, j) + o * std::max(m, i2.ISHEATHHEAT) * workcfdiag.PEJEAVE(i, j) -
                             static_cast<double>(L) * constants::ECHARGE * N * ne;
        w.SETE(i, j) = static_cast<float>(i1.IPLASMA(i, j) * power);
        w.TEOLD(i, j) = TEFL(i, j);
      }
    // 2.2 Axial conduction coefficients (harmonic means at the faces).
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        // At the mesh edge the clamped index makes the cell its own neighbour. The sweep does the
        // same with the temperature, so the conduction term cancels against the diagonal and no
        // heat is conducted through the edge.
        w.ANP(i, j) = w.CZP(i, j) * harmonic(w.KAPZ(i, j), w.KAPZ(i, std::min(j + 1, nz)));
        w.ANM(i, j) = w.CZM(i, j) * harmonic(w.KAPZ(i, j), w.KAPZ(i, std::max(j - 1, 1)));
      }
    // 2.3 Radial conduction, the diagonal and upwind convection.
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        const int ip = std::min(i + 1, nr), im = std::max(i - 1, 1);
        const int jp = std::min(j + 1, nz), jm = std::max(j - 1, 1);
        const float Fo = workcfdiag.EFLUXR(i, j), Fi = workcfdiag.EFLUXR(im, j);
        const float Gu = workcfdiag.EFLUXZ(i, j), Gd = workcfdiag.EFLUXZ(i, jm);
        const float Co = w.CRP(i, j) * harmonic(w.KAPR(i, j), w.KAPR(ip, j));
        const float Ci = w.CRM(i, j) * harmonic(w.KAPR(i, j), w.KAPR(im, j));
        const float dr = r2.DRC(i), dz = r2.DZC(j);
        const float self = static_cast<float>(i1.IPLASMA(i, j));
        // Upwinding: inflow carries the neighbour's temperature and enters here, outflow carries
        // the cell's own and enters the diagonal. An outward Fo of 1e15 adds nothing to AEP, but
        // 2e-19 * 2e15 = 4e-4 times dr * CRP to APC. The factor dr cancels the distance contained
        // in CRP.
        w.AEP(i, j) = Co + i1.IPLASMA(ip, j) * kConvect * dr * w.CRP(i, j) * (std::abs(Fo) - Fo);
        w.AEM(i, j) = Ci + i1.IPLASMA(im, j) * kConvect * dr * w.CRM(i, j) * (Fi + std::abs(Fi));
        // The sum has to be formed while ANP and ANM still hold conduction alone; their convective
        // inflow is added just below. The 1e-20 keeps the divisor of the sweep above zero.
        w.APC(i, j) = Co + Ci + w.ANP(i, j) + w.ANM(i, j) + 1.0e-20f +
                      self * kConvect *
                          (((Gu + std::abs(Gu)) * w.CZP(i, j) + (std::abs(Gd) - Gd) * w.CZM(i, j)) * dz +
                           ((std::abs(Fo) + Fo) * w.CRP(i, j) + (std::abs(Fi) - Fi) * w.CRM(i, j)) * dr);
        w.ANP(i, j) += i1.IPLASMA(i, jp) * kConvect * dz * w.CZP(i, j) * (std::abs(Gu) - Gu);
        w.ANM(i, j) += i1.IPLASMA(i, jm) * kConvect * dz * w.CZM(i, j) * (Gd + std::abs(Gd));
      }
    // 2.4 Relaxation sweeps, in place.
    for (int sweep = 0; sweep < INTERVAL_SORTE; ++sweep)
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i) {
          double t = TEFL(i, j);
          if (i1.IPLASMA(i, j) != 0) {
            const double rhs = w.AEP(i, j) * TEFL(std::min(i + 1, nr), j) + w.AEM(i, j) * TEFL(std::max(i - 1, 1), j) +
                               w.ANP(i, j) * TEFL(i, std::min(j + 1, nz)) + w.ANM(i, j) * TEFL(i, std::max(j - 1, 1)) +
                               w.SETE(i, j);
            // With T = 3 and a local balance of 4 the new value is -0.9 + 5.2 = 4.3, beyond the
            // balance, hence the clamp that follows. Neighbours at i - 1 and j - 1 already hold
            // this sweep's values, so the loop order affects the iterates.
            t = (1.0 - ALPHATE) * TEFL(i, j) + ALPHATE * rhs / w.APC(i, j);
          }
          TEFL(i, j) = std::min(std::max(t, t_lo), t_hi);
        }
    // 2.5 Convergence, tested after at least 10 sweeps.
    passes += 1;
    // An interval of 4 is tested after every third pass, 12 sweeps apart, so slow progress over a
    // short stretch is less easily taken for convergence.
    sweeps_since_check += INTERVAL_SORTE;
    if (sweeps_since_check >= 10) {
      sweeps_since_check = 0;
      d = 0.0;
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i) {
          // The change is divided by the sum of both values, so 1e-6 means a relative change of
          // about 2e-6, or 6e-6 eV at 3 eV.
          d = std::max(d, std::abs(w.TECHK(i, j) - TEFL(i, j)) / (w.TECHK(i, j) + 1.0e-10 + TEFL(i, j)));
          w.TECHK(i, j) = TEFL(i, j);
        }
      if (d < 1.0e-6) {
        converged = true;
        break;
      }
    }
    if (passes >= passes_max) break;
  }
  if (!converged)
    message(Sink::ReportFirst,
            format_lines("(/,5X,A,/,5X,A,I5,A,/,5X,A,1P,E10.3,A)", "***** WARNING *****",
                         "The electron energy equation did not converge in", passes * INTERVAL_SORTE, " sweeps;",
                         "largest relative change of the last check = ", d, ". The last iterate is used."));

  // 3. Conductivity and rates at the local temperature.
  const double omega_rf = static_cast<double>(constants::TWOPI_F) * vok_real8.FREQMAX;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      if (i1.IPLASMA(i, j) == 0) continue;
      const double nu = pc.COLFREQ(i, j);
      // High-frequency conductivity with the electron-neutral frequency alone. For a density of
      // 1e10, nu = 1e8 and 13.56 MHz, omega/nu is 0.85 and the result is 0.0281 / 1.73 = 0.016.
      pc.SIGMAP(i, j) = static_cast<float>(DENS(i, j, e) * 2.81e-4 / (nu * ((omega_rf / nu) * (omega_rf / nu) + 1.0)));
      reaction_rates_in_cell(rates, i, j, static_cast<float>(TEFL(i, j)), 2, i1.IREGION(i, j));
    }
}

}  // namespace duvo
