// The sub-step's block loops (baseline and AVX2) against the push one
// electron at a time: the same electrons, bit for bit, for every option the
// block loops take (geometry, coil sets, time-averaged or phase-resolved
// electrostatic field, either step, collisions), over many passes with
// partial blocks and compactions; and the per-step processing's block loops
// (wall test, energy range and bin, nodes, cloud and node weights, the
// energy tally and the heating tallies) against its loops one electron at a
// time, also behind a sub-step that runs one electron at a time (magnetic
// field) and in the slices of the threaded push. The electrons include
// clouds with four node weights that can be non-zero (the block loops add
// only those) and clouds at the mesh's edges with more (all nine added).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "push_fixture.h"
#include "rates/pusher.h"
#include "rates/sub_step.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexr1.h"
#include "workjexr4.h"
#include "worktarsel.h"
#include "workvok.h"

namespace duvo {
namespace {

using test::Push;

// RF periods of each push: one under the sanitizers (some hundred passes).
#ifdef DUVO_BOUNDS_CHECK
constexpr double kPeriods = 1.0;
#else
constexpr double kPeriods = 4.0;
#endif

struct Options {
  const char* name;
  bool cartesian;
  int coil_sets;   // 0: no coil field
  int es;          // 0 none, 1 time-averaged, 2 per RF phase bin
  int iupdate;
  bool collisions;
  bool magnetic = false;  // a static axial field: the sub-step one electron at a time
  int slices = 0;         // the threaded push in that many slices (0: the serial push)
};

// The state a push leaves in the slots in use: the store, the work values
// the per-step processing and the heating tallies read as raw bytes, the
// heating tallies of the nodes, and a hash of the energy tally's bits.
struct Snapshot {
  int npused = 0, nlive = 0;
  double t1 = 0.0;
  std::uint64_t eed_hash = 0;
  int tally_entries = 0;  // nonzero entries of the energy tally
  int heated_nodes = 0;   // nodes with a heating tally of all fields
  // The sums of the heating tallies' electron count and of the energy
  // tally: both sum the same node weights.
  double count_sum = 0.0, eed_sum = 0.0;
  // Live electrons of the last pass whose cloud has at most four non-zero
  // node weights on one side of each direction, and the others.
  int four_weights = 0, more_weights = 0;
  std::vector<std::vector<unsigned char>> arrays;
};

template <class A>
std::vector<unsigned char> bytes_of(const A& a, int first, int count) {
  const auto* p = reinterpret_cast<const unsigned char*>(&a(first));
  return {p, p + sizeof(typename A::value_type) * static_cast<std::size_t>(count)};
}
template <class A>
std::vector<unsigned char> bytes_of_column(const A& a, int k, int count) {
  const auto* p = reinterpret_cast<const unsigned char*>(&a(1, k));
  return {p, p + sizeof(typename A::value_type) * static_cast<std::size_t>(count)};
}
template <class A>
std::vector<unsigned char> record_bytes_of(const A& a, int rows, int slots) {
  const auto* p = reinterpret_cast<const unsigned char*>(a.data());
  return {p, p + sizeof(typename A::value_type) * static_cast<std::size_t>(rows * slots)};
}

class PushKernels : public Push {
 protected:
  // Fields that vary from node to node (and from phase bin to phase bin), so
  // that every electron interpolates its own values.
  static void varied_fields(const Options& o) {
    Workjexi2& i2 = workjexi2;
    const double f = 13.56e6;
    vok_real8.FREQRF = f;
    vok_real8.DTMC = 1.0 / f / 100.0;
    if (o.coil_sets > 0) {
      i2.ITARSEL = 1;
      i2.ICOILP = o.coil_sets;
      i2.ICOILS = 1;
      workjexd1.FREQC(1) = f;
      for (int k = 1; k <= o.coil_sets; ++k)
        for (int j = ILOWF; j <= IMESHZDIM + IHIGHF; ++j)
          for (int i = 0; i <= IMESHRDIM + IHIGHF; ++i) {
            worktarselr1.ETHAMP(i, j, k) = static_cast<float>(0.2 + 0.07 * i - 0.03 * j + 0.01 * k);
            if (i <= kRfIHi && j >= kRfJLo && j <= kRfJHi)
              worktarselr1.ETHPHS(i, j, k) = static_cast<float>(0.7 * i + 1.3 * j + 2.0 * k);
          }
    }
    if (o.es > 0) {
      i2.IKINETICS = 1;
      i2.ITER = 2;
      for (int k = 0; k <= IPHASEDIM; ++k)
        for (int j = 1; j <= 3; ++j)
          for (int i = 1; i <= 3; ++i) {
            workglobal_vok_cells.ERC(i, j, k) = 0.02 * i - 0.015 * j + 0.003 * k;
            workglobal_vok_cells.EZC(i, j, k) = -0.01 * i + 0.025 * j - 0.002 * k;
          }
    }
    if (o.es == 2) {
      i2.IRIE = 1;
      i2.ITER = 3;
      i2.ITRF = 10;
      vok_real8.DTPHASE = 1.0 / f / 10.0;
    }
    i2.IXZ = o.cartesian ? 1 : 0;
    i2.IUPDATE = o.iupdate;
    i2.ISTOCH = 1;
    if (o.collisions) constant_frequency_collisions(3.0e8);
    if (o.magnetic) {
      i2.IBF = 1;
      workjexr4.BZVOK = 20.0f;
    }
    // Three energy ranges of 10, 20 and 15 bins across the electrons'
    // energies (the last clamps), nodes off the plasma at the mesh's top
    // corner and edge, and a statistics window that opens half-way.
    const float edge[3] = {5.0e14f, 8.0e14f, 1.0e30f}, lo[3] = {0.0f, 5.0e14f, 8.0e14f};
    const float width[3] = {5.0e13f, 1.5e13f, 6.0e13f};
    const int bins[3] = {10, 20, 15};
    i2.IRANGES = 3;
    int first = 0;
    for (int k = 1; k <= 3; ++k) {
      vokworkar1.ERANGEV(k) = edge[k - 1];
      vokworkar2.ERANGEVLO(k) = lo[k - 1];
      vokworkar1.DVRANGE(k) = width[k - 1];
      workjexi1.IBINS(k) = bins[k - 1];
      vokworkar1.TAUMIN(k) = vokworkar1.TAUMIN(1);
      for (int e = 1; e <= bins[k - 1]; ++e) {
        vokworkai.IBINRG(e, k) = first + e;
        vokworkar1.CUMPROB(1, first + e) = vokworkar1.CUMPROB(1, 1);
      }
      first += bins[k - 1];
    }
    complete_collision_tables();
    workjexi1.IPLASMA(3, 3) = 0;
    workjexi1.IPLASMA(3, 2) = 0;
    workjexr4.TSORT = static_cast<float>(kPeriods / 2.0 / f);
  }

  // 77 electrons spread over the mesh (two whole blocks and a part), pushed
  // over kPeriods RF periods with `kernel`.
  Snapshot run(const Options& o, PushKernel kernel) {
    SetUp();
    varied_fields(o);
    const int N = 77;
    workjexi2.IPARTMAX = 100;
    for (int p = 1; p <= N; ++p) {
      const double u = (p - 0.5) / N, phi = 2.39996 * p;
      const double s = std::sqrt(1.0 - (2.0 * u - 1.0) * (2.0 * u - 1.0));
      const double speed = 2.0e7 + 1.0e6 * (p % 7);
      place(p, 20.0 + 1.9 * p * std::cos(phi), 1.9 * p * std::sin(phi), 30.0 + 4.3 * p, speed * s * std::cos(phi),
            speed * s * std::sin(phi), speed * (2.0 * u - 1.0));
      vok_store.TPART(p) = 1.0e-9 * (p % 5);
    }
    set_push_kernel(kernel);
    if (o.slices > 0) {
      workjexi2.IVOK_THREADS = o.slices;
      int IRETURN = 0, IACTUAL0 = 0;
      for (int calls = 0; IRETURN == 0 && calls < 100000; ++calls)
        rates_th(vok_push_tallies(), kPeriods / vok_real8.FREQRF, IRETURN, IACTUAL0);
    } else {
      push_to(kPeriods / vok_real8.FREQRF);
    }
    set_push_kernel(PushKernel::automatic);
    const VokStore& st = vok_store;
    const VokPush& w = vok_push;
    const int n = 100;
    Snapshot s;
    s.npused = st.NPUSED;
    s.nlive = st.NLIVE;
    s.t1 = st.TPART(1);
    s.arrays = {record_bytes_of(st.PART, 6, n), record_bytes_of(st.TCOLL, 2, n), bytes_of(st.TPART, 1, n),
                bytes_of(st.EPART, 1, n),       bytes_of(st.RPART, 1, n),         bytes_of(st.IALIVE, 1, n),
                bytes_of(w.DTPART, 1, n),       bytes_of(w.PWRF, 1, n),           bytes_of(w.PWES, 1, n),
                bytes_of(w.PHASE2, 1, n),       bytes_of(w.WR, 1, n),             bytes_of(w.WZ, 1, n)};
    // The energy tally is large in the full build: its bits by a hash.
    std::uint64_t h = 1469598103934665603ull;
    for (const float e : workglobal_vok_cells.EEDMC.flat()) h = (h ^ std::bit_cast<std::uint32_t>(e)) * 1099511628211ull;
    s.eed_hash = h;
    for (int k = 1; k <= 2; ++k)
      for (const auto* a : {&w.AXP, &w.AYP, &w.AZP}) s.arrays.push_back(bytes_of_column(*a, k, n));
    // What the per-step processing leaves after the last pass.
    for (const auto* a : {&st.IRANGEP, &st.IEBIN, &w.HIT, &w.INODE, &w.JNODE, &w.INODEHI, &w.INODELO, &w.JNODEHI,
                          &w.JNODELO})
      s.arrays.push_back(bytes_of(*a, 1, n));
    for (const auto* a : {&w.WRUP, &w.WRDN, &w.WRMID, &w.WZUP, &w.WZDN, &w.WZMID, &w.WSUM, &w.TWT})
      s.arrays.push_back(bytes_of(*a, 1, n));
    s.arrays.push_back(record_bytes_of(w.NODEW, 9, n));
    // The heating tallies of the nodes (the mesh's nodes and those of the
    // tally's zero row and column).
    const WorkglobalVok& g = workglobal_vok;
    for (const auto* a : {&g.STOCHSUM1, &g.STOCHSUM2, &g.STOCHCNT})
      s.arrays.push_back(record_bytes_of(*a, 1, static_cast<int>(a->flat().size())));
    for (const double h : g.STOCHSUM2.flat()) s.heated_nodes += h != 0.0 ? 1 : 0;
    for (const double h : g.STOCHCNT.flat()) s.count_sum += h;
    for (const float e : workglobal_vok_cells.EEDMC.flat()) s.eed_sum += e;
    int binned = 0;
    for (const float e : workglobal_vok_cells.EEDMC.flat()) binned += e != 0.0f ? 1 : 0;
    s.tally_entries = binned;
    // The sides of a cloud (node order: own, radial above and below, axial
    // above and below, the corners): four weights can be non-zero when one
    // radial and one axial side have none.
    auto none = [&](int p, std::initializer_list<int> ks) {
      for (const int k : ks)
        if (w.NODEW(k + 1, p) != 0.0f) return false;
      return true;
    };
    for (int p = 1; p <= st.NPUSED; ++p) {
      if (st.IALIVE(p) != 1) continue;
      const bool four = (none(p, {1, 6, 8}) || none(p, {2, 5, 7})) && (none(p, {3, 5, 6}) || none(p, {4, 7, 8}));
      (four ? s.four_weights : s.more_weights) += 1;
    }
    return s;
  }
};

TEST_F(PushKernels, BlockLoopsGiveTheElectronsOfThePushOneElectronAtATime) {
  const Options cases[] = {
      {"cylindrical, one coil set, averaged field, predictor-corrector", false, 1, 1, 2, true},
      {"cylindrical, two coil sets, phase bins, constant acceleration", false, 2, 2, 1, true},
      {"cylindrical, coil only, no collisions", false, 1, 0, 2, false},
      {"Cartesian, one coil set, averaged field", true, 1, 1, 2, true},
      {"Cartesian, phase bins, no coil", true, 0, 2, 2, false},
      {"cylindrical, static axial magnetic field, averaged field", false, 1, 1, 2, true, true},
      {"cylindrical, one coil set, averaged field, three slices", false, 1, 1, 2, true, false, 3},
      {"cylindrical, coil only, two slices", false, 1, 0, 2, false, false, 2},
  };
  std::vector<PushKernel> kernels = {PushKernel::blocks};
  if (push_kernel_avx2_available()) kernels.push_back(PushKernel::blocks_avx2);
  // Electrons whose clouds take four node weights and electrons whose clouds
  // take more, over the cases' last passes.
  int four_weights = 0, more_weights = 0;
  for (const Options& o : cases) {
    const Snapshot ref = run(o, PushKernel::per_electron);
    ASSERT_GT(ref.nlive, 0) << o.name;
    // The electrons moved, over many passes.
    EXPECT_GT(ref.t1, (kPeriods - 1.0) / vok_real8.FREQRF) << o.name;
    // The tally spreads over many nodes and bins, not one entry.
    EXPECT_GT(ref.tally_entries, 30) << o.name;
    EXPECT_GT(ref.heated_nodes, 4) << o.name;
    EXPECT_NEAR(ref.count_sum, ref.eed_sum, 1.0e-5 * ref.eed_sum) << o.name;
    four_weights += ref.four_weights;
    more_weights += ref.more_weights;
    for (const PushKernel k : kernels) {
      const std::string what = std::string(o.name) + (k == PushKernel::blocks ? ", baseline" : ", AVX2");
      const Snapshot got = run(o, k);
      EXPECT_EQ(ref.npused, got.npused) << what;
      EXPECT_EQ(ref.nlive, got.nlive) << what;
      EXPECT_EQ(ref.eed_hash, got.eed_hash) << what << ": energy tally";
      ASSERT_EQ(ref.arrays.size(), got.arrays.size());
      for (std::size_t a = 0; a < ref.arrays.size(); ++a) EXPECT_TRUE(ref.arrays[a] == got.arrays[a]) << what << ", array " << a;
    }
  }
  EXPECT_GT(four_weights, 200);
  EXPECT_GT(more_weights, 10);
  if (!push_kernel_avx2_available()) GTEST_SKIP() << "no AVX2 on this processor: the baseline block loops alone";
}

}  // namespace
}  // namespace duvo
