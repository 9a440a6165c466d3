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

// The deck's start iterations of the options that need a once-per-run
// set-up, taken before the restart read.
struct DeckStarts {
  std::int32_t IMAXWELL = 0;
  std::int32_t IEMOM = 0;
  std::int32_t IEIMPLICIT = 0;
  std::int32_t ISHEATH = 0;
};

// Options switched on by the restart read: the deck had them off (not
// positive), so start-up neither checked nor set them up, and the file's
// start iterations made them positive. For the full-wave option (IMAXWELL),
// the electron momentum equations (IEMOM), the implicit electron solve
// (IEIMPLICIT) and the sheath model (ISHEATH), runs the rules that hold them
// against the other options, on the options now in force, and then each
// one's once-per-run set-up; options that do not allow them stop the run
// (exit status 1) with a message naming each option and the restart file.
// Nothing else to do otherwise.
// Before that, the electron Monte Carlo switches that restored options
// contradict (ITIMESPLIT with IJEVOK, ITHINSHEATH with ISHEATH, ...) are reset
// with their warnings, as the start-up checks reset them.
void start_options_after_restart(const DeckStarts& deck);

// Number of initial-density centres that the profile lists hold; IRZCENTERS
// is clamped to 1..kRZCentersMax by the checks, and any reader of RCENTER,
// ZCENTER or ZFALL before them must not go past it.
inline constexpr int kRZCentersMax = 10;

}  // namespace duvo
