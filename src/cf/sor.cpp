// The potential solve by point relaxation (or by the multigrid library): the
// normalised equation of the coefficient routines is relaxed in place, the
// coefficients are rebuilt at the interval the flux scheme asks for, and the
// face fields are recomputed at the end.
//
// Two passes: the first relaxes half the iterations the previous call needed
// without any test; the second tests the relative change after every
// iteration (three sweeps) until it falls below SORERR or ITMAX is spent.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "multigrid/mg_level.h"
#include "multigrid/multigrid.h"
#include "cf/potential.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "potential_arrays.h"
#include "state_registry.h"
#include "workjexd2.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr4.h"
#include "workkin.h"

namespace duvo {

namespace {

int nsorprev = 0;  // iterations of the previous call
// Unconverged solves of the outer iteration being reported, and that
// iteration: the first is reported, the count of the others with the first
// of the next iteration that has one (a run takes thousands of steps).
int unconverged = 0;
int unconverged_iter = 0;
PotentialSolveCounts run_counts;
DUVO_STATE_RESET(sor_saved, [] {
  nsorprev = 0;
  unconverged = 0;
  unconverged_iter = 0;
  run_counts = PotentialSolveCounts{};
})

struct Region {
  int i1, i2, j1, j2;
};

// One point update: PHI += m (SORSRC + sum CPHI_d PHI(d) - w PHI).
inline void relax_node(int i, int j, double w, bool nine) {
  auto& k2 = workkind2;
  auto& PHI = k2.PHI;
  const auto& wg = workglobal;
  double t = -w * PHI(i, j) + k2.CPHI_IP(i, j) * PHI(i + 1, j) + k2.CPHI_IM(i, j) * PHI(i - 1, j) +
             k2.CPHI_JP(i, j) * PHI(i, j + 1) + k2.CPHI_JM(i, j) * PHI(i, j - 1) + k2.SORSRC(i, j);
  if (nine)
    t += wg.CPHI_IPJP(i, j) * PHI(i + 1, j + 1) + wg.CPHI_IPJM(i, j) * PHI(i + 1, j - 1) +
         wg.CPHI_IMJP(i, j) * PHI(i - 1, j + 1) + wg.CPHI_IMJM(i, j) * PHI(i - 1, j - 1);
  PHI(i, j) += static_cast<double>(wg.ISTENCIL(i, j)) * t;
}

void serial_sweep(const Region& r, double w, bool nine) {
  for (int j = r.j1; j <= r.j2; ++j)
    for (int i = r.i1; i <= r.i2; ++i) relax_node(i, j, w, nine);
}

// Red-black sweep: the nodes of one colour couple only to the other colour,
// so each row of a colour is relaxed by one thread.
void red_black_sweep(const Region& r, double w) {
#pragma omp parallel
  {
    for (int colour = 1; colour >= 0; --colour) {
#pragma omp for schedule(static)
      for (int j = r.j1; j <= r.j2; ++j)
        for (int i = r.i1; i <= r.i2; ++i)
          if (((i + j) % 2 + 2) % 2 == colour) relax_node(i, j, w, false);
    }
  }
}

// PHI_OLD takes the potential of nodes i = 1..IRMAX, j = IZMIN..IZMAX.
void copy_old() {
  const auto& i2 = workjexi2;
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = 1; i <= i2.IRMAX; ++i) workglobal.PHI_OLD(i, j) = workkind2.PHI(i, j);
}

bool converged(const Region& r) {
  const auto& PHI = workkind2.PHI;
  const auto& OLD = workglobal.PHI_OLD;
  const double tol = workjexd2.SORERR;
  for (int j = r.j1; j <= r.j2; ++j)
    for (int i = r.i1; i <= r.i2; ++i) {
      const double change = std::abs(PHI(i, j) - OLD(i, j)) / (std::abs(0.5 * (OLD(i, j) + PHI(i, j))) + 1e-10);
      if (!(change < tol)) return false;
    }
  return true;
}

void rebuild(bool ambipolar, int scheme) {
  if (ambipolar) {
    if (workkini1.ICROSS_ON == 0)
      ambi_fac();
    else
      ambi_fac_bf();
    return;
  }
  switch (scheme) {
    case 0:
      if (workjexi4.ICONDUCTION == 0) correct_corner_sub();
      charge_source();
      break;
    case 1: eimplicit(); break;
    case 2:
      compute_tarsels();
      eimplicit_sg();
      break;
    case 3:
      compute_tarsels();
      eimplicit_bf();
      break;
    default: break;
  }
}

int exponent_of_two(int n) {
  int k = 1;
  while (k <= 31 && (1 << k) < n) ++k;
  return k;
}

// Five-point multigrid set-up of one call: hierarchy, cycle and store.
void multigrid_setup(const Region& r) {
  const int kx = exponent_of_two(r.i2 - r.i1 + 1), ky = exponent_of_two(r.j2 - r.j1 + 1);
  const int nx = kx > 31 ? 0 : 1 << kx, ny = ky > 31 ? 0 : 1 << ky;
  const int depth = std::min(kx, ky) - 1;
  mg_init_vars();
  mg_set_2d_boundaries(-1, -1, -1, -1);
  mg_set_cycle("V", depth, 5);
  int nsize = 0;
  gen_level_offsets(depth, nx, ny, 1, nsize);
  mg_check_capacity(mg_store5().size());
  mg_set_subregion(r.i1 - 1, r.i2 + 1, r.j1 - 1, r.j2 + 1);
  mg_1st_touch(mg_store5());
  mg_select_level(1);
}

void multigrid_load(const Region& r, double w) {
  auto& k2 = workkind2;
  const auto s = mg_store5();
  const auto c = [](const PotentialArray<double>& a) { return a.view(); };
  mg_set_sor_factor(w);
  const int i1 = r.i1 - 1, i2 = r.i2 + 1, j1 = r.j1 - 1, j2 = r.j2 + 1;
  mg_set_factors(c(k2.CPHI_IP), c(k2.CPHI_IM), c(k2.CPHI_JP), c(k2.CPHI_JM), i1, i2, j1, j2, s);
  mg_set_istencil(std::as_const(workglobal.ISTENCIL).view(), i1, i2, j1, j2, s);
  mg_set_source(c(k2.SORSRC), i1, i2, j1, j2, s);
  mg_set_field(c(k2.PHI), i1, i2, j1, j2, s);
  mg_blend_factors_all(s);
}

}  // namespace

int sor_previous_iterations() { return nsorprev; }

PotentialSolveCounts potential_solve_counts() { return run_counts; }

void count_potential_solve(bool converged) {
  ++run_counts.solves;
  if (!converged) ++run_counts.unconverged;
}

void sor() {
  const auto& i2 = workjexi2;
  const auto& k1 = workkini1;
  const bool ambipolar = k1.IAMBI_ON == 1;
  const int scheme = k1.ITAVEK_ACT;
  const Region r = ambipolar ? Region{1, workjexi1.IRBINS - 1, 2, workjexi1.IZBINS - 1}
                             : Region{1, i2.IRMAX - 1, i2.IZMIN + 1, i2.IZMAX - 1};
  const double w = static_cast<double>(ambipolar ? workjexr4.ALPHAAMBI : workjexr4.ALPHASOR);
  const int nrefac = ambipolar ? 99999999 : (scheme >= 0 && scheme <= 2) ? 99999999 : scheme == 3 ? 50 : 0;
  const bool nine = k1.ICROSS_ON == 1 || scheme == 3;
  const bool multigrid = workjexi4.ISOR_MULTIGRID == 1;
  const int parallel = workjexi4.IPARALLEL_OPENMP;
  const int itmax = workjexi4.ITMAX;

  bool need_load = false;
  if (multigrid && !nine) {
    multigrid_setup(r);
    need_load = true;
  }

  int total = 0, since_rebuild = 0;
  bool done = false;
  const int n1 = nsorprev / 2;
  const int n2 = itmax - nsorprev / 2;
  for (int pass = 1; pass <= 2 && !done; ++pass) {
    const int niter = pass == 1 ? n1 : n2;
    const bool tested = pass == 2;
    for (int it = 1; it <= niter; ++it) {
      ++total;
      ++since_rebuild;
      if (nine) {
        // The copy is taken before the multigrid solve as well, so the test
        // never compares with the field of an earlier iteration.
        if (tested) copy_old();
        if (multigrid) {
          if (!solve_mg(w, 4)) break;
        } else {
          for (int s = 0; s < 3; ++s) serial_sweep(r, w, true);
        }
      } else if (!multigrid) {
        if (tested) copy_old();
        for (int s = 0; s < 3; ++s) {
          if (parallel == 0)
            serial_sweep(r, w, false);
          else if (parallel == 1 || parallel == -1)
            red_black_sweep(r, w);
        }
      } else {
        if (need_load) {
          need_load = false;
          multigrid_load(r, w);
        }
        if (tested) copy_old();
        mg_run_cycle(mg_store5());
        if (tested)
          mg_get_field(workkind2.PHI.view(), r.i1 - 1, r.i2 + 1, r.j1 - 1, r.j2 + 1, mg_store5());
      }
      if (since_rebuild >= nrefac) {
        since_rebuild = 0;
        rebuild(ambipolar, scheme);
      }
      if (tested && converged(r)) {
        done = true;
        break;
      }
    }
  }
  nsorprev = std::min(itmax, total);
  count_potential_solve(done || itmax <= 0);
  if (!done && itmax > 0) {
    const int iter = workjexi2.ITER;
    if (unconverged == 0 || iter != unconverged_iter) {
      std::vector<std::string> lines{"", "     ***** WARNING *****"};
      if (unconverged > 1)
        lines.push_back("     " + std::to_string(unconverged - 1) + " further potential solves of iteration " +
                        std::to_string(unconverged_iter) + " did not converge either.");
      lines.push_back("     The potential solve did not converge in ITMAX = " + std::to_string(itmax) +
                      " iterations; the last iterate is used.");
      lines.push_back("     Further solves of iteration " + std::to_string(iter) +
                      " that do not converge are counted, not reported.");
      lines.push_back("");
      message(Sink::ReportOnly, lines);
      unconverged = 0;
      unconverged_iter = iter;
    }
    ++unconverged;
  }
  compute_tarsels();
}

}  // namespace duvo
