// The surface-cell model's state file surf.pdt: read back by a restart of
// the model of a fixed surf.dat (a 2 x 2 patch of materials A and B with the
// adsorbed species sF and sG), then converted into its Tecplot view.
#include <string>

#include "fuzz_harness.h"
#include "surf_plasma.h"
#include "surf/surf.h"
#include "surf/surf_internal.h"
#include "workjexi2.h"

namespace {

void restart_and_convert() {
  duvo::test::set_plasma({1.0e15, 1.0e15, 1.0e15, 1.0e15, 1.0e15}, {1.0e14, 1.0e14, 1.0e14, 1.0e14, 1.0e14}, 1.0e-15f);
  duvo::workjexi2.IRESTART = 1;
  duvo::workjexi2.ITER = 2;
  duvo::read_surf_input();
  duvo::valint_surf();
  duvo::convertec_surf(2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (duvo::fuzz::prepare({{"tests/fuzz/seeds/surf/patch.dat", "surf.dat"}}), true);
  (void)ready;
  duvo::fuzz::write_input("surf.pdt", data, size);
  duvo::fuzz::run_reader(restart_and_convert);
  return 0;
}
