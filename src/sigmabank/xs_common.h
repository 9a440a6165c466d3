// Helpers shared by the species functions: tables continued beyond their
// last point (power and power-and-log tails of any order), tables stored as
// decimal logarithms, processes borrowed from another species' function, the
// downward (superelastic) processes by detailed balance, Gryzinski
// ionisation rows, the ions' Coulomb and recombination processes, and the
// descriptor of a process row.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string_view>

#include "sigmabank/species.h"
#include "sigmabank/xsformulas.h"

namespace duvo {

// Continuation of a table above its last point (E_N, X_N).
enum class Tail {
  Clamp,   // the last value (what xintrp returns)
  Zero,    // nothing above the last point
  LnE,     // X_N (E_N / ln E_N) (ln E / E), the factor of xstrap
  InvE,    // X_N E_N / E
  Sqrt,    // X_N sqrt(E_N / E)
  Fourth,  // X_N (E_N / E)^4
  Pow15,   // X_N (E_N / E)^1.5, formed as sqrt(r) r
  Cube,    // X_N (E_N / E)^3
  Power,     // X_N (E_N / E)^k, any order k (power_ratio)
  PowerLog,  // X_N (E_N / E)^k ln(E) / ln(E_N), any order k
};

// r^k for r = E_N / E, formed as the cross-section rows form it: k = 1 is r,
// 2 is r r, 1.5 is sqrt(r) r, 0.5 is sqrt(r), 2.5 is sqrt(r) r r, a whole k
// above 2 an integer power; any other order (0.35, ...) a real power.
float power_ratio(float r, float k);

// The continuation factor of `tail` at E above the last table energy EN (1 at
// and below EN); a sum of tables that shares one continuation multiplies the
// summed lookups by it. k is the order of Power and PowerLog.
inline float falloff(Tail tail, float EN, float E, float k = 0.0f) {
  if (E <= EN) return 1.0f;
  const float r = EN / E;
  switch (tail) {
    case Tail::Clamp: return 1.0f;
    case Tail::Zero: return 0.0f;
    case Tail::LnE: return xstrap(EN, E);
    case Tail::InvE: return r;
    case Tail::Sqrt: return std::sqrt(r);
    case Tail::Fourth: return r * r * r * r;
    case Tail::Pow15: return std::sqrt(r) * r;
    case Tail::Cube: return r * r * r;
    case Tail::Power: return power_ratio(r, k);
    case Tail::PowerLog: return power_ratio(r, k) * (std::log(E) / std::log(EN));
  }
  return 1.0f;
}

// Table value at E (in the table's unit): xintrp up to the last point, then
// the continuation. Below the first point xintrp gives the first value.
inline float xs_table(float E, std::span<const float> EARR, std::span<const float> XARR, Tail tail,
                      float k = 0.0f) {
  const float EN = EARR.back();
  if (E <= EN || tail == Tail::Clamp) return xintrp(E, EARR, XARR);
  const float XN = XARR.back();
  if (tail == Tail::LnE) return XN * (EN / std::log(EN)) * (std::log(E) / E);
  return XN * falloff(tail, EN, E, k);
}

// A built-in table: energies (eV) and values (in the table's unit).
struct XsTab {
  std::span<const float> E;
  std::span<const float> X;
};
inline float xs_table(float E, const XsTab& t, Tail tail) { return xs_table(E, t.E, t.X, tail); }
// A table with the continuation of the process that reads it (k: the order
// of a Power or PowerLog continuation).
struct XsTailedTab {
  XsTab tab;
  Tail tail;
  float k = 0.0f;
};
inline float xs_table(float E, const XsTailedTab& t) { return xs_table(E, t.tab.E, t.tab.X, t.tail, t.k); }
inline float xs_lookup(float E, const XsTab& t) { return xintrp(E, t.E, t.X); }
// The same table read by log-log interpolation (xintrp_log) up to its last
// point, then continued.
inline float xs_log_table(float E, const XsTailedTab& t) {
  if (E <= t.tab.E.back() || t.tail == Tail::Clamp) return xintrp_log(E, t.tab.E, t.tab.X);
  return t.tab.X.back() * falloff(t.tail, t.tab.E.back(), E, t.k);
}

// --------------------------------------------------- tables of logarithms

// Cross sections smaller than this are 0 in the rows that cut (a stored
// log10 value of -30 marks "no cross section").
inline constexpr float kLogTableCut = 1e-29f;

// Table of log10(sigma / cm^2) over log10(E / eV): the lookup at
// log10(max(E, floor)), then 10 to that power times `scale`; with `cut`,
// results below 1e-29 cm^2 become 0; above the last energy 10^L(N) the
// continuation `tail` (order k) of the clamped (and cut) value, in the linear
// energy. A positive floor keeps E = 0 finite: the lookup then returns the
// first value.
float log_table_xs(float E, std::span<const float> LOGE, std::span<const float> LOGX, float floor, bool cut,
                   Tail tail, float k = 0.0f, float scale = 1.0f);

// A table of log10(sigma / cm^2) over log10(E / eV) with what the process
// that reads it does: the cut below 1e-29 cm^2, the continuation (order k)
// and a scale; energies are taken no lower than 1e-30 eV.
struct XsLogTab {
  std::span<const float> LE, LX;
  bool cut;
  Tail tail;
  float k = 0.0f;
  float scale = 1.0f;
};
inline float xs_table(float E, const XsLogTab& t) {
  return log_table_xs(E, t.LE, t.LX, 1e-30f, t.cut, t.tail, t.k, t.scale);
}

// Table of log10(sigma / cm^2) over the energy itself: 10 to the lookup at E,
// cut below 1e-29 cm^2 when `cut`; held beyond the table.
float log_value_table_xs(float E, std::span<const float> EARR, std::span<const float> LOGX, bool cut);

// Detailed balance of a downward process: the upward cross section s_up at
// the energy EE after the reverse collision, times EE / (E + g).
inline float detailed_balance(float s_up, float EE, float E, float g = 0.001f) { return s_up * EE / (E + g); }

// Cross section of process k of another species' function at E. The callee
// writes its descriptor into a scratch one, so the caller's outputs keep what
// the caller set.
inline float borrowed(SpeciesXsFn fn, int k, float E) {
  XsDescriptor scratch;
  return fn(E, k, scratch);
}

// Process k of another species' function at E, taking the called row's
// XNSCAT, ICOLION, XLIFE, IUNK, EBAR and EBION into d; d keeps its own TITLE,
// ISPCOL, PRODUCTS, NPROD and THRESH.
float borrowed_outputs(SpeciesXsFn fn, int k, float E, XsDescriptor& d);

// A process taken from the ground state at the energy raised by the
// excitation energy D of the caller, scaled by the square of the ratio of the
// ground-state threshold T0 to the caller's own lower threshold T.
inline float borrowed_scaled(SpeciesXsFn fn, int k, float E, float D, float T0, float T) {
  const float r = T0 / T;
  return borrowed(fn, k, E + D) * (r * r);
}

// Superelastic (de-excitation) process by detailed balance with statistical
// weights 1: the lower state's excitation (process k of `lower`) at the
// raised energy EE, times EE / (E + g). The guard g > 0 keeps it finite at
// E = 0; g = 0 belongs to downward_over_e.
inline float superelastic_at(SpeciesXsFn lower, int k, float EE, float E, float g) {
  return detailed_balance(borrowed(lower, k, EE), EE, E, g);
}
// The same with EE = E + D, D the energy the electron gains.
inline float superelastic(SpeciesXsFn lower, int k, float E, float D, float g) {
  return superelastic_at(lower, k, E + D, E, g);
}

// Downward process by detailed balance: the lower state's excitation
// (process k of `lower`) at EE = E + D, times EE / (E + 0.001), times r. The
// inner call writes only into a scratch descriptor.
inline float downward(SpeciesXsFn lower, int k, float E, float D, float r) {
  if (r == 1.0f) return superelastic(lower, k, E, D, 0.001f);
  const float EE = E + D;
  return borrowed(lower, k, EE) * (EE / (E + 0.001f)) * r;
}

// Downward process whose energy ratio divides by E itself: the lower
// state's excitation at EP = E + gap times EP / E times w. At E = 0 the
// excitation sits on its threshold (0) and the result is 0; E is taken no
// lower than 1e-10 eV so that the ratio stays finite.
inline float downward_over_e(SpeciesXsFn lower, int k, float E, float gap, float w) {
  const float EP = E + gap;
  const float s = borrowed(lower, k, EP);
  if (s == 0.0f) return 0.0f;
  const float r = EP / std::max(E, 1e-10f);
  if (w == 1.0f) return s * r;
  return w * s * r;
}

// One process of a species: title, product, special number, threshold and
// forward-scattering exponent; a second and third product, the change of the
// electron number and the secondary-electron parameters where the process
// has them.
struct XsRow {
  std::string_view CTIT;
  std::string_view SPCGIVEA;
  int ISPCOL;
  float EINEL;
  float XNSCAT;
  std::string_view P2 = {};
  std::string_view P3 = {};
  int ICOLION = 0;
  float EBAR = 0.0f;
  float EBION = 0.0f;
};

// Writes the descriptor of row I (1-based): its products (NPROD counts them),
// ICOLION, EBAR, EBION and the given lifetime; false (and the neutral
// descriptor) for a process number outside the rows. The descriptor depends
// on the row only, never on the energy.
inline bool xs_start(int I, XsDescriptor& d, std::span<const XsRow> rows, float XLIFE = 1e10f) {
  if (I < 1 || I > static_cast<int>(rows.size())) {
    no_process(d);
    return false;
  }
  const XsRow& r = rows[I - 1];
  set_process(d, r.CTIT, r.SPCGIVEA, r.ISPCOL);
  d.THRESH = r.EINEL;
  d.XNSCAT = r.XNSCAT;
  d.ICOLION = r.ICOLION;
  d.EBAR = r.EBAR;
  d.EBION = r.EBION;
  d.XLIFE = XLIFE;
  if (!r.P2.empty()) {
    d.PRODUCTS[1] = r.P2;
    d.NPROD = 2;
  }
  if (!r.P3.empty()) {
    d.PRODUCTS[2] = r.P3;
    d.NPROD = 3;
  }
  return true;
}

// Marks the process as an ionisation with the secondary-electron parameters.
inline void xs_ionising(XsDescriptor& d, float EBAR, float EBION) {
  d.ICOLION = 1;
  d.EBAR = EBAR;
  d.EBION = EBION;
}

// Gryzinski ionisation with NEQUIVALENT equivalent electrons bound by the
// row's threshold; marks the row as an ionisation. 0 at and below threshold.
inline float gryzinski_row(float E, XsDescriptor& d, int NEQUIVALENT, float EBAR, float EBION) {
  xs_ionising(d, EBAR, EBION);
  return gryzinski(E, d.THRESH, NEQUIVALENT);
}

// A species with two processes: momentum transfer from a table in units of
// 1e-16 cm^2 (1/E beyond it) and a Gryzinski ionisation with NEQUIVALENT
// equivalent electrons bound by the second row's threshold.
struct MomentumAndIonisation {
  std::array<XsRow, 2> rows;
  XsTab mt;
  int NEQUIVALENT;
};
inline float momentum_and_ionisation(float E, int I, XsDescriptor& d, const MomentumAndIonisation& s) {
  if (!xs_start(I, d, s.rows)) return 0.0f;
  if (I == 1) return 1e-16f * xs_table(E, s.mt, Tail::InvE);
  return gryzinski(E, d.THRESH, s.NEQUIVALENT);
}

// The recombination of a molecular ion, 5e-15 (0.1/E)^1.15 cm^2, as the
// process `other` of xs_ion.
inline float molecular_recombination(float E, int) { return power_law_xs(5e-15f, 0.1f, 1.15f, E); }

// The `other` of an ion whose only process is the Coulomb momentum transfer.
inline float no_other_process(float, int) { return 0.0f; }

// A positive or negative ion with a Coulomb momentum transfer (process 1,
// coulomb_momentum_xs) and, from process 2 on, the processes `other` computes
// (recombination laws, detachment tables); rows give every descriptor.
inline float xs_ion(float E, int I, XsDescriptor& d, std::span<const XsRow> rows, float (*other)(float E, int I)) {
  if (!xs_start(I, d, rows)) return 0.0f;
  if (I == 1) return coulomb_momentum_xs(E);
  return other(E, I);
}

}  // namespace duvo
