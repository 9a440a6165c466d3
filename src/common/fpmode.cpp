/*
 * Sets both denormal bits by OR, so the other MXCSR settings survive; without SSE the setter does
 * nothing and the query returns false.
 */
#include "common/fpmode.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace duvo {

namespace {
constexpr unsigned kFtz = 0x8000;  // MXCSR flush-to-zero
constexpr unsigned kDaz = 0x0040;  // MXCSR denormals-are-zero
}  // namespace

void set_flush_to_zero() {
#if defined(__SSE__)
  _mm_setcsr(_mm_getcsr() | kFtz | kDaz);
#endif
}

bool flush_to_zero_is_set() {
#if defined(__SSE__)
  return (_mm_getcsr() & (kFtz | kDaz)) == (kFtz | kDaz);
#else
  return false;
#endif
}

}  // namespace duvo
