// The threaded push: how the store is divided among slices, a slice's own
// counters, free slots and streams, the merge, the independence of the
// result from the number of threads, and the swarm of a constant collision
// frequency gas for several slice counts against its exact drift and mean
// energy.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <vector>

#include "common/threads.h"
#include "push_fixture.h"
#include "rates/pusher.h"
#include "rates/random_streams.h"
#include "work_ran3.h"
#include "workcf.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexr4.h"
#include "workkin.h"
#include "workvok.h"

namespace duvo {
namespace threaded_push_cases {

using test::kEm;

class ThreadedPush : public test::Push {
 protected:
  // The slices' streams of the push and the collision kernel.
  static void seed_slices(int NTH, int base = 45894) {
    for (int k = 1; k <= NTH; ++k)
      for (int s : {3, 4, 7, 8, 9, 13, 147, 148}) rnset1_th(base + 7919 * k + 61 * s, s, NTH, k);
  }
  // One elastic process of constant collision frequency nu0 on heavy
  // targets at T, in a uniform axial field; optionally an ionisation and an
  // attachment sharing the collisions.
  static void constant_frequency_gas(double nu0, double field, bool ionise) {
    Vokworkar1& ar = vokworkar1;
    vok_real8.DTMC = 1.0e-9;
    ar.TAUMIN(1) = static_cast<float>(1.0 / nu0);
    ar.XMASSP(1) = 0.1f;
    vokworkai.ISPTARG(1) = 1;
    for (int j = 0; j <= 3; ++j)
      for (int i = 0; i <= 3; ++i) workcfgas.TSPEC(i, j, 1) = 300.0;
    uniform_axial_field(-field);
    if (!ionise) {
      vokworkbi.NPROC = 1;
      ar.CUMPROB(1, 1) = ar.CUMPROB(2, 1) = 1.0f;
      complete_collision_tables();
      return;
    }
    vokworkbi.NPROC = 3;
    ar.CUMPROB(1, 1) = 0.6f;
    ar.CUMPROB(2, 1) = 0.8f;
    ar.CUMPROB(3, 1) = ar.CUMPROB(4, 1) = 1.0f;
    vokworkai.IONIZ(2) = 1;
    vokworkai.IONIZ(3) = -1;
    vokworkai.ISPTARG(2) = vokworkai.ISPTARG(3) = 1;
    ar.XMASSP(2) = ar.XMASSP(3) = 0.1f;
    ar.ELOSS(2) = 2.0f * 3.512635e15f;
    ar.EBAR(2) = 1.0f;
    ar.EBION(2) = 2.0f;
    complete_collision_tables();
  }
  // N electrons at one place, speeds 1e8 cm/s, directions spread evenly.
  static void swarm(int N) {
    for (int p = 1; p <= N; ++p) {
      const double u = (p - 0.5) / N, phi = 2.39996 * p;
      const double s = std::sqrt(1.0 - (2.0 * u - 1.0) * (2.0 * u - 1.0));
      place(p, 100.0, 0.0, 200.0, 1.0e8 * s * std::cos(phi), 1.0e8 * s * std::sin(phi), 1.0e8 * (2.0 * u - 1.0));
    }
  }
  // The harmonics 1..nh of frequency f of the energy tally on the fixture's
  // 3 x 3 nodes, one bin, from the first iteration, over a long window.
  static void harmonics_of(double f, int nh) {
    Workjexi2& i2 = workjexi2;
    i2.IST_HARM = 1;
    i2.IST_NUMHARM = nh;
    for (int h = 1; h <= nh; ++h) i2.IST_EDFHARM(h) = h;
    vok_real8.FREQMAX = f;
    vok_real8.TENDCYC = 1.0;
    for (int k = 0; k <= i2.ITRF; ++k)
      vok_complex.W2TRANS(k) = std::polar(1.0f, static_cast<float>(-6.283185307179586 * k / i2.ITRF));
    vok_distributions.HARMC.allocate({1, 1, 1, 1}, {3, 3, 1, nh});
  }
  // Pushes the store to TOUT with the threaded push; the calls it took.
  static int push_threaded_to(double TOUT) {
    int IRETURN = 0, IACTUAL0 = 0, calls = 0;
    while (IRETURN == 0 && calls < 100000) {
      rates_th(vok_push_tallies(), TOUT, IRETURN, IACTUAL0);
      ++calls;
    }
    return calls;
  }
};

// Slices of the store: with fewer electrons than slices the leading slices
// are empty and the last takes them all; the shares of IPARTMAX and IPINIT
// give the last slice the remainders.
TEST_F(ThreadedPush, SharesOfTheStore) {
  struct Case {
    int nelec, nth, partmax, pinit;
    std::vector<int> first, count, pmax, pin;
  };
  const std::vector<Case> cases{
      {3, 4, 1000, 10, {1, 1, 1, 1}, {0, 0, 0, 3}, {250, 250, 250, 250}, {2, 2, 2, 4}},
      {10, 3, 100, 7, {1, 4, 7}, {3, 3, 4}, {33, 33, 34}, {2, 2, 3}},
      {0, 2, 5, 0, {1, 1}, {0, 0}, {2, 3}, {0, 0}},
  };
  for (const Case& c : cases) {
    const auto s = slice_shares(c.nelec, c.nth, c.partmax, c.pinit);
    ASSERT_EQ(static_cast<int>(s.size()), c.nth);
    for (int k = 0; k < c.nth; ++k) {
      EXPECT_EQ(s[k].first, c.first[k]) << c.nelec << " in " << c.nth << ", slice " << k + 1;
      EXPECT_EQ(s[k].count, c.count[k]) << c.nelec << " in " << c.nth << ", slice " << k + 1;
      EXPECT_EQ(s[k].partmax, c.pmax[k]) << c.nelec << " in " << c.nth << ", slice " << k + 1;
      EXPECT_EQ(s[k].pinit, c.pin[k]) << c.nelec << " in " << c.nth << ", slice " << k + 1;
    }
  }
}

// A call: fewer electrons than slices, all arrived, is done (the empty
// slices are done too); a store whose electrons all died comes back empty;
// a slice that ends on its share of IPINIT keeps the electrons it did not
// move, and they are counted as behind.
TEST_F(ThreadedPush, CallBookkeeping) {
  VokStore& st = vok_store;
  Workjexi2& i2 = workjexi2;
  i2.IVOK_THREADS = 4;
  seed_slices(4);
  vok_real8.DTMC = 1.0e-10;
  const double TOUT = 1.0e-9;
  for (int p = 1; p <= 3; ++p) place(p, 10.0 * p, 0.0, 10.0, 1.0e7, 0.0, 0.0);
  for (int p = 1; p <= 3; ++p) st.TPART(p) = TOUT;
  int IRETURN = 0, IACTUAL0 = 7;
  rates_th(vok_push_tallies(), TOUT, IRETURN, IACTUAL0);
  EXPECT_EQ(IRETURN, 1) << "every slice done, the empty ones too";
  EXPECT_EQ(IACTUAL0, 0);
  EXPECT_EQ(st.NPUSED, 3);
  for (int p = 1; p <= 3; ++p) EXPECT_EQ(st.IALIVE(p), 1);

  for (int p = 1; p <= 3; ++p) st.IALIVE(p) = 0;
  rates_th(vok_push_tallies(), TOUT, IRETURN, IACTUAL0);
  EXPECT_EQ(IRETURN, 1);
  EXPECT_EQ(st.NPUSED, 0);
  EXPECT_EQ(st.NLIVE, 0);

  // Eight electrons behind TOUT, two slices, IPINIT 100: each slice ends
  // after its first pass (4 live < 0.8 x 50).
  SetUp();
  i2.IVOK_THREADS = 2;
  i2.IPINIT = 100;
  seed_slices(2);
  vok_real8.DTMC = 1.0e-11;
  for (int p = 1; p <= 8; ++p) place(p, 10.0 * p, 0.0, 10.0, 1.0e5, 0.0, 0.0);
  rates_th(vok_push_tallies(), TOUT, IRETURN, IACTUAL0);
  EXPECT_EQ(IRETURN, 0);
  EXPECT_EQ(st.NPUSED, 8) << "nothing lost in the merge";
  EXPECT_EQ(IACTUAL0, 8) << "one pass of the longest step moved none of them to TOUT";
  // The longest step: twice DTMC, no field changes in time.
  for (int p = 1; p <= 8; ++p) EXPECT_NEAR(st.TPART(p), 2.0e-11, 1.0e-20) << p;
}

// A slice's collisions: an attachment frees a slot on the slice's own stack
// and the next secondary takes it; a secondary that finds the slice full is
// dropped and counted, the electron in the slice's last slot kept; the
// draws come from the slice's streams, the serial ones are not touched.
TEST_F(ThreadedPush, CollisionsInASliceUseItsOwnSlotsAndStreams) {
  VokStore& st = vok_store;
  Workjexi2& i2 = workjexi2;
  constant_frequency_gas(1.0e9, 0.0, true);
  i2.IVOK_THREADS = 2;
  i2.IPARTMAX = 6;  // windows of 3 slots
  seed_slices(2);
  const double TOUT = 1.0e-9;
  for (int p = 1; p <= 4; ++p) place(p, 10.0 * p, 0.0, 10.0, 0.0, 0.0, 1.0e8);
  for (int p = 1; p <= 4; ++p) st.TPART(p) = TOUT;
  divide_store(vok_push_tallies(), 2);
  const PushSlice& v = push_slice_of(2);
  EXPECT_EQ(v.lo, 3);
  EXPECT_EQ(v.cap, 3);
  EXPECT_EQ(*v.NPUSED, 2);
  EXPECT_EQ(st.PART(1, 4), 30.0) << "slice 2's electrons at the start of its window";
  const int serial7 = work_ran3i.NDRAWRN(7), serial3 = work_ran3i.NDRAWRN(3), serial13 = work_ran3i.NDRAWRN(13);
  const int slice13 = work_ran3th.NDRAWRN(13, 2);
  *v.NPART = 2;
  const float E = 100.0f * 3.512635e15f;
  st.EPART(4) = E;
  collide_th(1, 1, 0.7f, 2);  // an ionisation: the window's third slot
  EXPECT_EQ(*v.NPART, 3);
  EXPECT_EQ(st.IALIVE(6), 1);
  EXPECT_EQ(work_ran3th.NDRAWRN(13, 2), slice13 + 1) << "the secondary's energy from the slice's stream 13";
  collide_th(3, 1, 0.9f, 2);  // slot 6 attaches
  EXPECT_EQ(st.IALIVE(6), 0);
  EXPECT_EQ(*v.NFREE, 1);
  EXPECT_EQ(st.IFREE(4), 6) << "the slice's stack starts at its window";
  collide_th(1, 1, 0.7f, 2);  // the freed slot first
  EXPECT_EQ(st.IALIVE(6), 1);
  EXPECT_EQ(*v.NFREE, 0);
  const double last = st.PART(6, 6);
  const int drops = *v.NSECDROP;
  collide_th(1, 1, 0.7f, 2);  // the window is full: dropped
  EXPECT_EQ(*v.NSECDROP, drops + 1);
  EXPECT_EQ(*v.NPART, 3);
  EXPECT_EQ(st.PART(6, 6), last) << "the electron in the last slot is kept";
  EXPECT_EQ(st.IALIVE(7), 0) << "nothing written past the window";
  // The merge: slice 1's two electrons, then slice 2's three, in order.
  int IRETURN = 0, IACTUAL0 = 0;
  merge_slices(vok_push_tallies(), 2, TOUT, IRETURN, IACTUAL0);
  EXPECT_EQ(st.NPUSED, 5);
  EXPECT_EQ(vokworkbi.NSECDROP, drops + 1);
  EXPECT_EQ(work_ran3i.NDRAWRN(7), serial7);
  EXPECT_EQ(work_ran3i.NDRAWRN(3), serial3);
  EXPECT_EQ(work_ran3i.NDRAWRN(13), serial13);

  // The twin of the special laws: kind 2 leaves the electron at the gas
  // energy.
  vokworkbr.EGASV = std::ldexp(1.0f, 40);
  st.EPART(4) = std::ldexp(1.0f, 42);
  float loss = 0.0f, anis = 0.0f;
  specials_th(1, 2, loss, anis, 2);
  EXPECT_EQ(st.EPART(4) - loss, vokworkbr.EGASV);
}

// The free slots of the store go to the slice whose share holds them, in
// stack order, renumbered into its window; a stack entry naming a live
// electron is not handed out.
TEST_F(ThreadedPush, FreeSlotsStayWithTheirSlice) {
  VokStore& st = vok_store;
  workjexi2.IVOK_THREADS = 2;
  workjexi2.IPARTMAX = 20;  // windows of 10 slots
  for (int p = 1; p <= 8; ++p) place(p, 10.0 * p, 0.0, 10.0, 0.0, 0.0, 1.0e7);
  for (int p : {2, 7, 5}) st.IALIVE(p) = 0;
  st.NFREE = 4;
  st.IFREE(1) = 7;
  st.IFREE(2) = 2;
  st.IFREE(3) = 3;  // live: not free
  st.IFREE(4) = 5;
  divide_store(vok_push_tallies(), 2);
  const PushSlice& a = push_slice_of(1);
  const PushSlice& b = push_slice_of(2);
  ASSERT_EQ(*a.NFREE, 1);
  EXPECT_EQ(a.free_slot(1), 2);
  ASSERT_EQ(*b.NFREE, 2);
  EXPECT_EQ(b.free_slot(1), 13) << "slot 7, the third of slice 2's share, in its window";
  EXPECT_EQ(b.free_slot(2), 11) << "slot 5, the first of slice 2's share";
  EXPECT_EQ(st.PART(1, 13), 70.0);
  EXPECT_EQ(st.IALIVE(13), 0);
  EXPECT_EQ(st.PART(1, 14), 80.0);
}

// The store dealt to the slices by stride as rates_th divides it: slice k
// takes electrons k, k + NTH, ... of the first NTH * trunc(NPUSED / NTH),
// the last slice the rest as well; records, dead slots and the free-slot
// stack move together. One slice, or fewer electrons than slices, divides
// the store as it is.
TEST_F(ThreadedPush, StoreIsDealtToTheSlicesByStride) {
  VokStore& st = vok_store;
  workjexi2.IPARTMAX = 30;
  auto fill = [&st](int n) {
    st.NPUSED = 0;
    for (int p = 1; p <= n; ++p) {
      place(p, 10.0 * p, 0.0, 10.0, 0.0, 0.0, 1.0e7);
      vok_push.DTPREV(p) = 1.0e-12 * p;
      st.IEBIN(p) = 100 + p;
    }
    st.NFREE = 0;
  };
  // The electrons of each slice's window, in window order.
  auto windows = [&st](int nth) {
    std::vector<std::vector<int>> w;
    for (int k = 1; k <= nth; ++k) {
      const PushSlice& v = push_slice_of(k);
      w.emplace_back();
      for (int j = 1; j <= *v.NPUSED; ++j) w.back().push_back(static_cast<int>(std::lround(st.PART(1, v.lo + j) / 10.0)));
    }
    return w;
  };
  fill(11);
  st.IALIVE(4) = 0;
  st.NFREE = 1;
  st.IFREE(1) = 4;
  divide_store(vok_push_tallies(), 3, true);
  EXPECT_EQ(windows(3), (std::vector<std::vector<int>>{{1, 4, 7}, {2, 5, 8}, {3, 6, 9, 10, 11}}));
  const PushSlice& a = push_slice_of(1);
  const PushSlice& c = push_slice_of(3);
  EXPECT_EQ(st.IALIVE(a.lo + 2), 0) << "the dead slot moved with its electron";
  ASSERT_EQ(*a.NFREE, 1) << "and the free stack with it";
  EXPECT_EQ(a.free_slot(1), a.lo + 2);
  EXPECT_EQ(*push_slice_of(2).NFREE, 0);
  EXPECT_EQ(st.IEBIN(push_slice_of(2).lo + 1), 102);
  EXPECT_EQ(vok_push.DTPREV(c.lo + 3), 1.0e-12 * 9);
  EXPECT_EQ(vok_push.DTPREV(c.lo + 5), 1.0e-12 * 11);
  for (const auto& [n, nth] : std::vector<std::pair<int, int>>{{11, 1}, {3, 4}}) {
    fill(n);
    divide_store(vok_push_tallies(), nth, true);
    const auto dealt = windows(nth);
    fill(n);
    divide_store(vok_push_tallies(), nth, false);
    EXPECT_EQ(dealt, windows(nth)) << n << " electrons, " << nth << " slices";
  }
}

// A slice's re-injection: a fresh electron at rest at x = -2 in Cartesian
// geometry (radius 2, first range, draws from the slice's streams 3, 4, 7);
// a copy draws once, from stream 7, and leaves its source as it was.
TEST_F(ThreadedPush, ReinjectionInASlice) {
  VokStore& st = vok_store;
  Workjexi2& i2 = workjexi2;
  i2.IVOK_THREADS = 2;
  i2.IXZ = 1;
  seed_slices(2);
  for (int p = 1; p <= 4; ++p) place(p, 10.0 * p, 0.0, 10.0, 0.0, 0.0, 1.0e7);
  for (int p = 1; p <= 4; ++p) st.TPART(p) = 1.0e-9;
  divide_store(vok_push_tallies(), 2);
  const int lo = push_slice_of(2).lo;
  auto draws = [](int s) { return work_ran3th.NDRAWRN(s, 2); };
  const int d3 = draws(3), d4 = draws(4), d7 = draws(7);
  reinit_th(3, -2.0, 0.0f, 5.0e-9, 0.5f, 0.0, 7.0, 0, 2);
  EXPECT_EQ(st.RPART(lo + 3), 2.0f);
  EXPECT_EQ(st.EPART(lo + 3), 0.0f);
  EXPECT_EQ(st.IRANGEP(lo + 3), 1);
  EXPECT_EQ(st.TPART(lo + 3), 5.0e-9);
  EXPECT_EQ(st.WPART(lo + 3), 0.5f);
  EXPECT_EQ(st.IALIVE(lo + 3), 1);
  EXPECT_EQ(draws(3), d3 + 1);
  EXPECT_EQ(draws(4), d4 + 1);
  EXPECT_EQ(draws(7), d7 + 1);
  const double source_flight = st.TCOLL(2, lo + 1);
  reinit_th(2, 0.0, 0.0f, 0.0, 0.0f, 0.0, 0.0, 1, 2);
  EXPECT_EQ(draws(3), d3 + 1);
  EXPECT_EQ(draws(7), d7 + 2);
  EXPECT_EQ(st.PART(1, lo + 2), st.PART(1, lo + 1));
  EXPECT_EQ(st.TPART(lo + 2), st.TPART(lo + 1));
  EXPECT_EQ(st.TCOLL(2, lo + 1), source_flight);
  EXPECT_NE(st.TCOLL(2, lo + 2), source_flight) << "the copy starts a free flight of its own";
}

// The same slices on 1, 2 and 4 threads: the store, the energy tally, the
// harmonics of the energy tally and the counters come out bit for bit the
// same, with ionisations and attachments making and freeing slots in every
// slice.
TEST_F(ThreadedPush, ResultsDoNotDependOnTheThreadCount) {
  const int N = 400, NTH = 4;
  struct Outcome {
    std::vector<double> part, tpart;
    std::vector<float> eed;
    std::vector<std::complex<float>> harm;
    int nused = 0, nioniz = 0, nlost = 0;
  };
  auto run = [&](int threads) {
    SetUp();
    constant_frequency_gas(1.0e9, 10.0, true);
    workjexi2.IVOK_THREADS = NTH;
    workjexi2.IPARTMAX = 2000;
    workjexr4.TSORT = 0.0f;
    vokworkbi.NEBIN = 1;
    harmonics_of(5.0e7, 2);
    seed_slices(NTH);
    swarm(N);
    omp_set_num_threads(threads);
    set_particle_threads(threads);
    for (int k = 1; k <= 20; ++k) push_threaded_to(1.0e-9 * k);
    Outcome o;
    const VokStore& st = vok_store;
    o.nused = st.NPUSED;
    for (int p = 1; p <= st.NPUSED; ++p) {
      for (int k = 1; k <= 6; ++k) o.part.push_back(st.PART(k, p));
      o.tpart.push_back(st.TPART(p));
    }
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i) o.eed.push_back(workglobal_vok_cells.EEDMC(i, j, 1));
    const auto h = vok_distributions.HARMC.flat();
    o.harm.assign(h.begin(), h.end());
    o.nioniz = vokworkbi.NIONIZ;
    o.nlost = vokworkbi.NLOST;
    return o;
  };
  const int saved = omp_get_max_threads();
  const Outcome one = run(1);
  EXPECT_GT(one.nioniz, 100) << "the run makes secondaries";
  ASSERT_EQ(one.harm.size(), 18u);
  EXPECT_GT(std::abs(one.harm[4]), 0.0f) << "the harmonics are taken";
  EXPECT_NE(one.nused, N) << "and frees slots";
  for (int threads : {2, 4}) {
    const Outcome o = run(threads);
    EXPECT_EQ(o.nused, one.nused) << threads << " threads";
    EXPECT_EQ(o.nioniz, one.nioniz) << threads << " threads";
    EXPECT_EQ(o.nlost, one.nlost) << threads << " threads";
    ASSERT_EQ(o.part.size(), one.part.size());
    EXPECT_EQ(std::memcmp(o.part.data(), one.part.data(), o.part.size() * sizeof(double)), 0) << threads;
    EXPECT_EQ(std::memcmp(o.tpart.data(), one.tpart.data(), o.tpart.size() * sizeof(double)), 0) << threads;
    EXPECT_EQ(std::memcmp(o.eed.data(), one.eed.data(), o.eed.size() * sizeof(float)), 0) << threads;
    ASSERT_EQ(o.harm.size(), one.harm.size());
    EXPECT_EQ(std::memcmp(o.harm.data(), one.harm.data(), o.harm.size() * sizeof(o.harm[0])), 0) << threads;
  }
  omp_set_num_threads(saved);
  set_particle_threads(0);
}

// The energy tally of a threaded push holds what the serial push adds for
// the same electrons, to round-off (the sums run in another order), in
// every node and bin: electrons that keep to their nodes (no field, no
// collision within the push) at all nine nodes of the mesh, its last row
// and column included, in both energy bins, the top one included. The
// tally outside the mesh's nodes and bins is left as it was.
TEST_F(ThreadedPush, EnergyTallyOfTheSlicesReachesTheMeshsLastNodesAndTopBin) {
  const double TOUT = 2.0e-9;
  auto run = [&](int NTH) {
    SetUp();
    constant_frequency_gas(1.0, 0.0, false);
    workjexi1.IBINS(1) = 2;
    vokworkai.IBINRG(2, 1) = 2;
    vokworkar1.DVRANGE(1) = 1.0e10f;
    complete_collision_tables();
    workjexi2.IVOK_THREADS = NTH;
    workjexi2.IPARTMAX = 400;
    workjexr4.TSORT = 0.0f;
    seed_slices(std::max(NTH, 1));
    int p = 0;
    for (int copy = 1; copy <= 3; ++copy)
      for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 3; ++i)
          for (const double v : {0.5e5, 1.5e5}) {
            const double r = std::min(100.0 * (i - 1) + 7.0 * copy, 190.0), z = std::min(200.0 * (j - 1) + 9.0 * copy, 390.0);
            place(++p, r, 0.0, z, 0.0, 0.0, copy == 2 ? -v : v);
          }
    workglobal_vok_cells.EEDMC.fill(0.0f);
    workglobal_vok_cells.EEDMC(4, 1, 1) = workglobal_vok_cells.EEDMC(1, 4, 1) = workglobal_vok_cells.EEDMC(1, 1, 3) = 7.0f;
    if (NTH == 0) {
      push_to(TOUT);
    } else {
      push_threaded_to(TOUT);
    }
    // Nodes 1..3 by 1..3 in bins 1 and 2, then the three cells outside.
    std::vector<float> eed;
    const auto& E = workglobal_vok_cells.EEDMC;
    for (int b = 1; b <= 2; ++b)
      for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 3; ++i) eed.push_back(E(i, j, b));
    for (const float outside : {E(4, 1, 1), E(1, 4, 1), E(1, 1, 3)}) eed.push_back(outside);
    return eed;
  };
  const auto serial = run(0);
  EXPECT_EQ(vokworkbi.NEBIN, 2);
  for (int NTH : {1, 3, 4}) {
    const auto sliced = run(NTH);
    EXPECT_EQ(vok_store.NPUSED, 54) << NTH << " slices";
    for (std::size_t c = 0; c < 18; ++c) {
      EXPECT_GT(serial[c], 0.0f) << "node " << c % 3 + 1 << ", " << c / 3 % 3 + 1 << ", bin " << c / 9 + 1;
      EXPECT_NEAR(sliced[c], serial[c], 1.0e-5f * serial[c])
          << NTH << " slices, node " << c % 3 + 1 << ", " << c / 3 % 3 + 1 << ", bin " << c / 9 + 1;
    }
    for (std::size_t c = 18; c < 21; ++c) EXPECT_EQ(sliced[c], 7.0f) << NTH << " slices: outside the mesh's nodes and bins";
  }
}

// The wall hits that the surface statistics receive, in the order they come.
std::vector<ElectronWallHit> recorded_hits;
void record_hit(const ElectronWallHit& h) { recorded_hits.push_back(h); }

// Bulk electrons that reach the top wall while the surface statistics are
// collected: each one lost is entered once, with its weight, and the hits
// reach the statistics in the same order, bit for bit, on 1, 2 and 4
// threads; the serial push enters every lost electron too.
TEST_F(ThreadedPush, WallHitsReachTheSurfaceStatisticsWhateverTheThreadCount) {
  const int N = 400, NTH = 4;
  struct Outcome {
    std::vector<ElectronWallHit> hits;
    int nlost = 0;
    float wlost = 0.0f;
  };
  auto run = [&](int threads) {
    SetUp();
    constant_frequency_gas(1.0e8, 10.0, true);
    Workjexi2& i2 = workjexi2;
    i2.IVOK_THREADS = threads > 0 ? NTH : 0;
    i2.IPARTMAX = 2000;
    workkini2.IPCMC_E_INDEX = 1;
    vokworkbi.IPCMCFLUX = 1;
    workjexr4.TSORT = 0.0f;
    vokworkbi.NEBIN = 1;
    // The top row of nodes is wall: the field drives the electrons, 2 cm
    // below it with a mean free path of 1 cm, there.
    for (int i = 1; i <= 3; ++i) workjexi1.IPLASMA(i, 3) = 0;
    seed_slices(NTH);
    swarm(N);
    for (int p = 1; p <= N; ++p) vok_store.PART(6, p) = 398.0;
    recorded_hits.clear();
    set_electron_wall_stats(record_hit, nullptr);
    if (threads > 0) omp_set_num_threads(threads);
    set_particle_threads(threads);
    for (int k = 1; k <= 20; ++k) {
      if (threads > 0) {
        push_threaded_to(5.0e-9 * k);
      } else {
        push_to(5.0e-9 * k);
      }
    }
    set_electron_wall_stats(nullptr, nullptr);
    Outcome o;
    o.hits = recorded_hits;
    o.nlost = vokworkbi.NLOST;
    o.wlost = vokworkbr.WLOSTSUM;
    return o;
  };
  const int saved = omp_get_max_threads();
  for (int threads : {0, 1}) {
    const Outcome o = run(threads);
    EXPECT_GT(o.nlost, 200) << threads << " threads: electrons reach the wall";
    ASSERT_EQ(static_cast<int>(o.hits.size()), o.nlost) << threads << " threads";
    double w = 0.0;
    for (const ElectronWallHit& h : o.hits) {
      w += h.W;
      EXPECT_EQ(h.ISPEC, 1);
      EXPECT_GE(h.P[2], 400.0) << "the end point lies in the wall cell";
    }
    EXPECT_NEAR(w, o.wlost, 1.0e-6 * w) << threads << " threads";
  }
  const Outcome one = run(1);
  for (int threads : {2, 4}) {
    const Outcome o = run(threads);
    ASSERT_EQ(o.hits.size(), one.hits.size()) << threads << " threads";
    EXPECT_EQ(std::memcmp(o.hits.data(), one.hits.data(), o.hits.size() * sizeof(ElectronWallHit)), 0) << threads;
  }
  omp_set_num_threads(saved);
  set_particle_threads(0);
}

// Electrons in a gas of one elastic process of constant collision frequency
// nu0 on heavy targets in a uniform field: the drift w = eE / (m nu0) and
// the mean squared speed 3kT/m + 2 (eE/m) w / (nu0 delta), delta = 2m/M.
// The serial push and 1, 4 and 8 slices each agree with both within three
// standard errors of their batch means, and with each other.
TEST_F(ThreadedPush, SliceCountKeepsTheSwarmOfAConstantFrequencyGas) {
  const double nu0 = 1.0e9, field = 10.0, M = 0.1, T = 300.0;
  const double delta = 0.001091 / M;
  const double w = kEm * field / nu0;
  const double v2_exact = 4.544e11 * T + 2.0 * kEm * field * w / (nu0 * delta);
  // Under the sanitizers a small ensemble: the test keeps its power only
  // against gross errors there.
#ifdef DUVO_BOUNDS_CHECK
  const int N = 80;
  const double window = 1500.0 / nu0, precision = 0.25;
#else
  const int N = 200;
  const double window = 3000.0 / nu0, precision = 0.05;
#endif
  struct Result {
    double w, w_err, v2, v2_err;
  };
  auto run = [&](int NTH) {
    SetUp();
    constant_frequency_gas(nu0, field, false);
    workjexi2.IVOK_THREADS = NTH;
    workjexi2.IPARTMAX = N;
    vokworkbi.NEBIN = 1;
    seed_slices(std::max(NTH, 1));
    swarm(N);
    const double relax = 10.0 / (delta * nu0), dt_sample = 10.0 / nu0;
    std::vector<double> vz, v2;
    for (double t = dt_sample; t < relax + window; t += dt_sample) {
      if (NTH == 0) {
        push_to(t);
      } else {
        push_threaded_to(t);
      }
      if (t < relax) continue;
      double svz = 0.0, sv2 = 0.0;
      for (int p = 1; p <= N; ++p) {
        svz += vok_store.PART(4, p);
        sv2 += speed2(p);
      }
      vz.push_back(svz / N);
      v2.push_back(sv2 / N);
    }
    Result r{};
    test::batch_means(vz, r.w, r.w_err);
    test::batch_means(v2, r.v2, r.v2_err);
    return r;
  };
  const Result serial = run(0);
  for (int NTH : {1, 4, 8}) {
    const Result r = run(NTH);
    EXPECT_EQ(vok_store.NPUSED, N) << NTH << " slices";
    EXPECT_NEAR(r.w, w, 3.0 * r.w_err) << NTH << " slices, error " << r.w_err / w;
    EXPECT_NEAR(r.v2, v2_exact, 3.0 * r.v2_err) << NTH << " slices, error " << r.v2_err / v2_exact;
    EXPECT_NEAR(r.w, serial.w, 3.0 * std::hypot(r.w_err, serial.w_err)) << NTH << " slices against the serial push";
    EXPECT_NEAR(r.v2, serial.v2, 3.0 * std::hypot(r.v2_err, serial.v2_err)) << NTH << " slices against the serial push";
    EXPECT_LT(r.w_err, precision * w);
  }
}

}  // namespace threaded_push_cases
}  // namespace duvo
