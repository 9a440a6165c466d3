// State of the multigrid and SOR elliptic solver library.
//
// The library keeps its configuration, its level hierarchy, the cycle being
// run and its run counters in these blocks; the level data itself lives in a
// REAL*8 storage vector (store5 / store9 here, or any vector a caller passes)
// that holds all levels one after the other. Level L begins at word
// ioffset(L) and is an array (1-nb:nx_l(L)+nb, 1-nb:ny_l(L)+nb, 1:nvar),
// first index fastest, padded to a whole multiple of 1024 words.
//
// Variables of a level (1-based, fixed positions):
//   1 "PHI"  solution (correction on coarse levels)   2 "Error"  residual
//   3 "S"    right-hand side                           4..7 couplings to the
//   (i-1,j), (i+1,j), (i,j-1), (i,j+1) neighbours      8 "Sten" relax weight
//   9 "Weight" restriction weight                      10..13 couplings to the
//   (i+1,j+1), (i+1,j-1), (i-1,j+1), (i-1,j-1) corners (9-point only)
#pragma once

#include <cstdint>

#include "common/farray.h"
#include "common/fstring.h"
#include "jexa.h"
#include "jexbig.h"

namespace duvo {

inline constexpr int MG_MAXLEVELS = 100;  // entries of the per-level tables
inline constexpr int MG_MAXVARS = 100;    // entries of the per-variable tables
inline constexpr int MG_MAXSTEPS = 10000; // steps of one cycle

// Fixed positions of the level variables.
inline constexpr int MG_PHI = 1, MG_ERROR = 2, MG_S = 3, MG_VFXR = 4, MG_VFXL = 5, MG_VFYR = 6, MG_VFYL = 7,
                     MG_STEN = 8, MG_WEIGHT = 9, MG_VFXPYP = 10, MG_FVXPYM = 11, MG_FVXMYP = 12, MG_FVXMYM = 13;

struct WorkMgi {
  int nx0 = 0, ny0 = 0;  // interior points of the finest level
  int nratio = 0;        // coarsening ratio (2)
  int nlevels = 0;
  int nx = 0, ny = 0;    // storage size of the current level
  int iter = 0;          // sweeps of the current solve
  int nb = 0;            // ghost layer width (1)
  FArray<int, 1, MG_MAXLEVELS> ioffset{};
  int maxvsize = 0;
  int nxa = 0, nya = 0;  // active size of the current level
  FArray<int, 1, MG_MAXLEVELS> nxa_l{}, nya_l{}, nx_l{}, ny_l{};
  int nvar = 0;
  int ivar_u = 0, ivar_s = 0, ivar_r = 0;
  FArray<int, 1, MG_MAXLEVELS> isize_l{};
  int ivar_s0 = 0, ivar_r0 = 0;
  int iter_type = 0;     // smoother: 1 Jacobi, 2 periodic SOR, 3 red-black, other zebra 9-point
  FArray<int, 1, 6, 1, MG_MAXVARS> ibtype{};
  int ivar_w = 0;
  int itrace = 0;
  int ncycle = 0;        // steps of the current cycle, -1 = none set
  FArray<int, 1, MG_MAXSTEPS> icycle{}, nsweeps{};
  int nsweeps_tot = 0;
  int nstencil = 0;
  int nsolves_tune = 10000000;  // solves since the last SOR-factor tuning
  int ncycles_sum = 0;
  int nsolves = 0;
};
extern WorkMgi work_mgi;

struct WorkMgr8 {
  FArray<double, 0, MG_MAXLEVELS> omega{};  // omega(0): current level, omega(L): level L
  FArray<double, 1, 4> bval{};
  double work_tot = 0.0;
  FArray<double, 1, ISORMGDIM1> store5{};
  FArray<double, 1, ISORMGDIM2> store9{};
  double omega_new = 0.0;
  PotentialArray<double> phi_prev{};
};
extern WorkMgr8 work_mgr8;

// The operator of the last 9-point problem loaded into store9, whose levels
// the next load keeps when it has the same region, hierarchy, starting
// factor, coefficients and hold map (only its source and field are then
// loaded). op holds the eight coefficient arrays and the map over the
// region, region row after row; a region larger than op is never kept.
inline constexpr long MG_KEPT_CAPACITY = 9L * (IMESHRDIM + 7) * (IMESHZDIM + 7 - IMESH_LO);
struct WorkMgKept {
  std::int32_t valid = 0;         // op and the key below describe the loaded levels
  std::int32_t levels_built = 0;  // coarse levels built from level 1 at omega_levels
  std::int32_t i1 = 0, i2 = 0, j1 = 0, j2 = 0, nlev = 0, mx = 0, my = 0;
  double omega_start = 0.0;
  double omega_levels = 0.0;      // the SOR factor level 1's coefficients are scaled to
  std::int64_t kept_loads = 0;    // loads that kept the levels
  FArray<double, 1, MG_KEPT_CAPACITY> op{};
};
extern WorkMgKept work_mg_kept;

struct WorkMgc {
  FArray<FString<8>, 1, MG_MAXVARS> names{};
};
extern WorkMgc work_mgc;

struct TraceComData {
  double trace_ref = -1.0;
};
extern TraceComData trace_com_data;

}  // namespace duvo
