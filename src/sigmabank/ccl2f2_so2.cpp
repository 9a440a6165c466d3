// CCl2F2 and SO2 (every table kept as log10 of the cross section over log10
// of the energy) and their ions.
#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

// Log-log table row: log10 E taken no lower than log10(1e-30), so that any
// E (also 0 or negative) falls below the table and gets its first value; the
// attachment tables hold ten (CCl2F2) and a hundred (SO2) times the cross
// section.
float ll(float E, std::span<const float> LE, std::span<const float> LX, Tail tail, bool cut, float scale = 1.0f) {
  return log_table_xs(E, LE, LX, 1e-30f, cut, tail, 0.0f, scale);
}

constexpr XsRow kCcl2f2[6] = {
    {"CCL2F2-MOMENTUM TRANSFER", "CCL2F2", 999, 0.0f, 0.0f},
    {"CCL2F2-DIS ATTACHMENT", "CL-", 999, 0.063f, 0.0f, "CCLF2", {}, -1},
    {"CCL2F2-VIB EXCITATION 1", "CCL2F2", 999, 0.056f, 1.5f},
    {"CCL2F2-VIB EXCITATION 2", "CCL2F2", 999, 0.11f, 1.5f},
    {"CCL2F2-ELECTRONIC", "CL", 999, 7.56f, 3.0f, "CCLF2"},
    {"CCL2F2-IONIZATION", "CCL2F2^", 999, 12.16f, 5.0f, {}, {}, 1, 15.0f, 12.16f},
};
constexpr XsRow kSo2[6] = {
    {"SO2-MOMENTUM TRANSFER", "SO2", 2261, 0.0f, 0.5f},
    {"SO2-DIS ATTACHMENT", "O-", 2262, 3.26f, 0.0f, {}, {}, -1},
    {"SO2-VIBRATIONAL EXCITATION V2", "SO2", 2263, 0.065f, 1.5f},
    {"SO2-VIBRATIONAL EXCITATION V13", "SO2", 2264, 0.143f, 1.5f},
    {"SO2-ELECTRONIC", "O", 2265, 4.0f, 3.5f},
    {"SO2-IONIZATION", "SO2^", 2266, 12.5f, 5.0f, {}, {}, 1, 15.0f, 12.5f},
};
// The recombination rows leave XNSCAT as on the elastic row.
constexpr XsRow kCcl2f2p[2] = {
    {"CCL2F2+ -ELASTIC", "CCL2F2^", 999, 0.0f, 0.0f},
    {"CCL2F2+ -RECOMBINATION", "CCLF2", 999, 0.001f, 0.0f, "CL", {}, -1},
};
constexpr XsRow kSo2p[2] = {
    {"SO2+ -ELASTIC", "SO2^", 2267, 0.0f, 0.5f},
    {"SO2+ -RECOMBINATION", "SO2", 2268, 0.001f, 0.5f, {}, {}, -1},
};

}  // namespace

float ccl2f2xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kCcl2f2)) return 0.0f;
  switch (I) {
    case 1:
      return ll(E, t::CCL2F2_ECCL2F2MT_E, t::CCL2F2_ECCL2F2MT_X, Tail::LnE, false);
    case 2:
      return ll(E, t::CCL2F2_ECCL2F2A_E, t::CCL2F2_ECCL2F2A_X, Tail::Clamp, true, 0.1f);
    case 3:
      return ll(E, t::CCL2F2_ECCL2F2V1_E, t::CCL2F2_ECCL2F2V1_X, Tail::Clamp, true);
    case 4:
      return ll(E, t::CCL2F2_ECCL2F2V2_E, t::CCL2F2_ECCL2F2V2_X, Tail::Clamp, true);
    case 5:
      return ll(E, t::CCL2F2_ECCL2F2E_E, t::CCL2F2_ECCL2F2E_X, Tail::LnE, true);
    default:
      return ll(E, t::CCL2F2_ECCL2F2I_E, t::CCL2F2_ECCL2F2I_X, Tail::LnE, true);
  }
}

float so2xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kSo2)) return 0.0f;
  switch (I) {
    case 1:
      return ll(E, t::SO2_ESO2MT_E, t::SO2_ESO2MT_X, Tail::LnE, false);
    case 2:
      return ll(E, t::SO2_ESO2A_E, t::SO2_ESO2A_X, Tail::Clamp, true, 0.01f);
    case 3:
      return ll(E, t::SO2_ESO2V2_E, t::SO2_ESO2V2_X, Tail::LnE, true);
    case 4:
      return ll(E, t::SO2_ESO2V13_E, t::SO2_ESO2V13_X, Tail::Pow15, true);
    case 5:
      return ll(E, t::SO2_ESO2E_E, t::SO2_ESO2E_X, Tail::Pow15, true);
    default:
      return ll(E, t::SO2_ESO2I_E, t::SO2_ESO2I_X, Tail::LnE, true);
  }
}

float ccl2f2pxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kCcl2f2p, molecular_recombination); }
float so2pxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kSo2p, molecular_recombination); }

}  // namespace duvo
