// Argon, lumped model: ground state "AR", the lumped excited states "AR*",
// "AR**", "AR***", the ions "AR^", "AR2^", "ARH^", and the second argon "ARL"
// with "ARL*".
#include <algorithm>
#include <cmath>

#include "common/messages.h"
#include "sigmabank/species.h"
#include "sigmabank/xsec_tables.h"
#include "sigmabank/xsformulas.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

constexpr float kUnitXSION = 8.7915e-17f;  // unit of the argon ionisation table

// ln(E)/E continuation of a table beyond its last point (EN, XN), written out
// in 32-bit reals as (EN / ln EN) * XN * ln E, divided by E.
float lnE_over_E_tail(float EN, float XN, float E) { return (EN / std::log(EN)) * XN * std::log(E) / E; }

// Excitation of the ground state of the lumped model (processes 2 to 4).
float ground_excitation(float E, float THRESH, std::span<const float> EARR, std::span<const float> XARR) {
  if (THRESH > E) return 0.0f;
  const float EN = EARR.back();
  if (E <= EN) return xintrp(E, EARR, XARR);
  return lnE_over_E_tail(EN, XARR.back(), E);
}

// Ionisation of the ground state (process 5), from the table in units of
// 8.7915e-17 cm^2; no threshold test (the table starts with 0 at 16 eV).
float ground_ionisation(float E) {
  const float EN = t::AR_EION_E.back();
  if (E <= EN) return xintrp(E, t::AR_EION_E, t::AR_EION_X) * kUnitXSION;
  return lnE_over_E_tail(EN, t::AR_EION_X.back(), E) * kUnitXSION;
}

// Processes of "AR" and "ARL": equal but for the momentum transfer, the
// texts and the special numbers.
float ground_state(float E, int I, XsDescriptor& d, const ProcessRow (&rows)[5], bool second_argon) {
  if (I < 1 || I > 5) {
    no_process(d);
    return 0.0f;
  }
  const ProcessRow& r = rows[I - 1];
  set_process(d, r.CTIT, r.SPCGIVEA, r.ISPCOL);
  d.THRESH = r.THRESH;
  d.XNSCAT = 2.5f;
  d.ICOLION = 0;
  d.EBAR = 0.0f;
  d.EBION = 0.0f;
  switch (I) {
    case 1:
      d.XNSCAT = 0.0f;
      return second_argon ? xintrp(E, t::ARL_EMOM_E, t::ARL_EMOM_X) : xintrp_log(E, t::AR_EMOM_E, t::AR_EMOM_X);
    case 2:
    case 3: return 0.5f * ground_excitation(E, d.THRESH, t::AR_EEL1_E, t::AR_EEL1_X);
    case 4: return ground_excitation(E, d.THRESH, t::AR_EEL2_E, t::AR_EEL2_X);
    default:
      d.XNSCAT = 3.5f;
      d.ICOLION = 1;
      d.EBAR = 10.0f;
      d.EBION = 16.0f;
      return ground_ionisation(E);
  }
}

// Superelastic process: the lower state's excitation of this state at the
// energy raised by D, times (E + D) / (E + 0.001). The inner call writes only
// into scratch outputs.
float superelastic(SpeciesXsFn lower, int k, float E, float D) {
  XsDescriptor scratch;
  const float EE = E + D;
  return lower(EE, k, scratch) * EE / (E + 0.001f);
}

// Descriptors of process I of a lumped excited state (five processes, all
// with the isotropic-scattering exponent 2.5); false for an unserved I.
bool excited_rows(int I, XsDescriptor& d, const ProcessRow (&rows)[5]) {
  d.XNSCAT = 2.5f;
  d.ICOLION = 0;
  if (I < 1 || I > 5) {
    no_process(d);
    return false;
  }
  const ProcessRow& r = rows[I - 1];
  set_process(d, r.CTIT, r.SPCGIVEA, r.ISPCOL);
  d.THRESH = r.THRESH;
  d.EBAR = 0.0f;
  d.EBION = 0.0f;
  return true;
}

// "AR*", "AR***" and "ARL*": the lumped 4s states.
float lumped_4s(float E, int I, XsDescriptor& d, const ProcessRow (&rows)[5], SpeciesXsFn ground, int ground_process,
                bool upper_of_pair) {
  if (!excited_rows(I, d, rows)) return 0.0f;
  switch (I) {
    case 1: return 5e-15f;
    case 2: return superelastic(ground, ground_process, E, 11.61f);
    case 3:
      if (upper_of_pair) return superelastic(arsxs, 3, E, 0.075f);
      return E > 0.075f ? 1e-15f : 0.0f;
    case 4: {
      float xs = xintrp(E, t::AR_ESS_E, t::AR_ESS_X);
      if (E > 103.7f) {
        const float q = 103.7f / E;
        xs *= (q * q) * (q * q);
      }
      return xs;
    }
    default: {
      d.ICOLION = 1;
      d.EBAR = 12.0f;
      d.EBION = 4.425f;
      float xs = xintrp(E, t::AR_ESION_E, t::AR_ESION_X);
      if (E > 117.5f) xs *= 117.5f / E;
      return xs;
    }
  }
}

// Ion: Coulomb momentum transfer and recombination C / E. The recombination
// is held finite at E = 0 by taking E no lower than 1e-10 eV, the energy of
// the callers' descriptor call.
struct IonRows {
  ProcessRow rows[2];
  float xnscat2;
  float recomb;
  std::string_view second_product;  // empty: one product
};

float ion(float E, int I, XsDescriptor& d, const IonRows& ion) {
  if (I < 1 || I > 2) {
    no_process(d);
    return 0.0f;
  }
  const ProcessRow& r = ion.rows[I - 1];
  set_process(d, r.CTIT, r.SPCGIVEA, r.ISPCOL);
  d.THRESH = r.THRESH;
  d.EBAR = 0.0f;
  d.EBION = 0.0f;
  if (I == 1) {
    d.XNSCAT = 0.0f;
    d.ICOLION = 0;
    return coulomb_momentum_xs(E);
  }
  d.XNSCAT = ion.xnscat2;
  d.ICOLION = -1;
  if (!ion.second_product.empty()) {
    d.PRODUCTS[1] = ion.second_product;
    d.NPROD = 2;
  }
  return inverse_energy_xs(ion.recomb, E);
}

constexpr ProcessRow kArRows[5] = {
    {"AR-ELASTIC", "AR", 1, 0.0f},        {"AR > AR*", "AR*", 2, 11.6f},        {"AR > AR***", "AR***", 2382, 11.6f},
    {"AR > AR**", "AR**", 3, 13.1f},      {"AR-IONIZATION", "AR^", 4, 16.0f},
};
constexpr ProcessRow kArlRows[5] = {
    {"ARL-ELASTIC", "ARL", 2422, 0.0f},     {"ARL > ARL*", "ARL*", 2423, 11.6f},
    {"ARL > ARL***", "ARL***", 2424, 11.6f}, {"ARL > ARL**", "ARL**", 2425, 13.1f},
    {"ARL-IONIZATION", "ARL^", 2426, 16.0f},
};
constexpr ProcessRow kArsRows[5] = {
    {"AR*-ELASTIC", "AR*", 2379, 0.0f},  {"AR* > AR", "AR", 274, -11.6f},  {"AR* > AR***", "AR***", 2384, 0.075f},
    {"AR* > AR**", "AR**", 5, 1.58f},    {"AR* > AR+", "AR^", 6, 4.425f},
};
constexpr ProcessRow kArsssRows[5] = {
    {"AR***-ELASTIC", "AR***", 2381, 0.0f}, {"AR*** > AR", "AR", 2376, -11.6f},
    {"AR*** > AR*", "AR*", 2385, -0.075f},  {"AR*** > AR**", "AR**", 2377, 1.58f},
    {"AR*** > AR+", "AR^", 2378, 4.425f},
};
constexpr ProcessRow kArlsRows[5] = {
    {"ARL*-ELASTIC", "ARL*", 2427, 0.0f},    {"ARL* > ARL", "ARL", 2428, -11.6f},
    {"ARL* > ARL***", "ARL***", 2429, 0.075f}, {"ARL* > ARL**", "ARL**", 2430, 1.58f},
    {"ARL* > ARL+", "ARL^", 2431, 4.425f},
};
constexpr ProcessRow kArssRows[5] = {
    {"AR**-ELASTIC", "AR**", 2380, 0.0f}, {"AR** > AR", "AR", 275, -13.1f},    {"AR** > AR*", "AR*", 277, -1.58f},
    {"AR** > AR***", "AR***", 2383, -1.58f}, {"AR** > AR+", "AR^", 7, 2.9f},
};

constexpr IonRows kArp{{{"AR+ -ELASTIC", "AR^", 8, 0.0f}, {"AR+ -RECOMBINATION", "AR", 9, 0.0001f}}, 2.5f, 7.21e-21f, ""};
constexpr IonRows kAr2p{{{"AR2+ -MOMTIC", "AR2^", 2216, 0.0f}, {"AR2+ -RECOMBINATION", "AR*", 2217, 0.0001f}},
                        0.0f, 3.37e-15f, "AR"};
constexpr IonRows kArhp{{{"ARH+ -ELASTIC", "ARH^", 2218, 0.0f}, {"ARH+ -RECOMBINATION", "AR", 2219, 0.0001f}},
                        2.5f, 7.21e-21f, "H"};

}  // namespace

float arxs(float E, int I, XsDescriptor& d) {
  ++xscalls.arxs_INUMCALL;
  if (xscalls.arxs_INUMCALL == 1) {
    message(Sink::TerminalOnly, {"", " WARNING!!! The cross section set for Ar has been",
                                 " revised effective 1-Sept-2009 to include Ar***.",
                                 " If you DO NOT have Ar*** in your mechanism, for ",
                                 " backwards compatibility include in jex.dat the",
                                 " additional reaction \"e + Ar > Ar* + e\" with ",
                                 " Special Number 2382 (argon's processes and their special",
                                 " numbers: docs/input.md, \"Reaction lines\").", ""});
  }
  return ground_state(E, I, d, kArRows, false);
}

float arlxs(float E, int I, XsDescriptor& d) { return ground_state(E, I, d, kArlRows, true); }

float arsxs(float E, int I, XsDescriptor& d) { return lumped_4s(E, I, d, kArsRows, arxs, 2, false); }
float arsssxs(float E, int I, XsDescriptor& d) { return lumped_4s(E, I, d, kArsssRows, arxs, 3, true); }
float arlsxs(float E, int I, XsDescriptor& d) { return lumped_4s(E, I, d, kArlsRows, arlxs, 2, false); }

float arssxs(float E, int I, XsDescriptor& d) {
  if (!excited_rows(I, d, kArssRows)) return 0.0f;
  switch (I) {
    case 1: return 5e-15f;
    case 2: return superelastic(arxs, 4, E, 13.11f);
    case 3: return superelastic(arsxs, 4, E, 1.581f);
    case 4: return superelastic(arsssxs, 4, E, 1.581f);
    default: {
      d.ICOLION = 1;
      d.EBAR = 12.0f;
      d.EBION = 2.9f;
      if (E <= 2.9f) return 0.0f;
      // Vriens formula with EJ = 2.9 eV, F = 1: 650 F 1e-16 / EJ^2 = 7.728894e-15 cm^2.
      const float u = E / 2.9f;
      const float w = (u - 1.0f) / (u + 1.0f);
      return (7.728894e-15f / u) * (std::sqrt(w) * w) *
             (1.0f + 0.6666667f * (1.0f - std::log(2.7f + std::sqrt(u - 1.0f)) / (2.0f * u)));
    }
  }
}

float arpxs(float E, int I, XsDescriptor& d) { return ion(E, I, d, kArp); }
float ar2pxs(float E, int I, XsDescriptor& d) { return ion(E, I, d, kAr2p); }
float arhpxs(float E, int I, XsDescriptor& d) { return ion(E, I, d, kArhp); }

}  // namespace duvo
