// Start-up check of the table-driven electron reactions against the
// special numbers of the cross-section library.
#include "jex/table_reactions_check.h"

#include <algorithm>
#include <set>
#include <string>

#include "common/errors.h"
#include "jex/siftit.h"
#include "sigmabank/sigmabank.h"
#include "workjexc1.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"

namespace duvo {

namespace {

// The special numbers of every cross section of the species of the
// mechanism that the library serves. The few functions that print a notice
// on their first call are called here as if already called, and their
// counters are put back, so that the notice still comes with the run's own
// first call.
std::set<int> library_special_numbers() {
  const XsCallCounters saved = hold_first_call_notices();
  std::set<int> numbers;
  const int nspec = std::clamp<int>(workjexi4.ISNUM, 0, ISPECDIM);
  for (int s = 1; s <= nspec; ++s) {
    const SpeciesName name = workjexc1.SPNAME(s);
    for (const XsRoute& route : xsection_routes()) {
      if (route.fn == nullptr || route.name != name.trimmed()) continue;
      for (int p = 1; p <= route.nproc; ++p) {
        XsDescriptor d;
        route.fn(1.0f, p, d);
        numbers.insert(d.ISPCOL);
      }
    }
    for (const H2D2Route& route : h2d2_routes())
      if (route.fn != nullptr && route.name == name.trimmed())
        for (int p = 1; p <= route.nproc; ++p) numbers.insert(route.base + p);
  }
  restore_call_counters(saved);
  return numbers;
}

// The reaction as the report names it ("E + O2 > O- + O").
std::string table_reaction_name(int r) {
  ReactionText t;
  construct_reactname(workjexi1.IRXSPEC, workjexi1.NRXREAC, workjexi1.NRXPEND, workjexc1.SPNAME, ISPECDIM,
                      ISIFTRDIM, 5, t, r);
  return std::string(t.trimmed());
}

}  // namespace

void check_table_reactions() {
  if (workjexi4.IVOK != -1 || workjexi2.IKINETICS != 1) return;
  const Workjexi1& i1 = workjexi1;
  const int nreac = std::clamp<int>(workjexi2.IRNUM, 0, ISIFTRDIM);
  const std::set<int> library = library_special_numbers();
  std::set<int> mechanism;
  for (int r = 1; r <= nreac; ++r) mechanism.insert(i1.ISPECNUM(r));
  for (int r = 1; r <= nreac; ++r) {
    if (workjexd1.RATEA(r) != 0.0) continue;
    const int super = i1.ISUPNUM(r);
    if (super != 0) {
      if (mechanism.count(super) == 0)
        throw InputError("jex.dat, reaction " + std::to_string(r) + " (" + table_reaction_name(r) +
                         "): the superelastic inverse of special number " + std::to_string(super) +
                         ", but no reaction of the mechanism has that special number; add the excitation it "
                         "reverses");
      continue;
    }
    if (library.count(i1.ISPECNUM(r)) == 0)
      throw InputError("jex.dat, reaction " + std::to_string(r) + " (" + table_reaction_name(r) +
                       "): its rate comes from the electron rate tables (rate 0) under the special number " +
                       std::to_string(i1.ISPECNUM(r)) +
                       ", which no cross section of the mechanism's species carries");
  }
}

}  // namespace duvo
