// Hydrogen fluoride "HF" and its levels "HFV1" (0.36 eV), "HFV2" (0.84 eV);
// hydrogen chloride "HCL" and its levels "HCLV1", "HCLV2", the ion "HCL^";
// the chlorine anion "CL-". HF and HCl share their momentum-transfer,
// electronic and ionisation tables (HF evaluates the last two at an energy
// lowered by 5.2 and 3.26 eV). Most tables hold log10 of the cross section.
#include <algorithm>

#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

// Lookup in a table of log10 sigma over log10 E at energy e (e <= 0 is
// looked up below the table), results below 1e-29 cm^2 cut to 0 when `cut`.
float hx_log(float e, std::span<const float> LE, std::span<const float> LX, Tail tail, bool cut) {
  return log_table_xs(e, LE, LX, 1e-30f, cut, tail);
}

float hf_momentum(float E) { return hx_log(E, t::HF_EHFMT_E, t::HF_EHFMT_X, Tail::LnE, false); }
float hx_electronic(float e) { return hx_log(e, t::HF_EHFE_E, t::HF_EHFE_X, Tail::LnE, true); }
float hx_ionisation(float e) { return hx_log(e, t::HF_EHFI_E, t::HF_EHFI_X, Tail::LnE, true); }

// A linear table above its threshold (0 below it).
float above(float E, float T, std::span<const float> EARR, std::span<const float> XARR, float unit, Tail tail,
            float k = 0.0f) {
  return E < T ? 0.0f : xs_table(E, EARR, XARR, tail, k) * unit;
}

constexpr XsRow kHf[6] = {
    {"HF-MOMENTUM TRANSFER", "HF", 3155, 0.0f, 0.0f},
    {"HF-VIBRATIONAL EXCITATION 1", "HFV1", 3156, 0.36f, 1.5f},
    {"HF-VIBRATIONAL EXCITATION 2", "HFV2", 3157, 0.84f, 1.5f},
    {"HF-DIS ATTACHMENT", "F-", 3158, 3.7f, 0.0f, "H", {}, -1},
    {"HF-DISSOCIATION", "F", 3159, 10.7f, 3.0f, "H"},
    {"HF-IONIZATION", "HF^", 3160, 16.0f, 5.0f, {}, {}, 1, 15.0f, 16.0f},
};
constexpr XsRow kHfv1[6] = {
    {"HFV1-MOMENTUM TRANSFER", "HFV1", 3161, 0.0f, 0.0f},
    {"HFV1-VIBRATIONAL EXCITATION", "HFV2", 3162, 0.48f, 1.5f},
    {"HFV1-SUPER ELASTIC", "HF", 3163, -0.36f, 1.5f},
    {"HFV1-DIS ATTACHMENT", "F-", 3164, 3.15f, 0.0f, "H", {}, -1},
    {"HFV1-DISSOCIATION", "F", 3165, 10.34f, 3.0f, "H"},
    {"HFV1-IONIZATION", "HF^", 3166, 15.64f, 5.0f, {}, {}, 1, 15.0f, 15.64f},
};
constexpr XsRow kHfv2[6] = {
    {"HFV2-MOMENTUM TRANSFER", "HFV2", 3167, 0.0f, 0.0f},
    {"HFV2-SUPER ELASTIC TO HFV1", "HFV1", 3168, -0.48f, 1.5f},
    {"HFV2-SUPER ELASTIC TO HF", "HF", 3169, -0.84f, 1.5f},
    {"HFV2-DIS ATTACHMENT", "F-", 3170, 2.65f, 0.0f, "H", {}, -1},
    {"HFV2-DISSOCIATION", "F", 3171, 9.86f, 3.0f, "H"},
    {"HFV2-IONIZATION", "HF^", 3172, 15.16f, 5.0f, {}, {}, 1, 15.0f, 15.16f},
};
constexpr XsRow kHcl[6] = {
    {"HCL-MOMENTUM TRANSFER", "HCL", 1119, 0.0f, 0.0f},
    {"HCL-DIS ATTACHMENT", "CL-", 1120, 0.749f, 0.0f, "H", {}, -1},
    {"HCL-VIBRATIONAL EXCITATION 1", "HCLV1", 1121, 0.357f, 1.5f},
    {"HCL-VIBRATIONAL EXCITATION 2", "HCLV2", 1122, 0.7f, 1.5f},
    {"HCL-ELECTRONIC", "CL", 1123, 2.5f, 3.0f, "H"},
    {"HCL-IONIZATION", "HCL^", 1124, 12.74f, 5.0f, {}, {}, 1, 15.0f, 12.74f},
};
constexpr XsRow kHclv1[5] = {
    {"HCLV1-MOMENTUM TRANSFER", "HCLV1", 1125, 0.0f, 0.0f},
    {"HCLV1-DIS ATTACHMENT", "CL-", 1126, 0.249f, 0.0f, "H", {}, -1},
    {"HCLV1-SUPERELASTIC", "HCL", 1127, -0.357f, 1.5f},
    {"HCLV1-ELECTRONIC", "CL", 1128, 2.5f, 3.0f, "H"},
    {"HCLV1-IONIZATION", "HCL^", 1129, 12.74f, 5.0f, {}, {}, 1, 15.0f, 12.74f},
};
constexpr XsRow kHclv2[5] = {
    {"HCLV2-MOMENTUM TRANSFER", "HCLV2", 1130, 0.0f, 0.0f},
    {"HCLV2-DIS ATTACHMENT", "CL-", 1131, 0.025f, 0.0f, "H", {}, -1},
    {"HCLV2-SUPERELASTIC", "HCL", 1132, -0.7f, 1.5f},
    {"HCLV2-ELECTRONIC", "CL", 1133, 2.5f, 3.0f, "H"},
    {"HCLV2-IONIZATION", "HCL^", 1134, 12.74f, 5.0f, {}, {}, 1, 15.0f, 12.74f},
};
// The recombination row leaves XNSCAT as on the elastic row.
constexpr XsRow kHclp[2] = {
    {"HCL+ -ELASTIC", "HCL^", 1135, 0.0f, 0.0f},
    {"HCL+ -RECOMBINATION", "CL", 1136, 0.001f, 0.0f, "H", {}, -1},
};
constexpr XsRow kClm[2] = {
    {"CL- -ELASTIC", "CL-", 787, 0.0f, 0.0f},
    {"CL- DETTACHMENT", "CL", 788, 3.613f, 5.0f, {}, {}, 1, 15.0f, 3.613f},
};

// The levels of HCl: attachment from their own table, de-excitation by
// detailed balance with the HCl excitation row k, electronic excitation and
// ionisation of HCl itself.
float hcl_level(float E, int I, XsDescriptor& d, std::span<const XsRow> rows, std::span<const float> AE,
                std::span<const float> AX, int k) {
  if (!xs_start(I, d, rows)) return 0.0f;
  switch (I) {
    case 1:
      return hf_momentum(E);
    case 2:
      return log_value_table_xs(E, AE, AX, true);
    case 3:
      return superelastic_at(hclxs, k, E - d.THRESH, E, 0.001f);
    case 4:
      return hx_electronic(E);
    default:
      return hx_ionisation(E);
  }
}

}  // namespace

float hfxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kHf)) return 0.0f;
  switch (I) {
    case 1:
      return hf_momentum(E);
    case 2:
      return above(E, d.THRESH, t::HF_EHFV1_E, t::HF_EHFV1_X, 1e-18f, Tail::InvE);
    case 3:
      return above(E, d.THRESH, t::HF_EHFV2_E, t::HF_EHFV2_X, 1e-18f, Tail::InvE);
    case 4:
      return above(E, d.THRESH, t::HF_EHFA_E, t::HF_EHFA_X, 1e-16f, Tail::Power, 10.0f);
    case 5:
      return hx_electronic(std::max(E - 5.2f, 1e-30f));
    default:
      return hx_ionisation(std::max(E - 3.26f, 1e-30f));
  }
}

float hfv1xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kHfv1)) return 0.0f;
  switch (I) {
    case 1:
      return borrowed(hfxs, 1, E);
    case 2:
      return borrowed(hfxs, 2, std::max(E - 0.12f, 0.0f));  // HF's excitation of v = 1, 0.12 eV higher
    case 3:
      return superelastic_at(hfxs, 2, E + 0.36f + 0.0001f, E, 0.001f);
    case 4:
      return above(E, d.THRESH, t::HF_EHFV1A_E, t::HF_EHFV1A_X, 1e-16f, Tail::Power, 10.0f);
    case 5:
      return borrowed(hfxs, 5, std::max(E + 0.36f, 0.0f));
    default:
      return borrowed(hfxs, 6, std::max(E + 0.36f, 0.0f));
  }
}

float hfv2xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kHfv2)) return 0.0f;
  switch (I) {
    case 1:
      return borrowed(hfxs, 1, E);
    case 2:
      return superelastic_at(hfv1xs, 2, E + 0.48f + 0.0001f, E, 0.001f);
    case 3:
      return superelastic_at(hfxs, 3, E + 0.84f + 0.0001f, E, 0.001f);
    case 4:
      return above(E, d.THRESH, t::HF_EHFV2A_E, t::HF_EHFV2A_X, 1e-16f, Tail::Power, 10.0f);
    case 5:
      return borrowed(hfxs, 5, std::max(E + 0.84f, 0.0f));
    default:
      return borrowed(hfxs, 6, std::max(E + 0.84f, 0.0f));
  }
}

float hclxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kHcl)) return 0.0f;
  switch (I) {
    case 1:
      return hf_momentum(E);
    case 2:
      return log_value_table_xs(E, t::HCL_EHCLA_E, t::HCL_EHCLA_X, true);
    case 3:
      return hx_log(E, t::HCL_EHCLV1_E, t::HCL_EHCLV1_X, Tail::Clamp, true);
    case 4:
      return hx_log(E, t::HCL_EHCLV2_E, t::HCL_EHCLV2_X, Tail::Clamp, true);
    case 5:
      return hx_electronic(E);
    default:
      return hx_ionisation(E);
  }
}

float hclv1xs(float E, int I, XsDescriptor& d) {
  return hcl_level(E, I, d, kHclv1, t::HCL_EHCLA_V1_E, t::HCL_EHCLA_V1_X, 3);
}
float hclv2xs(float E, int I, XsDescriptor& d) {
  return hcl_level(E, I, d, kHclv2, t::HCL_EHCLA_V2_E, t::HCL_EHCLA_V2_X, 4);
}

float hclpxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kHclp, molecular_recombination); }

float clmxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kClm)) return 0.0f;
  if (I == 1) return coulomb_momentum_xs(E);
  return xs_table(E, t::CLM_EDET_E, t::CLM_EDET_X, Tail::LnE) * 1e-16f;
}

}  // namespace duvo
