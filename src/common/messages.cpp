#include "common/messages.h"

#include <deque>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/units.h"

namespace duvo {

namespace {

struct KeptBlock {
  Sink sink;
  std::vector<std::string> lines;
};

// The blocks of the current stage; bounded, so that a long stage cannot make
// it grow without limit.
constexpr std::size_t kKeptBlocks = 200;
std::deque<KeptBlock> stage_blocks;
long stage_dropped = 0;

template <class Lines>
void keep(Sink sink, const Lines& lines) {
  if (stage_blocks.size() == kKeptBlocks) {
    stage_blocks.pop_front();
    ++stage_dropped;
  }
  stage_blocks.push_back(KeptBlock{sink, std::vector<std::string>(lines.begin(), lines.end())});
}

bool is_warning(const KeptBlock& b) {
  for (const auto& l : b.lines) {
    if (l.find_first_not_of(' ') == std::string::npos) continue;
    return l.find("WARNING") != std::string::npos;
  }
  return false;
}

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

}  // namespace

void message(Sink sink, std::initializer_list<std::string_view> lines) {
  emit(sink, lines);
  keep(sink, lines);
}
void message(Sink sink, std::span<const std::string> lines) {
  emit(sink, lines);
  keep(sink, lines);
}

void begin_message_stage() {
  stage_blocks.clear();
  stage_dropped = 0;
}

void repeat_stage_messages(std::FILE* out, bool terminal_seen) {
  if (stage_dropped > 0) std::fprintf(out, "(%ld earlier messages left out)\n", stage_dropped);
  for (const KeptBlock& b : stage_blocks) {
    if (is_warning(b) || (terminal_seen && b.sink != Sink::ReportOnly)) continue;
    for (const auto& l : b.lines) std::fprintf(out, "%s\n", l.c_str());
  }
  begin_message_stage();
}

void stop_with_message(Sink sink, std::span<const std::string> lines) {
  message(sink, lines);
  error_stop();
}
void stop_with_message(Sink sink, std::initializer_list<std::string_view> lines) {
  message(sink, lines);
  error_stop();
}

}  // namespace duvo
