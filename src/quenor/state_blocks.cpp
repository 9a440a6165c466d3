// The one definition of the Boltzmann solver's and rate tables' state blocks.
#include <cstddef>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "state_registry.h"
#include "workquenor.h"

namespace duvo {

DUVO_STATE_BLOCK(Quenorworki, quenorworki)
DUVO_STATE_BLOCK(Quenorworkr, quenorworkr)
DUVO_STATE_BLOCK(WorkglobalBoltz, workglobal_boltz)
DUVO_STATE_BLOCK(GainKernelParts, gain_kernel_parts)

namespace {

// The solver's work block (15 MB) is written densely where it is used: the
// kernel, the operator and the factors of every case, a few entries per
// column or row of each 2 MB matrix. Held in 2 MB pages where the system
// offers them, its first use (in a run, and after every clearing, which
// hands the pages back) takes a few page faults instead of some 600 (each
// tens of microseconds under a hypervisor). Only a hint: without such pages
// nothing changes.
bool prefer_large_pages(void* p, std::size_t n) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t kLarge = std::uintptr_t{2} << 20;
  const auto a = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t lo = (a + kLarge - 1) / kLarge * kLarge;
  const std::uintptr_t hi = (a + n) / kLarge * kLarge;
  if (lo < hi) return madvise(reinterpret_cast<void*>(lo), hi - lo, MADV_HUGEPAGE) == 0;
#else
  (void)p;
  (void)n;
#endif
  return false;
}

[[maybe_unused]] const bool work_block_in_large_pages = prefer_large_pages(&workglobal_boltz, sizeof workglobal_boltz);

}  // namespace

}  // namespace duvo
