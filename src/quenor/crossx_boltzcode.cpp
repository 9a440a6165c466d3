// Process set-up of the Boltzmann solver: region averages, the energy grid,
// the process list with its cross sections, the collision sums and the gain
// kernel of a case; and the normalisation of the solved distribution.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/units.h"
#include "quenor/boltzmann_solver.h"
#include "services/electron_species.h"
#include "sigmabank/sigmabank.h"
#include "state_registry.h"
#include "vok/electron_setup.h"
#include "vok/monte_carlo.h"
#include "workjexc1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workquenor.h"
#include "worksputter.h"
#include "workvok.h"

namespace duvo {

namespace {

constexpr float kEvToVsq = 3.512635e15f;
constexpr float kElasticLoss = 0.001091f;  // 2m/M of an elastic collision per amu of the target
constexpr float kKelvinPerEv = 11594.2f;

// Running sum kept in single precision, each term formed and added in double.
inline void add_single(float& sum, double term) { sum = static_cast<float>(static_cast<double>(sum) + term); }

// A limit message on VOK.OUT (when open) and the terminal, then the stop.
[[noreturn]] void limit_stop(const std::vector<std::string>& lines) {
  if (unit_is_open(kVokReportUnit)) write_lines(kVokReportUnit, lines);
  stop_with_message(Sink::TerminalOnly, lines);
}

}  // namespace

namespace {

// The bin search of boltz_bin_of with the grid's ranges held locally (a
// search per gain entry: no reload of the blocks between searches).
struct BinSearch {
  int ranges = 1;
  float emax[IRANGEDIM + 1] = {};
  float elow[IRANGEDIM + 1] = {};
  float width[IRANGEDIM + 1] = {};
  int bins[IRANGEDIM + 1] = {};

  BinSearch() {
    ranges = std::clamp(workjexi2.IRANGES, 1, IRANGEDIM);
    for (int q = 1; q <= ranges; ++q) {
      emax[q] = workjexr1.EMAX(q);
      elow[q] = quenorworkr.ELOWRANGE(q);
      width[q] = quenorworkr.DERANGE(q);
      bins[q] = std::max(workjexi1.IBINS(q), 1);
    }
  }
  int operator()(float X) const {
    int R = ranges;
    for (int q = 1; q <= ranges; ++q)
      if (X < emax[q]) {
        R = q;
        break;
      }
    const int b = std::clamp(static_cast<int>((std::max(X, elow[R]) - elow[R]) * 0.99999f / width[R]) + 1, 1, bins[R]);
    return vokworkai.IBINRG(b, R);
  }
};

}  // namespace

int boltz_bin_of(float X) { return BinSearch()(X); }

namespace {

// The processes of the last case set up (list, cross sections on the bins,
// collision sums, gain kernel) depend on the region's gas and the bins used,
// not on the case's field: while the driver keeps them (one region's cases)
// a case with the same bins reuses them.
struct KeptProcesses {
  bool allowed = false;
  int bins = 0;  // bins of the processes set up, 0 when none are kept
};
KeptProcesses kept;
DUVO_STATE_RESET(crossx_boltzcode_kept, [] { kept = {}; })

}  // namespace

void keep_case_processes(bool on) {
  kept.allowed = on;
  kept.bins = 0;
}

void valint_boltzcode(int IREG) {
  Quenorworkr& r = quenorworkr;
  const Workjexi1& i1 = workjexi1;
  const int nspec = species_count();
  const int e = electron_species();
  const int nr = std::clamp(i1.IRBINS, 0, IMESHRDIM);
  const int nz = std::clamp(i1.IZBINS, 0, IMESHZDIM);

  double wsum = 1.0e-20;
  for (int k = 1; k <= nspec; ++k) r.XMOLE(k) = 0.0f;
  FArray<double, 1, ISPECDIM> sums{};
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      if (i1.IREGION(i, j) != IREG) continue;
      const double w = static_cast<double>(i1.IPLASMA(i, j)) * workjexr2.VOLC(i, j) * workjexr1.DENS(i, j, e);
      if (w == 0.0) continue;
      wsum += w;
      for (int k = 1; k <= nspec; ++k)
        sums(k) += w * (static_cast<double>(workjexr1.DENS(i, j, k)) + worksputter.DENSPUT(i, j, k));
    }
  for (int k = 1; k <= nspec; ++k) r.XMOLE(k) = static_cast<float>(sums(k) / wsum);

  float T = 1.0e-20f;
  float gas = 0.0f;
  for (int k = 1; k <= nspec; ++k)
    if (k != e) {
      T += r.XMOLE(k);
      gas += r.XMOLE(k);
    }
  for (int k = 1; k <= nspec; ++k) r.XFRAC(k) = r.XMOLE(k) / T;
  r.XNGASBOLTZ = gas;
  r.XNEBOLTZ = r.XMOLE(e);
  r.FRACIONBOLTZ = r.XFRAC(e);
  r.TGASEV = workjexr2.TGAS(std::clamp(IREG, 1, IREGIONDIM)) / kKelvinPerEv;
  const float TEDEB = std::max(r.TE0BOLTZ(1), 1.0f);
  set_screening_plasma(TEDEB, 552000.0f * TEDEB / std::max(r.XNEBOLTZ, 1.0e7f));
}

void correct_boltzcode() {
  const Vokworkai& ai = vokworkai;
  const Vokworkar1& ar = vokworkar1;
  auto& XSEC = electron_table_arrays().XSEC;
  const int N = quenorworki.NBINBOLTZ;
  int first = 1;
  for (int s = 1; s <= species_count(); ++s) {
    const int own = ai.ICOLLSP(s);
    const int last = first + own - 1;
    if (own > 0) {
      int c = 0;
      for (int p = first; p <= last && c == 0; ++p)
        if (ar.THRESH(p) == 0.0f && ai.IONIZ(p) == 0) c = p;
      if (c != 0) {
        for (int k = 1; k <= N; ++k) {
          float G = 0.0f;
          for (int p = first; p <= last; ++p)
            if (p != c) add_single(G, static_cast<double>(4.0f / (ar.ANISO(p, 1) + 4.0f)) * XSEC(p, k));
          XSEC(c, k) = std::max(XSEC(c, k), G);
        }
      }
    }
    first += own + (ai.ISUPER(s) == 1 ? 1 : 0);
  }
}

void crossx_boltzcode() {
  Quenorworki& qi = quenorworki;
  Quenorworkr& r = quenorworkr;
  const Vokworkai& ai = vokworkai;
  const Vokworkar1& ar = vokworkar1;
  const ElectronTableArrays t = electron_table_arrays();
  Workjexi2& i2 = workjexi2;
  const auto& EMAX = workjexr1.EMAX;

  // 1. Energy ranges.
  const int ranges = i2.IRANGES;
  check_energy_ranges(ranges, "Boltzmann solver");
  r.DERANGE(1) = EMAX(1) / static_cast<float>(workjexi1.IBINS(1));
  r.ELOWRANGE(1) = 0.0f;
  for (int q = 2; q <= ranges; ++q) {
    r.DERANGE(q) = (EMAX(q) - EMAX(q - 1)) / static_cast<float>(workjexi1.IBINS(q));
    r.ELOWRANGE(q) = EMAX(q - 1);
  }

  // 2. Grid, ranges numbered one after the other. The two entries above the
  // grid continue its last spacing: the solve reads the distance from the top
  // bin to the next centre.
  int NT = 0;
  for (int q = 1; q <= ranges; ++q)
    for (int b = 1; b <= workjexi1.IBINS(q); ++b) {
      NT += 1;
      t.IBINRG(b, q) = NT;
      t.ENBIN(NT) = (static_cast<float>(b) - 0.5f) * r.DERANGE(q) + r.ELOWRANGE(q);
      t.DENBIN(NT) = r.DERANGE(q);
    }
  t.NEBIN = NT;
  for (int n = NT + 1; n <= NT + 2; ++n) {
    t.ENBIN(n) = t.ENBIN(n - 1) + t.DENBIN(n - 1);
    t.DENBIN(n) = t.DENBIN(n - 1);
  }
  for (int n = 1; n <= NT + 2; ++n) {
    t.V2BIN(n) = kEvToVsq * t.ENBIN(n);
    t.VBIN(n) = std::sqrt(t.V2BIN(n));
  }

  // 3. Bins used: up to the top edge that reaches EMAXBOLTZ of the case.
  const int ICASE = qi.ICASE;
  const float Etop = r.EMAXBOLTZ(ICASE) == 0.0f ? 1.0e10f : r.EMAXBOLTZ(ICASE);
  qi.NBINBOLTZ = NT;
  for (int n = 1; n <= NT; ++n)
    if ((0.5f * t.DENBIN(n) + t.ENBIN(n)) * 1.000001f >= Etop) {
      qi.NBINBOLTZ = n;
      break;
    }
  const int N = qi.NBINBOLTZ;
  r.EMAXBOLTZ(ICASE) = 0.5f * t.DENBIN(N) + t.ENBIN(N);
  if (kept.allowed && kept.bins == N) return;
  kept.bins = 0;

  // 5. The process count within the tables.
  const int nspec = species_count();
  int count = 0;
  for (int j = 1; j <= nspec; ++j) count += ai.ICOLLSP(j);
  if (count > IREACDIM)
    limit_stop(format_lines("(/,/,5X,A,I4,A,I4,A,/,5X,A)", "**** NUMBER OF REACTIONS = ", count, " > IREACDIM = ",
                            IREACDIM, " ****", "**** INCREASE IREACDIM IN jexa.mac ****"));
  clear_process_count();

  // 6. Process list, species by species, each superelastic process after the
  // species' own processes.
  XsDescriptor d;
  for (int j = 1; j <= nspec; ++j) {
    const SpeciesName& name = workjexc1.SPNAME(j);
    for (int I = 1; I <= ai.ICOLLSP(j); ++I) {
      const int p = count_process();
      xsection(1.0e-10f, I, d, name);
      store_process_descriptors(p, d);
      t.THRESH(p) = d.THRESH;
      if (t.THRESH(p) == 0.0f) t.ELFRAC(p) = kElasticLoss / ar.XMASSSP(j);
      t.ISPTARG(p) = j;
      t.DENMAX(p) = r.XNGASBOLTZ * r.XFRAC(j);
      for (int k = 1; k <= N; ++k) {
        t.XSEC(p, k) = xsection(t.ENBIN(k), I, d, name);
        store_process_descriptors(p, d);
      }
    }
    if (ai.ISUPER(j) == 1) {
      add_super(j, 2, N);
      const int p = vokworkbi.NPROC;  // the superelastic process just added
      t.DENMAX(p) = r.XNGASBOLTZ * r.XFRAC(j);
    }
  }

  // 7. Momentum-transfer floor; 8. collision sums and gain kernel.
  correct_boltzcode();
  collision_sums_boltzcode();
  if (kept.allowed) kept.bins = N;
}

void collision_sums_boltzcode() {
  Quenorworkr& r = quenorworkr;
  const Vokworkai& ai = vokworkai;
  const Vokworkar1& ar = vokworkar1;
  const WorkglobalVok& wv = workglobal_vok;
  WorkglobalBoltz& wb = workglobal_boltz;
  const int N = quenorworki.NBINBOLTZ;
  for (int k = 1; k <= N; ++k) {
    r.QEL(k) = 0.0f;
    r.NUM(k) = 0.0f;
    r.QION(k) = 0.0f;
    r.NUINEL(k) = 0.0f;
    for (int m = 1; m <= N; ++m) wb.RGAIN(m, k) = 0.0f;
  }
  // Per bin n of the secondary's energy: the weight denominator
  // 1 + (E/W)^2 of the process in hand, the running sum of DENBIN / it, the
  // secondary's share and its gain of the bin in hand.
  std::vector<float> weight(ITOTBINSDIMB + 1), running(ITOTBINSDIMB + 1), share(ITOTBINSDIMB + 1),
      secondary(ITOTBINSDIMB + 1);
  // The kernel by its parts as well (see GainKernelParts).
  GainKernelParts& parts = gain_kernel_parts;
  parts.NBINS = N;
  parts.NION = 0;
  parts.NENT = 0;
  const auto add_entry = [&](int row, int col, double value) {
    if (parts.NBINS == 0) return;
    if (parts.NENT == IGAINENTDIM) {
      parts.NBINS = 0;
      return;
    }
    const int e = ++parts.NENT;
    parts.EROW(e) = row;
    parts.ECOL(e) = col;
    parts.EVAL(e) = value;
  };
  const BinSearch bin_of;
  std::vector<int> primary_bin(ITOTBINSDIMB + 1);
  for (int p = 1; p <= vokworkbi.NPROC; ++p) {
    const float th = ar.THRESH(p);
    const int ion = ai.IONIZ(p);
    const float W = ar.EBAR(p) <= 0.0f ? 12.5f : ar.EBAR(p);
    int weighted = 0;  // bins with their weight and running sum
    int q = 0;         // its secondaries in the parts
    if (th > 0.0f && ion > 0 && parts.NBINS != 0) {
      if (parts.NION == IGAINIONDIM) {
        parts.NBINS = 0;
      } else {
        q = ++parts.NION;
        for (int k = 1; k <= N; ++k) {
          parts.SCALE(k, q) = 0.0;
          parts.NSEC(k, q) = 0;
        }
      }
    }
    for (int k = 1; k <= N; ++k) {
      const float E = ar.ENBIN(k);
      const float F = ar.DENMAX(p) * ar.VBIN(k) * wv.XSEC(p, k);
      if (th == 0.0f && ion == 0) {
        r.NUM(k) += F;
        r.QEL(k) += vokworkar2.ELFRAC(p) * F;
      } else if (ion > 0) {
        r.QION(k) += F;
        if (th != 0.0f) r.NUINEL(k) += F;
      } else if (th != 0.0f || ion < 0) {
        r.NUINEL(k) += F;
      }
      if (!(wv.XSEC(p, k) > 0.0f)) continue;
      if (th != 0.0f && ion == 0) {
        // The scattered electron of an excitation or de-excitation.
        const int m = E - th <= 0.0f ? 1 : std::min(bin_of(E - th), N);
        const float gain = F * ar.DENBIN(k) / ar.DENBIN(m);
        wb.RGAIN(m, k) += gain;
        add_entry(m, k, gain);
      } else if (th > 0.0f && ion > 0) {
        // Ionisation: the secondary takes up to half the energy left, with the
        // weight 1 / (1 + (Es/W)^2); the primary keeps the rest.
        const float Es = std::max(0.5f * (E - th), 0.0f);
        const int NB = bin_of(Es);
        for (; weighted < NB; ++weighted) {
          const int n = weighted + 1;
          weight[n] = 1.0f + (ar.ENBIN(n) / W) * (ar.ENBIN(n) / W);
          running[n] = running[n - 1] + ar.DENBIN(n) / weight[n];
          if (q != 0) parts.SHAPE(n, q) = 1.0 / static_cast<double>(weight[n]);
        }
        const float Z = running[NB];
        for (int n = 1; n <= NB; ++n) {
          share[n] = F * ar.DENBIN(n) / weight[n] / Z;
          secondary[n] = share[n] * ar.DENBIN(k) / ar.DENBIN(n);
        }
        // The primaries of neighbouring secondary bins often share a bin: one
        // entry each.
        int m_open = 0;
        double primary = 0.0;
        for (int n = 1; n <= NB; ++n) primary_bin[n] = bin_of(std::max(E - th - ar.ENBIN(n), 0.0f));
        for (int n = 1; n <= NB; ++n) {
          const int m = primary_bin[n];
          const float gain = share[n] * ar.DENBIN(k) / ar.DENBIN(m);
          wb.RGAIN(m, k) += gain;
          wb.RGAIN(n, k) += secondary[n];
          if (m != m_open) {
            if (m_open != 0) add_entry(m_open, k, primary);
            m_open = m;
            primary = 0.0;
          }
          primary += gain;
        }
        if (m_open != 0) add_entry(m_open, k, primary);
        if (q != 0) {
          parts.SCALE(k, q) = static_cast<double>(F) * ar.DENBIN(k) / static_cast<double>(Z);
          parts.NSEC(k, q) = NB;
        }
      }
    }
  }
  locate_gains(N);
}

void locate_gains(int N) {
  GainKernelParts& parts = gain_kernel_parts;
  const WorkglobalBoltz& wb = workglobal_boltz;
  parts.KGAIN = N + 1;
  parts.KUP = 0;
  for (int m = 1; m <= N; ++m) parts.GROWMAX(m) = 0.0f;
  for (int k = 3; k <= N; ++k) {
    const float* g = &wb.RGAIN(1, k);  // g[m - 1]: bin m
    float* top = &parts.GROWMAX(1);
    for (int m = 0; m < k - 2; ++m) {
      const float a = std::abs(g[m]);
      top[m] = top[m] < a ? a : top[m];
    }
    if (parts.KGAIN > N && std::any_of(g, g + (k - 2), [](float v) { return v != 0.0f; })) parts.KGAIN = k;
  }
  for (int e = 1; e <= parts.NENT; ++e)
    if (parts.EROW(e) >= parts.ECOL(e) + 2 && parts.EVAL(e) != 0.0) parts.KUP = 1;
  // A number no earlier forming had: what the solve derives from the parts
  // is kept while they hold the same forming.
  static std::int32_t formings = 0;
  parts.FORMED = ++formings;
}

void normal_boltzcode() {
  Quenorworkr& r = quenorworkr;
  const Vokworkar1& ar = vokworkar1;
  DistArray& F = electron_table_arrays().FBOLTZ;
  const int K = quenorworki.NBINBOLTZ;
  r.EBARBOLTZ = 0.0f;
  if (K < 1) return;
  float S = 0.0f;
  for (int n = 1; n <= K; ++n) {
    F(n) = F(n) * ar.DENBIN(n);
    r.FEEDF(n) = static_cast<float>(F(n) / (std::sqrt(ar.ENBIN(n)) * ar.DENBIN(n)));
    add_single(S, static_cast<double>(std::sqrt(ar.ENBIN(n)) * ar.DENBIN(n)) * r.FEEDF(n));
  }
  // An empty distribution leaves FEEDF and the mean energy at 0.
  if (!(S > 0.0f)) {
    for (int n = 1; n <= K; ++n) r.FEEDF(n) = 0.0f;
    return;
  }
  for (int n = 1; n <= K; ++n) r.FEEDF(n) = r.FEEDF(n) / S;
  float ebar = 0.0f;
  for (int n = 1; n <= K; ++n)
    add_single(ebar, static_cast<double>(r.FEEDF(n) * std::sqrt(ar.ENBIN(n)) * ar.DENBIN(n)) * ar.ENBIN(n));
  r.EBARBOLTZ = ebar;
}

void zeroglobal_boltzcode() {
  std::memset(static_cast<void*>(&workglobal_boltz), 0, sizeof workglobal_boltz);
  gain_kernel_parts.NBINS = 0;  // they described the kernel cleared
}

void source_boltzcode() {}

}  // namespace duvo
