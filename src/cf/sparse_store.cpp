#include "cf/sparse_store.h"

#include "cf/potential.h"
#include "dsos/dslucs.h"
#include "dsos/dslugm.h"
#include "sparse_solver.h"
#include "workjexi4.h"

namespace duvo {

void SparseStore::start(int n, std::size_t entries) {
  ia.clear();
  ja.clear();
  a.clear();
  ia.reserve(entries);
  ja.reserve(entries);
  a.reserve(entries);
  b.assign(static_cast<std::size_t>(n), 0.0);
  x.assign(static_cast<std::size_t>(n), 0.0);
}

SparseSolve solve_sparse_store(SparseStore& s, int type, double tol, int itmax, int nsave, int direct_mode) {
  SparseSolve r;
  const int n = static_cast<int>(s.b.size());
  const int nelt = static_cast<int>(s.a.size());
  double err = 0.0;
  // dslucs and dslugm turn the triads into columns in place: JA then holds
  // the n + 1 column starts and a closing word, more values than the triads
  // themselves when the system has fewer than n + 2 entries (a system of
  // identity rows only).
  if ((type == 1 || type == 2) && s.ja.size() < static_cast<std::size_t>(n) + 2)
    s.ja.resize(static_cast<std::size_t>(n) + 2, 0);
  switch (type) {
    case 1: {
      // dslucs writes every word of its work before it reads it: the arrays
      // of the last solve are reused as they stand.
      const auto len = dslucs_work_lengths(n, nelt, 0);
      s.rwork.resize(static_cast<std::size_t>(len.lenw));
      s.iwork.resize(static_cast<std::size_t>(len.leniw));
      dslucs(n, s.b, s.x, nelt, s.ia, s.ja, s.a, 0, 2, tol, itmax, r.iter, err, r.ierr, 0, s.rwork, len.lenw,
             s.iwork, len.leniw);
      break;
    }
    case 2: {
      const auto len = dslugm_work_lengths(n, nelt, nsave, 0);
      s.rwork.assign(static_cast<std::size_t>(len.lenw), 0.0);
      s.iwork.assign(static_cast<std::size_t>(len.leniw), 0);
      dslugm(n, s.b, s.x, nelt, s.ia, s.ja, s.a, 0, nsave, 2, tol, itmax, r.iter, err, r.ierr, 0, s.rwork, len.lenw,
             s.iwork, len.leniw);
      break;
    }
    case 3:
      s.rwork.assign(1, 0.0);
      sparse_fgmres(n, s.b, s.x, nelt, s.ia, s.ja, s.a, tol, itmax, 20, s.rwork, 1, r.ierr, r.ipar);
      r.iter = r.ipar[3];
      break;
    default:
      sparse_direct(n, s.b, s.x, nelt, s.ia, s.ja, s.a, direct_mode, r.ierr, r.iparm, workjexi4.IPARDISO_PCGS);
      r.iter = 1;
      break;
  }
  return r;
}

void report_sparse_error(const SparseSolve& r, int type, int itmax, int npass) {
  if (r.ierr == 0) return;
  if (type == 1) dslucs_error_check(r.ierr, itmax, npass, "DSLUCS");
  if (type == 2) dslucs_error_check(r.ierr, itmax, npass, "DSLUGM");
  if (type == 3) fgmres_error_check(r.ierr, r.ipar);
  if (type == 4) direct_error_check(r.ierr, r.iparm);
}

}  // namespace duvo
