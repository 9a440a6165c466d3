// Electron steps per second of the serial and the threaded push with their
// per-step processing and collisions, on the example chamber
// (bench/example_chamber.h, 0.5 cm nodes): 2e5 electrons at 3 eV in the
// plasma, the coil's 13.56 MHz field
// falling from the window with a 2 cm skin depth, a 20 V ambipolar hill,
// elastic collisions with argon at a constant 1e8 /s, no optional tally.
// One step is one electron advanced by one nominal step (every step limit
// but the nominal step and the collision tests is out of reach here).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "example_chamber.h"
#include "push_counters.h"
#include "rates/ceilings.h"
#include "rates/pusher.h"
#include "rates/random_streams.h"
#include "state_registry.h"
#include "vok/push_tallies.h"
#include "workcf.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "worktarsel.h"
#include "workvok.h"

namespace duvo {
namespace {

constexpr double kDel = 0.5;     // cm
constexpr double kFreq = 13.56e6;
constexpr double kNu = 1.0e8;    // 1/s
constexpr int kElectrons = 200000;

void chamber() {
  reset_all_state();
  for (int k = 0; k <= 200; ++k) rnset1(1234567 + 7919 * k, k);
  const auto& map = bench::kExampleChamber;
  const int NR = static_cast<int>(map[0].size()), NZ = static_cast<int>(map.size());
  Workjexi1& i1 = workjexi1;
  Workjexi2& i2 = workjexi2;
  i1.IRBINS = NR;
  i1.IZBINS = NZ;
  workjexr2.DR = workjexr2.DZ = static_cast<float>(kDel);
  // Map rows run top first; node j counts from the floor. A cell is plasma
  // when its lower-left node is.
  auto plasma = [&](int i, int j) { return map[NZ - j][i - 1] == '.'; };
  double zlo = 1e30, zhi = 0.0, rhi = 0.0;
  for (int j = 1; j <= NZ; ++j)
    for (int i = 1; i <= NR; ++i) {
      const bool p = plasma(i, j);
      i1.IPLASMA(i, j) = p ? 1 : 0;
      i1.IPLASMAM(i, j) = p && i < NR && j < NZ && plasma(i + 1, j) && plasma(i, j + 1) && plasma(i + 1, j + 1) ? 1 : 0;
      vokworkar1.DRSTEP(i, j) = vokworkar1.DZSTEP(i, j) = 1.0e6f;
      if (i1.IPLASMAM(i, j)) {
        zlo = std::min(zlo, (j - 1) * kDel);
        zhi = std::max(zhi, j * kDel);
        rhi = std::max(rhi, i * kDel);
      }
    }
  // Fields on the nodes: the coil's field from the window down, the hill.
  i2.ITARSEL = 1;
  i2.ICOILP = i2.ICOILS = 1;
  workjexd1.FREQC(1) = kFreq;
  vok_real8.FREQRF = kFreq;
  i2.IKINETICS = 1;
  i2.ITER = 2;
  for (int j = 1; j <= NZ; ++j)
    for (int i = 1; i <= NR; ++i) {
      const double r = (i - 1) * kDel, z = (j - 1) * kDel;
      worktarselr1.ETHAMP(i, j, 1) = static_cast<float>(10.0 * (r / rhi) * std::exp(-(zhi - z) / 2.0));
      // V = 20 (1 - (r/R)^2)(1 - ((z - zc)/H)^2): E = -grad V.
      const double zc = 0.5 * (zlo + zhi), H = 0.5 * (zhi - zlo);
      workglobal_vok_cells.ERC(i, j, 1) = 40.0 * r / (rhi * rhi) * (1.0 - std::pow((z - zc) / H, 2));
      workglobal_vok_cells.EZC(i, j, 1) = 40.0 * (z - zc) / (H * H) * (1.0 - std::pow(r / rhi, 2));
    }
  i2.IPARTMAX = IPARTDIM;
  i2.IPINIT = 1;
  i2.IUPDATE = 2;
  i2.ITRF = 50;
  vokworkbi.IBULK = 1;
  vok_real8.DTMINDP = 1.0e-12;
  vok_real8.DTMC = 1.0 / kFreq / 100.0;
  // One energy range of one bin: elastic scattering off argon at kNu.
  i2.IRANGES = 1;
  i1.IBINS(1) = 1;
  vokworkar1.ERANGEV(1) = 1.0e30f;
  vokworkar1.DVRANGE(1) = 1.0e30f;
  vokworkai.IBINRG(1, 1) = 1;
  vokworkbi.NPROC = 1;
  vokworkar1.TAUMIN(1) = static_cast<float>(1.0 / kNu);
  vokworkar1.CUMPROB(1, 1) = 1.0f;
  // The same as the process set-up's tables: one bin of unit speed, the
  // target at unit density, the push's ceilings from them.
  vokworkar2.COLFRANGE(1) = static_cast<float>(kNu);
  vokworkar1.VBIN(1) = 1.0f;
  vokworkar1.DENMAX(1) = 1.0f;
  workglobal_vok.XSEC(1, 1) = static_cast<float>(kNu);
  workglobal_vok.XSECFAC(1) = 1.0f;
  vokworkbi.NEBIN = 1;
  workjexr4.COLFREQMAX = 1.0e20f;
  vokworkar1.XMASSP(1) = 40.0f;
  vokworkai.ISPTARG(1) = 1;
  collision_ceilings();
  for (int j = 0; j <= NZ; ++j)
    for (int i = 0; i <= NR; ++i) workcfgas.TSPEC(i, j, 1) = 300.0;
  // Electrons at 3 eV, spread over the plasma's inner part.
  VokStore& st = vok_store;
  const double v = std::sqrt(3.0 * 3.512635e15);
  for (int p = 1; p <= kElectrons; ++p) {
    const double u = (p - 0.5) / kElectrons, phi = 2.39996 * p;
    const double s = std::sqrt(1.0 - (2.0 * u - 1.0) * (2.0 * u - 1.0));
    const double r = (0.05 + 0.6 * std::fmod(p * 0.6180339887, 1.0)) * rhi;
    const double z = zlo + (0.2 + 0.6 * std::fmod(p * 0.7548776662, 1.0)) * (zhi - zlo);
    st.PART(1, p) = r;
    st.PART(5, p) = 0.0;
    st.PART(6, p) = z;
    st.PART(2, p) = v * s * std::cos(phi);
    st.PART(3, p) = v * s * std::sin(phi);
    st.PART(4, p) = v * (2.0 * u - 1.0);
    st.RPART(p) = static_cast<float>(r);
    st.EPART(p) = static_cast<float>(v * v);
    st.WPART(p) = 1.0f;
    st.IALIVE(p) = 1;
    st.IRANGEP(p) = 1;
    st.TCOLL(2, p) = 1.0;
  }
  st.NPUSED = kElectrons;
  st.NLIVE = kElectrons;
}

// One RF period per iteration of the push `push`; the steps made.
template <class Push>
long periods(benchmark::State& state, Push push) {
  double t = 0.0;
  long steps = 0;
  for (auto _ : state) {
    t += 1.0 / kFreq;
    int IRETURN = 0, IACTUAL0 = 0;
    while (IRETURN == 0) {
      push(vok_push_tallies(), t, IRETURN, IACTUAL0);
      if (vok_store.NLIVE < 1) break;
    }
    steps += static_cast<long>(vok_store.NLIVE) * 100;
  }
  return steps;
}

void BM_SerialPush(benchmark::State& state) {
  chamber();
  const long steps = periods(state, rates);
  state.counters["steps/s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
  state.counters["live"] = vok_store.NLIVE;
  state.counters["hash"] = bench::state_hash();
}
BENCHMARK(BM_SerialPush)->Unit(benchmark::kMillisecond)->Iterations(5);

// The threaded push of state.range(0) slices on state.range(1) threads, one
// RF period per iteration; steps/s/core divides by the threads.
void BM_ThreadedPush(benchmark::State& state) {
  chamber();
  const int slices = static_cast<int>(state.range(0)), threads = static_cast<int>(state.range(1));
  bench::seed_slices(slices);
  long steps = 0;
  {
    const bench::PushThreads team(threads);
    steps = periods(state, rates_th);
  }
  bench::push_counters(state, steps, threads);
}
BENCHMARK(BM_ThreadedPush)
    ->Args({1, 1})
    ->Args({8, 1})
    ->Args({8, 2})
    ->Args({8, 4})
    ->Args({8, 8})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

// One beam run per iteration: state.range(0) beam electrons of 100 eV leave
// the chamber's floor upwards and are pushed, as the beam Monte Carlo pushes
// them (the serial push, its end time out of reach), until fewer than
// 0.25 % are in flight; the elastic collisions scatter them until they
// reach a wall. beam electrons/s counts the launched electrons per second.
void BM_BeamRun(benchmark::State& state) {
  const int N = static_cast<int>(state.range(0));
  long pushed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    chamber();
    Workjexi2& i2 = workjexi2;
    i2.IEBEAM = 1;
    vokworkbi.IBULK = 0;
    vok_beam.IEGCUT = 1;
    VokStore& st = vok_store;
    const double v = std::sqrt(100.0 * 3.512635e15);
    double rhi = 0.0, zlo = 1.0e30;
    for (int j = 1; j <= workjexi1.IZBINS; ++j)
      for (int i = 1; i <= workjexi1.IRBINS; ++i)
        if (workjexi1.IPLASMAM(i, j) != 0) {
          rhi = std::max(rhi, i * kDel);
          zlo = std::min(zlo, (j - 1) * kDel);
        }
    for (int p = 1; p <= IPARTDIM; ++p) st.IALIVE(p) = 0;
    for (int p = 1; p <= N; ++p) {
      const double r = (0.05 + 0.9 * std::fmod(p * 0.6180339887, 1.0)) * rhi;
      st.PART(1, p) = r;
      st.PART(5, p) = 0.0;
      st.PART(6, p) = zlo + 0.01 * kDel;
      st.PART(2, p) = st.PART(3, p) = 0.0;
      st.PART(4, p) = v;
      st.RPART(p) = static_cast<float>(r);
      st.EPART(p) = static_cast<float>(v * v);
      st.TPART(p) = 0.0;
      st.WPART(p) = 1.0f;
      st.IALIVE(p) = 1;
      st.IBEAMP(p) = 1;
      st.IRANGEP(p) = 1;
      st.TCOLL(1, p) = 0.0;
      st.TCOLL(2, p) = 1.0;
    }
    st.NPUSED = st.NLIVE = N;
    st.NFREE = 0;
    i2.IPINIT = N;
    state.ResumeTiming();
    int alive = N;
    while (alive >= 1 && static_cast<float>(alive) / static_cast<float>(N) >= 0.0025f) {
      int IRETURN = 0, IACTUAL0 = 0;
      rates(vok_push_tallies(), 1000.0, IRETURN, IACTUAL0);
      alive = 0;
      for (int p = 1; p <= st.NPUSED; ++p) alive += st.IALIVE(p);
    }
    pushed += N;
  }
  state.counters["beam electrons/s"] = benchmark::Counter(static_cast<double>(pushed), benchmark::Counter::kIsRate);
  state.counters["at walls"] = vok_beam.WWALLEB;
}
BENCHMARK(BM_BeamRun)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace duvo

BENCHMARK_MAIN();
