// The output writers not built yet: their entries record their calls. The
// restart file is in restart.cpp, the one-dimensional movie in
// write1d_movie.cpp, the result file in write70.cpp and the Tecplot
// conversions in convert_tec1.cpp.
#include "jex/output_writers.h"

#include "common/fortran_format.h"
#include "common/fstring.h"
#include "jex/calltrace.h"
#include "workjex.h"

namespace duvo {

void writemovie(int MODE, int& IFRAME) {
  (void)MODE;
  ++IFRAME;
  trace_call("writemovie");
}
// Until the wafer profiles are built, a movie frame is an empty record set:
// no wafer points and no quantities.
void write1d(int IUNIT, int MODE) {
  trace_call("write1d");
  if (MODE != 1) return;
  write_fmt(IUNIT, "(2I5)", 0, workjexi2.ITER);
  write_fmt(IUNIT, "(A)", "");
  write_fmt(IUNIT, "(A14)", FString<14>("*"));
}

}  // namespace duvo
