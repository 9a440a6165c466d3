#include "jex/mechanism_text.h"

#include <algorithm>
#include <vector>

#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/units.h"

namespace duvo::mechanism {

bool read_line132(int unit, std::string& line) {
  bool ok = false;
  try {
    ok = read_line(unit, line);
  } catch (const IoError&) {
    ok = false;
  }
  if (!ok) {
    line.assign(kLineLength, ' ');
    return false;
  }
  line.resize(kLineLength, ' ');
  return true;
}

int len_trim(std::string_view line) { return static_cast<int>(trim_right(line).size()); }

int find_marker(std::string_view line, char marker) {
  const std::size_t p = trim_right(line).find(marker);
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

int find_last_marker(std::string_view line, char marker) {
  const std::size_t p = trim_right(line).rfind(marker);
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

std::optional<std::string_view> between(std::string_view line, int a, int b) {
  if (a <= 0 || b <= a) return std::nullopt;
  return line.substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a - 1));
}

SpeciesName return_name(std::string_view line, int at, int bang) {
  SpeciesName name("");
  if (at <= 0 || bang <= at) return name;
  int first = at;  // 0-based index of the first character after "@"
  while (first < bang - 1 && line[static_cast<std::size_t>(first)] == ' ') ++first;
  const int last = std::min(first + 10, bang - 1);
  name = line.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first));
  return name;
}

namespace {

template <class T>
bool read_first(std::string_view field, T& value) {
  const std::vector<std::string> lines{std::string(field)};
  LineSource src;
  src.lines = lines;
  src.name = "a field of the mechanism";
  try {
    read_list(src, value);
  } catch (const InputError&) {
    return false;
  }
  return true;
}

}  // namespace

bool read_value(std::string_view field, std::int32_t& value) { return read_first(field, value); }
bool read_value(std::string_view field, float& value) { return read_first(field, value); }
bool read_value(std::string_view field, double& value) { return read_first(field, value); }

bool parse_reaction_text(std::string_view text, std::span<const SpeciesName> species,
                         const std::function<void(int k, int number, const SpeciesName& name)>& store) {
  bool error = false;
  const std::string shown = " " + std::string(text);
  int k = 1;
  std::size_t p = 0;
  while (p < text.size()) {
    const char c = text[p];
    if (c == '>') {
      if (k == 1 || k > 6) {
        message(Sink::ReportOnly, {" *** ERROR *** TOO FEW/MANY SPECIES ON RIGHT SIDE", shown});
        error = true;
      }
      k = 6;
      ++p;
      continue;
    }
    if (c == ' ' || c == '+') {
      ++p;
      continue;
    }
    // A name runs up to the next blank, "+" or ">".
    const std::size_t end = text.find_first_of(" +>", p);
    const std::string_view written = text.substr(p, end == std::string_view::npos ? text.size() - p : end - p);
    const SpeciesName name(written.substr(0, 10));
    int number = 0;
    for (std::size_t s = 0; s < species.size(); ++s) {
      if (species[s] == name) {
        number = static_cast<int>(s) + 1;
        break;
      }
    }
    if (number == 0) {
      message(Sink::ReportOnly,
              {" *** ERROR *** SPECIE \"" + std::string(written) + "\" IN REACTION NOT FOUND IN LIST", shown});
      error = true;
    }
    store(k, number, name);
    if (k > 10) {
      message(Sink::ReportOnly, {" *** ERROR *** TOO MANY SPECIES ON RIGHT", shown});
      error = true;
    }
    if (end == std::string_view::npos) {
      // The last name must be followed by a blank before the rate fields.
      message(Sink::ReportOnly, {" *** ERROR *** SPECIE \"" + std::string(written) +
                                     "\" IS NOT FOLLOWED BY A BLANK BEFORE THE RATE FIELDS",
                                 shown});
      error = true;
      break;
    }
    ++k;
    p = end;
  }
  return error;
}

}  // namespace duvo::mechanism
