// The material map zoneplan.dat, through the whole mesh generator with every
// question of its dialogue declined (standard input is empty).
#include "fuzz_harness.h"
#include "zoneplan/dialogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (duvo::fuzz::prepare({}), true);
  (void)ready;
  duvo::fuzz::write_input("zoneplan.dat", data, size);
  duvo::fuzz::run_reader(duvo::zoneplan::run_zoneplan);
  return 0;
}
