// Bromine: most rows borrow a chlorine row under bromine titles, products
// and special numbers, at an energy shifted so that the borrowed cross
// section starts at the bromine threshold. "BR" (from "CL"), "BR*" (the 4s
// chlorine ionisation), "BR^" and "BR-" (from "CL^" and "CL-"), and "BR2",
// "BR2V" (from "CL20", with an attachment and an ionisation table of their
// own).
#include <cmath>

#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

constexpr XsRow kBr[10] = {
    {"BR-MOMENTUM TRANSFER", "BR", 1007, 0.0f, 0.0f}, {"BR-EL1 4S", "BR*", 1008, 7.9f, 1.5f},
    {"BR-EL2 4P", "BR*", 1009, 8.3f, 1.5f},           {"BR-EL3 3D", "BR*", 1010, 8.6f, 1.5f},
    {"BR-EL4 5P", "BR*", 1011, 10.6f, 1.5f},          {"BR-EL4 4D", "BR*", 1012, 10.7f, 1.5f},
    {"BR-EL4 5D", "BR*", 1013, 11.4f, 1.5f},          {"BR-NOT USED 1", "BR*", 1014, 0.0f, 0.0f},
    {"BR-NOT USED 2", "BR*", 999, 0.0f, 0.0f},        {"BR-IONIZATION", "BR^", 1015, 11.8f, 2.5f, {}, {}, 1},
};
// Energy added to E for row I of "BR": the chlorine threshold less the
// bromine one.
constexpr float kBrShift[10] = {0.0f, 1.0f, 2.1f, 2.3f, 1.2f, 1.3f, 1.0f, 0.0f, 0.0f, 1.19f};

constexpr XsRow kBrs[1] = {{"BR* > BR^", "BR^", 1035, 0.0f, 0.0f}};
constexpr XsRow kBrp[2] = {{"BR+ -ELASTIC", "BR^", 1036, 0.0f, 0.0f}, {"BR+ -RECOMBINATION", "BR", 1037, 0.0f, 0.0f}};
constexpr XsRow kBrm[2] = {{"BR- -ELASTIC", "BR-", 1038, 0.0f, 0.0f}, {"BR- DETTACHMENT", "BR", 1039, 0.0f, 0.0f}};
constexpr XsRow kClsOld[1] = {{"CL* > CL^", "CL^", 785, 4.09f, 2.5f, {}, {}, 1, 12.0f, 4.09f}};

constexpr XsRow kBr2[9] = {
    {"BR2-MOMENTUM TRANSFER", "BR2", 3213, 0.0f, 0.0f},
    {"BR2-DISS ATTACHMENT", "BR", 3214, 0.0f, 0.0f, "BR-", {}, -1},
    {"BR2-VIB", "BR2V", 3215, 0.04f, 1.5f},
    {"BR2-DISS EXC 1", "BR", 3216, 3.36f, 2.5f, "BR"},
    {"BR2-DISS EXC 2", "BR", 3217, 4.3f, 2.5f, "BR"},
    {"BR2-DISS EXC 3", "BR", 3218, 6.38f, 2.5f, "BR"},
    {"BR2-DISS EXC 4", "BR", 3219, 7.01f, 2.5f, "BR"},
    {"BR2-DISS EXC 5", "BR", 3220, 7.02f, 2.5f, "BR"},
    {"BR2-IONIZATION", "BR2^", 3221, 10.52f, 2.5f, {}, {}, 1},
};
constexpr XsRow kBr2v[9] = {
    {"BR2V-MOMENTUM TRANSFER", "BR2V", 3222, 0.0f, 0.0f},
    {"BR2V-DISS ATTACHMENT", "BR", 3223, 0.0f, 0.0f, "BR-", {}, -1},
    {"BR2V-SUPER ELASTIC", "BR2", 3224, -0.04f, 1.5f},
    {"BR2V-DISS EXC 1", "BR", 3225, 3.32f, 2.5f, "BR"},
    {"BR2V-DISS EXC 2", "BR", 3226, 4.26f, 2.5f, "BR"},
    {"BR2V-DISS EXC 3", "BR", 3227, 6.34f, 2.5f, "BR"},
    {"BR2V-DISS EXC 4", "BR", 3228, 6.97f, 2.5f, "BR"},
    {"BR2V-DISS EXC 5", "BR", 3229, 6.98f, 2.5f, "BR"},
    {"BR2V-IONIZATION", "BR2^", 3230, 10.48f, 2.5f, {}, {}, 1},
};

// A row taken over whole from a chlorine function: its threshold, XNSCAT,
// ICOLION, IUNK, EBAR and EBION, under the bromine title, special number and
// single product.
float pass_through(SpeciesXsFn chlorine, float E, int I, XsDescriptor& d, std::span<const XsRow> rows) {
  if (I < 1 || I > static_cast<int>(rows.size())) {
    no_process(d);
    return 0.0f;
  }
  const float xs = chlorine(E, I, d);
  const XsRow& r = rows[I - 1];
  const int iunk = d.IUNK;
  set_process(d, r.CTIT, r.SPCGIVEA, r.ISPCOL);
  d.IUNK = iunk;
  return xs;
}

}  // namespace

float clsxs_old(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kClsOld)) return 0.0f;
  if (E <= 4.09f) return 0.0f;
  // The ionisation law of the excited chlorine levels with the threshold
  // folded into the constant: 3.885677e-15 = 650e-16 / 4.09^2.
  const float u = E / 4.09f;
  const float w = (u - 1.0f) / (u + 1.0f);
  return 3.885677e-15f / u * (std::sqrt(w) * w) *
         (1.0f + 0.6666667f * (1.0f - std::log(2.7f + std::sqrt(u - 1.0f)) / (2.0f * u)));
}

float brxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kBr)) return 0.0f;
  if (I == 8 || I == 9) return 0.0f;
  return borrowed(clxs, I, E + kBrShift[I - 1]);
}

float brsxs(float E, int I, XsDescriptor& d) { return pass_through(clsxs_old, E, I, d, kBrs); }
float brpxs(float E, int I, XsDescriptor& d) { return pass_through(clpxs, E, I, d, kBrp); }
float brmxs(float E, int I, XsDescriptor& d) { return pass_through(clmxs, E, I, d, kBrm); }

float br2xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kBr2)) return 0.0f;
  switch (I) {
    case 1:
      return borrowed(cl20xs, 1, E);
    case 2:
      // Held below the table; above 9.8 eV as E^-5 ln E.
      return xs_table(E, t::BR2_EDA_E, t::BR2_EDA_X, Tail::PowerLog, 5.0f) * 1e-16f;
    case 3:
      return borrowed(cl20xs, 2, E + 0.03f);  // the v = 0 -> 1 excitation of Cl2
    case 9: {
      // Ionisation: a straight ramp from the threshold to the first table
      // point, the table, then 1/E above 98 eV.
      const float EI = t::BR2_EIZ_E.front();
      if (E < 10.52f) return 0.0f;
      if (E <= EI) return t::BR2_EIZ_X.front() * 1e-16f * (E - 10.52f) / (EI - 10.52f);
      return xs_table(E, t::BR2_EIZ_E, t::BR2_EIZ_X, Tail::InvE) * 1e-16f;
    }
    default:
      return borrowed(cl20xs, I, E);  // rows 4 to 8: the Cl2 dissociations, unshifted
  }
}

float br2vxs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kBr2v)) return 0.0f;
  switch (I) {
    case 1:
    case 2:
      return borrowed(br2xs, I, E);
    case 3:
      return superelastic_at(br2xs, 3, E + 0.0401f, E, 0.001f);
    default:
      return borrowed(br2xs, I, E + 0.04f);
  }
}

}  // namespace duvo
