// The surface restart file surface_old.res, read as a run with
// IRESTART_SF = 2 reads it: checked at the start against the path and
// mechanism of the fixed jex_surface.dat on the chamber of surface_chamber.h,
// then read by the first surface step.
#include "fuzz_harness.h"
#include "surface/surface.h"
#include "surface_chamber.h"
#include "worksf.h"

namespace {

void read_restart() {
  using namespace duvo;
  fuzz::set_up_surface();
  worksfi1.IRESTART_SF = 2;
  check_surface_restart_file();
  surf_restart(2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready =
      (duvo::fuzz::prepare({{"tests/fuzz/surface_restart_chamber.dat", "jex_surface.dat"}}), true);
  (void)ready;
  duvo::fuzz::write_input("surface_old.res", data, size);
  duvo::fuzz::run_reader(read_restart);
  return 0;
}
