// The seeds of the electron streams: one running seed, raised by the stream
// number plus 56 before each stream, through the serial table and then
// through every thread slice of the threaded push.
#include <algorithm>

#include "common/urand.h"
#include "rates/random_streams.h"
#include "vok/monte_carlo.h"
#include "workjexi2.h"

namespace duvo {

namespace {

// The streams of the electron modules, in seeding order.
constexpr int kElectronStreams[] = {1,  2,  3,  4,  5,  6,  7,  8,   9,   10,  11,  12,  13,
                                    14, 45, 46, 47, 48, 49, 50, 147, 148, 157, 158, 159, 160};

}  // namespace

std::vector<StreamSeed> electron_stream_seeds(int ISEED, int IVOK_THREADS) {
  std::vector<StreamSeed> seeds;
  int seed = ISEED;
  for (int slice = 0; slice <= std::max(IVOK_THREADS, 0); ++slice)
    for (const int I : kElectronStreams) {
      seed = wrap_add(wrap_add(seed, I), 56);
      seeds.push_back({slice, I, seed});
    }
  return seeds;
}

void set_random_generators() {
  const Workjexi2& i2 = workjexi2;
  for (const StreamSeed& s : electron_stream_seeds(i2.ISEED, i2.IVOK_THREADS)) {
    if (s.slice == 0) {
      rnset1(s.seed, s.stream);
    } else {
      rnset1_th(s.seed, s.stream, i2.IVOK_THREADS, s.slice);
    }
  }
}

}  // namespace duvo
