// Ghost cells, residuals, residual norms and relative differences of a level.
#include <cmath>
#include <cstdlib>

#include <omp.h>

#include "multigrid/mg_level.h"
#include "multigrid/multigrid.h"
#include "common/errors.h"

namespace duvo {

namespace {

// One variable of the current level: (1-nb:nx+nb, 1-nb:ny+nb).
struct Plane {
  // The extents are copied from the selected level at construction, so a Plane must be built after
  // mg_select_level and not kept across a change of level.
  double* p;
  int nx, ny, nb;
  std::ptrdiff_t ld;
  explicit Plane(double* f) : p(f), nx(work_mgi.nx), ny(work_mgi.ny), nb(work_mgi.nb), ld(work_mgi.nx + 2 * work_mgi.nb) {}
  double& operator()(int i, int j) const noexcept {
    DUVO_CHECK_INDEX(1, i, 1 - nb, nx + nb);
    DUVO_CHECK_INDEX(2, j, 1 - nb, ny + nb);
    // Shifts both indices so that the lowest ghost cell is element 0: with nb = 1 and nx = 4 a row
    // holds 6 values, and point (1,1) is element 7.
    return p[(j - 1 + nb) * ld + (i - 1 + nb)];
  }
};

// The ten steps of the boundary update, limited to rows j1..j2 for the x sides
// and to the y sides whose edge row lies in the range.
void boundaries(double* field, int v, int j1, int j2) {
  const auto& g = work_mgi;
  const Plane a(field);
  const int nx = g.nx, ny = g.ny, nb = g.nb;
  // When threads share the rows in bands, just the band holding row 1 or row ny fills that side's
  // ghost rows, so no ghost row is written twice.
  const bool low_y = j1 == 1, high_y = j2 == ny;
  const int t1 = g.ibtype(1, v), t2 = g.ibtype(2, v), t3 = g.ibtype(3, v), t4 = g.ibtype(4, v);
  if (t1 == 0)
    for (int j = j1; j <= j2; ++j)
      for (int k = 0; k < nb; ++k) {
        // Type 0 is periodic, and side 1 or side 3 decides it for both sides of its direction.
        // With nx = 8 and nb = 2, columns 0 and -1 take 8 and 7, and columns 9 and 10 take 1 and
        // 2.
        a(-k, j) = a(nx - k, j);
        a(nx + 1 + k, j) = a(1 + k, j);
      }
  if (t3 == 0) {
    if (low_y)
      for (int k = 0; k < nb; ++k)
        for (int i = 1; i <= nx; ++i) a(i, -k) = a(i, ny - k);
    if (high_y)
      for (int k = 0; k < nb; ++k)
        for (int i = 1; i <= nx; ++i) a(i, ny + 1 + k) = a(i, 1 + k);
  }
  // Type 1 mirrors the interior about the edge (0 takes 1, -1 takes 2), which gives a zero
  // difference across the boundary.
  if (t1 == 1)
    for (int j = j1; j <= j2; ++j)
      for (int k = 0; k < nb; ++k) a(-k, j) = a(1 + k, j);
  if (t2 == 1)
    for (int j = j1; j <= j2; ++j)
      for (int k = 0; k < nb; ++k) a(nx + 1 + k, j) = a(nx - k, j);
  if (t3 == 1 && low_y)
    for (int k = 0; k < nb; ++k)
      for (int i = 1; i <= nx; ++i) a(i, -k) = a(i, 1 + k);
  if (t4 == 1 && high_y)
    for (int k = 0; k < nb; ++k)
      for (int i = 1; i <= nx; ++i) a(i, ny + 1 + k) = a(i, ny - k);
  // Type 2 holds the ghost cells at the side's fixed value in bval; sides 1 and 2 are low and high
  // x, 3 and 4 low and high y.
  if (t1 == 2)
    for (int j = j1; j <= j2; ++j)
      for (int i = 1 - nb; i <= 0; ++i) a(i, j) = work_mgr8.bval(1);
  if (t2 == 2)
    for (int j = j1; j <= j2; ++j)
      for (int i = nx + 1; i <= nx + nb; ++i) a(i, j) = work_mgr8.bval(2);
  if (t3 == 2 && low_y)
    for (int j = 1 - nb; j <= 0; ++j)
      for (int i = 1; i <= nx; ++i) a(i, j) = work_mgr8.bval(3);
  if (t4 == 2 && high_y)
    for (int j = ny + 1; j <= ny + nb; ++j)
      for (int i = 1; i <= nx; ++i) a(i, j) = work_mgr8.bval(4);
}

}  // namespace

void mg_require_5pt() {
  if (work_mgi.nstencil != 5)
    mg_fatal({"     ***** ERROR *****", "     The Jacobi smoother needs the 5-point stencil."});
}

void mg_boundaries(double* field, int v) { boundaries(field, v, 1, work_mgi.ny); }

// For callers that split the rows among threads. With periodic y the band at one edge reads rows
// at the other edge, so those rows must not be changing during the call.
void mg_boundaries_par(double* field, int v, int j1, int j2) { boundaries(field, v, j1, j2); }

// Refreshes the ghost cells first, because the edge residuals read them. Multiplying by Sten gives
// held points (Sten 0) a zero residual. The level passed in must be the selected one.
void calc_residual1(double* level) {
  const auto& g = work_mgi;
  const MgLevel a = current_level(level);
  mg_boundaries(a.var(g.ivar_u), g.ivar_u);
  const double w = work_mgr8.omega(0);
  const int nxa = g.nxa, nya = g.nya;
  const bool five = g.nstencil == 5;
#pragma omp parallel for schedule(static) if (mg_threaded(static_cast<long>(nxa) * nya))
  for (int j = 1; j <= nya; ++j)
    for (int i = 1; i <= nxa; ++i)
      a(i, j, MG_ERROR) = a(i, j, MG_STEN) * (five ? residual5(a, i, j, w) : residual9(a, i, j, w));
}

void calc_residual(double* level) {
  const auto& g = work_mgi;
  // The Jacobi pass knows the 5-point stencil only. Inside a parallel region
  // the caller has made this check before the region (no error may leave it).
  if (!omp_in_parallel()) mg_require_5pt();
  const MgLevel a = current_level(level);
#pragma omp single
  // One thread fills the ghost cells, and the barrier at the end of the single construct keeps the
  // others from reading them early. Inside a parallel region the whole team must therefore call
  // this method.
  mg_boundaries(a.var(g.ivar_u), g.ivar_u);
  const double w = work_mgr8.omega(0);
  const int nx = g.nx, ny = g.ny;
#pragma omp for schedule(static)
  for (int j = 1; j <= ny; ++j)
    for (int i = 1; i <= nx; ++i) a(i, j, MG_ERROR) = a(i, j, MG_STEN) * residual5(a, i, j, w);
}

void mg_get_residual_max_rms(double* level, double& rmax, double& rrms) {
  const auto& g = work_mgi;
  const MgLevel a = current_level(level);
  mg_boundaries(a.var(g.ivar_u), g.ivar_u);
  const double w = work_mgr8.omega(0);
  double m = 0.0, s = 0.0;
  for (int j = 1; j <= g.nya; ++j)
    for (int i = 1; i <= g.nxa; ++i) {
      const double rho = a(i, j, MG_STEN) * residual_of(a, i, j, w);
      m = std::max(m, rho);
      s += rho * rho;
    }
  rmax = m;
  // The count passes through single precision in the division below, which is exact up to 16777216
  // points.
  const long n = static_cast<long>(g.nxa) * g.nya;
  // An empty active region has no residual.
  rrms = n > 0 ? std::sqrt(s / static_cast<double>(static_cast<float>(n))) : 0.0;
}

// Largest difference relative to the mean of the two values: 1.02 against 0.98 gives 0.04 / 1.0 =
// 0.04. The small constant keeps the division defined when both are zero. An empty range gives 0.
double mg_max_diff(MgConstField a, MgConstField b, int i1, int i2, int j1, int j2) {
  double d = 0.0;
  for (int j = j1; j <= j2; ++j)
    for (int i = i1; i <= i2; ++i) {
      const double q = std::abs(a(i, j) - b(i, j)) / (std::abs(0.5 * (a(i, j) + b(i, j))) + 1.0e-10);
      if (q > d) d = q;
    }
  return d;
}

// Clears interior points only; ghost cells keep their old values until the next boundary update.
void set_to_zero(double* level) {
  const auto& g = work_mgi;
  const MgLevel a = current_level(level);
  for (int j = 1; j <= g.ny; ++j)
    for (int i = 1; i <= g.nx; ++i) a(i, j, g.ivar_u) = 0.0;
}

}  // namespace duvo
