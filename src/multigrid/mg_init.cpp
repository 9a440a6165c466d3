// Configuration, level hierarchy and level storage of the multigrid library.
#include <algorithm>
#include <string>
#include <vector>

#include "multigrid/mg_level.h"
#include "multigrid/multigrid.h"
#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/messages.h"

namespace duvo {

// Sets up the shared state that the smoothers, transfers and set/get routines read. An init
// routine fixes the stencil and the variable count, gen_level_offsets lays the levels end to end
// in one storage vector, and mg_set_subregion then fixes the active part of each level. The order
// matters, because the variable count sizes every level. mg_select_level copies one level's sizes
// and SOR factor into the current slots, and mg_level turns a level number into an address; a
// level routine needs both for the same level.
int mg_parallel_min_points = 16384;

namespace {

// Defaults shared by both configurations.
void init_common() {
  auto& g = work_mgi;
  g.nratio = 2;
  g.nb = 1;
  g.ivar_u = MG_PHI;
  g.ivar_s = MG_S;
  g.ivar_r = MG_ERROR;
  g.ivar_s0 = MG_S;
  g.ivar_r0 = MG_ERROR;
  g.ivar_w = MG_WEIGHT;
  for (int v = 1; v <= MG_MAXVARS; ++v)
    for (int k = 1; k <= 4; ++k) g.ibtype(k, v) = 0;
  g.itrace = 0;
  g.ncycle = -1;
  // The single-precision constant 0.95, widened.
  for (int l = 0; l <= MG_MAXLEVELS; ++l) work_mgr8.omega(l) = static_cast<double>(0.95f);
  for (int k = 1; k <= 4; ++k) work_mgr8.bval(k) = 0.0;
  static constexpr std::string_view names[] = {"PHI",  "Error", "S",    "VFxR",   "VFxL",   "VFyR",  "VFyL",
                                                "Sten", "Weight", "VFxpyp", "FVxpym", "FVxmyp", "FVxmym"};
  for (int v = 1; v <= MG_MAXVARS; ++v) work_mgc.names(v) = "";
  // The loop stops at nine, so names 10 to 13 stay blank until mg_init_vars_9pt fills them.
  for (int v = 1; v <= 9; ++v) work_mgc.names(v) = names[v - 1];
}

}  // namespace

// Callers rely on this not returning: the code after each check assumes that the check passed.
void mg_fatal(std::initializer_list<std::string_view> lines) {
  std::vector<std::string> block;
  block.emplace_back("");
  for (auto l : lines) block.emplace_back(l);
  block.emplace_back("");
  message(Sink::TerminalFirst, block);
  error_stop();
}

void mg_init_vars() {
  init_common();
  work_mgi.nvar = 9;
  work_mgi.iter_type = 3;
  work_mgi.nstencil = 5;
}

void mg_init_vars_9pt() {
  init_common();
  work_mgi.nvar = 13;
  // mg_run_smoother has no case for 4; the value reaches the zebra-row smoother through the
  // default branch.
  work_mgi.iter_type = 4;
  work_mgi.nstencil = 9;
  work_mgc.names(10) = "VFxpyp";
  work_mgc.names(11) = "FVxpym";
  work_mgc.names(12) = "FVxmyp";
  work_mgc.names(13) = "FVxmym";
}

// For n = 100, m doubles from 2 to 128 and k ends at 7. Any n up to 2, zero and negatives
// included, gives m = 2 and k = 1.
void mg_calc_min_mesh_1d(int n, int& m, int& k) {
  // Smallest power of two m = 2^k >= n with k >= 1; the exponent is bounded
  // so that m stays representable (n above 2^30 is outside the contract).
  k = 1;
  m = 2;
  // The bound on k keeps 1 << k inside a 32-bit int.
  while (m < n && k < 30) {
    ++k;
    m = 1 << k;
  }
  if (m < n) mg_fatal({"     ***** ERROR *****", "     Multigrid mesh size beyond 2**30 points."});
}

void mg_calc_min_mesh_2d(int nxin, int nyin, int& mx, int& my, int& k) {
  int kx = 0, ky = 0;
  mg_calc_min_mesh_1d(nxin, mx, kx);
  mg_calc_min_mesh_1d(nyin, my, ky);
  // The shorter direction limits the halvings: 100 x 30 gives a 128 x 32 mesh with exponents 7 and
  // 5, so k = 5 and the coarsest mesh is 4 x 1.
  k = std::min(kx, ky);
}

// Each level takes nvar planes, ghost layers included, rounded up to a multiple of 1024 words.
// With 9 variables and nb = 1, a 128 x 32 level has 130 * 34 = 4420 points and 39780 words, padded
// to 39936, so level 2 starts at word 39937.
void gen_level_offsets(int nlev, int nxin, int nyin, int nbin, int& nsize) {
  auto& g = work_mgi;
  // ioffset(nlev+1) is written: at most MG_MAXLEVELS - 1 levels.
  if (nlev < 0 || nlev > MG_MAXLEVELS - 1) {
    mg_fatal({"     ***** ERROR *****", "     Number of multigrid levels outside 0..99."});
  }
  work_mgr8.work_tot = 0.0;
  g.iter = 0;
  g.nsweeps_tot = 0;
  g.nx0 = nxin;
  g.ny0 = nyin;
  g.nb = nbin;
  g.nlevels = nlev;
  g.ioffset(1) = 1;
  int nxl = nxin, nyl = nyin;
  for (int l = 1; l <= nlev; ++l) {
    g.isize_l(l) = (nxl + 2 * g.nb) * (nyl + 2 * g.nb);
    const long words = static_cast<long>(g.nvar) * g.isize_l(l);
    const long padded = 1024L * ((words + 1023) / 1024);
    const long next = g.ioffset(l) + padded;
    // Tested before the cast below, since offsets are stored as int.
    if (next > 2147483647L) mg_fatal({"     ***** ERROR *****", "     Multigrid level storage beyond 2**31 words."});
    g.ioffset(l + 1) = static_cast<int>(next);
    // Integer division drops a remainder silently; mg_check_halving is the test that the sizes
    // divide exactly.
    nxl /= g.nratio;
    nyl /= g.nratio;
  }
  // Offsets count from 1, so the last word in use is one before the next offset; zero levels give
  // size 0.
  g.maxvsize = g.ioffset(nlev + 1) - 1;
  nsize = g.maxvsize;
  g.nx = nxin;
  g.ny = nyin;
  g.nxa_l(1) = g.nx_l(1) = nxin;
  g.nya_l(1) = g.ny_l(1) = nyin;
  // Only storage sizes are filled here. The active sizes of levels 2 and up come from
  // mg_set_subregion, which must run before those levels are selected.
  for (int l = 2; l <= nlev; ++l) {
    g.nx_l(l) = g.nx_l(l - 1) / g.nratio;
    g.ny_l(l) = g.ny_l(l - 1) / g.nratio;
  }
}

void mg_check_capacity(std::size_t capacity) {
  const auto& g = work_mgi;
  if (static_cast<std::size_t>(g.maxvsize) <= capacity) return;
  const bool five = g.nstencil == 5;
  const long cap = static_cast<long>(capacity);
  const std::string l1 = fformat("(5X,A,I7,A,I7,A)", five ? "With ISOR_MULTIGRID option, nrzsize =" :
                                                            "With ISOR_MULTIGRID option, nrzsize1 =",
                                 cap, " < maxvsize = ", g.maxvsize, ".");
  const std::string l2 = fformat("(5X,A,I7,A)", five ? "Increase ISORMGDIM1. Current value=" :
                                                       "Increase ISORMGDIM2. Current value=",
                                 cap, ".");
  mg_fatal({"     ***** ERROR *****", l1, l2});
}

// The region counts boundary nodes, so the ghost layers on both sides come off: nodes 0..100 with
// nb = 1 leave 99 active points. Coarser levels truncate, here to 49 and then 24.
void mg_set_subregion(int i1, int i2, int j1, int j2) {
  auto& g = work_mgi;
  g.nxa_l(1) = std::min(i2 - i1 - 2 * g.nb + 1, g.nx0);
  g.nya_l(1) = std::min(j2 - j1 - 2 * g.nb + 1, g.ny0);
  for (int l = 2; l <= g.nlevels; ++l) {
    g.nxa_l(l) = g.nxa_l(l - 1) / g.nratio;
    g.nya_l(l) = g.nya_l(l - 1) / g.nratio;
  }
}

void mg_gen_iy_limits(int& iy1, int& iy2) {
  iy1 = 1;
  iy2 = work_mgi.nya;
}

void mg_select_level(int level) {
  auto& g = work_mgi;
  // Slot 0 is the factor the smoothers read, so a later change to omega(level) has no effect on
  // them until the level is selected again.
  work_mgr8.omega(0) = work_mgr8.omega(level);
  g.nx = g.nx_l(level);
  g.ny = g.ny_l(level);
  g.nxa = g.nxa_l(level);
  g.nya = g.nya_l(level);
}

// Needs level >= 2. A finer size of 33 over a coarse 16 stops the run, since 2 * 16 is 32.
void mg_check_halving(int level) {
  const auto& g = work_mgi;
  if (g.nx_l(level - 1) != g.nratio * g.nx_l(level) || g.ny_l(level - 1) != g.nratio * g.ny_l(level))
    mg_fatal({"     ***** ERROR *****", "     Multigrid level sizes do not halve exactly between levels."});
}

double* mg_level(std::span<double> storage, int level) {
  const auto& g = work_mgi;
  if (level < 1 || level > g.nlevels) mg_fatal({"     ***** ERROR *****", "     Multigrid level outside the hierarchy."});
  // Turns the 1-based offset into a 0-based index.
  const std::size_t first = static_cast<std::size_t>(g.ioffset(level)) - 1;
  const std::size_t words = static_cast<std::size_t>(g.nvar) * g.isize_l(level);
  // Counts only the words the level uses, not its padding.
  if (first + words > storage.size())
    mg_fatal({"     ***** ERROR *****", "     Multigrid level beyond the end of its storage."});
  return storage.data() + first;
}

void mg_1st_level_touch(double* level) {
  const auto& g = work_mgi;
  const MgLevel a = current_level(level);
  const int nb = g.nb, nx = g.nx, nya = g.nya, nvar = g.nvar;
  // Rows are divided among the threads so that each thread first touches the
  // memory it will later smooth.
#pragma omp parallel for schedule(static) collapse(2) if (mg_threaded(static_cast<long>(nx) * nya))
  for (int v = 1; v <= nvar; ++v)
    for (int j = 1 - nb; j <= nya + nb; ++j)
      for (int i = 1 - nb; i <= nx + nb; ++i) a(i, j, v) = 0.0;
}

void mg_1st_touch(std::span<double> storage) {
  for (int l = 1; l <= work_mgi.nlevels; ++l) {
    // Must come before the touch, which takes its sizes from the current level.
    mg_select_level(l);
    mg_1st_level_touch(mg_level(storage, l));
  }
  // The loop leaves the coarsest level current, while the set and get routines expect level 1.
  if (work_mgi.nlevels >= 1) mg_select_level(1);
}

}  // namespace duvo
