// Beryllium: ten bound levels ("BE", "BE1" to "BE9"), each with momentum
// transfer, a transition to each other bound level and ionisation. Upward
// transitions and momentum transfer are tabulated with a fitted power-law
// tail; downward transitions follow from the lower level's table by
// detailed balance; the ionisation of the higher levels is Gryzinski's.
#include <cmath>
#include <cstring>

#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

constexpr int kBeLevels = 10;
constexpr std::string_view kBeLabels[kBeLevels] = {"BE",        "BE1(2P3P)", "BE2(2P1P)", "BE3(3S)", "BE4(1D2)",
                                                   "BE5(3P)",   "BE6(3P2)",  "BE7(3D>)",  "BE8(4S)", "BE9(4P)"};
constexpr float kBeWeight[kBeLevels] = {1, 9, 3, 4, 5, 12, 9, 20, 4, 12};
// Thresholds as stored, by level and process.
constexpr float EBELEVELS_LUMPED[kBeLevels][11] = {
    {0.0f, 2.725f, 5.278f, 6.458f, 7.053f, 7.304f, 7.402f, 7.694f, 7.998f, 8.284f, 9.32f},
    {0.0f, -2.725f, 2.553f, 3.733f, 4.328f, 4.579f, 4.677f, 4.969f, 5.273f, 5.559f, 6.595f},
    {0.0f, -5.278f, -2.553f, 1.18f, 1.775f, 2.026f, 2.124f, 2.416f, 2.72f, 3.006f, 4.042f},
    {0.0f, -6.458f, -3.733f, -1.18f, 0.595f, 0.846f, 0.944f, 1.236f, 1.54f, 1.826f, 2.862f},
    {0.0f, -7.053f, -4.328f, -1.775f, -0.595f, 0.251f, 0.349f, 0.641f, 0.945f, 1.231f, 2.267f},
    {0.0f, -7.304f, -4.579f, -2.026f, -0.846f, -0.251f, 0.098f, 0.39f, 0.694f, 0.98f, 2.016f},
    {0.0f, -7.402f, -4.677f, -2.124f, -0.944f, -0.349f, -0.098f, 0.292f, 0.596f, 0.882f, 1.918f},
    {0.0f, -7.694f, -4.969f, -2.416f, -1.236f, -0.641f, -0.39f, -0.292f, 0.304f, 0.59f, 1.626f},
    {0.0f, -7.998f, -5.273f, -2.72f, -1.54f, -0.945f, -0.694f, -0.596f, -0.304f, 0.286f, 1.322f},
    {0.0f, -8.284f, -5.559f, -3.006f, -1.826f, -1.231f, -0.98f, -0.882f, -0.59f, -0.286f, 1.036f},
};

// A tabulated process of level n: above the last energy A E^p, or (sqrt) the
// last value times sqrt(E_N / E).
struct BeTable {
  int n;
  int I;
  std::span<const float> e, x;
  float A, p;
  bool sqrt_tail;
};
const BeTable kBeTables[] = {
    {0, 1, t::BE_EBEMOM_E, t::BE_EBEMOM_X, 8.039603e-14f, -0.963641f, false},
    {0, 2, t::BE_EIBE_IBE1_E, t::BE_EIBE_IBE1_X, 4.4233318e-14f, -2.375241f, false},
    {0, 3, t::BE_EIBE_IBE2_E, t::BE_EIBE_IBE2_X, 3.6893786e-15f, -0.422595f, false},
    {0, 4, t::BE_EIBE_IBE3_E, t::BE_EIBE_IBE3_X, 2.378191e-16f, -0.664328f, false},
    {0, 5, t::BE_EIBE_IBE4_E, t::BE_EIBE_IBE4_X, 5.108845e-16f, -0.599118f, false},
    {0, 6, t::BE_EIBE_IBE5_E, t::BE_EIBE_IBE5_X, 2.186653e-14f, -2.741304f, false},
    {0, 7, t::BE_EIBE_IBE6_E, t::BE_EIBE_IBE6_X, 2.549996e-16f, -0.601328f, false},
    {0, 8, t::BE_EIBE_IBE7_E, t::BE_EIBE_IBE7_X, 9.318998e-16f, -1.025975f, false},
    {0, 9, t::BE_EIBE_IBE8_E, t::BE_EIBE_IBE8_X, 1.101298e-14f, -2.842056f, false},
    {0, 10, t::BE_EIBE_IBE9_E, t::BE_EIBE_IBE9_X, 5.8944155e-16f, -1.189794f, false},
    {0, 11, t::BE_EIBEION_E, t::BE_EIBEION_X, 2.7116949e-15f, -0.661867f, false},
    {1, 1, t::BE_EIBE1_IBE1MOM_E, t::BE_EIBE1_IBE1MOM_X, 1.0895808e-14f, -0.75542f, false},
    {1, 3, t::BE_EIBE1_IBE2_E, t::BE_EIBE1_IBE2_X, 1.5157716e-14f, -2.693519f, false},
    {1, 4, t::BE_EIBE1_IBE3_E, t::BE_EIBE1_IBE3_X, 1.6353284e-16f, -0.270256f, false},
    {1, 5, t::BE_EIBE1_IBE4_E, t::BE_EIBE1_IBE4_X, 1.9898122e-14f, -2.606882f, false},
    {1, 6, t::BE_EIBE1_IBE5_E, t::BE_EIBE1_IBE5_X, 2.6690938e-15f, -0.526341f, false},
    {1, 7, t::BE_EIBE1_IBE6_E, t::BE_EIBE1_IBE6_X, 1.5440696e-15f, -2.494492f, false},
    {1, 8, t::BE_EIBE1_IBE7_E, t::BE_EIBE1_IBE7_X, 5.6971325e-16f, -0.360439f, false},
    {1, 9, t::BE_EIBE1_IBE8_E, t::BE_EIBE1_IBE8_X, 1.879403e-16f, -0.389908f, false},
    {1, 10, t::BE_EIBE1_IBE9_E, t::BE_EIBE1_IBE9_X, 8.6024386e-16f, -2.491116f, false},
    {1, 11, t::BE_EIBE1ION_E, t::BE_EIBE1ION_X, 3.826846e-15f, -0.585966f, false},
    {2, 1, t::BE_EIBE2_IBE2MOM_E, t::BE_EIBE2_IBE2MOM_X, 2.0486728e-14f, -0.836907f, false},
    {2, 4, t::BE_EIBE2_IBE3_E, t::BE_EIBE2_IBE3_X, 2.9365635e-15f, -0.517273f, false},
    {2, 5, t::BE_EIBE2_IBE4_E, t::BE_EIBE2_IBE4_X, 2.3085417e-16f, -0.499422f, false},
    {2, 6, t::BE_EIBE2_IBE5_E, t::BE_EIBE2_IBE5_X, 3.009158e-14f, -2.553237f, false},
    {2, 7, t::BE_EIBE2_IBE6_E, t::BE_EIBE2_IBE6_X, 1.7042659e-15f, -0.752035f, false},
    {2, 8, t::BE_EIBE2_IBE7_E, t::BE_EIBE2_IBE7_X, 3.3131988e-15f, -0.492424f, false},
    {2, 9, t::BE_EIBE2_IBE8_E, t::BE_EIBE2_IBE8_X, 3.080546e-15f, -2.63275f, false},
    {2, 10, t::BE_EIBE2_IBE9_E, t::BE_EIBE2_IBE9_X, 2.4981875e-15f, -0.632923f, false},
    {3, 1, t::BE_EIBE3_IBE3MOM_E, t::BE_EIBE3_IBE3MOM_X, 1.6807762e-13f, -0.996641f, false},
    {3, 5, t::BE_EIBE3_IBE4_E, t::BE_EIBE3_IBE4_X, 1.8489447e-14f, -1.243505f, false},
    {3, 6, t::BE_EIBE3_IBE5_E, t::BE_EIBE3_IBE5_X, 3.411169e-14f, -0.354827f, false},
    {3, 7, t::BE_EIBE3_IBE6_E, t::BE_EIBE3_IBE6_X, 5.57513e-14f, -0.44055f, false},
    {3, 8, t::BE_EIBE3_IBE7_E, t::BE_EIBE3_IBE7_X, 0.0f, 0.0f, true},
    {3, 9, t::BE_EIBE3_IBE8_E, t::BE_EIBE3_IBE8_X, 1.0598915e-15f, -0.507845f, false},
    {3, 10, t::BE_EIBE3_IBE9_E, t::BE_EIBE3_IBE9_X, 1.7464859e-15f, -0.452908f, false},
    {4, 1, t::BE_EIBE4_IBE4MOM_E, t::BE_EIBE4_IBE4MOM_X, 1.9870815e-14f, -0.811246f, false},
    {4, 6, t::BE_EIBE4_IBE5_E, t::BE_EIBE4_IBE5_X, 1.9353466e-14f, -2.512005f, false},
    {4, 7, t::BE_EIBE4_IBE6_E, t::BE_EIBE4_IBE6_X, 1.1750702e-14f, -0.423398f, false},
    {4, 8, t::BE_EIBE4_IBE7_E, t::BE_EIBE4_IBE7_X, 1.0561869e-14f, -0.925348f, false},
    {4, 9, t::BE_EIBE4_IBE8_E, t::BE_EIBE4_IBE8_X, 2.4886961e-14f, -3.048894f, false},
    {4, 10, t::BE_EIBE4_IBE9_E, t::BE_EIBE4_IBE9_X, 6.686568e-15f, -0.698236f, false},
    {5, 1, t::BE_EIBE5_IBE5MOM_E, t::BE_EIBE5_IBE5MOM_X, 1.6061681e-13f, -1.002081f, false},
    {5, 7, t::BE_EIBE5_IBE6_E, t::BE_EIBE5_IBE6_X, 2.077029e-14f, -2.720167f, false},
    {5, 8, t::BE_EIBE5_IBE7_E, t::BE_EIBE5_IBE7_X, 1.9044346e-13f, -0.616016f, false},
    {5, 9, t::BE_EIBE5_IBE8_E, t::BE_EIBE5_IBE8_X, 4.0248092e-14f, -0.920927f, false},
    {5, 10, t::BE_EIBE5_IBE9_E, t::BE_EIBE5_IBE9_X, 5.0813646e-15f, -2.784324f, false},
    {6, 1, t::BE_EIBE6_IBE6MOM_E, t::BE_EIBE6_IBE6MOM_X, 1.6412712e-13f, -1.064306f, false},
    {6, 8, t::BE_EIBE6_IBE7_E, t::BE_EIBE6_IBE7_X, 2.569255e-13f, -0.79014f, false},
    {6, 9, t::BE_EIBE6_IBE8_E, t::BE_EIBE6_IBE8_X, 3.7923047e-14f, -3.306548f, false},
    {6, 10, t::BE_EIBE6_IBE9_E, t::BE_EIBE6_IBE9_X, 2.5932202e-14f, -0.77601f, false},
    {7, 1, t::BE_EIBE7_IBE7MOM_E, t::BE_EIBE7_IBE7MOM_X, 1.26237415e-11f, -1.225217f, false},
    {7, 9, t::BE_EIBE7_IBE8_E, t::BE_EIBE7_IBE8_X, 5.979662e-12f, -1.124642f, false},
    {7, 10, t::BE_EIBE7_IBE9_E, t::BE_EIBE7_IBE9_X, 4.026879e-12f, -1.094521f, false},
    {8, 1, t::BE_EIBE8_IBE8MOM_E, t::BE_EIBE8_IBE8MOM_X, 1.0303802e-12f, -1.100161f, false},
    {8, 10, t::BE_EIBE8_IBE9_E, t::BE_EIBE8_IBE9_X, 9.366225e-15f, -2.3227f, false},
    {9, 1, t::BE_EIBE9_IBE9MOM_E, t::BE_EIBE9_IBE9MOM_X, 9.61892e-13f, -1.075925f, false},
};

const BeTable* be_table(int n, int I) {
  for (const auto& tb : kBeTables) {
    if (tb.n == n && tb.I == I) return &tb;
  }
  return nullptr;
}

float be_tabulated(const BeTable& tb, float E) {
  const float EN = tb.e.back();
  if (E <= EN) return xintrp(E, tb.e, tb.x);
  if (tb.sqrt_tail) return tb.x.back() * std::sqrt(EN / E);
  return tb.A * std::pow(E, tb.p);
}

SpeciesXsFn be_level_fn(int n);

// Target level of process I (2..10) of level n.
int be_target(int n, int I) { return I - 2 < n ? I - 2 : I - 1; }

float be_level(int n, float E, int I, XsDescriptor& d) {
  if (I < 1 || I > 11) {
    no_process(d);
    return 0.0f;
  }
  const std::string_view own = kBeLabels[n];
  const std::string_view product = I == 1 ? own : I == 11 ? std::string_view("BE^") : kBeLabels[be_target(n, I)];
  char buf[32];
  std::memcpy(buf, own.data(), own.size());
  std::memcpy(buf + own.size(), " > ", 3);
  std::memcpy(buf + own.size() + 3, product.data(), product.size());
  set_process(d, std::string_view(buf, own.size() + 3 + product.size()), product, 3442 + 11 * n + (I - 1));
  d.THRESH = EBELEVELS_LUMPED[n][I - 1];
  d.ICOLION = 0;
  d.XNSCAT = (n == 0 && I == 1) ? 0.5f : 3.0f;
  d.EBAR = 0.0f;
  d.EBION = 0.0f;
  if (I == 11) {
    xs_ionising(d, 15.0f, d.THRESH);
    if (n >= 2) return gryzinski(E, d.THRESH, 1);
  }
  if (d.THRESH < 0.0f) {
    // Detailed balance from level m's table of its transition to level n.
    const int m = be_target(n, I);
    const float EE = (E + 0.0001f) + (-d.THRESH);
    XsDescriptor scratch;
    const float up = be_level_fn(m)(EE, n + 1, scratch);
    const float w = kBeWeight[m] / kBeWeight[n];
    if (w == 1.0f) return up * (EE / (E + 0.001f));
    return up * (EE / (E + 0.001f)) * w;
  }
  const BeTable* tb = be_table(n, I);
  return tb ? be_tabulated(*tb, E) : 0.0f;
}

}  // namespace

float bexs(float E, int I, XsDescriptor& d) { return be_level(0, E, I, d); }
float be1xs(float E, int I, XsDescriptor& d) { return be_level(1, E, I, d); }
float be2xs(float E, int I, XsDescriptor& d) { return be_level(2, E, I, d); }
float be3xs(float E, int I, XsDescriptor& d) { return be_level(3, E, I, d); }
float be4xs(float E, int I, XsDescriptor& d) { return be_level(4, E, I, d); }
float be5xs(float E, int I, XsDescriptor& d) { return be_level(5, E, I, d); }
float be6xs(float E, int I, XsDescriptor& d) { return be_level(6, E, I, d); }
float be7xs(float E, int I, XsDescriptor& d) { return be_level(7, E, I, d); }
float be8xs(float E, int I, XsDescriptor& d) { return be_level(8, E, I, d); }
float be9xs(float E, int I, XsDescriptor& d) { return be_level(9, E, I, d); }

namespace {
SpeciesXsFn be_level_fn(int n) {
  constexpr SpeciesXsFn fns[kBeLevels] = {bexs, be1xs, be2xs, be3xs, be4xs, be5xs, be6xs, be7xs, be8xs, be9xs};
  return fns[n];
}
}  // namespace

}  // namespace duvo
