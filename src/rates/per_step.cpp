// The processing after each pass of the push: wall test and sheath, wall
// losses, energy range and bin row, nearest nodes and cloud weights, the
// energy tally of the cells, and the null-collision tests.
#include <algorithm>
#include <cmath>
#include <vector>

#include "common/constants.h"
#include "rates/branch_free.h"
#include "rates/ceilings.h"
#include "rates/pusher.h"
#include "rates/random_streams.h"
#include "rates/sub_step.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexr1.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workkin.h"
#include "worksputter.h"
#include "workvok.h"

namespace duvo {

namespace {

// Wall test of every pushed electron: a step that ended in a non-plasma
// cell takes the electron out of play and flags it.
void wall_test(const PushSlice& v, int NPUSH) {
  const ElectronStore& st = *v.STORE;
  VokPush& w = vok_push;
  const Workjexr2& r2 = workjexr2;
  const int nr = std::clamp(workjexi1.IRBINS, 1, IMESHRDIM), nz = std::clamp(workjexi1.IZBINS, 1, IMESHZDIM);
  const float rDR = 1.0f / r2.DR;
  const double rDZ = 1.0 / static_cast<double>(r2.DZ);
  for (int n = v.first(); n <= v.lo + NPUSH; ++n) {
    st.PART(6, n) = std::max(st.PART(6, n), 0.0);
    const int I = std::min(static_cast<int>(st.RPART(n) * kCellShrink * rDR) + 1, nr);
    const int J = std::min(static_cast<int>(st.PART(6, n) * static_cast<double>(kCellShrink) * rDZ) + 1, nz);
    const int p = workjexi1.IPLASMAM(I, J) != 0 ? 1 : 0;
    w.HIT(n) = (1 - p) * st.IALIVE(n);
    st.IALIVE(n) = p * st.IALIVE(n);
  }
}

void sheath(const PushSlice& v, int NPUSH) {
  const Workjexi2& i2 = workjexi2;
  if (!sheath_handoff_on()) return;
  if (i2.ITIMESPLIT != 0 && i2.ITIMESPLIT != 1) return;
  VokPush& w = vok_push;
  // The threaded push builds the map once before its slices start.
  if (v.ith == 0) sheath_node_map();
  for (int n = v.first(); n <= v.lo + NPUSH; ++n) {
    if (w.HIT(n) != 1) continue;
    int flag = w.HIT(n);
    if (i2.ITIMESPLIT == 0) {
      sreflect(*v.STORE, n, flag, w.DTPART(n));
    } else {
      sreflect2(*v.STORE, n, flag, w.DTPART(n));
    }
    w.HIT(n) = flag;
    if (flag == 0) v.STORE->IALIVE(n) = 1;
  }
}

void wall_losses(const PushSlice& v, int NPUSH) {
  const ElectronStore& st = *v.STORE;
  const VokPush& w = vok_push;
  for (int n = v.first(); n <= v.lo + NPUSH; ++n) {
    if (w.HIT(n) != 1) continue;
    *v.NLIVE -= 1;
    // Once the stack holds IPARTMAX entries its top entry is overwritten.
    *v.NFREE = std::min(*v.NFREE + 1, v.room);
    v.free_slot(*v.NFREE) = n;
    *v.NLOST += 1;
    *v.WLOSTSUM += st.WPART(n);
    *v.ELOSTSUM += st.WPART(n) * st.EPART(n);
  }
}

// Energy range and bin row of the live electrons, and the nearest nodes of
// every pushed electron.
void bins_and_nodes(const PushSlice& v, int NPUSH) {
  const ElectronStore& st = *v.STORE;
  VokPush& w = vok_push;
  const Workjexr2& r2 = workjexr2;
  const int nr = std::clamp(workjexi1.IRBINS, 1, IMESHRDIM), nz = std::clamp(workjexi1.IZBINS, 1, IMESHZDIM);
  const float rDR = 1.0f / r2.DR;
  const double rDZ = 1.0 / static_cast<double>(r2.DZ);
  for (int n = v.first(); n <= v.lo + NPUSH; ++n) {
    if (st.IALIVE(n) == 1) st.IRANGEP(n) = electron_energy_range(st.EPART(n));
    st.IEBIN(n) = electron_energy_bin(st.EPART(n), st.IRANGEP(n));
    w.JNODE(n) = std::max(std::min(static_cast<int>(st.PART(6, n) * static_cast<double>(kCellShrink) * rDZ + 0.5) + 1, nz), 1);
    w.INODE(n) = std::max(std::min(static_cast<int>(st.RPART(n) * kCellShrink * rDR + 0.5f) + 1, nr), 1);
  }
}

ElectronWallStats wall_stats_step = nullptr;
ElectronWallStatsClear wall_stats_clear = nullptr;

// The surface statistics of wall hit n in slot ISPEC: entered at once by the
// serial push, kept for the merge by a slice of the threaded push.
void wall_statistics(const PushSlice& v, int n, int ISPEC) {
  const ElectronStore& st = *v.STORE;
  ElectronWallHit h;
  h.P[0] = st.PART(1, n);
  h.P[1] = st.PART(5, n);
  h.P[2] = st.PART(6, n);
  h.P[3] = st.PART(2, n);
  h.P[4] = st.PART(3, n);
  h.P[5] = st.PART(4, n);
  h.W = st.WPART(n);
  h.ISPEC = ISPEC;
  if (v.WALLHITS != nullptr) {
    v.WALLHITS->push_back(h);
  } else {
    wall_stats_step(h);
  }
}

// The slot of the surface statistics when they are collected in this run:
// the beam electrons' (IEBFLUX) or the bulk electrons' (IPCMCFLUX); 0 when
// not.
int statistics_slot(bool beam) {
  if (wall_stats_step == nullptr) return 0;
  const int on = beam ? vokworkbi.IEBFLUX : vokworkbi.IPCMCFLUX;
  const int slot = beam ? workkini2.IPCMC_EB_INDEX : workkini2.IPCMC_E_INDEX;
  return on == 1 && slot >= 1 && slot <= IPCMCDIM + 1 ? slot : 0;
}

// Beam electrons: one that has slowed below the beam's cutoff joins the
// bulk (its weight, if it never collided, is absorbed at its node and its
// slot freed); a primary that ends in a wall is counted, and at a wall node
// absorbed there, where it knocks secondary electrons out of the wall. The
// wall and cutoff counts and the secondary-emission fluxes are the beam
// block's own: the beam Monte Carlo pushes serially.
void beam_absorption(const PushSlice& v, int NPUSH) {
  const ElectronStore& st = *v.STORE;
  const VokPush& w = vok_push;
  const int IEGCUT = vok_beam.IEGCUT;
  auto& SEBABS = *v.SEBABS;
  const auto& M = workjexi1.IPLASMA;
  for (int n = v.first(); n <= v.lo + NPUSH; ++n) {
    if (st.IALIVE(n) != 1 || st.IEBIN(n) >= IEGCUT) continue;
    const int I = w.INODE(n), J = w.JNODE(n);
    SEBABS(I, J) += st.WPART(n) * static_cast<float>(st.IBEAMP(n) * M(I, J));
    *v.WCUTEB += static_cast<double>(st.WPART(n)) * st.IBEAMP(n);
    *v.ECUTEB += static_cast<double>(st.WPART(n)) * st.EPART(n) / constants::EV_TO_VSQ;
    st.IALIVE(n) = 0;
    *v.NFREE = std::min(*v.NFREE + 1, v.room);
    v.free_slot(*v.NFREE) = n;
  }
  const bool secondaries = workjexi2.ISEC_ELEC != 0;
  const int slot = statistics_slot(true);
  for (int n = v.first(); n <= v.lo + NPUSH; ++n)
    if (w.HIT(n) == 1) *v.EWALLEB += static_cast<double>(st.WPART(n)) * st.EPART(n) / constants::EV_TO_VSQ;
  for (int n = v.first(); n <= v.lo + NPUSH; ++n) {
    if (w.HIT(n) != 1 || st.IBEAMP(n) != 1) continue;
    const int I = w.INODE(n), J = w.JNODE(n);
    *v.WWALLEB += static_cast<double>(st.WPART(n));
    if (M(I, J) != 0) continue;
    SEBABS(I, J) += st.WPART(n);
    if (secondaries)
      flux_ebeam(v, st.PART(1, n), st.PART(5, n), st.PART(6, n), st.PART(2, n), st.PART(3, n), st.PART(4, n), st.WPART(n));
    if (slot != 0) wall_statistics(v, n, slot);
  }
}

// Bulk electrons that end at a wall node enter the surface statistics,
// whatever the beam options.
void bulk_wall_statistics(const PushSlice& v, int NPUSH) {
  const int slot = statistics_slot(false);
  if (slot == 0) return;
  const VokPush& w = vok_push;
  const auto& M = workjexi1.IPLASMA;
  for (int n = v.first(); n <= v.lo + NPUSH; ++n)
    if (w.HIT(n) == 1 && M(w.INODE(n), w.JNODE(n)) == 0) wall_statistics(v, n, slot);
}

// Cloud weights, tally time weight and the nine node weights; the energy
// tally of the nodes.
void cloud_weights(const PushSlice& v, int NPUSH, double TOUT) {
  const ElectronStore& st = *v.STORE;
  VokPush& w = vok_push;
  const Workjexr2& r2 = workjexr2;
  const auto& M = workjexi1.IPLASMA;
  const int nr = std::clamp(workjexi1.IRBINS, 1, IMESHRDIM), nz = std::clamp(workjexi1.IZBINS, 1, IMESHZDIM);
  const float DR = r2.DR, DZ = r2.DZ, rDR = 1.0f / DR, rDZ = 1.0f / DZ;
  const float rext = static_cast<float>(nr - 1) * DR;
  const double TSORT = workjexr4.TSORT;
  // Each electron adds into the tally's rows at its own energy bin, a few
  // megabytes apart from its neighbour's: the rows of the electron kAhead
  // slots on are asked for from memory while this one is worked out.
  constexpr int kAhead = 8;
  const int last = v.lo + NPUSH;
  for (int n = v.first(); n <= last; ++n) {
    if (n + kAhead <= last) {
      const int m = n + kAhead;
      const int Im = std::clamp(w.INODE(m) - 1, 1, IMESHRDIM), Jm = std::clamp(w.JNODE(m), 1, IMESHZDIM);
      const int bm = st.IEBIN(m);
      __builtin_prefetch(&v.eed(Im, std::max(Jm - 1, 1), bm), 1);
      __builtin_prefetch(&v.eed(Im, Jm, bm), 1);
      __builtin_prefetch(&v.eed(Im, std::min(Jm + 1, IMESHZDIM), bm), 1);
    }
    const int I = w.INODE(n), J = w.JNODE(n);
    const float z = static_cast<float>(st.PART(6, n)), R = st.RPART(n);
    // Whether the cloud reaches above or below its node is random from
    // electron to electron: no branch on it.
    const auto [wzup, wzdn, wrup, wrdn, wzmid, wrmid] = cloud_shares(z, R, I, J, DZ, DR, rDZ, rDR, rext);
    const float twt = time_weight(st.WPART(n), w.DTPART(n), st.IALIVE(n), st.TPART(n), TSORT, TOUT);
    const int a[3] = {I, std::min(I + 1, nr), std::max(I - 1, 1)};
    const int b[3] = {J, std::min(J + 1, nz), std::max(J - 1, 1)};
    const float wr[3] = {wrmid, wrup, wrdn};
    const float wz[3] = {wzmid, wzup, wzdn};
    // The plasma-masked products of the radial and axial shares, each taken
    // once for the sum and the node weights.
    float prod[3][3];
    float sum = 0.0f;
    for (int p = 0; p < 3; ++p)
      for (int q = 0; q < 3; ++q) {
        prod[p][q] = static_cast<float>(M(a[p], b[q])) * wr[p] * wz[q];
        sum += prod[p][q];
      }
    const float wsum = sum + 1.0e-30f;
    w.WZUP(n) = wzup;
    w.WZDN(n) = wzdn;
    w.WRUP(n) = wrup;
    w.WRDN(n) = wrdn;
    w.WZMID(n) = wzmid;
    w.WRMID(n) = wrmid;
    w.TWT(n) = twt;
    w.WSUM(n) = wsum;
    w.INODEHI(n) = a[1];
    w.INODELO(n) = a[2];
    w.JNODEHI(n) = b[1];
    w.JNODELO(n) = b[2];
    // (radial, axial) choice of each of the nine entries: 0 own, 1 above,
    // 2 below.
    static constexpr int kr[9] = {0, 1, 2, 0, 0, 2, 1, 2, 1};
    static constexpr int kz[9] = {0, 0, 0, 1, 2, 1, 1, 2, 2};
    const float scale = twt / wsum;
    const int bin = st.IEBIN(n);
    // The weights are kept masked: a cloud wholly on wall nodes has none.
    for (int k = 0; k < 9; ++k) {
      const float nw = prod[kr[k]][kz[k]] * scale;
      w.NODEW(k + 1, n) = nw;
      v.eed(a[kr[k]], b[kz[k]], bin) += nw;
    }
  }
}

// The heating of each electron over the pass onto the nodes: the inductive
// fields' v.a, that of all fields and the electron count, each by the node
// weights. The sums over the sub-steps of a pass become means. The three
// deposits are made in one sweep, each node's weight and mask read once for
// the three: every tally still takes its adds in electron order and each
// electron's nine in node order, the sums of three sweeps of
// finite_particles bit for bit.
void heating_tallies(const PushSlice& v, int NPUSH) {
  const Workjexi2& i2 = workjexi2;
  VokPush& w = vok_push;
  const auto& M = workjexi1.IPLASMA;
  NodeTally& S1 = *v.STOCHSUM1;
  NodeTally& S2 = *v.STOCHSUM2;
  NodeTally& SC = *v.STOCHCNT;
  const int substeps = i2.ITIMESPLIT == 0 ? std::clamp(i2.IUPDATE, 1, 2) : 1;
  int a[9], b[9];
  for (int n = v.first(); n <= v.lo + NPUSH; ++n) {
    if (substeps != 1) {
      w.PWRF(n) /= static_cast<float>(substeps);
      w.PWES(n) /= static_cast<float>(substeps);
    }
    const float rf = w.PWRF(n);
    w.PWES(n) += rf;
    const float all = w.PWES(n);
    cloud_nodes(n, a, b);
    for (int k = 0; k < 9; ++k) {
      const int m = M(a[k], b[k]);
      const float nw = w.NODEW(k + 1, n);
      S1(a[k], b[k]) += static_cast<double>(m * rf * nw);
      S2(a[k], b[k]) += static_cast<double>(m * all * nw);
      SC(a[k], b[k]) += static_cast<double>(m * 1.0f * nw);
    }
  }
}

template <class Value>
void deposit(const PushSlice& v, NodeTally& ARR, Value value) {
  const VokPush& w = vok_push;
  const auto& M = workjexi1.IPLASMA;
  const int NPUSH = std::clamp(*v.NPUSH, 0, v.cap);
  int a[9], b[9];
  for (int n = v.first(); n <= v.lo + NPUSH; ++n) {
    const float v = value(n);
    cloud_nodes(n, a, b);
    for (int k = 0; k < 9; ++k) ARR(a[k], b[k]) += static_cast<double>(M(a[k], b[k]) * v * w.NODEW(k + 1, n));
  }
}

// Whether electron n's collision frequency at its bin and nearest node (the
// collision kernel's) is above the ceiling of its step; a ceiling at the
// cap COLFREQMAX is not counted (the cap cuts collisions as documented).
bool ceiling_exceeded(const ElectronStore& st, int n, int bin, float ceiling, bool local) {
  const VokCeilings& c = vok_ceilings;
  if (!(ceiling < workjexr4.COLFREQMAX)) return false;
  const auto [IR, IZ] = collision_node(st, n);
  float nu = 0.0f;
  for (int t = 1; t <= std::clamp(c.NTARG, 0, ISPECDIM); ++t) {
    const int s = c.ITARG(t);
    const float d = local ? workjexr1.DENS(IR, IZ, s) + worksputter.DENSPUT(IR, IZ, s) : c.DNODE(t, IR, IZ);
    nu += c.GMAX(std::clamp(bin, 1, NEBINDIM), t, 0) * d;
  }
  return nu > ceiling * 1.000001f;
}

// Null-collision tests of the electrons whose next test is due; the flags
// are fixed before any collision, so a secondary made here is not tested in
// this call. Each step of a flight is spent at its own ceiling COLF (the
// push's step_ceiling): a test falls due when the depth drawn at the last
// test is spent; the step that ends there is a real collision with the
// probability of the electron's frequency at its bin and node over that
// ceiling (the deviate scaled from the range's ceiling, against which the
// cumulative probabilities are formed, to the step's). An electron not due
// spends the step and goes on with the rest of its depth.
void collision_tests(const PushSlice& v, int NPUSH, double TOUT) {
  const ElectronStore& st = *v.STORE;
  const VokPush& w = vok_push;
  thread_local std::vector<char> due;
  due.assign(static_cast<std::size_t>(NPUSH) + 1, 0);
  std::int64_t steps = 0, tests = 0;
  for (int n = v.first(); n <= v.lo + NPUSH; ++n) {
    const bool stepped = w.DTPART(n) > 0.0;
    const double t = st.TPART(n), tlast = st.TCOLL(1, n);
    const double end = tlast + st.TCOLL(2, n) * test_interval(w.COLF(n));
    const bool is_due = st.IALIVE(n) == 1 && t - w.DTPART(n) / 2.0 < TOUT && t >= end;
    due[n - v.lo] = is_due;
    if (stepped && !is_due) {
      st.TCOLL(2, n) -= (t - tlast) * static_cast<double>(w.COLF(n));
      st.TCOLL(1, n) = t;
    }
    steps += stepped ? 1 : 0;
    tests += is_due ? 1 : 0;
  }
  v.COUNTS->steps += steps;
  v.COUNTS->tests += tests;
  const int nproc = vokworkbi.NPROC;
  const bool local = vokworkbi.IDENSVAR == 1;
  for (int n = v.first(); n <= v.lo + NPUSH; ++n) {
    if (!due[n - v.lo]) continue;
    const int bin = st.IEBIN(n);
    const float range_ceiling = vokworkar2.COLFRANGE(std::clamp(st.IRANGEP(n), 1, IRANGEDIM));
    const float R = v.draw(8);
    const float ceiling = w.COLF(n);
    if (ceiling_exceeded(st, n, bin, ceiling, local)) v.COUNTS->above += 1;
    const float Rs = ceiling > 0.0f && range_ceiling > 0.0f ? R * (ceiling / range_ceiling) : 2.0f;
    if (nproc >= 1 && nproc <= IREACDIM) collide(v, n, bin, Rs);
    st.TCOLL(1, n) = st.TPART(n);
    st.TCOLL(2, n) = -std::log(v.draw(7) + 1.0e-35f);
  }
}

}  // namespace

void finite_particles(const PushSlice& v, NodeTally& ARR, const FArray<float, 1, IPARTDIM>& VAL) {
  deposit(v, ARR, [&VAL](int n) { return VAL(n); });
}
void finite_particles(const PushSlice& v, NodeTally& ARR, float VAL) {
  deposit(v, ARR, [VAL](int) { return VAL; });
}
void finite_particles(const PushTallies& t, NodeTally& ARR, const FArray<float, 1, IPARTDIM>& VAL) {
  finite_particles(serial_slice(t), ARR, VAL);
}
void finite_particles(const PushTallies& t, NodeTally& ARR, float VAL) {
  finite_particles(serial_slice(t), ARR, VAL);
}

void vok_stats(const PushSlice& v, double TOUT) {
  const int NPUSH = std::clamp(*v.NPUSH, 0, v.cap);
  // The arithmetic in block loops unless the push one electron at a time is
  // asked for; the same values either way.
  const PerStepBlocks blocks = per_step_blocks();
  if (blocks.wall_test != nullptr) {
    blocks.wall_test(v, NPUSH);
  } else {
    wall_test(v, NPUSH);
  }
  sheath(v, NPUSH);
  if (NPUSH >= 1) wall_losses(v, NPUSH);
  const Workjexi2& i2 = workjexi2;
  const bool beam = i2.IEBEAM != 0 || i2.ISECONDARY != 0 || i2.IEBTHERFIELD != 0;
  const bool heat = i2.ISTOCH != 0;
  bool heated = false;
  if (blocks.cloud != nullptr && !beam) {
    // Bins, nodes, weights and tallies in one pass over the electrons (the
    // tallies taken between here and the heating read neither the heating
    // sums nor the heating tallies, so these may come first); the wall
    // statistics after it read the nodes and change no electron.
    blocks.cloud(v, NPUSH, TOUT, heat);
    heated = heat;
    bulk_wall_statistics(v, NPUSH);
  } else {
    // The beam's absorption takes electrons out of play between the bins
    // and the weights.
    bins_and_nodes(v, NPUSH);
    if (beam) beam_absorption(v, NPUSH);
    bulk_wall_statistics(v, NPUSH);
    cloud_weights(v, NPUSH, TOUT);
  }
  if (i2.IJEVOK != 0 && i2.ITER >= i2.IJEVOK - 1) current_harmonic_tally(v);
  if (vokworkbi.IBULK * i2.IONTHEFLY != 0 && i2.IONTHEFLY <= i2.ITER) onthefly(v);
  if (heat && !heated) heating_tallies(v, NPUSH);
  // The angular statistics only in the serial push: the option check
  // refuses them with threads.
  if (v.ith == 0) angular_statistics(v, NPUSH);
  density_harmonics(v, NPUSH);
  collision_tests(v, NPUSH, TOUT);
  // Collisions with the bulk electrons, from the third iteration on (the
  // collisions among them, electron_collisions_on).
  if (electron_collisions_on()) eeprob(v, TOUT);
  if (i2.ITER > 2 && vokworkbi.IBULK == 0 && vokworkbi.IEBBULK == 1) ebeam_bulk(v, TOUT);
}
void vok_stats(const PushTallies& t, double TOUT) { vok_stats(serial_slice(t), TOUT); }

void set_electron_wall_stats(ElectronWallStats step, ElectronWallStatsClear clear) {
  wall_stats_step = step;
  wall_stats_clear = clear;
}
ElectronWallStats electron_wall_stats_step() { return wall_stats_step; }
ElectronWallStatsClear electron_wall_stats_clear() { return wall_stats_clear; }
void vok_stats_th(double TOUT, int ITH) { vok_stats(push_slice_of(ITH), TOUT); }

bool electron_collisions_on() {
  const Workjexi2& i2 = workjexi2;
  return i2.IEE == 1 && (i2.ITER > 2 || (i2.ITER == 2 && i2.IRESTART == 1));
}

bool sheath_handoff_on() {
  const Workjexi2& i2 = workjexi2;
  if (i2.ISHEATH == 0) return false;
  return i2.ISHEATH < i2.ITER || (i2.ITER == 2 && i2.IRESTART == 1 && i2.ISHEATH == 2);
}

int electron_energy_bin(float v2, int k) {
  k = std::clamp(k, 1, IRANGEDIM);
  const float dv = vokworkar1.DVRANGE(k);
  int e = dv > 0.0f ? static_cast<int>((v2 - vokworkar2.ERANGEVLO(k)) * kCellShrink / dv) + 1 : 1;
  e = std::max(std::min(e, std::clamp(workjexi1.IBINS(k), 1, IMAXBINS)), 1);
  return std::clamp(vokworkai.IBINRG(e, k), 1, NEBINDIM);
}

}  // namespace duvo
