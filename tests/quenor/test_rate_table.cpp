// The electron rate table: its file boltz.rates, its lookup form and the
// lookup efinboltz.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <filesystem>
#include <string>
#include <vector>

#include "common/errors.h"
#include "quenor/quenor.h"
#include "quenor/table_rates.h"
#include "solver_fixture.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workvok.h"

namespace duvo {
namespace {

using SolverState = test::SolverState;

// A solver's result of 4 cases and 3 processes in one region, linear form.
void solver_tables() {
  Quenorworkr& r = quenorworkr;
  workjexi2.IREGIONS = 1;
  quenorworki.IENBOLTZ = 4;
  vokworkbi.NPROC = 3;
  const int numbers[3] = {1, 4, 2382};
  for (int p = 1; p <= 3; ++p) vokworkai.ISPCOL(p) = numbers[p - 1];
  const float en[4] = {1e-17f, 3e-17f, 1e-16f, 2.33e-15f};
  for (int i = 1; i <= 4; ++i) {
    r.ENBOLTZ(i) = en[i - 1];
    r.RATETAB(i, 1, 1) = 1.0e-8f * static_cast<float>(i);  // momentum transfer of process 1
    r.RATETAB(i, 2, 1) = i == 1 ? 0.0f : 1.23456e-12f * static_cast<float>(i * i);  // ionisation: 0 at first
    r.RATETAB(i, 3, 1) = 2.5e-20f;
    r.RATETAB(i, 4, 1) = 2.0e-8f * static_cast<float>(i);  // momentum-transfer rate coefficient
    r.RATETAB(i, 5, 1) = 0.5f + static_cast<float>(i);     // Te
    r.RATETAB(i, 6, 1) = 1.0e-9f * static_cast<float>(i);  // power loss
  }
}

void write_rates_file() {
  open_unit(10, "boltz.rates", FileStatus::New);
  maketable_boltzcode(1);
  close_unit(10);
}

TEST_F(SolverState, RateFileLayout) {
  solver_tables();
  write_rates_file();
  const auto lines = test::read_lines("boltz.rates");
  ASSERT_EQ(lines.size(), 4u + 4u * 2u);
  EXPECT_EQ(lines[0], "    4    1    3");
  EXPECT_EQ(lines[1], "    1.00000E-17    3.00000E-17    1.00000E-16    2.33000E-15");
  EXPECT_EQ(lines[2], "    1.00000E+00");
  EXPECT_EQ(lines[3], "         1         4      2382");
  // Case 2: the 6 values of its record, 5 to a line.
  EXPECT_EQ(lines[6], "    2.00000E-08    4.93824E-12    2.50000E-20    4.00000E-08    2.50000E+00");
  EXPECT_EQ(lines[7], "    2.00000E-09");
}

TEST_F(SolverState, RateFileReadsBackTheLookupForm) {
  solver_tables();
  write_rates_file();
  maketable_boltzcode(2);
  const test::LookupForm built = test::lookup_form();
  EXPECT_FLOAT_EQ(built.rates[1], -30.0f) << "a zero rate is -30 in lookup form";

  zero_state_blocks();
  workjexi2.IREGIONS = 1;
  rdaray_boltz();
  test::expect_same_lookup_form(test::lookup_form(), built);
  EXPECT_FLOAT_EQ(quenorworkr.EDBOLTZ(1), 1.0f);
}

// The special numbers of the processes: superelastic processes carry numbers
// from 100000 on. Twelve numbers (two lines of record 4) written and read
// back; the same list in the earlier layout of 5-column fields (a 5-digit
// number there touches its neighbour) reads alike; a number that layout could
// not hold ("*****") is an error naming its line and columns.
TEST_F(SolverState, SpecialNumbersOfEveryWidthReadBack) {
  const std::vector<int> numbers = {1, 4, 2382, 100002, 999999, -5, 7, 8, 9, 10, 11, 12};
  const auto tables = [&] {
    zero_state_blocks();
    workjexi2.IREGIONS = 1;
    quenorworki.IENBOLTZ = 1;
    quenorworkr.ENBOLTZ(1) = 1.0e-16f;
    vokworkbi.NPROC = static_cast<int>(numbers.size());
    for (int p = 1; p <= vokworkbi.NPROC; ++p) {
      vokworkai.ISPCOL(p) = numbers[static_cast<std::size_t>(p - 1)];
      quenorworkr.RATETAB(1, p, 1) = 1.0e-10f * static_cast<float>(p);
    }
  };
  tables();
  write_rates_file();
  const auto lines = test::read_lines("boltz.rates");
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[3], "         1         4      2382    100002    999999        -5         7         8         9        10");
  EXPECT_EQ(lines[4], "        11        12");
  const auto read_numbers = [] {
    zero_state_blocks();
    workjexi2.IREGIONS = 1;
    rdaray_boltz();
    std::vector<int> read;
    for (int k = 1; k <= quenorworki.IRSBOLTZ; ++k) read.push_back(quenorworki.ISPBOLTZ(k));
    return read;
  };
  EXPECT_EQ(read_numbers(), numbers);

  const auto with_record4 = [&](const std::string& first, const std::string& second) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
      text += (i == 3 ? first : i == 4 ? second : lines[i]) + "\n";
    std::filesystem::remove("boltz.rates");
    test::write_file("boltz.rates", text);
  };
  std::vector<int> earlier = numbers;
  earlier[3] = 10002;
  earlier[4] = 99999;
  with_record4("    1    4 23821000299999   -5    7    8    9   10", "   11   12");
  EXPECT_EQ(read_numbers(), earlier);

  with_record4("    1    4 2382*****99999   -5    7    8    9   10", "   11   12");
  try {
    read_numbers();
    ADD_FAILURE() << "an overflowed field must be refused";
  } catch (const InputError& e) {
    EXPECT_NE(std::string(e.what()).find("\"boltz.rates\", line 4, columns 16-20 (I5): \"*****\""), std::string::npos)
        << e.what();
  }
  close_all_units();
}

TEST_F(SolverState, RateFileLimitsStopBeforeAnyArray) {
  struct Case {
    const char* first_record;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"   61    1   10", {"     *** IENBOLTZ =  61 > IENBOLTZDIM IN QUENOR ***"}},
      {"   61    2  349",
       {"     *** IRSBOLTZ+2 = 351 > IREACDIM IN QUENOR ***", "     *** IENBOLTZ =  61 > IENBOLTZDIM IN QUENOR ***",
        "     *** IEDBOLTZ =   2 > IEDBOLTZDIM IN QUENOR ***"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first_record);
    zero_state_blocks();
    workjexi2.IREGIONS = 1;
    test::write_file("boltz.rates", std::string(c.first_record) + "\n    1.00000E-16\n");
    const std::string out = test::output_of_stop([] { rdaray_boltz(); });
    for (const auto& m : c.messages) EXPECT_NE(out.find(m), std::string::npos) << out;
    EXPECT_EQ(quenorworkr.ENLOG(1), 0.0f) << "nothing further is read";
  }
}

TEST_F(SolverState, RateFileOfAnotherShapeIsAnInputError) {
  solver_tables();
  write_rates_file();
  const auto lines = test::read_lines("boltz.rates");
  struct Case {
    const char* name;
    std::string text;
    const char* says;
  };
  std::string truncated, extra_region, all;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    all += lines[i] + "\n";
    if (i + 1 < lines.size()) truncated += lines[i] + "\n";
  }
  extra_region = all;
  for (std::size_t i = 4; i < lines.size(); ++i) extra_region += lines[i] + "\n";
  const Case cases[] = {
      {"Truncated", truncated, "boltz.rates"},
      {"MoreRegionsThanIREGIONS", extra_region, "more records than the tables of IREGIONS = 1"},
      {"NoCases", "    0    1    3\n", "do not describe a rate table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zero_state_blocks();
    workjexi2.IREGIONS = 1;
    std::filesystem::remove("boltz.rates");
    test::write_file("boltz.rates", c.text);
    try {
      rdaray_boltz();
      ADD_FAILURE() << "the file must be refused";
    } catch (const InputError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
    close_all_units();
  }
}

TEST_F(SolverState, LookupFormLimitOfTheProcessCount) {
  for (const int nproc : {348, 349}) {
    zero_state_blocks();
    solver_tables();
    vokworkbi.NPROC = nproc;
    if (nproc == 348) {
      maketable_boltzcode(2);
      EXPECT_EQ(quenorworki.IRSBOLTZ, 348);
    } else {
      const std::string out = test::output_of_stop([] { maketable_boltzcode(2); });
      EXPECT_NE(out.find("     *** IRSBOLTZ+2 = 351 > IREACDIM IN QUENOR ***"), std::string::npos) << out;
    }
  }
}

// ---------------------------------------------------------------------------
// Lookup.

// Three cases at E/N 1e-17, 1e-16, 1e-15 V cm^2 with Te 1, 2, 4 eV; process
// 11 with rates 1e-10, 1e-9, 1e-8, process 12 with rate 0; momentum transfer
// 1e-8, 2e-8, 4e-8; power loss 1e-9, 1e-8, 1e-7.
void lookup_tables(int cases = 3) {
  Quenorworki& qi = quenorworki;
  Quenorworkr& r = quenorworkr;
  qi.IENBOLTZ = cases;
  qi.IRSBOLTZ = 2;
  qi.ISPBOLTZ(1) = 11;
  qi.ISPBOLTZ(2) = 12;
  for (int i = 1; i <= cases; ++i) {
    r.ENLOG(i) = -18.0f + static_cast<float>(i);
    r.TEBOLTZ(i, 1) = std::pow(2.0f, static_cast<float>(i - 1));
    r.RATETAB(i, 1, 1) = -11.0f + static_cast<float>(i);
    r.RATETAB(i, 2, 1) = -30.0f;
    r.RATETAB(i, 3, 1) = std::log10(r.TEBOLTZ(i, 1) * 1.0e-8f);
    r.PLOSSLOG(i, 1) = -10.0f + static_cast<float>(i);
  }
}

struct LookupCase {
  const char* name;
  float x;
  int kind, mode;
  double expected;
  int ipos, iposm1;
  float deboltz;
};

class Lookup : public SolverState, public ::testing::WithParamInterface<LookupCase> {};

const LookupCase kLookups[] = {
    {"OnAGridPoint", 1.0e-16f, 11, 1, 1.0e-9, 2, 1, 1.0f},
    {"BetweenCasesLogLinear", 3.1622777e-17f, 11, 1, 3.1622777e-10, 2, 1, 0.5f},
    {"BelowTheFirstCaseClamped", 1.0e-20f, 11, 1, 1.0e-10, 1, 1, 0.0f},
    {"ZeroFieldFallsOnTheFirstCase", 0.0f, -1, 1, 1.0e-8, 1, 1, 0.0f},
    {"AboveTheLastCaseClamped", 1.0e-12f, 11, 1, 1.0e-8, 3, 3, 0.0f},
    {"ZeroRateIsTheFloor", 1.0e-16f, 12, 1, 1.0e-30, 2, 1, 1.0f},
    {"MomentumTransferAtTe", 3.0f, -1, 2, 2.8284271e-8, 3, 2, 0.5f},
    {"TemperatureInsideItsAxis", 3.0f, -2, 2, 3.0, 3, 2, 0.5f},
    {"TemperatureClampedToItsAxis", 10.0f, -2, 2, 4.0, 3, 3, 0.0f},
    {"PowerLossAtTe", 1.5f, -3, 2, 3.1622777e-9, 2, 1, 0.5f},
};

TEST_P(Lookup, Value) {
  const LookupCase& c = GetParam();
  lookup_tables();
  const float v = efinboltz(c.x, c.kind, c.mode, 1);
  EXPECT_NEAR(v, c.expected, 1e-5 * c.expected);
  const TableBracket& b = efinboltz_bracket();
  EXPECT_EQ(b.IPOS, c.ipos);
  EXPECT_EQ(b.IPOSM1, c.iposm1);
  EXPECT_NEAR(b.DEBOLTZ, c.deboltz, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(RateTables, Lookup, ::testing::ValuesIn(kLookups),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SolverState, LookupKeepsItsBracketAndLastRate) {
  lookup_tables();
  // Before any process lookup an unknown number gives 10^0.
  EXPECT_FLOAT_EQ(efinboltz(1.0e-16f, 99, 1, 1), 1.0f);
  efinboltz(3.1622777e-17f, 11, 1, 1);
  // Another MODE keeps the bracket: the momentum transfer at the same E/N.
  EXPECT_NEAR(efinboltz(0.0f, -1, 0, 1), std::sqrt(1.0e-8 * 2.0e-8), 1e-5 * 1.4e-8);
  // A number missing from the table repeats the last process value.
  EXPECT_NEAR(efinboltz(1.0e-15f, 99, 1, 1), 3.1622777e-10, 1e-5 * 3.2e-10);
  // A thread with its own bracket does not move the saved one.
  TableBracket own;
  EXPECT_NEAR(efinboltz(own, 1.0e-17f, 11, 1, 1), 1.0e-10, 1e-15);
  EXPECT_EQ(own.IPOS, 1);
  EXPECT_EQ(efinboltz_bracket().IPOS, 3);
}

TEST_F(SolverState, OneCaseAnswersEveryLookup) {
  lookup_tables(1);
  for (const float x : {0.0f, 1.0e-17f, 1.0e-10f}) EXPECT_NEAR(efinboltz(x, 11, 1, 1), 1.0e-10, 1e-15);
  EXPECT_FLOAT_EQ(efinboltz(7.0f, -2, 2, 1), 1.0f);
}

// The bracket of a temperature by the rule itself: the upper case is the
// first at or above t, searched upward from the first; t at or below the
// first case, or at or above the last, takes that end case alone.
TableBracket plain_bracket(float t, const std::vector<float>& axis) {
  const int N = static_cast<int>(axis.size());
  TableBracket b;
  if (t <= axis[0] || N == 1) {
    b.IPOS = b.IPOSM1 = 1;
  } else if (t >= axis[static_cast<std::size_t>(N - 1)]) {
    b.IPOS = b.IPOSM1 = N;
  } else {
    int h = 1;
    while (h < N && !(t <= axis[static_cast<std::size_t>(h - 1)])) ++h;
    b.IPOS = h;
    b.IPOSM1 = h - 1;
    const float lo = axis[static_cast<std::size_t>(h - 2)], hi = axis[static_cast<std::size_t>(h - 1)];
    b.DEBOLTZ = (t - lo) / (hi - lo);
  }
  return b;
}

void temperature_axis(const std::vector<float>& axis) {
  quenorworki.IENBOLTZ = static_cast<int>(axis.size());
  for (std::size_t h = 0; h < axis.size(); ++h) quenorworkr.TEBOLTZ(static_cast<int>(h) + 1, 1) = axis[h];
}

// Temperatures on every case, between cases, at and beyond the ends and not
// a number.
std::vector<float> probes(const std::vector<float>& axis) {
  std::vector<float> t = {-1.0f, 0.0f, 1.0e30f, std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
  for (std::size_t h = 0; h < axis.size(); ++h) {
    t.push_back(axis[h]);
    t.push_back(std::nextafter(axis[h], -1.0e30f));
    t.push_back(std::nextafter(axis[h], 1.0e30f));
    if (h + 1 < axis.size()) t.push_back(0.5f * (axis[h] + axis[h + 1]));
  }
  return t;
}

void expect_same_bracket(const TableBracket& got, const TableBracket& want, const std::string& what) {
  EXPECT_EQ(got.IPOS, want.IPOS) << what;
  EXPECT_EQ(got.IPOSM1, want.IPOSM1) << what;
  EXPECT_EQ(std::bit_cast<std::uint32_t>(got.DEBOLTZ), std::bit_cast<std::uint32_t>(want.DEBOLTZ)) << what;
}

struct AxisCase {
  const char* name;
  std::vector<float> axis;
  bool rises;
};

// The bracket searched from any earlier one (a case of the table, none, or
// out of range) is the one of the upward search, on axes that rise, that
// hold a case twice, of one and two cases, and on axes that do not rise
// (searched from the first case then).
TEST_F(SolverState, BracketFromAnyEarlierOneIsTheUpwardSearchs) {
  const AxisCase axes[] = {
      {"even", {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f}, true},
      {"geometric", {0.1f, 0.2f, 0.4f, 0.8f, 1.6f, 3.2f, 6.4f, 12.8f, 25.6f}, true},
      {"a case held twice", {1.0f, 2.0f, 2.0f, 2.0f, 5.0f, 7.0f}, true},
      {"two cases", {1.0f, 3.0f}, true},
      {"one case", {2.0f}, true},
      {"a fall", {1.0f, 2.0f, 1.5f, 4.0f, 3.0f, 6.0f}, false},
      {"not a number", {1.0f, 2.0f, std::numeric_limits<float>::quiet_NaN(), 4.0f}, false},
  };
  for (const AxisCase& c : axes) {
    SCOPED_TRACE(c.name);
    temperature_axis(c.axis);
    ASSERT_EQ(table_temperatures_rise(1), c.rises);
    const int N = static_cast<int>(c.axis.size());
    for (const float t : probes(c.axis)) {
      const TableBracket want = plain_bracket(t, c.axis);
      TableBracket searched;
      table_bracket(searched, t, 2, 1);
      expect_same_bracket(searched, want, "upward search, t = " + std::to_string(t));
      for (int from = -3; from <= N + 3; ++from) {
        TableBracket b;
        b.IPOS = from;
        b.IPOSM1 = from - 1;
        b.RATEBOLTZ = -7.0f;
        table_bracket_near(b, t, 1, table_temperatures_rise(1));
        expect_same_bracket(b, want, "t = " + std::to_string(t) + " from case " + std::to_string(from));
        EXPECT_EQ(b.RATEBOLTZ, -7.0f);  // the last process value is kept
      }
    }
  }
}

TEST_F(SolverState, TemperaturesOfARegionOutsideTheTablesDoNotRise) {
  temperature_axis({1.0f, 2.0f, 3.0f});
  EXPECT_TRUE(table_temperatures_rise(1));
  EXPECT_FALSE(table_temperatures_rise(0));
  EXPECT_FALSE(table_temperatures_rise(IREGIONDIM + 1));
}

// All the processes of a point in one call, and the momentum transfer and
// power loss at a bracket: bit for bit the lookups one at a time, the last
// process value carried through a missing column (0) as efinboltz does.
TEST_F(SolverState, RatesOfAPointInOneCallAreTheLookupsOneAtATime) {
  lookup_tables();
  const std::vector<int> columns = {1, 0, 2, 2, 0, 1, 0};
  for (const float t : {0.5f, 1.0f, 1.3f, 2.0f, 2.9f, 4.0f, 9.0f}) {
    TableBracket b;
    table_bracket(b, t, 2, 1);
    for (const float last : {0.0f, -12.5f, -40.0f}) {
      SCOPED_TRACE("t = " + std::to_string(t) + ", last value " + std::to_string(last));
      TableBracket each = b, all = b;
      each.RATEBOLTZ = all.RATEBOLTZ = last;
      std::vector<float> rates(columns.size());
      table_rates(all, columns, 1, rates);
      for (std::size_t n = 0; n < columns.size(); ++n) {
        const float one = table_rate(each, columns[n], 1);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(rates[n]), std::bit_cast<std::uint32_t>(one)) << "column " << n;
      }
      EXPECT_EQ(std::bit_cast<std::uint32_t>(all.RATEBOLTZ), std::bit_cast<std::uint32_t>(each.RATEBOLTZ));
    }
    TableBracket looked;
    EXPECT_EQ(table_momentum(b, 1), efinboltz(looked, t, -1, 2, 1));
    EXPECT_EQ(table_loss(b, 1), efinboltz(looked, t, -3, 2, 1));
  }
  // The values themselves, from the tables' definition: between 2 and 4 eV
  // halfway, the momentum transfer 10^(log10 2e-8 + 0.5 log10 2).
  TableBracket b;
  table_bracket(b, 3.0f, 2, 1);
  EXPECT_NEAR(table_momentum(b, 1), 2.8284271e-8, 1e-5 * 2.8e-8);
  EXPECT_NEAR(table_loss(b, 1), 3.1622777e-8, 1e-5 * 3.2e-8);
  float rate[2];
  table_rates(b, std::vector<int>{1, 2}, 1, rate);
  EXPECT_NEAR(rate[0], 3.1622777e-9, 1e-5 * 3.2e-9);
  EXPECT_EQ(rate[1], 1.0e-30f);
}

// ---------------------------------------------------------------------------
// Files the Boltzmann path of a run creates new.

TEST_F(SolverState, FilesTheBoltzmannPathCreates) {
  struct Case {
    const char* name;
    int ivok, iboltz, iwboltz, iwvok, iregions, last;
    std::vector<std::string_view> files;
  };
  const Case cases[] = {
      {"TablesReadFromFile", -1, 0, 2, 1, 1, 10, {}},
      {"SolverWithFile", -1, 3, 2, 0, 1, 10, {kVokReportFile, kBoltzRatesFile}},
      {"FileAfterTheLastSolverIteration", -1, 3, 8, 0, 1, 10, {kVokReportFile, kBoltzRatesFile}},
      {"FileIterationNotReached", -1, 5, 4, 0, 1, 3, {kVokReportFile}},
      {"FileOnTheLastIteration", -1, 5, -1, 0, 1, 3, {kVokReportFile, kBoltzRatesFile}},
      {"PlotRecords", -1, 2, 0, 1, 1, 10, {kVokReportFile, kVokPlotFile}},
      {"MaxwellianModeWritesNoPlot", -1, -1, 0, 1, 1, 10, {kVokReportFile}},
      {"SolverNeverRuns", -1, -2, 2, 1, 1, 10, {}},
      {"RegionsRunTheSolver", -1, 0, 0, 1, 2, 10, {kVokReportFile}},
      {"MonteCarloPath", 1, 3, 2, 1, 1, 10, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zero_state_blocks();
    workjexi4.IVOK = c.ivok;
    workjexi2.IBOLTZ = c.iboltz;
    workjexi2.IWBOLTZ = c.iwboltz;
    workjexi2.IWVOK = c.iwvok;
    workjexi2.IREGIONS = c.iregions;
    workjexi2.ITERATIONS = c.last;
    EXPECT_EQ(boltzmann_files_created(c.last), c.files);
  }
}

}  // namespace
}  // namespace duvo
