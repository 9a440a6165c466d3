// The surface-cell model's input surf.dat: its option group, mesh, reactions
// and initial coverages, read and checked as the program's start-up does on a
// fixed plasma (tests/surf/surf_plasma.h: species A, B, AB, I^, E; five
// wafer points from r = 0 to 2 cm), then set up as its first call does.
#include <string>

#include "fuzz_harness.h"
#include "surf_plasma.h"
#include "surf/surf.h"
#include "surf/surf_internal.h"

namespace {

void read_and_set_up() {
  duvo::test::set_plasma({1.0e15, 1.0e15, 1.0e15, 1.0e15, 1.0e15}, {1.0e14, 1.0e14, 1.0e14, 1.0e14, 1.0e14}, 1.0e-15f);
  duvo::check_surf_startup();
  duvo::valint_surf();
  duvo::setup();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (duvo::fuzz::prepare({}), true);
  (void)ready;
  duvo::fuzz::write_input("surf.dat", data, size);
  duvo::fuzz::run_reader(read_and_set_up);
  return 0;
}
