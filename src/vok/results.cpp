// Results of one electron Monte Carlo run: the tallies normalised into the
// electron density and the energy distribution of every cell, the cell
// temperature, collision frequency, conductivity and reaction rates, their
// hand-over to the fluid model, the elastic gas-heating coefficients and the
// relaxed distributions of the electron-electron model.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>

#include "common/fortran_format.h"
#include "common/test_seams.h"
#include "common/units.h"
#include "rates/pusher.h"
#include "services/mesh_lookup.h"
#include "tarsel/tarsel.h"
#include "state_registry.h"
#include "vok/electron_setup.h"
#include "vok/mesh_filters.h"
#include "vok/monte_carlo.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "worksputter.h"
#include "worktarsel.h"
#include "workvok.h"
#include "common/constants.h"
#include "services/electron_species.h"

namespace duvo {

namespace {

int cells_r() { return std::clamp(workjexi1.IRBINS, 0, IMESHRDIM); }
int cells_z() { return std::clamp(workjexi1.IZBINS, 0, IMESHZDIM); }
int bins() { return std::clamp(vokworkbi.NEBIN, 0, NEBINDIM); }
int processes() { return std::clamp(vokworkbi.NPROC, 0, IREACDIM); }
float plasma(int i, int j) { return workjexi1.IPLASMA(i, j) != 0 ? static_cast<float>(workjexi1.IPLASMA(i, j)) : 0.0f; }

struct ResultsSaved {
  float XNEAVE = 0.0f;          // last plasma-volume average of the fluid electron density (cm^-3)
  bool no_power_said = false;   // the skipped power renormalisation was reported
  int INUM_STORE2 = 0;          // runs in the beam-bulk average of the distributions
};
ResultsSaved saved;
DUVO_STATE_RESET(vok_results_saved, [] { saved = ResultsSaved{}; })

// Inverse mean free path (1/cm) of cell (i, j) at bin k: the processes that
// neither attach nor are weighted out, times their target densities.
float inverse_path(int i, int j, int k) {
  const Vokworkai& ai = vokworkai;
  const WorkglobalVok& w = workglobal_vok;
  float S = 0.0f;
  for (int p = 1; p <= processes(); ++p) {
    if (ai.IONIZ(p) < 0) continue;
    const int s = ai.ISPTARG(p);
    if (s < 1 || s > ISPECDIM) continue;
    S += w.XSEC(p, k) * (workjexr1.DENS(i, j, s) + worksputter.DENSPUT(i, j, s)) * w.XSECFAC(p) * w.COLWT(p);
  }
  return S;
}

// The phase of a harmonic amplitude: its angle plus pi (0..2 pi), 0 for a
// zero amplitude.
float harmonic_phase(std::complex<float> a) {
  if (a.real() == 0.0f && a.imag() == 0.0f) return 0.0f;
  return std::atan2(a.imag(), a.real()) + constants::PI_F;
}

// The phases of the on-the-fly harmonics of the temperature and of the
// listed reactions' sources.
void harmonic_phases() {
  const int nr = cells_r(), nz = cells_z();
  const int nh = std::clamp(workjexi2.INHARMONICS, 0, NHARDIM);
  const int nl = std::clamp(workjexi2.INUMBREACS, 0, NHARDIM);
  for (int h = 1; h <= nh; ++h)
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        vok_cell_results.TEHARMPHA(i, j, h) = harmonic_phase(vok_cell_results.TEHARM(i, j, h));
        for (int l = 1; l <= nl; ++l) vok_cell_results.HARMPHA(i, j, l, h) = harmonic_phase(vok_cell_results.HARMSRC(i, j, l, h));
      }
}

}  // namespace

// --- normalisation ---

void normal() {
  trace_call("normal");
  const Workjexi2& i2 = workjexi2;
  const Workjexr4& r4 = workjexr4;
  WorkglobalVok& w = workglobal_vok;
  auto& EEDMC = workglobal_vok_cells.EEDMC;
  const auto& VOL = workjexr2.VOLC;
  const int nr = cells_r(), nz = cells_z(), nb = bins();
  const int e = electron_species();
  const bool fluid = i2.IKINETICS == 1 && i2.ITER > 1;
  if (fluid && e >= 1) {
    double sn = 0.0, sv = 0.0;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        const double v = static_cast<double>(VOL(i, j)) * plasma(i, j);
        sn += static_cast<double>(workjexr1.DENS(i, j, e)) * v;
        sv += v;
      }
    // A mesh without plasma volume has no average: the last one stays.
    if (sv > 0.0) saved.XNEAVE = static_cast<float>(sn / sv);
  }
  double acc = 1.0e-30;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      float s = 0.0f;
      const float f = plasma(i, j);
      for (int k = 1; k <= nb; ++k) s += f * EEDMC(i, j, k);
      w.ENEMC(i, j) = VOL(i, j) > 0.0f ? s / VOL(i, j) : 0.0f;
      acc += static_cast<double>(w.ENEMC(i, j)) * VOL(i, j);
    }
  const float ACC = static_cast<float>(acc / (1.0e-35 + vokworkbr.VOLPLASMA));
  const float target = fluid ? saved.XNEAVE : r4.XNEINIT;
  const bool shape = fluid ? i2.INORMS == 0 : (i2.ITER == 1 || i2.INORMS == 0);
  const float FAC = target / ACC;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i)
      w.ENEMC(i, j) = shape || e < 1 ? w.ENEMC(i, j) * FAC : workjexr1.DENS(i, j, e) * plasma(i, j);

  // Running sums of the distributions over the iterations from IST_STORE on.
  auto& EEDSTO = vokworkar1.EEDSTO;
  if (i2.IWVOK != 0 && i2.IST_STORE > 0 && i2.IST_STORE < i2.ITERATIONS && i2.ITER >= i2.IST_STORE) {
    for (int k = 1; k <= nb; ++k)
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i) {
          if (i2.ITER == i2.IST_STORE) EEDSTO(i, j, k) = 0.0f;
          EEDSTO(i, j, k) += EEDMC(i, j, k);
          if (i2.ITER == i2.ITERATIONS) EEDMC(i, j, k) = EEDSTO(i, j, k);
        }
  }
  distribution_sums();

  // Energy distribution of each cell, normalised by the cell's tally.
  for (int k = 1; k <= nb; ++k)
    w.FBIN(k) = std::sqrt(vokworkar1.ENBIN(k)) * vokworkar1.DENBIN(k) + 1.0e-30f;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      const float f = plasma(i, j);
      float wt = 1.0e-30f;
      for (int k = 1; k <= nb; ++k) {
        wt += f * EEDMC(i, j, k);
        EEDMC(i, j, k) = f * EEDMC(i, j, k) / w.FBIN(k);
      }
      w.WTCELL(i, j) = wt;
      for (int k = 1; k <= nb; ++k) EEDMC(i, j, k) /= wt;
    }
  normalise_distribution_tallies();
}

// --- cell rates ---

namespace {

// Rate coefficients of every process averaged over all electrons (for the
// report).
void average_rate_coefficients() {
  const Vokworkar1& a1 = vokworkar1;
  const WorkglobalVok& w = workglobal_vok;
  const auto& EEDMC = workglobal_vok_cells.EEDMC;
  const auto& VOL = workjexr2.VOLC;
  const int nr = cells_r(), nz = cells_z(), nb = bins(), np = processes();
  for (int p = 1; p <= np; ++p) {
    double num = 0.0, den = 1.0e-20;
    for (int k = 1; k <= nb; ++k) {
      const double a = std::sqrt(a1.ENBIN(k)) * a1.DENBIN(k);
      const double b = static_cast<double>(a1.VBIN(k)) * w.XSECFAC(p) * w.XSEC(p, k) * a;
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i) {
          const double cc = static_cast<double>(EEDMC(i, j, k)) * VOL(i, j) * w.ENEMC(i, j) * plasma(i, j);
          den += a * cc;
          num += cc * b;
        }
    }
    vokworkar2.RATEAV(p) = static_cast<float>(num / den);
  }
}

// The collisional power loss of the electrons, summed over the plasma.
double collisional_power_loss() {
  const Vokworkai& ai = vokworkai;
  const Vokworkar1& a1 = vokworkar1;
  const WorkglobalVok& w = workglobal_vok;
  const auto& EEDMC = workglobal_vok_cells.EEDMC;
  const auto& VOL = workjexr2.VOLC;
  const int nr = cells_r(), nz = cells_z(), nb = bins(), np = processes();
  double P = 0.0;
  for (int p = 1; p <= np; ++p) {
    const int s = ai.ISPTARG(p);
    if (s < 1 || s > ISPECDIM) continue;
    for (int k = 1; k <= nb; ++k) {
      double L = a1.THRESH(p) * constants::ECHARGE;
      if (a1.THRESH(p) == 0.0f) L = vokworkar2.ELFRAC(p) * constants::ECHARGE * a1.ENBIN(k);
      if (ai.IONIZ(p) < 0) L = constants::ECHARGE * a1.ENBIN(k);
      const double g =
          std::sqrt(a1.ENBIN(k)) * w.XSECFAC(p) * a1.DENBIN(k) * static_cast<double>(a1.VBIN(k)) * w.XSEC(p, k) * L;
      if (g == 0.0) continue;
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i) {
          const float f = plasma(i, j);
          if (f == 0.0f) continue;
          P += EEDMC(i, j, k) * g * VOL(i, j) * f * (workjexr1.DENS(i, j, s) + worksputter.DENSPUT(i, j, s));
        }
    }
  }
  return P;
}

// Heating power per electron from the push's tallies of v.a (the mass in kg
// times 1e-4: cm^2/s^3 to W), relaxed from the fourth iteration on when
// averaging is asked for.
void stochastic_heating() {
  const Workjexi2& i2 = workjexi2;
  const Workjexr4& r4 = workjexr4;
  const WorkglobalVok& w = workglobal_vok;
  const int nr = cells_r(), nz = cells_z();
  float a = 1.0f, b = 0.0f;
  const bool fresh = i2.ITER < i2.ISTOCH_AVE || i2.ISTOCH_AVE == 0 || i2.ITER < 4;
  if (!fresh) {
    a = 1.0f - r4.FSBACK_STOCH;
    b = r4.FSBACK_STOCH;
  }
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      if (fresh) vok_cell_results.STOCHHT(i, j) = vok_cell_results.STOCHTOT(i, j) = 0.0f;
      const double per = 9.11e-35 * plasma(i, j) / (w.STOCHCNT(i, j) + 1.0e-20);
      vok_cell_results.STOCHHT(i, j) = static_cast<float>(b * vok_cell_results.STOCHHT(i, j) + a * w.STOCHSUM1(i, j) * per);
      vok_cell_results.STOCHTOT(i, j) = static_cast<float>(b * vok_cell_results.STOCHTOT(i, j) + a * w.STOCHSUM2(i, j) * per);
    }
}

}  // namespace

void colratesub(float& XMEAN, float& ELOSSR, float& COLFAVE) {
  trace_call("colratesub");
  const Workjexi2& i2 = workjexi2;
  const Workjexr4& r4 = workjexr4;
  const Vokworkar1& a1 = vokworkar1;
  WorkglobalVok& w = workglobal_vok;
  WorkglobalVokCells& c = workglobal_vok_cells;
  const Workjexr2& r2 = workjexr2;
  RfCellArray<float>& SIGMAP = plasma_conductivity_arrays().SIGMAP;
  const auto& EEDMC = c.EEDMC;
  const auto& VOL = r2.VOLC;
  const int nr = cells_r(), nz = cells_z(), nb = bins(), np = processes();
  const int nreac = reaction_count();
  const bool direct = i2.ITER < i2.IONTHEFLY || i2.IONTHEFLY * vokworkbi.IBULK == 0;

  // Cell temperature and collision frequency, and the global sums.
  double SE = 0.0, SNU = 0.0, SW = 1.0e-30, SS = 1.0e-30;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      if (direct) w.TEMC(i, j) = w.COLFMC(i, j) = 0.0f;
      const float f = plasma(i, j);
      if (f == 0.0f) continue;  // every weight of the cell is 0
      const double VN = static_cast<double>(VOL(i, j)) * w.ENEMC(i, j);
      double N = 1.0e-30, te = 0.0, nu = 0.0;
      for (int k = 1; k <= nb; ++k) {
        const double wk = static_cast<double>(EEDMC(i, j, k)) * f * std::sqrt(a1.ENBIN(k)) * a1.DENBIN(k);
        if (wk == 0.0) continue;
        const double S = inverse_path(i, j, k);
        te += wk * a1.ENBIN(k);
        nu += wk * a1.VBIN(k) * S;
        N += wk;
        SE += a1.ENBIN(k) * VN * wk;
        SW += wk * VN;
        SNU += a1.VBIN(k) * VN * wk * S;
        SS += S * wk * VN;
      }
      if (direct) {
        w.TEMC(i, j) = static_cast<float>(te * 0.6666667f / N);
        w.COLFMC(i, j) = static_cast<float>(nu / N);
      }
    }

  // Conductivity.
  const double omega = static_cast<double>(constants::TWOPI_F) * vok_real8.FREQMAX;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      SIGMAP(i, j) = 0.0f;
      if (w.COLFMC(i, j) == 0.0f) continue;
      if (i2.IKINETICS == 0 && i2.IONSCAT == 0) {
        // Electron-ion collisions (Spitzer), in SI units.
        const double T = static_cast<double>(std::max(w.TEMC(i, j), 0.1f)) * 11594.2;
        const double n = static_cast<double>(std::max(w.ENEMC(i, j), 1.0e9f)) * 1.0e6;
        w.COLFMC(i, j) += static_cast<float>(std::log(1.24e7 * std::sqrt(T * T * T / n)) * 3.64e-6 * n * std::pow(T, -1.5));
      }
      const double nu = w.COLFMC(i, j);
      const float ne = w.ENEMC(i, j) * 2.81e-4f;
      SIGMAP(i, j) = static_cast<float>(ne / (nu * ((omega / nu) * (omega / nu) + 1.0)));
    }
  double SSIG = 0.0;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) SSIG += static_cast<double>(SIGMAP(i, j)) * VOL(i, j);

  XMEAN = static_cast<float>(SS / SW);
  COLFAVE = static_cast<float>(SNU / SW);
  vokworkbr.TEBAR = static_cast<float>(SE * 0.6666667f / SW);

  zeroes(w.COLFMC, nr, nz, 1, COLFAVE);
  zeroes(w.TEMC, nr, nz, 1, vokworkbr.TEBAR);
  zeroes(SIGMAP, nr, nz, 1, static_cast<float>(SSIG / (vokworkbr.VOLPLASMA + 1.0e-35)));

  average_rate_coefficients();

  // Relaxation weights of the values handed over.
  float A = 1.0f, B = 0.0f;
  if (!(i2.ISBACK == 0 || i2.ITER == 1 || i2.ITER < i2.ISBACK)) {
    A = 1.0f - r4.FSBACK;
    B = r4.FSBACK;
  }
  if (direct) {
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        vok_cell_results.TEMCREL(i, j) = A * w.TEMC(i, j) + B * vok_cell_results.TEMCREL(i, j);
        vok_cell_results.COLFMCREL(i, j) = A * w.COLFMC(i, j) + B * vok_cell_results.COLFMCREL(i, j);
      }
    for (int r = 1; r <= nreac; ++r) {
      const int p = w.IREACPROC(r);
      if (workjexd1.RATEA(r) != 0.0 || p < 1 || p > np) continue;
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i) {
          const float f = plasma(i, j);
          double num = 0.0, den = 1.0e-20;
          if (f != 0.0f)
            for (int k = 1; k <= nb; ++k) {
              const double wk = static_cast<double>(EEDMC(i, j, k)) * f * std::sqrt(a1.ENBIN(k)) * a1.DENBIN(k);
              den += wk;
              num += wk * w.XSECFAC(p) * a1.VBIN(k) * w.XSEC(p, k);
            }
          c.RATEMC(i, j, r) = static_cast<float>(num / den);
          vok_cell_results.RATEMCREL(i, j, r) = i2.ISOURCE == 1 ? A * w.ENEMC(i, j) * c.RATEMC(i, j, r) + B * vok_cell_results.RATEMCREL(i, j, r)
                                                  : c.RATEMC(i, j, r);
          if (i2.IRIE != 0 && i2.ITER == 1) vok_cell_results.RATEMCREL(i, j, r) = 0.0f;
        }
    }
  }

  extreama(vok_cell_results.COLFMCREL, nr, nz, 1);
  extreama(vok_cell_results.TEMCREL, nr, nz, 1);
  extreama(SIGMAP, nr, nz, 1);
  extreama(vok_cell_results.RATEMCREL, nr, nz, nreac);

  const double P = collisional_power_loss();
  ELOSSR = static_cast<float>(P / (1.0e-35 + vokworkbr.VOLPLASMA));

  if (i2.ISTOCH != 0) stochastic_heating();
}

// --- hand-over to the fluid model ---

void copyback() {
  trace_call("copyback");
  const Workjexi2& i2 = workjexi2;
  const Workjexr2& r2 = workjexr2;
  const PlasmaConductivityArrays pc = plasma_conductivity_arrays();
  const int nr = cells_r(), nz = cells_z(), nreac = reaction_count();
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      vok_electron_temperature.TEFL(i, j) = vok_cell_results.TEFL2(i, j) = static_cast<double>(vok_cell_results.TEMCREL(i, j));
      pc.COLFREQ(i, j) = vok_cell_results.COLFMCREL(i, j);
    }
  for (int m = 1; m <= nreac; ++m)
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) vok_electron_rates.RATEEI(i, j, m) = vok_cell_results.RATEMCREL(i, j, m);
  if (i2.IHARMONIC * vokworkbi.IBULK != 0 && i2.IHARMONIC <= i2.ITER) harmonic_phases();
  if (i2.IKINETICS == 1) {
    smooth2dd(vok_electron_temperature.TEFL, 1, nr, nz, 3, 1);
    smooth2d(pc.COLFREQ, 1, nr, nz, 3, 1);
    smooth2d(pc.SIGMAP, 1, nr, nz, 3, 2);
    for (int m = 1; m <= nreac; ++m) smooth2d(vok_electron_rates.RATEEI, m, nr, nz, 2, 2);
    const bool rf = i2.ITARSEL == 1 || i2.IMICW == 1;
    if (rf && i2.INORMPOW == 1 && i2.ISOURCE == 1 && (i2.IRIE == 0 || i2.ITER <= std::abs(i2.IRIE))) {
      // Power the electrons absorb from the inductive field, cell volume
      // 2 pi r DR DZ at the radius (i - 1) DR.
      const double DR = r2.DR, DZ = r2.DZ;
      double P = 0.0;
      for (int cs = 1; cs <= std::clamp(i2.ICOILP, 0, 2); ++cs)
        for (int j = 1; j <= nz; ++j)
          for (int i = 2; i <= nr; ++i) {
            const double E = worktarselr1.ETHAMP(i, j, cs);
            P += 0.5 * constants::TWOPI_F * DR * DZ * ((i - 1) * DR) * E * E * worktarselr1.SIGMAP(i, j);
          }
      if (P > 0.0) {
        const float scale = static_cast<float>(worktarselr3.PJEFLD / P);
        for (int m = 1; m <= nreac; ++m)
          for (int j = 1; j <= nz; ++j)
            for (int i = 1; i <= nr; ++i) vok_electron_rates.RATEEI(i, j, m) *= scale;
      } else if (!saved.no_power_said) {
        saved.no_power_said = true;
        write_fmt(kVokReportUnit, "(/,5X,A,/,5X,A)",
                  "NO INDUCTIVE POWER INTO THE ELECTRONS (FIELD OR CONDUCTIVITY 0): THE RATES",
                  "ARE NOT RENORMALISED TO THE POWER OF THE FIELD SOLUTION.");
      }
    }
  }
  hand_over_electron_rates();
}

// --- electron-current harmonic ---

void calc_vel() {
  const Workjexi2& i2 = workjexi2;
  VokCurrentHarmonic& J = vok_current_harmonic;
  const RfCurrentArrays current = rf_current_arrays();
  auto& JMCNE = current.JMCNE;
  auto& JMCPH = current.JMCPH;
  const bool relax = i2.IJEVOK_AVE != 0 && i2.ITER >= i2.IJEVOK_AVE && i2.ITER >= i2.IJEVOK + 2;
  const float G = relax ? workjexr4.FSBACK_JEVOK : 0.0f, U = 1.0f - G;
  if (!relax) J.VELHOLD.fill({0.0f, 0.0f});
  // The mean of v_theta exp(-i omega t) is half the velocity amplitude; the
  // electron's charge turns the current by pi.
  for (int j = 0; j <= IMESHZDIM; ++j)
    for (int i = 0; i <= IMESHRDIM; ++i) {
      const std::complex<float> v =
          U * std::complex<float>(J.VELH(i, j) / (J.VELNORM(i, j) + 1.0e-20)) + G * J.VELHOLD(i, j);
      J.VELHOLD(i, j) = v;
      JMCNE(i, j) = 2.0f * 1.6022e-19f * std::abs(v);
      JMCPH(i, j) = harmonic_phase(v);
    }
}

// --- gas heating ---

void colfheat() {
  const Workjexi2& i2 = workjexi2;
  const Vokworkai& ai = vokworkai;
  const Vokworkar1& a1 = vokworkar1;
  const WorkglobalVok& w = workglobal_vok;
  auto& ELHEAT = vok_electron_rates.ELHEAT;
  const int ns = species_count(), nreg = std::clamp(i2.IREGIONS, 1, IREGIONDIM);
  for (int s = 1; s <= ns; ++s)
    for (int r = 1; r <= nreg; ++r)
      ELHEAT(s, r) = a1.XMASSSP(s) > 0.0f ? 0.001091f / a1.XMASSSP(s) * 7.5e-8f : 0.0f;
  if (i2.ITER == 1) return;
  const int nr = cells_r(), nz = cells_z(), nb = bins();
  int first = 1;  // first process of species s
  for (int s = 1; s <= ns; ++s) {
    const int count = ai.ICOLLSP(s);
    const int last = std::min(first + count - 1, processes());
    if (count != 0) {
      double heat[IREGIONDIM + 1] = {}, sumw[IREGIONDIM + 1];
      for (int r = 1; r <= nreg; ++r) sumw[r] = 1.0e-30;
      for (int p = first; p <= last; ++p) {
        if (a1.THRESH(p) != 0.0f || ai.IONIZ(p) != 0) continue;
        for (int j = 1; j <= nz; ++j)
          for (int i = 1; i <= nr; ++i) {
            const int reg = workjexi1.IREGION(i, j);
            const double Q = plasma(i, j) * static_cast<double>(w.ENEMC(i, j)) * workjexr2.VOLC(i, j);
            // Cells outside the regions (walls) carry no plasma: nothing to add.
            if (Q == 0.0 || reg < 1 || reg > nreg) continue;
            for (int k = 1; k <= nb; ++k) {
              const double H =
                  Q * workglobal_vok_cells.EEDMC(i, j, k) * std::sqrt(a1.ENBIN(k)) * a1.DENBIN(k);
              sumw[reg] += H;
              heat[reg] += static_cast<double>(a1.VBIN(k)) * vokworkar2.ELFRAC(p) * w.XSEC(p, k) * H;
            }
          }
      }
      for (int r = 1; r <= nreg; ++r) ELHEAT(s, r) = static_cast<float>(heat[r] * 1.5 / sumw[r]);
    }
    first += std::max(count, 0);
  }
}

// --- distributions of the electron-electron model ---

void ensemble_distributions() {
  auto& F = vokworkar1.EEDFCELL;
  const VokStore& st = vok_store;
  const Workjexr2& r2 = workjexr2;
  const int nr = cells_r(), nz = cells_z(), nb = bins();
  for (int k = 1; k <= nb; ++k)
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) F(i, j, k) = 0.0f;
  if (nr < 1 || nz < 1) return;
  const double rDZ = 1.0 / static_cast<double>(r2.DZ);
  const float rDR = 1.0f / r2.DR;
  for (int n = 1; n <= std::clamp(st.NPUSED, 0, IPARTDIM); ++n) {
    if (st.IALIVE(n) != 1) continue;
    const int k = electron_energy_bin(st.EPART(n), electron_energy_range(st.EPART(n)));
    if (k > nb) continue;
    const int j = std::clamp(static_cast<int>(st.PART(6, n) * static_cast<double>(kCellShrink) * rDZ + 0.5) + 1, 1, nz);
    const int i = std::clamp(static_cast<int>(st.RPART(n) * kCellShrink * rDR + 0.5f) + 1, 1, nr);
    F(i, j, k) += st.WPART(n);
  }
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      float S = 1.0e-30f;
      for (int k = 1; k <= nb; ++k) S += F(i, j, k);
      for (int k = 1; k <= nb; ++k) F(i, j, k) /= S;
    }
}


void eedstore() {
  const Workjexi2& i2 = workjexi2;
  auto& EEDFCELL = vokworkar1.EEDFCELL;
  auto& EEDFSUM = vokworkar1.EEDFSUM;
  const auto& EEDMC = workglobal_vok_cells.EEDMC;
  const bool bulk = vokworkbi.IEBBULK == 1;
  const bool average = bulk && i2.IEBEAM_BULK_AVE != 0 && i2.ITER >= i2.IEBEAM_BULK_AVE;
  if (bulk && !average) saved.INUM_STORE2 = 0;
  if (average) saved.INUM_STORE2 += 1;
  const int nr = cells_r(), nz = cells_z(), nb = bins();
  std::vector<float> T(static_cast<std::size_t>(nb) + 1);
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      if (workjexi1.IPLASMA(i, j) != 1) continue;
      float S = 1.0e-30f;
      for (int k = 1; k <= nb; ++k) S += EEDMC(i, j, k);
      for (int k = 1; k <= nb; ++k) T[k] = EEDMC(i, j, k) / S;
      if (i2.ITER > 2) {
        float S2 = 1.0e-30f;
        for (int k = 1; k <= nb; ++k) {
          T[k] = 0.75f * T[k] + 0.25f * EEDFCELL(i, j, k);
          S2 += T[k];
        }
        for (int k = 1; k <= nb; ++k) EEDFCELL(i, j, k) = T[k] / S2;
      } else {
        for (int k = 1; k <= nb; ++k) EEDFCELL(i, j, k) = T[k];
      }
      if (average)
        for (int k = 1; k <= nb; ++k) {
          EEDFSUM(i, j, k) += T[k];
          EEDFCELL(i, j, k) = EEDFSUM(i, j, k) / static_cast<float>(saved.INUM_STORE2);
        }
    }
}

}  // namespace duvo
