// In-place permutation of a vector by chasing the cycles of the permutation.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "common/farray.h"
#include "dsos/sparse_util.h"

namespace duvo {

namespace {

template <class T>
void permute(const char* name, int n, std::span<T> x_, std::span<int> perm_) {
  if (n <= 0) return;
  if (x_.size() < static_cast<std::size_t>(n) || perm_.size() < static_cast<std::size_t>(n))
    throw std::invalid_argument(std::string(name) + ": arrays shorter than N");
  const FView<T, 1> x(x_);
  const FView<int, 1> perm(perm_);
  for (int j = 1; j <= n; ++j)
    if (perm(j) < 1 || perm(j) > n)
      throw std::invalid_argument(std::string(name) + ": PERM(" + std::to_string(j) + ") = " + std::to_string(perm(j)) +
                                  " outside 1.." + std::to_string(n));
  // Visited places are marked by a negative PERM entry.
  int init = 1;
  T tmp = x(init);
  int ii = perm(init);
  perm(init) = -perm(init);
  int k = 0;
  for (;;) {
    k = k + 1;
    const T tmp1 = x(ii);
    x(ii) = tmp;
    const int next = perm(ii);
    if (next < 0) {
      do ++init;
      while (init <= n && perm(init) < 0);
      if (init > n) break;
      tmp = x(init);
      ii = perm(init);
      perm(init) = -perm(init);
      continue;
    }
    // More moves than elements: PERM repeats a target (not a permutation).
    if (k > n) break;
    tmp = tmp1;
    perm(ii) = -perm(ii);
    ii = next;
  }
  for (int j = 1; j <= n; ++j) perm(j) = -perm(j);
}

}  // namespace

void dvperm(int n, std::span<double> x, std::span<int> perm) { permute("dvperm", n, x, perm); }
void ivperm(int n, std::span<int> ix, std::span<int> perm) { permute("ivperm", n, ix, perm); }

}  // namespace duvo
