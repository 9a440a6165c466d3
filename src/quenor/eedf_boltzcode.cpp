// The two-term distribution solve of one case.
//
// F(k), the electrons per unit energy in bin k, obeys dF/dt = A F with A the
// field heating, the elastic energy exchange with the gas, the loss of every
// non-elastic collision with its gain kernel and, on request,
// electron-electron collisions. The solve advances F by weighted implicit
// steps, rescales it to the electron density after each, and stops when no
// bin changes by more than 1e-5 relative to the step before: F is then the
// dominant mode of A, the steady distribution of a swarm that grows by its
// net ionisation.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <type_traits>
#include <vector>

#include "common/fortran_format.h"
#include "common/messages.h"
#include "quenor/boltzmann_solver.h"
#include "state_registry.h"

namespace duvo {

namespace {

constexpr float kConverged = 1.0e-5f;
// The implicit step finds the steady distribution only while the step is
// short against the growth time of the swarm: at DTAA N k_ion >= 1 the
// system matrix is no longer monotone, the step turns the growing mode
// negative, and the clipped iteration settles on a spurious hot
// distribution or on none. A step is refused when the ionisation growth
// over it, DTAA sum(QION F) / sum(F), reaches this limit, or (fully implicit
// weight) when it loses positivity; it is then shortened.
constexpr double kGrowthLimit = 0.5;
// Each shortening at least halves the step; after this many the case stops.
constexpr int kMaxShortenings = 40;
// A shortened case may take this many times IUPDATBOLTZ steps, to cover the
// integration time the requested step would have.
constexpr long kStepBudgetGrowth = 20;

// Rows of a group of the gains into the rows below the lowest threshold,
// and of a block of the rows above a group of columns of U (panel_blocks).
constexpr int kGainRows = 8;
constexpr int kPanelRows = 8;

// A sum per row.
using GainSums = FArray<double, 1, ITOTBINSDIMB + 2 * kGainRows>;

// Saved values of the solve and of the LU step.
struct SolveSaved {
  float FACEE = 0.0f;  // electron-electron collision factor 2.574e-6 ln(Lambda)
  PivotArray INDX{};
  float DD = 0.0f;
  FArray<double, 1, 1000> VV{};  // implicit row scale factors
  int IMAX = 0;
  // Factors of a time-step matrix without entries below its first
  // sub-diagonal (see factor_hessenberg): whether they are in use, the
  // multiplier and the interchange of each elimination step, the last
  // column of each row of U that is not zero and the reciprocal pivots.
  bool hessenberg = false;
  FArray<double, 1, ITOTBINSDIMB> HL{};
  FArray<std::int32_t, 1, ITOTBINSDIMB> HSWAP{};
  FArray<std::int32_t, 1, ITOTBINSDIMB> HLAST{};
  FArray<double, 1, ITOTBINSDIMB> HRINV{};  // 1 / U(i, i)
  // The rows below K0 (the tridiagonal block) while they are eliminated: row
  // i as its entries in columns i - 1 .. i + 2 (LBAND(4 i) .. LBAND(4 i + 3));
  // an interchange fills column i + 2, nothing reaches further. Sixteen
  // kilobytes instead of a page of LUROWS per row.
  FArray<double, 0, 4 * ITOTBINSDIMB + 3> LBAND{};
  // An operator formed in part (eedf_boltzcode): the band of every column j,
  // T(j - 2 .. j + 1, j), as OBAND(4 j) .. OBAND(4 j + 3); its other entries
  // that a factorisation reads are those of RGAIN, and TMAT is not formed.
  // OPERATOR_BAND: the factorisations read the operator so.
  FArray<double, 0, 4 * ITOTBINSDIMB + 3> OBAND{};
  bool OPERATOR_BAND = false;
  // The split of factor_hessenberg: first row of the H block, S(K0, K0 - 1),
  // u, and the last and first non-zero columns from K0 on of every row
  // below K0.
  int K0 = 1;
  double SUB = 0.0;
  FArray<double, 1, ITOTBINSDIMB> USCHUR{};
  FArray<std::int32_t, 1, ITOTBINSDIMB> GLAST{};
  FArray<std::int32_t, 1, ITOTBINSDIMB> GFIRST{};  // the first, 0 if none
  // U above its diagonal column by column: column j, rows CFIRST(j)..j - 1
  // (zeros past a row's last non-zero column included), from CLEAD(j) on;
  // rows whose U holds at most two entries right of the diagonal (the
  // tridiagonal block) as those two divided by the pivot, UB1 and UB2.
  FArray<std::int32_t, 1, ITOTBINSDIMB> CLEAD{};
  FArray<std::int32_t, 1, ITOTBINSDIMB> CFIRST{};
  FArray<double, 1, ITOTBINSDIMB> UB1{};
  FArray<double, 1, ITOTBINSDIMB> UB2{};
  // For those rows the backward part four rows at a time (substitute_band):
  // each row of a block as c + UA y1 + UC y2, y1 and y2 the two solved values
  // below the block, c its value for y1 = y2 = 0.
  FArray<double, 1, ITOTBINSDIMB> UA{};
  FArray<double, 1, ITOTBINSDIMB> UC{};
  // For those rows the forward part four and two steps at a time
  // (forward_band): the product of the factors the carried value takes in
  // steps k and k + 1.
  FArray<double, 1, ITOTBINSDIMB> HPAIR{};
  // And of four steps k .. k + 3: HPAIR(k + 2) HPAIR(k).
  FArray<double, 1, ITOTBINSDIMB> HQUAD{};
  // And of each step k its factors without a branch on the interchange:
  // the carried value c and the next row's value y map on HA c + HB y (1 or
  // -l each), and row k keeps y where HSEL(k) is all ones, c where it is 0.
  FArray<double, 1, ITOTBINSDIMB> HA{};
  FArray<double, 1, ITOTBINSDIMB> HB{};
  FArray<std::uint64_t, 1, ITOTBINSDIMB> HSEL{};
  FArray<double, 0, ITOTBINSDIMB * (ITOTBINSDIMB + 1) / 2> PACKED{};
  // The rows above each full group of columns of substitute_hessenberg (the
  // group's columns top, top - 1, .., top - 7 from its first row up to the
  // group's bottom row) in blocks of kPanelRows rows from the bottom up,
  // each block's entries column by column, from PANEL(PANELAT(top)) on: one
  // stream of values in the order panel_blocks reads them (zeros in the
  // rows of the last block below the first row). Their places in PACKED
  // are not written. Every block starts a 64-byte line (PANELAT is a
  // multiple of 64 values): a block's eight columns are eight whole lines,
  // where a stream one value off the line read sixteen.
  alignas(64) FArray<double, 0, ITOTBINSDIMB * (ITOTBINSDIMB + 1) / 2 + kPanelRows * ITOTBINSDIMB> PANEL{};
  FArray<std::int32_t, 1, ITOTBINSDIMB> PANELAT{};
  // T(L, H) row by row in single precision (row i from GAINF((i - 1) W),
  // W = N - K0 + 1), the largest magnitude of each row, the remainders
  // T - single(T) that are not zero (row, column, value), theta dt, and a
  // sum per row.
  FArray<float, 0, ITOTBINSDIMB * ITOTBINSDIMB / 4> GAINF{};
  FArray<double, 1, ITOTBINSDIMB> GMAX{};
  int NCORR = 0;
  FArray<std::int32_t, 1, ITOTBINSDIMB * ITOTBINSDIMB / 4> CROW{};
  FArray<std::int32_t, 1, ITOTBINSDIMB * ITOTBINSDIMB / 4> CCOL{};
  FArray<double, 1, ITOTBINSDIMB * ITOTBINSDIMB / 4> CVAL{};
  double THETA_DT = 0.0;
  alignas(64) GainSums GSUM{};  // (the gains' product writes whole groups of rows)
  // T(L, H) by the parts of the gain kernel (factor_hessenberg with parts):
  // the parts, the kernel's entries in the block row by row (column, value;
  // the band entry T(K0 - 1, K0) is BAND below) and, per ionisation process,
  // the highest secondary bin below K0 of every column from K0 on.
  const GainKernelParts* PARTS = nullptr;
  FArray<std::int32_t, 1, ITOTBINSDIMB + 1> LHSTART{};
  FArray<std::int32_t, 1, ITOTBINSDIMB + 1> LHNEXT{};
  FArray<std::int32_t, 1, IGAINENTDIM + 1> LHCOL{};
  FArray<double, 1, IGAINENTDIM + 1> LHVAL{};
  FArray<std::int32_t, 1, ITOTBINSDIMB, 1, IGAINIONDIM> LHTOP{};
  // The same entries for the step's product, column by column: runs of
  // neighbouring rows as dense segments (column, first row, length, place of
  // the values, zeros in the short gaps), the other entries alone.
  int NSEG = 0;
  FArray<std::int32_t, 1, IGAINENTDIM + 1> SEGCOL{};
  FArray<std::int32_t, 1, IGAINENTDIM + 1> SEGROW{};
  FArray<std::int32_t, 1, IGAINENTDIM + 1> SEGLEN{};
  FArray<std::int32_t, 1, IGAINENTDIM + 1> SEGAT{};
  // The segments and the single entries by groups of kGainRows rows (rows
  // 8q + 1..8q + 8 form group q), every row's terms in the order of the
  // segments, then of the single entries; each term a column and eight
  // values (zeros in rows the term does not reach). The groups go in pairs,
  // 2p and 2p + 1, their terms side by side: for e = GBSTART(p)..GBSTART(p +
  // 1) - 1 the term of group 2p + h is column GBCOL(2e + h) with the values
  // GBVAL(16e + 8h..16e + 8h + 7); the group with fewer terms, or the group
  // past the last, has terms of zeros (column K0) at its end. Each term's
  // eight values fill one 64-byte line, as each group's eight sums in GSUM.
  int NGROUP = 0;
  FArray<std::int32_t, 0, ITOTBINSDIMB / 4 + 2> GBSTART{};
  FArray<std::int32_t, 0, 2 * (IGAINENTDIM + 1) + 1> GBCOL{};
  alignas(64) FArray<double, 0, 2 * kGainRows * (IGAINENTDIM + 1) + 2 * kGainRows - 1> GBVAL{};
  // Per ionisation process the highest secondary bins of the columns, each
  // once, from the highest down (NTOPS of them).
  FArray<std::int32_t, 1, ITOTBINSDIMB, 1, IGAINIONDIM> TOPS{};
  FArray<std::int32_t, 1, IGAINIONDIM> NTOPS{};
  // The running sums of a step, from the highest of those bins down.
  FArray<double, 0, ITOTBINSDIMB> SECRUN{};
  // The running sum each bin below K0 takes, bin i at SECROW(i + 7) (eight
  // copies written at a time may reach eight places past K0 - 1).
  alignas(64) FArray<double, 0, ITOTBINSDIMB + 15> SECROW{};
  int NONE = 0;
  FArray<std::int32_t, 1, IGAINENTDIM + 1> ONEROW{};
  FArray<std::int32_t, 1, IGAINENTDIM + 1> ONECOL{};
  FArray<double, 1, IGAINENTDIM + 1> ONEVAL{};
  FArray<std::int32_t, 1, ITOTBINSDIMB + 1> COLSTART{};
  FArray<std::int32_t, 1, IGAINENTDIM + 1> BYCOLROW{};
  FArray<double, 1, IGAINENTDIM + 1> BYCOLVAL{};
  FArray<double, 0, ITOTBINSDIMB> SECSUM{};
  // The forming of the parts, K0 and N the entries above were gathered for
  // (they do not depend on the field), and the band entry T(K0 - 1, K0) of
  // the operator in hand, which does.
  std::int32_t GATHERED = 0;
  int GATHERED_K0 = 0;
  int GATHERED_N = 0;
  double BAND = 0.0;
};
SolveSaved saved;
DUVO_STATE_RESET(eedf_boltzcode_saved, [] { std::memset(static_cast<void*>(&saved), 0, sizeof saved); })

// Running sum kept in single precision, each term formed and added in double.
inline void add_single(float& sum, double term) { sum = static_cast<float>(static_cast<double>(sum) + term); }

// Four lanes of a vector unit (GCC and clang vector extensions).
using Double4 = double __attribute__((vector_size(32)));
using Float4 = float __attribute__((vector_size(16)));
using Long4 = long long __attribute__((vector_size(32)));
// Eight lanes: one register of the 512-bit vector unit. The kernels of the
// step solve take eight rows either so (Wide) or as two vectors of four
// (Narrow): each lane's operations are the same.
using Double8 = double __attribute__((vector_size(64)));
struct Narrow {};
struct Wide {};

// v(r) -= c_k(r) x_k for k = 0..7 in turn on eight rows r (c_k from p + 8k).
template <class Width>
[[gnu::always_inline]] inline void take_eight_columns(double* v, const double* p, const double* xs) {
  if constexpr (std::is_same_v<Width, Wide>) {
    Double8 a;
    std::memcpy(&a, v, sizeof a);
    for (int k = 0; k < 8; ++k) {
      Double8 c;
      std::memcpy(&c, p + 8 * k, sizeof c);
      a -= c * Double8{xs[k], xs[k], xs[k], xs[k], xs[k], xs[k], xs[k], xs[k]};
    }
    std::memcpy(v, &a, sizeof a);
  } else {
    Double4 a, b;
    std::memcpy(&a, v, sizeof a);
    std::memcpy(&b, v + 4, sizeof b);
    for (int k = 0; k < 8; ++k) {
      Double4 c, d;
      std::memcpy(&c, p + 8 * k, sizeof c);
      std::memcpy(&d, p + 8 * k + 4, sizeof d);
      const Double4 s = {xs[k], xs[k], xs[k], xs[k]};
      a -= c * s;
      b -= d * s;
    }
    std::memcpy(v, &a, sizeof a);
    std::memcpy(v + 4, &b, sizeof b);
  }
}
// v += c * s on eight rows (c from memory).
template <class Width>
[[gnu::always_inline]] inline void add_eight(double* v, const double* c, double s) {
  if constexpr (std::is_same_v<Width, Wide>) {
    Double8 a, b;
    std::memcpy(&a, v, sizeof a);
    std::memcpy(&b, c, sizeof b);
    a += b * Double8{s, s, s, s, s, s, s, s};
    std::memcpy(v, &a, sizeof a);
  } else {
    for (int h = 0; h < 8; h += 4) {
      Double4 a, b;
      std::memcpy(&a, v + h, sizeof a);
      std::memcpy(&b, c + h, sizeof b);
      a += b * Double4{s, s, s, s};
      std::memcpy(v + h, &a, sizeof a);
    }
  }
}

// Eight copies of v from p on.
template <class Width>
[[gnu::always_inline]] inline void fill_eight(double* p, double v) {
  if constexpr (std::is_same_v<Width, Wide>) {
    const Double8 a = {v, v, v, v, v, v, v, v};
    std::memcpy(p, &a, sizeof a);
  } else {
    const Double4 a = {v, v, v, v};
    std::memcpy(p, &a, sizeof a);
    std::memcpy(p + 4, &a, sizeof a);
  }
}

void not_converged_warning(int ICASE, float en) {
  message(Sink::ReportFirst, format_lines("(/,5X,A,/,5X,A,I4,A,1P,E12.3,A,/)", "***** WARNING *****",
                                          "Derivuzad solver did not converge for ICASE,E/N =", ICASE, ",", en, "."));
}

// Ionisation frequency (1/s) of the distribution whose value in bin k is
// value(k), called once per bin in increasing order (it may form the value).
template <class Value>
double ionisation_frequency_of(int N, const BinArray& DENBIN, Value&& value) {
  const BinArray& QION = quenorworkr.QION;
  // Four partial sums of each.
  double s0[4] = {}, s1[4] = {};
  int k = 1;
  for (; k + 3 <= N; k += 4)
    for (int l = 0; l < 4; ++l) {
      const double w = value(k + l) * DENBIN(k + l);
      s0[l] += w;
      s1[l] += static_cast<double>(QION(k + l)) * w;
    }
  for (; k <= N; ++k) {
    const double w = value(k) * DENBIN(k);
    s0[0] += w;
    s1[0] += static_cast<double>(QION(k)) * w;
  }
  const double n = (s0[0] + s0[1]) + (s0[2] + s0[3]);
  return n > 0.0 ? ((s1[0] + s1[1]) + (s1[2] + s1[3])) / n : 0.0;
}

// F copied into RHS and FOLD; returns the ionisation frequency of F (the sums of
// ionisation_frequency_of, four partial sums of each: lane l of the vectors
// below). The density's running sum of F is told where its terms become
// negligible (DensitySum::negligible_from): the bins above the last group of
// four with a term larger than `small` in magnitude (or not a number). The
// caller estimates 2^-27 of the density by `small`; the running sum checks
// the bound against its own value, so a poor estimate costs time, never
// bits. Built for the wider vector unit as well where the processor has one
// (the same operations, the same result).
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target_clones("avx2", "default")))
#endif
double copy_to_rhs(int N, const BinArray& DENBIN, const DistArray& F, DistArray& RHS,
                   FArray<double, 1, ITOTBINSDIMB>& FOLD, double small, DensitySum& density) {
  const double* f = &F(1);
  double* r = &RHS(1);
  double* old = &FOLD(1);
  const float* den = &DENBIN(1);
  const float* qion = &quenorworkr.QION(1);
  Double4 n4 = {0.0, 0.0, 0.0, 0.0}, q4 = {0.0, 0.0, 0.0, 0.0};
  const Double4 limit = {small, small, small, small};
  // Per lane, the bins up to the last group with a term above the limit.
  Long4 tops = {0, 0, 0, 0}, ends = {4, 4, 4, 4};
  const Long4 four = {4, 4, 4, 4};
  int k = 0;
  for (; k + 4 <= N; k += 4) {
    Double4 v;
    std::memcpy(&v, f + k, sizeof v);
    std::memcpy(r + k, &v, sizeof v);
    std::memcpy(old + k, &v, sizeof v);
    Float4 d, q;
    std::memcpy(&d, den + k, sizeof d);
    std::memcpy(&q, qion + k, sizeof q);
    const Double4 w = v * __builtin_convertvector(d, Double4);
    n4 += w;
    q4 += __builtin_convertvector(q, Double4) * w;
    const Long4 below = (w <= limit) & (-w <= limit);
    tops = (tops & below) | (ends & ~below);
    ends += four;
  }
  double s0[4] = {n4[0], n4[1], n4[2], n4[3]}, s1[4] = {q4[0], q4[1], q4[2], q4[3]};
  int top = static_cast<int>(std::max(std::max(tops[0], tops[1]), std::max(tops[2], tops[3])));
  for (; k < N; ++k) {
    r[k] = f[k];
    old[k] = f[k];
    const double w = f[k] * den[k];
    s0[0] += w;
    s1[0] += static_cast<double>(qion[k]) * w;
    if (!(std::abs(w) <= small)) top = k + 1;
  }
  if (small > 0.0) density.negligible_from(top, small);
  const double n = (s0[0] + s0[1]) + (s0[2] + s0[3]);
  return n > 0.0 ? ((s1[0] + s1[1]) + (s1[2] + s1[3])) / n : 0.0;
}

// The new distribution of a step from the solution x (bins 1..N), scaled by
// ne0 / ne when `scale` is set (as (ne0 x) / ne): negative values and values
// that are not numbers as 0 into F, with the largest and the least value of
// the scaled x and whether all of it is finite. Built for the wider vector
// unit as well where the processor has one (the same operations, the same
// result).
struct ClippedStep {
  double fmax = 0.0, fmin = 0.0;
  bool finite = true;
};
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target_clones("avx2", "default")))
#endif
ClippedStep clip_step(int N, const double* x, double* F, bool scale, double ne0, double ne) {
  ClippedStep c;
  const Double4 zero = {0.0, 0.0, 0.0, 0.0};
  const double big = std::numeric_limits<double>::max();
  const Double4 largest = {big, big, big, big};
  Double4 hi = zero, lo = zero;
  Long4 bad = {0, 0, 0, 0};
  int k = 0;
  for (; k + 4 <= N; k += 4) {
    Double4 v;
    std::memcpy(&v, x + k, sizeof v);
    if (scale) v = ne0 * v / ne;
    // Each lane as the scalar std::max, std::min and clipping take it: a
    // value that is not a number changes neither bound and is clipped to 0.
    const Long4 above = v > hi;
    hi = reinterpret_cast<Double4>((reinterpret_cast<Long4>(v) & above) | (reinterpret_cast<Long4>(hi) & ~above));
    const Long4 below = v < lo;
    lo = reinterpret_cast<Double4>((reinterpret_cast<Long4>(v) & below) | (reinterpret_cast<Long4>(lo) & ~below));
    const Double4 a = reinterpret_cast<Double4>(reinterpret_cast<Long4>(v) & ~reinterpret_cast<Long4>(-zero));
    bad |= ~(a <= largest);
    const Double4 f = reinterpret_cast<Double4>(reinterpret_cast<Long4>(v) & (v > zero));
    std::memcpy(F + k, &f, sizeof f);
  }
  for (int l = 0; l < 4; ++l) {
    c.fmax = std::max(c.fmax, hi[l]);
    c.fmin = std::min(c.fmin, lo[l]);
    c.finite = c.finite && bad[l] == 0;
  }
  for (; k < N; ++k) {
    const double v = scale ? ne0 * x[k] / ne : x[k];
    c.finite = c.finite && std::isfinite(v);
    c.fmax = std::max(c.fmax, v);
    c.fmin = std::min(c.fmin, v);
    F[k] = v > 0.0 ? v : 0.0;
  }
  return c;
}

// Ionisation frequency of the distribution F (1/s).
double ionisation_frequency(int N, const BinArray& DENBIN, const DistArray& F) {
  return ionisation_frequency_of(N, DENBIN, [&F](int k) { return F(k); });
}

void step_shortened_note(int ICASE, float en, float requested, double used) {
  message(Sink::ReportOnly,
          format_lines("(/,5X,A,/,5X,A,I4,A,1P,E12.3,A,/,5X,A,E10.3,A,E10.3,A,/,5X,A)", "***** NOTE *****",
                       "Derivuzad solver, case", ICASE, ", E/N =", en, ": the time step DTAA",
                       "was shortened from ", requested, " s to ", static_cast<float>(used), " s, since the",
                       "ionisation growth over one step (DTAA*NUION) was not small."));
}

[[noreturn]] void step_too_long_stop(int ICASE, float en, double used, double growth) {
  stop_with_message(
      Sink::ReportFirst,
      format_lines("(/,5X,A,/,5X,A,I4,A,1P,E12.3,A,/,5X,A,I3,A,E10.3,A,/,5X,A,E10.3,A)", "***** ERROR *****",
                   "Derivuzad solver, case", ICASE, ", E/N =", en, ": no time step is short enough.",
                   "After", kMaxShortenings, " shortenings to ", static_cast<float>(used),
                   " s the step still fails:", "ionisation growth per step DTAA*NUION =", static_cast<float>(growth),
                   " (must stay below 0.5 with a positive distribution)."));
}

// Clears rows and columns 0 and N + 1 of a square work matrix (rows and
// columns 1..N are written whole).
void clear_border(SquareMatrix& M, int N) {
  const int top = std::min(N + 1, ITOTBINSDIMB);
  for (const int j : {0, top})
    for (int i = 0; i <= top; ++i) M(i, j) = 0.0;
  for (int j = 1; j < top; ++j) {
    M(0, j) = 0.0;
    M(top, j) = 0.0;
  }
}

// Electron-electron coefficients that depend only on the grid.
void electron_electron_tables(int N, const GridArray& E, const BinArray& DENBIN, const GridArray& DEL) {
  WorkglobalBoltz& w = workglobal_boltz;
  for (int i = 1; i <= N; ++i) {
    for (int j = 1; j <= i; ++j)
      w.EECOEF(i, j) = 2.0f * DENBIN(j) *
                       (E(j) * (1.0f + DENBIN(i + 1) / (4.0f * w.EHALF(i))) - 0.75f * DENBIN(i + 1)) /
                       (w.SQEH(i) * DEL(i));
    w.EECOEF(i, i + 1) = 2.0f * DENBIN(i + 1) * (w.EHALF(i) + 0.25f * DENBIN(i + 1)) / (w.SQE(i + 1) * DEL(i));
  }
  for (int j = 1; j <= N; ++j)
    for (int i = 1; i <= N; ++i) {
      w.EEBAL(i, j) = std::sqrt(E(j - 1) * E(i + 1) / (E(j) * E(i))) * DEL(j - 1) / DEL(i);
      w.EEDE(i, j) = DEL(j - 1) - DEL(i);
      w.EESTEP(i, j) = DEL(j) / DEL(i - 1);
    }
}

// The electron-electron operator CMAT of the current distribution.
void electron_electron_operator(int N, const BinArray& DENBIN, const DistArray& F, float NE, float EBAR, float TE,
                                float& Tprev) {
  WorkglobalBoltz& w = workglobal_boltz;
  if (std::abs(Tprev - TE) / ((Tprev + TE) * 0.5f) > 0.05f) {
    const float lambda = 5.162e9f * EBAR * std::sqrt(TE / NE);
    saved.FACEE = 2.574e-6f * std::log(lambda);
    Tprev = TE;
    for (int i = 1; i <= N - 2; ++i)
      for (int j = i + 2; j <= N; ++j)
        w.EECOEF(i, j) = std::exp(w.EEDE(i, j) / TE) * w.EEBAL(i, j) * w.EECOEF(j - 1, i + 1);
    for (int j = 1; j <= N; ++j) w.EECOEF(N, j) = 0.0f;
    for (int i = 1; i <= N; ++i) w.EECOEF(i, 1) = 0.0f;
  }
  for (int k = 1; k <= N; ++k) {
    w.EEUP(k) = 0.0f;
    w.EEDOWN(k) = 0.0f;
    if (!(F(k) > 0.0)) continue;
    for (int i = 1; i <= N; ++i) {
      add_single(w.EEUP(k), static_cast<double>(w.EECOEF(k, i)) * F(i));
      add_single(w.EEDOWN(k), static_cast<double>(w.EECOEF(i, k) * w.EESTEP(k, i)) * F(i));
    }
  }
  const double fac = saved.FACEE;
  for (int j = 1; j <= N; ++j)
    for (int i = 1; i <= N; ++i) w.CMAT(i, j) = 0.0;
  for (int k = 1; k <= N - 1; ++k) w.CMAT(k + 1, k) += fac * w.EEUP(k) / DENBIN(k + 1);
  for (int k = 1; k <= N; ++k) w.CMAT(k, k) -= fac * (static_cast<double>(w.EEUP(k)) + w.EEDOWN(k)) / DENBIN(k);
  for (int k = 1; k <= N - 1; ++k) w.CMAT(k, k + 1) += fac * w.EEDOWN(k + 1) / DENBIN(k);
}

// True when TMAT has no entry below its first sub-diagonal on rows and
// columns 1..N: no process of the case moves electrons up by more than one
// bin (only superelastic collisions do).
bool upper_hessenberg(const SquareMatrix& T, int N) {
  for (int j = 1; j <= N - 2; ++j) {
    const double* col = &T(0, j);
    for (int i = j + 2; i <= N; ++i)
      if (col[i] != 0.0) return false;
  }
  return true;
}

[[noreturn]] void zero_row_stop(int i, int N) {
  stop_with_message(Sink::ReportFirst,
                    format_lines("(/,5X,A,/,5X,A,I4,A,I4,A)", "SINGULAR MATRIX", "in the distribution solve: row", i,
                                 " of", N, " is zero. Reduce DTAA or check the cross sections of the case."));
}

// Sum of a[j] x[j] for j = 0..n-1 in eight partial sums; a in double or in
// single precision.
template <class Entry>
[[gnu::always_inline]] inline double dot(const Entry* a, const double* x, int n) {
  double s[8] = {};
  int j = 0;
  for (; j + 8 <= n; j += 8)
    for (int k = 0; k < 8; ++k) s[k] += static_cast<double>(a[j + k]) * x[j + k];
  for (; j < n; ++j) s[0] += static_cast<double>(a[j]) * x[j];
  return ((s[0] + s[1]) + (s[2] + s[3])) + ((s[4] + s[5]) + (s[6] + s[7]));
}

// First column of T (rows and columns 1..N) with an entry above its first
// super-diagonal: the lowest bin from which a process moves electrons down
// by more than one bin; N + 1 when there is none.
int first_gain_column(const SquareMatrix& T, int N) {
  for (int j = 3; j <= N; ++j) {
    const double* col = &T(0, j);
    for (int i = 1; i <= j - 2; ++i)
      if (col[i] != 0.0) return j;
  }
  return N + 1;
}

// Rows of the step matrix by where they are held during the elimination:
// row(k)[j - origin(k)] is the entry in column j of row k.
struct FullRows {  // LUROWS, every column
  double* row(int k) const { return &workglobal_boltz.LUROWS(0, k); }
  static int origin(int) { return 0; }
};
struct BandRows {  // LBAND, columns k - 1 .. k + 2
  double* row(int k) const { return &saved.LBAND(4 * k); }
  static int origin(int k) { return k - 1; }
};

// Elimination between neighbouring rows of rows and columns lo..hi of an
// upper Hessenberg matrix held row by row (HLAST(i): the last column of row i
// taking part, at most hi). Each step has two candidate pivot rows, k and
// k + 1 (the rows below have no entry in column k); the larger entry
// relative to its row's largest one (VV) is taken, as the implicit partial
// pivoting of the general factorisation takes it. U keeps the band of every
// row up to its last non-zero entry: the work is that of the non-zeros.
template <class Rows>
void eliminate_hessenberg(int lo, int hi, const Rows& rows) {
  FArray<double, 1, 1000>& VV = saved.VV;
  for (int k = lo; k < hi; ++k) {
    // a[j], b[j]: column j of rows k and k + 1.
    double* a = rows.row(k) - Rows::origin(k);
    double* b = rows.row(k + 1) - Rows::origin(k + 1);
    std::int32_t& la = saved.HLAST(k);
    std::int32_t& lb = saved.HLAST(k + 1);
    saved.HSWAP(k) = 0;
    if (VV(k + 1) * std::abs(b[k]) > VV(k) * std::abs(a[k])) {
      for (int j = k; j <= std::max(la, lb); ++j) std::swap(a[j], b[j]);
      std::swap(la, lb);
      std::swap(VV(k), VV(k + 1));
      saved.HSWAP(k) = 1;
    }
    if (a[k] == 0.0) a[k] = 1.0e-20;
    const double l = b[k] / a[k];
    saved.HL(k) = l;
    b[k] = 0.0;
    if (l == 0.0) continue;
    for (int j = k + 1; j <= la; ++j) b[j] -= l * a[j];
    lb = std::max(lb, la);
  }
  double& last = rows.row(hi)[hi - Rows::origin(hi)];
  if (last == 0.0) last = 1.0e-20;
  for (int i = lo; i <= hi; ++i) saved.HRINV(i) = 1.0 / rows.row(i)[i - Rows::origin(i)];
}

// The forward part of a solve for rows lo..hi with the factors of
// eliminate_hessenberg, the interchanges and multipliers in order (HPAIR from
// pair_steps). Step k maps the value carried at row k, c, on the one carried
// at row k + 1: without an interchange row k keeps c and carries
// x(k + 1) - l c, with one row k takes x(k + 1) and carries c - l x(k + 1);
// either is a c + b. Four steps at a time the carried value waits for one
// product and one sum: c(k + 4) = HQUAD(k) c(k) + (HPAIR(k + 2) q01 + q23),
// q01 and q23 the sums of the two two-step maps (HPAIR: a of step k + 1
// times a of step k; HQUAD: HPAIR(k + 2) HPAIR(k)), the rows' own values
// formed aside (c(k + 2) by the two-step map from c(k)); the last rows two
// steps and one step at a time. `beside()` runs once per two rows (other
// work whose chain overlaps this one).
struct Nothing {
  void operator()() const {}
};
template <class Beside = Nothing>
[[gnu::always_inline]] inline void forward_band(int lo, int hi, double* x, Beside&& beside = {}) {
  // (A factor 1 leaves a value as it is: the same values as the branches on
  // the interchange, which the processor could not foresee.)
  const double* ha = &saved.HA(1) - 1;
  const double* hb = &saved.HB(1) - 1;
  const std::uint64_t* sel = &saved.HSEL(1) - 1;
  const double* pair = &saved.HPAIR(1) - 1;
  const auto pick = [](std::uint64_t m, double y, double c) {
    return std::bit_cast<double>((std::bit_cast<std::uint64_t>(y) & m) | (std::bit_cast<std::uint64_t>(c) & ~m));
  };
  double c = x[lo];
  int k = lo;
  const double* quad = &saved.HQUAD(1) - 1;
  for (; k + 4 <= hi; k += 4) {
    const double x1 = x[k + 1];
    const double x2 = x[k + 2];
    const double x3 = x[k + 3];
    const double x4 = x[k + 4];
    const double b0 = hb[k] * x1;
    const double b1 = hb[k + 1] * x2;
    const double b2 = hb[k + 2] * x3;
    const double b3 = hb[k + 3] * x4;
    const double q01 = ha[k + 1] * b0 + b1;
    const double q23 = ha[k + 3] * b2 + b3;
    const double c1 = ha[k] * c + b0;
    const double c2 = pair[k] * c + q01;
    const double c3 = ha[k + 2] * c2 + b2;
    x[k] = pick(sel[k], x1, c);
    x[k + 1] = pick(sel[k + 1], x2, c1);
    x[k + 2] = pick(sel[k + 2], x3, c2);
    x[k + 3] = pick(sel[k + 3], x4, c3);
    c = quad[k] * c + (pair[k + 2] * q01 + q23);
    beside();
    beside();
  }
  for (; k + 2 <= hi; k += 2) {
    const double x1 = x[k + 1];
    const double x2 = x[k + 2];
    const double b0 = hb[k] * x1;
    const double a1 = ha[k + 1];
    const double b1 = hb[k + 1] * x2;
    const double c1 = ha[k] * c + b0;
    x[k] = pick(sel[k], x1, c);
    x[k + 1] = pick(sel[k + 1], x2, c1);
    c = pair[k] * c + (a1 * b0 + b1);
    beside();
  }
  if (k < hi) {
    const double x1 = x[k + 1];
    const double b0 = hb[k] * x1;
    x[k] = pick(sel[k], x1, c);
    c = ha[k] * c + b0;
    ++k;
  }
  x[k] = c;
}

// Columns of U taken together by substitute_hessenberg.
constexpr int kPanel = 8;

// x(i) -= c0(i) x0, then c1(i) x1, ... c7(i) x7 for the rows i from first
// up to bottom - 1 (PANEL, from p on): the updates of eight solved values
// in the rows above their columns, each row's differences in the order of
// the columns, kPanelRows rows at a time from the bottom up (the next
// group's rows first); of the last block, below the others, its upper four
// rows together where they all lie from `first` on, the rest one by one.
// The density's running sum advances a bin per block of eight rows: its
// chain runs beside these blocks, which are bound by their loads and
// products, rather than beside the chain of the triangles (where a bin per
// column held each column to the sum's pace).
template <class Width>
[[gnu::always_inline]] inline void panel_blocks(double* x, int bottom, int first, const double* p, const double* xs,
                                                DensitySum& density) {
  static_assert(kPanelRows == 8 && kPanel == 8);
  int row = bottom - kPanelRows;
  for (; row >= first; row -= kPanelRows, p += kPanelRows * kPanel) {
    take_eight_columns<Width>(x + row, p, xs);
    density.next();
  }
  int end = row + kPanelRows;  // rows first..end - 1 are left
  if (row + 4 >= first) {
    Double4 v;
    std::memcpy(&v, x + row + 4, sizeof v);
    for (int k = 0; k < kPanel; ++k) {
      Double4 c;
      std::memcpy(&c, p + kPanelRows * k + 4, sizeof c);
      v -= c * Double4{xs[k], xs[k], xs[k], xs[k]};
    }
    std::memcpy(x + row + 4, &v, sizeof v);
    end = row + 4;
  }
  for (int i = first; i < end; ++i) {
    double v = x[i];
    for (int k = 0; k < kPanel; ++k) v -= p[kPanelRows * k + (i - row)] * xs[k];
    x[i] = v;
  }
}

// The triangle of a full group of columns bottom..bottom + kPanel - 1 of U
// (all from row `first` of the packed columns): its values held in registers
// while each column, from the last down, is solved and taken out of the
// group's rows above it (those from `first` on: the rows below hold no entry
// of the group). xs receives the solved values from the last column on, for
// panel_blocks.
[[gnu::always_inline]] inline void group_triangle(double* x, int bottom, int first, const double* packed,
                                                  const double* rinv, const std::int32_t* clead, double* xs) {
  double v[kPanel];
#pragma GCC unroll 8
  for (int r = 0; r < kPanel; ++r) v[r] = x[bottom + r];
  const int lo = std::max(first - bottom, 0);
#pragma GCC unroll 8
  for (int col = kPanel - 1; col >= 0; --col) {
    const int j = bottom + col;
    const double xj = v[col] * rinv[j];
    v[col] = xj;
    const double* cj = packed + clead[j] - first;  // cj[i] = U(i, j)
#pragma GCC unroll 8
    for (int r = col - 1; r >= 0; --r)
      if (r >= lo) v[r] -= cj[bottom + r] * xj;
    xs[kPanel - 1 - col] = xj;
  }
#pragma GCC unroll 8
  for (int r = 0; r < kPanel; ++r) x[bottom + r] = v[r];
}

// Solves for rows lo..hi with the factors of eliminate_hessenberg packed by
// pack_u_columns; x (global bin numbers) is replaced by the solution there.
// Each solved value is taken out of the rows above it, every row receiving
// the columns' differences from the last column down, as a column sweep
// would. The columns go in groups of kPanel from hi down: each group's own
// triangle (group_triangle), then the rows above it take the group's
// columns together (panel_blocks), a row loaded and stored once per group;
// the rows of the next group first, so that its triangle, a chain of
// dependent operations, can start while the other rows are updated.
template <class Width>
[[gnu::always_inline]] inline void substitute_hessenberg(int lo, int hi, double* x, DensitySum& density) {
  forward_band(lo, hi, x, [&density] { density.next(); });
  const double* packed = saved.PACKED.data();
  const double* rinv = &saved.HRINV(1) - 1;
  const std::int32_t* clead = &saved.CLEAD(1) - 1;
  const double* panel = saved.PANEL.data();
  for (int top = hi; top >= lo; top -= kPanel) {
    const int bottom = std::max(lo, top - kPanel + 1);
    double xs[kPanel];
    const int first = saved.CFIRST(top);
    if (top - bottom + 1 == kPanel) {
      group_triangle(x, bottom, first, packed, rinv, clead, xs);
    } else {
      for (int j = top; j >= bottom; --j) {
        const double xj = x[j] * rinv[j];
        x[j] = xj;
        const int from = saved.CFIRST(j);
        const double* cj = packed + saved.CLEAD(j) - from;  // cj[i] = U(i, j)
        for (int i = j - 1; i >= std::max(from, bottom); --i) x[i] -= cj[i] * xj;
        density.next();
      }
      continue;
    }
    if (first < bottom) panel_blocks<Width>(x, bottom, first, panel + saved.PANELAT(top), xs, density);
  }
}

// The same for rows lo..hi whose U holds at most two entries right of the
// diagonal (packed by pack_u_band).
[[gnu::always_inline]] inline void substitute_band(int lo, int hi, double* x, DensitySum& d) {
  forward_band(lo, hi, x, [&d] { d.next(); });
  const double* u1 = &saved.UB1(1) - 1;
  const double* u2 = &saved.UB2(1) - 1;
  const double* rinv = &saved.HRINV(1) - 1;
  const double* ua = &saved.UA(1) - 1;
  const double* uc = &saved.UC(1) - 1;
  // The entries are kept divided by the pivot. The last two rows reach no
  // further than hi.
  x[hi] *= rinv[hi];
  if (hi - 1 >= lo) x[hi - 1] = x[hi - 1] * rinv[hi - 1] - u1[hi - 1] * x[hi];
  // Blocks of four rows from hi - 2 down: each row's value for
  // zero values below the block (c, a chain of its own per block), then
  // c + UA y1 + UC y2. The solved values wait for the two below the block by
  // a product and two sums per four rows.
  int i = hi - 2;
  if (i - 3 >= lo) {
    double y1 = x[i + 1], y2 = x[i + 2];
    for (; i - 3 >= lo; i -= 4) {
      const double c0 = x[i] * rinv[i];
      const double c1 = x[i - 1] * rinv[i - 1] - u1[i - 1] * c0;
      const double c2 = (x[i - 2] * rinv[i - 2] - u2[i - 2] * c0) - u1[i - 2] * c1;
      const double c3 = (x[i - 3] * rinv[i - 3] - u2[i - 3] * c1) - u1[i - 3] * c2;
      const double x2 = (c2 + ua[i - 2] * y1) + uc[i - 2] * y2;
      const double x3 = (c3 + ua[i - 3] * y1) + uc[i - 3] * y2;
      x[i] = (c0 + ua[i] * y1) + uc[i] * y2;
      x[i - 1] = (c1 + ua[i - 1] * y1) + uc[i - 1] * y2;
      x[i - 2] = x2;
      x[i - 3] = x3;
      y1 = x3;
      y2 = x2;
      d.next();
      d.next();
      d.next();
      d.next();
    }
  }
  for (; i >= lo; --i) {
    x[i] = (x[i] * rinv[i] - u2[i] * x[i + 2]) - u1[i] * x[i + 1];
    d.next();
  }
}

// Packs U of rows lo..hi by columns (see SolveSaved) from PACKED(at) on;
// returns the next free place.
int pack_u_columns(int lo, int hi, int at) {
  const SquareMatrix& U = workglobal_boltz.LUROWS;
  for (int j = lo; j <= hi; ++j) saved.CFIRST(j) = j;
  int reached = lo;  // columns up to here have their first row
  for (int i = lo; i <= hi; ++i) {
    const int last = std::min(static_cast<int>(saved.HLAST(i)), hi);
    for (int j = std::max(reached, i) + 1; j <= last; ++j) saved.CFIRST(j) = i;
    reached = std::max(reached, last);
  }
  // The columns of each full group of substitute_hessenberg from the
  // group's first row (zeros above a column's own first row).
  for (int top = hi; top - kPanel + 1 >= lo; top -= kPanel) {
    int first = top;
    for (int j = top - kPanel + 1; j <= top; ++j) first = std::min(first, static_cast<int>(saved.CFIRST(j)));
    for (int j = top - kPanel + 1; j <= top; ++j) saved.CFIRST(j) = first;
  }
  // Each column from CLEAD(j) on, its rows in order, zeros past a row's last
  // non-zero column.
  for (int j = lo; j <= hi; ++j) {
    saved.CLEAD(j) = at;
    at += j - saved.CFIRST(j);
  }
  const auto entry = [&](int i, int j) { return saved.HLAST(i) >= j ? U(j, i) : 0.0; };
  // The full groups row by row: a row's entries in the group's eight
  // columns are neighbours in LUROWS (one page instead of eight reads of
  // it), each written to its column's place.
  int grouped = hi + 1;  // the columns from here on are packed
  int panel_at = 0;
  for (int top = hi; top - kPanel + 1 >= lo; top -= kPanel) {
    const int bottom = top - kPanel + 1;
    const int first = saved.CFIRST(bottom);  // the group's columns all start there
    int place[kPanel];                       // PACKED(place[c] + i): row i of column bottom + c
    for (int c = 0; c < kPanel; ++c) place[c] = saved.CLEAD(bottom + c) - first;
    // The group's own triangle.
    for (int i = std::max(first, bottom); i < top; ++i)
      for (int c = i + 1 - bottom; c < kPanel; ++c) saved.PACKED(place[c] + i) = entry(i, bottom + c);
    // The rows above the group in PANEL's blocks: row i in block b, place r.
    saved.PANELAT(top) = panel_at;
    constexpr int R = kPanelRows;
    const int blocks = (std::max(bottom - first, 0) + R - 1) / R;
    for (int i = bottom - R * blocks; i < bottom; ++i) {
      const int b = (bottom - 1 - i) / R;
      const int r = i - (bottom - R * (b + 1));
      double* to = &saved.PANEL(panel_at + R * kPanel * b + r);
      for (int k = 0; k < kPanel; ++k) to[R * k] = i >= first ? entry(i, top - k) : 0.0;
    }
    panel_at += R * kPanel * blocks;
    grouped = bottom;
  }
  for (int j = lo; j < grouped; ++j) {
    int e = saved.CLEAD(j);
    for (int i = saved.CFIRST(j); i < j; ++i) saved.PACKED(e++) = entry(i, j);
  }
  return at;
}

// HPAIR and HQUAD of rows lo..hi for forward_band.
void pair_steps(int lo, int hi) {
  const auto carried = [](int k) { return saved.HSWAP(k) != 0 ? 1.0 : -saved.HL(k); };
  for (int k = lo; k + 1 < hi; ++k) saved.HPAIR(k) = carried(k + 1) * carried(k);
  for (int k = lo; k + 3 < hi; ++k) saved.HQUAD(k) = saved.HPAIR(k + 2) * saved.HPAIR(k);
  for (int k = lo; k < hi; ++k) {
    const bool swapped = saved.HSWAP(k) != 0;
    saved.HA(k) = swapped ? 1.0 : -saved.HL(k);
    saved.HB(k) = swapped ? -saved.HL(k) : 1.0;
    saved.HSEL(k) = swapped ? ~std::uint64_t{0} : 0;
  }
}

// Keeps U of rows lo..hi (held in LBAND), at most two entries right of the
// diagonal each, divided by the row's pivot.
void pack_u_band(int lo, int hi) {
  for (int i = lo; i <= hi; ++i) {
    const int last = saved.HLAST(i);
    const double* row = BandRows().row(i) - BandRows::origin(i);
    saved.UB1(i) = last >= i + 1 ? row[i + 1] * saved.HRINV(i) : 0.0;
    saved.UB2(i) = last >= i + 2 ? row[i + 2] * saved.HRINV(i) : 0.0;
  }
  // UA and UC of the blocks of substitute_band: row r of a block takes
  // -UB1(r) times row r + 1 and -UB2(r) times row r + 2, the rows below the
  // block being y1 (coefficients 1, 0) and y2 (0, 1).
  for (int i = hi - 2; i - 3 >= lo; i -= 4) {
    const double* u1 = &saved.UB1(1) - 1;
    const double* u2 = &saved.UB2(1) - 1;
    double a1 = 0.0, c1 = 1.0;  // y2 = x(i + 2)
    double a0 = 1.0, c0 = 0.0;  // y1 = x(i + 1)
    for (int r = i; r >= i - 3; --r) {
      const double a = -u1[r] * a0 - u2[r] * a1;
      const double c = -u1[r] * c0 - u2[r] * c1;
      saved.UA(r) = a;
      saved.UC(r) = c;
      a1 = a0;
      c1 = c0;
      a0 = a;
      c0 = c;
    }
  }
  pair_steps(lo, hi);
}

// Rows lo..N of SMAT = I - theta dt T from column i - 1 on into LUROWS, by
// tiles (the operator is held by columns, LUROWS by rows). T is TMAT, or for
// an operator formed in part (OPERATOR_BAND) RGAIN above the band and OBAND
// on it: the same values.
void copy_step_rows(int lo, int N, double theta_dt) {
  const SquareMatrix& T = workglobal_boltz.TMAT;
  const auto& RGAIN = workglobal_boltz.RGAIN;
  SquareMatrix& U = workglobal_boltz.LUROWS;
  constexpr int kTile = 8;
  for (int jb = std::max(1, lo - 1); jb <= N; jb += kTile) {
    const int je = std::min(jb + kTile - 1, N);
    for (int ib = lo; ib <= std::min(N, je + 1); ib += kTile)
      for (int j = jb; j <= je; ++j) {
        const int top = std::min({ib + kTile - 1, N, j + 1});
        if (!saved.OPERATOR_BAND) {
          const double* col = &T(0, j);
          for (int i = ib; i <= top; ++i) U(j, i) = (i == j ? 1.0 : 0.0) - theta_dt * col[i];
          continue;
        }
        const float* gain = &RGAIN(1, j);           // gain[i - 1]: row i
        const double* band = &saved.OBAND(4 * j);  // band[i - j + 2]: rows j - 2 .. j + 1
        int i = ib;
        for (; i <= std::min(top, j - 2); ++i) U(j, i) = 0.0 - theta_dt * static_cast<double>(gain[i - 1]);
        for (; i <= top; ++i) U(j, i) = (i == j ? 1.0 : 0.0) - theta_dt * band[i - j + 2];
      }
  }
}

// The entries of T(L, H) gathered by gather_gain_parts, column by column,
// as segments and single entries (SolveSaved). Rows of a column closer than
// kGap + 1 form one run; runs of at least kRun rows become segments.
void gain_segments(int K0, int N) {
  constexpr int kGap = 3;
  constexpr int kRun = 4;
  FArray<std::int32_t, 1, ITOTBINSDIMB + 1>& start = saved.COLSTART;
  for (int j = K0; j <= N + 1; ++j) start(j) = 0;
  for (int e = 1; e < saved.LHSTART(K0); ++e) ++start(saved.LHCOL(e));
  int at = 1;
  for (int j = K0; j <= N + 1; ++j) {
    const int count = start(j);
    start(j) = at;
    at += count;
  }
  // Rows ascending within each column (the rows are read in order).
  FArray<std::int32_t, 1, ITOTBINSDIMB + 1>& next = saved.LHNEXT;
  for (int j = K0; j <= N; ++j) next(j) = start(j);
  for (int i = 1; i < K0; ++i)
    for (int e = saved.LHSTART(i); e < saved.LHSTART(i + 1); ++e) {
      const int c = next(saved.LHCOL(e))++;
      saved.BYCOLROW(c) = i;
      saved.BYCOLVAL(c) = saved.LHVAL(e);
    }
  saved.NSEG = 0;
  saved.NONE = 0;
  int values = 0;
  std::vector<double> segval;
  for (int j = K0; j <= N; ++j) {
    int e = start(j);
    const int end = start(j + 1);
    while (e < end) {
      // One run: e..f - 1.
      int f = e + 1;
      while (f < end && saved.BYCOLROW(f) <= saved.BYCOLROW(f - 1) + kGap + 1) ++f;
      const int first = saved.BYCOLROW(e);
      const int length = saved.BYCOLROW(f - 1) - first + 1;
      if (length >= kRun) {
        const int s = ++saved.NSEG;
        saved.SEGCOL(s) = j;
        saved.SEGROW(s) = first;
        saved.SEGLEN(s) = length;
        saved.SEGAT(s) = values;
        segval.resize(static_cast<std::size_t>(values + length), 0.0);
        for (int c = e; c < f; ++c)
          segval[static_cast<std::size_t>(values + saved.BYCOLROW(c) - first)] += saved.BYCOLVAL(c);
        values += length;
      } else {
        for (int c = e; c < f; ++c) {
          const int o = ++saved.NONE;
          saved.ONEROW(o) = saved.BYCOLROW(c);
          saved.ONECOL(o) = j;
          saved.ONEVAL(o) = saved.BYCOLVAL(c);
        }
      }
      e = f;
    }
  }
  // By groups of kGainRows rows.
  constexpr int G = kGainRows;
  saved.NGROUP = (K0 - 1 + G - 1) / G;
  std::vector<std::vector<int>> cols_of(static_cast<std::size_t>(saved.NGROUP) + 1);
  std::vector<std::vector<double>> values_of(static_cast<std::size_t>(saved.NGROUP) + 1);
  const auto term = [&](int col, int q, auto&& value_of_row) {
    cols_of[static_cast<std::size_t>(q)].push_back(col);
    for (int r = 0; r < G; ++r) values_of[static_cast<std::size_t>(q)].push_back(value_of_row(G * q + 1 + r));
  };
  // The segments and the single entries that reach each group, each list in
  // its own order (one pass over each, not one per group).
  std::vector<std::vector<int>> segments_of(static_cast<std::size_t>(saved.NGROUP));
  std::vector<std::vector<int>> singles_of(static_cast<std::size_t>(saved.NGROUP));
  for (int s = 1; s <= saved.NSEG; ++s) {
    const int first = saved.SEGROW(s), last = first + saved.SEGLEN(s) - 1;
    for (int q = (first - 1) / G; q <= (last - 1) / G; ++q) segments_of[static_cast<std::size_t>(q)].push_back(s);
  }
  for (int o = 1; o <= saved.NONE; ++o) singles_of[static_cast<std::size_t>((saved.ONEROW(o) - 1) / G)].push_back(o);
  for (int q = 0; q < saved.NGROUP; ++q) {
    for (const int s : segments_of[static_cast<std::size_t>(q)]) {
      const int first = saved.SEGROW(s), last = first + saved.SEGLEN(s) - 1;
      term(saved.SEGCOL(s), q, [&](int i) {
        return i >= first && i <= last ? segval[static_cast<std::size_t>(saved.SEGAT(s) + i - first)] : 0.0;
      });
    }
    for (const int o : singles_of[static_cast<std::size_t>(q)])
      term(saved.ONECOL(o), q, [&](int i) { return i == saved.ONEROW(o) ? saved.ONEVAL(o) : 0.0; });
  }
  // The pairs of groups.
  int e = 0;
  for (int p = 0; 2 * p < saved.NGROUP; ++p) {
    saved.GBSTART(p) = e;
    const std::size_t n0 = cols_of[static_cast<std::size_t>(2 * p)].size();
    const std::size_t n1 = cols_of[static_cast<std::size_t>(2 * p + 1)].size();
    for (std::size_t m = 0; m < std::max(n0, n1); ++m, ++e)
      for (int h = 0; h < 2; ++h) {
        const std::size_t q = static_cast<std::size_t>(2 * p + h);
        const bool held = m < (h == 0 ? n0 : n1);
        saved.GBCOL(2 * e + h) = held ? cols_of[q][m] : K0;
        for (int r = 0; r < G; ++r) saved.GBVAL(2 * G * e + G * h + r) = held ? values_of[q][G * m + static_cast<std::size_t>(r)] : 0.0;
      }
  }
  saved.GBSTART((saved.NGROUP + 1) / 2) = e;
}

// The entries of T(L, H) (rows below K0, columns from K0 on) from the parts of
// the gain kernel: the parts' entries in the block and the highest secondary
// bin below K0 of every column (the band entry T(K0 - 1, K0) is BAND).
void gather_gain_parts(const GainKernelParts& parts, int K0, int N) {
  // Entries per row first, then each row's place: rows 1..K0 - 1 from
  // LHSTART(i) to LHSTART(i + 1) - 1, in the order of the parts.
  FArray<std::int32_t, 1, ITOTBINSDIMB + 1>& start = saved.LHSTART;
  for (int i = 1; i <= K0; ++i) start(i) = 0;
  const auto in_block = [&](int e) { return parts.EROW(e) < K0 && parts.ECOL(e) >= K0 && parts.ECOL(e) <= N; };
  for (int e = 1; e <= parts.NENT; ++e)
    if (in_block(e)) ++start(parts.EROW(e));
  int at = 1;
  for (int i = 1; i <= K0; ++i) {
    const int count = start(i);
    start(i) = at;
    at += count;
  }
  FArray<std::int32_t, 1, ITOTBINSDIMB + 1>& next = saved.LHNEXT;
  for (int i = 1; i < K0; ++i) next(i) = start(i);
  const auto put = [&](int row, int col, double value) {
    const int e = next(row)++;
    saved.LHCOL(e) = col;
    saved.LHVAL(e) = value;
  };
  for (int e = 1; e <= parts.NENT; ++e)
    if (in_block(e)) put(parts.EROW(e), parts.ECOL(e), parts.EVAL(e));
  for (int q = 1; q <= parts.NION; ++q) {
    for (int j = K0; j <= N; ++j) saved.LHTOP(j, q) = std::min(static_cast<int>(parts.NSEC(j, q)), K0 - 1);
    std::vector<int> tops;
    for (int j = K0; j <= N; ++j)
      if (saved.LHTOP(j, q) > 0) tops.push_back(saved.LHTOP(j, q));
    std::sort(tops.begin(), tops.end(), std::greater<>());
    tops.erase(std::unique(tops.begin(), tops.end()), tops.end());
    saved.NTOPS(q) = static_cast<int>(tops.size());
    for (std::size_t t = 0; t < tops.size(); ++t) saved.TOPS(static_cast<int>(t) + 1, q) = tops[t];
  }
  gain_segments(K0, N);
}

// r(j) = sum over i < K0 of u(i) T(i, j) for j = K0..N from the parts (u:
// USCHUR); returns the last column with a gain, K0 if none.
int schur_gains_from_parts(int K0, int N, GainSums& r) {
  const GainKernelParts& parts = *saved.PARTS;
  const FArray<double, 1, ITOTBINSDIMB>& u = saved.USCHUR;
  int last = K0;
  r(K0) += u(K0 - 1) * saved.BAND;
  for (int i = 1; i < K0; ++i)
    for (int e = saved.LHSTART(i); e < saved.LHSTART(i + 1); ++e) {
      r(saved.LHCOL(e)) += u(i) * saved.LHVAL(e);
      last = std::max(last, static_cast<int>(saved.LHCOL(e)));
    }
  // Secondaries: sum over i <= top of u(i) SHAPE(i), a running sum.
  FArray<double, 0, ITOTBINSDIMB>& prefix = saved.SECSUM;
  for (int q = 1; q <= parts.NION; ++q) {
    prefix(0) = 0.0;
    for (int i = 1; i < K0; ++i) prefix(i) = prefix(i - 1) + u(i) * parts.SHAPE(i, q);
    for (int j = K0; j <= N; ++j) {
      const int top = saved.LHTOP(j, q);
      if (top == 0 || parts.SCALE(j, q) == 0.0) continue;
      r(j) += parts.SCALE(j, q) * prefix(top);
      last = std::max(last, j);
    }
  }
  return last;
}

// g(i) = sum over j >= K0 of T(i, j) x(j) for the rows i < K0, from the parts:
// the entries, then the secondaries of each ionisation as a running sum from
// the top (SHAPE(i) times the sum of SCALE(j) x(j) over the columns whose
// secondaries reach bin i). Inlined, as the other kernels of the solve:
// called out of the solve's wider-vector build it would run the baseline
// build's code (measured four times slower).
template <class Width>
[[gnu::always_inline]] inline void gain_product_from_parts(int K0, int N, const double* x,
                                                           GainSums& g) {
  const GainKernelParts& parts = *saved.PARTS;
  double* gg = &g(1) - 1;
  // The segments and single entries: eight rows at a time, each row's sum
  // from 0 in the order of the terms (a zero value adds nothing: the sum,
  // from +0, is never -0), two groups side by side (two chains of additions,
  // one loop). The last pair may write rows from K0 on (g holds them).
  static_assert(kGainRows == 8);
  const std::int32_t* col = saved.GBCOL.data();
  const double* val = saved.GBVAL.data();
  const std::int32_t* start = saved.GBSTART.data();
  for (int p = 0; 2 * p < saved.NGROUP; ++p) {
    alignas(64) double a[kGainRows] = {}, b[kGainRows] = {};
    for (int e = start[p]; e < start[p + 1]; ++e) {
      add_eight<Width>(a, val + 2 * kGainRows * e, x[col[2 * e]]);
      add_eight<Width>(b, val + 2 * kGainRows * e + kGainRows, x[col[2 * e + 1]]);
    }
    std::memcpy(gg + 2 * kGainRows * p + 1, a, sizeof a);
    std::memcpy(gg + 2 * kGainRows * p + kGainRows + 1, b, sizeof b);
  }
  gg[K0 - 1] += saved.BAND * x[K0];
  // The secondaries of each ionisation from the highest bin down: the sum of
  // SCALE(j) x(j) over the columns whose secondaries reach bin i changes only
  // at the columns' highest secondary bins.
  FArray<double, 0, ITOTBINSDIMB>& at = saved.SECSUM;
  for (int q = 1; q <= parts.NION; ++q) {
    const std::int32_t* tops = &saved.TOPS(1, q) - 1;
    const int ntops = saved.NTOPS(q);
    at(0) = 0.0;
    for (int t = 1; t <= ntops; ++t) at(tops[t]) = 0.0;
    const double* scale = &parts.SCALE(1, q) - 1;
    const std::int32_t* top = &saved.LHTOP(1, q) - 1;
    // Neighbouring columns mostly share their highest bin: their sum is
    // carried in a register from one to the next (the same additions).
    int bin = top[K0];
    double sum = at(bin);
    for (int j = K0; j <= N; ++j) {
      if (top[j] != bin) {
        at(bin) = sum;
        bin = top[j];
        sum = at(bin);
      }
      sum += scale[j] * x[j];
    }
    at(bin) = sum;
    // The running sum from the top, one value per highest bin; bin i takes
    // the one of the highest bins at or above it: run[t] for the bins from
    // just above the t + 1-th highest to the t-th (run[0] above the
    // highest). Those values are laid out bin by bin in SECROW, eight copies
    // at a time from each stretch's lowest bin up (what spills past a
    // stretch is written again by the stretches above it), and the product
    // with the shape then runs over the bins in vectors, without a lookup
    // per bin.
    double* run = saved.SECRUN.data();
    run[0] = 0.0;
    for (int t = 1; t <= ntops; ++t) run[t] = run[t - 1] + at(tops[t]);
    double* value = saved.SECROW.data() + 7;  // value[1] starts a 64-byte line
    int lo = 1;
    for (int t = ntops; t >= 0; --t) {
      const int hi = t == 0 ? K0 - 1 : tops[t];
      for (int i = lo; i <= hi; i += 8) fill_eight<Width>(value + i, run[t]);
      lo = hi + 1;
    }
    const double* shape = &parts.SHAPE(1, q) - 1;
    for (int i = 1; i < K0; ++i) gg[i] += shape[i] * value[i];
  }
}

// g(i) = sum over j >= K0 of T(i, j) x(j) for the rows i < K0, from the
// stored T(L, H) (single precision and the remainders).
[[gnu::always_inline]] inline void gain_product_stored(int K0, int N, const double* x,
                                                       GainSums& g) {
    const int W = N - K0 + 1;
    for (int i = 1; i < K0; ++i) {
      const int from = std::max(static_cast<int>(saved.GFIRST(i)), K0);
      g(i) = dot(&saved.GAINF((i - 1) * W + (from - K0)), x + from, saved.GLAST(i) - from + 1);
    }
    for (int c = 1; c <= saved.NCORR; ++c) g(saved.CROW(c)) += saved.CVAL(c) * x[saved.CCOL(c)];
}

// SMAT = I - theta dt TMAT for an upper Hessenberg TMAT whose columns below
// K0 hold only the band (no process starts below K0 bins): the rows and
// columns below K0 (block L) are then tridiagonal, and the only entry of the
// rows from K0 on (block H) in a column below K0 is S(K0, K0 - 1). The
// system is solved by blocks: the tridiagonal L factored alone, the H block
// with its first row replaced by that of the Schur complement
//   S(K0, H) - S(K0, K0 - 1) u^T S(L, H),   u = S(L, L)^-T e(K0 - 1),
// and the gains of the H columns into L, S(L, H) = -theta dt T(L, H), applied
// as a product. T(L, H) is kept in single precision with the remainders of
// its entries that single precision does not hold exactly (the gain kernel
// is formed in single precision: in practice only the super-diagonal entry).
// Without such a split (K0 = 1) all rows form the H block.
void factor_hessenberg(int N, double theta_dt, const GainKernelParts* parts) {
  WorkglobalBoltz& w = workglobal_boltz;
  const SquareMatrix& T = w.TMAT;
  SquareMatrix& U = w.LUROWS;
  FArray<double, 1, 1000>& VV = saved.VV;
  int K0 = parts != nullptr ? parts->KGAIN : first_gain_column(T, N);
  if (K0 < 2 || K0 > N) K0 = 1;
  saved.K0 = K0;
  saved.THETA_DT = theta_dt;
  copy_step_rows(K0, N, theta_dt);
  // The largest magnitude of every H row (in four partial maxima: the same
  // maximum, without a branch per entry) and its last non-zero column.
  for (int i = K0; i <= N; ++i) {
    const double* row = &U(0, i);
    double big[4] = {};
    int j = std::max(1, i - 1);
    for (; j + 3 <= N; j += 4)
      for (int l = 0; l < 4; ++l) big[l] = std::max(big[l], std::abs(row[j + l]));
    for (; j <= N; ++j) big[0] = std::max(big[0], std::abs(row[j]));
    VV(i) = std::max(std::max(big[0], big[1]), std::max(big[2], big[3]));
    int last = N;
    while (last > i && row[last] == 0.0) --last;
    saved.HLAST(i) = last;
  }
  // The L rows: their band (into LBAND), and T(L, H) column by column.
  const int W = N - K0 + 1;
  saved.NCORR = 0;
  for (int i = 1; i < K0; ++i) {
    double* row = BandRows().row(i) - BandRows::origin(i);
    double big = 0.0;
    // Column i + 2 (zero) as well: an interchange moves it. Columns outside
    // the block hold zeros.
    for (int j = i - 1; j <= i + 2; ++j) row[j] = 0.0;
    // band[3 (j - i) + 2] is T(i, j) (OBAND).
    const double* band = saved.OPERATOR_BAND ? &saved.OBAND(4 * i) : nullptr;
    for (int j = std::max(1, i - 1); j <= std::min(i + 2, K0 - 1); ++j) {
      const double t = band != nullptr ? band[3 * (j - i) + 2] : T(i, j);
      row[j] = (i == j ? 1.0 : 0.0) - theta_dt * t;
      big = std::max(big, std::abs(row[j]));
    }
    VV(i) = big;
    saved.HLAST(i) = i + 1 < K0 && row[i + 1] != 0.0 ? i + 1 : i;
    saved.GFIRST(i) = 0;
    saved.GLAST(i) = 0;
    saved.GMAX(i) = 0.0;
  }
  saved.PARTS = K0 > 1 ? parts : nullptr;
  if (saved.PARTS != nullptr) {
    // The gains two or more bins down are those of the kernel; the row
    // below K0 meets the band in column K0 as well.
    for (int i = 1; i < K0; ++i) saved.GMAX(i) = parts->GROWMAX(i);
    const double t = saved.OPERATOR_BAND ? saved.OBAND(4 * K0 + 1) : T(K0 - 1, K0);
    saved.GMAX(K0 - 1) = std::max(saved.GMAX(K0 - 1), std::abs(t));
    saved.BAND = t - static_cast<double>(w.RGAIN(K0 - 1, K0));
    if (parts->FORMED == 0 || saved.GATHERED != parts->FORMED || saved.GATHERED_K0 != K0 || saved.GATHERED_N != N) {
      gather_gain_parts(*parts, K0, N);
      saved.GATHERED = parts->FORMED;
      saved.GATHERED_K0 = K0;
      saved.GATHERED_N = N;
    }
  }
  for (int j = K0; j <= N && K0 > 1 && saved.PARTS == nullptr; ++j) {
    const double* col = &T(0, j);
    for (int i = 1; i < K0; ++i) {
      const double v = col[i];
      const float hi = static_cast<float>(v);
      saved.GAINF((i - 1) * W + (j - K0)) = hi;
      if (v == 0.0) continue;
      if (saved.GFIRST(i) == 0) saved.GFIRST(i) = j;
      saved.GLAST(i) = j;
      saved.GMAX(i) = std::max(saved.GMAX(i), std::abs(v));
      if (const double lo = v - static_cast<double>(hi); lo != 0.0) {
        const int c = ++saved.NCORR;
        saved.CROW(c) = i;
        saved.CCOL(c) = j;
        saved.CVAL(c) = lo;
      }
    }
  }
  // Implicit scaling: the largest magnitude of every row of SMAT.
  for (int i = 1; i <= N; ++i) {
    if (i < K0) VV(i) = std::max(VV(i), theta_dt * saved.GMAX(i));
    if (VV(i) == 0.0) zero_row_stop(i, N);
    VV(i) = 1.0 / VV(i);
  }
  if (K0 == 1) {
    eliminate_hessenberg(1, N, FullRows());
    pack_u_columns(1, N, 0);
    pair_steps(1, N);
    return;
  }
  eliminate_hessenberg(1, K0 - 1, BandRows());
  // u: S(L, L)^T u = e(K0 - 1). With S(L, L) = E^-1 U (E the interchanges and
  // multipliers of the elimination in order), u = E^T U^-T e(K0 - 1), and
  // U^-T e(K0 - 1) is e(K0 - 1) / U(K0 - 1, K0 - 1).
  FArray<double, 1, ITOTBINSDIMB>& u = saved.USCHUR;
  for (int i = 1; i < K0 - 1; ++i) u(i) = 0.0;
  u(K0 - 1) = 1.0 / (BandRows().row(K0 - 1) - BandRows::origin(K0 - 1))[K0 - 1];
  for (int k = K0 - 2; k >= 1; --k) {
    u(k) -= saved.HL(k) * u(k + 1);
    if (saved.HSWAP(k) != 0) std::swap(u(k), u(k + 1));
  }
  // Row K0 of the Schur complement: S(K0, H) + S(K0, K0 - 1) theta dt u^T T(L, H).
  double* first = &U(0, K0);
  saved.SUB = first[K0 - 1];
  first[K0 - 1] = 0.0;
  GainSums& r = saved.GSUM;
  for (int j = K0; j <= N; ++j) r(j) = 0.0;
  int last = saved.HLAST(K0);
  if (saved.PARTS != nullptr) {
    last = std::max(last, schur_gains_from_parts(K0, N, r));
  } else {
    for (int i = 1; i < K0; ++i) {
      if (u(i) == 0.0 || saved.GLAST(i) < K0) continue;
      const float* g = &saved.GAINF((i - 1) * W);
      for (int j = K0; j <= saved.GLAST(i); ++j) r(j) += u(i) * static_cast<double>(g[j - K0]);
      last = std::max(last, static_cast<int>(saved.GLAST(i)));
    }
    for (int c = 1; c <= saved.NCORR; ++c) r(saved.CCOL(c)) += u(saved.CROW(c)) * saved.CVAL(c);
  }
  const double f = saved.SUB * theta_dt;
  for (int j = K0; j <= last; ++j) first[j] += f * r(j);
  saved.HLAST(K0) = last;
  double big = 0.0;
  for (int j = K0; j <= last; ++j) big = std::max(big, std::abs(first[j]));
  if (big == 0.0) zero_row_stop(K0, N);
  VV(K0) = 1.0 / big;
  eliminate_hessenberg(K0, N, FullRows());
  pack_u_columns(K0, N, 0);
  pair_steps(K0, N);
  pack_u_band(1, K0 - 1);
}

// Solves SMAT x = B with the factors of factor_hessenberg; B is replaced by x.
template <class Width>
[[gnu::always_inline]] inline void solve_hessenberg_with(int N, DistArray& B, DensitySum* density) {
  double* x = &B(0);
  const int K0 = saved.K0;
  // The density's running sum is advanced a bin at a time between the
  // operations of the solve, from a copy kept in registers.
  DensitySum d = density != nullptr ? *density : DensitySum{};
  if (K0 == 1) {
    substitute_hessenberg<Width>(1, N, x, d);
    d.finish();
    if (density != nullptr) *density = d;
    return;
  }
  // x(K0 - 1) of the L rows alone, u^T B(L), enters row K0.
  x[K0] -= saved.SUB * dot(&saved.USCHUR(1), x + 1, K0 - 1);
  substitute_hessenberg<Width>(K0, N, x, d);
  // The gains of the H bins into L, then the L rows.
  GainSums& g = saved.GSUM;
  if (saved.PARTS != nullptr) {
    gain_product_from_parts<Width>(K0, N, x, g);
  } else {
    gain_product_stored(K0, N, x, g);
  }
  for (int i = 1; i < K0; ++i) x[i] += saved.THETA_DT * g(i);
  substitute_band(1, K0 - 1, x, d);
  d.finish();
  if (density != nullptr) *density = d;
}

// The solve in vectors of four lanes, built for the 256-bit vector unit as
// well where the processor has one (the same sums, the same result).
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target_clones("avx2", "default")))
#endif
void solve_hessenberg_narrow(int N, DistArray& B, DensitySum* density) { solve_hessenberg_with<Narrow>(N, B, density); }

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The solve with the 512-bit vector unit: the rows above each group of
// columns of U and the gains' groups eight rows to a register, the same
// operations on every value.
__attribute__((target("avx512f"))) void solve_hessenberg_wide(int N, DistArray& B, DensitySum* density) {
  solve_hessenberg_with<Wide>(N, B, density);
}
bool has_wide_vectors() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f");
}
#endif

// Whether the density's running sum of a step may stop at its negligible
// bins (density_stops_early).
bool density_early_stop_allowed = true;

// Whether solve_hessenberg may use the 512-bit vector unit (tests turn it
// off to check the four-lane build as well).
bool wide_vectors_allowed = true;

void solve_hessenberg(int N, DistArray& B, DensitySum* density) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  static const bool wide = has_wide_vectors();
  if (wide && wide_vectors_allowed) {
    solve_hessenberg_wide(N, B, density);
    return;
  }
#endif
  solve_hessenberg_narrow(N, B, density);
}

// The solve of solve_hessenberg in its plainest order, for tests of the
// grouped kernels: U of the H block column by column from LUROWS (each row
// from its column's first packed row, as the groups take it), the gains into
// the L rows one group of four rows after another and the secondaries bin by
// bin from the top. Every operation on every value is that of
// solve_hessenberg, so the result is the same to the last bit.
void solve_hessenberg_by_columns(int N, DistArray& B) {
  double* x = &B(0);
  const int K0 = saved.K0;
  const SquareMatrix& U = workglobal_boltz.LUROWS;
  DensitySum none{};
  const int lo = K0;
  if (K0 > 1) x[K0] -= saved.SUB * dot(&saved.USCHUR(1), x + 1, K0 - 1);
  forward_band(lo, N, x);
  for (int j = N; j >= lo; --j) {
    const double xj = x[j] * saved.HRINV(j);
    x[j] = xj;
    for (int i = j - 1; i >= saved.CFIRST(j); --i) x[i] -= (saved.HLAST(i) >= j ? U(j, i) : 0.0) * xj;
  }
  if (K0 == 1) return;
  GainSums& g = saved.GSUM;
  if (saved.PARTS != nullptr) {
    const GainKernelParts& parts = *saved.PARTS;
    for (int q = 0; q < saved.NGROUP; ++q)
      for (int r = 0; r < kGainRows && kGainRows * q + 1 + r < K0; ++r) {
        const int p = q / 2, h = q % 2;
        double sum = 0.0;
        for (int e = saved.GBSTART(p); e < saved.GBSTART(p + 1); ++e)
          sum += saved.GBVAL(2 * kGainRows * e + kGainRows * h + r) * x[saved.GBCOL(2 * e + h)];
        g(kGainRows * q + 1 + r) = sum;
      }
    g(K0 - 1) += saved.BAND * x[K0];
    for (int p = 1; p <= parts.NION; ++p) {
      // SCALE(j) x(j) summed per highest secondary bin, columns in order.
      std::vector<double> at(static_cast<std::size_t>(K0), 0.0);
      for (int j = K0; j <= N; ++j) at[static_cast<std::size_t>(saved.LHTOP(j, p))] += parts.SCALE(j, p) * x[j];
      double running = 0.0;
      int i = K0 - 1;
      for (int t = 1; t <= saved.NTOPS(p); ++t) {
        for (; i > saved.TOPS(t, p); --i) g(i) += parts.SHAPE(i, p) * running;
        running += at[static_cast<std::size_t>(saved.TOPS(t, p))];
      }
      for (; i >= 1; --i) g(i) += parts.SHAPE(i, p) * running;
    }
  } else {
    gain_product_stored(K0, N, x, g);
  }
  for (int i = 1; i < K0; ++i) x[i] += saved.THETA_DT * g(i);
  substitute_band(1, K0 - 1, x, none);
}

}  // namespace

bool factorise_time_step(int N, double theta_dt, const GainKernelParts* parts) {
  WorkglobalBoltz& w = workglobal_boltz;
  saved.hessenberg = parts != nullptr ? parts->KUP == 0 : upper_hessenberg(w.TMAT, N);
  if (saved.hessenberg) {
    factor_hessenberg(N, theta_dt, parts);
    return true;
  }
  for (int j = 1; j <= N; ++j)
    for (int i = 1; i <= N; ++i) w.SMAT(i, j) = (i == j ? 1.0 : 0.0) - theta_dt * w.TMAT(i, j);
  ludcmp_boltzcode(w.SMAT, N, saved.INDX, saved.DD);
  transpose_factors(w.SMAT, N, w.LUROWS);
  return false;
}

void solve_time_step(int N, DistArray& B, DensitySum* density) {
  if (saved.hessenberg) {
    solve_hessenberg(N, B, density);
    return;
  }
  if (density != nullptr) density->finish();
  lubksb_boltzcode(workglobal_boltz.LUROWS, N, saved.INDX, B);
}

bool density_stops_early(bool on) {
  const bool before = density_early_stop_allowed;
  density_early_stop_allowed = on;
  return before;
}

bool step_solve_wide_vectors(bool on) {
  const bool before = wide_vectors_allowed;
  wide_vectors_allowed = on;
  return before;
}

void solve_time_step_by_columns(int N, DistArray& B) {
  if (saved.hessenberg) {
    solve_hessenberg_by_columns(N, B);
    return;
  }
  lubksb_boltzcode(workglobal_boltz.LUROWS, N, saved.INDX, B);
}

void ludcmp_boltzcode(SquareMatrix& A, int N, PivotArray& INDX, float& D) {
  FArray<double, 1, 1000>& VV = saved.VV;
  // Last row at which each finished column of L holds a non-zero entry: the
  // updates below skip the entries that are exactly zero.
  static FArray<int, 1, ITOTBINSDIMB> last_nonzero;
  D = 1.0f;
  // Largest magnitude of every row, gathered column by column.
  for (int i = 1; i <= N; ++i) VV(i) = 0.0;
  for (int j = 1; j <= N; ++j)
    for (int i = 1; i <= N; ++i) VV(i) = std::max(VV(i), std::abs(A(i, j)));
  for (int i = 1; i <= N; ++i) {
    const double aamax = VV(i);
    if (aamax == 0.0) zero_row_stop(i, N);
    VV(i) = 1.0 / aamax;
  }
  for (int j = 1; j <= N; ++j) {
    // Column j: the updates of the finished columns, each entry in the order
    // of increasing k (Crout's sums).
    for (int k = 1; k <= j - 1; ++k) {
      const double ukj = A(k, j);
      if (ukj == 0.0) continue;
      const int top = std::min(last_nonzero(k), N);
      for (int i = k + 1; i <= top; ++i) A(i, j) -= A(i, k) * ukj;
    }
    double big = 0.0;
    saved.IMAX = j;
    for (int i = j; i <= N; ++i) {
      const double dum = VV(i) * std::abs(A(i, j));
      if (dum >= big) {
        big = dum;
        saved.IMAX = i;
      }
    }
    const int imax = saved.IMAX;
    if (j != imax) {
      for (int k = 1; k <= N; ++k) std::swap(A(imax, k), A(j, k));
      D = -D;
      VV(imax) = VV(j);
      for (int k = 1; k < j; ++k)
        if (A(imax, k) != 0.0) last_nonzero(k) = std::max(last_nonzero(k), imax);
    }
    INDX(j) = imax;
    if (A(j, j) == 0.0) A(j, j) = 1.0e-20;
    last_nonzero(j) = j;
    if (j < N) {
      const double dum = 1.0 / A(j, j);
      for (int i = j + 1; i <= N; ++i) {
        A(i, j) *= dum;
        if (A(i, j) != 0.0) last_nonzero(j) = i;
      }
    }
  }
}

void transpose_factors(const SquareMatrix& A, int N, SquareMatrix& AT) {
  for (int j = 1; j <= N; ++j)
    for (int i = 1; i <= N; ++i) AT(j, i) = A(i, j);
  // Column 0 of each row (unused by the factors) holds the first column of L
  // with a non-zero entry in that row: the forward substitution starts there.
  for (int i = 1; i <= N; ++i) {
    int first = i;
    for (int j = 1; j < i; ++j)
      if (AT(j, i) != 0.0) {
        first = j;
        break;
      }
    AT(0, i) = first;
  }
}

void lubksb_boltzcode(const SquareMatrix& AT, int N, const PivotArray& INDX, DistArray& B) {
  // Forward substitution, the sums starting at the first non-zero entry of B.
  int ii = 0;
  for (int i = 1; i <= N; ++i) {
    const int ip = INDX(i);
    double sum = B(ip);
    B(ip) = B(i);
    if (ii != 0) {
      const double* row = &AT(0, i);
      // Entries of L before the row's first non-zero one add nothing.
      for (int j = std::max(ii, static_cast<int>(row[0])); j <= i - 1; ++j) sum -= row[j] * B(j);
    } else if (sum != 0.0) {
      ii = i;
    }
    B(i) = sum;
  }
  // Back substitution.
  for (int i = N; i >= 1; --i) {
    const double* row = &AT(0, i);
    double sum = B(i);
    for (int j = i + 1; j <= N; ++j) sum -= row[j] * B(j);
    B(i) = sum / row[i];
  }
}

namespace {

// Clearing of the work arrays of rows and columns in use (BMAT, TMAT and SMAT
// are written whole before they are read, CMAT whenever it is used; the
// border of BMAT apart, when electron-electron collisions use it).
void clear_work_rows(int N) {
  WorkglobalBoltz& w = workglobal_boltz;
  for (int k = 0; k <= std::min(N + 1, ITOTBINSDIMB); ++k) {
    w.EFAC(k) = 0.0;
    w.FLDD(k) = 0.0;
    w.FLDU(k) = 0.0;
    w.PEL(k) = 0.0f;
    w.REL(k) = 0.0f;
    w.RHS(k) = 0.0;
  }
}

// The field heating and the mobility divide by the momentum-transfer
// frequency: every bin needs collisions.
void require_momentum_transfer(int N, const GridArray& E, const BinArray& NUM) {
  for (int k = 1; k <= N; ++k)
    if (!(NUM(k) > 0.0f))
      stop_with_message(Sink::ReportFirst,
                        format_lines("(/,/,5X,A,/,5X,A,1P,E10.3,A,I4,A,/,5X,A)", "***** ERROR *****",
                                     "No momentum-transfer collisions at ", E(k), " eV (bin", k,
                                     ") in the distribution solve:",
                                     "the gas mixture needs an elastic cross section over the whole energy grid."));
}

// The energy grid: bin centres, widths and square roots.
void set_grid(int N, GridArray& E, const BinArray& DENBIN, GridArray& DEL) {
  WorkglobalBoltz& w = workglobal_boltz;
  for (int k = 1; k <= N + 1; ++k) {
    w.EHALF(k) = E(k) + DENBIN(k) / 2.0f;
    DEL(k) = E(k + 1) - E(k);
    w.SQE(k) = std::sqrt(E(k));
    w.SQEH(k) = std::sqrt(w.EHALF(k));
  }
  E(0) = 0.0f;
  DEL(0) = 1.0e-30f;
}

// The field terms of the flux between bins, from the heating FH (under an
// RF field of frequency FREQ_BOLTZ, its effective share).
void field_heating(int N, float FH, int IFREQ_BOLTZ, float FREQ_BOLTZ, const BinArray& NUM, const GridArray& DEL) {
  WorkglobalBoltz& w = workglobal_boltz;
  for (int k = 1; k <= N; ++k) {
    if (IFREQ_BOLTZ == 0) {
      w.EFAC(k) = 1.0;
    } else if (IFREQ_BOLTZ == 1) {
      const float omega = 6.2831855f * FREQ_BOLTZ;
      const float bracket = 2.0f * (1.0f + omega * omega / (NUM(k) * NUM(k)));
      w.EFAC(k) = 1.0 / static_cast<double>(bracket);
    }
  }
  for (int k = 1; k <= N; ++k) {
    const double DE = w.EFAC(k) * FH * w.EHALF(k) / NUM(k);
    w.FLDD(k) = DE * (1.0 / (2.0 * w.EHALF(k)) + 1.0 / DEL(k));
    if (k <= N - 1) w.FLDU(k) = -DE / DEL(k);
  }
}

// Elastic energy exchange with the gas at temperature kT (central
// differences).
void elastic_exchange(int N, float kT, const BinArray& QEL, const BinArray& DENBIN) {
  WorkglobalBoltz& w = workglobal_boltz;
  for (int k = 1; k <= N; ++k) {
    w.PEL(k) = QEL(k) * (kT / 2.0f - w.EHALF(k));
    w.REL(k) = -2.0f * kT * QEL(k) * w.EHALF(k) / (DENBIN(k) + DENBIN(k + 1));
  }
  for (int k = 1; k <= N; ++k) {
    w.ELLOW(k) = (w.PEL(k - 1) / 2.0f - w.REL(k - 1)) / DENBIN(k);
    if (k < N || N == 1) {
      w.ELDIA(k) = ((w.PEL(k - 1) - w.PEL(k)) / 2.0f + w.REL(k - 1) + w.REL(k)) / DENBIN(k);
      w.ELUPP(k) = -(w.PEL(k) / 2.0f + w.REL(k)) / DENBIN(k);
    } else {
      w.ELDIA(k) = (w.PEL(k - 1) / 2.0f + w.REL(k - 1)) / DENBIN(k);
      w.ELUPP(k) = 0.0f;
    }
  }
}

// The operator, column by column: the gain kernel and the band of
// transport and losses added to it, as TMAT (and BMAT when `keep_band`), or
// only the band (OBAND) when `read_in_part`.
void form_operator(int N, const BinArray& DENBIN, const BinArray& NUINEL, bool read_in_part, bool keep_band) {
  WorkglobalBoltz& w = workglobal_boltz;
  for (int j = 1; j <= N; ++j) {
    const float* g = &w.RGAIN(1, j);  // g[i - 1]: bin i
    const double diag =
        static_cast<double>(w.ELDIA(j)) + (w.FLDU(j - 1) - w.FLDD(j)) / DENBIN(j) - NUINEL(j) + g[j - 1];
    const double below = j < N ? static_cast<double>(w.ELLOW(j + 1)) + w.FLDD(j) / DENBIN(j + 1) + g[j] : 0.0;
    const double above = j > 1 ? static_cast<double>(w.ELUPP(j - 1)) - w.FLDU(j - 1) / DENBIN(j - 1) + g[j - 2] : 0.0;
    if (read_in_part) {
      double* b = &saved.OBAND(4 * j);
      b[0] = j > 2 ? static_cast<double>(g[j - 3]) : 0.0;
      b[1] = above;
      b[2] = diag;
      b[3] = below;
      continue;
    }
    double* t = &w.TMAT(0, j);
    for (int i = 1; i <= N; ++i) t[i] = g[i - 1];
    t[j] = diag;
    if (j < N) t[j + 1] = below;
    if (j > 1) t[j - 1] = above;
    if (keep_band) std::copy(t + 1, t + N + 1, &w.BMAT(1, j));
  }
}

// The Maxwellian of temperature T0 that starts the solve, scaled to the
// electron density XNE (raised to 1e-9 of the gas where it is below);
// electron-electron collisions are off below that fraction. Returns the
// density the steps keep F scaled to.
double initial_distribution(int N, const GridArray& E, const BinArray& DENBIN, DistArray& F, float T0, float& XNE,
                            float XNGAS, int IEE_BOLTZ) {
  double S = 0.0;
  for (int k = 1; k <= N; ++k) {
    F(k) = std::exp(static_cast<double>(-E(k) / T0)) * std::sqrt(E(k));
    S += F(k) * DENBIN(k);
  }
  quenorworki.IEE_SOLVE = XNE / XNGAS < 1.0e-9f ? 0 : IEE_BOLTZ;
  XNE = std::max(XNE, 1.0e-9f * XNGAS);
  const double ne0 = XNE;
  for (int k = 1; k <= N; ++k) F(k) = ne0 * F(k) / S;
  return ne0;
}

// The weighted implicit steps of one case and the length of the step in use:
// the requested DTAA, or shorter where the swarm grows too fast over it
// (kGrowthLimit) or a step leaves a distribution that is not positive.
class TimeSteps {
 public:
  TimeSteps(int N, int ICASE, float en, float theta, float dt, int IUPDATBOLTZ, const GridArray& E,
            const BinArray& DENBIN, DistArray& F, float& XNE, double ne0, const GainKernelParts* parts,
            std::vector<double>& diagonal)
      : N(N), ICASE(ICASE), IEE(quenorworki.IEE_SOLVE), case_en(en), theta(theta), dt(dt), IUPDATBOLTZ(IUPDATBOLTZ), E(E),
        DENBIN(DENBIN), F(F), XNE(XNE), ne0(ne0), parts(parts), diagonal(diagonal) {}

  // The first factorisation.
  void factorise() { factorise_time_step(N, theta_dt, parts); }

  // Steps until F changes by no more than the tolerance over a step, or the
  // step budget is spent; TEDF the time integrated, IUP the steps taken,
  // DELTAF the last relative change.
  void run(float& TEDF, int& IUP, float& DELTAF) {
    // A fully implicit step without electron-electron collisions solves for
    // F itself: (1 + 0 x diagonal) F is F while the diagonal is finite.
    rhs_is_f = explicit_dt == 0.0 && IEE != 1 &&
               std::all_of(diagonal.begin() + 1, diagonal.end(), [](double d) { return std::isfinite(d); });
    start.assign(static_cast<std::size_t>(N) + 1, 0.0);
    while (true) {
      // The electron density of F. A step that solves for F itself forms it
      // along the solve and scales the solution instead of F (the step is
      // linear in F): its running sum, a long chain of roundings, then runs
      // beside the chains of the solve.
      DensitySum density{&F(1), &DENBIN(1), N};
      float NE = 0.0f, ES = 0.0f;
      const double nu_ion = start_of_step(density, NE, ES);

      // The growth over the coming step must be small.
      growth = step * nu_ion;
      if (growth >= kGrowthLimit) {
        shorten(0.25 * kGrowthLimit / growth, IUP);
        continue;
      }
      if (IEE == 1) electron_electron_update(NE, ES);
      solve_step(density, NE);
      if (!accept_step(NE, IUP)) continue;
      TEDF += static_cast<float>(step);

      const float DMAX = relative_change();
      DELTAF = DMAX;
      // Converged, unless the growth over the last step was not small: the
      // next step then shortens and goes on.
      if (DMAX <= tolerance && step * ionisation_frequency(N, DENBIN, F) < kGrowthLimit) break;
      // (A step that solves for F itself writes FOLD with its copy of F.)
      WorkglobalBoltz& w = workglobal_boltz;
      if (!rhs_is_f)
        for (int k = 1; k <= N; ++k) w.FOLD(k) = F(k);
      IUP += 1;
      if (IUP > budget) {
        if (rhs_is_f)
          for (int k = 1; k <= N; ++k) w.FOLD(k) = F(k);
        not_converged_warning(ICASE, case_en);
        break;
      }
    }
    if (shortenings > 0) step_shortened_note(ICASE, case_en, dt, step);
  }

 private:
  // The convergence test bounds the change per step: a shortened step keeps
  // the bound per unit of time, and its step budget the integration time,
  // up to kStepBudgetGrowth times the steps.
  void shorten(double factor, int IUP) {
    if (++shortenings > kMaxShortenings) step_too_long_stop(ICASE, case_en, step, growth);
    step *= factor;
    theta_dt = static_cast<double>(theta) * step;
    explicit_dt = (1.0 - static_cast<double>(theta)) * step;
    tolerance = static_cast<float>(kConverged * (step / dt));
    const double remaining = static_cast<double>(budget - IUP) / factor;
    budget = std::min(static_cast<long>(IUP) + static_cast<long>(std::ceil(remaining)), kStepBudgetGrowth * IUPDATBOLTZ);
    if (IEE != 1) factorise_time_step(N, theta_dt, parts);  // with IEE = 1 every step factorises
  }

  // The electron density NE of F (with electron-electron collisions its
  // energy sum ES) and the ionisation frequency of F; F scaled to the
  // density, or, where the step solves for F itself, copied to the right
  // side with the density formed along the solve.
  double start_of_step(DensitySum& density, float& NE, float& ES) {
    WorkglobalBoltz& w = workglobal_boltz;
    if (rhs_is_f) {
      // FOLD, the distribution of the last accepted step, written here:
      // F is that distribution until the step's solution replaces it.
      // (F was scaled to ne0 by the step before, the growth of one step
      // aside: half of 2^-27 of ne0 stays below 2^-27 of its density.)
      return copy_to_rhs(N, DENBIN, F, w.RHS, w.FOLD, density_early_stop_allowed ? ne0 * 0x1p-28 : 0.0, density);
    }
    density.finish();
    NE = density.sum;
    XNE = NE;
    // The energy sum (single precision as the density's), read with
    // electron-electron collisions only.
    if (IEE == 1)
      for (int k = 1; k <= N; ++k) add_single(ES, static_cast<double>(E(k)) * F(k) * DENBIN(k));
    // F scaled to the electron density, and its ionisation frequency.
    return ionisation_frequency_of(N, DENBIN, [&](int k) { return F(k) = ne0 * F(k) / NE; });
  }

  // The operator with the electron-electron part of the present F, factorised.
  void electron_electron_update(float NE, float ES) {
    WorkglobalBoltz& w = workglobal_boltz;
    const float EBAR = ES / NE;
    const float TE = 0.6666667f * EBAR;
    electron_electron_operator(N, DENBIN, F, NE, EBAR, TE, Tprev);
    for (int j = 1; j <= N; ++j)
      for (int i = 1; i <= N; ++i) w.TMAT(i, j) = w.BMAT(i, j) + w.CMAT(i, j);
    for (int k = 1; k <= N; ++k) diagonal[static_cast<std::size_t>(k)] = w.TMAT(k, k);
    factorise_time_step(N, theta_dt, parts);
  }

  // The right side of the step (F kept in `start`), and the solve into RHS.
  void solve_step(DensitySum& density, float& NE) {
    WorkglobalBoltz& w = workglobal_boltz;
    for (int i = 1; i <= N && !rhs_is_f; ++i) {
      w.RHS(i) = (1.0 + explicit_dt * diagonal[static_cast<std::size_t>(i)]) * F(i);
      start[static_cast<std::size_t>(i)] = F(i);
    }
    if (explicit_dt != 0.0) {
      for (int j = 1; j <= N; ++j)
        for (int i = 1; i <= N; ++i)
          if (i != j) w.RHS(i) += explicit_dt * w.TMAT(i, j) * F(j);
    }
    solve_time_step(N, w.RHS, rhs_is_f ? &density : nullptr);
    if (rhs_is_f) {
      NE = density.sum;
      XNE = NE;
    }
  }

  // The new distribution into F (scaled to the electron density where F was
  // not), negative rounding as 0. A refused step restores F and shortens.
  bool accept_step(float NE, int IUP) {
    WorkglobalBoltz& w = workglobal_boltz;
    const ClippedStep clipped = clip_step(N, &w.RHS(1), &F(1), rhs_is_f, ne0, NE);
    fmax = clipped.fmax;
    // A fully implicit step below the growth time maps a positive
    // distribution on a positive one: a negative value beyond rounding, or
    // no electron left, shows the step too long for the growing mode.
    if (!clipped.finite || !(clipped.fmax > 0.0) ||
        (theta >= 1.0f && IEE != 1 && clipped.fmin < -1.0e-8 * clipped.fmax)) {
      // Where the step solved for F itself F was not scaled: it is FOLD,
      // the distribution of the last accepted step.
      for (int k = 1; k <= N; ++k) F(k) = rhs_is_f ? w.FOLD(k) : start[static_cast<std::size_t>(k)];
      shorten(0.25, IUP);
      return false;
    }
    return true;
  }

  // The largest relative change of a bin over the step (bins above 1e-10 of
  // the peak; the scan stops once it exceeds the tolerance).
  float relative_change() const {
    const WorkglobalBoltz& w = workglobal_boltz;
    float DMAX = 0.0f;
    for (int k = 2; k <= N; ++k) {
      if (F(k) <= fmax / 1.0e10) continue;
      const float r = static_cast<float>(std::abs((w.FOLD(k) - F(k)) / ((w.FOLD(k) + F(k)) * 0.5 + 1.0e-30)));
      DMAX = std::max(DMAX, r);
      if (DMAX > tolerance) break;
    }
    return DMAX;
  }

  const int N, ICASE, IEE;
  const float case_en, theta, dt;  // case_en: the case's E/N
  const int IUPDATBOLTZ;
  const GridArray& E;
  const BinArray& DENBIN;
  DistArray& F;
  float& XNE;
  const double ne0;
  const GainKernelParts* const parts;
  std::vector<double>& diagonal;

  double step = dt;
  double theta_dt = static_cast<double>(theta) * step;
  double explicit_dt = (1.0 - static_cast<double>(theta)) * step;
  float tolerance = kConverged;
  long budget = IUPDATBOLTZ;
  int shortenings = 0;
  double growth = 0.0;
  bool rhs_is_f = false;
  float Tprev = 1.0e30f;
  double fmax = 0.0;
  std::vector<double> start;
};

// Sets the operator's band apart for the solve while it is formed in part.
struct OperatorBand {
  explicit OperatorBand(bool on) { saved.OPERATOR_BAND = on; }
  ~OperatorBand() { saved.OPERATOR_BAND = false; }
  OperatorBand(const OperatorBand&) = delete;
  OperatorBand& operator=(const OperatorBand&) = delete;
};

}  // namespace

void eedf_boltzcode(float& TEDF, int& IUP, int ICASE, int NBIN, int IEE_BOLTZ, float& XNE, float XNGAS,
                    float TGASEV, float AIMPL, int IUPDATBOLTZ, const CaseArray& ENBOLTZ, const CaseArray& TE0BOLTZ,
                    const CaseArray& DTAA, GridArray& ENBIN, const BinArray& DENBIN, DistArray& FBOLTZ,
                    const BinArray& QEL, const BinArray& NUM, const BinArray& NUINEL, GridArray& DEL, float& DELTAF,
                    int IFREQ_BOLTZ, float FREQ_BOLTZ) {
  WorkglobalBoltz& w = workglobal_boltz;
  const int N = NBIN;
  GridArray& E = ENBIN;
  DistArray& F = FBOLTZ;
  const float theta = AIMPL;
  const float dt = DTAA(ICASE);
  const float kT = TGASEV;

  clear_work_rows(N);
  require_momentum_transfer(N, E, NUM);

  set_grid(N, E, DENBIN, DEL);

  // Initial distribution: a Maxwellian of the case temperature scaled to
  // the electron density.
  const double ne0 = initial_distribution(N, E, DENBIN, F, TE0BOLTZ(ICASE), XNE, XNGAS, IEE_BOLTZ);
  const std::int32_t IEE = quenorworki.IEE_SOLVE;

  // Electron-electron tables. BMAT, kept only for them, is cleared only
  // then: its border alone touches a page of memory per column.
  if (IEE == 1) {
    clear_border(w.BMAT, N);
    electron_electron_tables(N, E, DENBIN, DEL);
  }

  // Field heating: FH = (2/3)(e/m) E^2.
  const float en = XNGAS * ENBOLTZ(ICASE);
  const float FH = 1.170875e15f * (en * en);
  field_heating(N, FH, IFREQ_BOLTZ, FREQ_BOLTZ, NUM, DEL);

  elastic_exchange(N, kT, QEL, DENBIN);

  // The operator: transport, losses and the gain kernel.
  // Column by column: the gain kernel, the band added to it. BMAT, the part
  // that electron-electron collisions do not change, is kept only when they
  // are on (TMAT is then formed anew every step).
  // The gains into the rows below the lowest threshold are applied from the
  // parts of the kernel when they describe it (at the first factorisation).
  // Fully implicit steps of such an operator without superelastic gains then
  // read of it only the band with the second super-diagonal, and the rows
  // from the threshold on up to the first sub-diagonal: the band is formed
  // (OBAND), the rest is RGAIN's, and TMAT is not formed (a column of it is a
  // page of memory).
  const GainKernelParts* parts = gain_kernel_parts.NBINS == N ? &gain_kernel_parts : nullptr;
  const bool read_in_part = parts != nullptr && parts->KUP == 0 && parts->KGAIN >= 2 && parts->KGAIN <= N &&
                            theta == 1.0f && IEE != 1;
  const OperatorBand operator_band(read_in_part);
  form_operator(N, DENBIN, NUINEL, read_in_part, IEE == 1);
  // The diagonal of the operator, read by every step.
  std::vector<double> diagonal(static_cast<std::size_t>(N) + 1);
  for (int k = 1; k <= N; ++k) diagonal[static_cast<std::size_t>(k)] = read_in_part ? saved.OBAND(4 * k + 2) : w.TMAT(k, k);

  TimeSteps steps(N, ICASE, ENBOLTZ(ICASE), theta, dt, IUPDATBOLTZ, E, DENBIN, F, XNE, ne0, parts, diagonal);
  steps.factorise();
  TEDF = 0.0f;
  IUP = 1;
  for (int k = 1; k <= N; ++k) w.FOLD(k) = F(k);

  if (IUPDATBOLTZ < 1)
    not_converged_warning(ICASE, ENBOLTZ(ICASE));
  else
    steps.run(TEDF, IUP, DELTAF);

  // Transport coefficients of the final distribution.
  transport_boltz();
}

}  // namespace duvo
