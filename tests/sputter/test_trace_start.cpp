// A sputtered species that starts as a trace, or absent, in the argon
// example: its start value must not set the run time. Silicon sputtered off
// the wafer by the argon ions (a fixed yield of 0.05) from the second
// iteration, two calls of 5e-7 s.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "jexbig.h"
#include "run_fixture.h"
#include "test_support.h"

namespace duvo {
namespace {

// The fluid steps of the run and the shortest, from kin.pdt (one record of
// the time and the variables per step, DT among them).
struct Steps {
  int count{};
  double shortest{};
};

Steps fluid_steps() {
  std::istringstream in(test::read_file("kin.pdt"));
  int n = 0;
  in >> n;
  std::vector<std::string> names(static_cast<std::size_t>(n));
  for (auto& s : names) in >> s;
  int dt = -1;
  for (int k = 0; k < n; ++k)
    if (names[static_cast<std::size_t>(k)] == "DT") dt = k;
  Steps s;
  s.shortest = 1e30;
  std::vector<double> record(static_cast<std::size_t>(n) + 1);
  while (true) {
    for (double& x : record)
      if (!(in >> x)) return s;
    ++s.count;
    s.shortest = std::min(s.shortest, record[static_cast<std::size_t>(dt) + 1]);
  }
}

// The example with silicon SI in the species table at the mole fraction
// `start` (written as the table's E10.4 field) and in the mechanism.
Steps run_with_silicon(const std::string& start) {
  test::prepare_example();
  test::edit_deck("DTPOS = 5.0E-6,", "DTPOS = 5.0E-7, DTPOSFIRST = 5.0E-7, DTPOSLAST = 5.0E-7,");
  test::set_deck_option("ITERATIONS", "2, ISPUTTER = 2, ISPUTTER_START = 1");
  test::edit_deck("E             1.0E-6\n*", "E             1.0E-6\nSI        " + start + "\n*");
  std::string deck = test::read_file("jex.nam");
  std::filesystem::remove("jex.nam");
  test::write_file("jex.nam", deck +
                                  " &DATAIN_SPUTTER ISPUTSPECS = 1, CSPUTSPEC = 'SI', CSPUTION = 'AR^', CSPUTMAT = 'W',\n"
                                  "    YIELD = 0.05, ESPUTTER = 4.7 /\n");
  std::string mechanism = test::read_file("jex.dat");
  const std::string electrons = "E         :-1 ; 5.45E-4 & 1.0 ] 1 [ 0.0 @E         ! electrons, absorbed by the walls\n";
  const auto at = mechanism.find(electrons);
  EXPECT_NE(at, std::string::npos);
  mechanism.insert(at + electrons.size(), "SI        : 0 ; 28.09   & 1.0 ] 1 [ 0.0 @SI        ! sputtered silicon\n");
  std::filesystem::remove("jex.dat");
  test::write_file("jex.dat", mechanism);
  const test::ProcessRun r = test::run_program();
  EXPECT_EQ(r.status, 0) << start << "\n" << r.out << r.err;
  return r.status == 0 ? fluid_steps() : Steps{};
}

// The fluid steps of a species that grew from a trace were limited by its
// flux over its start density, which the neutral update never renewed: the
// steps shrank as it grew (from 1e-8 s to 1e-10 s within 5e-7 s at a start
// of 1e-10, five times the steps; 333 s of CPU for one call of 5e-6 s, 1 s
// at 1e-8). Any start value, 0 (the species starts absent, as a sputtered
// species may) included, now takes the steps of a start at 1e-6.
TEST(SputterRun, StartValueOfTheSputteredSpeciesDoesNotSetTheSteps) {
  if (ISIZEPARAM18 != 1) GTEST_SKIP() << "the option check refuses sputtering in this build";
  Steps reference;
  {
    test::ScratchDir dir;
    reference = run_with_silicon("    1.0E-6");
  }
  ASSERT_GT(reference.count, 10);
  for (const std::string start : {"   1.0E-10", "       0.0"}) {
    SCOPED_TRACE(start);
    test::ScratchDir dir;
    const Steps s = run_with_silicon(start);
    EXPECT_LE(s.count, reference.count * 11 / 10);
    EXPECT_GE(s.shortest, 0.5 * reference.shortest);
  }
}

}  // namespace
}  // namespace duvo
