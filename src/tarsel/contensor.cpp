// The conductivity tensor of cold electrons with momentum-transfer
// collisions in a static magnetic field, for fields varying as exp(i omega t).
//
// With alpha = (m/e)(nu + i omega) (in tesla) and B = (B_r, 0, B_z) the
// electron momentum equation m (i omega + nu) v = -e (E + v x B) gives
//   sigma = sigma0 [alpha^2 I - alpha [B]x + B B^T] / (alpha^2 + |B|^2),
// where [B]x v = v x B and sigma0 = n e^2 / (m (nu + i omega)) is the scalar
// conductivity of the cell; with B = 0 it reduces to sigma0 on the diagonal.
#include <algorithm>

#include "tarsel/tensor_state.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "worktarsel.h"
#include "common/constants.h"

namespace duvo {

namespace {

constexpr double kMassOverCharge = 9.11e-31 / constants::ECHARGE;  // kg/C
constexpr double kTeslaPerGauss = 1.0e-4;
constexpr float kNonPlasmaCollisions = 1.0e14f;  // 1/s: a non-plasma cell barely responds to B

}  // namespace

void cold_tensor(cplx s0, float nu, float omega, float br, float bz, float bs, cplx t[3][3]) {
  // W = -alpha.
  const cplx W(-kMassOverCharge * nu, -kMassOverCharge * omega);
  const cplx W2 = W * W;
  const double tr = kTeslaPerGauss * br, tz = kTeslaPerGauss * bz;
  const double sr = tr * tr, sz = tz * tz, srz = tr * tz;
  const double sm = kTeslaPerGauss * bs * kTeslaPerGauss * bs;
  const cplx P = s0 / (W2 + sm);
  t[0][0] = P * (W2 + sr);
  t[1][1] = P * W2;
  t[2][2] = P * (W2 + sz);
  t[0][1] = P * W * tz;
  t[1][0] = -P * W * tz;
  t[1][2] = P * W * tr;
  t[2][1] = -P * W * tr;
  t[0][2] = P * srz;
  t[2][0] = P * srz;
}

void contensor(float OMEGA) {
  const Workjexi2& i2 = workjexi2;
  auto& S = worktarselp1.SIGTEN;
  const int i0 = std::max(i2.IRMIN, 0), i1 = std::min(i2.IRMAX, kRfIHi);
  const int j0 = std::max(i2.IZMIN, kRfJLo), j1 = std::min(i2.IZMAX, kRfJHi);
  for (int j = j0; j <= j1; ++j)
    for (int i = i0; i <= i1; ++i) {
      const float nu = workjexi3.IMESH(i, j) != 0 ? kNonPlasmaCollisions : worktarselr1.COLFREQ(i, j);
      cplx t[3][3];
      cold_tensor(S(1, 1, i, j), nu, OMEGA, worktarselr1.BRS(i, j), worktarselr1.BZS(i, j), worktarselr3.BS(i, j), t);
      for (int k = 1; k <= 3; ++k)
        for (int l = 1; l <= 3; ++l) S(k, l, i, j) = t[k - 1][l - 1];
    }
}

}  // namespace duvo
