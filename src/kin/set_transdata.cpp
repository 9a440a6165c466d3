// The optional transport data of transport.dat: pair records (two species
// names and three values) and species records (a name and two values) for
// the species of the run, read in two passes; the neutral species take their
// collision diameters from the species records when the temperature models
// are on.
//
// Every record has one layout of 55 columns: kind (column 1: 1 pair record,
// 0 species record, any other digit both), a blank, two names of 10
// characters and three values of 11 columns (three implied decimals when
// written without a point).
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/test_seams.h"
#include "kin/kinetics_setup.h"
#include "workjexc1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workkin.h"

namespace duvo {

namespace {

constexpr std::string_view kTransportFile = "transport.dat";
constexpr std::string_view kRecordLayout = "(I1,1X,2A10,3E11.3)";
constexpr int kRecordsPerPass = 1000;

bool is_species(const SpeciesName& name) {
  for (int s = 1; s <= std::clamp(workjexi4.ISNUM, 0, ISPECDIM); ++s)
    if (workjexc1.SPNAME(s) == name) return true;
  return false;
}

struct Record {
  std::int32_t kind = 0;
  SpeciesName name1, name2;
  float value1 = 0.0f, value2 = 0.0f, value3 = 0.0f;
};

std::vector<std::string> read_lines_of(std::string_view file) {
  std::ifstream in{std::string(file)};
  if (!in)
    throw IoError(std::string(file) + ": the transport data file (ITRANSDATA > 0) cannot be opened; it must be in " +
                  "the working directory");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

// One pass over the first records of the file; `keep` decides which records
// are stored, `store` stores them.
template <class Keep, class Store>
void pass(const std::vector<std::string>& lines, std::string_view table, Keep&& keep, Store&& store) {
  LineSource src{0, lines, 0, std::string(kTransportFile)};
  int stored = 0;
  for (int n = 1; n <= kRecordsPerPass && src.next < lines.size(); ++n) {
    const long line = static_cast<long>(src.next) + 1;
    Record r;
    read_fmt(src, kRecordLayout, r.kind, r.name1, r.name2, r.value1, r.value2, r.value3);
    if (!keep(r)) continue;
    if (++stored > ITRANSDIM)
      throw InputError(std::string(kTransportFile) + ", line " + std::to_string(line) + ": more than " +
                       std::to_string(ITRANSDIM) + " " + std::string(table) +
                       " records name species of this run (ITRANSDIM = " + std::to_string(ITRANSDIM) + ")");
    store(stored, r);
  }
}

}  // namespace

void set_transdata() {
  trace_call("set_transdata");
  Workkini1& k1 = workkini1;
  Workkin2& k2 = workkin2;
  Workkinc1& c1 = workkinc1;
  k1.NTRPAIR = 0;
  k1.NTRSPEC = 0;
  if (workjexi2.ITRANSDATA > 0) {
    const std::vector<std::string> lines = read_lines_of(kTransportFile);
    pass(
        lines, "pair", [](const Record& r) { return r.kind != 0 && is_species(r.name1) && is_species(r.name2); },
        [&](int e, const Record& r) {
          c1.CTRPAIR1(e) = r.name1;
          c1.CTRPAIR2(e) = r.name2;
          k2.TRPAIRVAL(e, 1) = r.value1;
          k2.TRPAIRVAL(e, 2) = r.value2;
          k2.TRPAIRVAL(e, 3) = r.value3;
          k1.NTRPAIR = e;
        });
    pass(
        lines, "species", [](const Record& r) { return r.kind != 1 && is_species(r.name2); },
        [&](int e, const Record& r) {
          c1.CTRSPEC(e) = r.name2;
          k2.TRSPECVAL(e, 1) = r.value2;
          k2.TRSPECVAL(e, 2) = r.value3;
          k1.NTRSPEC = e;
        });
  }

  if (!(workjexi2.IERG > 0 || workjexi2.NERG > 0) || k1.NTRSPEC == 0) return;
  for (int s = 1; s <= std::clamp(workjexi4.ISNUM, 0, ISPECDIM); ++s) {
    if (workjexi1.ICHARGE(s) != 0) continue;
    for (int e = 1; e <= k1.NTRSPEC; ++e)
      if (c1.CTRSPEC(e) == workjexc1.SPNAME(s)) {
        k2.LJDIAM(s) = k2.TRSPECVAL(e, 1);
        break;
      }
  }
}

}  // namespace duvo
