// Namelist reading and writing.
//
// The reader scans the unit for "&NAME" or "$NAME" (the name matched as a
// whole word, case-insensitively), then reads "KEY = values" and
// "KEY(i) = values" items with the shared list lexer until "/", "&END" or
// "$END". The rest of the closing line is passed over, so the next line read
// from the unit is the one after it.
#include "common/namelist.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/list_lexer.h"
#include "common/units.h"

namespace duvo {

namespace {

using list_lex::Item;
using list_lex::Lexer;

bool is_name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// A character that may follow a group name ("&NAME" must be a whole word).
bool ends_group_name(std::string_view rest) {
  if (rest.empty()) return true;
  const char c = rest[0];
  return c == ' ' || c == '\t' || c == ',' || c == '/' || c == ';' || c == '!';
}

const char* type_name(NmlType t) {
  switch (t) {
    case NmlType::Int: return "an integer";
    case NmlType::Real: return "a real";
    case NmlType::Double: return "a double precision";
    case NmlType::Char: return "a character";
    case NmlType::Logical: return "a logical";
  }
  return "?";
}

class Reader {
 public:
  Reader(int unit, std::string_view group, std::span<const NmlBinding> keys)
      : unit_(unit),
        group_(group),
        keys_(keys),
        lx_(
            [unit](std::string& line, long& number) {
              if (!read_line(unit, line)) return false;
              number = unit_line_number(unit);
              return true;
            },
            true) {}

  bool find_group();
  void read_body();

 private:
  [[noreturn]] void fail(const std::string& what, long line = -1, std::string_view key = {}) const {
    std::string m = "error in namelist group &" + upper_name(group_) + " of \"" + unit_file_name(unit_) + "\"";
    const long l = line >= 0 ? line : lx_.line_number();
    if (l > 0) m += ", line " + std::to_string(l);
    if (!key.empty()) m += ", key " + upper_name(key);
    m += ": " + what;
    throw InputError(m);
  }
  static std::string upper_name(std::string_view s) {
    std::string u(s);
    for (char& c : u) c = list_lex::upper(c);
    return u;
  }
  const NmlBinding* lookup(std::string_view name) const {
    for (const auto& k : keys_)
      if (list_lex::iequal(k.name, name)) return &k;
    return nullptr;
  }
  long read_subscript(const std::string& key);
  void read_item();
  void assign(const NmlBinding& k, std::size_t element, const Item& it);

  int unit_;
  std::string_view group_;
  std::span<const NmlBinding> keys_;
  Lexer lx_;
  long header_line_ = 0;
  std::string unclosed() const {
    return "the group that begins on line " + std::to_string(header_line_) +
           " is not closed by \"/\" or \"&END\" before the end of the file";
  }
};

bool Reader::find_group() {
  // Scan every character as the Fortran runtime does: a group header may
  // stand anywhere on a line; "!" comments are passed over.
  while (lx_.load_line()) {
    while (!lx_.at_line_end()) {
      const char c = lx_.peek();
      if (c == '!') break;
      lx_.advance();
      if (c != '&' && c != '$') continue;
      const std::string_view rest = lx_.rest();
      if (rest.size() >= group_.size() && list_lex::iequal(rest.substr(0, group_.size()), group_) &&
          ends_group_name(rest.substr(group_.size()))) {
        lx_.advance(group_.size());
        header_line_ = lx_.line_number();
        return true;
      }
    }
  }
  return false;
}

void Reader::read_body() {
  for (;;) {
    if (!lx_.skip_space()) fail(unclosed());
    const char c = lx_.peek();
    if (c == ',' || c == ';') {
      lx_.advance();
      continue;
    }
    if (c == '/') {
      lx_.drop_rest_of_line();
      return;
    }
    if (c == '&' || c == '$') {
      lx_.advance();
      const std::string_view rest = lx_.rest();
      if (rest.size() >= 3 && list_lex::iequal(rest.substr(0, 3), "END") && ends_group_name(rest.substr(3))) {
        lx_.drop_rest_of_line();
        return;
      }
      fail("the group is not closed by \"/\" or \"&END\" before \"" + std::string(1, c) +
           std::string(rest.substr(0, std::min<std::size_t>(rest.size(), 20))) + "\"");
    }
    read_item();
  }
}

long Reader::read_subscript(const std::string& key) {
  lx_.skip_blanks();
  const std::string_view r = lx_.rest();
  std::size_t p = 0;
  if (p < r.size() && (r[p] == '+' || r[p] == '-')) ++p;
  while (p < r.size() && r[p] >= '0' && r[p] <= '9') ++p;
  std::int64_t v = 0;
  if (!list_lex::to_int64(r.substr(0, p), v) || v < std::numeric_limits<int>::min() ||
      v > std::numeric_limits<int>::max())
    fail("bad subscript \"" + std::string(r.substr(0, std::min<std::size_t>(r.size(), 20))) + "\"", -1, key);
  lx_.advance(p);
  lx_.skip_blanks();
  return static_cast<long>(v);
}

void Reader::read_item() {
  const long item_line = lx_.line_number();
  std::size_t n = 0;
  {
    const std::string_view r = lx_.rest();
    while (n < r.size() && is_name_char(r[n])) ++n;
    if (n == 0 || !std::isalpha(static_cast<unsigned char>(r[0])))
      fail("expected a key name, found \"" + std::string(r.substr(0, std::min<std::size_t>(r.size(), 20))) + "\"");
  }
  const std::string name = upper_name(lx_.rest().substr(0, n));
  lx_.advance(n);
  const NmlBinding* k = lookup(name);
  if (!k) fail("unknown key " + name, item_line);
  const long count = static_cast<long>(k->count);
  const bool is_array = k->array || count > 1;

  // The elements the values go to: from `first` (0-based) by `stride`, `room` of them.
  long first = 0, stride = 1, room = count;
  lx_.skip_blanks();
  if (lx_.peek() == '(') {
    if (!is_array) fail("a subscript is given for a scalar key", -1, name);
    lx_.advance();
    const long lo = k->lower, hi = k->lower + count - 1;
    long from = lo, to = hi;
    bool section = false;
    lx_.skip_blanks();
    if (lx_.peek() != ':') from = to = read_subscript(name);
    if (lx_.peek() == ':') {
      section = true;
      lx_.advance();
      lx_.skip_blanks();
      to = (lx_.peek() == ':' || lx_.peek() == ')') ? hi : read_subscript(name);
      if (lx_.peek() == ':') {
        lx_.advance();
        stride = read_subscript(name);
        if (stride == 0) fail("a zero stride in a subscript", -1, name);
      }
    }
    if (lx_.peek() != ')') fail("a subscript is not closed by \")\"", -1, name);
    lx_.advance();
    for (long s : {from, to})
      if (s < lo || s > hi)
        fail("index " + std::to_string(s) + " is outside the bounds " + std::to_string(lo) + ":" +
                 std::to_string(hi),
             -1, name);
    first = from - lo;
    if (section) {
      const long span = (to - from) / stride;
      room = span < 0 ? 0 : span + 1;
    } else {
      room = count - first;  // a single element starts a run to the end of the array
    }
  }
  lx_.skip_blanks();
  if (lx_.peek() != '=') fail("\"=\" expected after the key", -1, name);
  lx_.advance();

  lx_.begin_values();
  long filled = 0;
  for (;;) {
    Item it;
    try {
      it = lx_.next_item();
    } catch (const list_lex::LexError& e) {
      fail(e.what(), e.line, name);
    }
    if (it.kind == Item::Eof)
      fail(unclosed(), -1);
    if (it.kind == Item::Slash || it.kind == Item::Name || it.kind == Item::Marker) return;
    if (it.kind == Item::Null) {
      if (it.repeat == 1 && filled >= room) continue;  // a trailing null changes nothing
      if (it.repeat > room - filled)
        fail("repeat count " + std::to_string(it.repeat) + " goes beyond the " + std::to_string(room) +
                 " element(s) left",
             it.line, name);
      filled += it.repeat;
      continue;
    }
    if (filled >= room)
      fail("too many values (\"" + it.text + "\" is beyond the " + std::to_string(room) + " element(s) of the key)",
           it.line, name);
    if (it.repeat > room - filled)
      fail("repeat count " + std::to_string(it.repeat) + " goes beyond the " + std::to_string(room - filled) +
               " element(s) left",
           it.line, name);
    for (long r = 0; r < it.repeat; ++r) {
      assign(*k, static_cast<std::size_t>(first + (filled + r) * stride), it);
    }
    filled += it.repeat;
  }
}

void Reader::assign(const NmlBinding& k, std::size_t e, const Item& it) {
  auto bad = [&](const char* why = "") {
    fail(std::string("bad value ") + (it.quoted ? "'" + it.text + "'" : "\"" + it.text + "\"") + " for " +
             type_name(k.type) + " key" + why,
         it.line, k.name);
  };
  if (k.type == NmlType::Char) {
    if (!it.quoted) bad(" (character values stand between quotes)");
    char* d = static_cast<char*>(k.slot) + e * k.char_len;
    const std::size_t n = std::min(k.char_len, it.text.size());
    std::memcpy(d, it.text.data(), n);
    std::memset(d + n, ' ', k.char_len - n);
    return;
  }
  if (it.quoted) bad();
  switch (k.type) {
    case NmlType::Int: {
      std::int64_t v = 0;
      if (!list_lex::to_int64(it.text, v) || v < std::numeric_limits<std::int32_t>::min() ||
          v > std::numeric_limits<std::int32_t>::max())
        bad();
      static_cast<std::int32_t*>(k.slot)[e] = static_cast<std::int32_t>(v);
      return;
    }
    case NmlType::Real: {
      float v = 0;
      const auto r = list_lex::to_float(it.text, v);
      if (r == list_lex::RealResult::Overflow) bad(" (out of the range of a real)");
      if (r != list_lex::RealResult::Ok) bad();
      static_cast<float*>(k.slot)[e] = v;
      return;
    }
    case NmlType::Double: {
      double v = 0;
      const auto r = list_lex::to_double(it.text, v);
      if (r == list_lex::RealResult::Overflow) bad(" (out of the range of a double precision real)");
      if (r != list_lex::RealResult::Ok) bad();
      static_cast<double*>(k.slot)[e] = v;
      return;
    }
    case NmlType::Logical: {
      bool v = false;
      if (!list_lex::to_logical(it.text, v)) bad();
      static_cast<bool*>(k.slot)[e] = v;
      return;
    }
    case NmlType::Char: break;
  }
}

// ---------------------------------------------------------------------------
// Writing.

template <class T>
std::string real_text(T v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Inf" : "Inf";
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);  // shortest text that reads back exactly
  std::string s(buf, res.ptr);
  bool has_point_or_exp = false;
  for (char& c : s) {
    if (c == 'e') c = 'E';
    if (c == '.' || c == 'E') has_point_or_exp = true;
  }
  if (!has_point_or_exp) s += ".0";
  return s;
}

std::string value_text(const NmlBinding& k, std::size_t e) {
  switch (k.type) {
    case NmlType::Int: return std::to_string(static_cast<const std::int32_t*>(k.slot)[e]);
    case NmlType::Real: return real_text(static_cast<const float*>(k.slot)[e]);
    case NmlType::Double: return real_text(static_cast<const double*>(k.slot)[e]);
    case NmlType::Logical: return static_cast<const bool*>(k.slot)[e] ? "T" : "F";
    case NmlType::Char: {
      std::string_view v(static_cast<const char*>(k.slot) + e * k.char_len, k.char_len);
      // Trailing blanks (and the zero bytes of an unset string) are dropped:
      // reading the value back pads it with blanks again.
      while (!v.empty() && (v.back() == ' ' || v.back() == '\0')) v.remove_suffix(1);
      std::string s = "'";
      for (char c : v) {
        if (c == '\'') s += '\'';
        s += c == '\0' ? ' ' : c;
      }
      return s + "'";
    }
  }
  return {};
}

}  // namespace

bool read_namelist(int unit, std::string_view group, std::span<const NmlBinding> keys, bool rewind_first) {
  if (rewind_first) rewind_unit(unit);
  Reader r(unit, group, keys);
  if (!r.find_group()) return false;
  r.read_body();
  return true;
}

void write_namelist(int unit, std::string_view group, std::span<const NmlBinding> keys) {
  std::string header(1, '&');
  header.append(group);
  write_line(unit, header);
  for (const auto& k : keys) {
    std::string line(1, ' ');
    line.append(k.name).append(" = ");
    for (std::size_t e = 0; e < k.count; ++e) {
      if (e) line += ", ";
      line += value_text(k, e);
    }
    write_line(unit, line);
  }
  write_line(unit, "/");
}

}  // namespace duvo
