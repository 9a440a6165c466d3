// A record of the entry routines called, in order, for the tests that check
// the order in which the main program calls them. Entry routines of modules
// that are still empty, and the start-up routines, report their name with
// trace_call; the names go to the recorder a test has installed, and nowhere
// when none is (the program installs none, so a run keeps nothing).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace duvo {

namespace detail {
inline std::vector<std::string>*& call_trace_sink() {
  static std::vector<std::string>* sink = nullptr;
  return sink;
}
}  // namespace detail

inline void trace_call(std::string_view routine) {
  if (auto* sink = detail::call_trace_sink()) sink->emplace_back(routine);
}

// Records the calls made while it lives (the recorder it replaced comes back
// when it ends).
class CallTraceRecorder {
 public:
  CallTraceRecorder() : previous_(detail::call_trace_sink()) { detail::call_trace_sink() = &calls_; }
  ~CallTraceRecorder() { detail::call_trace_sink() = previous_; }
  CallTraceRecorder(const CallTraceRecorder&) = delete;
  CallTraceRecorder& operator=(const CallTraceRecorder&) = delete;

  const std::vector<std::string>& calls() const { return calls_; }
  void clear() { calls_.clear(); }

 private:
  std::vector<std::string>* previous_;
  std::vector<std::string> calls_;
};

}  // namespace duvo
