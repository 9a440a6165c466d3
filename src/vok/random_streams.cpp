// The serial random-number streams: each stream is the URAND generator, its
// constants derived from the word length on the first draw; a stream
// restarts from its seed plus 28 after 5,000,000 draws.
#include "vok/random_streams.h"

#include <algorithm>
#include <cstdint>

#include "common/urand.h"
#include "state_registry.h"
#include "work_ran3.h"

namespace duvo {

DUVO_STATE_BLOCK(WorkRan3i, work_ran3i)
DUVO_STATE_BLOCK(WorkRan3r, work_ran3r)

namespace {

int ICALL_RNUNF1 = 0;  // calls of rnset1 in this run
DUVO_STATE_RESET(rnset1_calls, [] { ICALL_RNUNF1 = 0; })

void derive_constants(int s) {
  WorkRan3i& t = work_ran3i;
  const UrandConstants k = urand_constants(t.ITWORN(s));
  t.M2RN(s) = k.M2;
  t.MRN(s) = k.M;
  t.IARN(s) = k.IA;
  t.ICRN(s) = k.IC;
  t.MICRN(s) = k.MIC;
  work_ran3r.SRN(s) = static_cast<float>(0.5 / static_cast<double>(k.M2));
}

}  // namespace

void rnset1(int ISEED, int ISTREAM) {
  WorkRan3i& t = work_ran3i;
  t.IY(ISTREAM) = ISEED;
  t.ISEEDRN(ISTREAM) = ISEED;
  ICALL_RNUNF1 += 1;
  if (ICALL_RNUNF1 == 1) {
    for (auto* a : {&t.M2RN, &t.MRN, &t.IARN, &t.ICRN, &t.MICRN, &t.NDRAWRN}) a->fill(0);
    t.ITWORN.fill(2);
    work_ran3r.SRN.fill(0.0f);
  }
}

float rnunf1(int ISTREAM) {
  WorkRan3i& t = work_ran3i;
  const int s = ISTREAM;
  if (t.NDRAWRN(s) + 1 < 5000000) {
    t.NDRAWRN(s) += 1;
    if (t.M2RN(s) == 0) derive_constants(s);
  } else {
    t.ISEEDRN(s) = wrap_add(t.ISEEDRN(s), 28);
    t.IY(s) = t.ISEEDRN(s);
    t.ITWORN(s) = 2;
    t.NDRAWRN(s) = 0;
    derive_constants(s);
  }
  const UrandConstants k{t.M2RN(s), t.MRN(s), t.IARN(s), t.ICRN(s), t.MICRN(s)};
  t.IY(s) = urand_next(t.IY(s), k);
  return std::clamp(work_ran3r.SRN(s) * static_cast<float>(t.IY(s)), 1.0e-8f, 0.9999999f);
}

}  // namespace duvo
