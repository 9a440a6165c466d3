// Reaction rates and species sources. At every node: the electron-ion
// collision frequency and the electron mobility; the rate of every reaction
// (rate coefficient times the densities of its reactants), the heavy-particle
// rates from the Arrhenius forms with their equilibrium factors, the
// electron-impact rates from the electron energy modules' frequencies, the
// beam rates and the dust charging; the gas heating power; and the net volume
// source of every species, with the beam electrons, the negative-ion limiter
// of the ambipolar model, the dust density and the afterglow of pulsed coils.
#include "chem/reaction_rates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "common/test_seams.h"
#include "common/threads.h"
#include "chem/aerosol_subs.h"
#include "chem/sputter_face_rates.h"
#include "services/mesh_lookup.h"
#include "surface/photon_sources_surface.h"
#include "vok/beam.h"
#include "potential_arrays.h"
#include "state_registry.h"
#include "workcf.h"
#include "workchem.h"
#include "workjex_limits.h"
#include "workjexc1.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexi10.h"
#include "workjexr2.h"
#include "workjexr5.h"
#include "workkin.h"
#include "workkinrates.h"
#include "worktarsel.h"
#include "workvok.h"
#include "services/electron_species.h"

namespace duvo {

namespace {

// The nodes every loop visits: all nodes of the plasma zone, or the plasma
// nodes of the node list when it is in use. Node n (0-based) of the range.
struct NodeRange {
  bool listed = false;
  int nr = 0;
  int count = 0;
  void at(int n, int& i, int& j) const {
    if (listed) {
      i = workjexi1.INODE(n + 1);
      j = workjexi1.JNODE(n + 1);
    } else {
      i = n % nr + 1;
      j = n / nr + 1;
    }
  }
  // Calls f(i, j) for node 0, 1, ... of the range in turn; f's work is
  // taken into the loop (each node's call would cost about as much).
  template <class F>
  [[gnu::flatten]] void each_in_order(F&& f) const {
    if (listed) {
      for (int n = 1; n <= count; ++n) f(workjexi1.INODE(n), workjexi1.JNODE(n));
    } else if (nr > 0) {
      for (int j = 1; j <= count / nr; ++j)
        for (int i = 1; i <= nr; ++i) f(i, j);
    }
  }
  // The same, shared by the team when it has more than one thread.
  template <class F>
  void each(F&& f) const {
    if (!team_shared()) {
      each_in_order(f);
      return;
    }
    parallel_for(0, count - 1, [&](int n) {
      int i = 0, j = 0;
      at(n, i, j);
      f(i, j);
    });
  }
};

NodeRange node_range() {
  NodeRange r;
  r.listed = workjexi2.INODE_LIST == 1;
  r.nr = workjexi1.IRBINS;
  r.count = r.listed ? std::clamp<int>(workjexi2.NNODE_PLASMA, 0, kNodeListDim) : r.nr * workjexi1.IZBINS;
  return r;
}

bool beam_on() {
  const Workjexi2& i2 = workjexi2;
  return i2.IEBEAM != 0 || i2.ISECONDARY != 0 || i2.IEBTHERFIELD != 0;
}

bool is_electron_name(int s) { return s >= 1 && s <= ISPECDIM && workjexc1.SPNAME(s) == "E"; }

}  // namespace

float coulomb_collision_frequency(float TEKIN, double DENE, double DENIONQ) {
  const float T = std::max(TEKIN, 1.5f) * 11594.2f;
  const float ne = static_cast<float>(std::max(DENE, 1.0e9)) * 1.0e6f;
  const float ni = static_cast<float>(std::max(DENIONQ, 1.0e8)) * 1.0e6f;
  const float coulomb_log = std::log(1.24e7f * std::sqrt(T * T * T / ne));
  const float rsqrt = 1.0f / std::sqrt(T);
  return coulomb_log * 3.64e-6f * ni * (rsqrt * rsqrt * rsqrt);
}

double rate_coefficient(int IRTYPE, double A, double B, double C, double TGAS, double TE) {
  if (IRTYPE == 1) return A * std::pow(TGAS / 298.0, B) * std::exp(-C / TGAS);
  if (IRTYPE == -1) {
    const double te = std::max(TE, 0.01);
    return A * std::pow(te, B) * std::exp(-C / te);
  }
  return A;
}

double equilibrium_factor(double TGAS, double RKQ0, double RKQ1, double RKQ2, int IEQDN) {
  const float dt = static_cast<float>(TGAS - 300.0);
  const float dt2 = dt * dt;
  return std::exp(RKQ0 * (1.0 + RKQ1 * static_cast<double>(dt) + RKQ2 * static_cast<double>(dt2)) / TGAS) *
         std::pow(7.3402e21 / TGAS, IEQDN);
}

namespace {

// The sizes every step of ratesub works with.
struct RateSizes {
  NodeRange nodes;
  int ns = 0;     // species
  int nreac = 0;  // reactions
  int e = 0;      // the electron species
  bool has_electrons = false;
};

// 1. Charge-weighted density of the charged heavy species, summed in
// species order over the species that carry a charge.
void charged_heavy_density(const RateSizes& z) {
  const Workjexi1& i1 = workjexi1;
  const auto& DEN = workchemd3.DEN;
  std::array<std::pair<int, double>, ISPECDIM> charged{};  // species, |charge|
  int n = 0;
  for (int k = 1; k <= z.ns; ++k)
    if (k != z.e && i1.ICHARGE(k) != 0) charged[static_cast<std::size_t>(n++)] = {k, std::abs(i1.ICHARGE(k))};
  z.nodes.each_in_order([&](int i, int j) {
    double q = 0.0;
    for (int m = 0; m < n; ++m) q += charged[static_cast<std::size_t>(m)].second * DEN(i, j, charged[static_cast<std::size_t>(m)].first);
    workkinrates.DENIONQ(i, j) = q;
  });
}

// 2. With the node list only the listed nodes are written below: clear the rest.
void clear_unlisted_rates(const RateSizes& z) {
  const Workjexi1& i1 = workjexi1;
  auto& RATE = workkinrates.RATE;
  for (int r = 1; r <= z.nreac; ++r)
    for (int j = 1; j <= i1.IZBINS; ++j)
      for (int i = 1; i <= i1.IRBINS; ++i) RATE(i, j, r) = 0.0;
}

// 3. Electron collisions: Coulomb frequency, total frequency, mobility.
void electron_collision_frequencies(const RateSizes& z) {
  Workkinrates& out = workkinrates;
  const auto& DEN = workchemd3.DEN;
  const NodeRange& nodes = z.nodes;
  const int e = z.e;
  nodes.each([&](int i, int j) {
    const float nu_ei = coulomb_collision_frequency(workglobal.TEKIN(i, j), DEN(i, j, e), out.DENIONQ(i, j));
    out.COLEI(i, j) = nu_ei;
    const double nu = static_cast<double>(workcfcharged.NUF(i, j)) + static_cast<double>(nu_ei);
    workchemd3.COLFREQ_SP(i, j, e) = nu;
    const float mu = static_cast<float>(static_cast<double>(1.7563e15f) / nu);
    workchemr1.XMOBZ(i, j, e) = mu;
    workchemr1.XMOBR(i, j, e) = mu;
  });
}

// 4. The third body "M" stands for every heavy species while the rates are formed.
void third_body_density(const RateSizes& z, int m_spec) {
  auto& DEN = workchemd3.DEN;
  z.nodes.each_in_order([&](int i, int j) {
    double total = 0.0;
    for (int k = 1; k <= z.ns; ++k)
      if (k != z.e && k != m_spec) total += DEN(i, j, k);
    DEN(i, j, m_spec) = total;
  });
}

// Whether node (i, j) lies in the plasma zone, and its place there in the
// kept per-node lists.
bool in_zone(int i, int j) { return i >= 1 && i <= workjexi1.IRBINS && j >= 1 && j <= workjexi1.IZBINS; }
std::size_t gas_rate_node(int i, int j) {
  return static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(workjexi1.IRBINS) * static_cast<std::size_t>(j - 1);
}

// The reactions with a rate of their own, gathered once per call: form, and
// the reactant species in slot order.
struct OwnRateReaction {
  int r = 0;
  int form = 0;
  int first = 0, last = 0;  // reactants at species[first .. last)
  int kept = 0;             // form 1: its place among the kept coefficients
};
struct OwnRates {
  std::vector<OwnRateReaction> reactions;
  std::vector<int> species;
};

void gather_own_rates(const RateSizes& z, OwnRates& out) {
  const Workjexi1& i1 = workjexi1;
  out.reactions.clear();
  out.species.clear();
  int kept = 0;
  for (int r = 1; r <= z.nreac; ++r) {
    if (workjexd1.RATEA(r) == 0.0) continue;
    OwnRateReaction x{r, workkini1.IRTYPE(r), static_cast<int>(out.species.size()), 0, 0};
    if (x.form == 1) x.kept = kept++;
    for (int s = 1; s <= std::min(i1.NRXREAC(r), kFirstProductSlot - 1); ++s) {
      const int sp = i1.IRXSPEC(s, r);
      if (sp >= 1 && sp <= z.ns) out.species.push_back(sp);
    }
    x.last = static_cast<int>(out.species.size());
    out.reactions.push_back(x);
  }
}

// Rate coefficients in the gas temperature alone (form 1) of every node,
// kept between calls: the gas temperature moves far less often than the
// fluid steps. A node's coefficients are formed again when its temperature
// differs (in any bit) from the one they were formed at; all of them when
// the reactions of form 1, their constants or the mesh change.
struct GasRateCache {
  std::vector<int> reactions;
  std::vector<std::array<double, 3>> constants;  // A, B, C
  int nr = 0, nz = 0;
  std::vector<double> tgas;          // per node
  std::vector<unsigned char> known;  // per node
  std::vector<double> coefficient;   // per node, the reactions side by side
};
GasRateCache gas_rates;
DUVO_STATE_RESET(ratesub_gas_rates, [] { gas_rates = GasRateCache{}; })

// Brings the kept coefficients of form 1 up to the gas temperature of every
// node of the range.
void refresh_gas_rates(const RateSizes& z, const OwnRates& own) {
  GasRateCache& c = gas_rates;
  const Workjexd1& d1 = workjexd1;
  static std::vector<int> reactions;  // this call's, kept for their capacity
  static std::vector<std::array<double, 3>> constants;
  reactions.clear();
  constants.clear();
  for (const OwnRateReaction& x : own.reactions)
    if (x.form == 1) {
      reactions.push_back(x.r);
      constants.push_back({d1.RATEA(x.r), d1.RATEB(x.r), d1.RATEC(x.r)});
    }
  const int nr = workjexi1.IRBINS, nz = workjexi1.IZBINS;
  const auto same_bits = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::memcmp(a.data(), b.data(), sizeof a) == 0;
  };
  const bool same = reactions == c.reactions && nr == c.nr && nz == c.nz &&
                    std::equal(constants.begin(), constants.end(), c.constants.begin(), c.constants.end(), same_bits);
  if (!same) {
    c.reactions = reactions;
    c.constants = constants;
    c.nr = nr;
    c.nz = nz;
    const auto nodes = static_cast<std::size_t>(std::max(nr, 0)) * static_cast<std::size_t>(std::max(nz, 0));
    c.tgas.assign(nodes, 0.0);
    c.known.assign(nodes, 0);
    c.coefficient.assign(nodes * c.reactions.size(), 0.0);
  }
  const std::size_t m = c.reactions.size();
  if (m == 0) return;
  z.nodes.each([&](int i, int j) {
    if (!in_zone(i, j)) return;
    const std::size_t n = gas_rate_node(i, j);
    const double T = workchemd3.TGASN(i, j);
    if (c.known[n] != 0 && std::memcmp(&c.tgas[n], &T, sizeof T) == 0) return;
    for (std::size_t l = 0; l < m; ++l) {
      const auto& [A, B, C] = c.constants[l];
      c.coefficient[n * m + l] = rate_coefficient(1, A, B, C, T, 0.0);
    }
    c.tgas[n] = T;
    c.known[n] = 1;
  });
}

// 5. Rate coefficients of the reactions with a rate of their own, times the
// densities of their reactants.
void own_rate_coefficients(const RateSizes& z) {
  const Workjexd1& d1 = workjexd1;
  const auto& DEN = workchemd3.DEN;
  auto& RATE = workkinrates.RATE;
  const auto& IPLASMA = workjexi1.IPLASMA;
  const NodeRange& nodes = z.nodes;
  static OwnRates own;
  gather_own_rates(z, own);
  refresh_gas_rates(z, own);
  const GasRateCache& cache = gas_rates;
  const std::size_t m = cache.reactions.size();
  parallel_for_dynamic(0, static_cast<int>(own.reactions.size()) - 1, [&](int x) {
    const OwnRateReaction& q = own.reactions[static_cast<std::size_t>(x)];
    const int r = q.r;
    const auto l = static_cast<std::size_t>(q.kept);
    nodes.each_in_order([&](int i, int j) {
      double k = 0.0;
      if (q.form == 1 && in_zone(i, j)) {
        k = cache.coefficient[gas_rate_node(i, j) * m + l];
      } else {
        const double te = q.form == -1 ? vok_electron_temperature.TEFL(i, j) : 0.0;
        k = rate_coefficient(q.form, d1.RATEA(r), d1.RATEB(r), d1.RATEC(r), workchemd3.TGASN(i, j), te);
      }
      RATE(i, j, r) = k * static_cast<double>(IPLASMA(i, j));
    });
    for (int s = q.first; s < q.last; ++s) {
      const int sp = own.species[static_cast<std::size_t>(s)];
      nodes.each_in_order([&](int i, int j) { RATE(i, j, r) *= DEN(i, j, sp); });
    }
  });
}

// 6. Equilibrium factors.
void apply_equilibrium_factors(const RateSizes& z, int neq) {
  const Workkineq& eq = workkineq;
  auto& RATE = workkinrates.RATE;
  const auto& IPLASMA = workjexi1.IPLASMA;
  const NodeRange& nodes = z.nodes;
  const int nreac = z.nreac;
  nodes.each([&](int i, int j) {
    if (IPLASMA(i, j) != 1) return;
    for (int l = 1; l <= neq; ++l) {
      const int g = eq.IEQREAC(l);
      if (g < 1 || g > nreac) continue;
      RATE(i, j, g) *= equilibrium_factor(workchemd3.TGASN(i, j), eq.RKQ0(g), eq.RKQ1(g), eq.RKQ2(g), eq.IEQDN(g));
    }
  });
}

// 7. Every other part of the system sees no third body.
void clear_third_body(const RateSizes& z, int m_spec) {
  auto& DEN = workchemd3.DEN;
  z.nodes.each_in_order([&](int i, int j) { DEN(i, j, m_spec) = 0.0; });
}

// The harmonics of the electron Monte Carlo's source of reaction r at the
// current fluid time, per electron, added to its rate, which stays >= 0.
void add_rate_harmonics(const RateSizes& z, int r) {
  const Workjexi2& i2 = workjexi2;
  const auto& DEN = workchemd3.DEN;
  auto& RATE = workkinrates.RATE;
  const auto& IPLASMA = workjexi1.IPLASMA;
  const double T = workkind3.TCALL + workcfgas.TIMEKIN;
  const int nslots = std::clamp(i2.INUMBREACS, 0, std::min(ISIFTRDIM1, NHARDIM));
  const int nh = std::clamp(i2.INHARMONICS, 0, std::min(NHARMONICDIM1, NHARDIM));
  bool added = false;
  for (int u = 1; u <= nslots; ++u) {
    if (workjexi3.IREACNUMB(u) != workjexi1.ISPECNUM(r)) continue;
    added = true;
    for (int h = 1; h <= nh; ++h)
      z.nodes.each_in_order([&](int i, int j) {
        RATE(i, j, r) += source_harmonic(i, j, u, h, T) * static_cast<double>(IPLASMA(i, j)) / (DEN(i, j, z.e) + 1.0);
      });
  }
  if (!added) return;
  z.nodes.each_in_order([&](int i, int j) { RATE(i, j, r) = std::max(RATE(i, j, r), 0.0); });
}

// 8. Electron-impact rates: the electron modules' frequency per target,
// divided by the electron density that step 9 multiplies back in.
void electron_impact_frequencies(const RateSizes& z) {
  const Workjexi1& i1 = workjexi1;
  const Workjexd1& d1 = workjexd1;
  const auto& DEN = workchemd3.DEN;
  auto& RATE = workkinrates.RATE;
  const auto& IPLASMA = i1.IPLASMA;
  const Workjexi2& i2 = workjexi2;
  const bool harmonics = i2.IHARMONIC != 0 && i2.IHARMONIC <= i2.ITER && i2.INUMBREACS > 0;
  for (int r = 1; r <= z.nreac; ++r) {
    if (d1.RATEA(r) != 0.0) continue;
    for (int s = 1; s <= std::min(i1.NRXREAC(r), kFirstProductSlot - 1); ++s) {
      if (!is_electron_name(i1.IRXSPEC(s, r))) continue;
      z.nodes.each_in_order([&](int i, int j) {
        RATE(i, j, r) = static_cast<double>(vok_electron_rates.RATEE(i, j, r)) / (DEN(i, j, z.e) + 1.0) *
                        static_cast<double>(IPLASMA(i, j));
      });
      if (harmonics) add_rate_harmonics(z, r);
    }
  }
}

// 9. The reactant densities of the electron-impact reactions.
void electron_impact_reactant_densities(const RateSizes& z) {
  const Workjexi1& i1 = workjexi1;
  const Workjexd1& d1 = workjexd1;
  const auto& DEN = workchemd3.DEN;
  auto& RATE = workkinrates.RATE;
  const auto& IPLASMA = i1.IPLASMA;
  const NodeRange& nodes = z.nodes;
  for (int r = 1; r <= z.nreac; ++r) {
    if (d1.RATEA(r) != 0.0) continue;
    for (int s = 1; s <= std::min(i1.NRXREAC(r), kFirstProductSlot - 1); ++s) {
      const int sp = i1.IRXSPEC(s, r);
      if (sp < 1 || sp > z.ns) continue;
      nodes.each([&](int i, int j) { RATE(i, j, r) *= DEN(i, j, sp) * static_cast<double>(IPLASMA(i, j)); });
    }
  }
}

// The rows of the rates and of the densities are rows of different arrays.
void per_electron_row(double* __restrict rate, const float* __restrict per_electron, const double* __restrict ne,
                      const std::int32_t* __restrict plasma, int nr) {
  for (int i = 0; i < nr; ++i)
    rate[i] = static_cast<double>(per_electron[i]) / (ne[i] + 1.0) * static_cast<double>(plasma[i]);
}
void times_density_row(double* __restrict rate, const double* __restrict n, const std::int32_t* __restrict plasma, int nr) {
  for (int i = 0; i < nr; ++i) rate[i] *= n[i] * static_cast<double>(plasma[i]);
}

// 8, 9 over the rows of the plasma zone, reaction by reaction: one pass
// forms the frequency per electron and multiplies in the reactant densities,
// each node with the same operations in the same order as the two steps.
// Used without the harmonics of the electron Monte Carlo.
void electron_impact_rates_by_rows(const RateSizes& z) {
  const Workjexi1& i1 = workjexi1;
  const Workjexd1& d1 = workjexd1;
  const auto& DEN = workchemd3.DEN;
  auto& RATE = workkinrates.RATE;
  const int nr = z.nodes.nr;
  const int nz = nr > 0 ? z.nodes.count / nr : 0;
  const bool frequencies = workjexi2.INOPLASMA == 0 && z.has_electrons;
  for (int r = 1; r <= z.nreac; ++r) {
    if (d1.RATEA(r) != 0.0) continue;
    std::array<int, kFirstProductSlot - 1> reactants{};
    int nreactants = 0;
    bool by_electrons = false;
    for (int s = 1; s <= std::min(i1.NRXREAC(r), kFirstProductSlot - 1); ++s) {
      const int sp = i1.IRXSPEC(s, r);
      by_electrons = by_electrons || (frequencies && is_electron_name(sp));
      if (sp >= 1 && sp <= z.ns) reactants[static_cast<std::size_t>(nreactants++)] = sp;
    }
    parallel_for(1, nz, [&](int j) {
      double* rate = &RATE(1, j, r);
      const std::int32_t* plasma = &i1.IPLASMA(1, j);
      if (by_electrons) per_electron_row(rate, &vok_electron_rates.RATEE(1, j, r), &DEN(1, j, z.e), plasma, nr);
      for (int m = 0; m < nreactants; ++m) times_density_row(rate, &DEN(1, j, reactants[static_cast<std::size_t>(m)]), plasma, nr);
    });
  }
}

// 11. Dust charging: the master charging rate shared among the collection
// reactions in proportion to the charge density of their species.
void dust_charging_rates(const RateSizes& z, int r0, int ndust) {
  const Workjexi1& i1 = workjexi1;
  const Workkini1& k1 = workkini1;
  const auto& DEN = workchemd3.DEN;
  auto& RATE = workkinrates.RATE;
  const auto& IPLASMA = i1.IPLASMA;
  for (int l = 1; l <= ndust; ++l) {
    const int rl = k1.IDUSTRX(2, l);
    for (int j = 1; j <= i1.IZBINS; ++j)
      for (int i = 1; i <= i1.IRBINS; ++i) RATE(i, j, rl) = 0.0;
  }
  if (beam_on()) clear_beam_fluid_rate(r0);
  z.nodes.each_in_order([&](int i, int j) {
    if (IPLASMA(i, j) != 1) return;
    double sum = 1.0e-30;
    for (int l = 1; l <= ndust; ++l) {
      const int sl = k1.IDUSTRX(1, l);
      sum += static_cast<double>(i1.ICHARGE(sl)) * DEN(i, j, sl);
    }
    const double f = RATE(i, j, r0) / sum;
    for (int l = 1; l <= ndust; ++l) {
      const int sl = k1.IDUSTRX(1, l);
      RATE(i, j, k1.IDUSTRX(2, l)) = DEN(i, j, sl) * f * static_cast<double>(i1.ICHARGE(sl));
    }
  });
}

// 12. Beam electrons add their own electron-impact rates.
void beam_electron_rates(const RateSizes& z) {
  const Workjexd1& d1 = workjexd1;
  auto& RATE = workkinrates.RATE;
  const auto& IPLASMA = workjexi1.IPLASMA;
  for (int r = 1; r <= z.nreac; ++r) {
    if (d1.RATEA(r) != 0.0) continue;
    z.nodes.each_in_order([&](int i, int j) {
      RATE(i, j, r) += static_cast<double>(vok_cell_results.EBRATE(i, j, r)) * static_cast<double>(IPLASMA(i, j));
    });
  }
}

// 14. Gas heating by the heat-releasing reactions.
void reaction_gas_heating(const RateSizes& z, int nheat) {
  const Workjexi1& i1 = workjexi1;
  const auto& RATE = workkinrates.RATE;
  const auto& IPLASMA = i1.IPLASMA;
  z.nodes.each_in_order([&](int i, int j) {
    float p = 0.0f;
    if (IPLASMA(i, j) == 1)
      for (int l = 1; l <= nheat; ++l) {
        const int r = i1.IHEATRX(l);
        p += static_cast<float>(RATE(i, j, r) * 1.60277e-19 * static_cast<double>(workjexr2.HEATE(r)));
      }
    workkinrates.POWHEAT(i, j) = p;
  });
}

// The reaction terms of every species, gathered once per call into lists
// kept between calls (their capacity stays).
struct SpeciesTerms {
  std::vector<SourceTerm> terms;  // species by species, each in reaction and slot order
  std::vector<int> first;         // species k's run starts at first[k]
};

// The terms of each species: reaction r takes its rate from the species of
// every reactant slot and gives it to the species of every product slot. A
// species' terms keep the reaction and slot order; the sums of different
// species never meet, so each species may be summed on its own.
void gather_species_terms(int nreac, int ns, SpeciesTerms& out) {
  const Workjexi1& i1 = workjexi1;
  const auto& RATE = workkinrates.RATE;
  out.terms.clear();
  out.first.assign(static_cast<std::size_t>(ns) + 2, 0);
  for (int k = 1; k <= ns; ++k) {
    out.first[static_cast<std::size_t>(k)] = static_cast<int>(out.terms.size());
    for (int r = 1; r <= nreac; ++r) {
      // Reaction r's rates from node (0, 1) on: node (i, j) at i + stride (j - 1).
      const double* rate = &RATE(0, 1, r);
      for (int s = 1; s <= std::min(i1.NRXREAC(r), kFirstProductSlot - 1); ++s)
        if (i1.IRXSPEC(s, r) == k) out.terms.push_back({rate, true});
      for (int s = kFirstProductSlot; s <= std::min(i1.NRXPEND(r), 10); ++s)
        if (i1.IRXSPEC(s, r) == k) out.terms.push_back({rate, false});
    }
  }
  out.first[static_cast<std::size_t>(ns) + 1] = static_cast<int>(out.terms.size());
}

// 15. Species sources: each reaction takes its rate from every reactant
// slot and gives it to every product slot. The additions at a node run in
// reaction and slot order whatever the thread count.
void reaction_species_sources(const RateSizes& z) {
  const NodeRange& nodes = z.nodes;
  const int ns = z.ns;
  static SpeciesTerms q;
  gather_species_terms(std::max(z.nreac, 0), ns, q);
  auto& SRC = workkinrates.SRC;
  const auto terms_of = [&](int k) {
    const auto b = static_cast<std::size_t>(q.first[static_cast<std::size_t>(k)]);
    const auto e = static_cast<std::size_t>(q.first[static_cast<std::size_t>(k) + 1]);
    return std::span<const SourceTerm>(q.terms.data() + b, e - b);
  };
  // Offset of node (i, j) from node (0, 1) in RATE.
  const std::ptrdiff_t stride = &workkinrates.RATE(0, 2, 1) - &workkinrates.RATE(0, 1, 1);
  if (nodes.listed) {
    nodes.each([&](int i, int j) {
      for (int k = 1; k <= ns; ++k)
        add_source_terms(std::span<double>(&SRC(i, j, k), 1), terms_of(k), i + stride * (j - 1));
    });
    return;
  }
  const int nr = nodes.nr;
  parallel_for(1, nr > 0 ? nodes.count / nr : 0, [&](int j) {
    for (int k = 1; k <= ns; ++k)
      add_source_terms(std::span<double>(&SRC(1, j, k), static_cast<std::size_t>(nr)), terms_of(k), 1 + stride * (j - 1));
  });
}

// 16. Slow electrons left by the beam.
void beam_slow_electrons(const RateSizes& z) {
  auto& SRC = workkinrates.SRC;
  const auto& IPLASMA = workjexi1.IPLASMA;
  z.nodes.each_in_order([&](int i, int j) {
    SRC(i, j, z.e) += static_cast<double>(vok_cell_results.EBSRC(i, j)) * static_cast<double>(IPLASMA(i, j));
  });
}

// 17. Negative-ion limiter of the ambipolar model: negative charge above
// XNEGLIM times the electron density returns to electrons and neutral
// partners over ten time steps.
void negative_ion_limiter(const RateSizes& z, float neglim) {
  const Workjexi1& i1 = workjexi1;
  const Workkini1& k1 = workkini1;
  const auto& DEN = workchemd3.DEN;
  auto& SRC = workkinrates.SRC;
  const int ns = z.ns;
  const int e = z.e;
  z.nodes.each_in_order([&](int i, int j) {
    double negsum = 0.0;
    for (int k = 1; k <= ns; ++k)
      if (k != e && i1.ICHARGE(k) < 0) negsum += DEN(i, j, k);
    workkinrates.NEGSUM(i, j) = negsum;
    const double limit = DEN(i, j, e) * static_cast<double>(neglim);
    if (!(limit < negsum)) return;
    const double x = (negsum - limit) / (10.0 * workkind3.DTSTEP);
    SRC(i, j, e) += x;
    for (int k = 1; k <= ns; ++k) {
      if (k == e || i1.ICHARGE(k) >= 0) continue;
      const double d = DEN(i, j, k) * x / (negsum + 1.0e-10);
      SRC(i, j, k) -= d;
      const int partner = k1.INEGPART(k);
      if (partner >= 1 && partner <= ns) SRC(i, j, partner) += d;
    }
  });
}

// 18. The prescribed dust density.
void prescribed_dust_density(const RateSizes& z, int dust) {
  auto& DEN = workchemd3.DEN;
  z.nodes.each_in_order([&](int i, int j) { DEN(i, j, dust) = workkind1.DENDUST(i, j); });
}

// 19. Afterglow of pulsed coils: while every coil set is off.
void pulsed_coil_afterglow(const RateSizes& z) {
  const Workjexi2& i2 = workjexi2;
  auto& SRC = workkinrates.SRC;
  const auto& IPLASMA = workjexi1.IPLASMA;
  bool all_off = true;
  for (int c = 1; c <= std::clamp<int>(i2.ICOILP, 0, 2); ++c)
    all_off = all_off && worktarselr5.PULSEFAC(c) < 1.01e-6f;
  if (!all_off) return;
  for (int k = 1; k <= z.ns; ++k) {
    const double pulse_floor = worktarselr5.SRCMIN(k);
    if (!(pulse_floor > 0.0)) continue;
    z.nodes.each_in_order([&](int i, int j) { SRC(i, j, k) += pulse_floor * static_cast<double>(IPLASMA(i, j)); });
  }
}

// Sources of sputtered atoms: the face rates follow the ion fluxes of this
// fluid step, the end-point densities are those of the last sputter run.
void sputtered_atom_sources(const RateSizes& z) {
  const Workjexi2& i2 = workjexi2;
  if (!(i2.ISPUTTER_START <= i2.ITER && i2.ISPUTTER != 0)) return;
  if (workkini2.ISPUTEXC_ON == 0) spfluxsub();
  auto& SRC = workkinrates.SRC;
  for (int k = 1; k <= z.ns; ++k)
    z.nodes.each_in_order([&](int i, int j) { SRC(i, j, k) += sputter_node_source(i, j, k); });
}

}  // namespace

double source_harmonic(int i, int j, int slot, int h, double T) {
  const std::complex<float> a = vok_cell_results.HARMSRC(i, j, slot, h);
  const double mod = std::sqrt(static_cast<double>(a.real()) * a.real() + static_cast<double>(a.imag()) * a.imag());
  const auto omega = static_cast<float>(static_cast<double>(static_cast<float>(h) * 6.2831855f) * workjexd1.FREQ);
  const float theta = omega * static_cast<float>(T);
  return 2.0 * mod * std::cos(static_cast<double>(theta + vok_cell_results.HARMPHA(i, j, slot, h) - 3.1415927f));
}

namespace {

// add_source_terms over W consecutive nodes, their sums in registers.
template <int W>
void add_source_terms_block(double* s, std::span<const SourceTerm> terms, std::ptrdiff_t offset) {
  std::array<double, W> sum;
  for (int w = 0; w < W; ++w) sum[w] = s[w];
  for (const SourceTerm& t : terms) {
    const double* rate = t.rate + offset;
    if (t.loss) {
      for (int w = 0; w < W; ++w) sum[w] -= rate[w];
    } else {
      for (int w = 0; w < W; ++w) sum[w] += rate[w];
    }
  }
  for (int w = 0; w < W; ++w) s[w] = sum[w];
}

}  // namespace

void add_source_terms(std::span<double> src, std::span<const SourceTerm> terms, std::ptrdiff_t offset) {
  const auto n = static_cast<std::ptrdiff_t>(src.size());
  double* s = src.data();
  std::ptrdiff_t i = 0;
  for (; i + 8 <= n; i += 8) add_source_terms_block<8>(s + i, terms, offset + i);
  for (; i + 4 <= n; i += 4) add_source_terms_block<4>(s + i, terms, offset + i);
  for (; i + 2 <= n; i += 2) add_source_terms_block<2>(s + i, terms, offset + i);
  for (; i < n; ++i) add_source_terms_block<1>(s + i, terms, offset + i);
}

void ratesub() {
  trace_call("ratesub");
  const Workjexi2& i2 = workjexi2;
  const Workkini1& k1 = workkini1;
  const int ITER = i2.ITER;
  RateSizes z;
  z.nodes = node_range();
  z.ns = species_count();
  z.nreac = reaction_count();
  z.e = electron_species();
  z.has_electrons = z.e >= 1 && z.e <= z.ns;

  charged_heavy_density(z);
  if (z.nodes.listed) clear_unlisted_rates(z);
  if (z.has_electrons) electron_collision_frequencies(z);

  const int m_spec = k1.IMSPEC;
  const bool third_body = m_spec >= 1 && m_spec <= z.ns;
  if (third_body) third_body_density(z, m_spec);
  own_rate_coefficients(z);
  const int neq = std::clamp<int>(workkineq.NEQREAC, 0, ISIFTRDIM);
  if (neq > 0) apply_equilibrium_factors(z, neq);
  if (third_body) clear_third_body(z, m_spec);

  const bool harmonics = i2.IHARMONIC != 0 && i2.IHARMONIC <= i2.ITER && i2.INUMBREACS > 0;
  if (!z.nodes.listed && !harmonics) {
    electron_impact_rates_by_rows(z);
  } else {
    if (i2.INOPLASMA == 0 && z.has_electrons) electron_impact_frequencies(z);
    electron_impact_reactant_densities(z);
  }

  // 10. Aerosol model.
  if (i2.IAEROSOL > 0) {
    aerosol_subs(1);
    if (i2.IAEROSOL <= ITER) aerosol_subs(2);
  }

  const int r0 = k1.IDUSTRXE;
  const int ndust = std::clamp<int>(k1.NDUSTRX, 0, ISIFTRDIM);
  if (k1.IDTS_ON != 0 && r0 >= 1 && r0 <= z.nreac && ndust > 0) dust_charging_rates(z, r0, ndust);
  if (beam_on()) beam_electron_rates(z);

  // 13. Aerosol model.
  if (i2.IAEROSOL > 0 && i2.IAEROSOL <= ITER) aerosol_subs(10);

  const int nheat = std::clamp<int>(workjexi4.NHEATFL, 0, ISIFTRDIM);
  if (nheat != 0) reaction_gas_heating(z, nheat);
  reaction_species_sources(z);
  sputtered_atom_sources(z);
  if (beam_on() && z.has_electrons) beam_slow_electrons(z);

  const float neglim = workjexr5.XNEGLIM;
  if (k1.IAMBI_ON == 1 && workkind3.DTSTEP != 0.0 && k1.NNEGPART > 0 && neglim < 1.0e10f && z.has_electrons)
    negative_ion_limiter(z, neglim);

  const int dust = workkini2.IDUSTSP;
  if (dust >= 1 && dust <= z.ns) prescribed_dust_density(z, dust);
  if (std::abs(i2.ICOILPULSE) * i2.ITARSEL > 0) pulsed_coil_afterglow(z);
  // Species that photon-driven surface reactions give back to the gas.
  if (workjexi10.IRADTRANS_ACTIVE == 1) add_surface_photon_sources(workkinrates.SRC);
}

}  // namespace duvo
