// List-directed READ (READ(unit, *) a, b, c).
//
// Values come from the shared list lexer; each target takes the next value
// converted to its type: a null value leaves the target unchanged, "/" ends
// the read with the remaining targets unchanged. A READ starts on a new line
// and the rest of its last line is passed over, as in Fortran.
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <variant>

#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/list_lexer.h"
#include "common/units.h"

namespace duvo {

namespace {

using list_lex::Item;

// The next line of a line source: the in-memory lines when there are any,
// otherwise the unit.
std::string source_name(const LineSource& src) {
  if (!src.name.empty()) return src.name;
  if (src.lines.empty()) return unit_file_name(src.unit);
  return "input lines";
}

[[noreturn]] void fail(const LineSource& src, long line, std::size_t item, const std::string& what) {
  std::string m = "error in a list-directed read of \"" + source_name(src) + "\"";
  if (line > 0) m += ", line " + std::to_string(line);
  if (item > 0) m += ", item " + std::to_string(item);
  throw InputError(m + ": " + what);
}

// Stores one value in a target; returns the name of the expected type when
// the text does not suit it.
const char* store(const Item& it, const FOut& out) {
  return std::visit(
      [&](auto target) -> const char* {
        using T = decltype(target);
        if constexpr (std::is_same_v<T, FCharOut>) {
          const std::size_t n = std::min(target.size, it.text.size());
          std::memcpy(target.data, it.text.data(), n);
          std::memset(target.data + n, ' ', target.size - n);
          return nullptr;
        } else if constexpr (std::is_same_v<T, std::string*>) {
          *target = it.text;
          return nullptr;
        } else if constexpr (std::is_same_v<T, std::int32_t*> || std::is_same_v<T, std::int64_t*>) {
          using I = std::remove_pointer_t<T>;
          std::int64_t v = 0;
          if (it.quoted || !list_lex::to_int64(it.text, v) || v < std::numeric_limits<I>::min() ||
              v > std::numeric_limits<I>::max())
            return "an integer";
          *target = static_cast<I>(v);
          return nullptr;
        } else if constexpr (std::is_same_v<T, float*>) {
          float v = 0;
          if (it.quoted || list_lex::to_float(it.text, v) != list_lex::RealResult::Ok) return "a real";
          *target = v;
          return nullptr;
        } else if constexpr (std::is_same_v<T, double*>) {
          double v = 0;
          if (it.quoted || list_lex::to_double(it.text, v) != list_lex::RealResult::Ok) return "a double precision real";
          *target = v;
          return nullptr;
        } else {
          bool v = false;
          if (it.quoted || !list_lex::to_logical(it.text, v)) return "a logical";
          *target = v;
          return nullptr;
        }
      },
      out);
}

}  // namespace

void read_list_items(LineSource& src, std::span<const FOut> outs) {
  list_lex::Lexer lx([&src](std::string& line, long& number) { return src.get(line, number); },
                     false);
  if (outs.empty()) {  // a READ without targets passes over one line
    if (!lx.load_line()) fail(src, 0, 0, "reached the end of the file");
    return;
  }
  Item it;
  long left = 0;  // values of the current item not yet used
  for (std::size_t k = 0; k < outs.size(); ++k) {
    if (left == 0) {
      try {
        it = lx.next_item();
      } catch (const list_lex::LexError& e) {
        fail(src, e.line, k + 1, e.what());
      }
      if (it.kind == Item::Slash) return;
      if (it.kind == Item::Eof)
        fail(src, lx.line_number(), k + 1,
             "reached the end of the file with " + std::to_string(outs.size() - k) + " of " +
                 std::to_string(outs.size()) + " values still to read");
      left = it.repeat;
    }
    --left;
    if (it.kind == Item::Null) continue;
    if (const char* want = store(it, outs[k]))
      fail(src, it.line, k + 1,
           std::string("bad value ") + (it.quoted ? "'" + it.text + "'" : "\"" + it.text + "\"") + " for " + want);
  }
}

}  // namespace duvo
