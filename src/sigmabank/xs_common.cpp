// Shared forms of the species functions: power orders of the tails, tables
// of logarithms and rows borrowed with their outputs.
#include "sigmabank/xs_common.h"

namespace duvo {

float power_ratio(float r, float k) {
  if (k == 1.0f) return r;
  if (k == 2.0f) return r * r;
  if (k == 1.5f) return std::sqrt(r) * r;
  if (k == 0.5f) return std::sqrt(r);
  if (k == 2.5f) return std::sqrt(r) * r * r;
  if (k > 2.0f && k == std::floor(k)) {
    float p = r;
    for (int n = 1; n < static_cast<int>(k); ++n) p *= r;
    return p;
  }
  return std::pow(r, k);
}

float log_table_xs(float E, std::span<const float> LOGE, std::span<const float> LOGX, float floor, bool cut, Tail tail,
                   float k, float scale) {
  const float EE = std::log10(std::max(E, floor));
  float s = std::pow(10.0f, xintrp(EE, LOGE, LOGX)) * scale;
  if (cut && s < kLogTableCut) s = 0.0f;
  if (EE > LOGE.back() && s != 0.0f) s *= falloff(tail, std::pow(10.0f, LOGE.back()), E, k);
  return s;
}

float log_value_table_xs(float E, std::span<const float> EARR, std::span<const float> LOGX, bool cut) {
  const float s = std::pow(10.0f, xintrp(E, EARR, LOGX));
  return cut && s < kLogTableCut ? 0.0f : s;
}

float borrowed_outputs(SpeciesXsFn fn, int k, float E, XsDescriptor& d) {
  XsDescriptor called;
  const float s = fn(E, k, called);
  d.XNSCAT = called.XNSCAT;
  d.ICOLION = called.ICOLION;
  d.XLIFE = called.XLIFE;
  d.IUNK = called.IUNK;
  d.EBAR = called.EBAR;
  d.EBION = called.EBION;
  return s;
}

}  // namespace duvo
