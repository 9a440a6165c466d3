// Results of a beam run: the reaction rates the beam electrons drive in
// every cell and their averages, the slow-electron source they leave, both
// relaxed across iterations; the copy to the fluid side; the normalised
// energy distributions; the emitted and absorbed fluxes at the walls; and the
// particle record file that keeps the bulk electrons across a beam run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "common/records.h"
#include "common/units.h"
#include "services/mesh_lookup.h"
#include "state_registry.h"
#include "vok/beam.h"
#include "vok/mesh_filters.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "potential_arrays.h"
#include "workvok.h"

namespace duvo {

namespace {

// The mesh counts are clamped to the array dimensions, so loops built on them stay inside the
// arrays and a negative count gives an empty loop.
int nr() { return std::clamp(workjexi1.IRBINS, 0, IMESHRDIM); }
int nz() { return std::clamp(workjexi1.IZBINS, 0, IMESHZDIM); }
int bins() { return std::clamp(vokworkbi.NEBIN, 0, NEBINDIM); }
// Used as a factor in the sums below, so nodes outside the plasma drop out without a branch.
float mask(int i, int j) { return workjexi1.IPLASMA(i, j) != 0 ? 1.0f : 0.0f; }

struct ResultsSaved {
  std::vector<float> EDFSTORE;  // raw tallies summed from IST_STORE on
  std::vector<float> SRCEBAVE;  // plasma-volume average of each reaction's beam rate
  bool record_open = false;     // the particle record file is open
};
ResultsSaved saved;
// The file is closed before the assignment, because a fresh ResultsSaved clears record_open and
// the open unit would no longer be known here.
DUVO_STATE_RESET(beam_results_saved, [] {
  if (saved.record_open && unit_is_open(kParticleRecordUnit)) close_unit(kParticleRecordUnit, true);
  saved = ResultsSaved{};
})

}  // namespace

// Reactions are numbered from 1. A number outside the table, or a call before the table is first
// sized, gives zero.
float beam_average_source(int k) {
  return k >= 1 && k <= static_cast<int>(saved.SRCEBAVE.size()) ? saved.SRCEBAVE[k - 1] : 0.0f;
}

void clear_beam_averages() { saved.SRCEBAVE.assign(static_cast<std::size_t>(reaction_count()), 0.0f); }

// Clears only the fluid's copy. RATEEB keeps its relaxed history, and the next copybackeb() fills
// EBRATE from it again.
void clear_beam_fluid_rate(int reaction) {
  for (int j = 1; j <= workjexi1.IZBINS; ++j)
    for (int i = 1; i <= workjexi1.IRBINS; ++i) vok_cell_results.EBRATE(i, j, reaction) = 0.0f;
}

// Needs the raw tallies in EEDMC, so it has to run before normal_eb(), which overwrites them with
// normalised values. Rates and slow-electron source are blended with the previous iteration; the
// wall flux is replaced outright.
void colratesubeb() {
  const Workjexi2& i2 = workjexi2;
  const auto& EDF = workglobal_vok_cells.EEDMC;
  const WorkglobalVok& w = workglobal_vok;
  const Vokworkar1& a1 = vokworkar1;
  const auto& VOL = workjexr2.VOLC;
  auto& SRCEBMC = vok_cell_results.RATEEB;
  const int NR = nr(), NZ = nz(), nb = bins(), nreact = reaction_count();
  // Weight of the old value in the blend. It is zero in iteration 1 and before ISBACK, where the
  // arrays may hold nothing worth keeping. With FSBACK = 0.3 a new rate of 10 over an old one of
  // 20 gives 0.7 * 10 + 0.3 * 20 = 13.
  const float a = i2.ISBACK != 0 && i2.ITER != 1 && i2.ITER >= i2.ISBACK ? workjexr4.FSBACK : 0.0f;
  saved.SRCEBAVE.assign(static_cast<std::size_t>(nreact), 0.0f);
  double vplasma = 0.0;
  for (int j = 1; j <= NZ; ++j)
    for (int i = 1; i <= NR; ++i) vplasma += static_cast<double>(mask(i, j)) * VOL(i, j);
  std::vector<double> R(static_cast<std::size_t>(NR) * NZ);
  for (int k = 1; k <= nreact; ++k) {
    // A reaction with its own rate in RATEA gets no beam rate: its RATEEB entries are left
    // untouched and its average stays at the zero just assigned.
    if (workjexd1.RATEA(k) != 0.0) continue;
    const int l = w.IREACPROC(k);
    if (l < 1 || l > std::clamp(vokworkbi.NPROC, 0, IREACDIM)) continue;
    const int s = vokworkai.ISPTARG(l);
    double T = 0.0;
    for (int j = 1; j <= NZ; ++j)
      for (int i = 1; i <= NR; ++i) {
        double sum = 0.0;
        const double V = VOL(i, j);
        // Walls, empty volumes and processes without a valid target species keep a zero rate; the
        // volume test also guards the division below.
        if (mask(i, j) != 0.0f && V > 0.0 && s >= 1 && s <= ISPECDIM) {
          for (int m = 1; m <= nb; ++m)
            sum += static_cast<double>(EDF(i, j, m)) * a1.VBIN(m) * w.XSEC(l, m);
          sum *= static_cast<double>(w.XSECFAC(l)) * workjexr1.DENS(i, j, s) / V;
        }
        R[(j - 1) * NR + (i - 1)] = sum;
        // Adding rate times volume makes the average volume-weighted. It uses the new rate before
        // relaxation, so it can differ from an average taken over RATEEB.
        T += sum * V;
      }
    for (int j = 1; j <= NZ; ++j)
      for (int i = 1; i <= NR; ++i)
        SRCEBMC(i, j, k) = static_cast<float>((1.0 - a) * R[(j - 1) * NR + (i - 1)] + a * SRCEBMC(i, j, k));
    // The small term keeps the quotient finite when the mesh has no plasma volume.
    saved.SRCEBAVE[k - 1] = static_cast<float>(T / (1.0e-20 + vplasma));
  }
  // Slow electrons: the weight of the beam electrons that fell below the
  // cutoff at each plasma node, and of the primaries each wall node
  // collected, per volume (the fluid's readers take the plasma nodes, the
  // electrodes' charge the wall nodes).
  auto& SRCEBTH = vok_cell_results.EBSRC;
  for (int j = 1; j <= NZ; ++j)
    for (int i = 1; i <= NR; ++i) {
      const float V = VOL(i, j);
      const float th = V > 0.0f ? vok_beam.SEBABS(i, j) / V : 0.0f;
      SRCEBTH(i, j) = a * SRCEBTH(i, j) + (1.0f - a) * th;
    }
  // The beam weight collected by each wall node, per area, charges the
  // surface it reaches.
  auto& EBFLUXS = worksheathpts.EBFLUXS;
  const auto& M = workjexi1.IPLASMA;
  for (int j = 1; j <= NZ; ++j)
    for (int i = 1; i <= NR; ++i) {
      // Cleared first, so a node that collected nothing in this run does not keep the flux of an
      // earlier one.
      EBFLUXS(i, j) = 0.0f;
      if (M(i, j) != 0 || vok_beam.SEBABS(i, j) == 0.0f) continue;
      // A wall node with plasma beside it in r is charged over its radial area, even if it also
      // has plasma above or below. At the mesh edge the clipped index tests the node itself, which
      // is already known to be outside the plasma.
      const bool radial = M(std::min(i + 1, NR), j) != 0 || M(std::max(i - 1, 1), j) != 0;
      const float A = radial ? workjexr2.AREAR(i, j) : workjexr2.AREAZ(i, j);
      if (A > 0.0f) EBFLUXS(i, j) = vok_beam.SEBABS(i, j) / A;
    }
}

// Takes what colratesubeb() left in RATEEB. Smoothing works on the copy, so the array used for
// relaxation stays unsmoothed and repeated iterations do not smooth it again and again.
void copybackeb() {
  const int nreact = reaction_count();
  if (nreact < 1) return;
  const int NR = nr(), NZ = nz();
  auto& SRCEB = vok_cell_results.EBRATE;
  const auto& SRCEBMC = vok_cell_results.RATEEB;
  for (int m = 1; m <= nreact; ++m)
    for (int j = 1; j <= NZ; ++j)
      for (int i = 1; i <= NR; ++i) SRCEB(i, j, m) = SRCEBMC(i, j, m);
  if (workjexi2.IKINETICS == 1)
    for (int m = 1; m <= nreact; ++m) smooth2d(SRCEB, m, NR, NZ, 2, 2);
}

void normal_eb() {
  const Workjexi2& i2 = workjexi2;
  auto& EDF = workglobal_vok_cells.EEDMC;
  const Vokworkar1& a1 = vokworkar1;
  const int NR = nr(), NZ = nz(), nb = bins();
  // The sum runs from IST_STORE to the last iteration. With IST_STORE = 3 and ITERATIONS = 5,
  // iterations 3, 4 and 5 are added and the fifth works on their sum.
  if (i2.IWVOK != 0 && i2.IST_STORE >= 1 && i2.IST_STORE < i2.ITERATIONS && i2.ITER >= i2.IST_STORE) {
    auto& S = saved.EDFSTORE;
    const std::size_t n = static_cast<std::size_t>(NR) * NZ * nb;
    // Starts afresh at the first summed iteration, or when the mesh or bin count no longer fits
    // the stored sum.
    if (i2.ITER == i2.IST_STORE || S.size() != n) S.assign(n, 0.0f);
    for (int l = 1; l <= nb; ++l)
      for (int j = 1; j <= NZ; ++j)
        for (int i = 1; i <= NR; ++i) {
          float& s = S[((l - 1) * NZ + (j - 1)) * NR + (i - 1)];
          s += EDF(i, j, l);
          // The sum needs no division by the number of iterations, since the normalisation below
          // divides any common factor out.
          if (i2.ITER == i2.ITERATIONS) EDF(i, j, l) = s;
        }
  }
  std::vector<float> DEN(static_cast<std::size_t>(NR) + 1);
  for (int j = 1; j <= NZ; ++j) {
    // The tiny start value avoids 0/0 at nodes without plasma or beam electrons, which end up with
    // a zero distribution.
    std::fill(DEN.begin(), DEN.end(), 1.0e-30f);
    for (int l = 1; l <= nb; ++l) {
      // Dividing by sqrt(E) dE makes the sum of f sqrt(E) dE over the bins one. Tallies 3 and 1
      // with sqrt(E) dE of 2 and 4 give 3/2/4 = 0.375 and 1/4/4 = 0.0625, and 0.375 * 2 + 0.0625 *
      // 4 = 1.
      const float V = std::sqrt(a1.ENBIN(l)) * a1.DENBIN(l) + 1.0e-30f;
      for (int i = 1; i <= NR; ++i) {
        // The total must take the raw tally before the next line overwrites it.
        DEN[i] += mask(i, j) * EDF(i, j, l);
        EDF(i, j, l) = mask(i, j) * EDF(i, j, l) / V;
      }
    }
    for (int l = 1; l <= nb; ++l)
      for (int i = 1; i <= NR; ++i) EDF(i, j, l) /= DEN[i];
  }
}

// MODE 1 saves the particles and MODE 2 restores them. Both branches must list the same fields in
// the same order, since the unformatted records carry no names. Restoring with no file open
// changes nothing.
void recordparts(int MODE) {
  const int u = kParticleRecordUnit;
  if (MODE == 1 && !unit_is_open(u)) {
    open_unit(u, "particle records", FileStatus::Scratch, FileForm::Unformatted);
    saved.record_open = true;
  }
  if (!unit_is_open(u)) return;
  // Each save overwrites the previous one from the start, and each restore begins at the first
  // record.
  rewind_unit(u);
  VokStore& st = vok_store;
  if (MODE == 1) {
    const int N = std::clamp(st.NPUSED, 0, IPARTDIM);
    RecordWriter r1(u);
    r1.put(std::int32_t{N}).put(std::int32_t{vokworkbi.NPUSEDSV}).put(std::int32_t{st.NLIVE});
    // Every slot up to NPUSED is written, with its IALIVE entry, so particles return to the same
    // slot numbers.
    for (int i = 1; i <= N; ++i) r1.put(st.IALIVE(i)).put(st.IRANGEP(i));
    r1.end();
    RecordWriter(u).put(st.WTAVG).put(st.TAVG).put(st.VRMS).end();
    RecordWriter r3(u);
    for (int i = 1; i <= N; ++i)
      r3.put(st.RPART(i)).put(st.TPART(i)).put(st.EPART(i)).put(st.TCOLL(1, i)).put(st.TCOLL(2, i)).put(st.WPART(i));
    r3.end();
    RecordWriter r4(u);
    for (int i = 1; i <= N; ++i)
      for (int c = 1; c <= 6; ++c) r4.put(st.PART(c, i));
    r4.end();
    flush_unit(u);
  } else if (MODE == 2) {
    RecordReader r1(u);
    std::int32_t N = 0, push = 0, live = 0;
    r1.get(N).get(push).get(live);
    // The count drives all the loops below, so it is limited to the particle arrays before use.
    N = std::clamp(N, 0, IPARTDIM);
    for (int i = 1; i <= N; ++i) r1.get(st.IALIVE(i)).get(st.IRANGEP(i));
    r1.end();
    RecordReader r2(u);
    r2.get(st.WTAVG).get(st.TAVG).get(st.VRMS);
    r2.end();
    RecordReader r3(u);
    for (int i = 1; i <= N; ++i)
      r3.get(st.RPART(i)).get(st.TPART(i)).get(st.EPART(i)).get(st.TCOLL(1, i)).get(st.TCOLL(2, i)).get(st.WPART(i));
    r3.end();
    RecordReader r4(u);
    for (int i = 1; i <= N; ++i)
      for (int c = 1; c <= 6; ++c) r4.get(st.PART(c, i));
    r4.end();
    st.NPUSED = st.NPART = N;
    vokworkbi.NPUSEDSV = push;
    st.NLIVE = live;
    // The restored electrons are bulk electrons, their slots all in order.
    for (int i = 1; i <= N; ++i) st.IBEAMP(i) = 0;
    st.NFREE = 0;
  }
}

}  // namespace duvo
