// The option-check tests share this fixture: a valid base configuration
// (argon with its ion, a mesh with a metal and a dielectric), one pass of
// the checks with the terminal captured, and the messages a change adds.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/units.h"
#include "deck_builder.h"
#include "jex/check_input.h"
#include "jex/check_rules.h"
#include "jex/jex_main.h"
#include "services/vavuzeror.h"
#include "jexbig.h"
#include "run_fixture.h"
#include "test_support.h"
#include "workcon.h"
#include "workcs.h"
#include "workiivok.h"
#include "workjexc1.h"
#include "workjexc3.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workjexr5.h"

namespace duvo::test {

using Lines = std::vector<std::string>;

// A small valid run: argon with its ion, a mesh with a metal "M" and a
// dielectric "D", 100 iterations of 1 ns, the electron Monte Carlo on.
inline void base_configuration() {
  // Each pass is a new run in this directory: the species table of the last
  // one goes, with its scratch file.
  zero_state_blocks();
  std::filesystem::remove("vavuzeror.scr");
  setdefault(jexmain.CONVERGE);
  Workjexi2& i2 = workjexi2;
  i2.ITERATIONS = 100;
  workjexr5.DTPOS = 1.0e-9f;
  workjexr2.TGAS(1) = 300.0f;
  workjexr2.PRES(1) = 10.0f;
  i2.IPARTMAX = 20000;
  i2.IPINIT = 1000;
  // Mesh (as the mesh reader leaves it).
  i2.IRMIN = 0;
  i2.IRMAX = 11;
  i2.IZMIN = 0;
  i2.IZMAX = 11;
  workjexi1.IRBINS = 10;
  workjexi1.IZBINS = 10;
  i2.IREGIONSC = 1;
  i2.IREGIONS_CONNECT = 0;
  workjexi3.IMATS = 2;
  workjexi3.IMATSA(1) = 1;
  workjexi3.IMATSA(2) = 2;
  workjexc3.CMATSA(1) = "M";
  workjexc3.CMATSA(2) = "D";
  i2.IMETALS = 1;
  workjexc3.CMETAL(1) = "M";
  workjexi3.IDIE = 1;
  workjexc3.CDIE(1) = "D";
  // Species of the deck and of the mechanism.
  i2.NSPEC_NAM = 2;
  workjexi4.ISNUM = 2;
  for (int s : {1, 2}) {
    const char* name = s == 1 ? "AR" : "AR^";
    workjexc1.CSPEC_NAM(s) = name;
    workjexc1.SPNAME(s) = name;
  }
}

struct Pass {
  CheckOutcome outcome;
  std::string terminal;
};

class OptionChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    open_unit(kReportUnit, "jex.out", FileStatus::New);
    base_configuration();
    base_ = run().outcome;
    base_configuration();
  }
  void TearDown() override {
    close_all_units();
    vavuzeror_reset();
    zero_state_blocks();
  }

  Pass run(std::int32_t ihvsflag = 0) {
    testing::internal::CaptureStdout();
    Pass r{run_option_checks(ihvsflag), ""};
    r.terminal = testing::internal::GetCapturedStdout();
    return r;
  }

  // Messages of a run that the base configuration does not write.
  std::vector<CheckMessage> added(const CheckOutcome& o) const {
    std::vector<CheckMessage> out;
    for (const auto& m : o.messages) {
      const bool in_base = std::any_of(base_.messages.begin(), base_.messages.end(),
                                       [&](const CheckMessage& b) { return b.lines == m.lines; });
      if (!in_base) out.push_back(m);
    }
    return out;
  }
  static bool has(const CheckOutcome& o, const Lines& lines) {
    return std::any_of(o.messages.begin(), o.messages.end(), [&](const CheckMessage& m) { return m.lines == lines; });
  }
  static bool has_line(const CheckOutcome& o, const std::string& line) {
    for (const auto& m : o.messages)
      if (std::find(m.lines.begin(), m.lines.end(), line) != m.lines.end()) return true;
    return false;
  }

  test::ScratchDir dir_;
  CheckOutcome base_;
};

}  // namespace duvo::test
