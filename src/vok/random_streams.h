// The serial random-number streams: seed one stream, draw from one stream.
#pragma once

namespace duvo {

// Sets the current value and the stored seed of stream ISTREAM (0..1000) to
// ISEED. The first call of a run also resets the derived constants and draw
// counters of every stream.
void rnset1(int ISEED, int ISTREAM);

// The next deviate of stream ISTREAM, in [1e-8, 0.9999999].
float rnunf1(int ISTREAM);

}  // namespace duvo
