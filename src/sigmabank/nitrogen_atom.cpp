// Atomic nitrogen: the ground state N(4S) ("N") and the metastable N(2D) ("N*").
#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

const XsTab kMT{t::N_MT_E, t::N_MT_X};
const XsTab k2D{t::N_2D_E, t::N_2D_X};
const XsTab k2P{t::N_2P_E, t::N_2P_X};
const XsTab kIon{t::N_ION_E, t::N_ION_X};
const XsTab k2D2P{t::N_2D2P_E, t::N_2D2P_X};

constexpr XsRow kN[4] = {
    {"N-MOMENTUM", "N", 1078, 0.0f, 0.5f},
    {"N 4S-2D", "N*", 1079, 2.38f, 0.5f},
    {"N 4S-2P", "N*", 1080, 3.57f, 0.5f},
    {"N 4S-ION", "N^", 1081, 14.549f, 0.5f, {}, {}, 1, 15.0f, 14.549f},
};

constexpr XsRow kNs[4] = {
    {"N-MOMENTUM", "N*", 1082, 0.0f, 0.5f},
    {"N 2D-4S", "N", 1083, -2.38f, 1.5f},
    {"N 2D-2P", "N**", 1084, 1.19f, 0.5f},
    {"N-ION", "N^", 1085, 12.169f, 0.5f, {}, {}, 1, 15.0f, 12.169f},
};

}  // namespace

float xnxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kN)) return 0.0f;
  switch (I) {
    case 1: return 1e-16f * xs_table(E, kMT, Tail::InvE);
    case 2: return 1e-16f * xs_table(E, k2D, Tail::Cube);
    case 3: return 1e-16f * xs_table(E, k2P, Tail::Cube);
    default:
      // Below 25 eV the scaled Gryzinski form, from 25 eV on the table.
      if (E < 25.0f) return 1.63174f * gryzinski(E, 14.549f, 3);
      return 1e-16f * xs_table(E, kIon, Tail::LnE);
  }
}

float xnsxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kNs)) return 0.0f;
  switch (I) {
    case 1: return 1e-16f * xs_table(E, kMT, Tail::InvE);
    case 2: return superelastic(xnxs, 2, E, 2.38f, 0.001f);
    case 3: return 1e-16f * xs_table(E, k2D2P, Tail::LnE);
    default: return vriens(E, 12.169f, 1.0f);
  }
}

}  // namespace duvo
