#include "state_registry.h"

#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
// Bounds of the zero-initialised data segment, from the linker.
extern "C" char __bss_start[];
extern "C" char _end[];
#endif

namespace duvo {
namespace {

// Clears n bytes at p. The whole pages of a large block in the
// zero-initialised data segment are handed back to the system rather than
// written: they read as zeros again, and the pages a run or a test never
// touches cost neither time nor memory (the fluid modules' blocks are
// hundreds of megabytes, most of it unused by a small mesh).
void clear_block(void* p, std::size_t n) {
#if defined(__linux__)
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto a = reinterpret_cast<std::uintptr_t>(p);
  const auto e = a + n;
  const bool in_bss = a >= reinterpret_cast<std::uintptr_t>(__bss_start) && e <= reinterpret_cast<std::uintptr_t>(_end);
  if (in_bss && page > 0 && n >= 64 * page) {
    const std::uintptr_t lo = (a + page - 1) / page * page;
    const std::uintptr_t hi = e / page * page;
    if (lo < hi && madvise(reinterpret_cast<void*>(lo), hi - lo, MADV_DONTNEED) == 0) {
      std::memset(p, 0, lo - a);
      std::memset(reinterpret_cast<void*>(hi), 0, e - hi);
      return;
    }
  }
#endif
  std::memset(p, 0, n);
}

struct Registry {
  std::vector<RegisteredBlock> blocks;
  std::vector<std::pair<std::string_view, void (*)()>> resets;
};

// Built on first use: registrations run from static initialisers of other
// translation units, in an order the language leaves open.
Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

bool register_state_block(std::string_view name, void* address, std::size_t size) {
  registry().blocks.push_back({name, address, size});
  return true;
}

bool register_state_reset(std::string_view name, void (*reset)()) {
  registry().resets.emplace_back(name, reset);
  return true;
}

void reset_all_state() {
  for (const auto& b : registry().blocks) clear_block(b.address, b.size);
  for (const auto& r : registry().resets) r.second();
}

std::size_t registered_block_count() { return registry().blocks.size(); }

const RegisteredBlock* find_registered_block(std::string_view name) {
  for (const auto& b : registry().blocks)
    if (b.name == name) return &b;
  return nullptr;
}

}  // namespace duvo
