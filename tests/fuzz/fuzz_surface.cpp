// The surface kinetics input jex_surface.dat: its option groups, the surface
// path they select on a fixed small mesh, the initial densities and the
// surface mechanism, read by the set-up as a run does, then the roles pass of
// the first surface step, on the chamber of surface_chamber.h.
#include "fuzz_harness.h"
#include "surface_chamber.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (duvo::fuzz::prepare({}), true);
  (void)ready;
  duvo::fuzz::write_input("jex_surface.dat", data, size);
  duvo::fuzz::run_reader(duvo::fuzz::set_up_surface);
  return 0;
}
