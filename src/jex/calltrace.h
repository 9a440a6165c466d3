// A record of the entry routines called, in order. Entry routines of modules
// that are still empty record their name here, so that tests can check the
// order in which the main program calls them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace duvo {

inline std::vector<std::string>& call_trace() {
  static std::vector<std::string> calls;
  return calls;
}
inline void trace_call(std::string_view routine) { call_trace().emplace_back(routine); }
inline void clear_call_trace() { call_trace().clear(); }

}  // namespace duvo
