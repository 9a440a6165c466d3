// Methanol "CH3OH": elastic and vibrational processes of methane, three
// dissociations from methane's total dissociation table moved to their own
// thresholds, and nine ionisation channels tabulated to 100 eV with a fixed
// continuation above.
#include <cmath>

#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

constexpr XsRow kCh3oh[15] = {
    {"CH3OH-ELASTIC", "CH3OH", 3614, 0.0f, 0.0f},
    {"CH3OH-VIBRATION 2,4", "CH3OHV24", 3615, 0.13f, 0.5f},
    {"CH3OH-VIBRATION 1,3", "CH3OHV13", 3616, 0.37f, 0.5f},
    {"CH3  + OH", "CH3", 3617, 6.7f, 1.5f, "OH"},
    {"CH3O + H", "CH3O", 3618, 7.7f, 1.5f, "H"},
    {"CH2O + H + H", "CH2O", 3619, 8.5f, 1.5f, "H", "H"},
    {"CH2O^ + H + H + E", "CH2O^", 3620, 10.6f, 1.5f, "H", "H", 1, 7.3f, 10.6f},
    {"CH3OH^ + E", "CH3OH^", 3621, 10.7f, 1.5f, {}, {}, 1, 7.3f, 10.7f},
    {"CH2OH^ + H + E", "CH2OH^", 3622, 11.1f, 1.5f, "H", {}, 1, 7.3f, 11.1f},
    {"CH3^ + OH + E", "CH3^", 3623, 14.0f, 1.5f, "OH", {}, 1, 7.3f, 14.0f},
    {"CHO^ + H2 + H + E", "CHO^", 3624, 14.0f, 1.5f, "H2", "H", 1, 7.3f, 14.0f},
    {"CH2^ + OH + H + E", "CH2^", 3625, 14.1f, 1.5f, "OH", "H", 1, 7.3f, 14.1f},
    {"CO^ + 2H + H2 + E", "CO^", 3626, 14.3f, 1.5f, "H2", "2H", 1, 7.3f, 14.3f},
    {"C^ + OH + H + H2 + E", "C^", 3627, 21.0f, 1.5f, "OH", "H + H2", 1, 7.3f, 21.0f},
    {"CH^ + OH + H2 + E", "CH^", 3628, 23.4f, 1.5f, "OH", "H2", 1, 7.3f, 23.4f},
};

// Shares of methane's total neutral dissociation (rows 4 to 6).
constexpr float kDissFraction[3] = {0.6f, 0.3f, 0.1f};

// Ionisation rows 7 to 15: the table (1e-16 cm^2) and the share a of the
// linear fall between 100 and 200 eV (b = 1 - a remains at 200 eV).
struct IonRow {
  XsTab tab;
  float a, b;
};
const IonRow kIon[9] = {
    {{t::CH3OH_ECH2OP_E, t::CH3OH_ECH2OP_X}, 0.25f, 0.75f},
    {{t::CH3OH_ECH3OHP_E, t::CH3OH_ECH3OHP_X}, 0.25f, 0.75f},
    {{t::CH3OH_ECH2OHP_E, t::CH3OH_ECH2OHP_X}, 0.25f, 0.75f},
    {{t::CH3OH_ECH3P_E, t::CH3OH_ECH3P_X}, 0.15f, 0.85f},
    {{t::CH3OH_ECOHP_E, t::CH3OH_ECOHP_X}, 0.2f, 0.8f},
    {{t::CH3OH_ECH2P_E, t::CH3OH_ECH2P_X}, 0.2f, 0.8f},
    {{t::CH3OH_ECOP_E, t::CH3OH_ECOP_X}, 0.2f, 0.8f},
    {{t::CH3OH_ECP_E, t::CH3OH_ECP_X}, 0.2f, 0.8f},
    {{t::CH3OH_ECHP_E, t::CH3OH_ECHP_X}, 0.2f, 0.8f},
};

}  // namespace

float ch3ohxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kCh3oh)) return 0.0f;
  switch (I) {
    case 1:
    case 3:
      return borrowed(ch4xs, I, E);
    case 2:  // methane's threshold 0.17 eV moved to 0.13 eV
      return borrowed(ch4xs, 2, E + 0.04f);
    case 4:
    case 5:
    case 6: {
      // The threshold moved onto the table's first energy, 10 eV.
      const float EE = E + (10.0f - d.THRESH);
      float s = xintrp(EE, t::CH4_ECH4ND_E, t::CH4_ECH4ND_X) * 1.5f * kDissFraction[I - 4];
      const float EN = t::CH4_ECH4ND_E.back();
      if (EE > EN) s *= xstrap(EN, EE);
      return s;
    }
    default: {
      const IonRow& r = kIon[I - 7];
      float s = 1e-16f * xs_lookup(E, r.tab);
      if (E > 100.0f && E <= 200.0f) s *= 1.0f - r.a * (E - 100.0f) / 100.0f;
      if (E > 200.0f) s = s * r.b * (std::log(E) / E) / 0.026491588f;
      return s;
    }
  }
}

}  // namespace duvo
