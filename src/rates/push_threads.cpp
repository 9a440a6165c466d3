// The threaded push: the store divided into slices, each pushed in its own
// window of the store by the same pass loop as the serial push, with its own
// counters, free-slot stack, random streams and tallies; after the parallel
// region the slices are merged back in slice order, so the result depends on
// the slice count and never on the number of threads.
#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <ctime>
#include <exception>
#include <memory>
#include <vector>

#include "common/constants.h"
#include "common/threads.h"
#include "rates/pusher.h"
#include "rates/random_streams.h"
#include "state_registry.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workvok.h"

namespace duvo {

float PushSlice::draw(int stream) const { return ith == 0 ? rnunf1(stream) : rnunf1_th(stream, ith); }
void PushSlice::draws(int stream, std::span<float> out) const {
  if (ith == 0) {
    rnunf1_many(stream, out);
  } else {
    rnunf1_th_many(stream, ith, out);
  }
}

std::int32_t& PushSlice::free_slot(int k) const { return STORE->IFREE(lo + k); }

PushSlice push_slice(const PushWindow& w, const PushTallies& t, std::int32_t* NPUSH, float* TANGLE, PushCounts* COUNTS,
                     std::vector<ElectronWallHit>* WALLHITS) {
  PushSlice v;
  static_cast<PushWindow&>(v) = w;
  static_cast<PushTallies&>(v) = t;
  v.NPUSH = NPUSH;
  v.TANGLE = TANGLE;
  v.COUNTS = COUNTS;
  v.WALLHITS = WALLHITS;
  return v;
}

PushSlice serial_slice(const PushTallies& t) {
  const Workjexi2& i2 = workjexi2;
  const PushWindow whole{0, 0, IPARTDIM, std::clamp(i2.IPARTMAX, 1, IPARTDIM), i2.IPARTMAX, i2.IPINIT};
  return push_slice(whole, t, &vok_push.NPUSH, collide_last_angle(), &push_counts, nullptr);
}

std::vector<SliceShares> slice_shares(int NELEC, int NTH, int IPARTMAX, int IPINIT) {
  std::vector<SliceShares> s(static_cast<std::size_t>(std::max(NTH, 0)));
  if (NTH < 1) return s;
  const int b = NELEC / NTH;
  for (int k = 1; k <= NTH; ++k) {
    SliceShares& x = s[static_cast<std::size_t>(k - 1)];
    x.first = (k - 1) * b + 1;
    x.count = k < NTH ? b : NELEC - (NTH - 1) * b;
    x.partmax = k < NTH ? IPARTMAX / NTH : IPARTMAX - (NTH - 1) * (IPARTMAX / NTH);
    x.pinit = k < NTH ? IPINIT / NTH : IPINIT - (NTH - 1) * (IPINIT / NTH);
  }
  return s;
}

namespace {

using CellTally = FArray<float, 1, IMESHRDIM, 1, IMESHZDIM>;
using HarmonicTally = FDynArray<std::complex<float>, 4>;

// What one slice owns during a threaded push. The tallies are sized for the
// run's slice count and energy bins when the first threaded push of a run
// starts.
struct alignas(64) SliceOwn {
  std::int32_t NPUSH = 0, NPART = 0, NPUSED = 0, NLIVE = 0, NFREE = 0;
  std::int32_t NLOST = 0, NIONIZ = 0, NSECDROP = 0;
  float WLOSTSUM = 0.0f, ELOSTSUM = 0.0f;
  float TANGLE = 0.0f;  // kept from one push to the next, as the serial kernel keeps its own
  PushCounts COUNTS;
  // The energy tally (some 5 MB): cleared on the team's threads when it is
  // allocated and by the slice itself at the start of each push, so that its
  // pages are not first written one slice after another before the region.
  std::unique_ptr<float[]> EEDMC;
  std::size_t eedmc_size = 0;
  std::unique_ptr<NodeTally> STOCHSUM1, STOCHSUM2, STOCHCNT;
  std::unique_ptr<CellTally> SEBABS;
  std::unique_ptr<FArray<double, 1, IMESHRDIM, 1, IMESHZDIM>> EBHEAT;
  HarmonicTally HARMC;  // shaped as the common tally of the run, empty without it
  std::vector<ElectronWallHit> WALLHITS;  // the slice's wall hits for the surface statistics
  // Records on their way between the store and the slice's window: those
  // the window will hold, then the live electrons behind TOUT after the
  // push; `arrived` those that reached it.
  std::vector<ElectronRecord> moved, arrived;
  int done = 0;
  int behind = 0;
  std::exception_ptr stop;

  // The slice's own counters and tallies; those the slices share (the
  // beam's, the on-the-fly sums, the current harmonic) are those of `common`.
  PushTallies tallies(int nbins, const PushTallies& common) {
    PushTallies t = common;
    t.NPART = &NPART;
    t.NPUSED = &NPUSED;
    t.NLIVE = &NLIVE;
    t.NFREE = &NFREE;
    t.EEDMC = EEDMC.get();
    t.nbins = nbins;
    t.STOCHSUM1 = STOCHSUM1.get();
    t.STOCHSUM2 = STOCHSUM2.get();
    t.STOCHCNT = STOCHCNT.get();
    t.SEBABS = SEBABS.get();
    t.NLOST = &NLOST;
    t.NIONIZ = &NIONIZ;
    t.NSECDROP = &NSECDROP;
    t.WLOSTSUM = &WLOSTSUM;
    t.ELOSTSUM = &ELOSTSUM;
    t.EBHEAT = EBHEAT.get();
    t.HARMC = &HARMC;
    return t;
  }
};

struct ThreadedPush {
  std::vector<SliceOwn> own;
  std::vector<PushSlice> view;
  int nbins = 0;
  // The part of the energy tally a push adds into: the nodes of the cloud
  // weights are clamped to the mesh's rows 1..nr and columns 1..nz, the
  // bins run 1..nbins. The slices clear and merge only that part; the rest
  // of their tallies stays zero from the allocation.
  int nr = IMESHRDIM, nz = IMESHZDIM;
};
ThreadedPush threaded;
DUVO_STATE_RESET(threaded_push, [] { threaded = ThreadedPush{}; })

void size_slices(int NTH, int nbins) {
  ThreadedPush& t = threaded;
  if (static_cast<int>(t.own.size()) == NTH && t.nbins == nbins) return;
  t.own = std::vector<SliceOwn>(static_cast<std::size_t>(NTH));
  t.view.assign(static_cast<std::size_t>(NTH), PushSlice{});
  t.nbins = nbins;
  for (SliceOwn& o : t.own) {
    o.eedmc_size = static_cast<std::size_t>(IMESHRDIM) * IMESHZDIM * static_cast<std::size_t>(nbins);
    o.EEDMC.reset(new float[o.eedmc_size]);
    o.STOCHSUM1 = std::make_unique<NodeTally>();
    o.STOCHSUM2 = std::make_unique<NodeTally>();
    o.STOCHCNT = std::make_unique<NodeTally>();
    o.SEBABS = std::make_unique<CellTally>();
    o.EBHEAT = std::make_unique<FArray<double, 1, IMESHRDIM, 1, IMESHZDIM>>();
  }
  const int team = threads_for_parts(NTH);
#pragma omp parallel for schedule(static) num_threads(team)
  for (int k = 0; k < NTH; ++k) {
    SliceOwn& o = t.own[static_cast<std::size_t>(k)];
    std::fill_n(o.EEDMC.get(), o.eedmc_size, 0.0f);
  }
}

// A slice's harmonic tally takes the shape of the common one (nodes, bins
// and harmonics of the run), allocated when that shape changes; empty while
// the run takes no harmonics.
void size_harmonics(HarmonicTally& own, const HarmonicTally& common) {
  if (common.size() == 0) {
    if (own.size() != 0) own = HarmonicTally{};
    return;
  }
  bool same = own.size() == common.size();
  for (int d = 1; d <= 4 && same; ++d) same = own.ubound(d) == common.ubound(d) && own.lbound(d) == common.lbound(d);
  if (same) return;
  std::array<int, 4> lo{}, hi{};
  for (int d = 1; d <= 4; ++d) {
    lo[static_cast<std::size_t>(d - 1)] = common.lbound(d);
    hi[static_cast<std::size_t>(d - 1)] = common.ubound(d);
  }
  own.allocate(lo, hi);
}

// Where the electron in slot s (1 <= s <= NELEC) goes when the store is
// dealt to NTH slices: of the first NTH * b slots (b = NELEC / NTH) every
// NTH-th to the same share, the remainder staying in the last share.
int dealt_slot(int s, int NELEC, int NTH) {
  const int b = NTH > 0 ? NELEC / NTH : 0;
  if (b < 1 || s > NTH * b) return s;
  return ((s - 1) % NTH) * b + (s - 1) / NTH + 1;
}

}  // namespace

namespace {

// Slice ITH's push: clear what it owns, then the pass loop over its window.
void run_slice(int ITH, double TOUT, double CYCFAC, int NSUB) {
  SliceOwn& o = threaded.own[static_cast<std::size_t>(ITH - 1)];
  const PushSlice& v = threaded.view[static_cast<std::size_t>(ITH - 1)];
  const ThreadedPush& t = threaded;
  for (int b = 1; b <= t.nbins; ++b)
    for (int j = 1; j <= t.nz; ++j) std::fill_n(&v.eed(1, j, b), t.nr, 0.0f);
  if (workjexi2.ISTOCH != 0) {
    o.STOCHSUM1->fill(0.0);
    o.STOCHSUM2->fill(0.0);
    o.STOCHCNT->fill(0.0);
  }
  o.SEBABS->fill(0.0f);
  o.EBHEAT->fill(0.0);
  if (density_harmonics_on()) o.HARMC.fill({});
  o.WALLHITS.clear();
  o.NLOST = o.NIONIZ = o.NSECDROP = 0;
  o.COUNTS = PushCounts{};
  o.WLOSTSUM = o.ELOSTSUM = 0.0f;
  int IRETURN = 0, IACTUAL0 = 0;
  push_passes(v, TOUT, CYCFAC, NSUB, IRETURN, IACTUAL0);
  o.done = IRETURN;
}

// The slices' tallies into the common ones, slice after slice.
void merge_tallies(const PushTallies& into, int NTH) {
  ThreadedPush& t = threaded;
  const int team = threads_for_parts(NTH);
  // Each element sums its slices in slice order, whatever thread adds it;
  // a row of the mesh at a time, over the part of the tally a push adds into.
  const int rows = t.nz * t.nbins;
#pragma omp parallel for schedule(static) num_threads(team)
  for (int row = 0; row < rows; ++row) {
    const std::size_t at = static_cast<std::size_t>(IMESHRDIM) * static_cast<std::size_t>(row % t.nz + IMESHZDIM * (row / t.nz));
    float* eed = into.EEDMC + at;
    for (int k = 0; k < NTH; ++k) {
      const float* own = t.own[static_cast<std::size_t>(k)].EEDMC.get() + at;
      for (int i = 0; i < t.nr; ++i) eed[i] += own[i];
    }
  }
  auto harm = into.HARMC->flat();
  const bool harm_sized = std::all_of(t.own.begin(), t.own.begin() + NTH,
                                      [&harm](const SliceOwn& o) { return o.HARMC.size() == harm.size(); });
  if (!harm.empty() && harm_sized && density_harmonics_on()) {
#pragma omp parallel for schedule(static) num_threads(team)
    for (std::ptrdiff_t c = 0; c < static_cast<std::ptrdiff_t>(harm.size()); ++c) {
      std::complex<float> s = harm[static_cast<std::size_t>(c)];
      for (int k = 0; k < NTH; ++k) s += t.own[static_cast<std::size_t>(k)].HARMC.data()[c];
      harm[static_cast<std::size_t>(c)] = s;
    }
  }
  for (int k = 0; k < NTH; ++k) {
    const SliceOwn& o = t.own[static_cast<std::size_t>(k)];
    if (workjexi2.ISTOCH != 0) {
      auto add = [](NodeTally& to, const NodeTally& from) {
        for (std::size_t i = 0; i < to.flat().size(); ++i) to.data()[i] += from.data()[i];
      };
      add(*into.STOCHSUM1, *o.STOCHSUM1);
      add(*into.STOCHSUM2, *o.STOCHSUM2);
      add(*into.STOCHCNT, *o.STOCHCNT);
    }
    for (std::size_t i = 0; i < into.SEBABS->flat().size(); ++i) into.SEBABS->data()[i] += o.SEBABS->data()[i];
    for (std::size_t i = 0; i < into.EBHEAT->flat().size(); ++i) into.EBHEAT->data()[i] += o.EBHEAT->data()[i];
    *into.NLOST += o.NLOST;
    *into.NIONIZ += o.NIONIZ;
    *into.NSECDROP += o.NSECDROP;
    push_counts.steps += o.COUNTS.steps;
    push_counts.tests += o.COUNTS.tests;
    push_counts.collisions += o.COUNTS.collisions;
    push_counts.above += o.COUNTS.above;
    *into.WLOSTSUM += o.WLOSTSUM;
    *into.ELOSTSUM += o.ELOSTSUM;
  }
  // The wall hits enter the shared surface statistics here, outside the
  // parallel region: slice 1's in its order, then slice 2's, ...
  if (const ElectronWallStats step = electron_wall_stats_step(); step != nullptr)
    for (int k = 0; k < NTH; ++k)
      for (const ElectronWallHit& h : t.own[static_cast<std::size_t>(k)].WALLHITS) step(h);
}

}  // namespace

const PushSlice& push_slice_of(int ITH) {
  return threaded.view.at(static_cast<std::size_t>(ITH - 1));
}

namespace {

// The windows of the current threaded push, and where each window's slots
// come from: slot lo + j of slice k (1 <= j <= win) holds the record of
// store slot `source(first + j - 1)` for j <= count (its electrons), that
// of `source(lo + j)` marked dead for the other slots up to NELEC, and is
// only marked dead above NELEC. Slot d of the store dealt by stride holds
// the record of slot `source(d)` of the store as it was.
struct SliceLayout {
  std::vector<int> lo, win, first, count;
  int end = 0;  // the last slot of the last window
  int NELEC = 0, NTH = 0;
  bool dealt = false;
  int source(int d) const {
    const int b = NTH > 0 ? NELEC / NTH : 0;
    if (!dealt || NTH < 2 || b < 1 || d > NTH * b) return d;
    return ((d - 1) % b) * NTH + (d - 1) / b + 1;
  }
};
SliceLayout layout;
DUVO_STATE_RESET(threaded_push_layout, [] { layout = SliceLayout{}; })

ThreadedPushTimes times;
DUVO_STATE_RESET(threaded_push_times, [] { times = ThreadedPushTimes{}; })

double seconds_of(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

// The windows, the free-slot stacks and the slices' views of a push of NTH
// slices; `dealt`: the store is dealt to the slices by stride on the way,
// the free-slot stack's entries renumbered with their slots. Moves no
// record: each window is then filled by gather_window and settle_window.
void plan_division(const PushTallies& into, int NTH, bool dealt) {
  const ElectronStore& st = *into.STORE;
  const Workjexi2& i2 = workjexi2;
  const int nbins = std::clamp(vokworkbi.NEBIN, 1, NEBINDIM);
  size_slices(NTH, nbins);
  ThreadedPush& t = threaded;
  const int nr = std::clamp(workjexi1.IRBINS, 1, IMESHRDIM), nz = std::clamp(workjexi1.IZBINS, 1, IMESHZDIM);
  if (nr != t.nr || nz != t.nz) {
    // Another mesh: what the last one's pushes added is cleared whole.
    for (SliceOwn& o : t.own) std::fill_n(o.EEDMC.get(), o.eedmc_size, 0.0f);
    t.nr = nr;
    t.nz = nz;
  }
  // The windows: slice k's electrons move to the start of a window as large
  // as its share of IPARTMAX (never smaller than its electrons, and all of
  // them inside the store), so that the secondaries it makes stay inside it.
  const int NELEC = std::clamp(*into.NPUSED, 0, IPARTDIM);
  const std::vector<SliceShares> share = slice_shares(NELEC, NTH, i2.IPARTMAX, i2.IPINIT);
  SliceLayout& L = layout;
  L.NELEC = NELEC;
  L.NTH = NTH;
  L.dealt = dealt && NTH >= 2 && NELEC / NTH >= 1;
  L.lo.assign(static_cast<std::size_t>(NTH), 0);
  L.win.assign(static_cast<std::size_t>(NTH), 0);
  L.first.assign(static_cast<std::size_t>(NTH), 0);
  L.count.assign(static_cast<std::size_t>(NTH), 0);
  long total = 0;
  for (int k = 1; k <= NTH; ++k) {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    L.win[i] = std::max({share[i].partmax, share[i].count, 1});
    L.first[i] = share[i].first;
    L.count[i] = std::max(share[i].count, 0);
    total += L.win[i];
  }
  for (int k = NTH; k >= 1 && total > IPARTDIM; --k) {
    int& w = L.win[static_cast<std::size_t>(k - 1)];
    const long d = std::min<long>(w - L.count[static_cast<std::size_t>(k - 1)], total - IPARTDIM);
    w -= static_cast<int>(d);
    total -= d;
  }
  for (int k = 1, base = 0; k <= NTH; ++k) {
    L.lo[static_cast<std::size_t>(k - 1)] = base;
    base += L.win[static_cast<std::size_t>(k - 1)];
  }
  L.end = static_cast<int>(std::min<long>(total, IPARTDIM));
  // A free slot stays with the slice whose share holds it, in stack order.
  std::vector<std::vector<int>> stack(static_cast<std::size_t>(NTH));
  for (int e = 1; e <= std::clamp(*into.NFREE, 0, IPARTDIM); ++e) {
    int s = st.IFREE(e);
    if (L.dealt && s >= 1 && s <= NELEC) st.IFREE(e) = s = dealt_slot(s, NELEC, NTH);
    if (s < 1 || s > NELEC || st.IALIVE(L.source(s)) != 0) continue;
    for (int k = NTH; k >= 1; --k) {
      const SliceShares& x = share[static_cast<std::size_t>(k - 1)];
      if (s >= x.first) {
        if (s < x.first + x.count)
          stack[static_cast<std::size_t>(k - 1)].push_back(L.lo[static_cast<std::size_t>(k - 1)] + s - x.first + 1);
        break;
      }
    }
  }
  for (int k = 1; k <= NTH; ++k) {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    SliceOwn& o = t.own[i];
    o.NPUSH = 0;
    o.NPART = o.NPUSED = L.count[i];
    o.NLIVE = 0;
    o.NFREE = static_cast<int>(stack[i].size());
    for (int e = 1; e <= o.NFREE; ++e) st.IFREE(L.lo[i] + e) = stack[i][static_cast<std::size_t>(e - 1)];
    size_harmonics(o.HARMC, vok_distributions.HARMC);
    o.done = 0;
    o.stop = nullptr;
    o.moved.reserve(static_cast<std::size_t>(L.win[i]));
    o.arrived.reserve(static_cast<std::size_t>(L.win[i]));
    const PushWindow window{k, L.lo[i], L.win[i], L.win[i], share[i].partmax, share[i].pinit};
    t.view[i] = push_slice(window, o.tallies(nbins, into), &o.NPUSH, &o.TANGLE, &o.COUNTS, &o.WALLHITS);
  }
}

// The records slice k's window will hold, read from the store as it is
// before any window is written (see SliceLayout).
void gather_window(const ElectronStore& st, int k) {
  const std::size_t i = static_cast<std::size_t>(k - 1);
  const SliceLayout& L = layout;
  std::vector<ElectronRecord>& rec = threaded.own[i].moved;
  const int held = std::clamp(L.NELEC - L.lo[i], L.count[i], L.win[i]);
  rec.resize(static_cast<std::size_t>(held));
  for (int j = 1; j <= L.count[i]; ++j) rec[static_cast<std::size_t>(j - 1)] = load_record(st, L.source(L.first[i] + j - 1));
  for (int j = L.count[i] + 1; j <= held; ++j) {
    ElectronRecord& r = rec[static_cast<std::size_t>(j - 1)];
    r = load_record(st, L.source(L.lo[i] + j));
    r.live = 0;
  }
}

// Slice k's window written from what gather_window read; the slots past its
// electrons are free for the secondaries.
void settle_window(const ElectronStore& st, int k) {
  const std::size_t i = static_cast<std::size_t>(k - 1);
  const SliceLayout& L = layout;
  const std::vector<ElectronRecord>& rec = threaded.own[i].moved;
  const int held = static_cast<int>(rec.size());
  for (int j = 1; j <= held; ++j) store_record(st, rec[static_cast<std::size_t>(j - 1)], L.lo[i] + j);
  for (int j = held + 1; j <= L.win[i]; ++j) st.IALIVE(L.lo[i] + j) = 0;
}

// Slice k's live electrons after its push, read from its window in order:
// those behind TOUT and those that reached it apart, as the store's final
// order takes them (see place_merged).
void collect_window(const ElectronStore& st, int k, double TOUT) {
  const std::size_t i = static_cast<std::size_t>(k - 1);
  SliceOwn& o = threaded.own[i];
  o.moved.clear();
  o.arrived.clear();
  o.behind = 0;
  for (int j = 1; j <= std::clamp(std::max(o.NPUSED, o.NPART), 0, threaded.view[i].cap); ++j) {
    const int n = layout.lo[i] + j;
    if (st.IALIVE(n) == 0) continue;
    ElectronRecord r = load_record(st, n);
    o.behind += static_cast<int>(std::trunc(std::min(r.tpart / TOUT, 1.00001))) == 0 ? 1 : 0;
    r.live = 1;
    // A clock that does not compare has arrived too.
    (r.tpart < TOUT ? o.moved : o.arrived).push_back(r);
  }
}

// The slices' live electrons into the store in its final order: those
// behind TOUT first, slice after slice, each slice's in window order; then
// those that reached TOUT in the reverse of that order (the order the
// serial compaction gives them).
void place_merged(const ElectronStore& st, int NTH) {
  const ThreadedPush& t = threaded;
  std::vector<int> early(static_cast<std::size_t>(NTH) + 1, 0), late(static_cast<std::size_t>(NTH) + 1, 0);
  for (int k = 1; k <= NTH; ++k) {
    const SliceOwn& o = t.own[static_cast<std::size_t>(k - 1)];
    early[static_cast<std::size_t>(k)] = early[static_cast<std::size_t>(k - 1)] + static_cast<int>(o.moved.size());
    late[static_cast<std::size_t>(k)] = late[static_cast<std::size_t>(k - 1)] + static_cast<int>(o.arrived.size());
  }
  const int behind = early[static_cast<std::size_t>(NTH)], live = behind + late[static_cast<std::size_t>(NTH)];
  const int team = threads_for_parts(NTH);
#pragma omp parallel for schedule(static) num_threads(team)
  for (int k = 1; k <= NTH; ++k) {
    const SliceOwn& o = t.own[static_cast<std::size_t>(k - 1)];
    int n = early[static_cast<std::size_t>(k - 1)];
    for (const ElectronRecord& r : o.moved) store_record(st, r, ++n);
    n = live + 1 - late[static_cast<std::size_t>(k - 1)];
    for (const ElectronRecord& r : o.arrived) store_record(st, r, --n);
  }
}

// After the slices' push (and collect_window of each): the store, the
// counters and the tallies of `into` as one serial push would leave them.
void finish_merge(const PushTallies& into, int NTH, int& IRETURN, int& IACTUAL0) {
  const ElectronStore& st = *into.STORE;
  ThreadedPush& t = threaded;
  int done = 0, live = 0, behind_total = 0;
  for (int k = 1; k <= NTH; ++k) {
    const SliceOwn& o = t.own[static_cast<std::size_t>(k - 1)];
    done += o.done;
    live += static_cast<int>(o.moved.size() + o.arrived.size());
    behind_total += o.behind;
  }
  place_merged(st, NTH);
  const double tallies = seconds_of(CLOCK_MONOTONIC);
  const int top = std::max({layout.end, std::min(workjexi2.IPARTMAX, IPARTDIM), live});
  for (int n = live + 1; n <= top; ++n) st.IALIVE(n) = 0;
  IRETURN = done >= NTH ? 1 : 0;
  IACTUAL0 = behind_total;
  *into.NLIVE = live;
  *into.NFREE = 0;
  *into.NPUSED = live;
  *into.NPART = live;
  merge_tallies(into, NTH);
  times.tallies += seconds_of(CLOCK_MONOTONIC) - tallies;
}

}  // namespace

void divide_store(const PushTallies& into, int NTH, bool deal) {
  plan_division(into, NTH, deal);
  for (int k = 1; k <= NTH; ++k) gather_window(*into.STORE, k);
  for (int k = 1; k <= NTH; ++k) settle_window(*into.STORE, k);
}

void merge_slices(const PushTallies& into, int NTH, double TOUT, int& IRETURN, int& IACTUAL0) {
  for (int k = 1; k <= NTH; ++k) collect_window(*into.STORE, k, TOUT);
  finish_merge(into, NTH, IRETURN, IACTUAL0);
}

void rates_th(const PushTallies& into, double TOUT, int& IRETURN, int& IACTUAL0) {
  const Workjexi2& i2 = workjexi2;
  const int NTH = i2.IVOK_THREADS;
  if (NTH < 1) {
    IRETURN = 1;
    IACTUAL0 = 0;
    *into.NLIVE = 0;
    *into.NFREE = 0;
    *into.NPUSED = 0;
    int NOUT = 0;
    shuffleb(into, NOUT, TOUT);
    return;
  }
  const double start = seconds_of(CLOCK_MONOTONIC);
  double CYCFAC = 100.0;
  int NSUB = 1;
  rates_integrator(into, CYCFAC, NSUB);
  if (sheath_handoff_on()) sheath_node_map();
  plan_division(into, NTH, true);
  if (static_cast<int>(times.slice_cpu.size()) != NTH) {
    times.slice_cpu.assign(static_cast<std::size_t>(NTH), 0.0);
    times.slice_wall.assign(static_cast<std::size_t>(NTH), 0.0);
    times.slice_steps.assign(static_cast<std::size_t>(NTH), 0);
  }
  ++times.calls;
  const double region = seconds_of(CLOCK_MONOTONIC);
  times.before += region - start;
  ThreadedPush& t = threaded;
  const ElectronStore& st = *into.STORE;
  // The slices take their own team: the run's loops are sized by the mesh,
  // which says nothing of the ensemble's work. Every slice reads its
  // records from the dealt store before any window is written; then each
  // writes its window, pushes it and reads its live electrons back. A stop
  // inside a slice is kept and raised after the region.
  const int team = threads_for_parts(NTH);
#pragma omp parallel num_threads(team)
  {
#pragma omp for schedule(static)
    for (int k = 1; k <= NTH; ++k) gather_window(st, k);
#pragma omp for schedule(static)
    for (int k = 1; k <= NTH; ++k) {
      try {
        const double cpu0 = seconds_of(CLOCK_THREAD_CPUTIME_ID), wall0 = seconds_of(CLOCK_MONOTONIC);
        settle_window(st, k);
        run_slice(k, TOUT, CYCFAC, NSUB);
        collect_window(st, k, TOUT);
        const std::size_t i = static_cast<std::size_t>(k - 1);
        times.slice_cpu[i] += seconds_of(CLOCK_THREAD_CPUTIME_ID) - cpu0;
        times.slice_wall[i] += seconds_of(CLOCK_MONOTONIC) - wall0;
        times.slice_steps[i] += t.own[i].COUNTS.steps;
      } catch (...) {
        t.own[static_cast<std::size_t>(k - 1)].stop = std::current_exception();
      }
    }
  }
  const double merge = seconds_of(CLOCK_MONOTONIC);
  times.region += merge - region;
  for (const SliceOwn& o : t.own)
    if (o.stop) std::rethrow_exception(o.stop);
  finish_merge(into, NTH, IRETURN, IACTUAL0);
  times.after += seconds_of(CLOCK_MONOTONIC) - merge;
}

const ThreadedPushTimes& threaded_push_times() { return times; }
void clear_threaded_push_times() { times = ThreadedPushTimes{}; }

void reinit_th(int J, double X, float SPEED, double T, float W, double Y, double Z, int ICOPY, int ITH) {
  const PushSlice& v = push_slice_of(ITH);
  const ElectronStore& st = *v.STORE;
  const int n = v.lo + J;
  if (ICOPY == 0) {
    const float theta = constants::PI_F * v.draw(3);
    st.EPART(n) = SPEED * SPEED;
    const float phi = constants::TWOPI_F * v.draw(4);
    st.PART(1, n) = X;
    st.PART(2, n) = SPEED * std::cos(theta);
    st.PART(3, n) = SPEED * std::sin(theta) * std::sin(phi);
    st.PART(4, n) = SPEED * std::sin(theta) * std::cos(phi);
    st.PART(5, n) = Y;
    st.PART(6, n) = Z;
    st.RPART(n) = static_cast<float>(std::sqrt(X * X + Y * Y));
    st.TPART(n) = T;
    st.TCOLL(1, n) = T;
    st.TCOLL(2, n) = -std::log(v.draw(7) + 1.0e-35f);
    st.WPART(n) = W;
    st.IRANGEP(n) = electron_energy_range(SPEED * SPEED);
  } else {
    const int m = v.lo + ICOPY;
    for (int k = 1; k <= 6; ++k) st.PART(k, n) = st.PART(k, m);
    st.RPART(n) = st.RPART(m);
    st.TPART(n) = st.TPART(m);
    st.TCOLL(1, n) = st.TCOLL(1, m);
    st.WPART(n) = st.WPART(m);
    st.IRANGEP(n) = st.IRANGEP(m);
    st.IEBIN(n) = st.IEBIN(m);
    // The copy starts a free flight of its own.
    st.TCOLL(2, n) = -std::log(v.draw(7) + 1.0e-35f);
  }
  st.IALIVE(n) = 1;
  st.IBEAMP(n) = 0;
  if (workjexi2.IXZ == 1) st.RPART(n) = static_cast<float>(std::abs(st.PART(1, n)));
}

}  // namespace duvo
