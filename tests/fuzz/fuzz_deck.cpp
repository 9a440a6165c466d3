// The option deck jex.nam, through the start-up of a run: the deck reader,
// then the mesh and the mechanism of the bundled example (fixed), the option
// checks and the geometry set-up, in the order of the main program.
#include <cstdlib>

#include "common/units.h"
#include "fuzz_harness.h"
#include "jex/check_input.h"
#include "jex/geometry.h"
#include "jex/jex_main.h"
#include "jex/readmesh.h"
#include "jex/siftit.h"
#include "workjexi2.h"
#include "workjexi4.h"

namespace {

void start_up() {
  using namespace duvo;
  open_unit(5, "jex.nam", FileStatus::Old);
  open_unit(20, "jex.dat", FileStatus::Old);
  open_unit(kReportUnit, "jex.out", FileStatus::New);
  setdefault(jexmain.CONVERGE);
  read_input_deck();
  readmesh();
  if (workjexi4.IVOK == 1 || workjexi4.IVOK == -1 || workjexi2.IKINETICS == 1) {
    jexmain.IUSIFT = 20;
    siftit(jexmain.IUSIFT, jexmain.IHVSFLAG);
  }
  check_input(jexmain.IHVSFLAG);
  geomjex();
  wafer(jexmain.TWAFER);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (duvo::fuzz::prepare({{"examples/icp_argon/jex.dat", "jex.dat"},
                                                  {"tests/fuzz/seeds/meshfile/icp_argon.out", "zoneplan.out"}}),
                             true);
  (void)ready;
  duvo::fuzz::write_input("jex.nam", data, size);
  duvo::fuzz::run_reader(start_up);
  return 0;
}
