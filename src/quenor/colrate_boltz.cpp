// Per-cell electron quantities from the rate tables at the local effective
// field; the rates of the table-driven reactions; the Arrhenius-form electron
// reactions folded into the tables; the elastic gas heating.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/constants.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "quenor/table_rates.h"
#include "services/electron_species.h"
#include "state_registry.h"
#include "tarsel/tarsel.h"
#include "vok/electron_setup.h"
#include "workcf.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workquenor.h"
#include "worktarsel.h"
#include "workvok.h"

namespace duvo {

namespace {

// Looks up electron data in region tables through efinboltz and spreads it over the mesh.
// colrate_boltz iterates the effective reduced field against the collision frequency in each
// plasma cell, then hands the final field to reaction_rates_in_cell for the reactions with RATEA =
// 0. correct_for_arrenius handles listed reactions with a nonzero RATEA: a call with MODE 1 must
// build the list before a call with another MODE can add their contribution to the tables.
// colfheat_boltz starts from stored electron temperatures instead and averages elastic rate
// coefficients over each region.
int mesh_r() { return std::clamp(workjexi1.IRBINS, 0, IMESHRDIM); }
int mesh_z() { return std::clamp(workjexi1.IZBINS, 0, IMESHZDIM); }

// The listed Arrhenius-form electron reactions, kept for the run.
struct ArrheniusList {
  int INUM_E_REACTS = 0;
  FArray<int, 1, ISIFTRDIM> INUM_E_REACTSA{};
};
ArrheniusList arrhenius;
DUVO_STATE_RESET(correct_for_arrenius_saved, [] { arrhenius = {}; })

// Effective reduced field of the current cell (V cm^2).
float EN = 0.0f;
DUVO_STATE_RESET(colrate_boltz_saved, [] { EN = 0.0f; })

// The heavy collision partner of reaction r: its last reactant that is not
// the electrons (0 when it has none).
int heavy_partner(int r) {
  int d = 0;
  for (int k = 1; k <= std::clamp(workjexi1.NRXREAC(r), 0, 5); ++k) {
    const int s = workjexi1.IRXSPEC(k, r);
    if (s != 0 && s != electron_species()) d = s;
  }
  return d;
}

bool has_electron_reactant(int r) {
  for (int k = 1; k <= std::clamp(workjexi1.NRXREAC(r), 0, 5); ++k)
    if (workjexi1.IRXSPEC(k, r) == electron_species()) return true;
  return false;
}

}  // namespace

// MODE 1 rebuilds the list from scratch. Any other MODE adds to RATETAB and PLOSSLOG in place, so
// a second such call on the same tables would count the reactions twice.
void correct_for_arrenius(int MODE) {
  const Workjexd1& d1 = workjexd1;
  if (MODE == 1) {
    arrhenius.INUM_E_REACTS = 0;
    for (int r = 1; r <= reaction_count(); ++r) {
      // The heavy partner is required because the folding step uses it as the index for both
      // density and mass.
      if (d1.RATEA(r) == 0.0 || workjexi1.ISPECNUM(r) != -1 || !has_electron_reactant(r)) continue;
      if (heavy_partner(r) == 0)
        stop_with_message(Sink::ReportFirst,
                          format_lines("(/,/,5X,A,/,5X,A,I5,A,/,5X,A)", "***** ERROR *****", "Reaction number", r,
                                       " in jex.dat is an Arrhenius-form electron reaction",
                                       "without a heavy collision partner among its reactants."));
      arrhenius.INUM_E_REACTS += 1;
      arrhenius.INUM_E_REACTSA(arrhenius.INUM_E_REACTS) = r;
    }
    return;
  }
  if (arrhenius.INUM_E_REACTS == 0) return;
  Quenorworkr& q = quenorworkr;
  const int irs = quenorworki.IRSBOLTZ;
  const int e = electron_species();
  const int regions = std::clamp(workjexi2.IREGIONS, 0, IREGIONDIM);
  const int ncase = std::clamp(quenorworki.IENBOLTZ, 0, IENBOLTZDIM);
  for (int IR = 1; IR <= regions; ++IR)
    for (int n = 1; n <= ncase; ++n) {
      // The electron temperature of the case, as the tables hold it.
      const float T = q.TEBOLTZ(n, IR);
      // T is a divisor in the exponent below; a case with a zero, negative or NaN temperature
      // keeps its table values.
      if (!(T > 0.0f)) continue;
      double S = 0.0, U = 1.0e-30, Q = 0.0;
      for (int l = 1; l <= arrhenius.INUM_E_REACTS; ++l) {
        const int r = arrhenius.INUM_E_REACTSA(l);
        const float K = static_cast<float>(d1.RATEA(r) * std::pow(static_cast<double>(T), d1.RATEB(r)) *
                                           std::exp(-d1.RATEC(r) / T));
        const int d = heavy_partner(r);
        float E = static_cast<float>(d1.RATEC(r));
        const float mass = vokworkar1.XMASSSP(d);
        // With no activation energy the loss per collision is the elastic one, 1.5 T times
        // 0.001091 / mass (0.001091 x 1.5 = 0.0016365), the same factor colfheat_boltz applies.
        if (E == 0.0f) E = mass > 0.0f ? 0.0016365f * T / mass : 0.0f;
        for (int j = 1; j <= mesh_z(); ++j)
          for (int i = 1; i <= mesh_r(); ++i) {
            if (workjexi1.IPLASMA(i, j) != 1 || workjexi1.IREGION(i, j) != IR) continue;
            const double w = static_cast<double>(workjexr1.DENS(i, j, d)) * workjexr1.DENS(i, j, e) *
                             workjexr2.VOLC(i, j);
            U += w;
            S += K * w;
            Q += static_cast<double>(E) * K * w;
          }
      }
      // Columns irs + 1 and PLOSSLOG hold log10 values, so they are raised to linear form, added
      // to and logged again; column irs + 3 is linear. A stored -8 plus a mean of 1e-8 becomes
      // log10(2e-8) = -7.70. In a region without plasma S and Q stay 0, and the tiny start value
      // of U keeps the quotient at 0.
      q.RATETAB(n, irs + 1, IR) = std::log10(std::pow(10.0f, q.RATETAB(n, irs + 1, IR)) + static_cast<float>(S / U));
      q.RATETAB(n, irs + 3, IR) += static_cast<float>(Q / U);
      q.PLOSSLOG(n, IR) = std::log10(std::pow(10.0f, q.PLOSSLOG(n, IR)) + static_cast<float>(Q / U));
    }
}

// MODE tells efinboltz how to read X: colrate_boltz passes a reduced field with MODE 1. With
// ISOURCE = 1 RATEEI holds the coefficient times the electron density, otherwise the coefficient
// alone.
void reaction_rates_in_cell(const ElectronRateArrays& rates, int i, int j, float X, int MODE, int R) {
  const Workjexi2& i2 = workjexi2;
  float C = 0.0f, D = 1.0f;
  // From iteration ISBACK on, the new rate is blended with the stored one, used only when ISOURCE
  // = 1. FSBACK = 0.25 gives 0.25 old + 0.75 new; before that C = 0 discards the old value.
  if (i2.ISBACK != 0 && i2.ITER != 1 && i2.ITER >= i2.ISBACK) {
    C = workjexr4.FSBACK;
    D = 1.0f - workjexr4.FSBACK;
  }
  const float ne = workjexr1.DENS(i, j, electron_species());
  const float plasma = static_cast<float>(workjexi1.IPLASMA(i, j));
  for (int r = 1; r <= reaction_count(); ++r) {
    if (workjexd1.RATEA(r) != 0.0) continue;
    const float k = efinboltz(X, workjexi1.ISPECNUM(r), MODE, R);
    float& rate = rates.RATEEI(i, j, r);
    rate = i2.ISOURCE == 1 ? C * rate + D * ne * plasma * k : plasma * k;
  }
}

void colrate_boltz() {
  const Workjexi2& i2 = workjexi2;
  const Vokworkbr& br = vokworkbr;
  auto& DENS = workjexr1.DENS;
  const PlasmaConductivityArrays pc = plasma_conductivity_arrays();
  const ElectronRateArrays rates = electron_rate_arrays();
  auto& TEFL = electron_temperature_field();
  const double FREQMAX = vok_real8.FREQMAX;
  const float omega2 = static_cast<float>((2.0 * constants::PI_F * FREQMAX) * (2.0 * constants::PI_F * FREQMAX));
  store_mean_electron_temperature(0.0f);
  const int regions = std::clamp(i2.IREGIONS, 0, IREGIONDIM);
  store_region_gas_densities(regions);

  const bool capacitive = i2.IRIE >= 1 && i2.IRIE < i2.ITER && i2.IKINETICS == 1;
  const float PGENTOT = workjexr4.PGENTOT, PJEKIN = workjexr4.PJEKIN;
  // Scales the kinetic power down to PGENTOT, never up: 300 against 400 gives 0.75, 500 against
  // 400 gives 1. The test also rules out a zero divisor.
  const float v = (PGENTOT > 0.0f && PGENTOT < PJEKIN) ? PGENTOT / PJEKIN : 1.0f;
  const int e = electron_species();
  const int total = species_count() + 1;
  const int coil_sets = std::clamp(i2.ICOILP, 0, ICOILPDIM);
  const double omega_rf = static_cast<double>(constants::TWOPI_F) * FREQMAX;

  for (int j = 1; j <= mesh_z(); ++j)
    for (int i = 1; i <= mesh_r(); ++i) {
      const int R = workjexi1.IREGION(i, j);
      const float N = DENS(i, j, total);
      float& COLFREQ = pc.COLFREQ(i, j);
      // First guess for the iteration, and the value that cells without plasma keep; the same
      // holds for the temperature on the next line.
      COLFREQ = br.XNGASMC(R) * 1.0e-8f;
      TEFL(i, j) = 0.5f * workjexr2.TELOWERLIM;
      if (workjexi1.IPLASMA(i, j) == 0) {
        for (int r = 1; r <= reaction_count(); ++r)
          if (workjexd1.RATEA(r) == 0.0) rates.RATEEI(i, j, r) = 0.0f;
        continue;
      }
      if (!capacitive) {
        for (int it = 0; it < 10; ++it) {
          // EN sums over the coil sets, so it must restart at 0 in each pass. Each amplitude
          // becomes an rms value reduced by the RF factor: at omega equal to COLFREQ it is divided
          // by 2 in all.
          EN = 0.0f;
          if (i2.ICOILP >= 1)
            for (int c = 1; c <= coil_sets; ++c)
              EN += worktarselr1.ETHAMP(i, j, c) / N / 1.4142135f / std::sqrt(1.0f + omega2 / (COLFREQ * COLFREQ));
          COLFREQ = efinboltz(EN, -1, 1, R) * N;
        }
      } else {
        const float P = std::abs(static_cast<float>(workcfdiag.PEJEAVE(i, j))) * v + worktarselr3.POWPLASTOT(i, j);
        // Without power or electrons there is no field to derive, so one lookup at zero field
        // replaces the iteration.
        if (P <= 0.0f || DENS(i, j, e) == 0.0f) {
          EN = 0.0f;
          COLFREQ = efinboltz(EN, -1, 1, R) * N;
        } else {
          for (int it = 0; it < 10; ++it) {
            const double x = (omega_rf / COLFREQ) * (omega_rf / COLFREQ) + 1.0;
            float& SIGMAP = pc.SIGMAP(i, j);
            SIGMAP = static_cast<float>(std::max(DENS(i, j, e), 1.0e5f) * 2.81e-4f / COLFREQ / x);
            // SIGMAP x is the conductivity without the RF reduction, so P / (SIGMAP x) is already
            // the square of the effective field. The density floor of 1e5 above keeps this divisor
            // from vanishing.
            EN = static_cast<float>(std::sqrt(P / (SIGMAP * x))) / N;
            COLFREQ = efinboltz(EN, -1, 1, R) * N;
          }
        }
      }
      TEFL(i, j) = efinboltz(EN, -2, 1, R);
      // Formed again from the last COLFREQ: the coil branch has not set SIGMAP, and the power
      // branch set it with the floored density and an earlier frequency.
      const double x = (omega_rf / COLFREQ) * (omega_rf / COLFREQ) + 1.0;
      pc.SIGMAP(i, j) = static_cast<float>(DENS(i, j, e) * 2.81e-4 / (COLFREQ * x));
      reaction_rates_in_cell(rates, i, j, EN, 1, R);
    }
}

void colfheat_boltz() {
  const Workjexi2& i2 = workjexi2;
  const Vokworkai& ai = vokworkai;
  const Vokworkar1& ar = vokworkar1;
  auto& ELHEAT = electron_rate_arrays().ELHEAT;
  auto& SUMWREG = electron_table_arrays().DPROW;  // its first IREGIONDIM words: region weight sums
  const int regions = std::clamp(i2.IREGIONS, 0, IREGIONDIM);
  const int e = electron_species();
  int first = 1;
  for (int s = 1; s <= species_count(); ++s) {
    const int own = ai.ICOLLSP(s);
    const int last = first + own - 1;
    // A species without processes keeps whatever ELHEAT already held.
    if (own != 0) {
      for (int k = 1; k <= regions; ++k) {
        ELHEAT(s, k) = 0.0f;
        SUMWREG(k) = 1.0e-30;
      }
      for (int p = first; p <= last; ++p) {
        if (!(ar.THRESH(p) == 0.0f && ai.IONIZ(p) == 0)) continue;
        // The first iteration uses a fixed coefficient with weight 1 instead of the cell average.
        // It is assigned, not added, so several elastic processes still give 5e-8.
        if (i2.ITER == 1) {
          for (int k = 1; k <= regions; ++k) {
            ELHEAT(s, k) = 5.0e-8f;
            SUMWREG(k) = 1.0;
          }
          continue;
        }
        for (int j = 1; j <= mesh_z(); ++j)
          for (int i = 1; i <= mesh_r(); ++i) {
            const int R = workjexi1.IREGION(i, j);
            const float TERZIJ = static_cast<float>(vok_electron_temperature.TEFL(i, j));
            // MODE 2 here goes with an electron temperature as the argument, unlike the reduced
            // field in colrate_boltz.
            const float kp = efinboltz(TERZIJ, vokworkai.ISPCOL(p), 2, R);
            const double w = static_cast<double>(workjexi1.IPLASMA(i, j)) * workjexr1.DENS(i, j, e) *
                             workjexr2.VOLC(i, j);
            SUMWREG(R) += w;
            ELHEAT(s, R) = static_cast<float>(ELHEAT(s, R) + kp * w);
          }
      }
      // Divides by the summed weights and applies the elastic energy factor: a mean of 5e-8 at
      // mass 40 gives 5e-8 x 0.001091 / 40 x 1.5 = 2.05e-12.
      for (int k = 1; k <= regions; ++k)
        ELHEAT(s, k) = static_cast<float>(ELHEAT(s, k) * (0.001091f / ar.XMASSSP(s) * 1.5f) / SUMWREG(k));
    }
    // Processes are numbered species by species, with a superelastic one after the species' own.
    // From first = 1, four processes and ISUPER = 1 put the next species at 6; skipping this step
    // for an empty species would shift all later ones.
    first += own + (ai.ISUPER(s) == 1 ? 1 : 0);
  }
}

}  // namespace duvo
