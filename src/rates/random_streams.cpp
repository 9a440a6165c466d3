// The random-number streams: each stream is the URAND generator, its
// constants derived from the word length on the first draw; a stream
// restarts from its seed plus 28 after 5,000,000 draws. The per-slice
// copies of the threaded push follow the same rule.
#include "rates/random_streams.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "common/test_seams.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/urand.h"
#include "state_registry.h"
#include "work_ran3.h"

namespace duvo {

DUVO_STATE_BLOCK(WorkRan3i, work_ran3i)
DUVO_STATE_BLOCK(WorkRan3r, work_ran3r)

namespace {

// The constants every stream derives (factor 2). What a draw uses of them
// (M2, IA, IC, MIC) follows from M2 alone, so a stream whose M2 is theirs
// draws with them without reading its tables.
constexpr UrandConstants kFactorTwo = urand_constants(2);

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

namespace {

UrandConstants constants_of(int s) {
  const WorkRan3i& t = work_ran3i;
  const std::int32_t M2 = t.M2RN(s);
  return M2 == kFactorTwo.M2 ? kFactorTwo : UrandConstants{M2, t.MRN(s), t.IARN(s), t.ICRN(s), t.MICRN(s)};
}

// The jumps of the constants every stream derives: a run of draws takes
// kUrandJump of them at a time from the state before them.
constexpr UrandJumps kFactorTwoJumps = urand_jumps(kFactorTwo);

// The deviate of state y, as every draw makes it.
[[gnu::always_inline]] inline float deviate_of(std::int32_t y, float scale) {
  return std::clamp(scale * static_cast<float>(y), 1.0e-8f, 0.9999999f);
}

// The draws of a stream whose constants are derived, as many of out's as it
// gives before its restart (the draw counter below 4,999,999): the current
// value and the counter held in registers over the run; with the constants
// every stream derives, kUrandJump draws at a time from the state before
// them. Returns their count.
std::size_t common_run(std::int32_t& IY, std::int32_t& NDRAW, const UrandConstants& k, float scale,
                       std::span<float> out) {
  const std::size_t room = NDRAW < 4999999 ? static_cast<std::size_t>(4999999 - NDRAW) : 0;
  const std::size_t run = std::min(out.size(), room);
  std::int32_t y = IY;
  std::size_t i = 0;
  if (k == kFactorTwo) {
    float* o = out.data();
    for (; i + kUrandJump <= run; i += kUrandJump) {
      const std::int32_t base = y;
#pragma omp simd
      for (int n = 0; n < kUrandJump; ++n) o[i + n] = deviate_of(urand_jump(kFactorTwoJumps, n, base), scale);
      y = urand_jump(kFactorTwoJumps, kUrandJump - 1, base);
    }
  }
  for (; i < run; ++i) {
    y = urand_next(y, k);
    out[i] = deviate_of(y, scale);
  }
  IY = y;
  NDRAW += static_cast<std::int32_t>(run);
  return run;
}

[[gnu::always_inline]] inline float next_serial(int ISTREAM) {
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
  t.IY(s) = urand_next(t.IY(s), constants_of(s));
  return deviate_of(t.IY(s), work_ran3r.SRN(s));
}

}  // namespace

float rnunf1(int ISTREAM) { return next_serial(ISTREAM); }

void rnunf1_many(int ISTREAM, std::span<float> out) {
  WorkRan3i& t = work_ran3i;
  const int s = ISTREAM;
  std::size_t k = 0;
  while (k < out.size()) {
    // The first draw (which derives the constants) and a restart one by one.
    if (t.M2RN(s) == 0 || t.NDRAWRN(s) + 1 >= 5000000) {
      out[k++] = next_serial(s);
      continue;
    }
    k += common_run(t.IY(s), t.NDRAWRN(s), constants_of(s), work_ran3r.SRN(s), out.subspan(k));
  }
}

DUVO_STATE_BLOCK(WorkRan3Th, work_ran3th)

namespace {

int ICALL_RNUNF1_TH = 0;  // calls of rnset1_th in this run
DUVO_STATE_RESET(rnset1_th_calls, [] { ICALL_RNUNF1_TH = 0; })

void derive_constants_th(int s, int t) {
  WorkRan3Th& w = work_ran3th;
  const UrandConstants k = urand_constants(w.ITWORN(s, t));
  w.M2RN(s, t) = k.M2;
  w.MRN(s, t) = k.M;
  w.IARN(s, t) = k.IA;
  w.ICRN(s, t) = k.IC;
  w.MICRN(s, t) = k.MIC;
  w.SRN(s, t) = static_cast<float>(0.5 / static_cast<double>(k.M2));
}

}  // namespace

void rnset1_th(int ISEED, int ISTREAM, int NTHREADS, int ITH) {
  WorkRan3Th& w = work_ran3th;
  if (NTHREADS > ITHREADDIMA) {
    const std::string a = format_lines("(5X,A,I4,A)", "The ITHREADDIMA (=", ITHREADDIMA, ") parameter in RNSET1_TH ")[0];
    const std::string b = format_lines("(5X,A,I4,A)", "is smaller than IVOK_THREADS=", NTHREADS, ". Please ")[0];
    stop_with_message(Sink::TerminalFirst,
                      {"", "     **** ERROR ****", a, b, "     increase ITHREADDIMA and recompile."});
  }
  // The seeding and the drawing share one table of ITHREADDIMA slices, so
  // there is no size of the two to keep consistent and nothing to note.
  w.IY(ISTREAM, ITH) = ISEED;
  w.ISEEDRN(ISTREAM, ITH) = ISEED;
  ICALL_RNUNF1_TH += 1;
  if (ICALL_RNUNF1_TH == 1) {
    for (auto* a : {&w.M2RN, &w.MRN, &w.IARN, &w.ICRN, &w.MICRN, &w.NDRAWRN}) a->fill(0);
    w.ITWORN.fill(2);
    w.SRN.fill(0.0f);
  }
}

namespace {

UrandConstants constants_of_slice(int s, int t) {
  const WorkRan3Th& w = work_ran3th;
  const std::int32_t M2 = w.M2RN(s, t);
  return M2 == kFactorTwo.M2 ? kFactorTwo : UrandConstants{M2, w.MRN(s, t), w.IARN(s, t), w.ICRN(s, t), w.MICRN(s, t)};
}

[[gnu::always_inline]] inline float next_of_slice(int ISTREAM, int ITH) {
  WorkRan3Th& w = work_ran3th;
  const int s = ISTREAM, t = ITH;
  if (w.NDRAWRN(s, t) + 1 < 5000000) {
    w.NDRAWRN(s, t) += 1;
    if (w.M2RN(s, t) == 0) derive_constants_th(s, t);
  } else {
    w.ISEEDRN(s, t) = wrap_add(w.ISEEDRN(s, t), 28);
    w.IY(s, t) = w.ISEEDRN(s, t);
    w.ITWORN(s, t) = 2;
    w.NDRAWRN(s, t) = 0;
    derive_constants_th(s, t);
  }
  w.IY(s, t) = urand_next(w.IY(s, t), constants_of_slice(s, t));
  const float u = deviate_of(w.IY(s, t), w.SRN(s, t));
  w.LAST(t) = u;
  return u;
}

}  // namespace

float rnunf1_th(int ISTREAM, int ITH) { return next_of_slice(ISTREAM, ITH); }

void rnunf1_th_many(int ISTREAM, int ITH, std::span<float> out) {
  WorkRan3Th& w = work_ran3th;
  const int s = ISTREAM, t = ITH;
  std::size_t k = 0;
  while (k < out.size()) {
    if (w.M2RN(s, t) == 0 || w.NDRAWRN(s, t) + 1 >= 5000000) {
      out[k++] = next_of_slice(s, t);
      continue;
    }
    k += common_run(w.IY(s, t), w.NDRAWRN(s, t), constants_of_slice(s, t), w.SRN(s, t), out.subspan(k));
    w.LAST(t) = out[k - 1];
  }
}

}  // namespace duvo
