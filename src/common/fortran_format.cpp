// Placeholder: replaced by the formatter implementation.
#include "common/fortran_format.h"

#include "common/errors.h"
#include "common/units.h"

namespace duvo {
std::vector<std::string> format_items(std::string_view, std::span<const FItem>) { throw IoError("formatter not built"); }
std::string list_items(std::span<const FItem>) { throw IoError("formatter not built"); }
bool LineSource::get(std::string&, long&) { return false; }
void read_items(LineSource&, std::string_view, std::span<const FOut>) { throw IoError("formatter not built"); }
bool parse_fortran_real(std::string_view, int, double&) { return false; }
bool parse_fortran_int(std::string_view, std::int64_t&) { return false; }
void write_lines(int unit, std::span<const std::string> lines) {
  for (const auto& l : lines) write_line(unit, l);
}
}  // namespace duvo
