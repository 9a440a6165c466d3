// The material map zoneplan.dat, through the whole mesh generator with every
// question of its dialogue declined (standard input is empty).
#include "fuzz_harness.h"
#include "zoneplan/dialogue.h"
#include "zoneplan/generator.h"

namespace {

// One generator for every input, restored to its fresh state before each:
// a copy reuses the storage, where a new one would allocate megabytes.
duvo::zoneplan::Generator& generator() {
  static const duvo::zoneplan::Generator fresh;
  static duvo::zoneplan::Generator g;
  g = fresh;
  return g;
}

void run() { duvo::zoneplan::run_zoneplan_on(generator()); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (duvo::fuzz::prepare({}), true);
  (void)ready;
  duvo::fuzz::write_input("zoneplan.dat", data, size);
  duvo::fuzz::run_reader(run);
  return 0;
}
