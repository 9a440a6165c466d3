// The value lexer shared by list-directed READ and the namelist reader.
//
// Text arrives a line at a time. Values are separated by blanks, tabs, a
// comma (with optional blanks around it) or line ends; two commas with
// nothing between them, or a comma before the first value, give a null value
// (the target keeps its value). "r*v" stands for r copies of v and "r*" for r
// null values. A "/" ends the list. Character values stand between
// apostrophes or quotation marks, a doubled delimiter standing for one, and
// may continue on the next line (the line end is not part of the value).
//
// In namelist mode "!" starts a comment that runs to the end of the line,
// and the lexer stops in front of a key name ("NAME =" or "NAME(") and in
// front of "&" or "$" (the &END closer) without consuming them, so that the
// namelist reader can take over.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace duvo::list_lex {

// Reads the next line (without its line end) and its 1-based line number;
// false at end of file.
using GetLine = std::function<bool(std::string& line, long& number)>;

// A lexical fault (an unclosed character value, a bad repeat count); the
// reader adds the file, group, key or item to the message.
struct LexError : std::runtime_error {
  LexError(const std::string& what, long line_number) : std::runtime_error(what), line(line_number) {}
  long line;
};

struct Item {
  enum Kind {
    Value,  // text (quoted tells whether it stood between delimiters)
    Null,   // repeat null values
    Slash,  // "/" (not consumed)
    Name,   // namelist mode: a key name follows (not consumed)
    Marker, // namelist mode: "&" or "$" follows (not consumed)
    Eof,    // end of file
  };
  Kind kind = Eof;
  long repeat = 1;
  bool quoted = false;
  std::string text;
  long line = 0;  // line on which the item began
};

class Lexer {
 public:
  Lexer(GetLine get, bool namelist_mode) : get_(std::move(get)), namelist_(namelist_mode) {}

  // Reads the next line into the buffer (position 0); false at end of file.
  bool load_line();
  bool has_line() const { return loaded_; }
  long line_number() const { return number_; }

  // Skips blanks, tabs and line ends (and comments in namelist mode);
  // false at end of file.
  bool skip_space();
  // Skips blanks and tabs on the current line only.
  void skip_blanks();
  bool at_line_end() const { return pos_ >= line_.size(); }
  char peek() const { return pos_ < line_.size() ? line_[pos_] : '\n'; }
  void advance(std::size_t n = 1) { pos_ = std::min(line_.size(), pos_ + n); }
  std::string_view rest() const { return std::string_view(line_).substr(pos_); }
  void drop_rest_of_line() { pos_ = line_.size(); }

  // Starts a new value list: a comma before the first value is a null.
  void begin_values() { need_value_ = true; }
  // The next item of a value list.
  Item next_item();

  // Whether the text at the current position is a key name followed by
  // "=" or "(" on the same line (namelist mode).
  bool at_key_name() const;

 private:
  bool is_separator(char c) const;
  std::string read_quoted(char quote);  // after the opening delimiter

  GetLine get_;
  bool namelist_;
  std::string line_;
  std::size_t pos_ = 0;
  long number_ = 0;
  bool loaded_ = false;
  bool need_value_ = true;  // no value since the last comma (or the start)
};

// Conversions of a value text, as Fortran list-directed and namelist input
// accept them.
// [+-]digits, within the range of the target.
bool to_int64(std::string_view text, std::int64_t& value);
// Fixed or exponent form (E, D or Q, or a signed exponent without a letter),
// INF, INFINITY and NAN. Returns false when the text is not a number or a
// finite number overflows the type.
enum class RealResult { Ok, Bad, Overflow };
RealResult to_double(std::string_view text, double& value);
RealResult to_float(std::string_view text, float& value);
// An optional ".", then T or F, then any characters (.TRUE., T, .F., FALSE).
bool to_logical(std::string_view text, bool& value);

inline char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool iequal(std::string_view a, std::string_view b);

}  // namespace duvo::list_lex
