/*
 * Splits list-directed and namelist text into items, pulling in lines through get_ as they are
 * needed, and converts item text to integers, reals and logicals. next_item drives the lexer:
 * skip_space finds the next significant character, and the item kind follows from that character
 * and from need_value_, which carries the comma state between calls. Malformed quotes and repeat
 * counts throw LexError, while the converters keep no state and report failure through their
 * result, leaving the target unchanged.
 */
#include "common/list_lexer.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace duvo::list_lex {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_name_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool is_name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

}  // namespace

bool iequal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

// On failure the buffer is emptied so that pos_ stays valid, while number_ keeps the number of the
// last line read.
bool Lexer::load_line() {
  long n = 0;
  if (!get_(line_, n)) {
    line_.clear();
    pos_ = 0;
    loaded_ = false;
    return false;
  }
  number_ = n;
  pos_ = 0;
  loaded_ = true;
  return true;
}

void Lexer::skip_blanks() {
  while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t')) ++pos_;
}

bool Lexer::skip_space() {
  for (;;) {
    if (!loaded_ && !load_line()) return false;
    skip_blanks();
    // In namelist mode a "!" here starts a comment, so the rest of the line is dropped as if the
    // line had ended.
    if (pos_ < line_.size() && !(namelist_ && line_[pos_] == '!')) return true;
    if (!load_line()) return false;
  }
}

bool Lexer::is_separator(char c) const {
  return c == ' ' || c == '\t' || c == ',' || c == '/' || c == '\n' || (namelist_ && c == '!');
}

// Looks ahead on the current line without moving pos_. This separates a key from a value that
// starts with a letter: "T = 1" is a key, "T, F" is not.
bool Lexer::at_key_name() const {
  std::size_t p = pos_;
  if (p >= line_.size() || !is_name_start(line_[p])) return false;
  while (p < line_.size() && is_name_char(line_[p])) ++p;
  while (p < line_.size() && (line_[p] == ' ' || line_[p] == '\t')) ++p;
  return p < line_.size() && (line_[p] == '=' || line_[p] == '(' || line_[p] == '%');
}

std::string Lexer::read_quoted(char quote) {
  std::string s;
  const long start = number_;
  for (;;) {
    if (pos_ >= line_.size()) {
      // The value continues on the next line; the line end is not part of it.
      if (!load_line())
        throw LexError("a character value opened on line " + std::to_string(start) + " is not closed before the end of the file", start);
      // The new line may be empty, so the length is tested again before a character is taken.
      continue;
    }
    const char c = line_[pos_++];
    if (c != quote) {
      s.push_back(c);
      continue;
    }
    // Both delimiters must stand on the same line: 'it''s' gives it's, but a quote that ends a
    // line closes the value.
    if (pos_ < line_.size() && line_[pos_] == quote) {  // doubled delimiter
      s.push_back(quote);
      ++pos_;
      continue;
    }
    if (pos_ < line_.size() && !is_separator(line_[pos_]))
      throw LexError(std::string("unexpected '") + line_[pos_] + "' after a character value", number_);
    return s;
  }
}

// Slash, Marker and Name leave pos_ on their first character, so another call returns the same
// item until the caller moves on.
Item Lexer::next_item() {
  for (;;) {
    Item it;
    if (!skip_space()) return it;  // Eof
    it.line = number_;
    const char c = line_[pos_];
    if (c == ',') {
      ++pos_;
      // need_value_ stays set after a null, so "1,,2" gives 1, Null, 2: the first comma closes the
      // 1, the second finds nothing before it, and the 2 clears the flag.
      if (need_value_) {  // nothing since the last comma: a null value
        it.kind = Item::Null;
        return it;
      }
      need_value_ = true;  // the comma closes the value before it
      continue;
    }
    if (c == '/') {
      it.kind = Item::Slash;
      return it;
    }
    if (namelist_ && (c == '&' || c == '$')) {
      it.kind = Item::Marker;
      return it;
    }
    if (namelist_ && at_key_name()) {
      it.kind = Item::Name;
      return it;
    }
    // Repeat count: digits followed by '*'.
    std::size_t p = pos_;
    while (p < line_.size() && is_digit(line_[p])) ++p;
    if (p > pos_ && p < line_.size() && line_[p] == '*') {
      long r = 0;
      const auto res = std::from_chars(line_.data() + pos_, line_.data() + p, r);
      if (res.ec != std::errc() || r <= 0)
        throw LexError("bad repeat count '" + line_.substr(pos_, p - pos_) + "'", number_);
      it.repeat = r;
      pos_ = p + 1;
      // "3*" with nothing after it is three nulls. Clearing need_value_ lets a following comma
      // close them instead of adding a fourth.
      if (pos_ >= line_.size() || is_separator(line_[pos_])) {
        it.kind = Item::Null;
        need_value_ = false;
        return it;
      }
    }
    need_value_ = false;
    it.kind = Item::Value;
    const char q = line_[pos_];
    if (q == '\'' || q == '"') {
      ++pos_;
      it.quoted = true;
      it.text = read_quoted(q);
      return it;
    }
    const std::size_t b = pos_;
    while (pos_ < line_.size() && !is_separator(line_[pos_])) ++pos_;
    it.text = line_.substr(b, pos_ - b);
    return it;
  }
}

// ---------------------------------------------------------------------------
// Conversions.

bool to_int64(std::string_view t, std::int64_t& value) {
  if (t.empty()) return false;
  bool neg = false;
  if (t[0] == '+' || t[0] == '-') {
    neg = t[0] == '-';
    t.remove_prefix(1);
  }
  if (t.empty()) return false;
  std::uint64_t mag = 0;
  for (char c : t) {
    if (!is_digit(c)) return false;
    const unsigned d = static_cast<unsigned>(c - '0');
    // Tests before multiplying, since unsigned arithmetic would wrap silently and let a wrong
    // value through.
    if (mag > (std::numeric_limits<std::uint64_t>::max() - d) / 10) return false;
    mag = mag * 10 + d;
  }
  constexpr std::uint64_t max_pos = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (neg) {
    if (mag > max_pos + 1) return false;
    // The lowest value has no positive counterpart in 64 bits, so -9223372036854775808 is produced
    // directly instead of by negation.
    value = mag == max_pos + 1 ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(mag);
  } else {
    if (mag > max_pos) return false;
    value = static_cast<std::int64_t>(mag);
  }
  return true;
}

namespace {

// Rewrites a Fortran real into the form from_chars takes ("-12.5E+3"), or
// returns "inf"/"nan" (with sign) for the special values; empty when the
// text is not a real.
std::string normalise_real(std::string_view t) {
  // A leading plus is dropped because from_chars refuses one. "+1.5D3" becomes "1.5E3", and
  // "1.0-101", with a sign alone as exponent, becomes "1.0E-101".
  std::string out;
  if (t.empty()) return out;
  std::size_t i = 0;
  if (t[0] == '+' || t[0] == '-') {
    if (t[0] == '-') out.push_back('-');
    i = 1;
  }
  std::string_view body = t.substr(i);
  if (iequal(body, "INF") || iequal(body, "INFINITY")) return out + "inf";
  if (body.size() >= 3 && iequal(body.substr(0, 3), "NAN")) {
    std::string_view tail = body.substr(3);
    if (tail.empty() || (tail.front() == '(' && tail.back() == ')')) return out + "nan";
    return {};
  }
  std::size_t digits = 0;
  while (i < t.size() && is_digit(t[i])) {
    out.push_back(t[i++]);
    ++digits;
  }
  if (i < t.size() && t[i] == '.') {
    out.push_back('.');
    ++i;
    while (i < t.size() && is_digit(t[i])) {
      out.push_back(t[i++]);
      ++digits;
    }
  }
  // Digits on either side of the point are enough, so "5." and ".5" pass, but a lone "." or sign
  // does not.
  if (digits == 0) return {};
  if (i == t.size()) return out;
  const char e = upper(t[i]);
  if (e == 'E' || e == 'D' || e == 'Q') {
    ++i;
  } else if (t[i] != '+' && t[i] != '-') {
    return {};
  }
  out.push_back('E');
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) out.push_back(t[i++]);
  std::size_t exp_digits = 0;
  while (i < t.size() && is_digit(t[i])) {
    out.push_back(t[i++]);
    ++exp_digits;
  }
  if (exp_digits == 0 || i != t.size()) return {};
  return out;
}

template <class T>
RealResult to_real(std::string_view text, T& value) {
  const std::string s = normalise_real(text);
  if (s.empty()) return RealResult::Bad;
  const bool neg = s[0] == '-';
  const std::string_view mag = std::string_view(s).substr(neg ? 1 : 0);
  if (mag == "inf") {
    value = neg ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    return RealResult::Ok;
  }
  if (mag == "nan") {
    value = std::numeric_limits<T>::quiet_NaN();
    return RealResult::Ok;
  }
  T v{};
  const auto res = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be used up; a partial match is not a number.
  if (res.ptr != s.data() + s.size()) return RealResult::Bad;
  // from_chars leaves v untouched when out of range and does not tell the two directions apart, so
  // strtof or strtod decides: for a double "1E-400" gives zero, "1E400" gives infinity and is
  // refused.
  if (res.ec == std::errc::result_out_of_range) {
    // Underflow gives the nearest representable value (zero or subnormal);
    // overflow of a finite number is refused.
    errno = 0;
    if constexpr (std::is_same_v<T, float>) v = std::strtof(s.c_str(), nullptr);
    else v = std::strtod(s.c_str(), nullptr);
    if (std::isinf(v)) return RealResult::Overflow;
  } else if (res.ec != std::errc()) {
    return RealResult::Bad;
  }
  value = v;
  return RealResult::Ok;
}

}  // namespace

RealResult to_double(std::string_view text, double& value) { return to_real(text, value); }
RealResult to_float(std::string_view text, float& value) { return to_real(text, value); }

// Only the first letter after an optional point counts, so ".TRUE.", "T" and "tx" all read as
// true.
bool to_logical(std::string_view t, bool& value) {
  if (!t.empty() && t[0] == '.') t.remove_prefix(1);
  if (t.empty()) return false;
  const char c = upper(t[0]);
  if (c != 'T' && c != 'F') return false;
  value = c == 'T';
  return true;
}

}  // namespace duvo::list_lex
