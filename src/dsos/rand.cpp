// Portable uniform random numbers and small machine-constant helpers.
#include <cmath>
#include <cstdint>

#include "dsos/sparse_util.h"
#include "state_registry.h"

namespace duvo {

namespace {

// The 22-bit state X = 2048 IX1 + IX0 in two 11-bit halves, so that no
// product of the recurrence exceeds 32 bits.
struct RandState {
  int ix0 = 0;
  int ix1 = 0;
};
DUVO_STATE_BLOCK(RandState, rand_state)

}  // namespace

float rand(float r) {
  RandState& s = rand_state;
  if (r == 0.0f) {
    // X <- (3146757 X + 1731) mod 2^22 with 3146757 = 1536 * 2048 + 1029.
    const int iy0 = 1029 * s.ix0 + 1731;
    const int ix0 = iy0 % 2048;
    const int ix1 = (1536 * s.ix0 + 1029 * s.ix1 + (iy0 - ix0) / 2048) % 2048;
    s.ix0 = ix0;
    s.ix1 = ix1;
  } else if (r > 0.0f) {
    const float frac = r - std::trunc(r);
    const int m = static_cast<int>(frac * 4194304.0f + 0.5f);
    s.ix0 = m % 2048;
    // A fraction that rounds up to 1 wraps to the seed 0, keeping [0, 1).
    s.ix1 = ((m - s.ix0) / 2048) % 2048;
  }
  return static_cast<float>(2048 * s.ix1 + s.ix0) * 0x1p-22f;
}

namespace {
int assemble(int& a1, int b, int c, int d) {
  const auto w = [](int v) { return static_cast<std::uint32_t>(v); };
  const std::uint32_t u1 = (w(b) << 24) + w(c);
  a1 = static_cast<int>(u1);
  return static_cast<int>((u1 << 24) + w(d));
}
}  // namespace

void i1mcry(int& a, int& a1, int b, int c, int d) { a = assemble(a1, b, c, d); }
void i1mcr1(int& a, int& a1, int b, int c, int d) { a = assemble(a1, b, c, d); }

void fdump() {}

}  // namespace duvo
