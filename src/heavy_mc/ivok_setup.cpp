// The ion Monte Carlo's set-up, charge-exchange partners, birth
// temperatures, step tally and the moments of its energy distributions.
#include <algorithm>
#include <cmath>
#include <string>

#include "chem/heavy_species.h"
#include "common/test_seams.h"
#include "heavy_mc/chargex.h"
#include "heavy_mc/ivok.h"
#include "heavy_mc/location.h"
#include "services/mesh_lookup.h"
#include "state_registry.h"
#include "workcf.h"
#include "workchem.h"
#include "workiivok.h"
#include "workjexc1.h"
#include "workjexc3.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workjexr6.h"
#include "workkin.h"
#include "workkinrates.h"
#include "workpcmc.h"

namespace duvo {

IvokDistributions workivokedf;

namespace {

DUVO_STATE_RESET(ivok_distributions, [] { workivokedf = IvokDistributions{}; })

int mesh_columns() { return std::clamp(workjexi1.IRBINS, 0, IMESHRDIM); }
int mesh_rows() { return std::clamp(workjexi1.IZBINS, 0, IMESHZDIM); }

// Energy-bin width of followed species s.
float bin_width(int s) {
  const int i = workivokkin.IVOK_SPEC(s);
  return i >= 1 && workjexi1.ICHARGE(i) != 0 ? workivokkin.DEI_IVOK : workivokkin.DEN_IVOK;
}

}  // namespace

void size_ivok_distributions(int NE, int NS, bool keep) {
  IvokDistributions& d = workivokedf;
  const std::size_t n = static_cast<std::size_t>(IMESHRDIM + 1) * (IMESHZDIM + 1) * NE * NS;
  const std::size_t m = static_cast<std::size_t>(IMESHRDIM + 1) * (IMESHZDIM + 1) * NS * IvokDistributions::kMoments;
  if (keep && NE == d.NE && NS == d.NS && d.EDF.size() == n && d.MOM.size() == m) return;
  d.NE = NE;
  d.NS = NS;
  d.EDF.assign(n, 0.0f);
  d.MOM.assign(m, 0.0);
}

int ivok_species() { return std::clamp(workiivok2.ISPEC_IVOK, 0, ISPECDIM_IVOK); }
int ivok_bins() { return std::clamp(workiivok2.IEBINS_IVOK, 0, IEBINVDIM_IVOK); }

void valint1_ivok(IvokRun& run) {
  trace_call("valint1_ivok");
  Workivokkin& k = workivokkin;
  const Workiivok2& o = workiivok2;
  // 1. Materials of the short steps: the last material of each code.
  for (int n = 1; n <= std::clamp(o.IMAT_IVOK, 0, 16); ++n)
    k.IVOK_MATS(n) = last_material(FString<1>(workiivok3.CMAT_IVOK(n).trimmed().substr(0, 1)));
  // 2. Followed species: the first mechanism species of each name.
  const int NSPEC = species_count();
  for (int i = 1; i <= ISPECDIM; ++i) k.IS_IVOK(i) = 0;
  for (int s = 1; s <= ivok_species(); ++s)
    for (int i = 1; i <= NSPEC; ++i)
      if (workjexc1.SPNAME(i) == workiivok3.CSPEC_IVOK(s)) {
        k.IVOK_SPEC(s) = i;
        k.IVOK_INDEX(i) = s;
        k.IS_IVOK(i) = 1;
        break;
      }
  // 3, 4. The reaction rates: the kinetics' own on the first call, the rates
  // it kept on later ones; the production of every species formed once from
  // them (the kept species sources may already hold the production).
  if (!(o.IIVOK_ITER != 0 && o.IIVOK_ITER < workjexi2.ITER)) ratesub();
  const ReactionRateArrays rates = reaction_rate_arrays();
  auto& SRC = rates.SRC;
  const auto& RATE = rates.RATE;
  const int IRB = mesh_columns(), IZB = mesh_rows();
  for (int i = 1; i <= NSPEC; ++i)
    for (int J = 1; J <= IZB; ++J)
      for (int I = 1; I <= IRB; ++I) SRC(I, J, i) = 0.0;
  for (int r = 1; r <= reaction_count(); ++r)
    for (int p = kFirstProductSlot; p <= std::min(workjexi1.NRXPEND(r), 10); ++p) {
      const int i = workjexi1.IRXSPEC(p, r);
      if (i < 1 || i > NSPEC) continue;
      for (int J = 1; J <= IZB; ++J)
        for (int I = 1; I <= IRB; ++I) SRC(I, J, i) += RATE(I, J, r);
    }
  // 5. Pump and inlet materials (the option check refuses more than five).
  run.NPUMPS = run.NINLETS = 0;
  for (int n = 0; n < 5; ++n) run.PUMPS[n] = run.INLETS[n] = 0;
  for (int m = 1; m <= material_count(); ++m) {
    if (workkini1.INLETMAT(m) == 1 && run.NINLETS < 5) run.INLETS[run.NINLETS++] = workjexi3.IMATSA(m);
    if (workkini1.ISPUMP(m) == 1 && run.NPUMPS < 5) run.PUMPS[run.NPUMPS++] = workjexi3.IMATSA(m);
  }
}

void valint2_ivok(IvokRun& run) {
  trace_call("valint2_ivok");
  const Workivokkin& k = workivokkin;
  const Workjexi2& i2 = workjexi2;
  const int IRB = mesh_columns(), IZB = mesh_rows();
  const auto& IM = workjexi3.IMESHM;  // the cell map (cell_material)
  // 1, 3. Step fractions and charge-to-mass factors.
  for (int s = 1; s <= ivok_species(); ++s) {
    const int i = k.IVOK_SPEC(s);
    const int Z = i >= 1 ? workjexi1.ICHARGE(i) : 0;
    const double M = i >= 1 ? workjexr6.SPMASS(i) : 1.0;
    run.CFAC(s) = Z != 0 ? workiivok1.XICFAC_IVOK : workiivok1.XNCFAC_IVOK;
    run.QE(s) = Z * 9.5808e11 / M;
    run.QB(s) = i2.IBFIELD > 0 ? Z * 9580.8 / M : 0.0;
  }
  // 2. Short steps at and next to the chosen materials, and one ring further.
  for (int J = 0; J <= IMESHZDIM + 1; ++J)
    for (int I = 0; I <= IMESHRDIM + 1; ++I) run.DTFAC(I, J) = 1.0f;
  auto around = [&](int I, int J, auto&& f) {
    const int Il = std::max(I - 1, 1);
    const int pts[8][2] = {{I + 1, J}, {Il, J}, {I, J + 1}, {I, J - 1}, {I + 1, J + 1}, {Il, J + 1}, {I + 1, J - 1}, {Il, J - 1}};
    for (const auto& p : pts) f(p[0], p[1]);
  };
  for (int n = 1; n <= std::clamp(workiivok2.IMAT_IVOK, 0, 16); ++n) {
    const int m = k.IVOK_MATS(n);
    if (m < 1) continue;
    const int value = workjexi3.IMATSA(m);
    for (int J = 1; J <= IZB; ++J)
      for (int I = 1; I <= IRB; ++I) {
        if (IM(I, J) != value) continue;
        run.DTFAC(I, J) = 0.02f;
        around(I, J, [&](int a, int b) {
          if (IM(a, b) == 0) run.DTFAC(a, b) = 0.02f;
        });
      }
  }
  for (int J = 1; J <= IZB; ++J)
    for (int I = 1; I <= IRB; ++I) {
      if (!(run.DTFAC(I, J) < 0.021f)) continue;
      around(I, J, [&](int a, int b) {
        if (IM(a, b) == 0 && run.DTFAC(a, b) > 0.9f) run.DTFAC(a, b) = 0.05f;
      });
    }
  // 4. Largest volume source of each species.
  for (int s = 1; s <= ivok_species(); ++s) {
    run.SMAX(s) = 0.0;
    const int i = k.IVOK_SPEC(s);
    if (i < 1) continue;
    for (int J = 1; J <= IZB; ++J)
      for (int I = 1; I <= IRB; ++I) run.SMAX(s) = std::max(run.SMAX(s), workjexr2.VOLC(I, J) * workkinrates.SRC(I, J, i));
  }
  // 5. RF bias: a driven electrode of non-zero frequency.
  double fmax = 0.0;
  if (std::abs(i2.IRIE) >= 1)
    for (int m = 1; m <= std::clamp(i2.IMETALS, 0, 16); ++m) fmax = std::max(fmax, workjexd1.FREQM(m));
  if (i2.IRIE < 0)
    for (int c = 1; c <= std::clamp(i2.ICOILS, 0, 16); ++c) fmax = std::max(fmax, workjexd1.FREQC(c));
  run.RFBIAS = fmax > 0.0 ? 1 : 0;
  // 6. The RF period and its phase bins; without a frequency no period (the
  // particles start at time 0 and see the cycle-averaged field).
  run.FREQ1 = static_cast<float>(workjexd1.FREQ);
  const int phases = std::max(i2.ITRF, 1);
  if (run.FREQ1 > 0.0f) {
    run.TRF = 1.0 / run.FREQ1;
    run.DTPH = run.TRF / phases;
  } else {
    run.TRF = run.DTPH = 0.0;
    run.RFBIAS = 0;
  }
}

void calct_ivok() {
  trace_call("calct_ivok");
  Workiivok4& r = workiivok4;
  const auto& SRC = workkinrates.SRC;
  const auto& RATE = workkinrates.RATE;
  const int IRB = mesh_columns(), IZB = mesh_rows();
  for (int s = 1; s <= ivok_species(); ++s) {
    const int i = workivokkin.IVOK_SPEC(s);
    if (i < 1 || workjexi1.ICHARGE(i) == 0) continue;
    for (int k = 1; k <= reaction_count(); ++k)
      for (int p = kFirstProductSlot; p <= std::min(workjexi1.NRXPEND(k), 10); ++p) {
        if (workjexi1.IRXSPEC(p, k) != i) continue;
        // A later producing reaction replaces an earlier one.
        for (int J = 0; J <= IMESHZDIM; ++J)
          for (int I = 0; I <= IMESHRDIM; ++I) r.TBIRTH_IVOK(I, J, s) = 0.0f;
        for (int J = 1; J <= IZB; ++J)
          for (int I = 1; I <= IRB; ++I) {
            const double S = SRC(I, J, i);
            if (S == 0.0) continue;
            double W = 0.0, T = 0.0;
            for (int q = 1; q <= std::min(workjexi1.NRXREAC(k), 5); ++q) {
              const int n = workjexi1.IRXSPEC(q, k);
              if (n < 1 || workjexi1.ICHARGE(n) != 0) continue;
              W += RATE(I, J, k) / S;
              T += RATE(I, J, k) * workcfgas.TSPEC(I, J, n) / S;
            }
            r.TBIRTH_IVOK(I, J, s) = static_cast<float>(W != 0.0 ? T / W : T);
          }
      }
  }
}

void chargexi() {
  Workivokkin& k = workivokkin;
  const int NREACT = reaction_count();
  for (int s = 1; s <= ivok_species(); ++s) {
    k.IVOK_CXPART(s) = 0;
    for (int r = 1; r <= NREACT; ++r) k.IVOK_CXREAC(r, s) = 0;
  }
  // The candidates of ion X are its resonant charge-exchange records, built
  // at set-up, in reaction order.
  for (int s = 1; s <= ivok_species(); ++s) {
    const int X = k.IVOK_SPEC(s);
    if (X < 1 || workjexi1.ICHARGE(X) == 0) continue;
    int found = 0;
    for (int n = 1; n <= std::clamp(workpcmci1.NCXSPEC(X), 0, ISIFTRDIM); ++n) {
      const int r = workpcmci1.ICXSPEC_REAC(X, n);
      if (r < 1 || r > NREACT) continue;
      const int partner = charge_transfer_partner(r, X);
      if (partner == 0) continue;
      // Only a partner the Monte Carlo follows: a later one overrides.
      const int c = k.IVOK_INDEX(partner);
      if (c >= 1 && c <= ivok_species() && k.IVOK_SPEC(c) == partner) {
        k.IVOK_CXREAC(r, s) = 1;
        k.IVOK_CXPART(s) = c;
        ++found;
      }
    }
    if (found == 0) k.IVOK_CXPART(s) = 0;
  }
}

void fluxstatsi(int IN, int JN, int S, float W, const PART& p, double DT) {
  const int i = workivokkin.IVOK_SPEC(S);
  if (i < 1) return;
  IvokDistributions& d = workivokedf;
  if (S > d.NS) return;
  // 1. The bin of two thirds of the kinetic energy; a particle beyond the
  // bins enters the moments only.
  const float M = workjexr6.SPMASS(i);
  const double v2 = p.vx * p.vx + p.vy * p.vy + p.vz * p.vz;
  const float E = 3.46e-13f * M * static_cast<float>(v2);
  const float q = 0.999999f * E / bin_width(S);
  int e = 0;
  if (q >= 0.0f && q < static_cast<float>(d.NE)) e = static_cast<int>(q) + 1;
  if (e > d.NE) e = 0;
  const double Em = 3.46e-13 * static_cast<double>(M) * v2, vm = std::sqrt(v2);
  const double moments[IvokDistributions::kMoments] = {1.0, Em, vm,
                                                       vm / (1.0 + Em * 11594.2 / std::max(static_cast<double>(workjexr2.TT0), 1.0e-30))};
  // 2-4. Overlap of a cloud one cell wide with the control volumes of the
  // nodes around (IN, JN).
  const HeavyMesh m = heavy_mesh();
  const double r = m.IXZ == 1 ? std::abs(p.x) : std::sqrt(p.x * p.x + p.y * p.y);
  const double DELR = m.DELR, DELZ = m.DELZ, RMAX = (m.IRBINS - 1) * DELR;
  auto upper = [&](int I) { return std::min((I - 1) * DELR + 0.5 * DELR, RMAX); };
  auto lower = [&](int I) { return std::max((I - 1) * DELR - 0.5 * DELR, 0.0); };
  const double wp = std::clamp((r - upper(IN) + 0.5 * DELR) / DELR, 0.0, 1.0);
  const double wm = std::clamp((lower(IN) - r + 0.5 * DELR) / DELR, 0.0, 1.0);
  const double w0 = std::max(0.0, 1.0 - wp - wm);
  const double zc = (JN - 0.5) * DELZ;
  const double up = std::clamp((p.z + 0.5 * DELZ - zc) / DELZ, 0.0, 1.0);
  const double um = std::clamp((zc - DELZ - p.z + 0.5 * DELZ) / DELZ, 0.0, 1.0);
  const double u0 = std::max(0.0, 1.0 - up - um);
  const int A[3] = {std::max(IN - 1, 1), IN, std::min(IN + 1, m.IRBINS)};
  const int B[3] = {std::max(JN - 1, 1), JN, std::min(JN + 1, m.IZBINS)};
  const double wa[3] = {wm, w0, wp}, ub[3] = {um, u0, up};
  // 5. Renormalised over the plasma nodes.
  const auto& P = workjexi1.IPLASMA;
  double N = 0.0;
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) N += wa[a] * ub[b] * P(A[a], B[b]);
  const double dep = static_cast<double>(W) * DT;
  auto& D = workiivok4.DENS_IVOK;
  auto deposit = [&](int I, int J, double x) {
    for (int k = 0; k < IvokDistributions::kMoments; ++k)
      d.moment(I, J, S, static_cast<IvokDistributions::Moment>(k)) += x * moments[k];
    if (e < 1) return;
    D(I, J, S) = static_cast<float>(D(I, J, S) + x);
    d.at(I, J, e, S) = static_cast<float>(d.at(I, J, e, S) + x);
  };
  if (N == 0.0) {
    const double x = dep * P(IN, JN);
    if (x != 0.0) deposit(IN, JN, x);
    return;
  }
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) {
      const double x = dep * wa[a] * ub[b] * P(A[a], B[b]) / N;
      if (x == 0.0) continue;
      deposit(A[a], B[b], x);
    }
}

// The moments of the tallies; `kept` is the density of the previous call
// when the densities are averaged, else null.
void colf_ivok_with(const IvokNodeArray<float>* kept) {
  trace_call("colf_ivok");
  Workiivok4& r = workiivok4;
  IvokDistributions& d = workivokedf;
  const int IRB = mesh_columns(), IZB = mesh_rows();
  const int NSPEC = species_count();
  for (int s = 1; s <= std::min(ivok_species(), d.NS); ++s) {
    const int i = workivokkin.IVOK_SPEC(s);
    if (i < 1 || d.MOM.empty()) continue;
    for (int J = 0; J <= IMESHZDIM; ++J)
      for (int I = 0; I <= IMESHRDIM; ++I) {
        r.TEMP_IVOK(I, J, s) = r.VAVG_IVOK(I, J, s) = 0.0f;
        for (int k = 1; k <= ISPECDIM; ++k) r.COLR_IVOK(I, J, s, k) = 0.0f;
      }
    // The moments of each particle's own energy and speed: a temperature
    // does not depend on the bins beyond their range (the bin centres gave
    // every ion at least the first bin's energy: 14,500 K with 2.5 eV bins).
    for (int J = 1; J <= IZB; ++J)
      for (int I = 1; I <= IRB; ++I) {
        const double S = 1.0e-30 + d.moment(I, J, s, IvokDistributions::kWeight);
        r.TEMP_IVOK(I, J, s) = static_cast<float>(d.moment(I, J, s, IvokDistributions::kEnergy) / S);
        r.VAVG_IVOK(I, J, s) = static_cast<float>(d.moment(I, J, s, IvokDistributions::kSpeed) / S);
        const double C = d.moment(I, J, s, IvokDistributions::kRate) / S;
        const int reg = std::clamp(workjexi1.IREGION(I, J), 1, IREGIONDIM);
        for (int k = 1; k <= NSPEC; ++k)
          r.COLR_IVOK(I, J, s, k) = static_cast<float>(static_cast<double>(workchemr1.SIGPAIR(reg, i, k)) * C);
      }
    // 3, 4. Densities, averaged with the previous call's when asked.
    for (int J = 1; J <= IZB; ++J)
      for (int I = 1; I <= IRB; ++I) {
        const float V = workjexr2.VOLC(I, J);
        r.DENS_IVOK(I, J, s) = V > 0.0f ? r.DENS_IVOK(I, J, s) / V : 0.0f;
        if (kept) r.DENS_IVOK(I, J, s) = 0.5f * (r.DENS_IVOK(I, J, s) + (*kept)(I, J, s));
      }
  }
}

void colf_ivok() { colf_ivok_with(nullptr); }

}  // namespace duvo
