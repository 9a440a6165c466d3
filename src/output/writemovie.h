// The movie writer's variable list, for the start-up check and the tests.
#pragma once

#include <string>
#include <vector>

namespace duvo {

// Builds the variable list of a movie frame from the movie options and the
// mechanism (stops the run when a list is longer than the frame holds) and
// returns its names in file order, "R (cm)" and "Z (cm)" first.
std::vector<std::string> movie_variable_names();

// The files a movie creates at its first frame: mode 1 the iteration movie,
// mode 2 the time-resolved movie (the two-dimensional file first).
std::vector<std::string> movie_files(int MODE);

}  // namespace duvo
