// Running the mechanism reader in-process on a mechanism text, for the tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/units.h"
#include "jex/jex_main.h"
#include "jex/siftit.h"
#include "test_support.h"
#include "workjexc3.h"
#include "workjexc4.h"
#include "workjexi3.h"
#include "workjexi5.h"

namespace duvo::test {

// Every state block the reader reads or fills back to its start-up state,
// and the mesh's materials set to the given codes (one character each).
inline void reset_mechanism_state(const std::string& materials = "SQWP") {
  zero_state_blocks();
  std::memset(static_cast<void*>(&workjexi5), 0, sizeof workjexi5);
  std::memset(static_cast<void*>(&workjexc4), 0, sizeof workjexc4);
  workjexi3.IMATS = static_cast<int>(materials.size());
  for (std::size_t m = 0; m < materials.size(); ++m)
    workjexc3.CMATSA(static_cast<int>(m) + 1) = std::string(1, materials[m]);
}

struct SiftRun {
  int status = 0;           // 0 returned, else the RunStop status
  int IHVSFLAG = -1;
  std::string report;       // jex.out
  std::string terminal;     // standard output
  // How often a text occurs in the report.
  int count(const std::string& part) const {
    int n = 0;
    for (std::size_t p = report.find(part); p != std::string::npos; p = report.find(part, p + 1)) ++n;
    return n;
  }
  bool says(const std::string& part) const { return report.find(part) != std::string::npos; }
};

// Runs siftit on `text` as jex.dat, with the state blocks as they stand.
inline SiftRun run_siftit(const std::string& text) {
  ScratchDir dir;
  write_file("jex.dat", text);
  open_unit(kReportUnit, "jex.out", FileStatus::New);
  open_unit(20, "jex.dat", FileStatus::Old);
  SiftRun r;
  testing::internal::CaptureStdout();
  try {
    int unit = 20;
    int flag = -1;
    siftit(unit, flag);
    r.IHVSFLAG = flag;
  } catch (const RunStop& s) {
    r.status = s.status;
  }
  r.terminal = testing::internal::GetCapturedStdout();
  close_all_units();
  r.report = read_file("jex.out");
  return r;
}

// Lines joined with line ends.
inline std::string lines(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& l : v) s += l + "\n";
  return s;
}

// Lines of a text (without their line ends).
inline std::vector<std::string> read_lines_of(const std::string& text) {
  std::vector<std::string> v;
  std::size_t p = 0;
  while (p < text.size()) {
    const std::size_t e = text.find('\n', p);
    v.push_back(text.substr(p, e == std::string::npos ? std::string::npos : e - p));
    if (e == std::string::npos) break;
    p = e + 1;
  }
  return v;
}

}  // namespace duvo::test
