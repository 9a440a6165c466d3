// Link conductivities of the potential solve: every link between two nodes
// takes the larger conductivity of the cells beside it, relative to the
// permittivity of vacuum; links inside metal carry none.
#include <algorithm>

#include "common/constants.h"
#include "common/test_seams.h"
#include "services/checked_count.h"
#include "kin/kinetics_setup.h"
#include "services/mesh_lookup.h"
#include "workjexc3.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexr4.h"
#include "workjexr7.h"
#include "workkin.h"

namespace duvo {

void set_conduct() {
  trace_call("set_conduct");
  const Workjexi2& i2 = workjexi2;
  const Workjexi3& i3 = workjexi3;
  const Workkini1& k1 = workkini1;
  Workkin2& k2 = workkin2;
  const int metals = checked_count("IMETALS", i2.IMETALS, IMATERIALDIM, "IMATERIALDIM");
  const int coils = checked_count("ICOILS", i2.ICOILS, IMATERIALDIM, "IMATERIALDIM");

  workkind4.CONDMATD.fill(0.0);
  for (int m = 1; m <= material_count(); ++m) {
    const FString<1>& code = workjexc3.CMATSA(m);
    bool conductor = false;
    for (int k = 1; k <= metals; ++k) conductor = conductor || workjexc3.CMETAL(k) == code;
    for (int k = 1; k <= coils; ++k) conductor = conductor || workjexc3.CCOIL(k) == code;
    const int N = i3.IMATSA(m);
    workkind4.CONDMATD(N) =
        conductor ? static_cast<double>(workjexr4.CONDMETAL) : static_cast<double>(workjexr7.CONDMAT(N));
  }
  workkind4.CONDMATD(0) = 0.0;

  // Cell (a, b) spans the nodes a..a+1 and b..b+1; a link at the edge of the
  // mesh has one cell beside it.
  const auto cond = [&](int a, int b) {
    if (a < i2.IRMIN || a > i2.IRMAX - 1 || b < i2.IZMIN || b > i2.IZMAX - 1) return 0.0;
    return workkind4.CONDMATD(i3.IMESHM(a, b));
  };
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
      k2.SIGR(i, j) = i < i2.IRMAX ? static_cast<float>(std::max(cond(i, j - 1), cond(i, j)) / constants::EPS0) : 0.0f;
      k2.SIGZ(i, j) = j < i2.IZMAX ? static_cast<float>(std::max(cond(i - 1, j), cond(i, j)) / constants::EPS0) : 0.0f;
      if (i < i2.IRMAX && k1.IPOTNODE(i, j) == 0 && k1.IPOTNODE(i + 1, j) == 0) k2.SIGR(i, j) = 0.0f;
      if (j < i2.IZMAX && k1.IPOTNODE(i, j) == 0 && k1.IPOTNODE(i, j + 1) == 0) k2.SIGZ(i, j) = 0.0f;
    }
}

}  // namespace duvo
