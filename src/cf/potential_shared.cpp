// Operations shared by the coefficient routines and the solvers of the
// potential equation: the corner averaging, the surface charging of dielectric
// points and the face fields.
#include <algorithm>

#include "cf/potential.h"
#include "potential_arrays.h"
#include "work_eimplicit.h"
#include "workcf.h"
#include "workjexi10.h"
#include "workjexi2.h"
#include "workjexi3.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workjexr4.h"
#include "workkin.h"
#include "workrad.h"
#include "common/constants.h"

namespace duvo {

namespace {

struct DirectCoefficients {
  PotentialArray<double>* c[4];
  const PotentialArray<double>* eps[4];
};

DirectCoefficients direct_coefficients() {
  auto& k2 = workkind2;
  return {{&k2.CPHI_IP, &k2.CPHI_IM, &k2.CPHI_JP, &k2.CPHI_JM}, {&k2.CEPS_IP, &k2.CEPS_IM, &k2.CEPS_JP, &k2.CEPS_JM}};
}

// Averaging of one corner node P over its neighbours a and b. `scale` is 0
// when the coefficients are stored unnormalised; otherwise they are stored
// times scale / CPHI_C, and the electron part of a neighbour is taken from
// its unnormalised value, and P's new coefficients are stored the same way.
// With `rows` false P takes the neighbours' mean charge only and keeps its
// own coefficients and source.
void average_corner(int i, int j, int ia, int ja, int ib, int jb, double scale, bool rows) {
  auto& k2 = workkind2;
  auto& wp = workpotential;
  const auto& pot = workkini1.IPOTNODE;
  const double wa = pot(ia, ja), wb = pot(ib, jb);
  const auto dc = direct_coefficients();
  const auto unnormalised = [&](int d, int x, int y) {
    const double c = (*dc.c[d])(x, y);
    return scale != 0.0 ? c * k2.CPHI_C(x, y) / scale : c;
  };
  wp.RHO(i, j) = 0.5 * (wa * wp.RHO(ia, ja) + wb * wp.RHO(ib, jb));
  if (!rows) {
    wp.RHOSRC(i, j) = 0.5 * (wa * wp.RHOSRC(ia, ja) + wb * wp.RHOSRC(ib, jb));
    return;
  }
  double sum = 0.0;
  double c[4];
  for (int d = 0; d < 4; ++d) {
    const auto& e = *dc.eps[d];
    c[d] = 0.5 * (wa * (unnormalised(d, ia, ja) - e(ia, ja)) + wb * (unnormalised(d, ib, jb) - e(ib, jb))) + e(i, j);
    sum += c[d];
  }
  wp.RHOSRC(i, j) = 0.5 * (wa * wp.RHOSRC(ia, ja) + wb * wp.RHOSRC(ib, jb));
  k2.SORSRC(i, j) = 0.5 * (wa * k2.SORSRC(ia, ja) + wb * k2.SORSRC(ib, jb));
  k2.CPHI_C(i, j) = sum;
  for (int d = 0; d < 4; ++d) (*dc.c[d])(i, j) = scale != 0.0 && sum != 0.0 ? c[d] * scale / sum : c[d];
}

// The two neighbours along the wall of a corner of kind k.
void corner_neighbours(int k, int i, int j, int& ia, int& ja, int& ib, int& jb) {
  ia = (k == 1 || k == 3) ? i - 1 : i + 1;
  ja = j;
  ib = i;
  jb = (k == 1 || k == 2) ? j - 1 : j + 1;
}

}  // namespace

void corner_average(double scale, bool rows) {
  const auto& i3 = workjexi3;
  for (int k = 1; k <= 4; ++k)
    for (int n = 1; n <= std::clamp(i3.ICORNERS(k), 0, IPATHDIM); ++n) {
      const int i = i3.ICORNER(1, n, k), j = i3.ICORNER(2, n, k);
      if (workkini1.IPOTNODE(i, j) == 0) continue;
      int ia, ja, ib, jb;
      corner_neighbours(k, i, j, ia, ja, ib, jb);
      average_corner(i, j, ia, ja, ib, jb, scale, rows);
    }
}

// The solver's rebuild works on coefficients already normalised with
// ALPHASOR, so the electron parts are taken from their unnormalised values.
void correct_corner_sub() { corner_average(static_cast<double>(workjexr4.ALPHASOR)); }

void correct_corner(int I, int J, int I1, int J1, int I2, int J2) { average_corner(I, J, I1, J1, I2, J2, 0.0, true); }

void surface_charging(PotentialArray<double>& target, double sign, const MeshArray<std::int32_t>* mask) {
  const auto& i2 = workjexi2;
  if (i2.IEBEAM == 0 && i2.ISECONDARY == 0 && i2.IEBTHERFIELD == 0) return;
  const auto& k1 = workkini1;
  const auto& sh = worksheathpts;
  const double dt = workkind3.DTSTEP;
  const double f = dt * E_OVER_EPS0;
  const int npts = std::clamp(k1.NDIELPTS, 0, IPATHDIM);
  const auto pass = [&](auto&& increment) {
    for (int p = 1; p <= npts; ++p) {
      const int i = k1.IDIELPTS(1, p), j = k1.IDIELPTS(2, p);
      const double m = mask != nullptr ? (*mask)(i, j) : 1.0;
      target(i, j) += sign * increment(i, j) * m;
    }
  };
  pass([&](int i, int j) { return -f * sh.EBFLUXS(i, j); });
  if (i2.ISECONDARY != 0) {
    // Electrons emitted under ion and neutral impact leave the surface: the
    // emission rates per volume of the wall node that the step gathered.
    const auto wall = [](const NodeArray<double>& a, int i, int j) {
      return i >= 0 && i <= IMESHRDIM + 1 && j >= 0 && j <= IMESHZDIM + 1 ? a(i, j) : 0.0;
    };
    const Workcfcharged& c = workcfcharged;
    pass([&](int i, int j) { return f * wall(c.SEEMION, i, j); });
    if (i2.ISPECSEC_NEUT > 0) pass([&](int i, int j) { return f * wall(c.SEEMNEU, i, j); });
    if (workjexi10.IRADTRANS_ON == 1 && i2.IPHOTO_GAMMA == 1) {
      const double f2 = f / std::max(workradwall.NRADAVE, 1);
      const auto& PE = workradwall.PHOTOEMFLUX;
      pass([&](int i, int j) { return i >= 0 && i <= IMESHRDIM && j >= 1 && j <= IMESHZDIM ? f2 * PE(i, j) : 0.0; });
    }
  }
  if (i2.IEBTHERFIELD != 0) {
    const double f3 = dt / constants::EPS0;
    pass([&](int i, int j) { return f3 * sh.THFLUXS(i, j); });
  }
}

void compute_tarsels() {
  const auto& i2 = workjexi2;
  const auto& r2 = workjexr2;
  const auto& PHI = workkind2.PHI;
  auto& wp = workpotential;
  for (int j = i2.IZMIN; j <= i2.IZMAX - 1; ++j)
    for (int i = 1; i <= i2.IRMAX - 1; ++i) {
      wp.EFR(i, j) = -(PHI(i + 1, j) - PHI(i, j)) / static_cast<double>(r2.DRC(i));
      wp.EFZ(i, j) = -(PHI(i, j + 1) - PHI(i, j)) / static_cast<double>(r2.DZC(j));
    }
  const bool ambipolar = workkini1.IAMBI_ON == 1;
  const int from = ambipolar ? workjexi4.IAMBISHEATH : i2.ISHEATH;
  if (from == 0 || from > i2.ITER) return;
  // The sheath voltage of each plasma-wall point sits between the wall node
  // and the plasma node of its face.
  const auto& i3 = workjexi3;
  for (int b = 1; b <= std::clamp(i3.NBNDPT, 0, IPATHDIM); ++b) {
    const int i = i3.IBNDI(b), j = i3.IBNDJ(b);
    const double v = workcfcharged.VSHDROP(b);
    switch (i3.IBNDDIR(b)) {
      case 1: wp.EFR(i, j) = -(PHI(i + 1, j) - v - PHI(i, j)) / static_cast<double>(r2.DRC(i)); break;
      case 2: wp.EFR(i, j) = -(PHI(i + 1, j) + v - PHI(i, j)) / static_cast<double>(r2.DRC(i)); break;
      case 3: wp.EFZ(i, j) = -(PHI(i, j + 1) - v - PHI(i, j)) / static_cast<double>(r2.DZC(j)); break;
      case 4: wp.EFZ(i, j) = -(PHI(i, j + 1) + v - PHI(i, j)) / static_cast<double>(r2.DZC(j)); break;
      default: break;
    }
  }
}

}  // namespace duvo
