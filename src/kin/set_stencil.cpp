// The mesh flags of the kinetics (set_stencil): plasma and material flags, plasma-neighbour counts,
// face flags of the implicit solvers, the corner cells of the plasma and the
// metal nodes of the heavy-species temperature equations.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "common/errors.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "common/test_seams.h"
#include "services/checked_count.h"
#include "kin/kinetics_setup.h"
#include "services/mesh_lookup.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexr2.h"
#include "workkin.h"

namespace duvo {

bool metal_material(int m) {
  if (m < 1 || m > material_count()) return false;
  const Workjexi2& i2 = workjexi2;
  const FString<1>& code = workjexc3.CMATSA(m);
  const auto listed = [&](const auto& list, std::string_view count_name, int count) {
    const int n = checked_count(count_name, count, IMATERIALDIM, "IMATERIALDIM");
    for (int k = 1; k <= n; ++k)
      if (list(k) == code) return true;
    return false;
  };
  return listed(workjexc3.CMETAL, "IMETALS", i2.IMETALS) || listed(workjexc3.CCOIL, "ICOILS", i2.ICOILS);
}

void set_stencil() {
  trace_call("set_stencil");
  Workjexi1& i1 = workjexi1;
  const Workjexi2& i2 = workjexi2;
  Workkini1& k1 = workkini1;
  const int nr = i1.IRBINS;
  const int nz = i1.IZBINS;

  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) {
      i1.IPLASMA(i, j) = 0;
      k1.ISOLID(i, j) = 1;
    }
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      const bool plasma = workjexi3.IMESH(i, j) == 0;
      i1.IPLASMA(i, j) = plasma ? 1 : 0;
      k1.ISOLID(i, j) = plasma ? 0 : 1;
    }
  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = 1; i <= i2.IRMAX; ++i) {
      int n = 0;
      for (int jj = j - 1; jj <= j + 1; ++jj)
        for (int ii = i - 1; ii <= i + 1; ++ii) n += plasma_at(ii, jj);
      k1.NPLASNEIGH(i, j) = std::max(1, n);
    }

  k1.NKINCORNER = 0;
  if (nz < 1) return;
  const auto pf = [&](int i, int j) { return i1.IPLASMA(i, j) == 1; };
  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      if (!pf(i, j)) continue;
      const int in = std::min(i + 1, nr), ip = std::max(i - 1, 1);
      const int jn = std::min(j + 1, nz), jp = std::max(j - 1, 1);
      const bool tests[8] = {
          !pf(i, jn) && !pf(in, jn) && !pf(in, j), !pf(i, jn) && !pf(ip, jn) && !pf(ip, j),
          !pf(i, jp) && !pf(in, jp) && !pf(in, j), !pf(i, jp) && !pf(ip, jp) && !pf(ip, j),
          !pf(in, jn) && pf(i, jn) && pf(in, j),   !pf(ip, jn) && pf(i, jn) && pf(ip, j),
          !pf(in, jp) && pf(i, jp) && pf(in, j),   !pf(ip, jp) && pf(i, jp) && pf(ip, j)};
      for (const bool t : tests) {
        if (!t) continue;
        if (k1.NKINCORNER == IKINCORNERDIM) {
          message(Sink::ReportFirst,
                  {"", "     **** ERROR ****",
                   fformat("(5X,A,I4,A)", "THE PLASMA BOUNDARY HAS MORE THAN IKINCORNERDIM =", IKINCORNERDIM,
                           " CORNER ENTRIES."),
                   fformat("(5X,A,I3,A,I3,A)", "THE NEXT ONE IS THE CELL (", i, ",", j, ")."), ""});
          error_stop();
        }
        k1.NKINCORNER += 1;
        k1.IKINCORNER(k1.NKINCORNER) = i;
        k1.JKINCORNER(k1.NKINCORNER) = j;
      }
    }

  for (int j = 1; j <= nz; ++j)
    for (int i = 1; i <= nr; ++i) {
      k1.IFACER(i, j) = std::min(1, i1.IPLASMA(i, j) + i1.IPLASMA(i + 1, j));
      k1.IFACEZ(i, j) = std::min(1, i1.IPLASMA(i, j) + i1.IPLASMA(i, j + 1));
    }

  // Metal nodes: the temperature equations hold them at the wall temperature
  // and let the gas beside them conduct heat into them.
  const int m_count = material_count();
  std::array<bool, IMATERIALDIM + 1> metal{};
  for (int m = 1; m <= m_count; ++m) metal[static_cast<std::size_t>(m)] = metal_material(m);
  for (int j = std::max(i2.IZMIN, 0); j <= std::min(i2.IZMAX, IMESHZDIM + 11); ++j)
    for (int i = std::max(i2.IRMIN, 0); i <= std::min(i2.IRMAX, IMESHRDIM + 6); ++i) {
      k1.IMETALC(i, j) = 0;
      for (int m = 1; m <= m_count; ++m)
        if (metal[static_cast<std::size_t>(m)] && workjexi3.IMESH(i, j) == workjexi3.IMATSA(m)) k1.IMETALC(i, j) = 1;
    }
}

}  // namespace duvo
