// Length of one fluid step: the smallest of the dielectric relaxation time of
// the charged species, a Courant limit of the species fluxes, a fraction of
// the rf period and the option limits, with a floor and the attempt factor.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "cf/fluid_loop.h"
#include "common/threads.h"
#include "potential_arrays.h"
#include "workcf.h"
#include "workchem.h"
#include "workjexd1.h"
#include "workjexd2.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr5.h"
#include "work_maxwell.h"
#include "workkin.h"
#include "common/constants.h"
#include "services/electron_species.h"

namespace duvo {

double facd_effective(double FACD, int ITER, int NSTEPKIN) {
  if (ITER != 1 || FACD >= 1.0) return FACD;
  const double r = std::min(static_cast<double>(NSTEPKIN) / 50.0, 1.0);
  return (1.0 - r) + FACD * r;
}

double dielectric_limit(float SMAX, double EPSFAC) {
  // The product is formed in single precision; where that underflows (no
  // charge with density, SMAX = 1e-30) it is taken in double precision, so
  // that the limit stays finite.
  const float product = constants::ECHARGE_F * SMAX;
  const double denominator = std::isnormal(product) ? static_cast<double>(product) : constants::ECHARGE * static_cast<double>(SMAX);
  return EPSFAC * constants::EPS0 / denominator;
}

double courant_term(int MF0, int MF1, int PF0, int PF1, float HALF, double FLUX, double NO0, double NO1) {
  const double speed = (std::abs(FLUX) * static_cast<double>(PF0 + PF1) + 1.0e-20) / (NO0 + 1.0e-10 + NO1);
  return static_cast<double>(MF0 * MF1) + static_cast<double>(HALF) / speed;
}

double record_window(double d) { return (std::abs(d) + d) / 2.0 + (std::abs(d) - d) / (std::abs(d) + 1.0e-10); }

namespace {

// Courant limit over the species for which `take` holds, from the
// previous-step densities and the face fluxes.
template <class Take>
double courant_limit(Take take, bool parallel) {
  const Workjexi1& i1 = workjexi1;
  const Workkini1& k1 = workkini1;
  const Workchemd3& d3 = workchemd3;
  const Workfluidcircuit& fl = workfluidcircuit;
  const int nspec = std::clamp(workjexi4.ISNUM, 0, ISPECDIM);
  const int IRBINS = i1.IRBINS;
  const int IZBINS = i1.IZBINS;
  const float hr = workkin1.DRUNIF / 2.0f;
  const float hz = workkin1.DZUNIF / 2.0f;
  // The smallest limit over the faces of species k, folded into dt. The
  // terms of a row are formed first (independent divisions the compiler can
  // pair), then folded: the smallest of a set does not depend on the order
  // it is taken in, and a term that is not a number is passed over either way;
  // dt starts at 1 s, so a term of at least 1 leaves it.
  const auto species_limit = [&](int k, double& dt) {
    if (!take(k)) return;
    std::array<double, IMESHRDIM + 1> cr{}, cz{};
    const int n = std::min(IRBINS - 1, IMESHRDIM + 1);
    for (int j = 2; j <= IZBINS - 1; ++j) {
      // The faces of the row from a to b: those outside are faces between
      // two material nodes whose terms are at least 1 (or not a number),
      // unless their densities let them bind; then the whole row.
      int a = 1, b = n;
      while (a <= b && courant_term_at_least_one(k1.ISOLID(a, j), k1.ISOLID(a + 1, j), hr, d3.DENPREV(a, j, k),
                                                 d3.DENPREV(a + 1, j, k)) &&
             courant_term_at_least_one(k1.ISOLID(a, j), k1.ISOLID(a, j + 1), hz, d3.DENPREV(a, j, k),
                                       d3.DENPREV(a, j + 1, k)))
        ++a;
      while (b >= a && courant_term_at_least_one(k1.ISOLID(b, j), k1.ISOLID(b + 1, j), hr, d3.DENPREV(b, j, k),
                                                 d3.DENPREV(b + 1, j, k)) &&
             courant_term_at_least_one(k1.ISOLID(b, j), k1.ISOLID(b, j + 1), hz, d3.DENPREV(b, j, k),
                                       d3.DENPREV(b, j + 1, k)))
        --b;
      for (int i = a; i <= b; ++i) {
        cr[static_cast<std::size_t>(i - 1)] =
            courant_term(k1.ISOLID(i, j), k1.ISOLID(i + 1, j), i1.IPLASMA(i, j), i1.IPLASMA(i + 1, j), hr,
                         fl.FLUXR(i, j, k), d3.DENPREV(i, j, k), d3.DENPREV(i + 1, j, k));
        cz[static_cast<std::size_t>(i - 1)] =
            courant_term(k1.ISOLID(i, j), k1.ISOLID(i, j + 1), i1.IPLASMA(i, j), i1.IPLASMA(i, j + 1), hz,
                         fl.FLUXZ(i, j, k), d3.DENPREV(i, j, k), d3.DENPREV(i, j + 1, k));
      }
      for (int i = a - 1; i < b; ++i)
        dt = std::min({dt, cr[static_cast<std::size_t>(i)], cz[static_cast<std::size_t>(i)]});
    }
  };
  double dtcour = 1.0;
  if (parallel && team_shared()) {
#pragma omp parallel for schedule(static) reduction(min : dtcour)
    for (int k = 1; k <= nspec; ++k) species_limit(k, dtcour);
  } else {
    for (int k = 1; k <= nspec; ++k) species_limit(k, dtcour);
  }
  return dtcour;
}

}  // namespace

void calcdt(int& ITREC, int& IHIT, double XFAC, int /*NTRY*/) {
  const Workjexi1& i1 = workjexi1;
  const Workjexi2& i2 = workjexi2;
  const Workkini1& k1 = workkini1;
  Workkind3& k3 = workkind3;
  Workkind2& k2 = workkind2;
  const int ITER = i2.ITER;
  const int nspec = std::clamp(workjexi4.ISNUM, 0, ISPECDIM);

  k2.FACDEFF = facd_effective(workjexd2.FACD, ITER, workcfloop.NSTEPKIN);
  double dtmax = workjexd2.DTKINMAX;
  double epsfac = 1.0;
  if (k1.IAMBI_ON == 1) {
    dtmax = std::min(k2.DTKIN / 20.0, workjexd2.DTAMBIMAX);
    epsfac = 1.0e10;
  }
  if (i2.IBFIELD > 0) dtmax *= static_cast<double>(std::min(static_cast<float>(workcfloop.NSTEPKIN) / 50.0f, 1.0f));

  if (k1.IMAXWELL_ON == 1) {
    k3.DTSTEP = work_maxwelldp1.DTRF_MAXWELL * XFAC;
  } else {
    // Dielectric relaxation of the charged species.
    const Workchemr1& g = workchemr1;
    const Workchemd3& d3 = workchemd3;
    const int IRBINS = i1.IRBINS;
    const int IZBINS = i1.IZBINS;
    // The largest conductivity of charged species k, folded into m.
    const auto species_max = [&](int k, float& m) {
      const int q = i1.ICHARGE(k);
      if (q == 0) return;
      const float aq = static_cast<float>(std::abs(q));
      for (int j = 1; j <= IZBINS - 1; ++j)
        for (int i = 1; i <= IRBINS; ++i) {
          const float s = std::max(g.XMOBR(i, j, k), g.XMOBZ(i, j, k)) * aq * static_cast<float>(d3.DEN(i, j, k));
          m = std::max(m, s);
        }
    };
    float smax = 1.0e-30f;
    if (team_shared()) {
#pragma omp parallel for schedule(static) reduction(max : smax)
      for (int k = 1; k <= nspec; ++k) species_max(k, smax);
    } else {
      for (int k = 1; k <= nspec; ++k) species_max(k, smax);
    }
    k3.DTDIEL = dielectric_limit(smax, epsfac);
    k3.DTLIM = std::min({k3.DTDIEL / k2.FACDEFF, dtmax, k3.DTRFMAX});

    // Courant limit: the electrons are left out in the ambipolar window.
    const int skip = k1.IAMBI_ON == 1 ? electron_species() : 0;
    k3.DTCOUR = courant_limit([skip](int k) { return k != skip; }, true);
    k3.DTCOUR = std::min({k3.DTCOUR, dtmax, k3.DTRFMAX});

    // Steps land on the start of the recording window and are free after it.
    const int rie = std::abs(i2.IRIE);
    if (workjexi4.IRECFIELDS != 0 || (i2.ITERATIONS > 1 && 1 <= rie && rie <= ITER)) {
      const double d = k3.TREC(1) - k3.TCALL - 1.0 / workjexd1.FREQ;
      dtmax = std::min(dtmax, record_window(d));
    }
    k3.DTSTEP = std::min({k3.DTLIM, dtmax, k3.DTCOUR});
    k3.DTSTEP = std::max(k3.DTSTEP * XFAC, k3.DTFLOOR * XFAC);
  }

  // Record times: the step that passes the next one is flagged.
  if (workcfloop.NSTEPKIN <= 50) return;
  const int rie = std::abs(i2.IRIE);
  if (workjexi4.IRECFIELDS == 0 && (i2.ITERATIONS < 2 || rie == 0 || ITER < rie)) {
    if (i2.ITERATIONS == 1) workcfloop.IRECORD = 0;
    return;
  }
  // Past the last record time of the table nothing more is recorded.
  if (ITREC > std::min(i2.ITRF + 2, ITDIM) || k3.TCALL + k3.DTSTEP <= k3.TREC(ITREC)) {
    workcfloop.IRECORD = 0;
  } else {
    workcfloop.IRECORD = 1;
    ++ITREC;
    IHIT = 1;
  }
}

void calcdt_inoplasma(int& /*ITREC*/) {
  const Workjexi1& i1 = workjexi1;
  Workkind3& k3 = workkind3;
  k3.DTRFMAX = (1.0 / workjexd1.FREQ) / static_cast<double>(workjexr5.RFFAC);
  k3.DTDIEL = 1.0e20;
  const double dtmax = static_cast<double>(static_cast<float>(workjexd2.DTKINMAX));
  k3.DTLIM = std::min({1.0e20 / workjexd2.FACD, dtmax, k3.DTRFMAX});
  k3.DTCOUR = courant_limit([&](int k) { return i1.ICHARGE(k) == 0; }, false);
  k3.DTCOUR = std::min({k3.DTCOUR, dtmax, k3.DTRFMAX});
  k3.DTSTEP = std::min({k3.DTLIM, k3.DTCOUR, std::min(dtmax, 1.0)});
  k3.DTSTEP = std::max(k3.DTSTEP, k3.DTFLOOR);
}

}  // namespace duvo
