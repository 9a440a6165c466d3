// Helpers shared by the species functions of the rare gases and metals:
// tables continued beyond their last point, the downward (superelastic)
// processes by detailed balance, and the descriptor of a process row.
#pragma once

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>

#include "sigmabank/species.h"
#include "sigmabank/xsformulas.h"

namespace duvo {

// Continuation of a table above its last point (E_N, X_N).
enum class Tail {
  Clamp,   // the last value (what xintrp returns)
  Zero,    // nothing above the last point
  LnE,     // X_N (E_N / ln E_N) (ln E / E), the factor of xstrap
  InvE,    // X_N E_N / E
  Sqrt,    // X_N sqrt(E_N / E)
  Fourth,  // X_N (E_N / E)^4
};

// Table value at E (in the table's unit): xintrp up to the last point, then
// the continuation. Below the first point xintrp gives the first value.
inline float xs_table(float E, std::span<const float> EARR, std::span<const float> XARR, Tail tail) {
  const float EN = EARR.back();
  if (E <= EN || tail == Tail::Clamp) return xintrp(E, EARR, XARR);
  const float XN = XARR.back();
  switch (tail) {
    case Tail::Zero: return 0.0f;
    case Tail::LnE: return XN * (EN / std::log(EN)) * (std::log(E) / E);
    case Tail::InvE: return XN * (EN / E);
    case Tail::Sqrt: return XN * std::sqrt(EN / E);
    case Tail::Fourth: {
      const float r = EN / E;
      return XN * (r * r * r * r);
    }
    case Tail::Clamp: break;
  }
  return XN;
}

// Downward process by detailed balance: the lower state's excitation
// (process k of `lower`) at EE = E + D, times EE / (E + 0.001), times r. The
// inner call writes only into a scratch descriptor.
inline float downward(SpeciesXsFn lower, int k, float E, float D, float r) {
  XsDescriptor scratch;
  const float EE = E + D;
  const float s = lower(EE, k, scratch);
  if (r == 1.0f) return s * EE / (E + 0.001f);
  return s * (EE / (E + 0.001f)) * r;
}

// Downward process whose energy ratio divides by E itself: the lower
// state's excitation at EP = E + gap times EP / E times w. At E = 0 the
// excitation sits on its threshold (0) and the result is 0; E is taken no
// lower than 1e-10 eV so that the ratio stays finite.
inline float downward_over_e(SpeciesXsFn lower, int k, float E, float gap, float w) {
  XsDescriptor scratch;
  const float EP = E + gap;
  const float s = lower(EP, k, scratch);
  if (s == 0.0f) return 0.0f;
  const float r = EP / std::max(E, 1e-10f);
  if (w == 1.0f) return s * r;
  return w * s * r;
}

// One process of a species: title, product, special number, threshold and
// forward-scattering exponent.
struct XsRow {
  std::string_view CTIT;
  std::string_view SPCGIVEA;
  int ISPCOL;
  float EINEL;
  float XNSCAT;
};

// Writes the descriptor of row I (1-based) with ICOLION, EBAR and EBION 0 and
// the given lifetime; false (and the neutral descriptor) for a process number
// outside the rows.
inline bool xs_start(int I, XsDescriptor& d, std::span<const XsRow> rows, float XLIFE = 1e10f) {
  if (I < 1 || I > static_cast<int>(rows.size())) {
    no_process(d);
    return false;
  }
  const XsRow& r = rows[I - 1];
  set_process(d, r.CTIT, r.SPCGIVEA, r.ISPCOL);
  d.THRESH = r.EINEL;
  d.XNSCAT = r.XNSCAT;
  d.ICOLION = 0;
  d.EBAR = 0.0f;
  d.EBION = 0.0f;
  d.XLIFE = XLIFE;
  return true;
}

// Marks the process as an ionisation with the secondary-electron parameters.
inline void xs_ionising(XsDescriptor& d, float EBAR, float EBION) {
  d.ICOLION = 1;
  d.EBAR = EBAR;
  d.EBION = EBION;
}

}  // namespace duvo
