// Positive ions of the nitrogen, nitrogen-oxide and ammonia chemistries:
// Coulomb momentum transfer (process 1) and recombination (process 2).
#include <cmath>

#include "sigmabank/xs_common.h"
#include "sigmabank_state.h"

namespace duvo {

namespace {

float rec_np(float E, int) { return inverse_energy_xs(7.2e-21f, E); }
float rec_n2p(float E, int) { return power_law_xs(5e-15f, 0.1f, 1.15f, E); }
float rec_n3p(float E, int) { return power_law_xs(3.9e-14f, 0.1f, 1.15f, E); }
float rec_nop(float E, int) { return power_law_xs(2.5e-15f, 0.1f, 1.0f, E); }
// Grows with the electron temperature; none without electrons (Te <= 0).
float rec_n2op(float E, int) {
  const float Te = workdeb.TEDEB;
  if (!(Te > 0.0f)) return 0.0f;
  return inverse_energy_xs(9e-16f * std::pow(Te, 0.11f), E);
}
// Two laws meeting (not continuously) at a break energy.
float rec_nhp(float E, int) {
  return E <= 0.05f ? power_law_xs(1.5e-14f, 0.04f, 1.0f, E) : power_law_xs(4.5e-15f, 0.1f, 1.35f, E);
}
float rec_nh3p(float E, int) {
  return E <= 0.09f ? power_law_xs(1.55e-14f, 0.07f, 1.0f, E) : power_law_xs(3.25e-15f, 0.2f, 1.0f, E);
}
float rec_nh4p(float E, int) {
  return E <= 0.5f ? power_law_xs(5.4e-15f, 0.1f, 1.4f, E) : power_law_xs(2.5e-16f, 0.5f, 3.43f, E);
}

constexpr XsRow kNp[2] = {{"N+ -ELASTIC", "N^", 2201, 0.0f, 0.0f}, {"N+ -RECOMBINATION", "N", 2202, 1.0e-4f, 0.0f, {}, {}, -1}};
constexpr XsRow kN2p[2] = {{"N2+ -ELASTIC", "N2^", 2205, 0.0f, 0.0f},
                           {"N2+ -RECOMBINATION", "N", 2206, 0.001f, 0.0f, "N", {}, -1}};
constexpr XsRow kN3p[2] = {{"N3+ -ELASTIC", "N3^", 2256, 0.0f, 0.0f},
                           {"N3+ -RECOMBINATION", "N2", 2257, 0.001f, 0.0f, "N", {}, -1}};
constexpr XsRow kN4p[2] = {{"N4+ -ELASTIC", "N4^", 2252, 0.0f, 0.0f},
                           {"N4+ -RECOMBINATION", "N2", 2253, 0.001f, 0.0f, "N2", {}, -1}};
constexpr XsRow kNOp[2] = {{"NO+ -ELASTIC", "NO^", 2339, 0.0f, 0.0f},
                           {"NO+ -RECOMBINATION", "N", 2340, 0.001f, 0.0f, "O", {}, -1}};
constexpr XsRow kN2Op[2] = {{"N2O+ -MOMENTUM TRANSFER", "N2O^", 2242, 0.0f, 0.0f},
                            {"N2O+ DISS RECOMBINATION", "O", 2243, 0.001f, 0.0f, "N2", {}, -1}};
constexpr XsRow kNHp[2] = {{"NH+ -MOMENTUM TRANSFER", "NH^", 2296, 0.0f, 0.0f},
                           {"NH+ DISS RECOMBINATION", "N", 2297, 0.001f, 0.0f, "H", {}, -1}};
constexpr XsRow kNH2p[2] = {{"NH2+ -MOMENTUM TRANSFER", "NH2^", 2250, 0.0f, 0.0f},
                            {"NH2+ DISS RECOMBINATION", "NH", 2251, 0.001f, 0.0f, "H", {}, -1}};
constexpr XsRow kNH3p[2] = {{"NH3+ -MOMENTUM TRANSFER", "NH3^", 2248, 0.0f, 0.0f},
                            {"NH3+ DIS RECOMBINATION", "NH2", 2249, 0.001f, 0.0f, "H", {}, -1}};
constexpr XsRow kNH4p[2] = {{"NH4+ -MOMENTUM TRANSFER", "NH4^", 2254, 0.0f, 0.0f},
                            {"NH4+ DISS RECOMBINATION", "NH3", 2255, 0.001f, 0.0f, "H", {}, -1}};

}  // namespace

float xnpxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kNp, rec_np); }
float xn2pxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kN2p, rec_n2p); }
float xn3pxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kN3p, rec_n3p); }
float xn4pxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kN4p, rec_n3p); }
float xnopxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kNOp, rec_nop); }
float xn2opxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kN2Op, rec_n2op); }
float xnhpxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kNHp, rec_nhp); }
float xnh2pxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kNH2p, rec_nhp); }
float xnh3pxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kNH3p, rec_nh3p); }
float xnh4pxs(float E, int I, XsDescriptor& d) { return xs_ion(E, I, d, kNH4p, rec_nh4p); }

}  // namespace duvo
