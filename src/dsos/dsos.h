// Nonlinear systems f_k(x) = 0, k = 1..N, by Brown's method.
//
// Within one iteration the equations are linearised one after another by
// difference quotients; each linearised equation is solved for its variable
// of largest derivative, which is then eliminated from the equations that
// follow, and the resulting triangular system gives the correction of all
// variables. A factorisation may be reused for several iterations.
//
// dsos(f, NEQ, X, RTOLX, ATOLX, TOLF, IFLAG, RW, LRW, IW, LIW)
//   f(x, k)  residual of equation k (1-based) at the N variables x
//   IFLAG    in: -1 reads IW(1) (-1 prints each iterate) and IW(2)
//            (iteration limit, default 50); out: the status
//              1 corrections within the tolerances, residual did not grow
//              2 residual norm <= TOLF      3 both 1 and 2
//              4 stalled at the limit of the arithmetic
//              5 iteration limit reached    6 limit reached, erratic norms
//              7 diverging                  8 no usable derivative
//              9 an input check failed (only when messages return)
//   RW       LRW >= 1 + 6N + N(N+1)/2; RW(1) = residual norm on return
//   IW       LIW >= 3 + N; IW(3) = iterations done
// Input errors are reported through xermsg (the run ends under the control
// values this system keeps); non-convergence only through IFLAG.
#pragma once

#include <functional>
#include <span>

namespace duvo {

using DsosFunction = std::function<double(std::span<const double> x, int k)>;

void dsos(const DsosFunction& fnc, int neq, std::span<double> x, double rtolx, double atolx, double tolf, int& iflag,
          std::span<double> rw, int lrw, std::span<int> iw, int liw);

// The iteration on the split work space (see dsos.cpp).
void dsoseq(const DsosFunction& fnc, int n, std::span<double> s, double rtolx, double atolx, double tolf, int& iflag,
            int& mxit, int ncjs, int nsrrc, int nsri, int iprint, double& fmax, std::span<double> c, int nc,
            std::span<double> b, std::span<double> p, std::span<double> temp, std::span<double> x,
            std::span<double> y, std::span<double> fac, std::span<int> is);

// Back-substitution over rows k-1 .. 1 of the packed unit upper triangular
// factor c (m: position of the diagonal slot of row k). Columns k .. N are
// taken as zero except column l when l >= k.
void dsossl(int k, int n, int l, std::span<double> x, std::span<const double> c, std::span<const double> b, int m);

}  // namespace duvo
