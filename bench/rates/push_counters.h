// The counters of the push benchmarks: steps per second of wall time, the
// same per thread, the live electrons and a hash of the ensemble and the
// energy tally after the run (equal hashes: two builds or two thread counts
// pushed the same electrons bit for bit).
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <omp.h>

#include "common/threads.h"
#include "rates/random_streams.h"
#include "rates/sub_step.h"
#include "workjexi2.h"
#include "workvok.h"

namespace duvo::bench {

// A hash of the ensemble and the energy tally after a run: equal hashes say
// that two builds pushed the same electrons bit for bit.
inline double state_hash() {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* p, std::size_t bytes) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t k = 0; k < bytes; ++k) h = (h ^ b[k]) * 1099511628211ull;
  };
  const VokStore& st = vok_store;
  for (int p = 1; p <= st.NPUSED; ++p) {
    for (int k = 1; k <= 6; ++k) mix(&st.PART(k, p), sizeof(double));
    mix(&st.TPART(p), sizeof(double));
    mix(&st.IALIVE(p), sizeof(std::int32_t));
  }
  const auto eed = workglobal_vok_cells.EEDMC.flat();
  mix(eed.data(), eed.size() * sizeof(eed[0]));
  return static_cast<double>(h >> 40);
}

inline void push_counters(benchmark::State& state, long steps, int threads) {
  state.counters["steps/s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
  state.counters["steps/s/core"] =
      benchmark::Counter(static_cast<double>(steps) / threads, benchmark::Counter::kIsRate);
  state.counters["live"] = vok_store.NLIVE;
  state.counters["hash"] = state_hash();
}

// Divides the threaded push into slices, each with its own seeds of the
// streams the push draws from (the same seeds in every push benchmark).
inline void seed_slices(int slices) {
  workjexi2.IVOK_THREADS = slices;
  for (int k = 1; k <= slices; ++k)
    for (int r : {3, 4, 7, 8, 9, 13, 147, 148}) rnset1_th(7654321 + 7919 * k + 61 * r, r, slices, k);
}

// The push's threads for one benchmark case: the OpenMP team and the
// slices' team set to `threads`, both put back at the end of the case.
class PushThreads {
 public:
  explicit PushThreads(int threads) : saved_(omp_get_max_threads()) {
    omp_set_num_threads(threads);
    set_particle_threads(threads);
    set_push_kernel(kernel_from_environment());
  }
  ~PushThreads() {
    omp_set_num_threads(saved_);
    set_particle_threads(0);
    set_push_kernel(PushKernel::automatic);
  }
  // DUVO_PUSH_KERNEL = per_electron, blocks or blocks_avx2 forces the loops
  // of the sub-step (before and after figures of one binary); unset or
  // anything else: the program's own choice.
  static PushKernel kernel_from_environment() {
    const char* e = std::getenv("DUVO_PUSH_KERNEL");
    const std::string_view k = e == nullptr ? "" : e;
    if (k == "per_electron") return PushKernel::per_electron;
    if (k == "blocks") return PushKernel::blocks;
    if (k == "blocks_avx2") return PushKernel::blocks_avx2;
    return PushKernel::automatic;
  }
  PushThreads(const PushThreads&) = delete;
  PushThreads& operator=(const PushThreads&) = delete;

 private:
  int saved_;
};

}  // namespace duvo::bench
