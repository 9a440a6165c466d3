// Ion and gas temperature equations of the heavy species that carry their
// own temperature: an implicit five-point finite-volume step with conduction,
// upwind convection by the species flux, compression work, exchange with the
// electrons, the ions and the other neutrals, resonant charge exchange, and
// reaction heat, solved by red-black over-relaxation inside an outer loop
// that refreshes the temperature-dependent coefficients; the average gas
// temperature; the region averages of the ion temperature.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "cf/charged.h"
#include "common/messages.h"
#include "chem/heavy_species.h"
#include "services/mesh_lookup.h"
#include "cf/neutral_transport.h"
#include "potential_arrays.h"
#include "state_registry.h"
#include "workcf.h"
#include "workchem.h"
#include "workiivok.h"
#include "workjexc1.h"
#include "workjexd1.h"
#include "workjexd2.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexr2.h"
#include "workjexr6.h"
#include "workkin.h"
#include "workvok.h"
#include "workpcmc.h"
#include "worksputter.h"
#include "worktarsel.h"
#include "services/electron_species.h"

namespace duvo {
namespace {

constexpr double kB = static_cast<double>(1.3807e-23f);
constexpr int kOuterLimit = 1500;
constexpr int kSweeps = 20;

// The equation of the species being solved (big: file scope, not stack).
TemperatureEquation eq{};
CellSource previous{};
CellSource NU{};  // summed collision frequency of the ion with the gas (1/s)
DUVO_STATE_RESET(tgasupdate_work, [] {
  eq = {};
  previous = {};
  NU = {};
})


double electron_density(int i, int j) {
  const int e = electron_species();
  return e >= 1 && e <= ISPECDIM ? workchemd3.DEN(i, j, e) : 0.0;
}

// Time step of the temperature equation: the fluid step in lock-step, else
// steady (dt_option 0), the option, or the span of one fluid-module call.
double temperature_step(double dt_option, int ITIMES) {
  const double times = static_cast<double>(static_cast<float>(ITIMES));
  if (workjexi2.ITEMP_LOCKSTEP == 1) return workkind3.DTSTEP / times;
  if (dt_option == 0.0) return 1.0e30;
  if (dt_option > 0.0) return dt_option / times;
  return workkind2.DTKIN / times;
}

// Cell velocity of species k from the held face fluxes.
double cell_velocity_r(int i, int j, int k) {
  const auto& f = workglobal.FLUXRH;
  return (f(i - 1, j, k) + f(i, j, k)) / (2.0 * workchemd3.DEN(i, j, k) + workjexd2.XDENMIN);
}
double cell_velocity_z(int i, int j, int k) {
  const auto& f = workglobal.FLUXZH;
  return (f(i, j - 1, k) + f(i, j, k)) / (2.0 * workchemd3.DEN(i, j, k) + workjexd2.XDENMIN);
}

// Drift of species s relative to k in cell (i, j), squared ((cm/s)^2).
double drift_squared(int i, int j, int s, int k) {
  const double dur = cell_velocity_r(i, j, s) - cell_velocity_r(i, j, k);
  const double duz = cell_velocity_z(i, j, s) - cell_velocity_z(i, j, k);
  return dur * dur + duz * duz;
}

// K per amu of (cm/s)^2: m u^2 / (3 kB) of one atomic mass unit.
constexpr double kDriftKelvin = 4.04e-9;

bool partners(int s, int k) { return workkind3.XMOLFR(s) + workkind3.XMOLFR(k) > workjexd2.XMOLEF_TG; }

// Energy exchange of species s with partner k in every cell: DIAG gains
// nu F n_s and Q gains nu F n_s T'_k, nu the collision frequency of one
// particle of s with k at the collision energy of the pair (random motion
// and drift), F = 3 kB m_s m_k / (m_s + m_k)^2. `falloff` divides nu by
// (E / TT0 + 1); `floor` counts the partner density as at least 1e4 cm^-3.
// Q also gains the share of s of the friction heat, nu F n_s m_k du^2 / (3 kB):
// the drift energy the collisions turn into heat, which holds a species in a
// steady drift at Wannier's T_s = T_k + m_k du^2 / (3 kB). NU gains nu.
struct PairRate {
  double w;       // nu F n_s: heat per kelvin of difference (W cm^-3 K^-1)
  double target;  // T'_k plus the friction's kelvins, m_k du^2 / (3 kB)
  double nu;      // collision frequency of one particle of s (1/s)
};
PairRate pair_rate(int i, int j, int s, int k, bool falloff, bool floor) {
  const auto& den = workchemd3.DEN;
  const auto& T0 = workglobal.TSPECOLD;
  const double ms = static_cast<double>(workjexr6.SPMASS(s));
  const double mk = static_cast<double>(workjexr6.SPMASS(k));
  const double mu = mk * ms / (mk + ms);
  const double F = 3.0 * kB * mu / (ms + mk);  // = 3 kB m_s m_k / (m_s + m_k)^2
  const double drift = drift_squared(i, j, s, k) * kDriftKelvin;
  const double E = mu * drift + mu * (T0(i, j, s) / ms + T0(i, j, k) / mk);
  const double q = static_cast<double>(workchemr1.SIGPAIR(node_region(i, j), s, k));
  const double nk = floor ? std::max(den(i, j, k), 1.0e4) : den(i, j, k);
  double nu = nk * 14498.5 * q * std::sqrt(E / mu);
  if (falloff) nu /= E / static_cast<double>(workjexr2.TT0) + 1.0;
  return {nu * F * den(i, j, s), T0(i, j, k) + mk * drift, nu};
}

void add_pair_exchange(int s, int k, bool falloff, bool floor) {
  const int nr = workjexi1.IRBINS;
  const int nz = workjexi1.IZBINS;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      const PairRate r = pair_rate(i, j, s, k, falloff, floor);
      eq.DIAG(i, j) += r.w;
      eq.Q(i, j) += r.w * r.target;
      NU(i, j) += r.nu;
    }
}

// Resonant charge exchange of species s with the partner p of reaction x
// (a record of ch_x_rec) in cell (i, j): each exchange trades a particle of
// s for one of the partner's temperature, so s gains k n_s n_p (3/2) kB
// (T'_p - T_s), k = A (T / 298)^B exp(-C / T) at the pair's mean temperature
// T = (T'_s + T'_p) / 2 (single precision), A, B, C the reaction's constants.
// w = 1.5 kB k n_s n_p is the heat per kelvin of difference (W cm^-3 K^-1).
double charge_exchange_weight(int i, int j, int s, int p, int x) {
  const auto& T0 = workglobal.TSPECOLD;
  const double T = static_cast<double>(static_cast<float>(0.5 * (T0(i, j, s) + T0(i, j, p))));
  const double k = workjexd1.RATEA(x) * std::pow(T / 298.0, workjexd1.RATEB(x)) * std::exp(-workjexd1.RATEC(x) / T);
  return k * 1.5 * kB * workchemd3.DEN(i, j, s) * workchemd3.DEN(i, j, p);
}

// The charge exchange of species s with the partners of all its records.
void add_charge_exchange(int s) {
  const int nr = workjexi1.IRBINS;
  const int nz = workjexi1.IZBINS;
  const auto& T0 = workglobal.TSPECOLD;
  for (int n = 1; n <= std::clamp(workpcmci1.NCXSPEC(s), 0, ISIFTRDIM); ++n) {
    const int p = workpcmci1.ICXSPEC_PART(s, n), x = workpcmci1.ICXSPEC_REAC(s, n);
    if (workjexd1.RATEA(x) == 0.0) continue;  // a rate of 0 exchanges nothing
#pragma omp parallel for schedule(static)
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        const double w = charge_exchange_weight(i, j, s, p, x);
        eq.DIAG(i, j) += w;
        eq.Q(i, j) += w * T0(i, j, p);
      }
  }
}

// Partners of the gas equation of neutral s: every other heavy species above
// the threshold; the ions with the falloff and the density floor.
template <class Each>
void for_gas_partners(int s, Each&& each) {
  for (int k = 1; k <= species_count(); ++k) {
    if (k == electron_species() || !partners(s, k)) continue;
    const bool ion = workjexi1.ICHARGE(k) != 0;
    each(k, ion);
  }
}

// Electron heating of species s: ELHEAT n_e n_s e T_e into Q (the kB T
// part of the exchange sits in the diagonal). ELHEAT, the elastic
// energy-transfer coefficient of each species and region, comes from the
// electron module: ELHEAT n_e n (e Te - kB T) is the power the electrons'
// energy equation loses in elastic collisions, 3 (m_e/M) nu_m n_e (e Te - kB T).
void add_electron_heating(int s) {
  const int nr = workjexi1.IRBINS;
  const int nz = workjexi1.IZBINS;
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i)
      eq.Q(i, j) += 1.6022e-19 * electron_density(i, j) * workchemd3.DEN(i, j, s) *
                    static_cast<double>(vok_electron_rates.ELHEAT(s, node_region(i, j))) * vok_electron_temperature.TEFL(i, j) *
                    static_cast<double>(workjexi1.IPLASMA(i, j));
}

// Heating of species s by the sputtered atoms that slow down in the gas
// (W/cm^3), scaled by SPUTHEAT_FAC, while sputter heating is on.
void sputheat_source(int s) {
  if (workkini2.ISPUTHEAT_ON != 1 || s < 1 || s > ISPUTDIM) return;
  const double f = workjexd1.SPUTHEAT_FAC;
  const int nr = std::clamp(workjexi1.IRBINS, 0, IMESHRDIM);
  const int nz = std::clamp(workjexi1.IZBINS, 0, IMESHZDIM);
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) eq.Q(i, j) += f * static_cast<double>(worksputter.SPUTHEAT(i, j, s));
}

// Heating of ion s by the inductive field of every coil set, through its
// collisions with the gas (NU, summed by the exchange).
void add_rf_heating(int s) {
  if (workjexi2.ITARSEL != 1) return;
  const int nr = workjexi1.IRBINS;
  const int nz = workjexi1.IZBINS;
  const int sets = std::clamp(workjexi2.ICOILP, 0, 2);
  const double z = static_cast<double>(workjexi1.ICHARGE(s));
  const double ms = static_cast<double>(workjexr6.SPMASS(s));
  const double w2 = 39.478416 * workjexd1.FREQ * workjexd1.FREQ;
  for (int c = 1; c <= sets; ++c)
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        const double e = static_cast<double>(worktarselr1.ETHAMP(i, j, c));
        const double nu = NU(i, j);
        eq.Q(i, j) += e * e * 1.0e7 * (workchemd3.DEN(i, j, s) * z * z * 1.5347631e-14 / ms) * nu / (nu * nu + w2);
      }
}

// The outer loop of one species: conductivity, coefficients, the sources of
// `sources`, reaction heat, 20 red-black sweeps; until the largest relative
// change of an outer iteration is below 1e-6, at most 1500 times. A species
// without a conduction partner is left alone. Non-convergence is reported.
template <class Sources>
void solve_species_temperature(int s, double dt, double tmax, const char* what, Sources&& sources) {
  const int nr = workjexi1.IRBINS;
  const int nz = workjexi1.IZBINS;
  auto& T = workcfgas.TSPEC;
  const float gamma = workkin2.GAMSP(s);
  const double C = static_cast<double>(gamma / (gamma - 1.0f)) * 1.38e-23 / dt;
  int setup = 1;
  for (int outer = 1; outer <= kOuterLimit; ++outer) {
    int u = s;
    if (!calctcond(u, setup)) return;
    assemble_transport_terms(s, C);
    NU = {};
    sources();
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) previous(i, j) = T(i, j, s);
    int species = s;
    exoheating(species, eq.Q);
    if (relax_temperature(eq, T, s, nr, nz, tmax, kSweeps, previous) < static_cast<double>(1.0e-6f)) return;
  }
  message(Sink::ReportFirst, {" **** " + std::string(what) + " TEMPERATURE OF " +
                                  std::string(workjexc1.SPNAME(s).view()) + " NOT CONVERGED IN " +
                                  std::to_string(kOuterLimit) + " ITERATIONS ****"});
}

}  // namespace

void assemble_transport_terms(int s, double C) {
  const int nr = workjexi1.IRBINS;
  const int nz = workjexi1.IZBINS;
  const auto& P = workjexi1.IPLASMA;
  const auto& den = workchemd3.DEN;
  const Workglobal& g = workglobal;
  const Workkind1& k1 = workkind1;
  const double xdenmin = workjexd2.XDENMIN;
  static FArray<double, 0, IMESHRDIM + 1, 0, IMESHZDIM + 1> VR{}, VZ{};
  const auto p = [&](int i, int j) { return static_cast<double>(P(i, j)); };
  // Every node that is not plasma is a solid wall of the gas (metal or not).
  const auto m = [&](int i, int j) { return 1.0 - static_cast<double>(P(i, j)); };

  // Face densities over the plasma (and plasma-wall) faces, and velocities.
#pragma omp parallel for schedule(static)
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      const int ip = std::min(i + 1, nr), jp = std::min(j + 1, nz);
      const double n = den(i, j, s);
      const double nzf = 0.5 * (n + den(i, jp, s)) * p(i, j) * p(i, jp) + p(i, j) * m(i, jp) * n +
                         p(i, jp) * m(i, j) * den(i, jp, s);
      const double nrf = 0.5 * (n + den(ip, j, s)) * p(i, j) * p(ip, j) + p(i, j) * m(ip, j) * n +
                         p(ip, j) * m(i, j) * den(ip, j, s);
      VZ(i, j) = g.FLUXZH(i, j, s) / (nzf + xdenmin);
      VR(i, j) = g.FLUXRH(i, j, s) / (nrf + xdenmin);
    }
  const double c = static_cast<double>(workcfloop.CADVSP(s)) / 2.0;
#pragma omp parallel for schedule(static)
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      const int im = std::max(i - 1, 1), jm = std::max(j - 1, 1);
      const int ip = std::min(i + 1, nr), jp = std::min(j + 1, nz);
      const double dz = static_cast<double>(workjexr2.DZC(j));
      // Face area over volume of the node's own cell, as the conduction and
      // the continuity of the species use: the radial factors of the cell
      // between two nodes would give a flow of zero divergence (r v = const)
      // a divergence on the axis and beside it.
      const double ar = k1.DIVW_IM(i, j);
      const double ar2 = k1.DIVW_IP(i, j);
      const double n = den(i, j, s);
      const double ce = static_cast<double>(g.TCONDR(i, j)) * k1.CONDW_IP(i, j);
      const double cn = static_cast<double>(g.TCONDZ(i, j)) * k1.CONDW_JP(i, j);
      const double cs = static_cast<double>(g.TCONDZ(i, jm)) * k1.CONDW_JM(i, j);
      const double cw = static_cast<double>(g.TCONDR(im, j)) * k1.CONDW_IM(i, j);
      eq.CE(i, j) = ce + c * ar2 * (std::abs(VR(i, j)) - VR(i, j));
      eq.CW(i, j) = cw + c * ar * (VR(im, j) + std::abs(VR(im, j)));
      eq.CN(i, j) = cn + (c / dz) * (std::abs(VZ(i, j)) - VZ(i, j));
      eq.CS(i, j) = cs + (c / dz) * (std::abs(VZ(i, jm)) + VZ(i, jm));
      eq.TIME(i, j) = C * n;
      const double exchange = kB * std::max(electron_density(i, j), 1.0e4) * std::max(n, 1.0e4) *
                              static_cast<double>(vok_electron_rates.ELHEAT(s, node_region(i, j)));
      const double outflow = c * p(i, j) *
                             ((std::abs(VR(i, j)) + VR(i, j)) * ar2 + (std::abs(VZ(i, jm)) - VZ(i, jm)) / dz +
                              (std::abs(VZ(i, j)) + VZ(i, j)) / dz + (std::abs(VR(im, j)) - VR(im, j)) * ar);
      const double compression = n * kB *
                                 ((VZ(i, jm) - VZ(i, j)) / dz * p(i, jm) * p(i, j) * p(i, jp) +
                                  (ar * VR(im, j) - ar2 * VR(i, j)) * p(im, j) * p(i, j) * p(ip, j));
      eq.DIAG(i, j) = ce + cn + cs + eq.CW(i, j) + C * n + 1.0e-35 + exchange + outflow - compression;
      eq.Q(i, j) = 0.0;
    }
}

double relax_temperature(const TemperatureEquation& e, FArray<double, 0, IMESHRDIM, 0, IMESHZDIM, 1, ISPECDIM>& T,
                         int s, int nr, int nz, double tmax, int sweeps, const CellSource& prev) {
  const auto& P = workjexi1.IPLASMA;
  const auto& T0 = workglobal.TSPECOLD;
  for (int sweep = 0; sweep < sweeps; ++sweep)
    for (int colour = 1; colour >= 0; --colour) {
#pragma omp parallel for schedule(static)
      for (int j = 1; j <= nz; ++j)
        for (int i = 1 + (j + 1 + colour) % 2; i <= nr; i += 2) {
          const int im = std::max(i - 1, 1), jm = std::max(j - 1, 1);
          const int ip = std::min(i + 1, nr), jp = std::min(j + 1, nz);
          const double t = T(i, j, s);
          const double rhs = e.TIME(i, j) * T0(i, j, s) + e.CN(i, j) * T(i, jp, s) + e.CS(i, j) * T(i, jm, s) +
                             e.Q(i, j) + e.CW(i, j) * T(im, j, s) + e.CE(i, j) * T(ip, j, s);
          // A wall node (any node that is not plasma) holds its temperature.
          const double plasma = static_cast<double>(P(i, j));
          const double next = (1.0 - plasma) * t + plasma * (-0.3 * t + 1.3 * rhs / e.DIAG(i, j));
          T(i, j, s) = std::clamp(next, 1.0, tmax);
        }
    }
  double change = 0.0;
#pragma omp parallel for schedule(static) reduction(max : change)
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      const double t = T(i, j, s);
      change = std::max(change, std::abs(t - prev(i, j)) / (t + 1.0e-10 + prev(i, j)));
    }
  return change;
}

// A species the ion Monte Carlo follows takes 11594.2 times its effective
// temperature (eV) once the Monte Carlo has filled its results, capped at
// TMAX; no equation is solved for it.
namespace {
bool monte_carlo_temperature(int s, double TMAX) {
  const int k = monte_carlo_index(s);
  if (k == 0) return false;
  auto& T = workcfgas.TSPEC;
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i)
      T(i, j, s) = std::min(static_cast<double>(11594.2f * workiivok4.TEMP_IVOK(i, j, k)), TMAX);
  return true;
}
}  // namespace

void tgasupdate(int& ITIMES) {
  const int nspec = species_count();
  refresh_sources();

  for (int s = 1; s <= nspec; ++s) {
    if (workjexi1.ICHARGE(s) == 0 && monte_carlo_temperature(s, workjexd1.TGASMAX)) continue;
    if (workjexi1.ICHARGE(s) != 0 || workkini1.ITEMPEQ(s) != 1) continue;
    const double dt = temperature_step(workjexd1.DT_TGAS, ITIMES);
    solve_species_temperature(s, dt, workjexd1.TGASMAX, "GAS", [&] {
      add_electron_heating(s);
      for_gas_partners(s, [&](int k, bool ion) { add_pair_exchange(s, k, ion, ion); });
      add_charge_exchange(s);
      sputheat_source(s);
    });
    tgas_ave();
  }
}

void tionupdate(int& ITIMES) {
  const int nspec = species_count();
  refresh_sources();

  for (int s = 1; s <= nspec; ++s) {
    if (workjexi1.ICHARGE(s) != 0 && s != electron_species() && monte_carlo_temperature(s, workjexd1.TIONMAX)) continue;
    if (workkini1.ITEMPEQ(s) != 1 || workjexi1.ICHARGE(s) == 0 || s == electron_species()) continue;
    const double dt = temperature_step(workjexd1.DT_TION, ITIMES);
    solve_species_temperature(s, dt, workjexd1.TIONMAX, "ION", [&] {
      for (int k = 1; k <= nspec; ++k)
        if (workjexi1.ICHARGE(k) == 0 && partners(s, k)) add_pair_exchange(s, k, true, false);
      add_electron_heating(s);
      add_rf_heating(s);
      add_charge_exchange(s);
      sputheat_source(s);
    });
  }

  tion_ave();
}

GasHeatBalance gas_heat_balance(int s) {
  const int nr = workjexi1.IRBINS;
  const int nz = workjexi1.IZBINS;
  const auto& P = workjexi1.IPLASMA;
  const auto& T = workcfgas.TSPEC;
  const Workglobal& g = workglobal;
  const Workkind1& k1 = workkind1;
  GasHeatBalance b{};
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      if (P(i, j) != 1) continue;
      const double V = static_cast<double>(workjexr2.VOLC(i, j));
      const double t = T(i, j, s);
      b.electrons += static_cast<double>(vok_electron_rates.ELHEAT(s, node_region(i, j))) * electron_density(i, j) *
                     workchemd3.DEN(i, j, s) * (1.6022e-19 * vok_electron_temperature.TEFL(i, j) - kB * t) * V;
      for_gas_partners(s, [&](int k, bool ion) {
        const PairRate r = pair_rate(i, j, s, k, ion, ion);
        (ion ? b.ions : b.neutrals) += r.w * (r.target - t) * V;
      });
      for (int n = 1; n <= std::clamp(workpcmci1.NCXSPEC(s), 0, ISIFTRDIM); ++n) {
        const int p = workpcmci1.ICXSPEC_PART(s, n), x = workpcmci1.ICXSPEC_REAC(s, n);
        if (workjexd1.RATEA(x) != 0.0)
          b.ions += charge_exchange_weight(i, j, s, p, x) * (workglobal.TSPECOLD(i, j, p) - t) * V;
      }
      const auto face = [&](int ii, int jj, float k, double factor) {
        if (P(ii, jj) != 1) b.walls += static_cast<double>(k) * factor * (t - T(ii, jj, s)) * V;
      };
      if (i < nr) face(i + 1, j, g.TCONDR(i, j), k1.CONDW_IP(i, j));
      if (i > 1) face(i - 1, j, g.TCONDR(i - 1, j), k1.CONDW_IM(i, j));
      if (j < nz) face(i, j + 1, g.TCONDZ(i, j), k1.CONDW_JP(i, j));
      if (j > 1) face(i, j - 1, g.TCONDZ(i, j - 1), k1.CONDW_JM(i, j));
    }
  return b;
}

void tion_ave() {
  const int nspec = species_count();
  const int nr = workjexi1.IRBINS;
  const int nz = workjexi1.IZBINS;
  const int regions = std::clamp(workjexi2.IREGIONS, 0, IREGIONDIM);
  if (regions < 1) return;
  // Weighted by the ions in each plasma cell.
  std::array<double, IREGIONDIM + 1> weight{}, sum{};
  for (int s = 1; s <= nspec; ++s) {
    if (workjexi1.ICHARGE(s) == 0 || s == electron_species()) continue;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        const double w = static_cast<double>(workjexi1.IPLASMA(i, j)) * workchemd3.DEN(i, j, s) *
                         static_cast<double>(workjexr2.VOLC(i, j));
        const auto r = static_cast<std::size_t>(node_region(i, j));
        weight[r] += w;
        sum[r] += w * workcfgas.TSPEC(i, j, s);
      }
  }
  for (int r = 1; r <= regions; ++r) {
    // A region without ions or without a gas temperature keeps its ratio.
    const auto rr = static_cast<std::size_t>(r);
    if (workjexr2.TGAS(r) <= 0.0f || !(weight[rr] > 0.0)) continue;
    workjexr2.TION(r) = static_cast<float>(sum[rr] / (weight[rr] + 1.0e-20) / static_cast<double>(workjexr2.TGAS(r)));
  }
}

void tgas_ave() {
  const SpeciesDensityView dv = species_density_view();
  const int nspec = species_count();
  const int nr = workjexi1.IRBINS;
  const int nz = workjexi1.IZBINS;
  const auto& den = dv.DEN;
  auto& T = workcfgas.TSPEC;
  auto& tg = dv.TGASN;

  for (int k = 1; k <= nspec; ++k) {
    if (workkini1.ITEMPEQ(k) != 0) continue;
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) T(i, j, k) = tg(i, j);
  }
  std::array<double, IREGIONDIM + 1> weight{}, sum{};
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      if (workjexi1.IPLASMA(i, j) != 1) continue;
      double nt = 0.0, n = 0.0, all = 0.0;
      for (int k = 1; k <= nspec; ++k) {
        if (workjexi1.ICHARGE(k) != 0) continue;
        all += den(i, j, k);
        if (workkini1.ITEMPEQ(k) != 1) continue;
        nt += den(i, j, k) * T(i, j, k);
        n += den(i, j, k);
      }
      tg(i, j) = std::max(250.0, (1.0e-30 + nt) / (n + 1.0e-20));
      const auto r = static_cast<std::size_t>(node_region(i, j));
      const double w = all * static_cast<double>(workjexr2.VOLC(i, j));
      weight[r] += w;
      sum[r] += w * tg(i, j);
    }
  const int regions = std::clamp(workjexi2.IREGIONS, 0, IREGIONDIM);
  for (int r = 1; r <= regions; ++r) {
    const auto rr = static_cast<std::size_t>(r);
    // A region without neutral gas keeps its temperature.
    if (weight[rr] > 0.0) workjexr2.TGAS(r) = static_cast<float>(sum[rr] / (weight[rr] + 1.0e-20));
  }
}

}  // namespace duvo
