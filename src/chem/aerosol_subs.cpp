#include "chem/aerosol_subs.h"

#include "common/errors.h"
#include "common/messages.h"
#include "common/test_seams.h"
#include "workjexi2.h"

namespace duvo {

void aerosol_subs(int MODE) {
  (void)MODE;
  trace_call("aerosol_subs");
  if (workjexi2.IAEROSOL == 0) return;
  message(Sink::TerminalFirst, {"", "", " ***** ERROR *****",
                                "     You are running the Aerosol option with IAEROSOL=1",
                                "     This build of duvo holds only the placeholder of the",
                                "     aerosol routines: the aerosol model is not part of it.",
                                "     The working aerosol model and its documentation come",
                                "     with the aerosol release of the code. Set IAEROSOL=0."});
  error_stop();
}

}  // namespace duvo
