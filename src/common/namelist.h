// Namelist input and output (&GROUP key = value, ... /).
//
// A group is described by a table of bindings: each key names a typed slot
// (integer, real, double, character of fixed length, logical; scalars or
// arrays with a Fortran lower bound). The reader finds "&NAME" as a whole
// name (so &DATAIN never matches &DATAIN_MODULES; "$NAME" is accepted too),
// either after a rewind or from the current position, assigns "KEY = v",
// "KEY(i) = v, v" (from element i on), "KEY(i:j) = ...", "KEY = r*v", nulls,
// E and D exponents, '...' and "..." strings, T/F and .TRUE./.FALSE.
// logicals, case-insensitive keys and "!" comments, and leaves the unit
// positioned after the line that closes the group ("/", "&END" or "$END"). An
// unknown key, a bad value (a text for a number, 1.5 for an integer, a finite
// number beyond the range of its type), an index out of bounds, too many
// values or an unterminated group throws InputError naming the file, the
// line, the group and the key. A key given twice keeps the later value.
//
// The writer puts out "&GROUP", one " KEY = v1, v2, ..." line per key (reals
// in the shortest form that reads back to the same bits) and "/".
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "common/fstring.h"

namespace duvo {

enum class NmlType { Int, Real, Double, Char, Logical };

struct NmlBinding {
  std::string_view name;   // upper case
  NmlType type;
  void* slot;              // first element
  std::size_t count = 1;   // number of elements (1 for a scalar)
  std::size_t char_len = 0;  // for NmlType::Char
  int lower = 1;           // Fortran lower bound of an array
  bool array = false;      // takes subscripts (an array, even of one element)
};

// Binds a scalar or FString.
template <class T>
NmlBinding nml_bind(std::string_view name, T& x) {
  if constexpr (std::is_same_v<T, std::int32_t>) return {name, NmlType::Int, &x};
  else if constexpr (std::is_same_v<T, float>) return {name, NmlType::Real, &x};
  else if constexpr (std::is_same_v<T, double>) return {name, NmlType::Double, &x};
  else if constexpr (std::is_same_v<T, bool>) return {name, NmlType::Logical, &x};
  else if constexpr (requires { T::length; }) return {name, NmlType::Char, x.data(), 1, T::length};
  else static_assert(sizeof(T) == 0, "unsupported namelist type");
}

// Binds an array (anything with data() and size(), elements of the types above).
template <class A>
NmlBinding nml_bind_array(std::string_view name, A& a, int lower = 1) {
  using E = std::remove_cvref_t<decltype(*a.data())>;
  NmlBinding b = nml_bind(name, *a.data());
  b.count = a.size();
  b.lower = lower;
  b.array = true;
  (void)sizeof(E);
  return b;
}

// Seeks &group in `unit` (after a rewind when `rewind_first`), reads it into
// the bound slots and returns true; returns false, leaving the unit at end of
// file, when the group is not found.
bool read_namelist(int unit, std::string_view group, std::span<const NmlBinding> keys, bool rewind_first = true);

// Writes &group with every bound key, then "/".
void write_namelist(int unit, std::string_view group, std::span<const NmlBinding> keys);

}  // namespace duvo
