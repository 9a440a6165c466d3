// The two-term Boltzmann solver: process set-up of a case, the distribution
// solve, transport coefficients and rates from the distribution, the rate
// table in memory and in the file boltz.rates.
//
// The routines work on the blocks of workquenor.h and workvok.h; the
// distribution solve and the LU routines take their arrays as arguments so
// that they can be driven alone.
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "jexa.h"
#include "workquenor.h"

namespace duvo {

using GridArray = FArray<float, 0, ITOTBINSDIMB>;   // per bin, entry 0 included
using BinArray = FArray<float, 1, ITOTBINSDIMB>;    // per bin
using CaseArray = FArray<float, 1, IENBOLTZDIM>;    // per case
using DistArray = FArray<double, 0, ITOTBINSDIMB>;  // distribution
using SquareMatrix = FArray<double, 0, ITOTBINSDIMB, 0, ITOTBINSDIMB>;
using PivotArray = FArray<std::int32_t, 1, ITOTBINSDIMB>;

// --- Process set-up (region averages, grid, processes, collision sums) ---

// Region averages: species densities weighted by the electron density over
// the plasma cells of region IREG, fractions, gas and electron density, gas
// temperature, and the plasma parameters of the cross sections.
void valint_boltzcode(int IREG);
// Energy grid, bins used, process list with cross sections, collision sums
// and gain kernel of the current case ICASE.
void crossx_boltzcode();
// While on, crossx_boltzcode keeps the processes it set up (they depend on
// the region's gas and the bins used, not on the field) and a later case with
// the same bins reuses them. Turning it on or off forgets what was kept.
void keep_case_processes(bool on);
// Where the gains of RGAIN (rows and columns 1..N) lie, into KGAIN, KUP and
// GROWMAX of gain_kernel_parts (its entries read as well): the split of the
// step solve and its row scaling.
void locate_gains(int N);
// The momentum-transfer floor of every species with an elastic process.
void correct_boltzcode();
// From the process tables (thresholds, kinds, target densities DENMAX and
// cross sections XSEC on the bins of the case): the elastic, momentum-transfer,
// ionisation and non-elastic frequencies of every bin and the gain kernel.
void collision_sums_boltzcode();
// The normalised distribution FEEDF and the mean energy EBARBOLTZ.
void normal_boltzcode();
// Clears the solver's slice of the shared work block.
void zeroglobal_boltzcode();
// No effect.
void source_boltzcode();

// Global number of the bin that holds energy X >= 0 (searches the ranges of
// the grid in order).
int boltz_bin_of(float X);

// --- Distribution solve ---

// Steady two-term distribution of case ICASE by implicit time integration to
// the dominant mode, rescaled to the electron density after every step;
// ends with transport_boltz. RGAIN is read from the solver's work slice, and
// its parts (gain_kernel_parts) when they were formed for NBIN bins.
void eedf_boltzcode(float& TEDF, int& IUP, int ICASE, int NBIN, int IEE_BOLTZ, float& XNE, float XNGAS,
                    float TGASEV, float AIMPL, int IUPDATBOLTZ, const CaseArray& ENBOLTZ, const CaseArray& TE0BOLTZ,
                    const CaseArray& DTAA, GridArray& ENBIN, const BinArray& DENBIN, DistArray& FBOLTZ,
                    const BinArray& QEL, const BinArray& NUM, const BinArray& NUINEL, GridArray& DEL, float& DELTAF,
                    int IFREQ_BOLTZ, float FREQ_BOLTZ);

// Factors the matrix of one implicit step, SMAT = I - theta_dt TMAT (TMAT
// of the solver's work slice, rows and columns 1..N). Without entries below
// the first sub-diagonal (no superelastic collisions) the factors come from
// an elimination between neighbouring rows whose work is the non-zeros of
// the factors (returns true); otherwise from ludcmp_boltzcode (false).
// With `parts` (the gain kernel RGAIN by its parts, TMAT being its band plus
// RGAIN) the gains into the rows below the lowest threshold are taken from
// the parts: work by the kernel's structure instead of its stored entries.
bool factorise_time_step(int N, double theta_dt, const GainKernelParts* parts = nullptr);
// The electron density of a distribution f (bins 1..N, f[0] is bin 1): the
// sum of f DENBIN, a running sum kept in single precision, each term formed
// and added in double, bin by bin from bin 1. `next` adds one bin (none once
// all are in), `finish` the rest: the sum can be advanced between the
// operations of other work (its chain of roundings is long) and comes out
// the same.
//
// A term of at most 2^-27 of a positive normal sum is below an eighth of the
// sum's last place: adding it, or any number of such terms one after
// another, leaves the sum as it is. `negligible_from` records that the terms
// of the bins from `top` on are each at most `bound` in magnitude; the sum
// then stops at `top` unless, once there, `bound` is more than 2^-27 of it
// (it goes on to the last bin then). Either way the sum is that of every bin.
struct DensitySum {
  const double* f = nullptr;
  const float* den = nullptr;
  int n = 0;
  int k = 0;  // bins added
  float sum = 0.0f;
  int all = 0;         // the bins of the distribution when n stops short of them
  double bound = 0.0;  // the largest magnitude of the terms of bins n..all - 1
  [[gnu::always_inline]] inline void next() {
    if (k >= n) return;
    sum = static_cast<float>(static_cast<double>(sum) + f[k] * static_cast<double>(den[k]));
    ++k;
  }
  void negligible_from(int top, double largest) {
    if (top >= n) return;
    all = n;
    n = top;
    bound = largest;
  }
  void finish() {
    while (k < n) next();
    if (all > n) {
      if (!(sum >= 0x1p-126f && bound <= static_cast<double>(sum) * 0x1p-27)) {
        n = all;
        while (k < n) next();
      }
      k = n = all;
    }
  }
};

// Solves SMAT x = B with the factors of the last factorise_time_step; B is
// replaced by x. With `density` (of an array other than B) its bins are
// added along the solve, and all of them by its end.
void solve_time_step(int N, DistArray& B, DensitySum* density = nullptr);

// While on (the default), solve_time_step uses the 512-bit vector unit where
// the processor has one: eight rows to a register instead of two registers
// of four, the same operations on every value, the same result. Off, it
// does not (for tests of both). Returns the setting before.
bool step_solve_wide_vectors(bool on);

// While on (the default), the steps of eedf_boltzcode that carry the
// density's running sum along the solve stop it at the bins whose terms
// cannot change it (DensitySum::negligible_from). Off, every bin is added
// (for tests: the same sums). Returns the setting before.
bool density_stops_early(bool on);

// The solve of solve_time_step in its plainest order (U column by column,
// the gains into the rows below the lowest threshold row by row), every
// operation on every value the same: the same result to the last bit. For
// tests of the grouped kernels of solve_time_step.
void solve_time_step_by_columns(int N, DistArray& B);

// LU factorisation in place of rows and columns 1..N of A (Crout's method with
// implicit partial pivoting): INDX receives the pivot rows, D the parity of
// the interchanges. An all-zero row stops the run ("SINGULAR MATRIX"); a
// zero pivot is replaced by 1e-20.
void ludcmp_boltzcode(SquareMatrix& A, int N, PivotArray& INDX, float& D);
// The factors of A copied row by row: AT(j, i) = A(i, j) for i, j = 1..N;
// AT(0, i) holds the first column of row i of L that is not zero.
void transpose_factors(const SquareMatrix& A, int N, SquareMatrix& AT);
// Solves A x = B with the factors of ludcmp_boltzcode given row by row (AT
// from transpose_factors) and its pivot record; B is replaced by x.
void lubksb_boltzcode(const SquareMatrix& AT, int N, const PivotArray& INDX, DistArray& B);

// --- Results of a case ---

// Electron density and transport coefficients of the distribution FBOLTZ.
void transport_boltz();
// Rates, reverse rates and power shares of every process from FEEDF, and the
// column of case ICASE in region IREG of RATETAB.
void crtsub_boltzcode(int IREG);
// The Maxwellian of the case temperature in place of the solve, with its
// transport coefficients.
void maxwellian(int ICASE, int NBIN, float& XNE, float XNGAS, const CaseArray& TE0BOLTZ, GridArray& ENBIN,
                const BinArray& DENBIN, DistArray& FBOLTZ, GridArray& DEL);

// --- Rate table ---

// MODE 1 writes boltz.rates on unit 10 (opened by the caller); MODE 2 builds
// the lookup form in memory; other values do nothing.
void maketable_boltzcode(int MODE);
// Reads boltz.rates into the lookup form.
void rdaray_boltz();

// --- The driver ---
void boltzcode(DensityCopyArray& DENS);

}  // namespace duvo
