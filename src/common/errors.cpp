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

void report_failure(const std::string& what) {
  try {
    if (unit_is_open(kReportUnit)) write_line(kReportUnit, " ***** ERROR: " + what);
  } catch (...) {
    // The report itself may be what failed; the terminal still gets the text.
  }
  std::fflush(stdout);
  std::fprintf(stderr, "duvo: %s\n", what.c_str());
}

}  // namespace

int run_program(const std::function<void()>& body) {
  int status = 0;
  try {
    body();
  } catch (const RunStop& s) {
    status = s.status;
  } catch (const InputError& e) {
    report_failure(e.what());
    status = 1;
  } catch (const IoError& e) {
    report_failure(e.what());
    status = 1;
  } catch (const std::exception& e) {
    report_failure(std::string("internal error: ") + e.what());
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
