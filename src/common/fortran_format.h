// Fortran-compatible formatted text: layouts written as in a FORMAT statement
// ("(1X,4I5)", "1P,5E15.4", "A14,I5,I5,A10", "20F4.1", "/", "3(I5,F8.2)"),
// fixed-column reads of the same layouts, and list-directed reads and writes.
//
// Writes follow gfortran: nX, Tn, TLn, TRn, Iw, Iw.m, Fw.d, Ew.d, Ew.dEe,
// ESw.d, Dw.d, Gw.d, Aw, A, Lw, kP scale (persists to the end of the
// statement), '...' and "..." literals, n(...) repeat groups, "/" line ends,
// ":" and format reversion (a value list longer than the layout continues on
// new lines from the last top-level group). A value that does not fit its
// field becomes asterisks; an exponent of three digits drops the "E"
// (1.0E-101 in E10.3 is " 0.100-100"). Numbers round to nearest (ties to
// even on the exact binary value) and negative zero keeps its sign, as
// gfortran writes them; a REAL(4) item shows the digits of the float value.
// G0 and I0/F0.d take the least width. EN, B, O, Z editing is not provided.
// Integers in F/E fields and reals in I fields are errors, as in Fortran.
//
// list_items writes one record as gfortran's WRITE(*,*): a blank before
// every item (none between two character items), integers in 11 columns
// (20 when beyond 32 bits), REAL(4) with 9 and REAL(8) with 17 significant
// digits in gfortran's widths, characters as they stand, logicals as T/F.
//
// Reads take the same layouts: blanks inside a numeric field are ignored
// (BZ makes them zeros) and a blank field reads as zero; a field without a
// decimal point takes d implied decimals; fields beyond the end of the line
// read as blanks (zero); "/" moves to the next line. Aw into a character
// variable of length len takes the rightmost len characters when w >= len,
// else the field padded with blanks; into a std::string, the field (A: the
// rest of the line). A field that cannot be read, or a number too large for
// its variable, throws InputError naming the file, line and columns; running
// out of lines throws EndOfInput (an InputError). A layout that cannot be parsed, or
// a descriptor that does not suit its value (I with a real, F with an
// integer), throws IoError: that is a fault of the calling code.
//
// Parsed layouts are cached (thread-safe); any thread may format.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "common/errors.h"
#include "common/fstring.h"

namespace duvo {

// Thrown by a read that needs a line after the last one.
class EndOfInput : public InputError {
 public:
  using InputError::InputError;
};

// ---------------------------------------------------------------------------
// Values handed to a formatted or list-directed write.
struct FLogical {
  bool value;
};
using FItem = std::variant<std::int64_t, float, double, std::string_view, FLogical>;

// Values received by a formatted or list-directed read.
struct FCharOut {  // fixed-length character target (padded with blanks)
  char* data;
  std::size_t size;
};
using FOut = std::variant<std::int32_t*, std::int64_t*, float*, double*, FCharOut, std::string*, bool*>;

// The core, independent of argument marshalling.
std::vector<std::string> format_items(std::string_view format, std::span<const FItem> items);
std::string list_items(std::span<const FItem> items);  // one list-directed record

// A source of lines for reads: a unit, or lines in memory.
struct LineSource {
  int unit = 0;                                  // used when lines is empty
  std::span<const std::string> lines{};          // in-memory lines
  std::size_t next = 0;                          // next in-memory line
  std::string name = "";                         // file name for messages
  bool get(std::string& line, long& line_number);
};
void read_items(LineSource& src, std::string_view format, std::span<const FOut> outs);
void read_list_items(LineSource& src, std::span<const FOut> outs);  // in list_read.cpp

// Parses one field as Fortran does for an Fw.d read (blanks ignored, implied
// decimals d when no point is given, exponent with E, D or a sign alone,
// empty = 0). Returns false when the text is not a number or overflows.
bool parse_fortran_real(std::string_view field, int d, double& value);
bool parse_fortran_int(std::string_view field, std::int64_t& value);

// ---------------------------------------------------------------------------
// Marshalling of ordinary arguments (numbers, strings, FString, bool, and
// ranges of them such as std::span, std::vector, std::array, FArray, FView:
// a range contributes its elements in storage order).
namespace fmt_detail {

template <class T>
concept Range = requires(const T& t) {
  t.begin();
  t.end();
} && !std::is_convertible_v<const T&, std::string_view>;

template <class T>
void add_item(std::vector<FItem>& v, const T& x) {
  if constexpr (std::is_same_v<T, bool>) {
    v.emplace_back(FLogical{x});
  } else if constexpr (std::is_integral_v<T>) {
    v.emplace_back(static_cast<std::int64_t>(x));
  } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
    v.emplace_back(x);
  } else if constexpr (requires { x.view(); } && requires { T::length; }) {  // FString
    v.emplace_back(x.view());
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    v.emplace_back(std::string_view(x));
  } else if constexpr (Range<T>) {
    for (const auto& e : x) add_item(v, e);
  } else {
    static_assert(sizeof(T) == 0, "unsupported type in a formatted write");
  }
}

template <class T>
void add_out(std::vector<FOut>& v, T& x) {
  if constexpr (std::is_same_v<T, bool>) {
    v.emplace_back(&x);
  } else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t> ||
                       std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, std::string>) {
    v.emplace_back(&x);
  } else if constexpr (requires { T::length; } && requires { x.data(); }) {  // FString
    v.emplace_back(FCharOut{x.data(), T::length});
  } else if constexpr (requires { x.begin(); x.end(); }) {
    for (auto& e : x) add_out(v, e);
  } else {
    static_assert(sizeof(T) == 0, "unsupported type in a formatted read");
  }
}

}  // namespace fmt_detail

template <class... A>
std::vector<FItem> fitems(const A&... args) {
  std::vector<FItem> v;
  (fmt_detail::add_item(v, args), ...);
  return v;
}

// The lines a formatted write produces.
template <class... A>
std::vector<std::string> format_lines(std::string_view format, const A&... args) {
  const auto v = fitems(args...);
  return format_items(format, v);
}

// The text of a formatted write, lines joined by '\n' (no final line end).
template <class... A>
std::string fformat(std::string_view format, const A&... args) {
  std::string s;
  const auto lines = format_lines(format, args...);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) s += '\n';
    s += lines[i];
  }
  return s;
}

// WRITE(unit, format) args: every line goes to the unit (kTerminal: stdout).
void write_lines(int unit, std::span<const std::string> lines);
template <class... A>
void write_fmt(int unit, std::string_view format, const A&... args) {
  const auto lines = format_lines(format, args...);
  write_lines(unit, lines);
}

// WRITE(unit, *) args.
template <class... A>
std::string list_line(const A&... args) {
  const auto v = fitems(args...);
  return list_items(v);
}
template <class... A>
void write_list(int unit, const A&... args) {
  const std::string s = list_line(args...);
  write_lines(unit, std::span<const std::string>(&s, 1));
}

// READ(unit, format) outs.
template <class... A>
void read_fmt(int unit, std::string_view format, A&... outs) {
  std::vector<FOut> v;
  (fmt_detail::add_out(v, outs), ...);
  LineSource src{unit};
  read_items(src, format, v);
}
template <class... A>
void read_fmt(LineSource& src, std::string_view format, A&... outs) {
  std::vector<FOut> v;
  (fmt_detail::add_out(v, outs), ...);
  read_items(src, format, v);
}

// READ(unit, *) outs.
template <class... A>
void read_list(int unit, A&... outs) {
  std::vector<FOut> v;
  (fmt_detail::add_out(v, outs), ...);
  LineSource src{unit};
  read_list_items(src, v);
}
template <class... A>
void read_list(LineSource& src, A&... outs) {
  std::vector<FOut> v;
  (fmt_detail::add_out(v, outs), ...);
  read_list_items(src, v);
}

}  // namespace duvo
