// Arrays with Fortran bounds, stored column-major (first index fastest).
//
//   FArray<T, lo1, hi1, lo2, hi2, ...>  bounds fixed at compile time, storage
//                                       inside the object (state blocks; keep
//                                       big ones in static storage, never on
//                                       the stack)
//   FDynArray<T, R>                     bounds set at run time, heap storage
//                                       allocated once
//   FView<T, R>                         a non-owning view with Fortran bounds
//                                       (what routines take as an argument)
//
// Indexing a(i, j, ...) is checked against the bounds when DUVO_BOUNDS_CHECK
// is defined (the "checked" build) and costs nothing otherwise.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <vector>

namespace duvo {

// Reports an index outside its bounds and aborts (checked build only).
[[noreturn]] void bounds_failure(int dim, long index, long lo, long hi);

#ifdef DUVO_BOUNDS_CHECK
#define DUVO_CHECK_INDEX(dim, i, lo, hi)                  \
  do {                                                    \
    if ((i) < (lo) || (i) > (hi)) ::duvo::bounds_failure((dim), (i), (lo), (hi)); \
  } while (0)
#else
#define DUVO_CHECK_INDEX(dim, i, lo, hi) ((void)0)
#endif

template <class T, int R>
class FView;

// ---------------------------------------------------------------------------
// Compile-time bounds.
template <class T, int... B>
class FArray {
  static_assert(sizeof...(B) >= 2 && sizeof...(B) % 2 == 0, "bounds come in (lo, hi) pairs");

 public:
  static constexpr int rank = static_cast<int>(sizeof...(B) / 2);

 private:
  static constexpr std::array<int, 2 * rank> b_{B...};
  static constexpr std::array<int, rank> make_lo() {
    std::array<int, rank> r{};
    for (int d = 0; d < rank; ++d) r[d] = b_[2 * d];
    return r;
  }
  static constexpr std::array<int, rank> make_hi() {
    std::array<int, rank> r{};
    for (int d = 0; d < rank; ++d) r[d] = b_[2 * d + 1];
    return r;
  }
  static constexpr std::array<std::ptrdiff_t, rank> make_stride() {
    std::array<std::ptrdiff_t, rank> s{};
    std::ptrdiff_t m = 1;
    for (int d = 0; d < rank; ++d) {
      s[d] = m;
      m *= b_[2 * d + 1] - b_[2 * d] + 1;
    }
    return s;
  }
  static constexpr std::size_t make_size() {
    std::size_t n = 1;
    for (int d = 0; d < rank; ++d) n *= static_cast<std::size_t>(b_[2 * d + 1] - b_[2 * d] + 1);
    return n;
  }

 public:
  static constexpr std::array<int, rank> lo = make_lo();
  static constexpr std::array<int, rank> hi = make_hi();
  static constexpr std::array<std::ptrdiff_t, rank> stride = make_stride();
  static constexpr std::size_t count = make_size();
  static_assert([] {
    for (int d = 0; d < rank; ++d)
      if (hi[d] < lo[d]) return false;
    return true;
  }(), "upper bound below lower bound");

  using value_type = T;

  template <class... I>
  [[gnu::always_inline]] T& operator()(I... i) noexcept {
    return v_[offset(i...)];
  }
  template <class... I>
  [[gnu::always_inline]] const T& operator()(I... i) const noexcept {
    return v_[offset(i...)];
  }

  // Fortran LBOUND/UBOUND with dimension numbers from 1.
  static constexpr int lbound(int dim) { return lo[dim - 1]; }
  static constexpr int ubound(int dim) { return hi[dim - 1]; }
  static constexpr int extent(int dim) { return hi[dim - 1] - lo[dim - 1] + 1; }
  static constexpr std::size_t size() { return count; }

  T* data() noexcept { return v_.data(); }
  const T* data() const noexcept { return v_.data(); }
  std::span<T> flat() noexcept { return {v_.data(), count}; }
  std::span<const T> flat() const noexcept { return {v_.data(), count}; }
  T* begin() noexcept { return v_.data(); }
  T* end() noexcept { return v_.data() + count; }
  const T* begin() const noexcept { return v_.data(); }
  const T* end() const noexcept { return v_.data() + count; }
  void fill(const T& x) { v_.fill(x); }

  FView<T, rank> view() noexcept;
  FView<const T, rank> view() const noexcept;

  // The contiguous section with the last index fixed at k (a(:, ..., k)).
  auto last(int k) noexcept;
  auto last(int k) const noexcept;

  bool operator==(const FArray&) const = default;

 private:
  template <class... I>
  [[gnu::always_inline]] static std::ptrdiff_t offset(I... i) noexcept {
    static_assert(sizeof...(I) == rank, "wrong number of indices");
    const std::array<long, rank> ix{static_cast<long>(i)...};
    std::ptrdiff_t off = 0;
    for (int d = 0; d < rank; ++d) {
      DUVO_CHECK_INDEX(d + 1, ix[d], lo[d], hi[d]);
      off += (ix[d] - lo[d]) * stride[d];
    }
    return off;
  }

  std::array<T, count> v_{};
};

// ---------------------------------------------------------------------------
// Run-time bounds shared by the view and the owning dynamic array.
template <int R>
struct FShape {
  std::array<int, R> lo{};
  std::array<int, R> hi{};
  std::array<std::ptrdiff_t, R> stride{};

  static FShape make(const std::array<int, R>& l, const std::array<int, R>& h) {
    FShape s;
    std::ptrdiff_t m = 1;
    for (int d = 0; d < R; ++d) {
      s.lo[d] = l[d];
      s.hi[d] = h[d] < l[d] ? l[d] - 1 : h[d];
      s.stride[d] = m;
      m *= s.hi[d] - s.lo[d] + 1;
    }
    return s;
  }
  std::size_t size() const {
    std::size_t n = 1;
    for (int d = 0; d < R; ++d) n *= static_cast<std::size_t>(hi[d] - lo[d] + 1);
    return n;
  }
  template <class... I>
  [[gnu::always_inline]] std::ptrdiff_t offset(I... i) const noexcept {
    static_assert(sizeof...(I) == R, "wrong number of indices");
    const std::array<long, R> ix{static_cast<long>(i)...};
    std::ptrdiff_t off = 0;
    for (int d = 0; d < R; ++d) {
      DUVO_CHECK_INDEX(d + 1, ix[d], lo[d], hi[d]);
      off += (ix[d] - lo[d]) * stride[d];
    }
    return off;
  }
};

template <class T, int R>
class FView {
 public:
  static constexpr int rank = R;
  FView() = default;
  FView(T* p, const std::array<int, R>& lo, const std::array<int, R>& hi)
      : p_(p), s_(FShape<R>::make(lo, hi)) {}
  // A whole contiguous range with bounds lo..lo+n-1 (rank 1).
  FView(std::span<T> v, int lo = 1) requires(R == 1) : p_(v.data()), s_(FShape<1>::make({lo}, {lo + static_cast<int>(v.size()) - 1})) {}

  template <class... I>
  [[gnu::always_inline]] T& operator()(I... i) const noexcept {
    return p_[s_.offset(i...)];
  }
  int lbound(int dim) const { return s_.lo[dim - 1]; }
  int ubound(int dim) const { return s_.hi[dim - 1]; }
  int extent(int dim) const { return s_.hi[dim - 1] - s_.lo[dim - 1] + 1; }
  std::size_t size() const { return s_.size(); }
  T* data() const noexcept { return p_; }
  std::span<T> flat() const noexcept { return {p_, size()}; }
  T* begin() const noexcept { return p_; }
  T* end() const noexcept { return p_ + size(); }

  FView<T, R - 1> last(int k) const noexcept requires(R > 1) {
    DUVO_CHECK_INDEX(R, k, s_.lo[R - 1], s_.hi[R - 1]);
    std::array<int, R - 1> l{}, h{};
    for (int d = 0; d < R - 1; ++d) {
      l[d] = s_.lo[d];
      h[d] = s_.hi[d];
    }
    return FView<T, R - 1>(p_ + (k - s_.lo[R - 1]) * s_.stride[R - 1], l, h);
  }

 private:
  T* p_ = nullptr;
  FShape<R> s_{};
};

template <class T, int... B>
FView<T, FArray<T, B...>::rank> FArray<T, B...>::view() noexcept {
  return FView<T, rank>(v_.data(), lo, hi);
}
template <class T, int... B>
FView<const T, FArray<T, B...>::rank> FArray<T, B...>::view() const noexcept {
  return FView<const T, rank>(v_.data(), lo, hi);
}
template <class T, int... B>
auto FArray<T, B...>::last(int k) noexcept {
  return view().last(k);
}
template <class T, int... B>
auto FArray<T, B...>::last(int k) const noexcept {
  return view().last(k);
}

// ---------------------------------------------------------------------------
// Run-time bounds, owning. Allocate once (at start-up or on first use).
template <class T, int R>
class FDynArray {
 public:
  static constexpr int rank = R;
  FDynArray() = default;
  FDynArray(const std::array<int, R>& lo, const std::array<int, R>& hi) { allocate(lo, hi); }

  void allocate(const std::array<int, R>& lo, const std::array<int, R>& hi) {
    s_ = FShape<R>::make(lo, hi);
    v_.assign(s_.size(), T{});
  }
  template <class... I>
  [[gnu::always_inline]] T& operator()(I... i) noexcept {
    return v_[s_.offset(i...)];
  }
  template <class... I>
  [[gnu::always_inline]] const T& operator()(I... i) const noexcept {
    return v_[s_.offset(i...)];
  }
  int lbound(int dim) const { return s_.lo[dim - 1]; }
  int ubound(int dim) const { return s_.hi[dim - 1]; }
  int extent(int dim) const { return s_.hi[dim - 1] - s_.lo[dim - 1] + 1; }
  std::size_t size() const { return v_.size(); }
  T* data() noexcept { return v_.data(); }
  const T* data() const noexcept { return v_.data(); }
  std::span<T> flat() noexcept { return v_; }
  std::span<const T> flat() const noexcept { return v_; }
  void fill(const T& x) { std::fill(v_.begin(), v_.end(), x); }
  FView<T, R> view() noexcept { return FView<T, R>(v_.data(), s_.lo, s_.hi); }
  FView<const T, R> view() const noexcept { return FView<const T, R>(v_.data(), s_.lo, s_.hi); }

 private:
  FShape<R> s_{};
  std::vector<T> v_;
};

}  // namespace duvo
