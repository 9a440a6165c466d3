// Iterative solve of a triad-form system: ILUT factors of the matrix
// precondition restarted FGMRES, which stops on the true residual. Bad
// arguments, ILUT faults and solver failures return their codes (explained
// by fgmres_error_check) with a one-line notice on the terminal.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "common/fortran_format.h"
#include "common/messages.h"
#include "solverlink/csr_matrix.h"
#include "solverlink/fgmres.h"
#include "solverlink/ilut.h"
#include "sparse_solver.h"
#include "state_registry.h"

namespace duvo {

namespace {

// Storage kept from one solve to the next: the callers solve systems of the
// same size every fluid step.
struct FgmresStore {
  CsrMatrix matrix;
  std::vector<int> slot;
  IlutFactors factors;
  FgmresWork krylov;
};
FgmresStore store;

}  // namespace
DUVO_STATE_RESET(sparse_fgmres_saved, [] { store = FgmresStore{}; })

namespace {

int solve(int n, std::span<const double> b, std::span<double> x, int nelt, std::span<const int> ia,
          std::span<const int> ja, std::span<const double> a, double tol, int itmax, int maxfil, int& iterations) {
  if (n <= 0 || b.size() < std::size_t(n) || x.size() < std::size_t(n) || itmax <= 0 || !(tol > 0.0) ||
      !std::isfinite(tol))
    return -12;
  if (maxfil < 0) return -105;
  if (nelt <= 0 || ia.size() < std::size_t(nelt) || ja.size() < std::size_t(nelt) || a.size() < std::size_t(nelt))
    return -101;
  CsrMatrix& m = store.matrix;
  const TriadCheck pattern = csr_pattern(n, nelt, ia, ja, m, store.slot);
  if (pattern.kind == TriadCheck::RowOutside) return -103;
  if (pattern.kind == TriadCheck::ColumnOutside) return -107;
  if (csr_values(a, store.slot, m).kind != TriadCheck::Ok) return -101;
  const auto finite = [](double v) { return std::isfinite(v); };
  if (!std::all_of(b.begin(), b.begin() + n, finite) || !std::all_of(x.begin(), x.begin() + n, finite)) return -10000;
  if (const int code = ilut_factor(m, tol, maxfil, store.factors); code != 0) return code;
  return fgmres(m, store.factors, b.first(n), x.first(n), tol, itmax, iterations, store.krylov);
}

}  // namespace

void sparse_fgmres(int n, std::span<const double> b, std::span<double> x, int nelt, std::span<const int> ia,
                   std::span<const int> ja, std::span<const double> a, double tol, int itmax, int maxfil,
                   std::span<double> rwork, int lenw, int& ierr, std::span<int, 128> ipar) {
  int iterations = 0;
  try {
    ierr = solve(n, b, x, nelt, ia, ja, a, tol, itmax, maxfil, iterations);
  } catch (const std::bad_alloc&) {
    ierr = -10000;
  }
  ipar[3] = iterations;
  if (ierr != 0) message(Sink::TerminalOnly, format_lines("('the solver has returned the error code',I5)", ierr));
}

}  // namespace duvo
