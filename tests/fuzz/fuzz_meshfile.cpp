// The mesh file zoneplan.out, read by the simulator's mesh reader with the
// options at their defaults, and the geometry set-up that follows it.
#include "common/units.h"
#include "fuzz_harness.h"
#include "jex/geometry.h"
#include "jex/jex_main.h"
#include "jex/readmesh.h"
#include "workjexr4.h"

namespace {

void read_mesh() {
  using namespace duvo;
  setdefault(jexmain.CONVERGE);
  // The bundled example's plasma zone, so that the cell sizes can be set.
  workjexr4.RADIUS = 15.0f;
  workjexr4.HEIGHT = 13.5f;
  open_unit(kReportUnit, "jex.out", FileStatus::New);
  readmesh();
  geomjex();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (duvo::fuzz::prepare({}), true);
  (void)ready;
  duvo::fuzz::write_input("zoneplan.out", data, size);
  duvo::fuzz::run_reader(read_mesh);
  return 0;
}
