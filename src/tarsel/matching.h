// The matching network between the generator and the antenna coil: its
// element impedances for a series capacitor Cs and a parallel capacitor Cp,
// the input impedance it presents, and the choice of the two capacitors that
// match the load to the generator.
//
// Layouts (RL the loss resistance, L the branch inductance):
//   1: RL + [-j/(w Cp)] || [Zload + j(w L - 1/(w Cs))]
//   2: RL - j/(w Cs) + [Zload || j(w L - 1/(w Cp))]
//   3: RL - j/(w Cs) + [j Xc || (Zload + j(w L - 1/(w Cp)))], Xc = w Lc - 1/(w Cc)
#pragma once

#include <complex>

namespace duvo {

// Element 0 of the coil ladder: `shunt` and `series` are the ladder's ZCC(0)
// and ZLC(0) (layouts 1 and 2); layout 3 uses `shunt` (j Xc), `branch_a`
// (ZLCA0, with Cp) and `branch_b` (ZLCB0, the series Cs).
struct MatchNetwork {
  std::complex<float> shunt{}, series{}, branch_a{}, branch_b{};
};

struct MatchOptions {
  int layout = 1;         // IMATCH_TYPE
  float rg = 50.0f;       // generator resistance ZGEN0 (ohm)
  float rl = 0.0f;        // loss resistance RLOSS (ohm)
  float l = 1.0e-15f;     // branch inductance XLINS (H)
  float lc = 1.0e-25f;    // fixed branch of layout 3: XLCONST (H)
  float cc = 1.0e-25f;    //   and CCONST (F)
  float cins = 1.0e-6f;   // option series capacitor (F)
  float cinp = 1.0e-15f;  // option parallel capacitor (F)
};

// Element 0 for the capacitors cs, cp at angular frequency w.
MatchNetwork matching_elements(const MatchOptions& o, double w, float cs, float cp);
// Input impedance of the network (with RL) in front of the load.
std::complex<float> network_input(const MatchOptions& o, const MatchNetwork& n, std::complex<float> load);
// Power reflection coefficient |(z - rg)/(z + rg)|^2, limited to [0, 1].
float power_reflection(std::complex<float> z, float rg);

struct MatchResult {
  float cs = 0.0f, cp = 0.0f;  // capacitors in use (F)
  MatchNetwork net{};
  std::complex<float> ztot{};  // input impedance with RL
  float reflcoef = 0.0f;       // |Gamma|^2
};
// Capacitors that match `load` at w: the closed form of the layout, or, when
// it gives no positive pair or a reflection above 0.3, a scan of one
// capacitor with the other solved for zero input reactance.
MatchResult match_capacitors(const MatchOptions& o, double w, std::complex<float> load);

}  // namespace duvo
