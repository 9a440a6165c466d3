// Mean and standard error of a correlated series (Monte Carlo samples in
// time order) from the means of ten equal batches.
#pragma once

#include <cmath>
#include <numeric>
#include <vector>

namespace duvo::test {

inline void batch_means(const std::vector<double>& x, double& mean, double& err) {
  const int nb = 10, len = static_cast<int>(x.size()) / nb;
  std::vector<double> m(nb);
  for (int b = 0; b < nb; ++b) m[b] = std::accumulate(x.begin() + b * len, x.begin() + (b + 1) * len, 0.0) / len;
  mean = std::accumulate(m.begin(), m.end(), 0.0) / nb;
  double var = 0.0;
  for (double v : m) var += (v - mean) * (v - mean);
  err = std::sqrt(var / (nb - 1) / nb);
}

}  // namespace duvo::test
