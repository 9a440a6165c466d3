// The start-up refusal of modules that are not built yet: a deck that
// switches one on stops the run with a message naming the option, so that no
// run does a stand-in's nothing and reports success.
#pragma once

#include <string_view>
#include <vector>

namespace duvo {

// One module still a stand-in: the option that switches it on and whether
// the deck does.
struct StandInRow {
  std::string_view option;
  std::string_view module;
  bool (*switched_on)();
  int (*value)();
};

// The rows of the modules still stand-ins; each issue that builds a module
// removes its rows.
const std::vector<StandInRow>& stand_in_rows();

// Writes one error block for every row whose module the deck switches on
// (report first) and stops the run with status 1 when there is any. Runs
// after the option checks, before any set-up.
void refuse_stand_ins();
// The same over the rows given.
void refuse_stand_in_rows(const std::vector<StandInRow>& rows);

}  // namespace duvo
