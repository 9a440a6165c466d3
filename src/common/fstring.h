// Fixed-length character data with Fortran semantics.
//
// An FString<N> holds exactly N characters. A new FString holds N zero bytes
// (the state of a string option nobody set), which is not the same as N
// blanks. Assignment pads with blanks or truncates. Comparison follows
// Fortran: the shorter operand is taken as padded with blanks, so "AR" equals
// "AR        ", but a zero-byte string equals neither.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace duvo {

// Trailing blanks removed (Fortran TRIM); zero bytes are kept.
constexpr std::string_view trim_right(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}

// Fortran character equality: the shorter operand is padded with blanks.
constexpr bool fortran_equal(std::string_view a, std::string_view b) {
  return trim_right(a) == trim_right(b);
}

template <std::size_t N>
class FString {
 public:
  static constexpr std::size_t length = N;

  constexpr FString() = default;
  constexpr FString(std::string_view s) { assign(s); }  // NOLINT: implicit like Fortran assignment
  constexpr FString(const char* s) { assign(std::string_view(s)); }
  template <std::size_t M>
  constexpr FString(const FString<M>& o) {  // NOLINT: implicit like Fortran assignment
    assign(o.view());
  }

  constexpr FString& operator=(std::string_view s) {
    assign(s);
    return *this;
  }
  constexpr FString& operator=(const char* s) {
    assign(std::string_view(s));
    return *this;
  }
  template <std::size_t M>
  constexpr FString& operator=(const FString<M>& o) {
    assign(o.view());
    return *this;
  }

  constexpr void assign(std::string_view s) {
    const std::size_t n = std::min(N, s.size());
    for (std::size_t i = 0; i < n; ++i) c_[i] = s[i];
    for (std::size_t i = n; i < N; ++i) c_[i] = ' ';
  }
  // Back to the unset state: N zero bytes.
  constexpr void clear_unset() { c_.fill('\0'); }
  constexpr bool is_unset() const {
    return std::all_of(c_.begin(), c_.end(), [](char ch) { return ch == '\0'; });
  }
  constexpr bool is_blank() const {
    return std::all_of(c_.begin(), c_.end(), [](char ch) { return ch == ' '; });
  }

  // All N characters, padding included.
  constexpr std::string_view view() const { return {c_.data(), N}; }
  // Without trailing blanks (Fortran TRIM).
  constexpr std::string_view trimmed() const { return trim_right(view()); }
  std::string str() const { return std::string(trimmed()); }

  constexpr char& operator[](std::size_t i) { return c_[i]; }
  constexpr char operator[](std::size_t i) const { return c_[i]; }
  constexpr char* data() { return c_.data(); }
  constexpr const char* data() const { return c_.data(); }
  static constexpr std::size_t size() { return N; }

  // Substring with Fortran positions (1-based, inclusive).
  constexpr std::string_view sub(std::size_t first, std::size_t last) const {
    return view().substr(first - 1, last - first + 1);
  }

  friend constexpr bool operator==(const FString& a, std::string_view b) { return fortran_equal(a.view(), b); }
  template <std::size_t M>
  friend constexpr bool operator==(const FString& a, const FString<M>& b) {
    return fortran_equal(a.view(), b.view());
  }

 private:
  std::array<char, N> c_{};
};

// Names used throughout the program.
using SpeciesName = FString<10>;
using ProcessTitle = FString<30>;
using RunTitle = FString<79>;

}  // namespace duvo
