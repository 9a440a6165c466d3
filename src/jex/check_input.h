// Checks of all options against each other, the mesh, the mechanism and the
// compiled limits.
//
// check_input runs every rule group in its fixed order, writes an error or a
// warning for each violated rule (jex.out and the terminal), keeps the
// corrections that warnings make, derives a few run words, and after the last
// rule stops the run when any error was written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/messages.h"

namespace duvo {

// One message block as written, with where it went.
struct CheckMessage {
  Sink sink = Sink::ReportFirst;
  bool error = false;  // written by an error rule (sets the error flag)
  std::vector<std::string> lines;
};

// What one pass of the rules found.
struct CheckOutcome {
  bool error = false;  // the error flag
  std::vector<CheckMessage> messages;
};

// Runs the entry steps, every rule group and the end steps without stopping;
// the messages are written as they arise and returned as well.
CheckOutcome run_option_checks(std::int32_t IHVSFLAG);

// The option checks of a run: run_option_checks, then, when an error was
// written, close jex.out and stop the run with exit status 1.
void check_input(std::int32_t& IHVSFLAG);

// The full-wave option switched on by the restart read: the deck's IMAXWELL
// (deck_imaxwell) was not positive, so the start-up neither checked nor set
// the option up, and the file's start iteration made it positive. Runs the
// option's checks on the options now in force and then its once-per-run
// set-up; options that do not allow it stop the run (exit status 1) with a
// message naming IMAXWELL and the restart file. Nothing to do otherwise.
void start_full_wave_after_restart(std::int32_t deck_imaxwell);

// Number of initial-density centres that the profile lists hold; IRZCENTERS
// is clamped to 1..kRZCentersMax by the checks, and any reader of RCENTER,
// ZCENTER or ZFALL before them must not go past it.
inline constexpr int kRZCentersMax = 10;

}  // namespace duvo
