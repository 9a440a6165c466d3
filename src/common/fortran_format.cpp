// Formatted text I/O with the layouts and the rounding of gfortran.
//
// A layout is parsed once into a flat list of nodes (data descriptors,
// literals, position moves, group brackets) and kept in a process-wide cache.
// One interpreter walks the nodes for writes and reads alike: it handles
// repeat counts, groups, ":" and format reversion, and hands every data
// descriptor with its item to the write or read side.
//
// Numbers are converted with std::to_chars / strtod, which round correctly
// (ties to even on the exact binary value), the way gfortran's own printf-
// based conversion rounds.
#include "common/fortran_format.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "common/errors.h"
#include "common/units.h"

namespace duvo {
namespace {

// ---------------------------------------------------------------------------
// Parsed layouts.

enum class Op : std::uint8_t {
  Data,       // code I F E S(ES) D G A L; n = repeat count
  Literal,    // text
  Skip,       // nX / TRn: move right n
  Back,       // TLn: move left n
  Tab,        // Tn: go to column n
  Slash,      // n slashes
  Colon,      // stop when no item is left
  Scale,      // kP
  SignPlus,   // SP
  SignNone,   // SS, S
  BlankNull,  // BN
  BlankZero,  // BZ
  Open,       // n( ... ; link = index of the matching Close
  Close,      // ) ; link = index of the matching Open
};

// The fields are shared by the kinds of node, and op decides which of them mean something. The
// interpreter and both sides read n, w, d and e without checking op again, so a new kind of node
// has to leave the unused ones at their defaults.
struct Node {
  Op op = Op::Data;
  char code = 0;
  // These tell an absent number from a written zero. I5 and I5.0 both hold d = 0, but
  // format_integer writes a zero value as "0" for the first and as blanks for the second.
  bool has_w = false, has_d = false, has_e = false;
  int n = 1;  // repeat count, move distance, column, scale factor
  // The 0 left in e when no exponent part is given is passed on as it stands; format_exponent
  // takes it as the default exponent.
  int w = 0, d = 0, e = 0;
  int link = -1;
  std::string text;
};

Node make_node(Op op) {
  Node nd;
  nd.op = op;
  return nd;
}

struct Layout {
  // An owned copy of the text, since the parser sees only a view. layout_for compares it to
  // recognise a layout, and error messages quote it.
  std::string source;
  std::vector<Node> nodes;
  // Index of the Open node of the last outermost group, so the group's repeat count applies again,
  // or 0 without groups. "I3,2(F5.1)" gives the nodes I3, Open, F5.1, Close and reversion = 1:
  // later records use only 2(F5.1).
  int reversion = 0;  // where a record continues when items remain at the end
  bool has_data = false;
  // Guards the interpreter against looping forever: going back to a tail without a data descriptor
  // would use up no item.
  bool reversion_has_data = false;
};

[[noreturn]] void bad_layout(std::string_view fmt, std::string_view why) {
  throw IoError("invalid record layout \"" + std::string(fmt) + "\": " + std::string(why));
}

// Rebuilds the descriptor for messages from the parsed numbers, without its repeat count. ES is
// held as the single code 'S', because 'E' is taken by plain E editing.
std::string descriptor_text(const Node& nd) {
  std::string s;
  switch (nd.code) {
    case 'S': s = "ES"; break;
    default: s = std::string(1, nd.code);
  }
  if (nd.has_w) s += std::to_string(nd.w);
  if (nd.has_d) s += "." + std::to_string(nd.d);
  if (nd.has_e) s += "E" + std::to_string(nd.e);
  return s;
}

class Parser {
 public:
  // The view is not copied, so the text must outlive the parser. The resulting Layout owns copies
  // of its source and literals and does not depend on the view.
  explicit Parser(std::string_view f) : f_(f) {}

  Layout parse() {
    Layout L;
    L.source = std::string(f_);
    // Outer parentheses are optional: "(1X,4I5)" and "1X,4I5" are the same.
    std::size_t b = 0, e = f_.size();
    while (b < e && f_[b] == ' ') ++b;
    while (e > b && f_[e - 1] == ' ') --e;
    bool outer = false;
    // It is not enough that the text starts and ends with parentheses: in "(I3),(I4)" the first
    // one closes at index 3, not at the end, so both pairs stay and form two groups.
    if (b < e && f_[b] == '(' && f_[e - 1] == ')' && matching(b) == e - 1) outer = true;
    if (outer) {
      ++b;
      --e;
    }
    i_ = b;
    end_ = e;
    // Indices of the Open nodes not yet closed, innermost last.
    std::vector<int> open;
    while (true) {
      // Commas count as blanks here, so they are optional between descriptors and several in a row
      // do no harm.
      skip_separators();
      if (i_ >= end_) break;
      char c = up(f_[i_]);
      if (c == '\'' || c == '"') {
        Node nd;
        nd.op = Op::Literal;
        nd.text = quoted(c);
        L.nodes.push_back(std::move(nd));
        continue;
      }
      if (c == ':') {
        ++i_;
        L.nodes.push_back(make_node(Op::Colon));
        continue;
      }
      if (c == '/') {
        ++i_;
        Node nd = make_node(Op::Slash);
        L.nodes.push_back(nd);
        continue;
      }
      if (c == '(') {
        ++i_;
        Node nd = make_node(Op::Open);
        open.push_back(static_cast<int>(L.nodes.size()));
        L.nodes.push_back(nd);
        continue;
      }
      if (c == ')') {
        ++i_;
        if (open.empty()) fail("unbalanced \")\"");
        Node nd = make_node(Op::Close);
        nd.link = open.back();
        L.nodes[open.back()].link = static_cast<int>(L.nodes.size());
        // Only a group at the outermost level is a place to revert to. Later groups overwrite
        // earlier ones, which leaves the last.
        if (open.size() == 1) L.reversion = open.back();
        open.pop_back();
        L.nodes.push_back(nd);
        continue;
      }
      // An optional signed number: a repeat count, a scale factor or a count.
      bool has_num = false;
      int num = 0;
      if (c == '-' || c == '+' || is_digit(c)) {
        int sign = 1;
        if (c == '-' || c == '+') {
          sign = c == '-' ? -1 : 1;
          ++i_;
        }
        // The number comes before the letter that gives it its meaning, so it is read first and c
        // is then fetched again to decide between scale factor, move, Hollerith text, slashes and
        // repeat count.
        if (!number(num)) fail("a sign must be followed by a number");
        num *= sign;
        has_num = true;
        skip_blanks();
        if (i_ >= end_) fail("a number without a descriptor at the end");
        c = up(f_[i_]);
        if (sign < 0 && c != 'P') fail("a negative count is allowed only before P");
      }
      if (has_num) {
        if (c == 'P') {
          ++i_;
          Node nd = make_node(Op::Scale);
          // The node ends at P, so "1P3F8.2" needs no comma: the next turn of the loop reads 3F8.2
          // with its own repeat count.
          nd.n = num;
          L.nodes.push_back(nd);
          continue;
        }
        if (c == 'X') {
          ++i_;
          Node nd = make_node(Op::Skip);
          nd.n = num;
          L.nodes.push_back(nd);
          continue;
        }
        if (c == 'H') {  // Hollerith literal: the next num characters as they stand
          ++i_;
          // Checked before the copy, as the text may hold quotes, commas or parentheses and only
          // its length says where it ends.
          if (i_ + static_cast<std::size_t>(num) > end_) fail("Hollerith text runs past the end");
          Node nd = make_node(Op::Literal);
          nd.text = std::string(f_.substr(i_, num));
          i_ += num;
          L.nodes.push_back(std::move(nd));
          continue;
        }
        if (c == '/') {
          ++i_;
          // The count is unrolled into separate nodes because the interpreter changes the record
          // once per Slash node.
          for (int k = 0; k < num; ++k) L.nodes.push_back(make_node(Op::Slash));
          continue;
        }
        // This test comes after P, X, H and the slash because zero is allowed for those; 0P in
        // particular is needed to switch a scale factor off again.
        if (num <= 0) fail("a repeat count must be positive");
        if (c == '(') {
          ++i_;
          Node nd = make_node(Op::Open);
          nd.n = num;
          open.push_back(static_cast<int>(L.nodes.size()));
          L.nodes.push_back(nd);
          continue;
        }
      }
      Node nd;
      // When descriptor() returns false it has not moved i_, so the message quotes the text
      // starting at the unknown letter.
      if (!descriptor(nd)) fail("unknown descriptor at \"" + std::string(f_.substr(i_, 8)) + "\"");
      if (nd.op == Op::Data) {
        nd.n = has_num ? num : 1;
        L.has_data = true;
      } else if (has_num) {
        fail("a repeat count before " + std::string(1, c));
      }
      L.nodes.push_back(std::move(nd));
    }
    if (!open.empty()) fail("unbalanced \"(\"");
    // Looks at the part that reversion would run through again, that is, from the reversion point
    // to the end.
    for (std::size_t k = L.reversion; k < L.nodes.size(); ++k)
      if (L.nodes[k].op == Op::Data) L.reversion_has_data = true;
    return L;
  }

 private:
  [[noreturn]] void fail(const std::string& why) { bad_layout(f_, why); }
  static char up(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
  static bool is_digit(char c) { return c >= '0' && c <= '9'; }
  void skip_blanks() {
    while (i_ < end_ && f_[i_] == ' ') ++i_;
  }
  void skip_separators() {
    while (i_ < end_ && (f_[i_] == ' ' || f_[i_] == ',')) ++i_;
  }
  // Finds the index of the ")" that closes the "(" at open, or npos when there is none.
  // Parentheses inside quoted literals are not counted.
  std::size_t matching(std::size_t open) const {
    int depth = 0;
    for (std::size_t k = open; k < f_.size(); ++k) {
      char c = f_[k];
      if (c == '\'' || c == '"') {  // skip a literal
        for (++k; k < f_.size(); ++k) {
          if (f_[k] == c) {
            // A doubled quote stands for one quote character inside the literal and does not end
            // it.
            if (k + 1 < f_.size() && f_[k + 1] == c) {
              ++k;
              continue;
            }
            break;
          }
        }
        continue;
      }
      if (c == '(') ++depth;
      if (c == ')' && --depth == 0) return k;
    }
    return std::string_view::npos;
  }
  // Reads an unsigned number at i_ and leaves v untouched when there is no digit. Blanks within
  // the digits are skipped, so they do not separate numbers: "I3 4X" is read as I34 followed by X,
  // and a comma is needed to get I3 and 4X.
  bool number(int& v) {
    skip_blanks();
    if (i_ >= end_ || !is_digit(f_[i_])) return false;
    long x = 0;
    while (i_ < end_ && (is_digit(f_[i_]) || f_[i_] == ' ')) {
      if (f_[i_] != ' ') x = x * 10 + (f_[i_] - '0');
      // Tested after each digit, so x stays far below the limits of long and int however many
      // digits follow.
      if (x > 1000000) fail("a number is too large");
      ++i_;
    }
    v = static_cast<int>(x);
    return true;
  }
  // Expects i_ on the opening quote and leaves it behind the closing one. 'it''s' gives the text
  // it's.
  std::string quoted(char q) {
    std::string s;
    ++i_;
    while (true) {
      if (i_ >= end_) fail("unterminated literal");
      if (f_[i_] == q) {
        if (i_ + 1 < end_ && f_[i_ + 1] == q) {
          s += q;
          i_ += 2;
          continue;
        }
        ++i_;
        return s;
      }
      s += f_[i_++];
    }
  }
  // The word must be given in capitals. i_ moves only on a full match, so several words can be
  // tried one after the other at the same place.
  bool accept(std::string_view word) {
    if (i_ + word.size() > end_) return false;
    for (std::size_t k = 0; k < word.size(); ++k)
      if (up(f_[i_ + k]) != word[k]) return false;
    i_ += word.size();
    return true;
  }
  // Width, decimals and exponent digits of a data descriptor.
  void widths(Node& nd, bool need_w, bool allow_d, bool allow_e) {
    int v;
    // A width of 0 is accepted here and means the least width on output; Reader::data rejects it
    // for numeric and logical fields.
    if (number(v)) {
      nd.has_w = true;
      nd.w = v;
    } else if (need_w) {
      fail(std::string("descriptor ") + nd.code + " needs a width");
    }
    skip_blanks();
    if (allow_d && nd.has_w && i_ < end_ && f_[i_] == '.') {
      ++i_;
      if (!number(v)) fail("a point must be followed by a number");
      // Keeps the digit count of the exponent form at 201 or less (d + 1), well inside the limit
      // and buffer of significant_digits.
      if (v > 200) fail("more than 200 decimals");
      nd.has_d = true;
      nd.d = v;
      skip_blanks();
      // The E belongs to this descriptor only if a digit follows at once, so in "E10.3ES12.4" the
      // second E starts a new one. In "E10.3E12.4" it would be taken as three decimals with 12
      // exponent digits and the rest rejected, so a comma is required there.
      if (allow_e && i_ < end_ && up(f_[i_]) == 'E' && i_ + 1 < end_ && is_digit(f_[i_ + 1])) {
        ++i_;
        number(v);
        // Zero has to be refused because e = 0 already stands for the default exponent.
        if (v <= 0) fail("exponent digits must be positive");
        nd.has_e = true;
        nd.e = v;
      }
    }
  }
  // Reads one descriptor at i_. The two-letter names are tried before the single letters;
  // otherwise ES would be taken as E without a width and SP as S followed by an unknown P.
  bool descriptor(Node& nd) {
    nd.op = Op::Data;
    if (accept("ES")) {
      nd.code = 'S';
      widths(nd, true, true, true);
      if (!nd.has_d) fail("ES needs decimals (ESw.d)");
      return true;
    }
    if (accept("EN")) fail("EN editing is not supported");
    if (accept("SP")) return nd.op = Op::SignPlus, true;
    if (accept("SS")) return nd.op = Op::SignNone, true;
    if (accept("BN")) return nd.op = Op::BlankNull, true;
    if (accept("BZ")) return nd.op = Op::BlankZero, true;
    if (accept("TL") || accept("TR") || accept("T")) {
      // The last character that accept() consumed tells the three apart: L for TL, R for TR and T
      // itself for plain T.
      const char second = up(f_[i_ - 1]);
      nd.op = second == 'L' ? Op::Back : second == 'R' ? Op::Skip : Op::Tab;
      int v;
      if (!number(v)) fail("T, TL and TR need a number");
      // Columns count from 1 while both sides keep a position from 0, so tab() subtracts 1 and
      // column 0 would wrap around in the unsigned position.
      if (nd.op == Op::Tab && v < 1) fail("Tn needs a column of 1 or more");
      nd.n = v;
      return true;
    }
    if (i_ >= end_) return false;
    const char c = up(f_[i_]);
    switch (c) {
      case 'S':
        ++i_;
        nd.op = Op::SignNone;
        return true;
      case 'X':  // X alone is 1X
        ++i_;
        nd.op = Op::Skip;
        nd.n = 1;
        return true;
      case 'I':
        ++i_;
        nd.code = 'I';
        widths(nd, true, true, false);  // Iw.m: m kept in d
        return true;
      case 'F':
      case 'E':
      case 'D':
      case 'G':
        ++i_;
        nd.code = c;
        widths(nd, true, true, c != 'F' && c != 'D');
        // G0 may stand alone because the writer then picks the digits from the kind of the item.
        // F0 and E0 still need decimals.
        if (!nd.has_d && !(c == 'G' && nd.w == 0)) fail(std::string(1, c) + " needs decimals (" + c + "w.d)");
        return true;
      case 'A':
        ++i_;
        nd.code = 'A';
        // A without a width takes its length from the item, so has_w must be tested before w is
        // used.
        widths(nd, false, false, false);
        return true;
      case 'L':
        ++i_;
        nd.code = 'L';
        widths(nd, true, false, false);
        return true;
      default:
        return false;
    }
  }

  std::string_view f_;
  std::size_t i_ = 0, end_ = 0;
};

// Layouts are parsed once per distinct text; the cache is shared by all
// threads and never shrinks (a program uses a fixed set of layouts).
struct StrHash {
  using is_transparent = void;
  // is_transparent here and std::equal_to<> in the map let find() take a string_view, so a lookup
  // that hits builds no string.
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// Looks first at the layout this thread used last, which needs no lock, then in the shared cache,
// and parses only when both fail. The returned pointer shares ownership, so the layout stays alive
// while the caller works with it.
std::shared_ptr<const Layout> layout_for(std::string_view fmt) {
  thread_local std::shared_ptr<const Layout> last;
  if (last && last->source == fmt) return last;
  static std::shared_mutex m;
  static std::unordered_map<std::string, std::shared_ptr<const Layout>, StrHash, std::equal_to<>> cache;
  {
    // The shared lock ends with this block. It must be released before the exclusive lock below,
    // since a shared_mutex held as shared cannot be upgraded and the thread would wait for itself.
    std::shared_lock lock(m);
    auto it = cache.find(fmt);
    if (it != cache.end()) return last = it->second;
  }
  // Parsing runs without a lock, so a long layout does not hold up other threads. An invalid
  // layout throws here and is not cached.
  auto parsed = std::make_shared<const Layout>(Parser(fmt).parse());
  std::unique_lock lock(m);
  // Two threads may have parsed the same text at once. emplace keeps the entry that came first,
  // and both threads return that one.
  auto [it, inserted] = cache.emplace(std::string(fmt), parsed);
  return last = it->second;
}

// ---------------------------------------------------------------------------
// The interpreter shared by writes and reads. The side object provides
//   data(const Node&, std::size_t item), literal(text), skip(n), back(n),
//   tab(column), next_record(), finish()
// and reads the edit state (scale, sign, blank mode) kept here.

struct EditState {
  // Stays in force until the next kP, also across record changes and reversion. format_items and
  // read_items start each call with a fresh state.
  int scale = 0;
  // Used by the write side only.
  bool sign_plus = false;
  // Used by the read side only.
  bool blank_zero = false;
};

template <class Side>
void interpret(const Layout& L, std::size_t nitems, Side& side, EditState& st) {
  // One frame per open group: the index of its Open node and the passes left, counting the current
  // one.
  struct Frame {
    int open;
    int left;
  };
  Frame stack[64];
  int depth = 0;
  std::size_t item = 0;
  std::size_t pc = 0;
  const std::size_t end = L.nodes.size();
  while (true) {
    // All nodes are used up. With no item left the work is done; otherwise a new record starts at
    // the reversion point. "2I3" with five values ends up here twice and gives records of two, two
    // and one value.
    if (pc == end) {
      if (item >= nitems) break;
      if (!L.has_data || !L.reversion_has_data)
        bad_layout(L.source, "more values than the layout has data descriptors for");
      side.next_record();
      pc = static_cast<std::size_t>(L.reversion);
      depth = 0;
      continue;
    }
    const Node& nd = L.nodes[pc];
    switch (nd.op) {
      case Op::Data:
        for (int r = 0; r < nd.n; ++r) {
          // The first data descriptor without an item ends the whole walk, but literals before it
          // are still written: "I3,' a',I3,' b'" with the single value 1 gives "  1 a".
          if (item >= nitems) {
            side.finish();
            return;
          }
          side.data(nd, item++);
        }
        break;
      case Op::Literal: side.literal(nd.text); break;
      case Op::Skip: side.skip(nd.n); break;
      case Op::Back: side.back(nd.n); break;
      case Op::Tab: side.tab(nd.n); break;
      case Op::Slash: side.next_record(); break;
      case Op::Colon:
        // Stops before text that should appear only when another value follows: "3(I3,:,',')" with
        // 1, 2, 3 gives "  1,  2,  3", while without the colon a comma would follow the last value
        // too.
        if (item >= nitems) {
          side.finish();
          return;
        }
        break;
      case Op::Scale: st.scale = nd.n; break;
      case Op::SignPlus: st.sign_plus = true; break;
      case Op::SignNone: st.sign_plus = false; break;
      case Op::BlankNull: st.blank_zero = false; break;
      case Op::BlankZero: st.blank_zero = true; break;
      case Op::Open:
        if (depth == 64) bad_layout(L.source, "groups nested too deeply");
        stack[depth++] = Frame{static_cast<int>(pc), nd.n};
        break;
      case Op::Close: {
        Frame& f = stack[depth - 1];
        // The parser guarantees balanced groups and a count of at least 1, so a frame exists here
        // and left starts positive.
        if (--f.left > 0) {
          // Continues behind the Open node. Going to the node itself would push a second frame and
          // start the count afresh.
          pc = static_cast<std::size_t>(f.open) + 1;
          continue;
        }
        --depth;
        break;
      }
    }
    ++pc;
  }
  // The two early returns call finish() themselves, so it runs once for a walk that ends without
  // an exception. The writer relies on that to store its last record once.
  side.finish();
}

// ---------------------------------------------------------------------------
// Number to text.

void fill_stars(std::string& out, int w) { out.append(static_cast<std::size_t>(w), '*'); }

// Appends s right-justified in w columns (w = 0: as it stands).
void right_justify(std::string& out, std::string_view s, int w) {
  if (w == 0) {
    out.append(s);
    return;
  }
  // A field that is too narrow is filled with asterisks and not cut, so a truncated number cannot
  // pass for a right one.
  if (static_cast<int>(s.size()) > w) return fill_stars(out, w);
  out.append(static_cast<std::size_t>(w) - s.size(), ' ');
  out.append(s);
}

void format_integer(std::string& out, std::int64_t v, const Node& nd, bool sign_plus) {
  char digits[24];
  // The magnitude is formed in unsigned arithmetic because negating the smallest 64-bit integer
  // would overflow; this way it gives 2^63.
  std::uint64_t u = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  auto r = std::to_chars(digits, digits + sizeof digits, u);
  std::size_t nd_ = static_cast<std::size_t>(r.ptr - digits);
  // The least number of digits: m from Iw.m, otherwise 1. I6.4 writes -7 as " -0007".
  const int m = nd.has_d ? nd.d : 1;
  // With Iw.0 a zero has no digits at all and the field stays blank.
  if (m == 0 && v == 0) nd_ = 0;
  char buf[64];
  std::size_t len = 0;
  if (v < 0)
    buf[len++] = '-';
  else if (sign_plus)
    buf[len++] = '+';
  // Keeps the sign and the padded digits, at most 41 characters, inside buf.
  if (m > 40) bad_layout(descriptor_text(nd), "too many minimum digits");
  for (std::size_t k = nd_; k < static_cast<std::size_t>(m); ++k) buf[len++] = '0';
  std::memcpy(buf + len, digits, nd_);
  len += nd_;
  // I0.0 with a zero leaves nothing to write, and one blank stands for it.
  if (nd.w == 0 && len == 0) return out.push_back(' ');
  right_justify(out, std::string_view(buf, len), nd.w);
}

// Decimal digits of ax > 0 rounded to nsig significant digits: ax is about
// 0.D1D2...Dn * 10^e10. Returns the number of digits written to dig.
int significant_digits(double ax, int nsig, std::string& dig, int& e10) {
  char buf[512];
  if (nsig < 1) nsig = 1;
  if (nsig > 400) nsig = 400;
  // The scientific form has one digit before the point, hence nsig - 1 decimals here and the + 1
  // on the exponent below. 0.0314159 with nsig = 3 gives "3.14e-02", so dig = "314" and e10 = -1.
  // A carry is already included: 999.6 gives "1.00e+03" and e10 = 4.
  auto r = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::scientific, nsig - 1);
  const char* p = buf;
  dig.clear();
  for (; p < r.ptr && *p != 'e'; ++p)
    if (*p != '.') dig.push_back(*p);
  // p points at 'e'; the exponent follows (to_chars writes no terminator).
  int ex = 0;
  const bool eneg = p + 1 < r.ptr && p[1] == '-';
  for (const char* q = p + 2; q < r.ptr; ++q) ex = ex * 10 + (*q - '0');
  e10 = (eneg ? -ex : ex) + 1;
  return nsig;
}

// Infinity and NaN as gfortran writes them.
bool special_value(std::string& out, double x, int w, bool sign_plus) {
  // Returns false without touching out for a finite value; true means the field is complete and
  // the caller must add nothing.
  if (std::isfinite(x)) return false;
  if (std::isnan(x)) {
    // NaN gets no sign, not even under SP, so three columns are enough.
    if (w != 0 && w < 3) return fill_stars(out, w), true;
    right_justify(out, "NaN", w);
    return true;
  }
  const bool neg = x < 0;
  const bool sign = neg || sign_plus;
  std::string s = sign ? (neg ? "-" : "+") : "";
  // With w = 0 the room is taken as 9 columns, which fits "Infinity" with a sign.
  const int room = w == 0 ? 9 : w;
  if (room < 3 + (sign ? 1 : 0)) return fill_stars(out, w), true;
  // The long form is used only if it fits with its sign: negative infinity is "-Infinity" in 9
  // columns, "-Inf" in 8 and asterisks in 3.
  s += room >= 8 + (sign ? 1 : 0) ? "Infinity" : "Inf";
  right_justify(out, s, w);
  return true;
}

// Fw.d with scale factor k (the value shown is x * 10^k).
void format_fixed(std::string& out, double x, int w, int d, int k, bool sign_plus, std::string& tmp,
                  bool zero_at_w0 = false) {
  if (special_value(out, x, w, sign_plus)) return;
  // signbit also catches negative zero, and the sign stays when the digits round to zero: -0.001
  // in F6.2 gives " -0.00".
  const bool neg = std::signbit(x);
  const double ax = std::fabs(x);
  // Digits of ax rounded at 10^-(d+k), then the point moved k places right.
  int p = d + k;
  double v = ax;
  // Rounding would fall left of the point of ax, which a count of decimals cannot express. The
  // scaling is therefore done in floating point first, and k = 0 keeps the point from being moved
  // a second time.
  if (p < 0) {  // a negative scale beyond the decimals: round the scaled value
    v = ax * std::pow(10.0, k);
    p = d;
    k = 0;
  }
  char buf[700];
  std::to_chars_result r;
  if (v >= 1e300 && p > 300) p = 300;  // the field overflows anyway
  r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, p);
  // The conversion fails only when the digits do not fit buf; the field then shows asterisks, a
  // single one if it has no fixed width.
  if (r.ec != std::errc()) return fill_stars(out, w == 0 ? 1 : w);
  std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
  const std::size_t dot = s.find('.');
  std::string_view ipart = s.substr(0, dot);
  std::string_view fpart = dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1);
  tmp.clear();
  tmp.append(ipart);
  tmp.append(fpart);
  // The point sits after ipart.size() + k digits of tmp.
  long point = static_cast<long>(ipart.size()) + k;
  // A negative scale can move the point past the first digit. 5 with k = -3 and d = 4 gives tmp =
  // "50" and point = -2; two zeros in front make it "0050", shown as 0.0050 with exactly d
  // decimals.
  if (point < 0) {
    tmp.insert(0, static_cast<std::size_t>(-point), '0');
    point = 0;
  }
  std::string_view all(tmp);
  std::string_view ip = all.substr(0, static_cast<std::size_t>(point));
  std::string_view fp = all.substr(static_cast<std::size_t>(point));
  while (!ip.empty() && ip.front() == '0') ip.remove_prefix(1);
  const bool sign = neg || sign_plus;
  // Without decimals the zero must stay, or a value below one half would show as a bare point; 0.3
  // in F5.0 gives "   0.".
  const bool zero_needed = ip.empty() && d == 0;
  const bool zero_optional = ip.empty() && d > 0;
  std::size_t len = (sign ? 1 : 0) + ip.size() + 1 + fp.size() + (zero_needed ? 1 : 0);
  bool lead_zero = zero_needed;
  // F0.d omits the optional zero (as gfortran does), G0 keeps it.
  if (zero_optional && (w == 0 ? zero_at_w0 : static_cast<int>(len) < w)) {
    // The zero is added only if a column is free: 0.25 is "0.25" in F4.2 and ".25" in F3.2.
    lead_zero = true;
    ++len;
  }
  if (w != 0 && static_cast<int>(len) > w) return fill_stars(out, w);
  if (w != 0) out.append(static_cast<std::size_t>(w) - len, ' ');
  if (sign) out.push_back(neg ? '-' : '+');
  if (lead_zero) out.push_back('0');
  out.append(ip);
  out.push_back('.');
  out.append(fp);
}

// Ew.d[Ee], Dw.d, ESw.d with scale factor k; letter 'E' or 'D'; es = ESw.d.
// e_digits = 0 means the default exponent (two digits with the letter, three
// without it), e_digits < 0 the fewest digits that hold it (G0).
void format_exponent(std::string& out, double x, int w, int d, int e_digits, int k, bool es, char letter,
                     bool sign_plus, std::string& dig) {
  if (special_value(out, x, w, sign_plus)) return;
  const bool neg = std::signbit(x);
  const double ax = std::fabs(x);
  int nsig;
  // The number of significant digits depends on where the scale puts the point. 1234.5 in E12.4
  // gives 0.1234E+04 with k = 0, 1.2345E+03 with k = 1 (one digit more) and 0.0123E+05 with k = -1
  // (one digit less).
  if (es) {
    nsig = d + 1;
  } else if (k <= 0) {
    // The two tests allow only -d < k < d + 2. Below that no digit would be left, and above it
    // more digits would be wanted before the point than dig holds, which the substring arithmetic
    // further down relies on.
    if (k <= -d) throw IoError("scale factor " + std::to_string(k) + "P does not fit E" + std::to_string(w) + "." +
                               std::to_string(d));
    nsig = d + k;
  } else {
    if (k >= d + 2)
      throw IoError("scale factor " + std::to_string(k) + "P does not fit E" + std::to_string(w) + "." +
                    std::to_string(d));
    nsig = d + 1;
  }
  int e10 = 0;
  if (ax == 0) {
    // A zero has no decimal exponent to extract, so its digits are supplied here and its exponent
    // is shown as 0 whatever the scale.
    dig.assign(static_cast<std::size_t>(nsig), '0');
  } else {
    significant_digits(ax, nsig, dig, e10);
  }
  int before = es ? 1 : (k > 0 ? k : 0);  // digits before the point
  int expo = ax == 0 ? 0 : e10 - (es ? 1 : k);
  // Exponent text.
  char ebuf[16];
  int elen = 0;
  const int aexp = expo < 0 ? -expo : expo;
  if (e_digits < 0) e_digits = aexp >= 100 ? 3 : aexp >= 10 ? 2 : 1;
  if (e_digits > 0) {
    int lim = 1;
    for (int q = 0; q < e_digits && lim < 1000000000; ++q) lim *= 10;
    // An exponent too large for the digits asked for spoils the whole field: with one exponent
    // digit lim is 10, and an exponent of 10 or more gives asterisks.
    if (aexp >= lim) return fill_stars(out, w == 0 ? 1 : w);
    ebuf[elen++] = letter;
    ebuf[elen++] = expo < 0 ? '-' : '+';
    char t[16];
    auto r = std::to_chars(t, t + 16, aexp);
    int nt = static_cast<int>(r.ptr - t);
    for (int q = nt; q < e_digits; ++q) ebuf[elen++] = '0';
    std::memcpy(ebuf + elen, t, static_cast<std::size_t>(nt));
    elen += nt;
  } else if (aexp <= 99) {
    ebuf[elen++] = letter;
    ebuf[elen++] = expo < 0 ? '-' : '+';
    ebuf[elen++] = static_cast<char>('0' + aexp / 10);
    ebuf[elen++] = static_cast<char>('0' + aexp % 10);
  } else if (aexp <= 999) {
    // Leaving out the letter makes room for the third digit, so the exponent still takes four
    // columns: 1E120 in E10.3 gives " 0.100+121".
    ebuf[elen++] = expo < 0 ? '-' : '+';
    ebuf[elen++] = static_cast<char>('0' + aexp / 100);
    ebuf[elen++] = static_cast<char>('0' + aexp / 10 % 10);
    ebuf[elen++] = static_cast<char>('0' + aexp % 10);
  } else {
    return fill_stars(out, w == 0 ? 1 : w);
  }
  const bool sign = neg || sign_plus;
  const int zeros = (!es && k < 0) ? -k : 0;
  std::size_t len = (sign ? 1 : 0) + static_cast<std::size_t>(before) + 1 + static_cast<std::size_t>(zeros) +
                    (dig.size() - static_cast<std::size_t>(before)) + static_cast<std::size_t>(elen);
  bool lead_zero = false;
  // As in the fixed form, the zero before the point gives way when space is short: 1234.5 is
  // "0.1234E+04" in E10.4 and ".1234E+04" in E9.4.
  if (before == 0 && (w == 0 || static_cast<int>(len) < w)) {
    lead_zero = true;
    ++len;
  }
  if (w != 0 && static_cast<int>(len) > w) return fill_stars(out, w);
  if (w != 0) out.append(static_cast<std::size_t>(w) - len, ' ');
  if (sign) out.push_back(neg ? '-' : '+');
  if (lead_zero) out.push_back('0');
  out.append(dig, 0, static_cast<std::size_t>(before));
  out.push_back('.');
  out.append(static_cast<std::size_t>(zeros), '0');
  out.append(dig, static_cast<std::size_t>(before));
  out.append(ebuf, static_cast<std::size_t>(elen));
}

// Gw.d[Ee]: fixed form with d significant digits and n trailing blanks when
// the rounded magnitude lies in [0.1, 10^d), the exponent form otherwise.
// The fixed form of Gw.d: F(w-n).d and n blanks; a value that does not fit
// fills all w columns with asterisks. w = 0: the least width, zero kept.
void general_fixed(std::string& out, double x, int w, int n, int d, bool sign_plus, std::string& tmp) {
  if (w == 0) return format_fixed(out, x, 0, d, 0, sign_plus, tmp, true);
  if (w - n <= 0) return fill_stars(out, w);
  const std::size_t start = out.size();
  format_fixed(out, x, w - n, d, 0, sign_plus, tmp);
  // A number cannot start with an asterisk, so one at the start of the field means that it
  // overflowed. The short run of asterisks is taken back and replaced by one over all w columns.
  if (out[start] == '*') {
    out.resize(start);
    return fill_stars(out, w);
  }
  out.append(static_cast<std::size_t>(n), ' ');
}

// w = 0 (G0, G0.d): the least width, the zero before the point kept and the
// fewest exponent digits.
void format_general(std::string& out, double x, int w, int d, int e_digits, int k, bool sign_plus, std::string& dig,
                    std::string& tmp) {
  const bool g0 = w == 0;
  if (special_value(out, x, w, sign_plus)) return;
  // The number of blanks equals the width of the exponent that is left out, so the digits of both
  // forms line up in a column.
  const int n = e_digits > 0 ? e_digits + 2 : 4;
  const double ax = std::fabs(x);
  if (ax == 0) {
    if (d == 0) return format_exponent(out, x, w, d, e_digits, k, false, 'E', sign_plus, dig);
    // Zero is shown as if its magnitude were in [1, 10): G10.3 gives F6.2 and four blanks, "  0.00
    // ".
    return general_fixed(out, x, w, n, d - 1, sign_plus, tmp);
  }
  int e10 = 0;
  significant_digits(ax, d == 0 ? 1 : d, dig, e10);
  // e10 belongs to the rounded value, which decides the form. 99.96 in G10.3 rounds to 100, so e10
  // = 3 and no decimals remain: "  100." and four blanks. The scale factor has no effect in the
  // fixed form.
  if (d > 0 && e10 >= 0 && e10 <= d) {
    return general_fixed(out, x, w, n, d - e10, sign_plus, tmp);
  }
  format_exponent(out, x, w, d, g0 && e_digits == 0 ? -1 : e_digits, k, false, 'E', sign_plus, dig);
}

// List-directed real: d significant digits, fixed form when the rounded
// magnitude lies in [0.1, 10^d) (with e+2 trailing blanks), otherwise
// 1P exponent form with e exponent digits; right-justified in w columns.
void format_list_real(std::string& out, double x, int w, int d, int e, std::string& dig, std::string& tmp) {
  if (special_value(out, x, w, false)) return;
  const double ax = std::fabs(x);
  int e10 = 0;
  if (ax != 0) significant_digits(ax, d, dig, e10);
  if (ax == 0 || (e10 >= 0 && e10 <= d)) {
    // The decimals are chosen so that d significant digits appear in total. The value 1 as REAL(4)
    // (w = 16, d = 9, e = 2) has e10 = 1 and is written with 8 decimals in 12 columns, followed by
    // 4 blanks.
    format_fixed(out, x, w - (e + 2), ax == 0 ? d - 1 : d - e10, 0, false, tmp);
    out.append(static_cast<std::size_t>(e + 2), ' ');
    return;
  }
  // A scale of 1 adds a digit before the point, so d - 1 decimals again make d significant digits.
  format_exponent(out, x, w, d - 1, e, 1, false, 'E', false, dig);
}

// ---------------------------------------------------------------------------
// The write side.

std::string item_kind(const FItem& it) {
  // The numbers are the positions of the alternatives in FItem, as in list_items; a change to
  // their order must be made in both places.
  switch (it.index()) {
    case 0: return "an integer";
    case 1: return "a REAL(4) value";
    case 2: return "a REAL(8) value";
    case 3: return "a character value";
    default: return "a logical value";
  }
}

// Builds the records in cur and moves each finished one to lines. format_items initialises the
// members by position, so their order here must match the braces there.
struct Writer {
  const Layout& L;
  std::span<const FItem> items;
  EditState& st;
  std::vector<std::string> lines;
  std::string cur;
  // The column of the next character, counted from 0. It may lie beyond the end of cur after a
  // move.
  std::size_t pos = 0;
  // Work buffers kept between items so that their memory is reused. dig and tmp are passed to the
  // conversions, and field collects one item's text.
  std::string field, dig, tmp;

  [[noreturn]] void mismatch(const Node& nd, std::size_t item) {
    throw IoError("record layout \"" + L.source + "\": descriptor " + descriptor_text(nd) + " cannot write " +
                  item_kind(items[item]) + " (value " + std::to_string(item + 1) + ")");
  }
  void put(std::string_view s) {
    // Moves become blanks only when something is written after them, so "I3,5X" leaves a record of
    // 3 characters and no trailing blanks.
    if (pos > cur.size()) cur.resize(pos, ' ');
    if (pos == cur.size()) {
      cur.append(s);
    } else {
      // After a move to the left the new text replaces what is there: 'abcdef',TL4,'XY' gives
      // "abXYef".
      if (pos + s.size() > cur.size()) cur.resize(pos + s.size(), ' ');
      cur.replace(pos, s.size(), s);
    }
    pos += s.size();
  }
  void data(const Node& nd, std::size_t item) {
    const FItem& it = items[item];
    // The conversions append to the field, so it has to start out empty for each item.
    field.clear();
    const int w = nd.w;
    switch (nd.code) {
      case 'I':
        if (const auto* v = std::get_if<std::int64_t>(&it))
          format_integer(field, *v, nd, st.sign_plus);
        else
          mismatch(nd, item);
        break;
      case 'F':
      case 'E':
      case 'D':
      case 'S':
      case 'G': {
        double x;
        if (const auto* f = std::get_if<float>(&it)) {
          // Widening a float to double is exact, so the digits shown are those of the float's own
          // value.
          x = *f;
        } else if (const auto* dd = std::get_if<double>(&it)) {
          x = *dd;
        } else if (nd.code == 'G') {
          Node alt = nd;
          // The decimals of G must not act as the least digit count of Iw.m: an integer 7 under
          // G10.3 is written as with I10.
          alt.has_d = false;
          if (const auto* v = std::get_if<std::int64_t>(&it)) {
            alt.code = 'I';
            format_integer(field, *v, alt, st.sign_plus);
          } else if (const auto* s = std::get_if<std::string_view>(&it)) {
            write_a(*s, w, w != 0);
          } else {
            write_l(std::get<FLogical>(it).value, w);
          }
          put(field);
          return;
        } else {
          mismatch(nd, item);
        }
        switch (nd.code) {
          case 'F': format_fixed(field, x, w, nd.d, st.scale, st.sign_plus, tmp); break;
          case 'E': format_exponent(field, x, w, nd.d, nd.e, st.scale, false, 'E', st.sign_plus, dig); break;
          case 'D': format_exponent(field, x, w, nd.d, 0, st.scale, false, 'D', st.sign_plus, dig); break;
          // ES ignores the scale factor, hence the 0 in its place.
          case 'S': format_exponent(field, x, w, nd.d, nd.e, 0, true, 'E', st.sign_plus, dig); break;
          case 'G':
            if (w == 0) {
              // G0 and G0.d: the general form in the least width, without
              // its trailing blanks; G0 shows all digits of the kind.
              const int d = nd.has_d ? nd.d : std::holds_alternative<float>(it) ? 9 : 17;
              format_general(field, x, 0, d, nd.e, st.scale, st.sign_plus, dig, tmp);
              while (!field.empty() && field.back() == ' ') field.pop_back();
            } else {
              format_general(field, x, w, nd.d, nd.e, st.scale, st.sign_plus, dig, tmp);
            }
            break;
        }
        break;
      }
      case 'A':
        if (const auto* s = std::get_if<std::string_view>(&it))
          write_a(*s, w, nd.has_w);
        else
          mismatch(nd, item);
        break;
      case 'L':
        if (const auto* l = std::get_if<FLogical>(&it))
          write_l(l->value, w);
        else
          mismatch(nd, item);
        break;
    }
    put(field);
  }
  // A field that is too short keeps the leftmost characters and a longer one pads on the left:
  // "hello" is "hel" under A3 and "  hello" under A7.
  void write_a(std::string_view s, int w, bool has_w) {
    if (!has_w) {
      field.append(s);
    } else if (static_cast<int>(s.size()) >= w) {
      field.append(s.substr(0, static_cast<std::size_t>(w)));
    } else {
      field.append(static_cast<std::size_t>(w) - s.size(), ' ');
      field.append(s);
    }
  }
  void write_l(bool v, int w) {
    if (w > 1) field.append(static_cast<std::size_t>(w - 1), ' ');
    field.push_back(v ? 'T' : 'F');
  }
  void literal(std::string_view s) { put(s); }
  void skip(int n) { pos += static_cast<std::size_t>(n); }
  // Stops at the first column, as the unsigned position would wrap around below zero.
  void back(int n) { pos = static_cast<std::size_t>(n) > pos ? 0 : pos - static_cast<std::size_t>(n); }
  void tab(int col) { pos = static_cast<std::size_t>(col - 1); }
  void next_record() {
    // The record is stored even if empty, so slashes in a row give blank lines.
    lines.push_back(std::move(cur));
    cur.clear();
    pos = 0;
  }
  // Stores the current record in any case, so a layout that ends with a slash gives an empty last
  // line and even an empty list of items gives one line.
  void finish() { lines.push_back(std::move(cur)); }
};

// ---------------------------------------------------------------------------
// The read side.

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Turns a numeric input field into "[-]DIGITSeEXP" (strtod syntax). Blanks
// are ignored (blank_zero: blanks after the first non-blank are zeros); with
// no point in the field, d digits are taken as decimals; with no exponent,
// the scale factor k divides the value by 10^k. Empty fields give "0".
bool canonical_real(std::string_view field, int d, int k, bool blank_zero, std::string& out) {
  out.clear();
  std::size_t i = 0;
  const std::size_t n = field.size();
  // The next significant character (consumed), -1 at the end of the field.
  // Blanks are skipped, or read as zeros after the first non-blank (BZ).
  auto next = [&](bool started) -> int {
    while (i < n) {
      const char c = field[i++];
      if (c == ' ' || c == '\t') {
        // Under BZ the blanks behind the digits count: "12   " read with F5.0 gives 12000, with BN
        // 12.
        if (blank_zero && started) return '0';
        continue;
      }
      return static_cast<unsigned char>(c);
    }
    return -1;
  };
  int c = next(false);
  bool neg = false;
  if (c == '+' || c == '-') {
    neg = c == '-';
    c = next(true);
  }
  if (neg) out.push_back('-');
  const std::size_t first_digit = out.size();
  long decimals = -1;  // digits after the point; -1: no point seen
  bool any_digit = false;
  while (c != -1) {
    if (c >= '0' && c <= '9') {
      any_digit = true;
      // A dropped leading zero still counts as a decimal in the next line: "0.05" leaves the digit
      // 5 with two decimals, that is 5e-2.
      if (!(out.size() == first_digit && c == '0')) out.push_back(static_cast<char>(c));  // no leading zeros
      if (decimals >= 0) ++decimals;
    } else if (c == '.') {
      if (decimals >= 0) return false;
      decimals = 0;
    } else {
      break;
    }
    c = next(true);
  }
  // Exponent: E, D or Q with an optional sign, or a sign alone.
  long expo = 0;
  bool has_exp = false;
  if (c != -1) {
    const char u = upper(static_cast<char>(c));
    if (u == 'E' || u == 'D' || u == 'Q')
      c = next(true);
    else if (c != '+' && c != '-')
      return false;
    // The exponent letter is optional when a sign is present: "1.5+3" becomes 15e2.
    has_exp = true;
    bool eneg = false;
    if (c == '+' || c == '-') {
      eneg = c == '-';
      c = next(true);
    }
    bool any = false;
    while (c >= '0' && c <= '9') {
      any = true;
      // Stops growing far outside the range of a double, so a long row of exponent digits cannot
      // overflow expo.
      if (expo < 100000) expo = expo * 10 + (c - '0');
      c = next(true);
    }
    if (!any || c != -1) return false;
    if (eneg) expo = -expo;
  }
  if (!any_digit) {
    if (decimals >= 0 || has_exp) return false;  // "." or "E5" alone
    out = "0";
    return true;
  }
  // The implied decimals: "12345" read with F5.2 becomes 12345e-2, or 123.45. A point in the field
  // overrides d.
  if (decimals < 0) decimals = d;
  // "12.34" under 1P becomes 1234e-3, or 1.234, while a field with its own exponent is not scaled.
  const long e = expo - decimals - (has_exp ? 0 : k);
  if (out.size() == first_digit) out.push_back('0');
  out.push_back('e');
  out += std::to_string(e);
  return true;
}

template <class T>
bool real_from_field(std::string_view field, int d, int k, bool blank_zero, T& value) {
  // Kept per thread so that the memory is reused from one field to the next.
  thread_local std::string canon;
  if (!canonical_real(field, d, k, blank_zero, canon)) return false;
  errno = 0;
  char* endp = nullptr;
  T v;
  // A float is converted directly with strtof, since going through double would round twice. The
  // canonical text holds no decimal point, so the point character of the current locale does not
  // matter.
  if constexpr (std::is_same_v<T, float>)
    v = std::strtof(canon.c_str(), &endp);
  else
    v = std::strtod(canon.c_str(), &endp);
  if (*endp != '\0') return false;
  // ERANGE is also reported for values too small to represent normally; those are accepted as the
  // conversion returns them. Only overflow is an error, and value is then left unchanged.
  if (errno == ERANGE && std::isinf(v)) return false;  // overflow
  value = v;
  return true;
}

bool int_from_field(std::string_view field, bool blank_zero, std::int64_t& value) {
  std::size_t i = 0;
  const std::size_t n = field.size();
  while (i < n && field[i] == ' ') ++i;
  bool neg = false;
  if (i < n && (field[i] == '+' || field[i] == '-')) {
    neg = field[i] == '-';
    ++i;
  }
  std::uint64_t u = 0;
  // The negative range reaches one further than the positive one, so the limit depends on the
  // sign.
  const std::uint64_t lim = neg ? static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1
                                : static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  for (; i < n; ++i) {
    char c = field[i];
    if (c == ' ' || c == '\t') {
      // Blanks are dropped even between digits, so "1 2" reads as 12, or as 102 under BZ. A field
      // of blanks alone gives 0.
      if (!blank_zero) continue;
      c = '0';
    }
    if (c < '0' || c > '9') return false;
    const unsigned dgt = static_cast<unsigned>(c - '0');
    // Tests before multiplying that u * 10 + dgt stays within lim; afterwards the product could
    // already have wrapped around.
    if (u > (lim - dgt) / 10) return false;
    u = u * 10 + dgt;
  }
  value = neg ? static_cast<std::int64_t>(0 - u) : static_cast<std::int64_t>(u);
  if (neg && u == lim) value = std::numeric_limits<std::int64_t>::min();
  return true;
}

std::string out_kind(const FOut& o) {
  switch (o.index()) {
    case 0: return "an INTEGER(4) variable";
    case 1: return "an INTEGER(8) variable";
    case 2: return "a REAL(4) variable";
    case 3: return "a REAL(8) variable";
    case 4:
    case 5: return "a character variable";
    default: return "a logical variable";
  }
}

// Takes fields out of the current line by position. read_items initialises the members by
// position, so their order must match the braces there.
struct Reader {
  const Layout& L;
  LineSource& src;
  std::span<const FOut> outs;
  EditState& st;
  std::string line;
  long line_no = 0;
  std::size_t pos = 0;

  std::string file() const {
    if (!src.name.empty()) return src.name;
    // Without a name the source is either a unit, when it holds no lines of its own, or text in
    // memory; LineSource::get makes the same choice.
    return src.lines.empty() ? unit_file_name(src.unit) : std::string("internal record");
  }
  std::string where() const { return "\"" + file() + "\", line " + std::to_string(line_no); }
  // Replaces the current line and goes back to its first column. Views returned by take() point
  // into line and are no longer valid afterwards.
  void fetch() {
    if (!src.get(line, line_no))
      throw EndOfInput("end of file \"" + file() + "\" reached while reading with record layout \"" + L.source + "\"" +
                       (line_no > 0 ? " after line " + std::to_string(line_no) : std::string()));
    pos = 0;
  }
  [[noreturn]] void bad_field(const Node& nd, std::size_t start, std::string_view field, const std::string& why) {
    // Columns are shown from 1 and cover the full width of the descriptor, even if the line ended
    // earlier: I5 after 1X is reported as columns 2-6.
    throw InputError("cannot read " + where() + ", columns " + std::to_string(start + 1) + "-" +
                     std::to_string(start + (nd.w > 0 ? static_cast<std::size_t>(nd.w) : field.size())) + " (" +
                     descriptor_text(nd) + "): \"" + std::string(field) + "\" " + why);
  }
  [[noreturn]] void mismatch(const Node& nd, std::size_t item) {
    throw IoError("record layout \"" + L.source + "\": descriptor " + descriptor_text(nd) + " cannot read into " +
                  out_kind(outs[item]) + " (item " + std::to_string(item + 1) + ")");
  }
  std::string_view take(std::size_t w) {
    std::string_view s;
    if (pos < line.size()) s = std::string_view(line).substr(pos, w);
    // The position moves by the full width even when the line is shorter, so later fields keep
    // their columns and simply come out empty. The view returned may be shorter than w.
    pos += w;
    return s;
  }
  void data(const Node& nd, std::size_t item) {
    const FOut& o = outs[item];
    const std::size_t start = pos;
    if (nd.code == 'A' || (nd.code == 'G' && (std::holds_alternative<FCharOut>(o) || std::holds_alternative<std::string*>(o)))) {
      if (const auto* c = std::get_if<FCharOut>(&o)) {
        const std::size_t len = c->size;
        const std::size_t w = nd.has_w ? static_cast<std::size_t>(nd.w) : len;
        std::string_view f = take(w);
        // The field padded with blanks to w; the rightmost len characters
        // when w >= len, else the field followed by blanks.
        const std::size_t padded_from = w > len ? w - len : 0;
        for (std::size_t k = 0; k < len; ++k) {
          const std::size_t fi = padded_from + k;
          c->data[k] = fi < w && fi < f.size() ? f[fi] : ' ';
        }
      } else if (auto* const* s = std::get_if<std::string*>(&o)) {
        // With a width the string gets exactly w characters, padded if the line is short; without
        // one it takes the rest of the line.
        if (nd.has_w) {
          std::string_view f = take(static_cast<std::size_t>(nd.w));
          (*s)->assign(f);
          (*s)->resize(static_cast<std::size_t>(nd.w), ' ');
        } else {
          std::string_view f = take(pos < line.size() ? line.size() - pos : 0);
          (*s)->assign(f);
        }
      } else {
        mismatch(nd, item);
      }
      return;
    }
    const std::size_t w = static_cast<std::size_t>(nd.w);
    // Zero width means the least width on output, but on input it would not say how many columns
    // to take.
    if (nd.w == 0) bad_layout(L.source, "a read needs a field width in " + descriptor_text(nd));
    std::string_view f = take(w);
    switch (nd.code) {
      case 'I':
      case 'G':
      case 'F':
      case 'E':
      case 'D':
      case 'S': {
        if (auto* const* p32 = std::get_if<std::int32_t*>(&o)) {
          if (nd.code != 'I' && nd.code != 'G') mismatch(nd, item);
          std::int64_t v;
          if (!int_from_field(f, st.blank_zero, v)) bad_field(nd, start, f, "is not an integer");
          // The field is parsed as 64 bits first, so a value that is only too large for the
          // variable gets its own message.
          if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
            bad_field(nd, start, f, "does not fit a 32-bit integer");
          **p32 = static_cast<std::int32_t>(v);
        } else if (auto* const* p64 = std::get_if<std::int64_t*>(&o)) {
          if (nd.code != 'I' && nd.code != 'G') mismatch(nd, item);
          if (!int_from_field(f, st.blank_zero, **p64)) bad_field(nd, start, f, "is not an integer or is too large");
        } else if (auto* const* pf = std::get_if<float*>(&o)) {
          // The real descriptors read alike: the form of the field decides, and F, E, D, G and ES
          // differ here in nothing but their width and decimals.
          if (nd.code == 'I') mismatch(nd, item);
          if (!real_from_field(f, nd.d, st.scale, st.blank_zero, **pf)) bad_field(nd, start, f, "is not a number in range");
        } else if (auto* const* pd = std::get_if<double*>(&o)) {
          if (nd.code == 'I') mismatch(nd, item);
          if (!real_from_field(f, nd.d, st.scale, st.blank_zero, **pd)) bad_field(nd, start, f, "is not a number in range");
        } else if (auto* const* pb = std::get_if<bool*>(&o)) {
          if (nd.code != 'G') mismatch(nd, item);
          read_logical(nd, start, f, **pb);
        } else {
          mismatch(nd, item);
        }
        break;
      }
      case 'L': {
        auto* const* pb = std::get_if<bool*>(&o);
        if (!pb) mismatch(nd, item);
        read_logical(nd, start, f, **pb);
        break;
      }
      default: mismatch(nd, item);
    }
  }
  void read_logical(const Node& nd, std::size_t start, std::string_view f, bool& v) {
    std::size_t i = 0;
    while (i < f.size() && f[i] == ' ') ++i;
    // Only the first letter after an optional point counts, so "T", ".true." and "Txyz" are all
    // true.
    if (i < f.size() && f[i] == '.') ++i;
    if (i >= f.size()) {  // a blank field (or one beyond the line end) reads as false
      v = false;
      return;
    }
    const char c = upper(f[i]);
    if (c == 'T')
      v = true;
    else if (c == 'F')
      v = false;
    else
      bad_field(nd, start, f, "is not a logical value");
  }
  // Literals in the layout skip their length in the input; the characters found there are not
  // compared.
  void literal(std::string_view s) { pos += s.size(); }
  void skip(int n) { pos += static_cast<std::size_t>(n); }
  void back(int n) { pos = static_cast<std::size_t>(n) > pos ? 0 : pos - static_cast<std::size_t>(n); }
  void tab(int col) { pos = static_cast<std::size_t>(col - 1); }
  void next_record() { fetch(); }
  // The rest of the last line is dropped, because the next read starts by fetching a new line.
  void finish() {}
};

}  // namespace

// ---------------------------------------------------------------------------

std::vector<std::string> format_items(std::string_view format, std::span<const FItem> items) {
  // Held in a local variable because the writer and the interpreter use the layout by reference.
  const auto layout = layout_for(format);
  EditState st;
  Writer w{*layout, items, st, {}, {}, 0, {}, {}, {}};
  interpret(*layout, items.size(), w, st);
  return std::move(w.lines);
}

std::string list_items(std::span<const FItem> items) {
  std::string out;
  std::string dig, tmp;
  bool prev_char = false;
  for (std::size_t k = 0; k < items.size(); ++k) {
    const FItem& it = items[k];
    const bool is_char = std::holds_alternative<std::string_view>(it);
    // Character values next to each other are joined without a blank, so "a" and "b" give " ab";
    // before anything else one blank is written.
    if (!(is_char && prev_char)) out.push_back(' ');
    prev_char = is_char;
    switch (it.index()) {
      case 0: {
        const std::int64_t v = std::get<std::int64_t>(it);
        // The item does not tell its original kind, so the value decides the width: 11 columns
        // hold any 32-bit integer and 20 any 64-bit one, sign included.
        const bool small = v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
        Node nd;
        nd.code = 'I';
        nd.w = small ? 11 : 20;
        format_integer(out, v, nd, false);
        break;
      }
      case 1: format_list_real(out, std::get<float>(it), 16, 9, 2, dig, tmp); break;
      case 2: format_list_real(out, std::get<double>(it), 25, 17, 3, dig, tmp); break;
      case 3: out.append(std::get<std::string_view>(it)); break;
      default: out.push_back(std::get<FLogical>(it).value ? 'T' : 'F');
    }
  }
  return out;
}

bool LineSource::get(std::string& line, long& line_number) {
  if (!lines.empty()) {
    if (next >= lines.size()) return false;
    line = lines[next++];
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // next has already moved on, so it equals the number of the line just returned, counted from
    // 1.
    line_number = static_cast<long>(next);
    return true;
  }
  if (!read_line(unit, line)) return false;
  line_number = unit_line_number(unit);
  return true;
}

void read_items(LineSource& src, std::string_view format, std::span<const FOut> outs) {
  const auto layout = layout_for(format);
  EditState st;
  Reader r{*layout, src, outs, st, {}, 0, 0};
  // The interpreter asks for a record only at a slash or on reversion, so the first one is fetched
  // here. One line is therefore consumed even if outs is empty.
  r.fetch();
  interpret(*layout, outs.size(), r, st);
}

bool parse_fortran_real(std::string_view field, int d, double& value) {
  // No scale factor applies and blanks are ignored. d counts only when the field has no point:
  // "12345" with d = 2 gives 123.45.
  return real_from_field(field, d, 0, false, value);
}

bool parse_fortran_int(std::string_view field, std::int64_t& value) { return int_from_field(field, false, value); }

void write_lines(int unit, std::span<const std::string> lines) {
  for (const auto& l : lines) write_line(unit, l);
}

}  // namespace duvo
