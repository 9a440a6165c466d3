// The random-number streams of the Monte Carlo modules: the serial table of
// streams 0..1000 and its per-slice copies for the threaded electron push.
#pragma once

#include <cstdint>
#include <span>

#include "common/farray.h"

namespace duvo {

// Sets the current value and the stored seed of stream ISTREAM (0..1000) to
// ISEED. The first call of a run also resets the derived constants and draw
// counters of every stream.
void rnset1(int ISEED, int ISTREAM);

// The next deviate of stream ISTREAM, in [1e-8, 0.9999999].
float rnunf1(int ISTREAM);
// The next out.size() deviates of stream ISTREAM, the same as as many
// calls of rnunf1.
void rnunf1_many(int ISTREAM, std::span<float> out);

// --- per-slice streams of the threaded electron push ---

inline constexpr int ITHREADDIMA = 24;  // thread slices

// Streams 0..1000 of slices 1..ITHREADDIMA: the same generator, restart rule
// and stream numbering as the serial table.
struct WorkRan3Th {
  using Table = FArray<std::int32_t, 0, 1000, 1, ITHREADDIMA>;
  Table IY{};       // current value of the stream
  Table M2RN{};     // half modulus; 0 until the constants are derived
  Table ITWORN{};   // factor of the derivation of M2 (2)
  Table IARN{};     // multiplier
  Table ICRN{};     // increment
  Table MICRN{};    // overflow bound
  Table MRN{};      // the overflowed product that ended the derivation
  Table ISEEDRN{};  // stored seed
  Table NDRAWRN{};  // draws since the stream last restarted
  FArray<float, 0, 1000, 1, ITHREADDIMA> SRN{};  // scale 0.5 / M2
  FArray<float, 1, ITHREADDIMA> LAST{};           // last deviate of each slice
};
extern WorkRan3Th work_ran3th;

// Seeds stream ISTREAM of slice ITH with ISEED. NTHREADS (the run's slice
// count) above ITHREADDIMA stops the run; the first call of a run with two
// or more slices writes a note, and clears the constants and counters of
// every stream of every slice.
void rnset1_th(int ISEED, int ISTREAM, int NTHREADS, int ITH);

// The next deviate of stream ISTREAM of slice ITH, in [1e-8, 0.9999999];
// slices never share state, so each slice may draw on its own thread.
float rnunf1_th(int ISTREAM, int ITH);
// The next out.size() deviates of stream ISTREAM of slice ITH, the same as as
// many calls of rnunf1_th.
void rnunf1_th_many(int ISTREAM, int ITH, std::span<float> out);

}  // namespace duvo
