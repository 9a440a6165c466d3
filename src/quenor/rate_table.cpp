// The electron rate table: its lookup form in memory and the file
// boltz.rates that carries it from one run to a later one.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/units.h"
#include "quenor/boltzmann_solver.h"
#include "quenor/quenor.h"
#include "workjexi2.h"
#include "workquenor.h"
#include "workvok.h"

namespace duvo {

namespace {

constexpr int kRatesUnit = 10;
// The special numbers of the processes (record 4), ten to a line. The
// superelastic processes carry numbers from 100000 on, so the fields are 10
// columns wide; files of the earlier layout, with fields of 5 columns, read
// as long as their numbers fit.
constexpr int kNumbersPerLine = 10;
constexpr int kNumberWidth = 10;
constexpr int kEarlierNumberWidth = 5;

float log_floor(float v) { return std::log10(std::max(v, 1.0e-30f)); }

int region_count() { return std::clamp(workjexi2.IREGIONS, 0, IREGIONDIM); }

std::vector<std::string> limit_lines(const char* what, int value, const char* limit) {
  return format_lines("(/,/,5X,A,I4,A)", what, value, limit);
}

void append(std::vector<std::string>& to, const std::vector<std::string>& lines) {
  to.insert(to.end(), lines.begin(), lines.end());
}

// Record 4 into `numbers`. A line no longer than its fields in the earlier
// layout (a number right-aligned in the last column of each field) is read
// in that layout; the formatted reader reads one line for an empty list.
void read_special_numbers(std::span<std::int32_t> numbers) {
  const std::string file(kBoltzRatesFile);
  std::size_t done = 0;
  do {
    std::string line;
    if (!read_line(kRatesUnit, line))
      throw EndOfInput("end of file \"" + file + "\" reached while reading the special numbers of the processes");
    const long line_no = unit_line_number(kRatesUnit);
    const std::size_t last = line.find_last_not_of(" \r");
    const std::size_t used = last == std::string::npos ? 0 : last + 1;
    const std::size_t n = std::min<std::size_t>(kNumbersPerLine, numbers.size() - done);
    const std::size_t width = used <= n * kEarlierNumberWidth ? kEarlierNumberWidth : kNumberWidth;
    for (std::size_t m = 0; m < n; ++m) {
      const std::size_t start = m * width;
      const std::string field = start < used ? line.substr(start, std::min(width, used - start)) : std::string();
      std::int64_t v = 0;
      if (!parse_fortran_int(field, v) || v < std::numeric_limits<std::int32_t>::min() ||
          v > std::numeric_limits<std::int32_t>::max())
        throw InputError("cannot read \"" + file + "\", line " + std::to_string(line_no) + ", columns " +
                         std::to_string(start + 1) + "-" + std::to_string(start + width) + " (I" +
                         std::to_string(width) + "): \"" + field + "\" is not a special number");
      numbers[done++] = static_cast<std::int32_t>(v);
    }
  } while (done < numbers.size());
}

}  // namespace

void maketable_boltzcode(int MODE) {
  Quenorworki& qi = quenorworki;
  Quenorworkr& r = quenorworkr;
  const int NPROC = vokworkbi.NPROC;
  const int ncase = std::clamp(qi.IENBOLTZ, 0, IENBOLTZDIM);
  const int regions = region_count();
  if (MODE == 1) {
    const int nproc = std::clamp(NPROC, 0, IREACDIM);
    write_fmt(kRatesUnit, "(10I5)", qi.IENBOLTZ, 1, NPROC);
    write_fmt(kRatesUnit, "(1P,5E15.5)", std::span<const float>(&r.ENBOLTZ(1), static_cast<std::size_t>(ncase)));
    write_fmt(kRatesUnit, "(1P,5E15.5)", 1.0f);
    // kNumbersPerLine fields of kNumberWidth columns.
    write_fmt(kRatesUnit, "(10I10)", std::span<const std::int32_t>(&vokworkai.ISPCOL(1), static_cast<std::size_t>(nproc)));
    for (int IR = 1; IR <= regions; ++IR)
      for (int i = 1; i <= ncase; ++i) {
        std::vector<float> row;
        for (int K = 1; K <= nproc + 3; ++K) row.push_back(r.RATETAB(i, K, IR));
        write_fmt(kRatesUnit, "(1P,5E15.5)", row);
      }
    return;
  }
  if (MODE != 2) return;

  qi.IEDBOLTZ = 1;
  std::vector<std::string> lines;
  if (NPROC + 2 > IREACDIM) {
    append(lines, limit_lines("*** IRSBOLTZ+2 =", NPROC + 2, " > IREACDIM IN QUENOR ***"));
    if (qi.IENBOLTZ > IENBOLTZDIM) append(lines, limit_lines("*** IENBOLTZ =", qi.IENBOLTZ, " > IENBOLTZDIM IN QUENOR ***"));
    stop_with_message(Sink::ReportOnly, lines);
  }
  qi.IRSBOLTZ = NPROC;
  if (qi.IENBOLTZ > IENBOLTZDIM)
    stop_with_message(Sink::ReportOnly, limit_lines("*** IENBOLTZ =", qi.IENBOLTZ, " > IENBOLTZDIM IN QUENOR ***"));
  for (int i = 1; i <= ncase; ++i) r.ENLOG(i) = log_floor(r.ENBOLTZ(i));
  r.EDBOLTZ(1) = 1.0f;
  for (int p = 1; p <= NPROC; ++p) qi.ISPBOLTZ(p) = vokworkai.ISPCOL(p);
  const int irs = qi.IRSBOLTZ;
  for (int IR = 1; IR <= regions; ++IR)
    for (int i = 1; i <= ncase; ++i) {
      r.PLOSSLOG(i, IR) = log_floor(r.RATETAB(i, irs + 3, IR));
      r.TEBOLTZ(i, IR) = r.RATETAB(i, irs + 2, IR);
      for (int K = 1; K <= irs + 1; ++K) r.RATETAB(i, K, IR) = log_floor(r.RATETAB(i, K, IR));
    }
}

void rdaray_boltz() {
  Quenorworki& qi = quenorworki;
  Quenorworkr& r = quenorworkr;
  open_input(kRatesUnit, kBoltzRatesFile);
  rewind_unit(kRatesUnit);
  read_fmt(kRatesUnit, "(10I5)", qi.IENBOLTZ, qi.IEDBOLTZ, qi.IRSBOLTZ);

  std::vector<std::string> lines;
  if (qi.IRSBOLTZ + 2 > IREACDIM) append(lines, limit_lines("*** IRSBOLTZ+2 =", qi.IRSBOLTZ + 2, " > IREACDIM IN QUENOR ***"));
  if (qi.IENBOLTZ > IENBOLTZDIM) append(lines, limit_lines("*** IENBOLTZ =", qi.IENBOLTZ, " > IENBOLTZDIM IN QUENOR ***"));
  if (qi.IEDBOLTZ > IEDBOLTZDIM) append(lines, limit_lines("*** IEDBOLTZ =", qi.IEDBOLTZ, " > IEDBOLTZDIM IN QUENOR ***"));
  if (!lines.empty()) stop_with_message(Sink::ReportOnly, lines);
  // A table needs at least one case, one point of the second axis and no
  // negative process count.
  if (qi.IENBOLTZ < 1 || qi.IEDBOLTZ < 1 || qi.IRSBOLTZ < 0)
    throw InputError(std::string(kBoltzRatesFile) + ", line 1: the counts " + std::to_string(qi.IENBOLTZ) + ", " +
                     std::to_string(qi.IEDBOLTZ) + ", " + std::to_string(qi.IRSBOLTZ) +
                     " (cases, second-axis points, processes) do not describe a rate table.");

  const auto ncase = static_cast<std::size_t>(qi.IENBOLTZ);
  const int irs = qi.IRSBOLTZ;
  std::span<float> en(&r.ENLOG(1), ncase);
  std::span<float> axis(&r.EDBOLTZ(1), static_cast<std::size_t>(qi.IEDBOLTZ));
  std::span<std::int32_t> numbers(&qi.ISPBOLTZ(1), static_cast<std::size_t>(irs));
  read_fmt(kRatesUnit, "(5E15.5)", en);
  read_fmt(kRatesUnit, "(5E15.5)", axis);
  read_special_numbers(numbers);
  for (std::size_t i = 1; i <= ncase; ++i) r.ENLOG(static_cast<int>(i)) = log_floor(r.ENLOG(static_cast<int>(i)));

  const int regions = region_count();
  std::vector<float> row(static_cast<std::size_t>(irs + 3));
  for (int IR = 1; IR <= regions; ++IR)
    for (int i = 1; i <= qi.IENBOLTZ; ++i) {
      read_fmt(kRatesUnit, "(5E15.5)", row);
      for (int K = 1; K <= irs + 1; ++K) r.RATETAB(i, K, IR) = log_floor(row[static_cast<std::size_t>(K - 1)]);
      r.TEBOLTZ(i, IR) = row[static_cast<std::size_t>(irs + 1)];
      r.PLOSSLOG(i, IR) = log_floor(row[static_cast<std::size_t>(irs + 2)]);
    }
  // The file has no region count of its own: it must end with the blocks of
  // the IREGIONS regions just read.
  std::string extra;
  while (read_line(kRatesUnit, extra)) {
    if (extra.find_first_not_of(' ') == std::string::npos) continue;
    const long line = unit_line_number(kRatesUnit);
    close_unit(kRatesUnit);
    throw InputError(std::string(kBoltzRatesFile) + ", line " + std::to_string(line) +
                     ": more records than the tables of IREGIONS = " + std::to_string(regions) +
                     " region(s) hold; the file was written for another number of regions.");
  }
  close_unit(kRatesUnit);
}

}  // namespace duvo
