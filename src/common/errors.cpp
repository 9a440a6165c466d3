#include "common/errors.h"

#include <cstdio>
#include <exception>
#include <string>

#include "common/messages.h"
#include "common/units.h"

namespace duvo {

void error_stop() { throw RunStop{1}; }
void normal_stop() { throw RunStop{0}; }

namespace {

void report_failure(const std::string& what, std::string_view program) {
  try {
    if (unit_is_open(kReportUnit)) {
      std::string line = " ***** ERROR: ";
      line += what;
      write_line(kReportUnit, line);
    }
  } catch (...) {
    // The report itself may be what failed; the terminal still gets the text.
  }
  std::fflush(stdout);
  std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program.size()), program.data(), what.c_str());
}

}  // namespace

int run_program(const std::function<void()>& body, std::string_view program) {
  int status = 0;
  try {
    body();
  } catch (const RunStop& s) {
    status = s.status;
  } catch (const InputError& e) {
    report_failure(e.what(), program);
    status = 1;
  } catch (const IoError& e) {
    report_failure(e.what(), program);
    status = 1;
  } catch (const std::exception& e) {
    report_failure(std::string("internal error: ") + e.what(), program);
    status = 1;
  }
  try {
    close_all_units();
  } catch (...) {
    if (status == 0) status = 1;
  }
  std::fflush(stdout);
  return status;
}

}  // namespace duvo
