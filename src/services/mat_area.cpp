// Area of each statistics material facing plasma (calc_mat_area).
#include "services/mat_area.h"

#include <algorithm>

#include "common/constants.h"
#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/test_seams.h"
#include "services/checked_count.h"
#include "services/mesh_lookup.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexr2.h"
#include "workpcmc.h"
#include "workservices.h"

namespace duvo {

namespace {

constexpr float kPi = constants::PI_F;
constexpr float kTwoPi = constants::TWOPI_F;

}  // namespace

void calc_mat_area() {
  trace_call("calc_mat_area");
  const Workjexi1& i1 = workjexi1;
  const Workjexi2& i2 = workjexi2;
  const Workjexr2& r2 = workjexr2;
  workservicesp1.IAREASDONE = 1;
  if (i2.IMATSTATS < 1) return;
  const int materials = checked_count("IMATSTATS", i2.IMATSTATS, IMATSTATSDIM, "IMATSTATSDIM");
  bool zero_area = false;
  for (int m = 1; m <= materials; ++m) {
    float A = 0.0f;
    // A statistics material whose letter names no mesh material has no cells:
    // it is reported like a material that touches no plasma.
    const int k = workpcmci1.ISTATMAT(m);
    if (k >= 1 && k <= workjexi3.IMATS) {
      const int N = workjexi3.IMATSA(k);
      for (int j = 1; j <= i1.IZBINS; ++j)
        for (int i = 1; i <= i1.IRBINS; ++i) {
          if (workjexi3.IMESH(i, j) != N) continue;
          const int jn = std::min(j + 1, i2.IZMAX), jp = std::max(j - 1, i2.IZMIN);
          const int ip = std::max(i - 1, i2.IRMIN), in = std::min(i + 1, i2.IRMAX);
          const float Ri = r2.RNODE(i), Rp = r2.RNODE(ip), Rn = r2.RNODE(in);
          const float dz = r2.ZNODE(jn) - r2.ZNODE(j);
          const bool axial = plasma_at(i, jn) == 1 || plasma_at(i, jp) == 1;
          if (i2.IXZ == 1) {
            if (axial) {
              A += (Ri - Rp) * r2.DEPTH;
            } else if (plasma_at(ip, j) == 1 || plasma_at(in, j) == 1) {
              A += dz * r2.DEPTH;
            }
          } else if (axial) {
            A += kPi * (Ri * Ri - Rp * Rp);
          } else if (plasma_at(ip, j) == 1) {
            A += kTwoPi * Ri * dz;
          } else if (plasma_at(in, j) == 1) {
            A += kTwoPi * Rn * dz;
          }
        }
    }
    workservicesp1.AREASTAT(m) = A;
    if (A == 0.0f) {
      message(Sink::ReportOnly, {"", "     ***** ERROR *****", "     Area in contact with plasma for for IMATSTATS",
                                 fformat("(5X,A,I3,A)", "material=", m, "is zero."), ""});
      zero_area = true;
    }
  }
  if (zero_area) error_stop();
}

}  // namespace duvo
