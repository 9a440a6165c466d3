// The species and reaction mechanism jex.dat: read as it stands, and rewritten
// without the species of a fixed exclusion list and then read, as a run with
// IEXCLUDE = 1 does (the exclusion list of the test fixtures). The mesh's materials are those of the bundled example.
#include "common/units.h"
#include "fuzz_harness.h"
#include "jex/jex_main.h"
#include "jex/siftit.h"
#include "jex/species_exclusion.h"
#include "workjexc3.h"
#include "workjexi3.h"

namespace {

// What the mechanism reader takes from the deck and the mesh.
void set_up_options() {
  using namespace duvo;
  setdefault(jexmain.CONVERGE);
  workjexi3.IMATS = 4;
  const char* codes[] = {"M", "Q", "S", "W"};
  for (int m = 1; m <= 4; ++m) {
    workjexi3.IMATSA(m) = m;
    workjexc3.CMATSA(m) = codes[m - 1];
  }
}

void read_as_is() {
  using namespace duvo;
  set_up_options();
  open_unit(kReportUnit, "jex.out", FileStatus::New);
  open_unit(20, "jex.dat", FileStatus::Old);
  int unit = 20;
  siftit(unit, jexmain.IHVSFLAG);
}

void read_after_exclusion() {
  using namespace duvo;
  set_up_options();
  open_unit(kReportUnit, "jex.out", FileStatus::Replace);
  open_unit(20, "jex.dat", FileStatus::Old);
  open_unit(50, "jex_exc.dat", FileStatus::Replace);
  open_unit(11, "jex.exc", FileStatus::Old);
  int exc = 11, out = 50, in = 20;
  siftit_shuffle_dat(in);
  rewind_unit(20);
  shuffle_dat(exc, out, in);
  close_unit(20);
  close_unit(11);
  rewind_unit(50);
  siftit(out, jexmain.IHVSFLAG);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (duvo::fuzz::prepare({{"tests/fixtures/mechanisms/exclusion/jex.exc", "jex.exc"}}), true);
  (void)ready;
  duvo::fuzz::write_input("jex.dat", data, size);
  duvo::fuzz::run_reader(read_as_is);
  duvo::fuzz::run_reader(read_after_exclusion);
  return 0;
}
