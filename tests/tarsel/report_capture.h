// The report jex.out open on its unit in a scratch directory, for the tests
// of what the RF solver writes there.
#pragma once

#include <string>
#include <vector>

#include "common/units.h"
#include "test_support.h"

namespace duvo::test {

class ReportCapture {
 public:
  ReportCapture() { open_unit(kReportUnit, "jex.out", FileStatus::New); }
  // The report's lines so far.
  std::vector<std::string> lines() {
    flush_unit(kReportUnit);
    return read_lines("jex.out");
  }
  const ScratchDir& dir() const { return dir_; }

 private:
  ScratchDir dir_;
};

}  // namespace duvo::test
