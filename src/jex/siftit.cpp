// The mechanism reader is not built yet: its entry records its call and
// leaves the deck's species table as the mechanism's species list.
#include "jex/siftit.h"

#include "jex/calltrace.h"
#include "workjex.h"

namespace duvo {

void siftit(int& IUSIFT, int& IHVSFLAG) {
  (void)IUSIFT;
  IHVSFLAG = 0;
  trace_call("siftit");
  const int n = workjexi2.NSPEC_NAM < 0 ? 0 : (workjexi2.NSPEC_NAM > ISPECDIM ? ISPECDIM : workjexi2.NSPEC_NAM);
  workjexi4.ISNUM = n;
  for (int s = 1; s <= n; ++s) workjexc1.SPNAME(s) = workjexc1.CSPEC_NAM(s);
}

}  // namespace duvo
