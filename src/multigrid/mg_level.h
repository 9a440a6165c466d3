// Internal helpers of the multigrid library: indexing of a level array and
// the point residuals shared by the smoothers, residual passes and tracing.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "common/farray.h"
#include "work_mg.h"

namespace duvo {
extern int mg_parallel_min_points;
}

namespace duvo {

// A level array (1-nb:nx+nb, 1-nb:ny+nb, 1:nvar), first index fastest.
struct MgLevel {
  double* p;
  int nx, ny, nb, nvar;
  std::ptrdiff_t ld, plane;

  MgLevel(double* base, int nx_, int ny_)
      : p(base), nx(nx_), ny(ny_), nb(work_mgi.nb), nvar(work_mgi.nvar), ld(nx_ + 2 * work_mgi.nb),
        plane(static_cast<std::ptrdiff_t>(nx_ + 2 * work_mgi.nb) * (ny_ + 2 * work_mgi.nb)) {}

  [[gnu::always_inline]] double& operator()(int i, int j, int v) const noexcept {
    DUVO_CHECK_INDEX(1, i, 1 - nb, nx + nb);
    DUVO_CHECK_INDEX(2, j, 1 - nb, ny + nb);
    DUVO_CHECK_INDEX(3, v, 1, nvar);
    return p[(v - 1) * plane + (j - 1 + nb) * ld + (i - 1 + nb)];
  }
  // First word of variable v (the point (1-nb, 1-nb)).
  double* var(int v) const noexcept { return p + (v - 1) * plane; }
};

// The current level (sizes nx, ny of work_mgi) at the given address.
inline MgLevel current_level(double* level) { return MgLevel(level, work_mgi.nx, work_mgi.ny); }
inline MgLevel current_level(const double* level) {
  return MgLevel(const_cast<double*>(level), work_mgi.nx, work_mgi.ny);
}

// Residual of the normalised 5-point equation at (i, j), without Sten:
// S - w*PHI + VFxR*PHI(i-1,j) + VFxL*PHI(i+1,j) + VFyR*PHI(i,j-1) + VFyL*PHI(i,j+1).
[[gnu::always_inline]] inline double residual5(const MgLevel& a, int i, int j, double w) {
  return a(i, j, MG_S) - w * a(i, j, MG_PHI) + a(i, j, MG_VFXR) * a(i - 1, j, MG_PHI) +
         a(i, j, MG_VFXL) * a(i + 1, j, MG_PHI) + a(i, j, MG_VFYR) * a(i, j - 1, MG_PHI) +
         a(i, j, MG_VFYL) * a(i, j + 1, MG_PHI);
}

// The 9-point residual: the 5-point one plus the four corner couplings.
[[gnu::always_inline]] inline double residual9(const MgLevel& a, int i, int j, double w) {
  return residual5(a, i, j, w) + a(i, j, MG_VFXPYP) * a(i + 1, j + 1, MG_PHI) +
         a(i, j, MG_FVXPYM) * a(i + 1, j - 1, MG_PHI) + a(i, j, MG_FVXMYP) * a(i - 1, j + 1, MG_PHI) +
         a(i, j, MG_FVXMYM) * a(i - 1, j - 1, MG_PHI);
}

// Residual by the configured stencil.
[[gnu::always_inline]] inline double residual_of(const MgLevel& a, int i, int j, double w) {
  return work_mgi.nstencil == 5 ? residual5(a, i, j, w) : residual9(a, i, j, w);
}

// Whether a loop over this many points is shared among the threads (small
// coarse levels run on the calling thread; the result is the same).
inline bool mg_threaded(long points) { return points >= mg_parallel_min_points; }

// Makes level L current: its SOR factor and its storage and active sizes.
void mg_select_level(int level);

// The sweeps of the smoother chosen by iter_type, without counters or trace.
void mg_run_smoother(double* level, int nsweeps);

// Stops the run unless level L's storage sizes are those of level L-1
// divided exactly by nratio: transfers address the finer level through the
// coarse sizes.
void mg_check_halving(int level);

// Stops the run unless the 5-point stencil is configured (Jacobi smoother).
void mg_require_5pt();

// Writes a fatal error block ("" + lines + "") to the terminal, then the
// report, and stops the run with status 1.
[[noreturn]] void mg_fatal(std::initializer_list<std::string_view> lines);

}  // namespace duvo
