// Ion mobility of one ion in the gas mixture of one region (Blanc's law over
// its neutral partners, and its charged partners when ion momentum is on):
// built-in tables first, a transport-data entry in place of the table, the
// generic estimate otherwise; the pair cross sections and friction
// coefficients follow from the reduced mobility of each pair.
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "common/errors.h"
#include "common/messages.h"
#include "chem/heavy_transport.h"
#include "potential_arrays.h"
#include "workchem.h"
#include "workjexc1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workjexi4.h"
#include "workjexr2.h"
#include "workjexr6.h"
#include "workkin.h"
#include "services/electron_species.h"

namespace duvo {

namespace {

// Standard density of the reduced mobility (cm^-3).
constexpr float kLoschmidt = 2.688e19f;

// Mobility (cm^2/(V s)) of reduced mobility K0 at density N; infinite (no
// collisions) at zero density, so that the partner adds nothing to the
// mixture's sum of inverse mobilities.
float mobility_at(float K0, float N) {
  return N > 0.0f ? K0 * kLoschmidt / N : std::numeric_limits<float>::infinity();
}
float inverse(float K) { return std::isinf(K) ? 0.0f : 1.0f / K; }

std::string field10(const SpeciesName& name) {
  std::string s(name.trimmed());
  s.resize(10, ' ');
  return s;
}

// First transport-data pair entry of (ion, gas); 0 when there is none.
int transport_pair(const SpeciesName& ion, const SpeciesName& gas) {
  const int n = std::min<int>(workkini1.NTRPAIR, ITRANSDIM);
  for (int e = 1; e <= n; ++e)
    if (workkinc1.CTRPAIR1(e) == ion.trimmed() && workkinc1.CTRPAIR2(e) == gas.trimmed()) return e;
  return 0;
}

void set_pair(int IR, int a, int b, float sigma, float friction) {
  workchemr1.SIGPAIR(IR, a, b) = sigma;
  workchemr1.SIGPAIR(IR, b, a) = sigma;
  workchemr1.CFMOM(IR, a, b) = friction;
  workchemr1.CFMOM(IR, b, a) = friction;
}

}  // namespace

float genmob(float AMION, float AMGAS, float ENVCM2, float SIGA2, float TEMP, float GASDENS) {
  const float mu = AMION * AMGAS / (AMION + AMGAS);
  const float g = (ENVCM2 / 1e-17f) * 9.581e6f / (SIGA2 * AMION) + 21040.0f * TEMP / mu;
  return 9.581e25f / ((GASDENS + 1e5f) * SIGA2 * AMION) / std::sqrt(g);
}

void callions(const IonMobilityTable& FUNC, float GASDENS, float EBYN, float& SIGMOM, float& SIGCX,
              SpeciesName& IONNAME, float& XMOB, float& VDRIFT) {
  evaluate_ion_table(FUNC, EBYN, VDRIFT, XMOB, SIGMOM, SIGCX, IONNAME);
  workchemr1.XK0INV = 1.0f / XMOB;
  XMOB = mobility_at(XMOB, GASDENS);
  float& sum = workchemr1.REGK(region_number.IR, region_number.IS);
  sum += inverse(XMOB);
}

void xmobisub(const SpeciesName& ION, float& DIFF, std::int32_t IR, std::int32_t IPRINT) {
  const auto& names = workjexc1.SPNAME;
  const int nspec = std::clamp<int>(workjexi4.ISNUM, 0, ISPECDIM);

  // 1. The region and the ion (the last species of that name).
  region_number.IR = IR;
  for (int s = 1; s <= nspec; ++s)
    if (names(s) == ION.trimmed()) region_number.IS = s;
  const int IS = region_number.IS;
  if (IS < 1 || IS > nspec || !(names(IS) == ION.trimmed()))
    throw InputError("the ion \"" + ION.str() + "\" whose mobility is asked for is not a species of the mechanism");

  // 2. The running sum of inverse mobilities.
  float& S = workchemr1.REGK(IR, IS);
  S = 0.0f;

  const float mi = workjexr6.SPMASS(IS);
  const float tg = workjexr2.TGAS(IR);
  const float ti = tg * workjexr2.TION(IR);

  // 3. Every partner.
  for (int j = 1; j <= nspec; ++j) {
    if (j == electron_species() || workjexi1.IHVSPEC(j) != 0) continue;
    if (workjexi1.ICHARGE(j) != 0 && workjexi2.IMOM == 0) continue;
    if (j == IS) {
      workchemr1.SIGPAIR(IR, IS, IS) = 4.1e-5f / (ti * ti);
      continue;
    }
    const float N = workchemr1.REGDEN(IR, j);
    region_number.IFOUND = 0;
    workchemr1.XK0INV = 0.0f;
    float sigmom = 0.0f, sigcx = 0.0f, xmob = 0.0f, vdrift = 0.0f;
    SpeciesName ionname;
    ioncalls(region_number.IFOUND, ION, names(j), N, 0.0f, sigmom, sigcx, ionname, xmob, vdrift, callions);

    // Transport-data entry in place of the table.
    if (const int e = transport_pair(ION, names(j)); e != 0) {
      const float k0 = workkin2.TRPAIRVAL(e, 1);
      const float kprime = mobility_at(k0, N);
      S += region_number.IFOUND != 0 ? inverse(kprime) - inverse(xmob) : inverse(kprime);
      workchemr1.XK0INV = 1.0f / k0;
      region_number.IFOUND = 1;
    }

    const float mj = workjexr6.SPMASS(j);
    const float mu = mi * mj / (mi + mj);
    if (workchemr1.XK0INV != 0.0f) {
      const float sigma = 1.49e-13f * std::sqrt(mu) / mi * workchemr1.XK0INV;
      const float friction = 3.563e-8f * mj / (mj + mi) * workchemr1.XK0INV * std::sqrt(tg / mj + ti / mi) /
                             std::sqrt(300.0f / mj + 300.0f / mi);
      set_pair(IR, IS, j, sigma, friction);
    }
    if (region_number.IFOUND == 0) {
      if (workjexi2.ITER == 1 && IPRINT == 1 && IR == 1)
        message(Sink::ReportOnly,
                {" *** MOBILITY FOR " + field10(ION) + " IN " + field10(names(j)) + " IS GIVEN BY GENMOB ***"});
      if (workjexi1.ICHARGE(j) == 0) {
        S += 1.0f / genmob(mi, mj, 0.0f, 100.0f, tg, N);
        set_pair(IR, IS, j, 1e-14f, 1.451e-10f * mu * std::sqrt(tg / mj + ti / mi));
      } else {
        const float T = ti;
        S += 1.0f / genmob(mi, mj, 0.0f, 4.1e11f / (T * T), T, N);
        set_pair(IR, IS, j, 4.1e-5f / (T * T), 0.5942f * mu / (T * T) * std::sqrt(T / mj + T / mi));
      }
    }
  }

  // 4. Blanc's law; 5. the Einstein relation at the gas temperature.
  S = mixture_mobility(S, ION, IR);
  DIFF = 8.625e-5f * tg * S / static_cast<float>(std::abs(workjexi1.ICHARGE(IS)));
}

}  // namespace duvo
