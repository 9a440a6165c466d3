// Multigrid cycles: the step lists of the named cycles and one cycle run.
//
// A cycle is a list of steps, each naming a level (1 = finest) and a number
// of smoothing sweeps. Going down a level restricts the residual into the
// coarse source and starts the coarse correction from zero; going up adds the
// coarse correction, constant over each coarse block, to the finer level.
#include <cctype>
#include <string>

#include "multigrid/mg_level.h"
#include "multigrid/multigrid.h"
#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/messages.h"

namespace duvo {

namespace {

// Must run before the step list is written. The second limit matters as well, because the sweep
// table is filled to the same length n.
void need_room(std::span<int> levels, int n) {
  if (n > static_cast<int>(levels.size()) || n > MG_MAXSTEPS)
    mg_fatal({"     ***** ERROR *****", "     Multigrid cycle longer than its step table (10000 steps)."});
}

// The depth of a W cycle read from the text after its W (blanks ignored, as
// a formatted integer read does); -1 when the text holds no integer.
int w_depth(std::string_view rest) {
  std::string digits;
  for (char ch : rest)
    if (ch != ' ') digits += ch;
  if (digits.empty()) return -1;
  std::size_t k = 0;
  bool negative = false;
  if (digits[0] == '+' || digits[0] == '-') {
    negative = digits[0] == '-';
    k = 1;
  }
  // At most nine digits are accepted, so the value built below cannot overflow an int.
  if (k == digits.size() || digits.size() - k > 9) return -1;
  int v = 0;
  for (; k < digits.size(); ++k) {
    if (!std::isdigit(static_cast<unsigned char>(digits[k]))) return -1;
    v = 10 * v + (digits[k] - '0');
  }
  // A text of "-1" gives the same result as a failed read; the caller's range test rejects both.
  return negative ? -v : v;
}

// Walks the step list with l as the level now selected, starting from 1. A step to a coarser level
// restricts, one to a finer level adds the correction, and a repeated level only smooths again.
// The transfers size their arrays from the selected level, so the place of each mg_select_level
// call matters.
void run_steps(int n, std::span<const int> levels, std::span<const int> sweeps, std::span<double> storage) {
  auto& g = work_mgi;
  g.ivar_u = MG_PHI;
  g.ivar_s = g.ivar_s0;
  g.ivar_r = g.ivar_r0;
  mg_select_level(1);
  int l = 1;
  for (int k = 0; k < n; ++k) {
    const int m = levels[k];
    // Transfers act between neighbouring levels of the hierarchy.
    if (m < 1 || m > g.nlevels || m > l + 1 || m < l - 1)
      mg_fatal({"     ***** ERROR *****", "     Multigrid cycle step outside the hierarchy or skipping a level."});
    if (m != l) mg_check_halving(m > l ? m : l);
    if (m > l) {
      double* fine = mg_level(storage, l);
      // The residual needs the fine level still selected, while the restriction after it needs the
      // coarse one, from whose extents it derives the fine ones.
      calc_residual1(fine);
      mg_select_level(m);
      double* coarse = mg_level(storage, m);
      mg_blend_fld(coarse, fine);
      // The coarse unknown is a correction to the finer level, so it must not start from values
      // left by an earlier visit.
      set_to_zero(coarse);
      l = m;
    } else if (m < l) {
      // Runs before the finer level is selected, because mg_refine_fld takes the coarse extents
      // from the current selection.
      mg_refine_fld(mg_level(storage, l), mg_level(storage, m));
      mg_select_level(m);
      l = m;
    }
    mg_iterate(mg_level(storage, m), sweeps[k], m, n);
  }
}

}  // namespace

// Goes down and back up, smoothing the coarsest level once: three levels give 1 2 3 2 1, five
// steps.
void mg_gen_v_cycle(int nlev, int& n, std::span<int> levels) {
  if (nlev < 1) {
    need_room(levels, 1);
    n = 1;
    levels[0] = 1;
    return;
  }
  n = 2 * nlev - 1;
  // A single level would give one step by the formula; it gets two, both on level 1.
  if (nlev == 1) n = 2;
  need_room(levels, n);
  if (nlev == 1) {
    levels[0] = levels[1] = 1;
    return;
  }
  int k = 0;
  for (int l = 1; l <= nlev; ++l) levels[k++] = l;
  for (int l = nlev - 1; l >= 1; --l) levels[k++] = l;
}

// A V cycle without its opening sweeps on the finest level: three levels give 2 3 2 1. The first
// step restricts at once, since a run starts on level 1. With no levels the list is empty, which
// is still a valid cycle.
void mg_gen_tv_cycle(int nlev, int& n, std::span<int> levels) {
  if (nlev < 1) {
    n = 0;
    return;
  }
  if (nlev == 1) {
    need_room(levels, 1);
    n = 1;
    levels[0] = 1;
    return;
  }
  n = 2 * nlev - 2;
  need_room(levels, n);
  int k = 0;
  for (int l = 2; l <= nlev; ++l) levels[k++] = l;
  for (int l = nlev - 1; l >= 1; --l) levels[k++] = l;
}

void mg_gen_w_cycle(std::string_view ctype, int nlev, int& n, std::span<int> levels) {
  const std::string_view name = trim_right(ctype);
  if (name.size() < 2) {
    const std::string l2 = list_line("cType = ", ctype);
    message(Sink::ReportOnly, {" PROBLEM in mg_gen_w_cycle, cType needs depth #", l2});
    error_stop();
  }
  // With one or two levels there is no intermediate depth to turn at, so the text after the W is
  // not read.
  if (nlev <= 1) {
    need_room(levels, 2);
    n = 2;
    levels[0] = levels[1] = 1;
    return;
  }
  if (nlev == 2) {
    need_room(levels, 3);
    n = 3;
    levels[0] = 1;
    levels[1] = 2;
    levels[2] = 1;
    return;
  }
  const int nmid = w_depth(name.substr(1));
  if (!(1 < nmid && nmid < nlev)) {
    const std::string l3 = list_line("nmid,nlevels = ", nmid, nlev);
    const std::string l4 = list_line("cType = ", ctype);
    message(Sink::ReportOnly, {" PROBLEM in mg_gen_w_cycle", "   nmid must satisfy: 1 < nmid < nlevels", l3, l4});
    error_stop();
  }
  // Sum of the four legs below. Four levels with nmid 2 give 1 2 3 4, 3 2, 2 3 4, 3 2 1, so 16 - 4
  // = 12 steps.
  n = 4 * nlev - 2 * nmid;
  need_room(levels, n);
  int k = 0;
  for (int l = 1; l <= nlev; ++l) levels[k++] = l;
  for (int l = nlev - 1; l >= nmid; --l) levels[k++] = l;
  // Starts again at nmid, so that level appears twice in a row and is smoothed twice before the
  // second descent.
  for (int l = nmid; l <= nlev; ++l) levels[k++] = l;
  for (int l = nlev - 1; l >= 1; --l) levels[k++] = l;
}

void mg_gen_cycle(std::string_view ctype, int nlev, int& n, std::span<int> levels) {
  n = -1;
  if (fortran_equal(ctype, "TV"))
    mg_gen_tv_cycle(nlev, n, levels);
  else if (fortran_equal(ctype, "V"))
    mg_gen_v_cycle(nlev, n, levels);
  else if (!ctype.empty() && ctype[0] == 'W')
    mg_gen_w_cycle(ctype, nlev, n, levels);
  // Only a negative n means an unknown name; zero is a legitimate empty TV cycle.
  if (n < 0) {
    message(Sink::TerminalFirst, {"", "     ***** ERROR ******", "     For ISOR_MULTIGRID=1 in SUBROUTINE MG_gec_CYCLE",
                                  "     the following cycle type is not supported."});
    const std::string name = list_line(ctype);
    message(Sink::TerminalFirst, {name});
    error_stop();
  }
}

void mg_set_cycle(std::string_view ctype, int nlev, int nsw) {
  auto& g = work_mgi;
  // Stays negative until both tables are filled, so mg_run_cycle refuses a cycle that is only
  // partly set.
  g.ncycle = -1;
  int n = -1;
  mg_gen_cycle(ctype, nlev, n, g.icycle.flat());
  for (int k = 1; k <= n; ++k) g.nsweeps(k) = nsw;
  g.ncycle = n;
}

// Checks the lengths only; whether the levels exist and follow each other is tested when the cycle
// runs. The lists count from 0, the stored tables from 1, and entries beyond n are ignored.
void mg_set_cycle_explicit(int n, std::span<const int> levels, std::span<const int> sweeps) {
  auto& g = work_mgi;
  if (n < 0 || n > MG_MAXSTEPS || n > static_cast<int>(levels.size()) || n > static_cast<int>(sweeps.size()))
    mg_fatal({"     ***** ERROR *****", "     Multigrid cycle longer than its step table (10000 steps)."});
  g.ncycle = n;
  for (int k = 1; k <= n; ++k) {
    g.icycle(k) = levels[k - 1];
    g.nsweeps(k) = sweeps[k - 1];
  }
}

void mg_run_cycle(std::span<double> storage) {
  auto& g = work_mgi;
  if (g.ncycle < 0) {
    mg_fatal({"     ***** ERROR ******", "     For ISOR_MULTIGRID=1 in SUBROUTINE MG_RUN_CYCLE",
              "     Multi-Grid cycle is not set."});
  }
  run_steps(g.ncycle, g.icycle.flat().first(g.ncycle), g.nsweeps.flat().first(g.ncycle), storage);
}

// Runs the caller's lists directly and leaves the cycle stored by mg_set_cycle unchanged.
void mg_cycle(int n, std::span<const int> levels, std::span<const int> sweeps, std::span<double> storage) {
  if (n < 0 || n > static_cast<int>(levels.size()) || n > static_cast<int>(sweeps.size()))
    mg_fatal({"     ***** ERROR *****", "     Multigrid cycle longer than its step lists."});
  run_steps(n, levels, sweeps, storage);
}

// The coarse level must be the selected one. Each coarse row writes its own fine rows (with ratio
// 2, row 3 covers 5 and 6), so threads never share a point. Fine ghost cells are not updated here.
void mg_refine_fld(const double* coarse, double* fine) {
  const auto& g = work_mgi;
  const MgLevel c = current_level(coarse);
  const int r = g.nratio, nx = g.nx, ny = g.ny;
  const MgLevel f(fine, r * nx, r * ny);
  // The correction is constant over the block; a held coarse point (Sten 0)
  // passes none.
#pragma omp parallel for schedule(static) if (mg_threaded(4L * nx * ny))
  for (int jc = 1; jc <= ny; ++jc)
    for (int j = r * (jc - 1) + 1; j <= r * jc; ++j)
      for (int ic = 1; ic <= nx; ++ic) {
        const double corr = c(ic, jc, MG_STEN) * c(ic, jc, MG_PHI);
        for (int i = r * (ic - 1) + 1; i <= r * ic; ++i) f(i, j, MG_PHI) += corr;
      }
}

}  // namespace duvo
