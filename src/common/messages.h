// Message blocks written to the report jex.out (unit 89) and the terminal.
//
// The caller gives the finished lines (empty strings for the empty lines that
// open a block); the sink says where they go and in which order. When the
// report is not open, report lines are skipped.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace duvo {

enum class Sink {
  ReportFirst,    // jex.out, then standard output
  TerminalFirst,  // standard output, then jex.out
  ReportOnly,
  TerminalOnly,
};

void message(Sink sink, std::initializer_list<std::string_view> lines);
void message(Sink sink, std::span<const std::string> lines);

// An error stop: writes the block as message() does, copies its non-empty
// lines to standard error (so that the reason of the stop reaches it whatever
// the sink) and stops the run with status 1.
[[noreturn]] void stop_with_message(Sink sink, std::span<const std::string> lines);
[[noreturn]] void stop_with_message(Sink sink, std::initializer_list<std::string_view> lines);

}  // namespace duvo
