#include "common/farray.h"

#include <cstdio>
#include <cstdlib>

namespace duvo {

void bounds_failure(int dim, long index, long lo, long hi) {
  std::fprintf(stderr, "duvo: array index %ld of dimension %d outside its bounds (%ld:%ld)\n", index, dim, lo, hi);
  std::fflush(stderr);
  std::abort();
}

}  // namespace duvo
