// Launch of the electron ensemble at the start of a Monte Carlo run, and the
// fresh electron of one slot.
#include <algorithm>
#include <cmath>

#include "common/constants.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/test_seams.h"
#include "common/units.h"
#include "state_registry.h"
#include "vok/monte_carlo.h"
#include "vok/push_tallies.h"
#include "rates/pusher.h"
#include "rates/random_streams.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workvok.h"

namespace duvo {

namespace {

constexpr float kLaunchSpeed = 4.19084e7f;  // cm/s per square root of eV
constexpr int kMaxTries = 10000;

// The energy range last given by cinit and by reinit, for a grid without
// ranges; both start each run of the program at 0.
int IR_cinit = 0;
int IR_reinit = 0;
DUVO_STATE_RESET(vok_launch_saved, [] {
  IR_cinit = 0;
  IR_reinit = 0;
})

int range_with_saved(float v2, int& IR) {
  if (workjexi2.IRANGES >= 1) IR = energy_range_of(v2);
  return IR;
}

[[noreturn]] void placement_stop(const char* routine = "CINIT") {
  const auto lines = format_lines("(/,/,20X,A,A,A,A)", "***** MORE THAN 10000", " TRYS AT FINDING A LOCATION IN ",
                                  routine, " *****");
  if (unit_is_open(kVokReportUnit)) {
    write_lines(kVokReportUnit, lines);
    flush_unit(kVokReportUnit);
  }
  stop_with_message(Sink::ReportFirst, lines);
}

// The placement cell of a draw R: the first table entry whose cumulative
// probability reaches R.
int placement_cell(float R) {
  const Vokworkar1& ar = vokworkar1;
  const int n = vokworkbi.NPLCELL;
  const float* first = &ar.PLCCUM(1);
  const int k = static_cast<int>(std::lower_bound(first, first + n, R) - first) + 1;
  return std::min(k, n);
}

void launch(int p) {
  VokStore& st = vok_store;
  const Vokworkar1& ar = vokworkar1;
  const Workjexr2& r2 = workjexr2;
  const Workjexr4& r4 = workjexr4;
  const float R5 = rnunf1(5);
  const float V = std::sqrt(r4.TE) * kLaunchSpeed * std::sqrt(-2.0f * std::log(1.0f - R5));
  st.EPART(p) = V * V;
  const float t = constants::PI_F * rnunf1(3);
  const float f = constants::TWOPI_F * rnunf1(4);
  const float a = constants::TWOPI_F * rnunf1(6);
  if (vokworkbi.NPLCELL < 1) placement_stop();
  float r = 0.0f, z = 0.0f;
  for (int tries = 1;; ++tries) {
    const int k = placement_cell(rnunf1(10));
    r = std::min(std::abs((0.5f - rnunf1(1)) * r2.DR + ar.PLCR(k)), r4.RADIUS);
    st.RPART(p) = r;
    z = std::clamp((0.5f - rnunf1(2)) * r2.DZ + ar.PLCZ(k), 0.0f, r4.HEIGHT);
    st.PART(6, p) = z;
    if (tries > kMaxTries) placement_stop();
    const int ic = static_cast<int>(0.999999f * r / r2.DR) + 1;
    const int jc = static_cast<int>(0.999999f * z / r2.DZ) + 1;
    if (workjexi1.IPLASMAM(ic, jc) != 0) break;
  }
  st.PART(4, p) = V * std::cos(t);
  st.PART(3, p) = V * std::sin(t) * std::sin(f);
  st.PART(2, p) = V * std::sin(t) * std::cos(f);
  if (workjexi2.IXZ == 1) {
    st.PART(1, p) = r;
    st.PART(5, p) = 0.5 * r2.DEPTH;
  } else {
    st.PART(1, p) = r * std::cos(a);
    st.PART(5, p) = r * std::sin(a);
  }
  st.TPART(p) = 0.0;
  st.TCOLL(1, p) = 0.0;
  st.TCOLL(2, p) = -std::log(rnunf1(7) + 1.0e-35);
  st.IALIVE(p) = 1;
  st.WPART(p) = 1.0f;
  st.IRANGEP(p) = range_with_saved(st.EPART(p), IR_cinit);
}

// A fresh electron for slot I during the advance: a point of the placement
// table inside the plasma, a thermal speed at TE, the clock and weight of
// the last compaction.
void inject(int I) {
  const VokStore& st = vok_store;
  const Vokworkar1& ar = vokworkar1;
  const Workjexr2& r2 = workjexr2;
  const Workjexr4& r4 = workjexr4;
  if (vokworkbi.NPLCELL < 1) placement_stop("FOEUL");
  float r = 0.0f, z = 0.0f;
  for (int tries = 1;; ++tries) {
    const int k = placement_cell(rnunf1(10));
    r = std::clamp((0.5f - rnunf1(1)) * r2.DR + ar.PLCR(k), 0.0f, r4.RADIUS);
    z = std::clamp((0.5f - rnunf1(2)) * r2.DZ + ar.PLCZ(k), 0.0f, r4.HEIGHT);
    if (tries > kMaxTries) placement_stop("FOEUL");
    const int ic = static_cast<int>(0.999999f * r / r2.DR) + 1;
    const int jc = static_cast<int>(0.999999f * z / r2.DZ) + 1;
    if (workjexi1.IPLASMAM(ic, jc) != 0) break;
  }
  const float a = constants::TWOPI_F * rnunf1(6);
  double X = r * std::cos(a), Y = r * std::sin(a);
  if (workjexi2.IXZ == 1) {
    X = r;
    Y = 0.5 * r2.DEPTH;
  }
  const float V = std::sqrt(r4.TE) * kLaunchSpeed * std::sqrt(-2.0f * std::log(1.0f - rnunf1(5)));
  reinit(I, X, V, st.TAVG, st.WTAVG, Y, z, 0);
}

int live_count() {
  const VokStore& st = vok_store;
  int live = 0;
  for (int p = 1; p <= std::clamp(st.NPUSED, 0, IPARTDIM); ++p) live += st.IALIVE(p) == 1 ? 1 : 0;
  return live;
}

}  // namespace

void foeul(double& TDP, double TOUTDP) {
  trace_call("foeul");
  const Workjexi2& i2 = workjexi2;
  VokStore& st = vok_store;
  int IRETURN = 0, IACTUAL0 = 0;
  bool stalled = false;
  for (;;) {
    // Too many lost: compact and fill up to the initial number.
    if (static_cast<float>(st.NLIVE) < 0.8f * static_cast<float>(i2.IPINIT)) {
      const int n = compact_store();
      for (int I = n + 1; I <= std::min(i2.IPINIT, IPARTDIM); ++I) {
        inject(I);
        st.NPUSED += 1;
      }
    }
    // The threaded push has the serial push's contract.
    if (i2.IVOK_THREADS > 0) {
      rates_th(vok_push_tallies(), TOUTDP, IRETURN, IACTUAL0);
    } else {
      rates(vok_push_tallies(), TOUTDP, IRETURN, IACTUAL0);
    }
    if (st.NPUSED >= i2.IPARTMAX) compact_store();
    if (stalled) {
      for (int p = 1; p <= std::clamp(st.NPUSED, 0, IPARTDIM); ++p) st.TPART(p) = TOUTDP;
      IRETURN = 1;
      break;
    }
    // Fewer than half a percent moved: one more pass, then all arrive.
    if (static_cast<float>(IACTUAL0) / static_cast<float>(live_count() + 1) < 0.005f) stalled = true;
    if (IRETURN != 0) break;
  }
  TDP = TOUTDP;
  Vokworkbi& bi = vokworkbi;
  Vokworkbr& br = vokworkbr;
  int live = 0;
  for (int p = 1; p <= std::clamp(st.NPUSED, 0, IPARTDIM); ++p) {
    if (st.IALIVE(p) != 1) continue;
    live += 1;
    bi.NSAMP += 1;
    br.SUMV2 += st.EPART(p);
    br.SUMW += st.WPART(p);
  }
  st.NLIVE = live;
  bi.NSUMLIVE += live;
  bi.NCALLS += 1;
}

int energy_range_of(float v2) {
  const int ranges = std::clamp(workjexi2.IRANGES, 1, IRANGEDIM);
  for (int k = 1; k <= ranges; ++k)
    if (v2 < vokworkar1.ERANGEV(k)) return k;
  return ranges;
}

void reinit(int I, double X, float V, double TAVG, float WT, double Y, double Z, int IOLD) {
  (void)IOLD;
  VokStore& st = vok_store;
  const float t = constants::PI_F * rnunf1(3);
  st.EPART(I) = V * V;
  const float f = constants::TWOPI_F * rnunf1(4);
  st.RPART(I) = static_cast<float>(std::sqrt(X * X + Y * Y));
  st.PART(1, I) = X;
  st.PART(2, I) = V * std::cos(t);
  st.PART(3, I) = V * std::sin(t) * std::sin(f);
  st.PART(4, I) = V * std::sin(t) * std::cos(f);
  st.PART(5, I) = Y;
  st.PART(6, I) = Z;
  st.TPART(I) = TAVG;
  st.TCOLL(1, I) = TAVG;
  st.TCOLL(2, I) = -std::log(rnunf1(7) + 1.0e-35);
  st.WPART(I) = WT;
  st.IBEAMP(I) = 0;
  st.IALIVE(I) = 1;
  st.IRANGEP(I) = range_with_saved(st.EPART(I), IR_reinit);
  if (workjexi2.IXZ == 1) st.RPART(I) = static_cast<float>(std::abs(X));
}

void cinit() {
  VokStore& st = vok_store;
  const Workjexi2& i2 = workjexi2;
  const int nused = std::clamp(st.NPUSED, 0, IPARTDIM);
  if (i2.ITER < 2) {
    for (int p = 1; p <= nused; ++p) launch(p);
    return;
  }
  int live = 0;
  for (int p = 1; p <= nused; ++p) live += st.IALIVE(p) != 0 ? 1 : 0;
  if (live == 0) {
    st.NLIVE = 0;
    if (unit_is_open(kVokReportUnit))
      write_fmt(kVokReportUnit, "(/,/,5X,A,A,I3,A,/,/)", "**** NO INITIAL PARTICLES ", " FOR CINIT AT ITERATION=",
                i2.ITER, "****");
    for (int p = 1; p <= nused; ++p) launch(p);
    return;
  }
  const int N = compact_store();
  for (int p = 1; p <= N; ++p) {
    st.TPART(p) = 0.0;
    st.TCOLL(1, p) = 0.0;
  }
  // The last kept slot is launched afresh.
  for (int p = std::min(N + 1, st.NPUSED); p <= st.NPUSED; ++p) launch(p);
}

}  // namespace duvo
