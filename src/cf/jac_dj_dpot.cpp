// Derivatives of one species' face drift currents with respect to the
// potential difference across each face, for the solvers that couple the
// currents to the fields. A face whose flux leaves a non-plasma cell carries
// no drift current and gets a zero derivative.
#include <algorithm>

#include "cf/potential.h"
#include "cf/potential_detail.h"
#include "potential_arrays.h"
#include "workchem.h"
#include "workkin.h"
#include "workjexi1.h"
#include "workjexi2.h"

namespace duvo {

void jac_dj_dpot(int K) {
  using potential_detail::fsum;
  const auto& i2 = workjexi2;
  const auto& c = workchemr1;
  const auto& n = workchemd3.DEN;
  const auto& fl = workfluidcircuit;
  const auto& plasma = workjexi1.IPLASMA;
  auto& wp = workpotential;
  // A quarter of the elementary charge, held in single precision.
  const double q4 = static_cast<double>(4.0e-20f);
  const int nr = std::min(workjexi1.IRBINS, IMESHRDIM), nz = std::min(workjexi1.IZBINS, IMESHZDIM);
  const auto leaves_solid_r = [&](int i, int ip, int j) {
    return (plasma(i, j) == 0 && fl.FLUXR(i, j, K) > 0.0) || (plasma(ip, j) == 0 && fl.FLUXR(i, j, K) < 0.0);
  };
  const auto leaves_solid_z = [&](int i, int j, int jp) {
    return (plasma(i, j) == 0 && fl.FLUXZ(i, j, K) > 0.0) || (plasma(i, jp) == 0 && fl.FLUXZ(i, j, K) < 0.0);
  };

  for (int j = i2.IZMIN; j <= i2.IZMAX; ++j)
    for (int i = i2.IRMIN; i <= i2.IRMAX; ++i) wp.DJDPR(i, j) = wp.DJDPZ(i, j) = wp.DJDPRX(i, j) = wp.DJDPZX(i, j) = 0.0;

  for (int j = 1; j <= nz; ++j) {
    const int jp = std::min(j + 1, i2.IZMAX);
    for (int i = 1; i <= nr; ++i) {
      const int ip = std::min(i + 1, i2.IRMAX);
      wp.DJDPZ(i, j) = q4 * fsum(c.XMOBZ(i, j, K), c.XMOBZ(i, jp, K)) * (n(i, j, K) + n(i, jp, K)) / potential_detail::dz(j);
      wp.DJDPR(i, j) = leaves_solid_r(i, ip, j) ? 0.0
                                                : q4 * fsum(c.XMOBR(i, j, K), c.XMOBR(ip, j, K)) * (n(i, j, K) + n(ip, j, K)) /
                                                      potential_detail::dr(i);
    }
    for (int i = 1; i <= nr; ++i)
      if (leaves_solid_z(i, j, jp)) wp.DJDPZ(i, j) = 0.0;
  }
  if (workkini1.ICROSS_MAX_ON != 1) return;
  for (int j = 1; j <= nz; ++j) {
    const int jp = std::min(j + 1, i2.IZMAX);
    for (int i = 1; i <= nr; ++i) {
      const int ip = std::min(i + 1, i2.IRMAX);
      wp.DJDPZX(i, j) = leaves_solid_z(i, j, jp) ? 0.0
                                                 : 0.25 * q4 * fsum(c.XMOBXZ(i, j, K), c.XMOBXZ(i, jp, K)) *
                                                       (n(i, j, K) + n(i, jp, K)) / potential_detail::dr(i);
      wp.DJDPRX(i, j) = leaves_solid_r(i, ip, j) ? 0.0
                                                 : 0.25 * q4 * fsum(c.XMOBXR(i, j, K), c.XMOBXR(ip, j, K)) *
                                                       (n(i, j, K) + n(ip, j, K)) / potential_detail::dz(j);
    }
  }
}

}  // namespace duvo
