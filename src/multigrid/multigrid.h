// Multigrid and SOR elliptic solver library.
//
// Solves a normalised 5-point or 9-point elliptic equation
//   omega*PHI(i,j) - sum_k c_k*PHI(neighbour k) = S(i,j)
// on a hierarchy of grids: V, TV, W and explicit cycles of point relaxation
// (Jacobi, periodic lexicographic SOR, red-black SOR, zebra-row SOR with the
// 9-point stencil), operator-dependent restriction, coarse equations blended
// from the finest one, and autotuning of the relaxation factor. The state
// lives in the blocks of work_mg.h; the level data in a storage vector that
// the caller passes (store5 / store9 of work_mgr8 for the drivers).
//
// Caller fields are passed as views with their declared Fortran bounds and a
// region (i1..i2, j1..j2) of nodes, boundary nodes included, that maps onto
// level 1. Level routines take the address of the first word of a level.
// Fatal errors write an "***** ERROR *****" block to the terminal and the
// report and stop the run with a non-zero status.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "common/farray.h"
#include "common/fstring.h"
#include "work_mg.h"

namespace duvo {

using MgField = FView<double, 2>;
using MgConstField = FView<const double, 2>;
using MgConstMap = FView<const int, 2>;

// Smallest number of points of a level pass that is shared among the
// threads; smaller passes run on the calling thread. Any value gives the same
// results (each row is written by one thread).
extern int mg_parallel_min_points;

// ---- State and level storage ------------------------------------------------
void mg_init_vars();      // 5-point configuration: 9 variables, red-black smoother
void mg_init_vars_9pt();  // 9-point configuration: 13 variables, zebra-row smoother
void mg_calc_min_mesh_1d(int n, int& m, int& k);
void mg_calc_min_mesh_2d(int nxin, int nyin, int& mx, int& my, int& k);
void gen_level_offsets(int nlev, int nxin, int nyin, int nbin, int& nsize);
void mg_set_subregion(int i1, int i2, int j1, int j2);
void mg_gen_iy_limits(int& iy1, int& iy2);
void mg_1st_level_touch(double* level);
void mg_1st_touch(std::span<double> storage);
// Stops the run when the hierarchy (maxvsize words) does not fit the storage;
// the message names ISORMGDIM1 (5-point) or ISORMGDIM2 (9-point).
void mg_check_capacity(std::size_t capacity);
// The five-point storage vector of the library's own blocks (store5), handed
// to a driver that sets up, loads and cycles a five-point problem in it.
std::span<double> mg_store5();
// Address of word ioffset(L) of the storage (checks that level L fits).
double* mg_level(std::span<double> storage, int level);

// ---- Set and get interface (act on the current level, kept at level 1) -----
void mg_set_field(MgConstField field, int i1, int i2, int j1, int j2, std::span<double> storage);
void mg_set_source(MgConstField source, int i1, int i2, int j1, int j2, std::span<double> storage);
void mg_set_istencil(MgConstMap map, int i1, int i2, int j1, int j2, std::span<double> storage);
void mg_set_stencil(MgConstField map, int i1, int i2, int j1, int j2, std::span<double> storage);
// Coefficients of the (i+1,j), (i-1,j), (i,j+1), (i,j-1) neighbours.
void mg_set_factors(MgConstField a1, MgConstField a2, MgConstField a3, MgConstField a4, int i1, int i2, int j1,
                    int j2, std::span<double> storage);
// As above, then the (i+1,j+1), (i+1,j-1), (i-1,j+1), (i-1,j-1) corners.
void mg_set_factors_9pt(const std::array<MgConstField, 8>& a, int i1, int i2, int j1, int j2,
                        std::span<double> storage);
void mg_get_field(MgField field, int i1, int i2, int j1, int j2, std::span<const double> storage);
void mg_get_var_array(int ivar, int nxo, int nyo, int nbo, MgField out, std::span<const double> storage);
// The name of variable ivar, cut or blank-padded to N (blank outside 1..100).
template <std::size_t N>
void mg_get_var_name(int ivar, FString<N>& name) {
  if (ivar < 1 || ivar > MG_MAXVARS) {
    name = "";
    return;
  }
  name = work_mgc.names(ivar).view().substr(0, N < 8 ? N : 8);
}
void mg_get_nx_ny_nb_nvar(int& nxo, int& nyo, int& nbo, int& nvaro);
void mg_get_iter(int& it);
void mg_set_iter_type(int t);
void mg_set_sor_factor(double w);
void mg_set_sor_factors(std::span<const double, MG_MAXLEVELS> f);
void mg_set_boundaries(const std::array<int, 4>& itype, const std::array<double, 4>& val);
void mg_set_2d_boundaries(int t1, int t2, int t3, int t4);
void mg_blend_params(int level);
void mg_refine_params(int level);

// ---- Cycles -------------------------------------------------------------------
// levels receives the level of every step (levels[k-1] for step k).
void mg_gen_cycle(std::string_view ctype, int nlev, int& n, std::span<int> levels);
void mg_gen_v_cycle(int nlev, int& n, std::span<int> levels);
void mg_gen_tv_cycle(int nlev, int& n, std::span<int> levels);
void mg_gen_w_cycle(std::string_view ctype, int nlev, int& n, std::span<int> levels);
void mg_set_cycle(std::string_view ctype, int nlev, int nsw);
void mg_set_cycle_explicit(int n, std::span<const int> levels, std::span<const int> sweeps);
void mg_run_cycle(std::span<double> storage);
void mg_cycle(int n, std::span<const int> levels, std::span<const int> sweeps, std::span<double> storage);
void mg_refine_fld(const double* coarse, double* fine);

// ---- Solve driver -------------------------------------------------------------
// Failed attempts (200 cycles each, then a retune and a restart from the
// starting field) allowed before a solve gives up.
inline constexpr int MG_MAX_ATTEMPTS = 3;
inline constexpr int MG_MAX_CYCLES = 200;

// One 9-point problem in a caller's node shape.
struct MgProblem {
  MgField phi;                          // initial guess in, solution out
  MgConstField source;
  std::array<MgConstField, 8> coef;     // IP, IM, JP, JM, IPJP, IPJM, IMJP, IMJM
  MgConstMap stencil;                   // 1 relax, 0 hold
  MgField phi_old;                      // work: the field before each cycle
  MgField phi_prev;                     // work: the starting field
  int i1 = 0, i2 = 0, j1 = 0, j2 = 0;   // region, boundary nodes included
  double tolerance = 1.0e-3;            // largest relative change per cycle
};

// Set-up of a 9-point solve: hierarchy for the region (at most maxlevels
// levels), V cycle of 5 sweeps per step, capacity check, first touch, all
// factors = omega_start, and level 1 loaded from the problem; the starting
// field is saved in p.phi_prev.
//
// Into the drivers' own storage (store9 of work_mgr8), a load with the same
// region, hierarchy, starting factor, coefficients and hold map as the last
// one keeps its levels (with the SOR factor they were left at) and loads
// only the source and the field; the solve is the same to the last bit.
// Returns whether the levels were kept. (Storage of a caller's own is always
// loaded afresh: a buffer freed and allocated again at the same address
// would pass for the old one.)
bool mg_load_problem(double omega_start, int maxlevels, const MgProblem& p, std::span<double> storage);

// Solves the potential equation of the fluid module (PHI, SORSRC, CPHI_*,
// ISTENCIL over i = 0..IRMAX, j = IZMIN..IZMAX) into PHI with store9.
// Returns false, leaving PHI as passed in, when MG_MAX_ATTEMPTS attempts
// fail; the caller then rejects its step.
[[nodiscard]] bool solve_mg(double omega_start, int maxlevels);
// The same driver for any problem and storage.
[[nodiscard]] bool solve_mg_region(double omega_start, int maxlevels, const MgProblem& p, std::span<double> storage);

// ---- Relaxation -----------------------------------------------------------------
void mg_iterate(double* level, int nsweeps, int lev, int nsteps);
void sor_rb_iterate(double* level, int nsweeps);
void mg_sor_strip_iterate_9pt(double* level, int nsweeps);
void sor_iterate(double* level);
void ln_iterate(double* level);  // collective inside a parallel region

// ---- Boundaries and residuals ----------------------------------------------------
void mg_boundaries(double* field, int v);  // field: point (1-nb,1-nb) of variable v
void mg_boundaries_par(double* field, int v, int j1, int j2);
void calc_residual1(double* level);
void calc_residual(double* level);  // collective inside a parallel region
void mg_get_residual_max_rms(double* level, double& rmax, double& rrms);
double mg_max_diff(MgConstField a, MgConstField b, int i1, int i2, int j1, int j2);
void set_to_zero(double* level);

// ---- Restriction and coefficient blending -----------------------------------------
void mg_blend_fld(double* coarse, const double* fine);
void mg_blend_const_fld(double* coarse, const double* fine, int v);
void mg_blend_factors_all(std::span<double> storage);
void mg_blend_factors_w(double* coarse, double* fine);
void mg_blend_factors_9pt(double* coarse, double* fine);
void mg_gen_weights(double* fine, int jc1, int jc2);
void mg_gen_weights_9pt(double* fine, int jc1, int jc2);
void mg_blend_stencil(double* coarse, const double* fine);
void mg_reset_sor_factors_9pt(double omega_new, std::span<double> storage);

// ---- SOR-factor autotuning ----------------------------------------------------------
void mg_autotune_sorfac(double& optimum, double tolerance, std::span<double> storage, int ilo, int ihi, int jlo,
                        int jhi, int i1, int i2, int j1, int j2);
void mg_report_factors(const double* level, int lev, int unit);

// ---- Convergence trace and final pass ---------------------------------------------
void mg_set_trace_verbosity(int verbosity);
void mg_trace(double* level);
void mg_reset_trace(double* level);
void mg_finish(int nsweeps, std::span<double> storage);

}  // namespace duvo
