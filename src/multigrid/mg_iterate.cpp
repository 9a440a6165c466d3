// Relaxation sweeps on one level: Jacobi, periodic lexicographic SOR,
// red-black SOR (5-point) and zebra-row SOR (9-point).
//
// Every level stores its equation normalised with the level's SOR factor w as
// diagonal, so one point update PHI += Sten * r (r the point residual) is an
// over-relaxation step with factor w. In the threaded smoothers a half-sweep
// relaxes points (red-black) or rows (zebra) that do not couple to each
// other, each row by one thread, so the result does not depend on the number
// of threads.
#include "multigrid/mg_level.h"
#include "multigrid/multigrid.h"

namespace duvo {

void ln_iterate(double* level) {
  const auto& g = work_mgi;
  calc_residual(level);
  const MgLevel a = current_level(level);
  const int nx = g.nx, ny = g.ny;
#pragma omp for schedule(static)
  for (int j = 1; j <= ny; ++j)
    for (int i = 1; i <= nx; ++i) a(i, j, MG_PHI) += a(i, j, MG_ERROR);
#pragma omp single
  ++work_mgi.iter;
}

void sor_iterate(double* level) {
  const auto& g = work_mgi;
  if (g.itrace >= 4) mg_trace(level);
  const MgLevel a = current_level(level);
  const double w = work_mgr8.omega(0);
  const int nx = g.nx, ny = g.ny;
  for (int j = 1; j <= ny; ++j) {
    const int jm = j == 1 ? ny : j - 1;
    const int jp = j == ny ? 1 : j + 1;
    for (int i = 1; i <= nx; ++i) {
      const int im = i == 1 ? nx : i - 1;
      const int ip = i == nx ? 1 : i + 1;
      const double r = a(i, j, MG_S) - w * a(i, j, MG_PHI) + a(i, j, MG_VFYR) * a(i, jm, MG_PHI) +
                       a(i, j, MG_VFYL) * a(i, jp, MG_PHI) + a(i, j, MG_VFXR) * a(im, j, MG_PHI) +
                       a(i, j, MG_VFXL) * a(ip, j, MG_PHI);
      a(i, j, MG_PHI) = a(i, j, MG_PHI) + a(i, j, MG_STEN) * r;
    }
  }
  ++work_mgi.iter;
}

void sor_rb_iterate(double* level, int nsweeps) {
  const auto& g = work_mgi;
  const MgLevel a = current_level(level);
  const double w = work_mgr8.omega(0);
  const int nxa = g.nxa, iu = g.ivar_u;
  int j1 = 0, j2 = 0;
  mg_gen_iy_limits(j1, j2);
#pragma omp parallel if (mg_threaded(static_cast<long>(nxa) * (j2 - j1 + 1)))
  for (int s = 0; s < nsweeps; ++s)
    for (int c = 0; c <= 1; ++c) {
      // Ghost cells first, then the points of one colour, which couple only
      // to points of the other colour.
#pragma omp single
      mg_boundaries_par(a.var(iu), iu, j1, j2);
#pragma omp for schedule(static)
      for (int j = j1; j <= j2; ++j)
        for (int i = 1 + (c + 1 + j) % 2; i <= nxa; i += 2) {
          const double r = residual5(a, i, j, w);
          a(i, j, MG_PHI) = a(i, j, MG_PHI) + a(i, j, MG_STEN) * r;
        }
    }
  if (nsweeps > 0) work_mgi.iter += nsweeps;
}

void mg_sor_strip_iterate_9pt(double* level, int nsweeps) {
  const auto& g = work_mgi;
  // The corner couplings are variables 10..13 of the 9-point configuration.
  if (g.nvar < 13)
    mg_fatal({"     ***** ERROR *****", "     The 9-point smoother needs the 9-point configuration."});
  const MgLevel a = current_level(level);
  const double w = work_mgr8.omega(0);
  const int nxa = g.nxa, iu = g.ivar_u;
  int j1 = 0, j2 = 0;
  mg_gen_iy_limits(j1, j2);
#pragma omp parallel if (mg_threaded(static_cast<long>(nxa) * (j2 - j1 + 1)))
  for (int s = 0; s < nsweeps; ++s)
    for (int c = 0; c <= 1; ++c) {
      // Rows of one parity: each row reads only rows of the other parity, so
      // the rows are independent; within a row the update runs upwards in i.
#pragma omp single
      mg_boundaries_par(a.var(iu), iu, j1, j2);
      const int jfirst = j1 + (c + 1 + j1) % 2;
#pragma omp for schedule(static)
      for (int j = jfirst; j <= j2; j += 2)
        for (int i = 1; i <= nxa; ++i) {
          const double r = residual9(a, i, j, w);
          a(i, j, MG_PHI) = a(i, j, MG_PHI) + a(i, j, MG_STEN) * r;
        }
    }
  if (nsweeps > 0) work_mgi.iter += nsweeps;
}

// The sweeps of the smoother selected by iter_type (shared with mg_finish).
void mg_run_smoother(double* level, int nsweeps) {
  switch (work_mgi.iter_type) {
    case 1:
      mg_require_5pt();
#pragma omp parallel if (mg_threaded(static_cast<long>(work_mgi.nx) * work_mgi.ny))
      for (int s = 0; s < nsweeps; ++s) ln_iterate(level);
      break;
    case 2:
      for (int s = 0; s < nsweeps; ++s) sor_iterate(level);
      break;
    case 3:
      sor_rb_iterate(level, nsweeps);
      break;
    default:
      mg_sor_strip_iterate_9pt(level, nsweeps);
      break;
  }
}

void mg_iterate(double* level, int nsweeps, int lev, int nsteps) {
  if (work_mgi.itrace >= 2) mg_trace(level);
  mg_run_smoother(level, nsweeps);
  if (lev == 1) work_mgi.nsweeps_tot += nsweeps;
  work_mgr8.work_tot += 1.0 / static_cast<double>(nsteps);
  if (work_mgi.itrace >= 3) mg_trace(level);
}

}  // namespace duvo
