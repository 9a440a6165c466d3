// Lists the electron-impact processes of the built-in cross sections, species
// by species as the dispatcher finds them (the routing table, then the H2/D2
// ladder): one line per process, tab-separated,
//
//   species  process-number  special-number  threshold-eV  title
//
// written to the file named by the one argument (the cross-section functions
// print their first-call warnings on standard output). Each process is asked
// through xsection(), the entry the electron module uses, so the special
// numbers, thresholds and titles are those a run sees.
// tools/species/special_numbers_doc.py turns the listing into the tables of
// docs/input.md.
#include <charconv>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>

#include "sigmabank/sigmabank.h"

namespace {

std::string shortest(float v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

void list_species(std::FILE* out, std::string_view name, int nproc) {
  const duvo::SpeciesName NAME(name);
  for (int I = 1; I <= nproc; ++I) {
    duvo::XsDescriptor d;
    duvo::xsection(100.0f, I, d, NAME);
    std::string title(d.TITLE.trimmed());
    std::fprintf(out, "%.*s\t%d\t%d\t%s\t%s\n", static_cast<int>(name.size()), name.data(), I, d.ISPCOL,
                 shortest(d.THRESH).c_str(), title.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT-FILE\n", argv[0]);
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 2;
  }
  std::set<std::string_view> seen;  // a later row of a name is never reached
  for (const auto& r : duvo::xsection_routes()) {
    if (r.fn == nullptr || !seen.insert(r.name).second) continue;
    list_species(out, r.name, r.nproc);
  }
  for (const auto& r : duvo::h2d2_routes()) {
    if (!seen.insert(r.name).second) continue;
    list_species(out, r.name, r.nproc);
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
