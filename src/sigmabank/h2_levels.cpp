// The H2 levels of the vibrational ladder ("H2V0" to "H2V14") and its ground
// state atom ("H1"). H2(v=0) has tables for every process; the excited levels
// keep their own tables for ionisation, the dissociations through the triplet
// and ionic states and dissociative attachment, and borrow the rest from
// H2(v=0) and the lower levels.
#include <string>

#include "sigmabank/ladder.h"

namespace duvo {

namespace {

std::string title(int v, std::string_view what) { return "H2(" + std::to_string(v) + ") " + std::string(what); }
std::string level_name(int w) { return "H2V" + std::to_string(w); }
XsTab tab(int v, std::string_view tag) { return ladder_table(level_name(v) + "_" + std::string(tag)); }

// Thresholds (eV) by level (H2(v=0) first); 0 where the level has no such
// process.
struct H2Thresholds {
  float vib[5];      // v -> v+1 ... v+5
  float singlet[6];  // B, C, EF, B', D, B''
  float ion, a, e, c, b, sg, su, hn2, hn3, hm;
};
constexpr H2Thresholds kThr[15] = {
    {{0.51f, 1.0f, 1.45f, 1.88f, 2.27f}, {11.9f, 12.6f, 13.1f, 14.8f, 14.9f, 15.5f},
     15.4f, 12.0f, 13.0f, 11.8f, 4.57f, 18.1f, 18.1f, 14.7f, 16.6f, 3.72f},
    {{0.484f, 0.938f, 1.36f, 1.75f, 2.27f}, {11.4f, 12.1f, 12.6f, 14.3f, 14.4f, 15.0f},
     14.9f, 12.0f, 12.6f, 11.0f, 4.06f, 17.5f, 17.5f, 14.2f, 16.1f, 3.2f},
    {{0.454f, 0.877f, 1.27f, 1.75f, 2.27f}, {10.9f, 11.6f, 12.1f, 13.8f, 14.0f, 14.5f},
     14.4f, 11.0f, 12.0f, 10.8f, 3.57f, 17.0f, 17.0f, 13.7f, 15.6f, 2.72f},
    {{0.424f, 0.817f, 1.27f, 1.75f, 2.27f}, {10.4f, 11.1f, 11.6f, 13.3f, 13.5f, 14.0f},
     13.9f, 11.0f, 11.7f, 10.3f, 3.12f, 16.6f, 16.6f, 13.2f, 15.1f, 2.26f},
    {{0.393f, 0.817f, 1.27f, 1.75f, 2.27f}, {10.0f, 10.7f, 11.2f, 12.9f, 13.1f, 13.6f},
     14.0f, 9.99f, 11.0f, 9.79f, 2.69f, 16.2f, 16.2f, 12.8f, 14.7f, 1.83f},
    {{0.393f, 0.817f, 1.27f, 1.75f, 2.27f}, {9.63f, 10.3f, 10.8f, 12.5f, 12.7f, 13.2f},
     14.0f, 9.99f, 10.9f, 9.48f, 2.3f, 15.8f, 15.8f, 12.4f, 14.3f, 1.43f},
    {{0.393f, 0.817f, 1.27f, 1.75f, 2.27f}, {9.27f, 9.97f, 10.5f, 12.2f, 12.3f, 12.9f},
     13.0f, 9.99f, 10.5f, 9.0f, 1.93f, 15.4f, 15.4f, 12.1f, 13.9f, 1.05f},
    {{0.393f, 0.817f, 1.27f, 1.75f, 2.27f}, {8.94f, 9.64f, 10.1f, 11.8f, 12.0f, 12.5f},
     13.0f, 9.0f, 10.2f, 8.79f, 1.6f, 15.1f, 15.1f, 11.7f, 13.6f, 0.712f},
    {{0.393f, 0.817f, 1.27f, 1.75f, 2.27f}, {8.63f, 9.33f, 9.83f, 11.5f, 11.7f, 12.2f},
     13.0f, 9.0f, 9.85f, 8.48f, 1.29f, 14.8f, 14.8f, 11.4f, 13.3f, 0.392f},
    {{0.393f, 0.817f, 1.27f, 1.75f, 2.27f}, {8.36f, 9.06f, 9.56f, 11.3f, 11.4f, 12.0f},
     12.0f, 8.99f, 9.58f, 8.21f, 1.02f, 14.5f, 14.5f, 11.2f, 13.0f, 0.112f},
    {{0.393f, 0.817f, 1.27f, 1.75f}, {8.12f, 8.82f, 9.32f, 11.0f, 11.2f, 11.7f},
     12.0f, 8.0f, 9.34f, 7.97f, 0.0f, 14.2f, 14.2f, 10.9f, 12.8f, 0.004f},
    {{0.393f, 0.817f, 1.27f}, {7.91f, 8.61f, 9.11f, 10.8f, 11.0f, 11.5f},
     12.0f, 8.0f, 0.0f, 0.0f, 0.0f, 14.0f, 14.0f, 10.7f, 12.6f, 0.004f},
    {{0.393f, 0.817f}, {7.73f, 8.43f, 8.93f, 10.6f, 10.8f, 11.3f},
     12.0f, 8.0f, 0.0f, 0.0f, 0.0f, 13.8f, 13.8f, 10.5f, 12.4f, 0.004f},
    {{0.393f}, {7.57f, 8.27f, 8.77f, 10.5f, 10.6f, 11.2f},
     11.0f, 8.0f, 0.0f, 0.0f, 0.0f, 13.7f, 13.7f, 10.4f, 12.2f, 0.004f},
    {{}, {7.45f, 8.15f, 8.65f, 10.4f, 10.5f, 11.1f},
     11.0f, 8.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 10.3f, 12.1f, 0.004f},
};

// -------------------------------------------------------------- H2(v=0)
// Radiative cascade after excitation of B (C): the share that ends in X(w).
constexpr float kCascadeB[15] = {0.083f, 0.048f, 0.039f, 0.036f, 0.034f, 0.034f, 0.035f, 0.035f,
                                 0.036f, 0.038f, 0.040f, 0.044f, 0.023f, 0.043f, 0.025f};
constexpr float kCascadeC[15] = {0.16f,  0.10f,  0.096f, 0.097f, 0.10f,  0.096f, 0.085f, 0.071f,
                                 0.056f, 0.042f, 0.030f, 0.021f, 0.011f, 0.0092f, 0.0048f};

LadderLevel build_v0() {
  LadderLevel L;
  const int base = ladder_base("H2V0");
  int I = 0;
  auto next = [&] { return base + ++I; };
  L.add("H2-momtransf", "H2V0", {}, next(), 0.0f, 0, own(tab(0, "MT1"), Tail::Fourth));
  const H2Thresholds& T = kThr[0];
  constexpr Tail vib_tail[5] = {Tail::Zero, Tail::Zero, Tail::Zero, Tail::Clamp, Tail::Clamp};
  for (int k = 1; k <= 5; ++k) {
    L.add(title(0, "> H2(" + std::to_string(k) + ")"), level_name(k), {}, next(), T.vib[k - 1], 0,
          own(tab(0, "V" + std::to_string(k)), vib_tail[k - 1]));
  }
  // B and C keep only what the cascade rows below do not carry.
  L.add(title(0, "> H2*(B1S)"), "H2B1S", {}, next(), T.singlet[0], 0, own_power(tab(0, "EL1"), 2.0f, 0.407f));
  L.add(title(0, "> H2*(C1P)"), "H2C", {}, next(), T.singlet[1], 0, own_power(tab(0, "EL2"), 2.0f, 1.0f - 0.979f));
  L.add(title(0, "> H2*(EF1S)"), "H2E", {}, next(), T.singlet[2], 0, own_power(tab(0, "EL3"), 2.0f));
  L.add(title(0, "> H2*(B 1S)"), "H2B", {}, next(), T.singlet[3], 0, own_power(tab(0, "EL4"), 2.0f));
  L.add(title(0, "> H2*(D 1P)"), "H2D", {}, next(), T.singlet[4], 0, own_power(tab(0, "EL5"), 2.0f));
  L.add(title(0, "> H2*(Bpp1S)"), "H2B1SS", {}, next(), T.singlet[5], 0, own_power(tab(0, "EL6"), 2.0f));
  L.add_ionising(title(0, "> H2+X2S"), "H2^", next(), T.ion, 8.3f, own(tab(0, "IN1"), Tail::InvE));
  L.add(title(0, "> H2*a3S"), "H1", "H", next(), T.a, 0, own_power(tab(0, "DS1"), 10.0f));
  L.add(title(0, "> H2*e3S"), "H1", "H", next(), T.e, 0, own(tab(0, "DS2"), Tail::Zero));
  L.add(title(0, "> H2*c3P"), "H1", "H", next(), T.c, 0, own(tab(0, "DS3"), Tail::Zero));
  L.add(title(0, "> H2*b3S"), "H1", "H", next(), T.b, 0, own_power(tab(0, "DS4"), 10.0f, 0.15f));
  L.add(title(0, "> H2*X2Sg+"), "H1", "H^", next(), T.sg, 1, own(tab(0, "DS5"), Tail::Sqrt));
  // (the X2Sigma_u+ table is stored 1e4 times smaller than cm^2)
  L.add(title(0, "> H2*X2Su+"), "H1", "H^", next(), T.su, 1, own(tab(0, "DS6"), Tail::InvE, 1.0e4f));
  L.add(title(0, "> H + Hn2"), "H1", "Hn2", next(), T.hn2, 0, own(tab(0, "DS7"), Tail::Sqrt));
  L.add(title(0, "> H + Hn3"), "H1", "Hn3", next(), T.hn3, 0, own_power(tab(0, "DS8"), 2.0f));
  L.add(title(0, "> H + H-"), "H1", "H-", next(), T.hm, -1, own(tab(0, "DA1"), Tail::Zero));
  for (int w = 0; w <= 14; ++w) {
    L.add(title(0, ">B> H2(" + std::to_string(w) + ")"), level_name(w), {}, next(), w == 14 ? 12.6f : 11.9f, 0,
          own(tab(0, "EL1"), Tail::Clamp, kCascadeB[w]));
  }
  for (int w = 0; w <= 14; ++w) {
    L.add(title(0, ">C> H2(" + std::to_string(w) + ")"), level_name(w), {}, next(), 12.6f, 0,
          own(tab(0, "EL2"), Tail::Clamp, kCascadeC[w]));
  }
  return L;
}

// Vibrational excitation v -> v+k: up to level 5 a multiple of H2(v=0)'s
// excitation by k at an energy raised by 0.0302851 eV a quantum (v k); above
// level 5 the step of the same size that ends on level 5.
LadderHow vib_excitation(int v, int k) {
  if (v + k > 5) return borrow(h2_level_fn(5 - k), k + 1);
  static constexpr float factor[5][6] = {{}, {0, 2.0f, 2.5f, 4.0f, 5.0f}, {0, 2.5f, 4.5f, 9.0f}, {0, 3.0f, 6.0f},
                                         {0, 3.2f}};
  static constexpr float shift[7] = {0.0f, 0.0302851f, 0.0605701f, 0.0908551f, 0.12114f, 0.0f, 0.18171f};
  return borrow(h2v0xs, k + 1, shift[v * k], factor[v][k]);
}

LadderLevel build_level(int v) {
  LadderLevel L;
  const H2Thresholds& T = kThr[v];
  const float Ev = kH2LevelEnergy[v];
  // H2(9) and H2(10) report their own process-class codes.
  LadderCodes c{v == 9 || v == 10, ladder_base(level_name(v))};
  const bool tails = v <= 3;  // the lowest levels continue their own tables above the last point
  L.add("H2-momtransf", level_name(v), {}, c.next(850), 0.0f, 0, borrow(h2v0xs, 1));
  for (int k = 1; k <= 5 && v + k <= 14; ++k) {
    L.add(title(v, "> H2(" + std::to_string(v + k) + ")"), level_name(v + k), {}, c.next(851 + 10 * k + v),
          T.vib[k - 1], 0, vib_excitation(v, k));
  }
  // From level 10 up the titles of EF, B', D and B'' lose their closing parenthesis.
  const char* close = v >= 10 ? "" : ")";
  const std::string singlets[6] = {"> H2*(B1S)", "> H2*(C1P)", std::string("> H2*(EF1S") + close,
                                   std::string("> H2*(B 1S") + close, std::string("> H2*(D 1P") + close,
                                   std::string("> H2*(Bpp1S") + close};
  constexpr std::string_view singlet_products[6] = {"H2B1S", "H2C", "H2E", "H2B", "H2D", "H2B1SS"};
  for (int s = 0; s < 6; ++s) {
    L.add(title(v, singlets[s]), singlet_products[s], {}, c.next(911 + 6 * v + s), T.singlet[s], 0,
          borrow(h2v0xs, 7 + s, Ev));
  }
  L.add_ionising(title(v, "> H2^X2S"), "H2^", c.next(1001 + v), T.ion, 8.3f,
                 own(tab(v, "IN1"), tails ? Tail::InvE : Tail::Clamp));
  L.add(title(v, "> H2*a3S"), "H1", "H", c.next(1016 + v), T.a, 0,
        tails ? own_power(tab(v, "DS1"), 10.0f) : own(tab(v, "DS1")));
  if (v <= 10) {
    L.add(title(v, "> H2*e3S"), "H1", "H", c.next(1031 + v), T.e, 0,
          own(tab(v, "DS2"), tails ? Tail::Zero : Tail::Clamp));
    L.add(title(v, "> H2*c3P"), "H1", "H", c.next(1042 + v), T.c, 0,
          own(tab(v, "DS3"), tails ? Tail::Zero : Tail::Clamp));
  }
  if (v <= 9) {
    // Level 3's table ends at 39 eV: nothing above it.
    const XsTab b = tab(v, "DS4");
    L.add(title(v, "> H2*b3S"), "H1", "H", c.next(1053 + v), T.b, 0,
          v == 3 ? own(b, Tail::Zero, 0.15f) : tails ? own_power(b, 10.0f, 0.15f) : own(b, Tail::Clamp, 0.15f));
  }
  if (v <= 13) {
    // X2Sigma_g+ and X2Sigma_u+ sit under other tags as the level's list shortens.
    const char* sg = v <= 9 ? "DS5" : v == 10 ? "DS4" : "DS2";
    const char* su = v <= 9 ? "DS6" : v == 10 ? "DS5" : "DS3";
    L.add(title(v, "> H2*X2Sg+"), "H1", "H^", c.next(1063 + v), T.sg, 1,
          own(tab(v, sg), tails ? Tail::Sqrt : Tail::Clamp));
    LadderHow su_how;
    if (v <= 3) {
      // H2(v=0)'s X2Sigma_u+ at the energy raised by the threshold step
      static constexpr float step[4] = {0.0f, 0.51f, 1.0f, 1.45f};
      su_how = borrow(h2v0xs, 19, step[v]);
      su_how.floor0 = true;
    } else {
      su_how = own(tab(v, su));
    }
    L.add(title(v, "> H2*X2Su+"), "H1", "H^", c.next(1077 + v), T.su, 1, su_how);
  }
  L.add(title(v, "> H + Hn2"), "H1", "Hn2", c.next(1091 + 2 * v), T.hn2, 0, borrow(h2v0xs, 20, Ev));
  L.add(title(v, "> H + Hn3"), "H1", "Hn3", c.next(1092 + 2 * v), T.hn3, 0, borrow(h2v0xs, 21, Ev));
  L.add(title(v, "> H + H-"), "H1", "H-", c.next(1121 + v), T.hm, -1,
        own(tab(v, "DA1"), tails ? Tail::Zero : Tail::Clamp));
  // De-excitations of the levels 1 to 3 to every lower level, the next lower
  // first: detailed balance with the excitation w -> v of level w.
  for (int w = v - 1; v <= 3 && w >= 0; --w) {
    const float gain = kThr[w].vib[v - w - 1];
    L.add_down(title(v, "> H2(" + std::to_string(w) + ")"), level_name(w), c.next(0), -gain,
               down(h2_level_fn(w), v - w + 1, gain));
  }
  return L;
}

LadderLevel build_h1() {
  LadderLevel L;
  const int base = ladder_base("H1");
  L.add("H-momtransf", "H1", {}, base + 1, 0.0f, 0, own(ladder_table("H1_MT1")));
  L.add("H(1s) > H(n=3)", "HN3", {}, base + 2, 12.0f, 0, own(ladder_table("H1_EL1")));
  L.add("H(1s) > H(n=2)", "HN2", {}, base + 3, 10.2f, 0, own(ladder_table("H1_EL2")));
  L.add_ionising("H > H^", "H^", base + 4, 13.6f, 12.0f, own(ladder_table("H1_IN1")));
  return L;
}

template <int V>
float h2_level(float E, int I, XsDescriptor& d) {
  static const LadderLevel L = V == 0 ? build_v0() : build_level(V);
  return ladder_xs(L, E, I, d);
}

}  // namespace

float h2v0xs(float E, int I, XsDescriptor& d) { return h2_level<0>(E, I, d); }
float h2v1xs(float E, int I, XsDescriptor& d) { return h2_level<1>(E, I, d); }
float h2v2xs(float E, int I, XsDescriptor& d) { return h2_level<2>(E, I, d); }
float h2v3xs(float E, int I, XsDescriptor& d) { return h2_level<3>(E, I, d); }
float h2v4xs(float E, int I, XsDescriptor& d) { return h2_level<4>(E, I, d); }
float h2v5xs(float E, int I, XsDescriptor& d) { return h2_level<5>(E, I, d); }
float h2v6xs(float E, int I, XsDescriptor& d) { return h2_level<6>(E, I, d); }
float h2v7xs(float E, int I, XsDescriptor& d) { return h2_level<7>(E, I, d); }
float h2v8xs(float E, int I, XsDescriptor& d) { return h2_level<8>(E, I, d); }
float h2v9xs(float E, int I, XsDescriptor& d) { return h2_level<9>(E, I, d); }
float h2v10xs(float E, int I, XsDescriptor& d) { return h2_level<10>(E, I, d); }
float h2v11xs(float E, int I, XsDescriptor& d) { return h2_level<11>(E, I, d); }
float h2v12xs(float E, int I, XsDescriptor& d) { return h2_level<12>(E, I, d); }
float h2v13xs(float E, int I, XsDescriptor& d) { return h2_level<13>(E, I, d); }
float h2v14xs(float E, int I, XsDescriptor& d) { return h2_level<14>(E, I, d); }

float h1xs(float E, int I, XsDescriptor& d) {
  static const LadderLevel L = build_h1();
  return ladder_xs(L, E, I, d);
}

}  // namespace duvo
