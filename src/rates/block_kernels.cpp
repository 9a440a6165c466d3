// The sub-step of the push as stage loops over a block of electrons, for
// the common case of the deck's options (no magnetic field, no kick, no
// split step, no tensor fields). The block's positions and velocities are
// copied out of the store's interleaved records into arrays of their own
// once per block, every stage is one loop without branches over the block
// (selections by compare and blend, the loop picked per option before the
// block starts), so that the compiler runs them in vector registers; the
// same loops are compiled once for the baseline x86-64 target and once for
// AVX2, chosen at run time. Every value is computed by the same operations
// in the same order as in the push one electron at a time (no contraction
// into fused multiply-adds: the AVX2 form carries no FMA), so both forms
// give the same electrons bit for bit.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "rates/branch_free.h"
#include "rates/pusher.h"
#include "rates/rf_cosine.h"
#include "rates/sub_step.h"
#include "workjexi2.h"
#include "worktarsel.h"
#include "workvok.h"

namespace duvo {

// A namespace of its own: the library compiles its files in batches, and
// these names stay apart from the other files' local names.
namespace block_loops {
namespace {

constexpr float kQm = -1.7563e15f;        // charge over mass of the electron (cm/s^2 per V/cm)
constexpr double kTwoPi = 6.283185307179586;
constexpr int B = kStageBlock;

// Copies the nb values of a block: a whole block's copy has a size the
// compiler knows and becomes a few vector moves, not a library call.
template <class T, int N = 1>
[[gnu::always_inline]] inline void copy_block(T* dst, const T* src, int nb) {
  if (nb == B) {
    std::memcpy(dst, src, sizeof(T) * N * B);
  } else {
    std::memcpy(dst, src, sizeof(T) * N * static_cast<std::size_t>(nb));
  }
}

// The fields of a store record.
constexpr int kX = 0, kVX = 1, kVY = 2, kVZ = 3, kY = 4, kZ = 5;

// The block's own copies of what its stages read and write.
struct Block {
  // Position and velocity in the order of the store's records (kX .. kZ),
  // now and at the start of the pass.
  alignas(64) double r[6][B];
  alignas(64) double r0[6][B];
  alignas(64) double ax[B], ay[B], az[B];
  alignas(64) double phase2[B];
  alignas(64) double arg[B], amp[B], cosv[B];
  alignas(64) float cosphi[B], sinphi[B], wr[B], wz[B];
  alignas(64) std::int32_t i1[B], i2[B], j1[B], j2[B];
  // The step's limits other than the collision test, and its ceiling.
  alignas(64) double tr[B], tz[B];
  alignas(64) float ceiling[B];
  alignas(64) std::int32_t first[B], last[B], node[B];
};

// The ceilings of a block's steps from their reaches, with the targets'
// count fixed so that the sum over them unrolls and the loop runs in vector
// registers.
template <int NT>
[[gnu::always_inline]] inline void block_ceilings(const CeilingView& cv, Block& b, int nb) {
#pragma omp simd
  for (int i = 0; i < nb; ++i) b.ceiling[i] = reach_ceiling<NT>(cv, StepReach{b.first[i], b.last[i], b.node[i]});
}

// Bilinear interpolation of a node table at block electron i: the same
// operations as the push one electron at a time (a 32-bit table in 32-bit
// arithmetic, a 64-bit table in 64-bit).
// `shift` moves every read by that many values (another phase bin's plane).
template <class T>
[[gnu::always_inline]] inline double interp(const Block& b, Plane<T> F, int i, std::ptrdiff_t shift = 0) {
  const std::ptrdiff_t r1 = b.i1[i] - 1 + shift, r2 = b.i2[i] - 1 + shift;
  const std::ptrdiff_t z1 = (b.j1[i] - 1) * F.ld, z2 = (b.j2[i] - 1) * F.ld;
  const T f11 = F.p[r1 + z1], f21 = F.p[r2 + z1], f12 = F.p[r1 + z2], f22 = F.p[r2 + z2];
  const double lo = f11 + (f21 - f11) * b.wr[i];
  const double hi = f12 + (f22 - f12) * b.wr[i];
  return lo + (hi - lo) * static_cast<double>(b.wz[i]);
}
// The offsets in 32 bits, as wide as the values: the loads then vectorise
// as gathers.
[[gnu::always_inline]] inline float interp32(const Block& b, Plane<float> F, int i) {
  const int ld = static_cast<int>(F.ld);
  const int r1 = b.i1[i] - 1, r2 = b.i2[i] - 1, z1 = (b.j1[i] - 1) * ld, z2 = (b.j2[i] - 1) * ld;
  const float f11 = F.p[r1 + z1], f21 = F.p[r2 + z1], f12 = F.p[r1 + z2], f22 = F.p[r2 + z2];
  const float lo = f11 + (f21 - f11) * b.wr[i];
  const float hi = f12 + (f22 - f12) * b.wr[i];
  return lo + (hi - lo) * b.wz[i];
}

// The fraction of the cycle of f at time t (f > 0).
[[gnu::always_inline]] inline double cycle_fraction(double t, double f) {
  const double cycles = f * t;
  return cycles - std::trunc(cycles);
}

// cos of b.arg into b.cosv over the block: the reduced form in the loop,
// then the library's cosine for an argument the reduction does not take
// (none in a push whose phases are fractions of a cycle).
[[gnu::always_inline]] inline void block_cos(Block& b, int nb) {
  int outside = 0;
#pragma omp simd reduction(| : outside)
  for (int i = 0; i < nb; ++i) {
    b.cosv[i] = rf_cos_reduced(b.arg[i]);
    outside |= !(std::abs(b.arg[i]) <= kRfCosReach);
  }
  if (outside != 0)
    for (int i = 0; i < nb; ++i)
      if (!(std::abs(b.arg[i]) <= kRfCosReach)) b.cosv[i] = std::cos(b.arg[i]);
}

// The block's records into its own arrays, with their copy at the start of
// the pass (taken at the first sub-step), and the heating sums cleared when
// the pass starts them.
[[gnu::always_inline]] inline void load_block(Block& b, const double* P, double* P0, int nb, int ISTEP,
                                              float* PWES, float* PWRF, bool zero_heating) {
  for (int i = 0; i < nb; ++i)
    for (int k = 0; k < 6; ++k) b.r[k][i] = P[6 * i + k];
  if (ISTEP == 1) {
    // The pass starts here: its start is where the electrons are now.
    copy_block<double, 6>(P0, P, nb);
    for (int k = 0; k < 6; ++k) copy_block(b.r0[k], b.r[k], nb);
  } else {
    for (int i = 0; i < nb; ++i)
      for (int k = 0; k < 6; ++k) b.r0[k][i] = P0[6 * i + k];
  }
  if (zero_heating)
    for (int i = 0; i < nb; ++i) PWES[i] = PWRF[i] = 0.0f;
}

// Cells, interpolation weights, azimuth and RF phases of the block's
// electrons, kept in the push's work values; the accelerations cleared.
[[gnu::always_inline]] inline void cells_and_phases(const SubStep& c, Block& b, VokPush& w, int n0, int nb,
                                                    const float* R, const double* T) {
  double* PH1 = &w.PHASE1(n0);
  double* PH2 = &w.PHASE2(n0);
  const float shrink = kCellShrink, rDR = c.rDR, DR = c.DR;
  const double rDZ = c.rDZ, DZ = c.DZ;
  const int nr = c.nr, nz = c.nz;
  const double frf = c.FREQRF, fcoil = c.FCOIL;
  const bool rf = frf > 0.0, coil = fcoil > 0.0, one = c.one_frequency;
#pragma omp simd
  for (int i = 0; i < nb; ++i) {
    const float r = R[i];
    const double z = b.r[kZ][i];
    const int i1 = min_of(max_of(static_cast<int>(r * shrink * rDR), 0) + 1, nr);
    const int j1 = min_of(max_of(static_cast<int>(z * static_cast<double>(shrink) * rDZ), 0) + 1, nz);
    b.i1[i] = i1;
    b.i2[i] = min_of(i1 + 1, nr);
    b.j1[i] = j1;
    b.j2[i] = min_of(j1 + 1, nz);
    b.wr[i] = max_of(0.0f, (r - static_cast<float>(i1 - 1) * DR) * rDR);
    b.wz[i] = static_cast<float>(max_of(0.0, (z - (j1 - 1) * DZ) * rDZ));
    const float rR = 1.0f / (r + 1.0e-30f);
    b.cosphi[i] = static_cast<float>(b.r[kX][i]) * rR;
    b.sinphi[i] = static_cast<float>(b.r[kY][i]) * rR;
    const double t = T[i];
    // Both fractions taken for every electron, then selected: a loop
    // without branches.
    const double f1 = cycle_fraction(t, frf), f2 = cycle_fraction(t, fcoil);
    const double p1 = rf ? f1 : 0.0;
    const double p2 = coil ? f2 : 0.0;
    PH1[i] = p1;
    b.phase2[i] = one ? p1 : p2;
    PH2[i] = b.phase2[i];
    b.ax[i] = 0.0;
    b.ay[i] = 0.0;
    b.az[i] = 0.0;
  }
  copy_block(&w.IR1(n0), b.i1, nb);
  copy_block(&w.IR2(n0), b.i2, nb);
  copy_block(&w.IZ1(n0), b.j1, nb);
  copy_block(&w.IZ2(n0), b.j2, nb);
  copy_block(&w.WR(n0), b.wr, nb);
  copy_block(&w.WZ(n0), b.wz, nb);
  copy_block(&w.COSPHI(n0), b.cosphi, nb);
  copy_block(&w.SINPHI(n0), b.sinphi, nb);
}

// The azimuthal RF electric field of one coil set (its phase and amplitude
// tables) onto the block's accelerations and inductive heating sums.
template <bool Cart>
[[gnu::always_inline]] inline void coil_set_field(Block& b, int nb, Plane<float> phs, Plane<float> amp, float* PWRF) {
#pragma omp simd
  for (int i = 0; i < nb; ++i) {
    const float ph = interp32(b, phs, i);
    b.amp[i] = static_cast<double>(kQm * interp32(b, amp, i));
    b.arg[i] = kTwoPi * b.phase2[i] + ph;
  }
  block_cos(b, nb);
#pragma omp simd
  for (int i = 0; i < nb; ++i) {
    const double a = b.amp[i] * b.cosv[i];
    if constexpr (Cart) {
      b.ay[i] += a;
      PWRF[i] += static_cast<float>(b.r[kVY][i] * a);
    } else {
      b.ax[i] -= a * b.sinphi[i];
      b.ay[i] += a * b.cosphi[i];
      PWRF[i] += static_cast<float>((-b.r[kVX][i] * b.sinphi[i] + b.r[kVY][i] * b.cosphi[i]) * a);
    }
  }
}

// The electrostatic field (ES: 1 time-averaged, 2 per RF phase bin, the
// bins ldk values apart in the tables er0, ez0) onto the block's
// accelerations and electrostatic heating sums.
template <bool Cart, int ES>
[[gnu::always_inline]] inline void electrostatic_field(const SubStep& c, Block& b, int nb, Plane<double> er0,
                                                       Plane<double> ez0, std::ptrdiff_t ldk, const double* PH1,
                                                       float* PWES) {
  const double f = c.FREQRF, dtph = c.dtph;
  const int kmax = c.kmax;
#pragma omp simd
  for (int i = 0; i < nb; ++i) {
    double er = 0.0, ez = 0.0;
    if constexpr (ES == 2) {
      const double tc = PH1[i] / f;
      const int k = min_of(max_of(static_cast<int>(tc * static_cast<double>(kCellShrink) / dtph), 0) + 1, kmax);
      const double wt = max_of(0.0, (tc - (k - 1) * dtph) / dtph);
      const std::ptrdiff_t s0 = ldk * k, s1 = ldk * (k + 1);
      const double e0 = interp(b, er0, i, s0), g0 = interp(b, ez0, i, s0);
      er = e0 + (interp(b, er0, i, s1) - e0) * wt;
      ez = g0 + (interp(b, ez0, i, s1) - g0) * wt;
    } else {
      er = interp(b, er0, i);
      ez = interp(b, ez0, i);
    }
    const double ar = static_cast<double>(kQm) * er, az = static_cast<double>(kQm) * ez;
    if constexpr (Cart) {
      b.ax[i] += ar;
      b.az[i] += az;
      PWES[i] += static_cast<float>(b.r[kVX][i] * ar + b.r[kVZ][i] * az);
    } else {
      b.ax[i] += ar * b.cosphi[i];
      b.ay[i] += ar * b.sinphi[i];
      b.az[i] += az;
      PWES[i] += static_cast<float>((b.r[kVX][i] * b.cosphi[i] + b.r[kVY][i] * b.sinphi[i]) * ar + b.r[kVZ][i] * az);
    }
  }
}

// The limits of the step by the cell (tr, tz, over the step tables drs,
// dzs) and the reach of the step in the ceiling tables (step_length_of in
// push.cpp), then the ceilings of the block's steps.
[[gnu::always_inline]] inline void step_reaches(const SubStep& c, Block& b, const VokStore& st, int n0, int nb,
                                                Plane<float> drs, Plane<float> dzs, double dtmin, double TOUT) {
  const CeilingView& cv = c.ceilings;
  const int nr = c.nr, nz = c.nz;
  const double shrink = kCellShrink;
  const double rDR = 1.0 / static_cast<double>(c.DR), rDZ = 1.0 / static_cast<double>(c.DZ);
  const double dtmc = c.dtcap;
  const float* R = &st.RPART(n0);
  const double* T = &st.TPART(n0);
  const float* E = &st.EPART(n0);
#pragma omp simd
  for (int i = 0; i < nb; ++i) {
    const double t = T[i];
    const int ii = clamp_of(static_cast<int>(R[i] * shrink * rDR + 0.5) + 1, 1, nr);
    const int jj = clamp_of(static_cast<int>(b.r[kZ][i] * shrink * rDZ + 0.5) + 1, 1, nz);
    const double vx = b.r[kVX][i], vy = b.r[kVY][i], vz = b.r[kVZ][i];
    const double ax = b.ax[i], ay = b.ay[i], az = b.az[i];
    const double vp = max_of(std::sqrt(vx * vx + vy * vy), 2.0e6);
    const double ap = std::sqrt((ax * ax + ay * ay) * 1.0e-20) * 1.0e10;
    const double A = max_of(ap, vp);
    const int node = (ii - 1) + static_cast<int>(drs.ld) * (jj - 1);
    const double Dr = drs.p[node];
    const double tr = 0.5 * Dr / (std::sqrt(vp * vp + Dr * (A + 1.0)) + vp);
    const double vzp = max_of(std::abs(vz), 2.0e6);
    const double Az = max_of(std::abs(az), vzp);
    const double Dz = dzs.p[node];
    const double tz = 0.5 * Dz / (std::sqrt(vzp * vzp + Dz * (Az + 1.0)) + vzp);
    const double tout = (TOUT - t) * 1.0000001;
    double reach = dtmc;
    reach = tr < reach ? tr : reach;
    reach = tout < reach ? tout : reach;
    reach = tz < reach ? tz : reach;
    reach = max_of(dtmin, reach);
    const double amag = std::sqrt(ax * ax + ay * ay + az * az);
    const StepReach r = step_reach(cv, E[i], static_cast<float>(2.0 * amag * reach), ii, jj);
    b.tr[i] = tr;
    b.tz[i] = tz;
    b.first[i] = r.first;
    b.last[i] = r.last;
    b.node[i] = r.node;
  }
  switch (cv.ntarg) {
    case 1: block_ceilings<1>(cv, b, nb); break;
    case 2: block_ceilings<2>(cv, b, nb); break;
    case 3: block_ceilings<3>(cv, b, nb); break;
    case 4: block_ceilings<4>(cv, b, nb); break;
    default:
      for (int i = 0; i < nb; ++i) b.ceiling[i] = reach_ceiling(cv, StepReach{b.first[i], b.last[i], b.node[i]});
  }
}

// The step length of each electron of the block at the first sub-step (the
// forms and their reasons: step_length in push.cpp), with its push weight
// and the ceiling of its step. Both limits of the speed over the
// acceleration are taken for every electron and kept where that push takes
// them.
[[gnu::always_inline]] inline void step_lengths(const SubStep& c, Block& b, VokPush& w, const VokStore& st, int n0,
                                                int nb, double dtmin, double TOUT) {
  float* PUSHW = &w.PUSHW(n0);
  float* COLF = &w.COLF(n0);
  double* DTPART = &w.DTPART(n0);
  const double tiny = 1.0e-20f;
  const double dtmc = c.dtcap;
  auto g = [dtmin](double q) { return max_of(0.0, (std::abs(q) - q) * 0.5 + (q + std::abs(q)) / (std::abs(q) + dtmin)); };
  const double* T = &st.TPART(n0);
  const std::int32_t* alive = &st.IALIVE(n0);
  const double* TC = &st.TCOLL(1, n0);
#pragma omp simd
  for (int i = 0; i < nb; ++i) {
    const double t = T[i];
    // Selections one comparison at a time: each blends by the mask of its
    // own comparison.
    const float behind = t < TOUT ? 1.0f : 0.0f;
    const float pw = alive[i] == 1 ? behind : 0.0f;
    PUSHW[i] = pw;
    const double vx = b.r[kVX][i], vy = b.r[kVY][i], vz = b.r[kVZ][i];
    const double ax = b.ax[i], ay = b.ay[i], az = b.az[i];
    const double vp = max_of(std::sqrt(vx * vx + vy * vy), 2.0e6);
    const double ap = std::sqrt((ax * ax + ay * ay) * 1.0e-20) * 1.0e10;
    const double A = max_of(ap, vp);
    const double vzp = max_of(std::abs(vz), 2.0e6);
    const double tr = b.tr[i], tz = b.tz[i];
    const double tout = (TOUT - t) * 1.0000001;
    const float ceiling = b.ceiling[i];
    COLF[i] = ceiling;
    const double tcol = (TC[2 * i] + TC[2 * i + 1] * test_interval(ceiling) - t) * 1.0000001;
    // The first of the smallest, as std::min over the list takes it.
    double dt = dtmc;
    dt = tr < dt ? tr : dt;
    dt = tcol < dt ? tcol : dt;
    dt = tout < dt ? tout : dt;
    dt = tz < dt ? tz : dt;
    // Every operation is done for every electron and its result
    // selected: the loop has no branch. The limit g is taken unless dt < 1
    // and the speed is clearly above what g could bind.
    const double Ar = A + tiny;
    const double mr = min_of(dt, g(vp / Ar));
    const double keep_r = vp > 2.0 * dtmin * Ar ? dt : mr;
    dt = dt < 1.0 ? keep_r : mr;
    const double azt = az + tiny;
    const double mz = min_of(dt, g(vzp / azt));
    const double keep_neg = vzp > 2.0 * dt * -azt ? dt : mz;
    const double keep_z0 = azt < 0.0 ? keep_neg : mz;
    const double keep_pos = vzp > 2.0 * dtmin * azt ? dt : mz;
    const double keep_z = azt > 0.0 ? keep_pos : keep_z0;
    dt = dt < 1.0 ? keep_z : mz;
    DTPART[i] = pw * max_of(dtmin, dt);
  }
}

// The move: the constant-acceleration or predictor-corrector step from the
// pass's start, the new radius and squared speed, the clock advanced at the
// first sub-step; the block's records back into the store.
template <bool Cart>
[[gnu::always_inline]] inline void move_block(Block& b, VokPush& w, VokStore& st, int n0, int nb, int ISTEP) {
  const double* DTPART = &w.DTPART(n0);
  double* AX1 = &w.AXP(n0, 1);
  double* AY1 = &w.AYP(n0, 1);
  double* AZ1 = &w.AZP(n0, 1);
  if (ISTEP == 2)
    for (int i = 0; i < nb; ++i) {
      AX1[i] = (AX1[i] + b.ax[i]) * 0.5;
      AY1[i] = (AY1[i] + b.ay[i]) * 0.5;
      AZ1[i] = (AZ1[i] + b.az[i]) * 0.5;
    }
  double* T = &st.TPART(n0);
  float* R = &st.RPART(n0);
  float* E = &st.EPART(n0);
#pragma omp simd
  for (int i = 0; i < nb; ++i) {
    const double dt = DTPART[i];
    const double ax = AX1[i], ay = AY1[i], az = AZ1[i];
    const double x0 = b.r0[kX][i], vx0 = b.r0[kVX][i], vy0 = b.r0[kVY][i], vz0 = b.r0[kVZ][i];
    const double y0 = b.r0[kY][i], z0 = b.r0[kZ][i];
    const double x = x0 + (vx0 + 0.5 * ax * dt) * dt, vx = vx0 + ax * dt;
    const double y = y0 + (vy0 + 0.5 * ay * dt) * dt, vy = vy0 + ay * dt;
    const double z = z0 + (vz0 + 0.5 * az * dt) * dt, vz = vz0 + az * dt;
    b.r[kX][i] = x;
    b.r[kVX][i] = vx;
    b.r[kVY][i] = vy;
    b.r[kVZ][i] = vz;
    b.r[kY][i] = y;
    b.r[kZ][i] = z;
    R[i] = Cart ? static_cast<float>(std::abs(x)) : static_cast<float>(std::sqrt(x * x + y * y));
    E[i] = static_cast<float>(vx * vx + vy * vy + vz * vz);
  }
  if (ISTEP == 1)
    for (int i = 0; i < nb; ++i) T[i] += DTPART[i];
  double* P = &st.PART(1, n0);
  for (int i = 0; i < nb; ++i)
    for (int k = 0; k < 6; ++k) P[6 * i + k] = b.r[k][i];
}

// One sub-step of the block of nb electrons from slot n0. ES: 0 no
// electrostatic field, 1 the time-averaged field, 2 the field per RF phase
// bin.
template <bool Cart, int ES>
[[gnu::always_inline]] inline void block_stages(const SubStep& c, int n0, int nb, double TOUT, bool zero_heating) {
  VokStore& st = vok_store;
  VokPush& w = vok_push;
  const int ISTEP = c.ISTEP;
  float* PWES = &w.PWES(n0);
  float* PWRF = &w.PWRF(n0);
  Block b;
  load_block(b, &st.PART(1, n0), &w.PART0(1, n0), nb, ISTEP, PWES, PWRF, zero_heating);
  cells_and_phases(c, b, w, n0, nb, &st.RPART(n0), &st.TPART(n0));
  const auto& ETHPHS = worktarselr1.ETHPHS;
  const auto& ETHAMP = worktarselr1.ETHAMP;
  for (int IPH = 1; IPH <= c.sets; ++IPH) coil_set_field<Cart>(b, nb, plane(ETHPHS, IPH), plane(ETHAMP, IPH), PWRF);
  if constexpr (ES != 0) {
    const auto& cells = workglobal_vok_cells;
    const std::ptrdiff_t ldk = std::remove_reference_t<decltype(cells.ERC)>::stride[2];
    electrostatic_field<Cart, ES>(c, b, nb, plane(cells.ERC, ES == 2 ? 0 : 1), plane(cells.EZC, ES == 2 ? 0 : 1),
                                  ldk, &w.PHASE1(n0), PWES);
  }
  copy_block(&w.AXP(n0, ISTEP), b.ax, nb);
  copy_block(&w.AYP(n0, ISTEP), b.ay, nb);
  copy_block(&w.AZP(n0, ISTEP), b.az, nb);
  if (ISTEP == 1) {
    const double dtmin = vok_real8.DTMINDP;
    const auto& ar1 = vokworkar1;
    step_reaches(c, b, st, n0, nb, plane(ar1.DRSTEP), plane(ar1.DZSTEP), dtmin, TOUT);
    step_lengths(c, b, w, st, n0, nb, dtmin, TOUT);
  }
  move_block<Cart>(b, w, st, n0, nb, ISTEP);
}

template <bool Cart, int ES>
void stages_baseline(const SubStep& c, int n0, int nb, double TOUT, bool zero_heating) {
  block_stages<Cart, ES>(c, n0, nb, TOUT, zero_heating);
}
template <bool Cart, int ES>
[[gnu::target("avx2")]] void stages_avx2(const SubStep& c, int n0, int nb, double TOUT, bool zero_heating) {
  block_stages<Cart, ES>(c, n0, nb, TOUT, zero_heating);
}

template <bool AVX2>
BlockSubStep pick(bool cart, int es) {
  using F = BlockSubStep;
  constexpr F table[2][3] = {
      {AVX2 ? F(stages_avx2<false, 0>) : F(stages_baseline<false, 0>),
       AVX2 ? F(stages_avx2<false, 1>) : F(stages_baseline<false, 1>),
       AVX2 ? F(stages_avx2<false, 2>) : F(stages_baseline<false, 2>)},
      {AVX2 ? F(stages_avx2<true, 0>) : F(stages_baseline<true, 0>),
       AVX2 ? F(stages_avx2<true, 1>) : F(stages_baseline<true, 1>),
       AVX2 ? F(stages_avx2<true, 2>) : F(stages_baseline<true, 2>)}};
  return table[cart ? 1 : 0][es];
}

PushKernel kernel_choice = PushKernel::automatic;

}  // namespace
}  // namespace block_loops

void set_push_kernel(PushKernel kernel) { block_loops::kernel_choice = kernel; }
PushKernel push_kernel() { return block_loops::kernel_choice; }

bool push_kernel_avx2_available() {
  static const bool avx2 = __builtin_cpu_supports("avx2") != 0;
  return avx2;
}

bool push_kernel_avx2() { return block_loops::kernel_choice != PushKernel::blocks && push_kernel_avx2_available(); }

BlockSubStep block_sub_step_for(const SubStep& c, bool magnetic, bool kick, bool split) {
  using namespace block_loops;
  if (kernel_choice == PushKernel::per_electron || magnetic || kick || split || c.tensor) return nullptr;
  const bool phase_bins = c.phased && c.FREQRF > 0.0 && c.dtph > 0.0;
  const int es = !c.phased && !c.averaged ? 0 : (phase_bins ? 2 : 1);
  return push_kernel_avx2() ? pick<true>(c.cartesian, es) : pick<false>(c.cartesian, es);
}

}  // namespace duvo
