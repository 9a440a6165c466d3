// The electrons among the species of the mechanism: the last species named
// "E", names compared after trimming their blanks.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "common/fstring.h"
#include "services/electron_species.h"

namespace duvo {
namespace {

TEST(ElectronSpecies, LastSpeciesNamedE) {
  struct Case {
    const char* what;
    std::initializer_list<const char*> names;
    int expected;
  };
  const Case cases[] = {
      {"electrons last", {"AR", "AR*", "AR^", "E"}, 4},
      {"electrons first", {"E", "AR", "AR^"}, 1},
      {"trailing blanks are no part of the name", {"AR", "E         "}, 2},
      {"a second E wins", {"E", "AR", "AR^", "E"}, 4},
      {"beam electrons, a negative ion, lower case are not the electrons", {"AR", "EB-", "E-", "e", " E"}, 0},
      {"no species", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    workservicesi1.IESPEC = 99;  // a value of an earlier mechanism is replaced
    std::vector<SpeciesName> names;
    for (const char* n : c.names) names.emplace_back(n);
    set_electron_species(names);
    EXPECT_EQ(electron_species(), c.expected);
  }
  workservicesi1 = {};
}

}  // namespace
}  // namespace duvo
