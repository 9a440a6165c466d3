// The D2 levels of the vibrational ladder ("D2V0" to "D2V20") and the
// deuterium atom ("D"). A D2 level keeps its own tables for the B and C
// excitations, ionisation, the b3Sigma and ionic dissociations, the
// dissociations into D + D(n=2), D + D(n=3) and D + D-; it borrows its
// momentum transfer and the EF, B', D and B'' excitations from H2(v=0), the
// a, e and c triplet dissociations (levels 0 to 14) from the H2 level of the
// same v, and the vibrational excitations it has no table for from a
// neighbouring D2 level.
#include <algorithm>
#include <string>

#include "sigmabank/ladder.h"

namespace duvo {

namespace {

std::string level_name(int w) { return "D2V" + std::to_string(w); }
std::string title(int v, std::string_view what) { return "D2(" + std::to_string(v) + ") " + std::string(what); }
XsTab tab(int v, std::string_view tag) { return ladder_table(level_name(v) + "_" + std::string(tag)); }

// Level energy e_v (eV), added to E for the borrowed H2(v=0) singlets, and
// the shift d_v subtracted from E for the borrowed H2 triplets (levels 0 to 14).
constexpr float kEv[21] = {0.0f,    0.3713f, 0.727913f, 1.06987f, 1.39716f, 1.7098f, 2.0077f,
                           2.291f,  2.5597f, 2.8136f,   3.0529f,  3.2775f,  3.4875f, 3.6828f,
                           3.8634f, 4.0294f, 4.1807f,   4.3173f,  4.4393f,  4.5465f, 4.6391f};
constexpr float kDv[15] = {0.0f,      0.143121f, 0.270623f, 0.382506f, 0.47877f,  0.559416f, 0.624443f, 0.673852f,
                           0.707641f, 0.725812f, 0.728364f, 0.715297f, 0.686612f, 0.642308f, 0.582385f};

// Thresholds of the vibrational excitations v -> v+k, k = 1, 2, ... (eV) of
// the levels 0 to 8; a borrowed excitation carries the threshold of the
// process it borrows. From level 9 up they are those of level 7 (= level 8).
constexpr float kVibThr[9][18] = {
    {0.3712f, 0.7276f, 1.069f, 1.397f, 1.711f, 2.01f, 2.295f, 2.566f, 2.823f, 3.066f, 3.294f, 3.506f, 3.703f,
     3.883f, 4.045f, 4.189f, 4.043f, 4.119f},
    {0.3564f, 0.6983f, 1.026f, 1.339f, 1.639f, 1.924f, 2.195f, 2.452f, 2.695f, 2.922f, 3.135f, 3.332f, 3.512f,
     3.674f, 3.818f, 3.941f, 4.043f, 4.119f},
    {0.3419f, 0.6695f, 0.983f, 1.282f, 1.568f, 1.839f, 2.096f, 2.338f, 2.566f, 2.779f, 2.975f, 3.155f, 3.318f,
     3.462f, 3.585f, 3.686f, 3.763f, 4.119f},
    {0.3276f, 0.6411f, 0.9404f, 1.226f, 1.497f, 1.754f, 1.997f, 2.224f, 2.437f, 2.633f, 2.813f, 2.976f, 3.12f,
     3.243f, 3.344f, 3.421f, 3.763f},
    {0.3135f, 0.6128f, 0.8982f, 1.169f, 1.426f, 1.669f, 1.897f, 2.109f, 2.306f, 2.486f, 2.648f, 2.792f, 2.915f,
     3.017f, 3.093f, 3.421f},
    {0.2993f, 0.5847f, 0.8559f, 1.113f, 1.355f, 1.583f, 1.796f, 1.992f, 2.172f, 2.335f, 2.479f, 2.602f, 2.703f,
     2.78f, 3.093f},
    {0.2854f, 0.5566f, 0.8136f, 1.056f, 1.284f, 1.496f, 1.693f, 1.873f, 2.036f, 2.179f, 2.303f, 2.404f, 2.48f,
     2.78f},
    {0.2712f, 0.5282f, 0.7707f, 0.9984f, 1.211f, 1.408f, 1.588f, 1.75f, 1.894f, 2.017f, 2.118f, 2.195f, 2.48f},
    {0.2712f, 0.5282f, 0.7707f, 0.9984f, 1.211f, 1.408f, 1.588f, 1.75f, 1.894f, 2.017f, 2.118f, 2.195f},
};

// Thresholds (eV) of the other processes by level: B, C, EF, B', D, B'',
// ionisation, a, e, c (0 where the level has none), b, X2Sg+, X2Su+,
// D + D(n=2), D + D(n=3), D + D-.
constexpr float kThr[21][16] = {
    {12, 13, 13.1f, 14.8f, 14.95f, 15.5f, 16, 12, 13.12f, 11.75f, 4.656f, 18.1f, 18.1f, 14.78f, 16.76f, 3.899f},
    {11, 12, 12.73f, 14.43f, 14.58f, 15.13f, 16, 12, 12.61f, 11.23f, 4.285f, 17.73f, 17.73f, 14.4f, 16.39f, 3.499f},
    {11, 12, 12.37f, 14.07f, 14.22f, 14.77f, 15, 11, 12.12f, 10.75f, 3.93f, 17.37f, 17.37f, 14.05f, 16.03f, 3.099f},
    {11, 12, 12.03f, 13.73f, 13.88f, 14.43f, 15, 11, 11.67f, 10.3f, 3.589f, 17.03f, 17.03f, 13.71f, 15.69f, 2.799f},
    {10, 11, 11.7f, 13.4f, 13.55f, 14.1f, 14, 10, 11.16f, 9.79f, 3.264f, 16.71f, 16.71f, 13.38f, 15.36f, 2.499f},
    {10, 11, 11.39f, 13.09f, 13.24f, 13.79f, 14, 10, 10.85f, 9.48f, 2.955f, 16.4f, 16.4f, 13.07f, 15.05f, 2.099f},
    {10, 11, 11.09f, 12.79f, 12.94f, 13.49f, 14, 10, 10.49f, 9.12f, 2.661f, 16.1f, 16.1f, 12.78f, 14.76f, 1.799f},
    {9, 11, 10.81f, 12.51f, 12.66f, 13.21f, 14, 9, 10.16f, 8.79f, 2.382f, 15.82f, 15.82f, 12.5f, 14.48f, 1.599f},
    {9, 10, 10.54f, 12.24f, 12.39f, 12.94f, 13, 9, 9.85f, 8.48f, 2.118f, 15.56f, 15.56f, 12.24f, 14.22f, 1.299f},
    {9, 10, 10.29f, 11.99f, 12.14f, 12.69f, 13, 9, 9.58f, 8.21f, 1.87f, 15.31f, 15.31f, 11.99f, 13.97f, 0.999f},
    {9, 10, 10.05f, 11.75f, 11.9f, 12.45f, 13, 8, 9.34f, 7.97f, 1.637f, 15.08f, 15.08f, 11.76f, 13.74f, 0.799f},
    {9, 10, 9.822f, 11.52f, 11.67f, 12.22f, 13, 8, 0, 0, 1.419f, 14.86f, 14.86f, 11.54f, 13.52f, 0.599f},
    {8, 9, 9.613f, 11.31f, 11.46f, 12.01f, 12, 8, 0, 0, 1.217f, 14.66f, 14.66f, 11.34f, 13.32f, 0.299f},
    {8, 9, 9.417f, 11.12f, 11.27f, 11.82f, 12, 8, 0, 0, 1.03f, 14.47f, 14.47f, 11.15f, 13.13f, 0.099f},
    {8, 9, 9.237f, 10.94f, 11.09f, 11.64f, 12, 8, 0, 0, 0.8581f, 14.3f, 14.3f, 10.98f, 12.96f, 0.099f},
    {8, 9, 9.071f, 10.77f, 10.92f, 11.47f, 12, 0, 0, 0, 0.7017f, 14.15f, 14.15f, 10.82f, 12.8f, 0.099f},
    {8, 9, 8.919f, 10.62f, 10.77f, 11.32f, 12, 0, 0, 0, 0.5607f, 14, 14, 10.68f, 12.66f, 0.099f},
    {8, 9, 8.783f, 10.48f, 10.63f, 11.18f, 12, 0, 0, 0, 0.4351f, 13.88f, 13.88f, 10.56f, 12.53f, 0.099f},
    {7, 8, 8.661f, 10.36f, 10.51f, 11.06f, 12, 0, 0, 0, 0.3247f, 13.77f, 13.77f, 10.44f, 12.42f, 0.099f},
    {7, 8, 8.553f, 10.25f, 10.4f, 10.95f, 11, 0, 0, 0, 0.2297f, 13.67f, 13.67f, 10.35f, 12.33f, 0.099f},
    {7, 8, 8.461f, 10.16f, 10.31f, 10.86f, 11, 0, 0, 0, 0.15f, 13.59f, 13.59f, 10.27f, 12.25f, 0.099f},
};

SpeciesXsFn d2_fn(int v) {
  constexpr SpeciesXsFn fn[8] = {d2v0xs, d2v1xs, d2v2xs, d2v3xs, d2v4xs, d2v5xs, d2v6xs, d2v7xs};
  return fn[v];
}

// Number of vibrational excitations of level v (to at most level 20, and
// 18 quanta at most).
int nvib(int v) { return std::min(18, 20 - v); }

// Vibrational excitation v -> v+k from the level's own table, or from the
// neighbouring level with the same step k: level 0's two highest from
// level 1, the one ending on level 20 of levels 2 to 7 from the level below,
// every one of level 8 and up from level 7.
LadderHow vib_excitation(int v, int k) {
  const int own_top = v == 0 ? 16 : v == 1 ? 18 : v <= 7 ? 19 - v : 0;
  if (k <= own_top) return own(tab(v, "V" + std::to_string(k)));
  if (v == 0) return borrow(d2v1xs, k + 1);
  if (v <= 7) return borrow(d2_fn(v - 1), k + 1);
  return borrow(d2v7xs, k + 1);
}

// Class code of the excitation by n quanta is kVibClass[n] + v.
constexpr int kVibClass[12] = {0, 1292, 1304, 1315, 1325, 1334, 1342, 1349, 1355, 1360, 1364, 1367};

LadderLevel build_level(int v) {
  LadderLevel L;
  const float* T = kThr[v];
  const float Ev = kEv[v];
  // The levels 9 to 20 report their own process-class codes.
  LadderCodes c{v >= 9, ladder_base(level_name(v))};
  L.add("D2-momtransf", level_name(v), {}, c.next(1170), 0.0f, 0, borrow(h2v0xs, 1));
  for (int k = 1; k <= nvib(v); ++k) {
    const std::string what = (v == 19 ? ">D2(" : "> D2(") + std::to_string(v + k) + ")";
    const float thr = kVibThr[std::min(v, 8)][k - 1];
    L.add(title(v, what), level_name(v + k), {}, c.next(v >= 9 ? kVibClass[k] + v : 0), thr, 0,
          vib_excitation(v, k));
  }
  L.add(title(v, "> D2*(B1S)"), "D2B1S", {}, c.next(1378 + v), T[0], 0, own(tab(v, "EL1")));
  L.add(title(v, "> D2*(C1P)"), "D2C", {}, c.next(1399 + v), T[1], 0, own(tab(v, "EL2")));
  // From level 10 up the titles of EF, B', D and B'' lose their closing parenthesis.
  const char* close = v >= 10 ? "" : ")";
  const std::string singlets[4] = {std::string("> D2*(EF1S") + close, std::string("> D2*(B 1S") + close,
                                   std::string("> D2*(D 1P") + close, std::string("> D2*(Bpp1S") + close};
  constexpr std::string_view singlet_products[4] = {"D2E", "D2B", "D2D", "D2B1SS"};
  for (int s = 0; s < 4; ++s) {
    L.add(title(v, singlets[s]), singlet_products[s], {}, c.next(1420 + 4 * v + s), T[2 + s], 0,
          borrow(h2v0xs, 9 + s, Ev));
  }
  L.add_ionising(title(v, "> D2^X2S"), "D2^", c.next(1504 + v), T[6], 8.3f, own(tab(v, "IN1")));
  // The triplets a, e and c of the H2 level of the same v, at E - d_v.
  if (v <= 14) {
    const int a = h2_a3s_process(v);
    L.add(title(v, ">a3S> 2D"), "D", "D", c.next(1525 + v), T[7], 0, borrow(h2_level_fn(v), a, -kDv[v]));
    if (v <= 10) {
      L.add(title(v, ">e3S> 2D"), "D", "D", c.next(1540 + v), T[8], 0, borrow(h2_level_fn(v), a + 1, -kDv[v]));
      L.add(title(v, ">c3P> 2D"), "D", "D", c.next(1551 + v), T[9], 0, borrow(h2_level_fn(v), a + 2, -kDv[v]));
    }
  }
  // Own tables of the dissociations; their tags run lower as the list shortens.
  const int first = v <= 10 ? 4 : v <= 14 ? 2 : 1;
  auto ds = [&](int n) { return tab(v, "DS" + std::to_string(first + n)); };
  L.add(title(v, ">b3S> 2D"), "D", "D", c.next(1562 + v), T[10], 0, own(ds(0)));
  // The dissociative ionisations free an electron (ICOLION 1), with no
  // secondary-electron parameters, as on the H2 levels.
  L.add(title(v, ">X2Sg+> 2D"), "D", "D^", c.next(1583 + v), T[11], 1, own(ds(1)));
  L.add(title(v, ">X2Su+> 2D"), "D", "D^", c.next(1604 + v), T[12], 1, own(ds(2)));
  L.add(title(v, "> D + Dn2"), "D", "Dn2", c.next(1625 + v), T[13], 0, own(ds(3)));
  L.add(title(v, "> D + Dn3"), "D", "Dn3", c.next(1646 + v), T[14], 0, own(ds(4)));
  L.add(title(v, "> D + D-"), "D", "D-", c.next(1667 + v), T[15], -1, own(tab(v, "DA1")));
  if (v == 0) {
    // Radiative cascade through B and C into X(w), w = 0 to 20; from w = 10
    // on the title has no closing parenthesis.
    for (int w = 0; w <= 20; ++w) {
      const std::string what = ">B,C> D2(" + std::to_string(w) + (w <= 9 ? ")" : "");
      L.add(title(0, what), level_name(w), {}, c.next(0), w == 0 ? 12.0f : 11.0f, 0,
            own(tab(0, "EV" + std::to_string(w + 1))));
    }
  }
  return L;
}

LadderLevel build_d() {
  LadderLevel L;
  L.add("D-momtransf", "D", {}, 1709, 0.0f, 0, own(ladder_table("D_MT1")));
  L.add("D(1s) > D(n=3)", "DN3", {}, 1710, 12.0f, 0, own(ladder_table("D_EL1")));
  L.add("D(1s) > D(n=2)", "DN2", {}, 1711, 10.2f, 0, own(ladder_table("D_EL2")));
  L.add_ionising("D > D^", "D^", 1712, 13.6f, 12.0f, own(ladder_table("D_IN1")));
  return L;
}

template <int V>
float d2_level(float E, int I, XsDescriptor& d) {
  static const LadderLevel L = build_level(V);
  return ladder_xs(L, E, I, d);
}

}  // namespace

float d2v0xs(float E, int I, XsDescriptor& d) { return d2_level<0>(E, I, d); }
float d2v1xs(float E, int I, XsDescriptor& d) { return d2_level<1>(E, I, d); }
float d2v2xs(float E, int I, XsDescriptor& d) { return d2_level<2>(E, I, d); }
float d2v3xs(float E, int I, XsDescriptor& d) { return d2_level<3>(E, I, d); }
float d2v4xs(float E, int I, XsDescriptor& d) { return d2_level<4>(E, I, d); }
float d2v5xs(float E, int I, XsDescriptor& d) { return d2_level<5>(E, I, d); }
float d2v6xs(float E, int I, XsDescriptor& d) { return d2_level<6>(E, I, d); }
float d2v7xs(float E, int I, XsDescriptor& d) { return d2_level<7>(E, I, d); }
float d2v8xs(float E, int I, XsDescriptor& d) { return d2_level<8>(E, I, d); }
float d2v9xs(float E, int I, XsDescriptor& d) { return d2_level<9>(E, I, d); }
float d2v10xs(float E, int I, XsDescriptor& d) { return d2_level<10>(E, I, d); }
float d2v11xs(float E, int I, XsDescriptor& d) { return d2_level<11>(E, I, d); }
float d2v12xs(float E, int I, XsDescriptor& d) { return d2_level<12>(E, I, d); }
float d2v13xs(float E, int I, XsDescriptor& d) { return d2_level<13>(E, I, d); }
float d2v14xs(float E, int I, XsDescriptor& d) { return d2_level<14>(E, I, d); }
float d2v15xs(float E, int I, XsDescriptor& d) { return d2_level<15>(E, I, d); }
float d2v16xs(float E, int I, XsDescriptor& d) { return d2_level<16>(E, I, d); }
float d2v17xs(float E, int I, XsDescriptor& d) { return d2_level<17>(E, I, d); }
float d2v18xs(float E, int I, XsDescriptor& d) { return d2_level<18>(E, I, d); }
float d2v19xs(float E, int I, XsDescriptor& d) { return d2_level<19>(E, I, d); }
float d2v20xs(float E, int I, XsDescriptor& d) { return d2_level<20>(E, I, d); }

float dxs(float E, int I, XsDescriptor& d) {
  static const LadderLevel L = build_d();
  return ladder_xs(L, E, I, d);
}

}  // namespace duvo
