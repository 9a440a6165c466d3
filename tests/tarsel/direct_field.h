// The field equation of one coil set, assembled from the set-up's
// coefficients and sources as a complex sparse system and solved directly
// (Eigen's SparseLU): the reference the relaxation is compared with, in the
// tests and in the benchmark.
//
// Every solved cell c carries
//   (CEFDIAG + i CEFIMAG) E_c - sum over its neighbours of C_nb E_nb
//     = SRCEFI - i SRCEFR,
// cells held at E = 0 and cells outside the window enter as known zeros.
#pragma once

#include <Eigen/SparseLU>
#include <complex>
#include <vector>

#include "tarsel/tarsel_state.h"
#include "workjexi2.h"

namespace duvo::test {

struct DirectField {
  SweepWindow win{};
  std::vector<std::complex<double>> E;  // (i - i0) + (j - j0) * columns
  std::complex<double> at(int i, int j) const {
    if (i < win.i0 || i > win.i1 || j < win.j0 || j > win.j1) return 0.0;
    return E[static_cast<std::size_t>((i - win.i0) + (j - win.j0) * (win.i1 - win.i0 + 1))];
  }
};

class DirectFieldSolver {
 public:
  // Assembles the system of the solved window of the present set-up (the
  // sources of the coil set last prepared by coil_source).
  void assemble() {
    const TarselWork& w = tarsel_work;
    const TarselSaved& s = tarsel_saved;
    const Workjexi2& i2 = workjexi2;
    win_ = {i2.IXZ == 1 && i2.ISYM == 1 ? i2.IRMIN : i2.IRMIN + 1, i2.IRMAX, i2.IZMIN, i2.IZMAX};
    const int ni = win_.i1 - win_.i0 + 1, nj = win_.j1 - win_.j0 + 1;
    index_.assign(static_cast<std::size_t>(ni * nj), -1);
    int n = 0;
    for (int j = win_.j0; j <= win_.j1; ++j)
      for (int i = win_.i0; i <= win_.i1; ++i)
        if (s.IEFMESH(i, j) == 1) index_[cell(i, j)] = n++;
    std::vector<Eigen::Triplet<std::complex<double>>> t;
    rhs_.resize(n);
    for (int j = win_.j0; j <= win_.j1; ++j)
      for (int i = win_.i0; i <= win_.i1; ++i) {
        const int r = index_[cell(i, j)];
        if (r < 0) continue;
        t.emplace_back(r, r, std::complex<double>(w.CEFDIAG(i, j), w.CEFIMAG(i, j)));
        const struct {
          int i, j;
          float c;
        } nb[4] = {
            {i + 1, j, w.CEFE(i, j)}, {i - 1, j, w.CEFW(i, j)}, {i, j + 1, w.CEFN(i, j)}, {i, j - 1, w.CEFS(i, j)}};
        for (const auto& b : nb) {
          if (b.i < win_.i0 || b.i > win_.i1 || b.j < win_.j0 || b.j > win_.j1) continue;
          const int c = index_[cell(b.i, b.j)];
          if (c >= 0 && b.c != 0.0f) t.emplace_back(r, c, -static_cast<double>(b.c));
        }
        rhs_(r) = std::complex<double>(w.SRCEFI(i, j), -w.SRCEFR(i, j));
      }
    A_.resize(n, n);
    A_.setFromTriplets(t.begin(), t.end());
    A_.makeCompressed();
  }
  // Factorises and solves the assembled system.
  DirectField solve() {
    Eigen::SparseLU<Eigen::SparseMatrix<std::complex<double>>> lu;
    lu.compute(A_);
    const Eigen::VectorXcd x = lu.solve(rhs_);
    DirectField f;
    f.win = win_;
    f.E.assign(index_.size(), 0.0);
    for (std::size_t k = 0; k < index_.size(); ++k)
      if (index_[k] >= 0) f.E[k] = x(index_[k]);
    return f;
  }
  int unknowns() const { return static_cast<int>(rhs_.size()); }

 private:
  std::size_t cell(int i, int j) const {
    return static_cast<std::size_t>((i - win_.i0) + (j - win_.j0) * (win_.i1 - win_.i0 + 1));
  }
  SweepWindow win_{};
  std::vector<int> index_;
  Eigen::SparseMatrix<std::complex<double>> A_;
  Eigen::VectorXcd rhs_;
};

}  // namespace duvo::test
