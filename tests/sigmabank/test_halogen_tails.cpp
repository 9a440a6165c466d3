// Every halogen row that continues its table beyond the last point does so
// from the last value: the cross section is continuous at the table end.
#include <gtest/gtest.h>

#include <cmath>
#include <span>

#include "sigmabank/species.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {
namespace {

namespace t = xsec_tables;

struct End {
  const char* name;
  SpeciesXsFn fn;
  int I;
  std::span<const float> E;  // the row's table energies
  bool log;                  // stored as log10 E
  float shift = 0.0f;        // the row evaluates its table at E - shift
};

TEST(HalogenTails, ContinuousAtTheTableEnds) {
  const End ends[] = {
      {"CL", clxs, 2, t::CL_ECL1_E, false},
      {"CL", clxs, 7, t::CL_ECL6_E, false},
      {"CL", clxs, 10, t::CL_ECLI_E, false},
      {"CL32", cl32xs, 1, t::CL32_ECLMT_E, false},
      {"CL32", cl32xs, 11, t::CL32_ECL32_CL12_E, false},
      {"CL12", cl12xs, 1, t::CL12_ECLMT_E, false},
      {"CL2", cl2xs, 1, t::CL2_ECL2MT_E, false},
      {"CL2", cl2xs, 3, t::CL2_ECL2V_E, false},
      {"CL2", cl2xs, 4, t::CL2_ECL2E1_E, false},
      {"CL2", cl2xs, 5, t::CL2_ECL2E2_E, false},
      {"CL2", cl2xs, 6, t::CL2_ECL2E3_E, false},
      {"CL2", cl2xs, 7, t::CL2_ECL2I_E, false},
      {"CCL4", ccl4xs, 1, t::CCL4_ECCL4MT_E, true},
      {"CCL4", ccl4xs, 3, t::CCL4_ECCL4V2_E, true},
      {"CCL4", ccl4xs, 4, t::CCL4_ECCL4V4_E, true},
      {"CCL4", ccl4xs, 5, t::CCL4_ECCL4V1_E, true},
      {"CCL4", ccl4xs, 7, t::CCL4_ECCL4E_E, true},
      {"CCL4", ccl4xs, 8, t::CCL4_ECCL4I1_E, false},
      {"CCL4", ccl4xs, 12, t::CCL4_ECCL4I4_E, false},
      {"CCL4", ccl4xs, 15, t::CCL4_ECCL4I8_E, false},
      {"CL20", cl20xs, 1, t::CL20_ECL20MT_E, false},
      {"CL20", cl20xs, 4, t::CL20_ECL20DIS1_E, false},
      {"CL20", cl20xs, 8, t::CL20_ECL20DIS5_E, false},
      {"CL20", cl20xs, 9, t::CL20_ECL20E1_E, false},
      {"CL20", cl20xs, 10, t::CL20_ECL20E2_E, false},
      {"CL20", cl20xs, 11, t::CL20_ECL20IP_E, false},
      {"CL20", cl20xs, 12, t::CL20_ECL20I1_E, false},
      {"CL20", cl20xs, 15, t::CL20_ECL20DI2_E, false},
      {"CL32-", cl32mxs, 2, t::CLM_EDET_E, false},
      {"CL32-", cl32mxs, 3, t::CLM_EDET_E, false, -0.11f},
      {"CL-", clmxs, 2, t::CLM_EDET_E, false},
      {"HF", hfxs, 1, t::HF_EHFMT_E, true},
      {"HF", hfxs, 2, t::HF_EHFV1_E, false},
      {"HF", hfxs, 3, t::HF_EHFV2_E, false},
      {"HF", hfxs, 4, t::HF_EHFA_E, false},
      {"HF", hfxs, 5, t::HF_EHFE_E, true, -5.2f},
      {"HF", hfxs, 6, t::HF_EHFI_E, true, -3.26f},
      {"HFV1", hfv1xs, 4, t::HF_EHFV1A_E, false},
      {"HFV2", hfv2xs, 4, t::HF_EHFV2A_E, false},
      {"HCL", hclxs, 5, t::HF_EHFE_E, true},
      {"HCL", hclxs, 6, t::HF_EHFI_E, true},
      {"BR2", br2xs, 2, t::BR2_EDA_E, false},
      {"BR2", br2xs, 9, t::BR2_EIZ_E, false},
      {"HBR", hbrxs, 1, t::HBR_EHBRMT_E, true},
      {"HBR", hbrxs, 9, t::HF_EHFI_E, true},
      {"HBRA", hbraxs, 1, std::span<const float>(t::HBRA_EMT_E).first(72), false},
      {"HBRA", hbraxs, 2, t::HBRA_EDA_E, false},
      {"HBRA", hbraxs, 3, t::HBRA_EVIB1_E, false},
      {"HBRA", hbraxs, 5, t::HBRA_EVIB3_E, false},
      {"HBRA", hbraxs, 6, t::HBRA_EEXC1_E, false},
      {"HBRA", hbraxs, 10, t::HBRA_EIZ_E, false},
      {"HBRAV1", hbrav1xs, 2, t::HBRA_EDAV1_E, false},
      {"HBRAV1", hbrav1xs, 4, t::HBRA_EV13_E, false},
      {"HBRAV2", hbrav2xs, 2, t::HBRA_EDAV2_E, false},
      {"HBRAV2", hbrav2xs, 3, t::HBRA_EV23_E, false},
  };
  for (const auto& c : ends) {
    const float EN = (c.log ? std::pow(10.0f, c.E.back()) : c.E.back()) - c.shift;
    XsDescriptor d;
    const float at = c.fn(EN, c.I, d);
    const float above = c.fn(EN * 1.00001f, c.I, d);
    const float far = c.fn(EN * 1.5f, c.I, d);
    EXPECT_GT(at, 0.0f) << c.name << " " << c.I;
    EXPECT_NEAR(above, at, 2e-4f * at) << c.name << " " << c.I << " at " << EN;
    EXPECT_LT(far, at) << c.name << " " << c.I;  // and it falls beyond
  }
}

}  // namespace
}  // namespace duvo
