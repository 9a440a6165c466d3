// The weighted 5-point average of the kinetics' smoothing passes: the cell
// weighs 0.6, each of its four neighbours 0.1, each term masked by the plasma
// flag P. Neighbour indices are clamped to the cells 1..nr, 1..nz, so that at
// an edge the cell stands in for its missing neighbour (an edge cell weighs
// its own value 0.7 against 0.1 for each real neighbour). The small constant
// of the denominator makes a cell with no plasma around it average to 0.
#pragma once

#include <algorithm>

namespace duvo {

template <class T, class Field, class Mask>
T five_point_average(const Field& F, const Mask& P, int i, int j, int nr, int nz) {
  const int in = std::min(i + 1, nr), ip = std::max(i - 1, 1);
  const int jn = std::min(j + 1, nz), jp = std::max(j - 1, 1);
  const auto p = [&](int a, int b) { return static_cast<T>(P(a, b)); };
  const auto f = [&](int a, int b) { return static_cast<T>(F(a, b)); };
  const T num = static_cast<T>(0.6) * p(i, j) * f(i, j) +
                static_cast<T>(0.1) * (p(i, jn) * f(i, jn) + p(i, jp) * f(i, jp) + p(ip, j) * f(ip, j) + p(in, j) * f(in, j));
  const T den = static_cast<T>(0.6) * p(i, j) + static_cast<T>(1.0e-35) +
                static_cast<T>(0.1) * (p(i, jn) + p(i, jp) + p(ip, j) + p(in, j));
  return num / den;
}

}  // namespace duvo
