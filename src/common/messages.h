// Message blocks written to the report jex.out (unit 89) and the terminal.
//
// The caller gives the finished lines (empty strings for the empty lines that
// open a block); the sink says where they go and in which order. When the
// report is not open, report lines are skipped.
//
// Every block is also kept until the next stage begins (a reader's start, an
// outer iteration's start), so that a run that ends in an error stop can
// repeat on standard error the messages that led to it, whatever sink they
// were written to (run_program does that).
#pragma once

#include <cstdio>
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

// An error stop: writes the block as message() does and stops the run with status 1;
// the run's end repeats the stage's messages, this block among them, on
// standard error.
[[noreturn]] void stop_with_message(Sink sink, std::span<const std::string> lines);
[[noreturn]] void stop_with_message(Sink sink, std::initializer_list<std::string_view> lines);

// Forgets the blocks kept so far: what follows is a new stage of the run.
void begin_message_stage();

// Writes the blocks kept since the stage began to `out`, each as written,
// leaving out warnings (a block whose first non-blank line holds "WARNING")
// and, when `terminal_seen` is set, the blocks that already went to standard
// output. At most the last 200 blocks are kept; a line says how many earlier
// ones were dropped. Clears what it wrote.
void repeat_stage_messages(std::FILE* out, bool terminal_seen);

}  // namespace duvo
