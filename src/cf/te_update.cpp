// Electron energy equation: one backward-Euler step of the electron
// temperature with conduction, first-order upwind convection of (5/2) e Te
// per electron, inductive, coil, J.E, beam and reaction heating and the
// collisional loss from the rate tables, relaxed by over-relaxation; then the
// table collision frequency, the clamped copies for the kinetics, the plasma
// mean temperature and the electron-impact frequencies.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <vector>

#include "cf/charged.h"
#include "common/threads.h"
#include "cf/face_mesh.h"
#include "cf/te_relax_sweep.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "chem/full_wave_field.h"
#include "services/mesh_lookup.h"
#include "vok/electron_setup.h"
#include "potential_arrays.h"
#include "quenor/table_rates.h"
#include "state_registry.h"
#include "workcf.h"
#include "workjex_limits.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workjexr5.h"
#include "workchem.h"
#include "workkin.h"
#include "workkinrates.h"
#include "worktarsel.h"
#include "workvok.h"
#include "common/constants.h"
#include "services/electron_species.h"

namespace duvo {

namespace {

// Work arrays of one step, every node of the box set at its start.
NodeArray<double> KCONDR, KCONDZ, SRCTE, CTERP, CTERM, CTEZP, CTEZM, DIAGTE, TESTEP, TECHK;
NodeArray<RelaxNode> TERELAX;
NodeArray<float> PIND;
// The bracket of every node's temperature in the rate tables, kept from step
// to step: the search of the next temperature starts from it.
NodeArray<TableBracket> TEBRACKET;
// The nodes the relaxation sweeps update (the others cannot move), kept from
// step to step.
RelaxList TELIVE;
// The momentum-transfer rate coefficient and the power loss of every node,
// each with the log10 it was raised from.
NodeArray<KeptPower> TEMOMENTUM, TELOSS;
long unconverged_steps = 0;
DUVO_STATE_RESET(te_update_saved, [] {
  KCONDR = {}; KCONDZ = {}; SRCTE = {}; CTERP = {}; CTERM = {}; CTEZP = {}; CTEZM = {}; DIAGTE = {};
  TESTEP = {}; TECHK = {}; PIND = {}; TERELAX = {};
  TEBRACKET = {};
  TELIVE = {};
  TEMOMENTUM = {};
  TELOSS = {};
  unconverged_steps = 0;
})

constexpr double kCe = 2.4e-19;  // (3/2) e

double harmonic(double a, double b) { return a + b > 0.0 ? 2.0 * a * b / (a + b) : 0.0; }

// Thermal conductivity of the electrons at one node, reduced by Coulomb
// collisions; a node without a collision frequency conducts nothing.
double conductivity(double ne, double te, double nu, double colei) {
  if (!(nu > 0.0)) return 0.0;
  return 6.744230049662292e-4 * std::max(ne, 1.0e4) * te / nu / (1.0 + 0.7071068 * colei / nu);
}

// Time-resolved coil heating: PIND from the plasma power of each coil set
// that the inductive field solver left (POWPLAS, cycle-averaged) at the
// present phase of its field (ETHPHS), with each set's normalisation relaxed
// once per period of the fastest coil (FREQRF).
void coil_heating(int& IFIRST, int nr, int nz) {
  Workcfcharged& c = workcfcharged;
  const auto& POWPLAS = worktarselr2.POWPLAS;
  const auto& ETHPHS = worktarselr1.ETHPHS;
  const float FREQRF = worktarselr3.FREQRF;
  const int sets = std::clamp(workjexi2.ICOILP, 0, 2);
  const double dt = workkind3.DTSTEP;
  if (IFIRST == 1) {
    IFIRST = 0;
    c.TNORM_POW = 0.0;
    for (int s = 1; s <= sets; ++s) {
      c.POWCOIL_NORM(s) = 1.0;
      c.POWCOIL_AVE(s) = 0.0;
    }
  }
  const double phase = (workcfgas.TIMEKIN + workkind3.TCALL) * constants::TWOPI * static_cast<double>(FREQRF);
  for (int j = 0; j <= nz + 1; ++j)
    for (int i = 0; i <= nr + 1; ++i) PIND(i, j) = 0.0f;
  for (int s = 1; s <= sets; ++s)
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i) {
        const double sn = std::sin(static_cast<double>(ETHPHS(i, j, s)) + phase);
        const double p = sn * sn * c.POWCOIL_NORM(s) * 2.0 * static_cast<double>(POWPLAS(i, j, s));
        PIND(i, j) += static_cast<float>(p);
        c.POWCOIL_AVE(s) += p * dt * static_cast<double>(workjexr2.VOLC(i, j));
      }
  c.TNORM_POW += dt;
  if (FREQRF > 0.0f && c.TNORM_POW >= 1.0 / static_cast<double>(FREQRF)) {
    for (int s = 1; s <= sets; ++s) {
      c.POWCOIL_AVE(s) = std::max(c.POWCOIL_AVE(s) / c.TNORM_POW, 1.0e-10);
      c.POWCOIL_NORM(s) = 0.5 * c.POWCOIL_NORM(s) + 0.5 * static_cast<double>(workjexr5.PWRNORM(s)) / c.POWCOIL_AVE(s);
      c.POWCOIL_AVE(s) = 0.0;
    }
    c.TNORM_POW = 0.0;
  }
}

// Conductivities across a field of magnitude B (gauss) with components Br, Bz:
// each is multiplied by (1 + x_d^2) / (1 + x^2), x = w_ce / nu, the collision
// frequency floored so that the reduction never falls below FACANOM.
void magnetic_reduction(double B, float Br, float Bz, double nu0, double facanom, double& kr, double& kz) {
  const double w = 1.75631e7 * B;
  const double nu = std::max(nu0, w / std::sqrt(1.0 / facanom - 1.0));
  const double x = w / nu, xr = 1.75631e7 * static_cast<double>(Br) / nu, xz = 1.75631e7 * static_cast<double>(Bz) / nu;
  kr *= (1.0 + xr * xr) / (1.0 + x * x);
  kz *= (1.0 + xz * xz) / (1.0 + x * x);
}

// Whether the rate tables' temperatures of each region never fall: a node's
// bracket is then searched from the one it had.
struct TableAxes {
  std::array<bool, IREGIONDIM + 1> rises{};
  TableAxes() {
    for (int R = 1; R <= IREGIONDIM; ++R) rises[static_cast<std::size_t>(R)] = table_temperatures_rise(R);
  }
  bool operator()(int R) const { return R >= 1 && R <= IREGIONDIM && rises[static_cast<std::size_t>(R)]; }
};

// What every step of the electron energy equation reads.
struct TeContext {
  const Workjexi1& i1 = workjexi1;
  const Workjexi2& i2 = workjexi2;
  Workcfcharged& c = workcfcharged;
  decltype(vok_electron_temperature.TEFL)& TEL = electron_temperature_field();
  const decltype(workchemd3.DEN)& DEN = workchemd3.DEN;
  const decltype(workfluidcircuit.FLUXR)& FR = workfluidcircuit.FLUXR;
  const decltype(workfluidcircuit.FLUXZ)& FZ = workfluidcircuit.FLUXZ;
  const decltype(workchemd3.COLFREQ_SP)& NU = workchemd3.COLFREQ_SP;
  int e = electron_species();
  int nr = workjexi1.IRBINS, nz = workjexi1.IZBINS;
  double dt = workkind3.DTSTEP;
  bool listed = workjexi2.INODE_LIST == 1;
  int nlist = std::clamp(workjexi2.NNODE_ALL, 0, kNodeListDim);
  TableAxes axes;
  double plasma(int i, int j) const { return static_cast<double>(i1.IPLASMA(i, j)); }
  // Calls f(i, j) over the node list when one is in use, else over every node.
  template <class F> void for_nodes(F&& f) const {
    if (listed) {
      for (int n = 1; n <= nlist; ++n) f(i1.INODE(n), i1.JNODE(n));
    } else {
      for (int j = 1; j <= nz; ++j)
        for (int i = 1; i <= nr; ++i) f(i, j);
    }
  }
};

constexpr double kTiny = static_cast<double>(1.0e-20f);

// The bracket of temperature t of node (i, j) in the tables of region R,
// kept for the node.
TableBracket& node_bracket(const TeContext& x, int i, int j, float t, int R) {
  TableBracket& b = TEBRACKET(i, j);
  table_bracket_near(b, t, R, x.axes(R));
  return b;
}

// Start values: the previous temperature, unit gas density, the inductive
// heating and the conductivities.
void te_start_values(const TeContext& x) {
  Workcfcharged& c = x.c;
  const int nr = x.nr, nz = x.nz, e = x.e;
  parallel_for(0, nz + 1, [&](int j) {
    for (int i = 0; i <= nr + 1; ++i) {
      SRCTE(i, j) = CTERP(i, j) = CTERM(i, j) = CTEZP(i, j) = CTEZM(i, j) = DIAGTE(i, j) = 0.0;
      TESTEP(i, j) = TECHK(i, j) = x.TEL(i, j);
      c.GASDEN(i, j) = 1.0f;
      PIND(i, j) = worktarselr3.POWPLASTOT(i, j);
      KCONDR(i, j) = KCONDZ(i, j) =
          conductivity(x.DEN(i, j, e), x.TEL(i, j), x.NU(i, j, e), static_cast<double>(workkinrates.COLEI(i, j)));
    }
  });
}

// Gas density: the sum of every species but the electrons, on top of the one
// the start values put there.
void te_gas_density(const TeContext& x) {
  const int nspec = species_count();
  for (int k = 1; k <= nspec; ++k) {
    if (k == x.e) continue;
    for (int j = 0; j <= x.nz + 1; ++j)
      for (int i = 0; i <= x.nr + 1; ++i) x.c.GASDEN(i, j) += static_cast<float>(x.DEN(i, j, k));
  }
}

// Magnetic reduction of the conductivity across the static field, or across
// the static plus the full-wave field (the wave's azimuthal field averaged
// from the four vertices around the node).
void te_field_reduction(const TeContext& x) {
  const bool full_wave = workkini1.IMAXWELL_ON == 1;
  if (x.i2.IBFIELD < 1 && !full_wave) return;
  const double facanom = static_cast<double>(workjexr4.FACANOM);
  for (int j = 1; j <= x.nz; ++j)
    for (int i = 1; i <= x.nr; ++i) {
      const float Br = worktarselr1.BRS(std::max(i, 2), j), Bz = worktarselr1.BZS(i, j), Bt = workjexr2.BT(i, j);
      double B;
      if (full_wave) {
        const double bt = static_cast<double>(Bt) + full_wave_node_btheta(i, j);
        const double br = Br, bz = Bz;
        B = std::max(std::sqrt(br * br + bz * bz + bt * bt), 1.0e-20);
      } else {
        B = std::max(std::sqrt(Br * Br + Bz * Bz + Bt * Bt), 1.0e-20f);
      }
      magnetic_reduction(B, Br, Bz, x.NU(i, j, x.e), facanom, KCONDR(i, j), KCONDZ(i, j));
    }
}

// Power source: heating (inductive, beam, reaction), J.E over the two faces
// of each direction, and the explicit collisional loss. FBEAM is the heat
// each thermalised beam or secondary electron brings.
void te_power_source(const TeContext& x, float FBEAM) {
  // The arrays by their own names (not through x), so that the loops keep
  // their addresses in registers.
  const Workjexi1& i1 = workjexi1;
  const auto& IPLASMA = workjexi1.IPLASMA;
  const auto& EFR = workpotential.EFR;
  const auto& EFZ = workpotential.EFZ;
  const auto& FR = workfluidcircuit.FLUXR;
  const auto& FZ = workfluidcircuit.FLUXZ;
  const auto& DEN = workchemd3.DEN;
  const auto& TEL = vok_electron_temperature.TEFL;
  const auto& GASDEN = workcfcharged.GASDEN;
  const auto& EBSRC = vok_cell_results.EBSRC;
  const auto& POWHEAT = workkinrates.POWHEAT;
  const int e = x.e, heat = x.i2.ISHEATHHEAT;
  const double QE = i1.ICHARGE(e) * 8.0e-20;
  const auto node = [&](int i, int j) __attribute__((always_inline)) {
    const int im = std::max(i - 1, 1), jm = std::max(j - 1, 1);
    const int MR = std::max(IPLASMA(im, j) * IPLASMA(i, j) * IPLASMA(i + 1, j), heat);
    const int MZ = std::max(IPLASMA(i, j + 1) * IPLASMA(i, j) * IPLASMA(i, jm), heat);
    double s = static_cast<double>(PIND(i, j)) + static_cast<double>(FBEAM * EBSRC(i, j)) +
               QE * MR * (FR(im, j, e) * EFR(im, j) + FR(i, j, e) * EFR(i, j)) +
               QE * MZ * (FZ(i, j, e) * EFZ(i, j) + FZ(i, jm, e) * EFZ(i, jm));
    double src = static_cast<double>(POWHEAT(i, j)) + static_cast<double>(IPLASMA(i, j)) * s;
    if (IPLASMA(i, j) == 1) {
      const float t = static_cast<float>(TEL(i, j));
      const int R = i1.IREGION(i, j);
      // The collisional loss.
      const float L = ten_to(table_loss_log10(node_bracket(x, i, j, t, R), R), TELOSS(i, j));
      src -= DEN(i, j, e) * constants::ECHARGE * static_cast<double>(L) * static_cast<double>(GASDEN(i, j));
    }
    SRCTE(i, j) = src;
  };
  x.for_nodes(node);
}

// Coefficients: conduction by the harmonic mean of the two nodes'
// conductivities, convection upwinded (outflow on the diagonal, inflow from a
// plasma neighbour on its coefficient).
void te_coefficients(const TeContext& x) {
  const Workkind1& geo = workkind1;
  const int nr = x.nr, nz = x.nz, e = x.e;
  parallel_for(1, nz, [&](int j) {
    for (int i = 1; i <= nr; ++i) {
      const int im = std::max(i - 1, 1), jm = std::max(j - 1, 1), ip = i + 1, jp = j + 1;
      const double fr = x.FR(i, j, e), frm = x.FR(im, j, e), fz = x.FZ(i, j, e), fzm = x.FZ(i, jm, e);
      const double hrp = geo.CONDW_IP(i, j) * harmonic(KCONDR(i, j), KCONDR(ip, j));
      const double hrm = geo.CONDW_IM(i, j) * harmonic(KCONDR(i, j), KCONDR(im, j));
      const double hzp = geo.CONDW_JP(i, j) * harmonic(KCONDZ(i, j), KCONDZ(i, jp));
      const double hzm = geo.CONDW_JM(i, j) * harmonic(KCONDZ(i, j), KCONDZ(i, jm));
      CTERP(i, j) = hrp + 2.0e-19 * geo.DIVW_IP(i, j) * (std::abs(fr) - fr) * x.plasma(ip, j);
      CTERM(i, j) = hrm + 2.0e-19 * geo.DIVW_IM(i, j) * (std::abs(frm) + frm) * x.plasma(im, j);
      CTEZP(i, j) = hzp + 2.0e-19 * geo.DIVW_JP(i, j) * (std::abs(fz) - fz) * x.plasma(i, jp);
      CTEZM(i, j) = hzm + 2.0e-19 * geo.DIVW_JM(i, j) * (std::abs(fzm) + fzm) * x.plasma(i, jm);
      DIAGTE(i, j) = hrp + hrm + hzp + hzm + kTiny +
                     x.plasma(i, j) * 2.0e-19 *
                         (geo.DIVW_IP(i, j) * (std::abs(fr) + fr) + geo.DIVW_IM(i, j) * (std::abs(frm) - frm) +
                          geo.DIVW_JP(i, j) * (std::abs(fz) + fz) + geo.DIVW_JM(i, j) * (std::abs(fzm) - fzm));
    }
  });
}

using NodeShape = NodeArray<double>;
// Node (i, j) is word i + j * row of a node array.
static_assert(NodeShape::lo[0] == 0 && NodeShape::lo[1] == 0 && NodeShape::stride[0] == 1);
static_assert(NodeArray<RelaxNode>::stride[1] == NodeShape::stride[1]);

// Over-relaxed sweeps of the implicit step until the temperature changes by
// less than 1e-5 (relative) over five sweeps, at most 1000 sweeps; an
// unconverged step keeps its last sweep and says so once per run.
void te_relax(const TeContext& x) {
  const Workjexi1& i1 = x.i1;
  auto& TEL = x.TEL;
  const int nr = x.nr, nz = x.nz, e = x.e;
  const double dt = x.dt;
  const double lo = static_cast<double>(workjexr2.TELOWERLIM);
  double up = std::min(static_cast<double>(workjexr2.TEUPPERLIM), 1.0e30);
  if (x.i2.IMAGNETRON == 1) up = 7.5;
  // The terms that do not change from sweep to sweep, formed once with the
  // same operations the update uses.
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      const double ne = x.DEN(i, j, e);
      TERELAX(i, j) = {kCe * ne * TESTEP(i, j),
                       kCe * ne + 1.0e-30 + dt * DIAGTE(i, j),
                       x.plasma(i, j),
                       static_cast<double>(workkini1.IHOLDNODE(i, j)),
                       CTERP(i, j),
                       CTERM(i, j),
                       CTEZP(i, j),
                       CTEZM(i, j),
                       SRCTE(i, j)};
    }
  const RelaxGrid g{TEL.data(), TERELAX.data(), NodeShape::stride[1], dt, lo, up};
  const auto relax = [g](int i, int j) { relax_node(g, i, j); };
  const int mode = workjexi4.IPARALLEL_OPENMP;
  // The serial sweep over the whole box takes, after its first sweep, only
  // the nodes whose value can still move (relax_live_nodes).
  const bool by_list = mode == 0 && !x.listed;
  // Whether the nodes left out hold their values from the start: then the
  // list serves the first sweep too, and the convergence test, where those
  // nodes' changes are 0 (which leaves the largest change as it is).
  const bool settled = by_list && relax_live_nodes(g, nr, nz, TELIVE);
  const auto sweeps = [&](bool list) {
    for (int sweep = 1; sweep <= 1000; ++sweep) {
      if (mode == 0) {
        if (x.listed)
          x.for_nodes(relax);
        else if (list && (sweep > 1 || settled))
          relax_sweep_list(g, TELIVE.live);
        else
          relax_sweep_in_bands(g, nr, nz);
      } else if (mode == 1 || mode == -1) {
        // Red-black: a node of one colour reads only nodes of the other.
        for (int colour = 1; colour >= 0; --colour) {
          parallel_for(1, nz, [&](int j) {
            for (int i = 2 - ((j + colour) & 1); i <= nr; i += 2) relax(i, j);
          });
        }
      }
      if (sweep % 5 != 0) continue;
      double err = 0.0;
      double* const tel = TEL.data();
      double* const chk = TECHK.data();
      const auto change = [&](std::ptrdiff_t p) {
        err = std::max(err, 0.5 * std::abs(chk[p] - tel[p]) / (kTiny + chk[p] + tel[p]));
        chk[p] = tel[p];
      };
      if (list && settled) {
        for (const RelaxLink& n : TELIVE.live) change(n.t - tel);
      } else {
        x.for_nodes([&](int i, int j) { change(i + j * NodeShape::stride[1]); });
      }
      if (err < 1.0e-5) return true;
    }
    return false;
  };
  bool converged = sweeps(by_list);
  if (by_list && relax_list_left_nan(g, TELIVE.live)) {
    // Again over every node from the step's start (TESTEP).
    for (int j = 0; j <= nz + 1; ++j)
      for (int i = 0; i <= nr + 1; ++i) TEL(i, j) = TECHK(i, j) = TESTEP(i, j);
    converged = sweeps(false);
  }
  if (converged) return;
  if (x.listed)
    for (int j = 1; j <= nz; ++j)
      for (int i = 1; i <= nr; ++i)
        if (i1.IPLASMA(i, j) == 0) TEL(i, j) = lo;
  if (unconverged_steps++ == 0)
    message(Sink::ReportOnly,
            format_lines("(/,5X,A,/,5X,A,I8)", "ELECTRON ENERGY: the temperature relaxation did not converge in",
                         "1000 sweeps; the last sweep is kept. Iteration", x.i2.ITER));
}

// Derived fields: the table collision frequency, the clamped copy for the
// kinetics, the floored frequency and the plasma mean temperature; solid
// nodes next to the plasma then take their plasma neighbour's values.
void te_derived_fields(const TeContext& x) {
  Workcfcharged& c = x.c;
  float sum_tw = 0.0f, sum_w = 0.0f;
  auto& TEKIN = workglobal.TEKIN;
  const float tmin = workjexr2.TELOWERLIM, tmax = workjexr2.TEUPPERLIM;
  for (int j = 1; j <= x.nz; ++j)
    for (int i = 1; i <= x.nr; ++i) {
      const int R = x.i1.IREGION(i, j);
      const float t = static_cast<float>(x.TEL(i, j));
      // The bracket is kept for the electron-impact frequencies at the same
      // temperature.
      TableBracket& b = node_bracket(x, i, j, t, R);
      c.NUCELL(i, j) = ten_to(table_momentum_log10(b, R), TEMOMENTUM(i, j)) * c.GASDEN(i, j);
      TEKIN(i, j) = std::min(std::max(t, tmin), tmax);
      c.NUF(i, j) = std::max(c.NUCELL(i, j), 1.0e7f * workjexr2.PRES(R));
      const float w =
          workjexr2.VOLC(i, j) * static_cast<float>(x.i1.IPLASMA(i, j)) * static_cast<float>(x.DEN(i, j, x.e));
      sum_tw += t * w;
      sum_w += w;
    }
  // With no electrons in the plasma the mean temperature is zero.
  c.TEAVG = sum_w > 0.0f ? sum_tw / sum_w : 0.0f;

  const Workkini1& ki = workkini1;
  for (int n = 1; n <= std::clamp(ki.NCOPY, 0, IPATHDIM); ++n) {
    const int di = ki.ICOPY(1, n), dj = ki.ICOPY(2, n), si = ki.ICOPY(3, n), sj = ki.ICOPY(4, n);
    TEKIN(di, dj) = TEKIN(si, sj);
    c.NUF(di, dj) = c.NUF(si, sj);
  }
}

}  // namespace

void te_update(int& IFIRST) {
  const TeContext x;
  const bool beams = x.i2.IEBEAM != 0 || x.i2.ISECONDARY != 0 || x.i2.IEBTHERFIELD != 0;
  const float FBEAM = beams && x.i2.ITER >= 2 ? workjexr4.EBCUTOFF * constants::ECHARGE_F : 0.0f;
  te_start_values(x);
  if (x.i2.ITE_ITARSEL_TIMED == 1) coil_heating(IFIRST, x.nr, x.nz);
  te_gas_density(x);
  te_field_reduction(x);
  te_power_source(x, FBEAM);
  te_coefficients(x);
  te_relax(x);
  te_derived_fields(x);
  efinboltz_source(TEBRACKET);  // electron-impact frequencies
}

}  // namespace duvo
