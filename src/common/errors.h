// How the program stops and how bad input is reported.
//
// RunStop ends the run: error_stop() (status 1) after an error message has
// been written, normal_stop() (status 0) for a planned early end. main()
// catches it, flushes and closes every unit and exits with the status.
// InputError and IoError carry a complete message naming the file, line or
// key; main() writes it to the report and the terminal and exits with 1.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>

namespace duvo {

struct RunStop {
  int status;
};

[[noreturn]] void error_stop();
[[noreturn]] void normal_stop();

// Bad content in an input file (a malformed namelist, a truncated mesh, an
// unknown key).
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file that cannot be opened, created, read or written as asked.
class IoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Runs a program body: catches RunStop, InputError, IoError and any other
// exception, writes the message of the latter three to the report (when
// open) and to standard error (prefixed with the program name), repeats on
// standard error the messages of the stage that ended in an error stop
// (messages.h), flushes and closes every unit, and returns the exit status.
int run_program(const std::function<void()>& body, std::string_view program = "duvo");

// Collects the first error raised inside an OpenMP region so that it can be
// rethrown after the region ends (no exception may cross the region).
class ParallelErrors {
 public:
  template <class F>
  void run(F&& f) noexcept {
    if (failed_.load(std::memory_order_relaxed)) return;
    try {
      f();
    } catch (...) {
      std::lock_guard<std::mutex> lock(m_);
      if (!failed_.exchange(true)) first_ = std::current_exception();
    }
  }
  bool failed() const { return failed_.load(); }
  void rethrow() {
    if (failed_.load()) std::rethrow_exception(first_);
  }

 private:
  std::atomic<bool> failed_{false};
  std::mutex m_;
  std::exception_ptr first_;
};

}  // namespace duvo
