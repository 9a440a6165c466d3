// A record of the entry routines called, in order, for the tests that check
// the order in which the main program calls them. Entry routines of modules
// that are still empty, and the start-up routines, report their name with
// trace_call (an entry that stands in for a module not built yet with
// trace_stand_in); the names go to the recorder a test has installed, and
// nowhere when none is (the program installs none, so a run keeps nothing).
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
inline std::vector<std::string>*& stand_in_sink() {
  static std::vector<std::string>* sink = nullptr;
  return sink;
}
}  // namespace detail

inline void trace_call(std::string_view routine) {
  if (auto* sink = detail::call_trace_sink()) sink->emplace_back(routine);
}

// The call of an entry that stands in for a module not built yet: recorded
// as trace_call records it, and on the recorder's list of stand-ins.
inline void trace_stand_in(std::string_view routine) {
  trace_call(routine);
  if (auto* sink = detail::stand_in_sink()) sink->emplace_back(routine);
}

// Records the calls made while it lives (the recorder it replaced comes back
// when it ends).
class CallTraceRecorder {
 public:
  CallTraceRecorder() : previous_(detail::call_trace_sink()), previous_stand_ins_(detail::stand_in_sink()) {
    detail::call_trace_sink() = &calls_;
    detail::stand_in_sink() = &stand_ins_;
  }
  ~CallTraceRecorder() {
    detail::call_trace_sink() = previous_;
    detail::stand_in_sink() = previous_stand_ins_;
  }
  CallTraceRecorder(const CallTraceRecorder&) = delete;
  CallTraceRecorder& operator=(const CallTraceRecorder&) = delete;

  const std::vector<std::string>& calls() const { return calls_; }
  // The stand-in entries among the calls.
  const std::vector<std::string>& stand_ins() const { return stand_ins_; }
  void clear() {
    calls_.clear();
    stand_ins_.clear();
  }

 private:
  std::vector<std::string>* previous_;
  std::vector<std::string>* previous_stand_ins_;
  std::vector<std::string> calls_;
  std::vector<std::string> stand_ins_;
};

}  // namespace duvo
