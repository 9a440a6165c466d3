// Charged clusters, dust particles and names without cross-section data.
#include <algorithm>
#include <cmath>

#include "sigmabank/species.h"
#include "sigmabank/xsec_tables.h"
#include "sigmabank/xsformulas.h"
#include "sigmabank_state.h"

namespace duvo {

// Negatively charged silicon and germanium hydride clusters ("SIHX-",
// "GEHX-"): Coulomb momentum transfer only. The dispatcher writes the
// species name into PRODUCTS(1).
float xionxs(float E, int I, XsDescriptor& d) {
  if (I != 1) {  // one process only
    no_process(d);
    return 0.0f;
  }
  d.NPROD = 1;
  d.IUNK = 0;
  d.ISPCOL = 999;
  d.XLIFE = 1e10f;
  d.TITLE = "ION-ELASTIC";
  d.EBAR = 0.0f;
  d.EBION = 0.0f;
  d.THRESH = 0.0f;
  d.XNSCAT = 0.5f;
  d.ICOLION = 0;
  return coulomb_momentum_xs(E);
}

// Dust species "DU": orbital-motion-limited momentum transfer and collection
// of the electron by a particle of charge ZDUST, radius RDUST and floating
// potential PHIDUST (all 0 unless set, giving 0).
float duxs(float E, int I, XsDescriptor& d) {
  constexpr ProcessRow kRows[] = {
      {"DU-MOM TRANSFER", "DU", 1981, 0.0f},
      {"DU-COLLECTION", "DU", 1982, 0.0f},
  };
  if (I < 1 || I > 2) {
    no_process(d);
    return 0.0f;
  }
  const ProcessRow& r = kRows[I - 1];
  set_process(d, r.CTIT, r.SPCGIVEA, r.ISPCOL);
  d.EBAR = 0.0f;
  d.EBION = 0.0f;
  d.THRESH = 0.0f;
  d.XNSCAT = 0.0f;
  const float Em = std::max(E, 0.01f);
  const float area = 3.14159f * workdeb.RDUST * workdeb.RDUST;
  if (I == 1) {
    d.ICOLION = 0;
    return std::max(4.35e-14f * workdeb.ZDUST * workdeb.ZDUST * 1.609438f / (Em * Em), area);
  }
  d.ICOLION = -1;
  if (-workdeb.PHIDUST > Em) return 0.0f;
  return std::max(area * (1.0f - (-workdeb.PHIDUST) / Em), 0.0f);
}

// Names of the dust list: tabulated momentum transfer and collection, with
// the tables of large particles from a radius of 2e-6 cm on.
float dustmxs(float E, int I, XsDescriptor& d, int IDUSTENTRY, float DRAD) {
  namespace t = xsec_tables;
  constexpr ProcessRow kRows[] = {
      {"DUST- -MOMENTUM TRANSFER", "DUST-", 999, 0.0f},
      {"DUST COLLECTION", "0", 999, 4.9f},
  };
  if (I < 1 || I > 2) {
    no_process(d);
    return 0.0f;
  }
  const ProcessRow& r = kRows[I - 1];
  set_process(d, r.CTIT, r.SPCGIVEA, r.ISPCOL);
  d.ICOLION = 0;
  d.EBAR = 0.0f;
  d.EBION = 0.0f;
  d.THRESH = r.THRESH;
  d.XNSCAT = 0.0f;
  const bool large = DRAD >= 2e-6f;
  if (I == 1) {
    float xs = large ? xintrp(E, t::DUST_MT_E, t::DUST_MT4_X) : xintrp(E, t::DUST_MT_E, t::DUST_MT_X);
    if (E > 100.0f) {
      const float q = 100.0f / E;
      xs *= q * q;
    }
    return xs;
  }
  d.ICOLION = -1;
  return large ? xintrp(E, t::DUST_COL4_E, t::DUST_COL4_X) : xintrp(E, t::DUST_COL_E, t::DUST_COL_X);
}

// Every name no cross-section function serves (aerosol particles "AE..."
// among them): no process, cross section 0.
float xsection_generic(const SpeciesName& NAME, float E, int I, XsDescriptor& d) {
  no_process(d);
  return 0.0f;
}

float aexs_dummy(float E, int I, XsDescriptor& d) {
  no_process(d);
  return 0.0f;
}

}  // namespace duvo
