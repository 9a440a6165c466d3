// The output writers and the restart file are not built yet: their entries
// record their calls (the restart entry with its mode).
#include "jex/output_writers.h"

#include <string>

#include "jex/calltrace.h"

namespace duvo {

void write70(int IWSOURCE) {
  (void)IWSOURCE;
  trace_call("write70");
}
void writemovie(int MODE, int& IFRAME) {
  (void)MODE;
  ++IFRAME;
  trace_call("writemovie");
}
void write1d(int IUNIT, int MODE) {
  (void)IUNIT;
  (void)MODE;
  trace_call("write1d");
}
void write1d_movie(int IUNIT_IN, int IUNIT_OUT) {
  (void)IUNIT_IN;
  (void)IUNIT_OUT;
  trace_call("write1d_movie");
}
void convert_tec1() { trace_call("convert_tec1"); }
void write_read_restart(int MODE) { trace_call("write_read_restart(" + std::to_string(MODE) + ")"); }

}  // namespace duvo
