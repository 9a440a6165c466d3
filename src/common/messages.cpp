#include "common/messages.h"

#include <cstdio>

#include "common/errors.h"
#include "common/units.h"

namespace duvo {

namespace {

template <class Lines>
void to_unit(int unit, const Lines& lines) {
  if (unit != kTerminal && !unit_is_open(unit)) return;
  for (const auto& l : lines) write_line(unit, l);
  flush_unit(unit);
}

template <class Lines>
void emit(Sink sink, const Lines& lines) {
  switch (sink) {
    case Sink::ReportFirst:
      to_unit(kReportUnit, lines);
      to_unit(kTerminal, lines);
      break;
    case Sink::TerminalFirst:
      to_unit(kTerminal, lines);
      to_unit(kReportUnit, lines);
      break;
    case Sink::ReportOnly: to_unit(kReportUnit, lines); break;
    case Sink::TerminalOnly: to_unit(kTerminal, lines); break;
  }
}

template <class Lines>
[[noreturn]] void stop_after(Sink sink, const Lines& lines) {
  emit(sink, lines);
  std::fflush(stdout);
  for (const auto& l : lines) {
    std::string_view v(l);
    const std::size_t first = v.find_first_not_of(' ');
    if (first == std::string_view::npos) continue;
    v.remove_prefix(first);
    std::fprintf(stderr, "duvo: %.*s\n", static_cast<int>(v.size()), v.data());
  }
  std::fflush(stderr);
  error_stop();
}

}  // namespace

void message(Sink sink, std::initializer_list<std::string_view> lines) { emit(sink, lines); }
void message(Sink sink, std::span<const std::string> lines) { emit(sink, lines); }

void stop_with_message(Sink sink, std::span<const std::string> lines) { stop_after(sink, lines); }
void stop_with_message(Sink sink, std::initializer_list<std::string_view> lines) { stop_after(sink, lines); }

}  // namespace duvo
