// Difluoromethane "CH2F2": momentum transfer, a triplet and a singlet
// dissociative excitation and five ionisation channels (1e-16 cm^2 tables).
#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

const XsTailedTab kCh2f2Tab[8] = {
    {{t::CH2F2_EMT_E, t::CH2F2_EMT_X}, Tail::Power, 2.0f},
    {{t::CH2F2_EEX1_E, t::CH2F2_EEX1_X}, Tail::Sqrt},
    {{t::CH2F2_EEX2_E, t::CH2F2_EEX2_X}, Tail::Sqrt},
    {{t::CH2F2_EION1_E, t::CH2F2_EION1_X}, Tail::PowerLog, 1.0f},
    {{t::CH2F2_EION2_E, t::CH2F2_EION2_X}, Tail::PowerLog, 1.0f},
    {{t::CH2F2_EION3_E, t::CH2F2_EION3_X}, Tail::PowerLog, 1.0f},
    {{t::CH2F2_EION4_E, t::CH2F2_EION4_X}, Tail::PowerLog, 1.0f},
    {{t::CH2F2_EION5_E, t::CH2F2_EION5_X}, Tail::PowerLog, 1.0f},
};

constexpr XsRow kCh2f2[8] = {
    {"CH2F2-MOMENTUM TRANSFER", "CH2F2", 2341, 0.0f, 0.5f},
    {"CH2F2-TRIPLET", "CF2", 2342, 11.5f, 2.0f, "H2"},
    {"CH2F2-SINGLET", "CHF2", 2343, 11.5f, 2.0f, "H"},
    {"CH2F2 -> CF+", "CF^", 2344, 20.0f, 2.0f, "F", "H2", 1, 12.0f, 20.0f},
    {"CH2F2 -> CHF+", "CHF^", 2345, 22.0f, 2.0f, "F", "H", 1, 12.0f, 22.0f},
    {"CH2F2 -> CH2F+", "CH2F^", 2346, 14.0f, 2.0f, "F", {}, 1, 12.0f, 14.0f},
    {"CH2F2 -> CHF2+", "CHF2^", 2347, 14.0f, 2.0f, "H", {}, 1, 12.0f, 14.0f},
    {"CH2F2 -> CH2F2+", "CH2F2^", 2348, 18.0f, 2.0f, {}, {}, 1, 12.0f, 18.0f},
};

}  // namespace

float ch2f2xs(float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, kCh2f2)) return 0.0f;
  // The excitations start with a finite value on their threshold; the
  // ionisation tables hold zeros up to theirs.
  if ((I == 2 || I == 3) && d.THRESH > E) return 0.0f;
  return 1e-16f * xs_table(E, kCh2f2Tab[I - 1]);
}

}  // namespace duvo
