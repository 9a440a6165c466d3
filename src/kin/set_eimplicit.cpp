// The implicit-electron index store: the cells of the implicit electron
// solve (plasma cells and the non-metal cells beside them) and the faces by
// which its wall cells meet non-plasma cells.
#include "common/test_seams.h"
#include "kin/kinetics_setup.h"
#include "work_eimplicit.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workkin.h"

namespace duvo {

void set_eimplicit() {
  trace_call("set_eimplicit");
  const Workjexi1& i1 = workjexi1;
  const Workjexi2& i2 = workjexi2;
  WorkEimpliciti& e = work_eimpliciti;
  const auto P = [&](int i, int j) { return i1.IPLASMA(i, j); };
  for (int j = 1; j <= i1.IZBINS; ++j)
    for (int i = 1; i <= i1.IRBINS; ++i) {
      int E = 0;
      if (P(i, j) == 0 && workkini1.IPOTNODE(i, j) == 1)
        E = P(i, j - 1) == 1 || P(i, j + 1) == 1 || P(i - 1, j) == 1 || P(i + 1, j) == 1 ? 1 : 0;
      e.IEIMPNODE(i, j) = P(i, j) > E ? P(i, j) : E;
      e.IWALLE(i, j) = P(i, j) == 0 && e.IEIMPNODE(i, j) == 1 ? 1 : 0;
    }
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) e.IWFACER(i, j) = e.IWFACEZ(i, j) = 0;
  for (int j = 1; j <= i1.IZBINS; ++j)
    for (int i = 1; i <= i1.IRBINS; ++i) {
      if (e.IWALLE(i, j) != 1) continue;
      if (P(i + 1, j) == 0) e.IWFACER(i, j) = 1;
      if (P(i - 1, j) == 0) e.IWFACER(i - 1, j) = 1;
      if (P(i, j + 1) == 0) e.IWFACEZ(i, j) = 1;
      if (P(i, j - 1) == 0) e.IWFACEZ(i, j - 1) = 1;
    }
}

}  // namespace duvo
