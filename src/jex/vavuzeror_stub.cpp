// The species property table is not built yet: the photon pseudo-species is
// served, every other name is reported as not found.
#include "jex/vavuzeror.h"

namespace duvo {

void vavuzeror(SpeciesName& NAME, std::int32_t& ICOLL, std::int32_t& ICHG, float& EPSLJ, float& SIGLJ, float& STICK,
               float& XMASS, float& XGAMMA, std::int32_t& IFOUND) {
  if (NAME == "----") return;
  if (NAME.sub(1, 2) == "HV") {
    ICOLL = 0;
    ICHG = 0;
    EPSLJ = SIGLJ = XMASS = XGAMMA = 1.0f;
    STICK = 0.0f;
    IFOUND = 1;
    return;
  }
  ICOLL = ICHG = IFOUND = 0;
  EPSLJ = SIGLJ = STICK = XMASS = XGAMMA = 0.0f;
}

}  // namespace duvo
