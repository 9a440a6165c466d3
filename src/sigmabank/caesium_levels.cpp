// Caesium, fine-structure-resolved levels: "CS6S" and eight excited levels.
// The three lowest levels tabulate their upward processes; the higher ones
// use the analytic forms; every downward process follows from the lower
// level's upward cross section by detailed balance.
#include <cmath>
#include <cstring>

#include "sigmabank/xs_common.h"
#include "sigmabank/xsec_tables.h"

namespace duvo {

namespace t = xsec_tables;

namespace {

constexpr int kCsLevels = 9;
constexpr float ECSLEVELS[kCsLevels + 1] = {0.0f,    1.3859f, 1.4546f, 1.7976f, 1.8097f,
                                            2.2981f, 2.6985f, 2.721f,  2.8f,    3.893f};
constexpr std::string_view kCsNames[kCsLevels] = {"CS6S",   "CS6P12", "CS6P32", "CS5D32", "CS5D52",
                                                  "CS7S12", "CS7P12", "CS7P32", "CSRYD"};
constexpr std::string_view kCsTags[kCsLevels] = {"6s",     "6p-1/2", "6p-3/2", "5d-3/2", "5d-5/2",
                                                 "7s-1/2", "7p-1/2", "7p-3/2", "Ryd"};
constexpr int kCsIspcol[kCsLevels] = {2954, 2964, 2974, 2984, 2994, 3004, 3014, 3024, 3034};

// How a process is computed.
enum class CsKind { Table, Down, Forbidden, Drawin, DrawinForbidden, Vriens, Momentum };
// Continuation of a table above its last energy.
enum class CsTail { LnE, InvE, InvE2 };
struct CsProcess {
  CsKind kind;
  float value = 0.0f;  // Down: weight ratio; Drawin: oscillator strength
  std::span<const float> e{}, x{};
  CsTail tail = CsTail::LnE;
};
using P = CsProcess;
using K = CsKind;
using T = CsTail;

// Processes 1 to 10 of each level (index 0..9).
const CsProcess kCsProc[kCsLevels][10] = {
    {P{K::Table, 0, t::CSR_CS6S_MTXS_E, t::CSR_CS6S_MTXS_X, T::LnE},
     P{K::Table, 0, t::CSR_CS6S_6P1XS_E, t::CSR_CS6S_6P1XS_X, T::LnE},
     P{K::Table, 0, t::CSR_CS6S_6P3XS_E, t::CSR_CS6S_6P3XS_X, T::LnE},
     P{K::Table, 0, t::CSR_CS6S_5D3XS_E, t::CSR_CS6S_5D3XS_X, T::InvE2},
     P{K::Table, 0, t::CSR_CS6S_5D5XS_E, t::CSR_CS6S_5D5XS_X, T::InvE},
     P{K::Table, 0, t::CSR_CS6S_7S1XS_E, t::CSR_CS6S_7S1XS_X, T::LnE},
     P{K::Table, 0, t::CSR_CS6S_7P1XS_E, t::CSR_CS6S_7P1XS_X, T::LnE},
     P{K::Table, 0, t::CSR_CS6S_7P3XS_E, t::CSR_CS6S_7P3XS_X, T::LnE},
     P{K::Table, 0, t::CSR_CS6S_NLXS_E, t::CSR_CS6S_NLXS_X, T::InvE},
     P{K::Table, 0, t::CSR_CS6S_IONXS_E, t::CSR_CS6S_IONXS_X, T::LnE}},
    {P{K::Table, 0, t::CSR_CS6P1_MTXS_E, t::CSR_CS6P1_MTXS_X, T::LnE}, P{K::Down, 1.0f},
     P{K::Table, 0, t::CSR_CS6P1_6P3XS_E, t::CSR_CS6P1_6P3XS_X, T::InvE2},
     P{K::Table, 0, t::CSR_CS6P1_5D3XS_E, t::CSR_CS6P1_5D3XS_X, T::InvE},
     P{K::Table, 0, t::CSR_CS6P1_5D5XS_E, t::CSR_CS6P1_5D5XS_X, T::InvE2},
     P{K::Table, 0, t::CSR_CS6P1_7S1XS_E, t::CSR_CS6P1_7S1XS_X, T::InvE2},
     P{K::Table, 0, t::CSR_CS6P1_7P1XS_E, t::CSR_CS6P1_7P1XS_X, T::InvE},
     P{K::Table, 0, t::CSR_CS6P1_7P3XS_E, t::CSR_CS6P1_7P3XS_X, T::InvE2},
     P{K::Table, 0, t::CSR_CS6P1_NLXS_E, t::CSR_CS6P1_NLXS_X, T::InvE},
     P{K::Table, 0, t::CSR_CS6P1_IONXS_E, t::CSR_CS6P1_IONXS_X, T::InvE}},
    {P{K::Table, 0, t::CSR_CS6P3_MTXS_E, t::CSR_CS6P3_MTXS_X, T::LnE}, P{K::Down, 0.5f}, P{K::Down, 0.5f},
     P{K::Table, 0, t::CSR_CS6P3_5D3XS_E, t::CSR_CS6P3_5D3XS_X, T::InvE},
     P{K::Table, 0, t::CSR_CS6P3_5D3XS_E, t::CSR_CS6P3_5D3XS_X, T::LnE},  // the same table as process 4
     P{K::Table, 0, t::CSR_CS6P3_7S1XS_E, t::CSR_CS6P3_7S1XS_X, T::LnE},
     P{K::Table, 0, t::CSR_CS6P3_7P1XS_E, t::CSR_CS6P3_7P1XS_X, T::InvE2},
     P{K::Table, 0, t::CSR_CS6P3_7P3XS_E, t::CSR_CS6P3_7P3XS_X, T::InvE2},
     P{K::Table, 0, t::CSR_CS6P3_NLXS_E, t::CSR_CS6P3_NLXS_X, T::InvE},
     P{K::Table, 0, t::CSR_CS6P3_IONXS_E, t::CSR_CS6P3_IONXS_X, T::InvE2}},
    {P{K::Momentum}, P{K::Down, 0.5f}, P{K::Down, 1.0f}, P{K::Down, 0.5f}, P{K::Forbidden}, P{K::Forbidden},
     P{K::Drawin, 0.1f}, P{K::Drawin, 0.1f}, P{K::DrawinForbidden, 0.1f}, P{K::Vriens}},
    {P{K::Momentum}, P{K::Down, 0.33333334f}, P{K::Down, 0.6666667f}, P{K::Down, 0.6666667f},
     P{K::Down, 0.33333334f}, P{K::Forbidden}, P{K::Forbidden}, P{K::Drawin, 0.1f}, P{K::DrawinForbidden, 0.1f},
     P{K::Vriens}},
    {P{K::Momentum}, P{K::Down, 1.0f}, P{K::Down, 2.0f}, P{K::Down, 2.0f}, P{K::Down, 3.0f}, P{K::Down, 1.0f},
     P{K::Drawin, 0.1f}, P{K::Drawin, 0.1f}, P{K::DrawinForbidden, 0.02f}, P{K::Vriens}},
    {P{K::Momentum}, P{K::Down, 1.0f}, P{K::Down, 2.0f}, P{K::Down, 2.0f}, P{K::Down, 3.0f}, P{K::Down, 1.0f},
     P{K::Down, 1.0f}, P{K::Forbidden}, P{K::DrawinForbidden, 0.02f}, P{K::Vriens}},
    {P{K::Momentum}, P{K::Down, 0.5f}, P{K::Down, 1.0f}, P{K::Down, 1.0f}, P{K::Down, 1.5f}, P{K::Down, 0.5f},
     P{K::Down, 0.5f}, P{K::Down, 0.5f}, P{K::DrawinForbidden, 0.1f}, P{K::Vriens}},
    {P{K::Momentum}, P{K::Down, 0.2f}, P{K::Down, 0.4f}, P{K::Down, 0.4f}, P{K::Down, 0.6f}, P{K::Down, 0.2f},
     P{K::Down, 0.2f}, P{K::Down, 0.4f}, P{K::Down, 0.2f}, P{K::Vriens}},
};

SpeciesXsFn cs_level_fn(int L);

// Target level (0-based) of process I (2..9) of level L (0-based): level
// I - 1, except that the own slot goes to the ground level.
int cs_target(int L, int I) { return I - 1 == L ? 0 : I - 1; }

float cs_level(int L, float E, int I, XsDescriptor& d) {
  if (I < 1 || I > 10) {
    no_process(d);
    return 0.0f;
  }
  const std::string_view own = kCsTags[L];
  const std::string_view product = I == 1 ? kCsNames[L] : I == 10 ? std::string_view("CS^") : kCsNames[cs_target(L, I)];
  char buf[40];
  std::size_t k = 0;
  auto put = [&](std::string_view s) {
    std::memcpy(buf + k, s.data(), s.size());
    k += s.size();
  };
  put("Cs(");
  put(own);
  put(") > Cs");
  if (I == 10) {
    put("^");
  } else if (L == 8 && I == 8) {
    put("(7p-3/s)");  // stored so
  } else {
    put("(");
    put(I == 1 ? own : kCsTags[cs_target(L, I)]);
    put(I == 1 ? ")-mt" : ")");
  }
  set_process(d, std::string_view(buf, k), product, kCsIspcol[L] + (I - 1));
  d.THRESH = I == 1 ? 0.0f : (I == 10 ? ECSLEVELS[9] : ECSLEVELS[cs_target(L, I)]) - ECSLEVELS[L];
  d.XNSCAT = I == 1 ? 0.02f : 3.0f;
  d.ICOLION = 0;
  d.EBAR = 0.0f;
  d.EBION = 0.0f;
  if (I == 10) {
    xs_ionising(d, 3.89f, d.THRESH);
    if (L >= 3) d.XNSCAT = 2.5f;
  }
  const float T = d.THRESH;
  const CsProcess& p = kCsProc[L][I - 1];
  switch (p.kind) {
    case K::Table: {
      const float EN = p.e.back();
      float s = xintrp(E, p.e, p.x) * 1e-16f;
      if (E > EN) {
        if (p.tail == T::LnE) s *= xstrap(EN, E);
        if (p.tail == T::InvE) s = s * EN / E;
        if (p.tail == T::InvE2) {
          const float r = EN / E;
          s *= r * r;
        }
      }
      // Some tables hold values below their process's threshold.
      if (I > 1 && E <= T) return 0.0f;
      return s;
    }
    case K::Momentum: {
      XsDescriptor scratch;
      return cs_level_fn(0)(E, 1, scratch);
    }
    case K::Down: {
      const int M = cs_target(L, I);
      const float gap = ECSLEVELS[L] - ECSLEVELS[M];
      const float EE = (E + 0.0001f) + gap;
      XsDescriptor scratch;
      return cs_level_fn(M)(EE, L + 1, scratch) * ((EE / (E + 0.001f)) * p.value);
    }
    case K::Forbidden: return E <= T ? 0.0f : general_forbidden_xs(E, T, 1.0f);
    case K::Drawin: return E <= T ? 0.0f : drawin_xs(E, T, p.value, 1.0f, 1.0f);
    case K::DrawinForbidden:
      return E <= T ? 0.0f : drawin_xs(E, T, p.value, 1.0f, 1.0f) + general_forbidden_xs(E, T, 1.0f);
    case K::Vriens: return T > E ? 0.0f : vriens(E, T, 1.0f);
  }
  return 0.0f;
}

}  // namespace

float cs6sxs(float E, int I, XsDescriptor& d) { return cs_level(0, E, I, d); }
float cs6p12xs(float E, int I, XsDescriptor& d) { return cs_level(1, E, I, d); }
float cs6p32xs(float E, int I, XsDescriptor& d) { return cs_level(2, E, I, d); }
float cs5d32xs(float E, int I, XsDescriptor& d) { return cs_level(3, E, I, d); }
float cs5d52xs(float E, int I, XsDescriptor& d) { return cs_level(4, E, I, d); }
float cs7s12xs(float E, int I, XsDescriptor& d) { return cs_level(5, E, I, d); }
float cs7p12xs(float E, int I, XsDescriptor& d) { return cs_level(6, E, I, d); }
float cs7p32xs(float E, int I, XsDescriptor& d) { return cs_level(7, E, I, d); }
float csrydxs(float E, int I, XsDescriptor& d) { return cs_level(8, E, I, d); }

namespace {
SpeciesXsFn cs_level_fn(int L) {
  constexpr SpeciesXsFn fns[kCsLevels] = {cs6sxs,   cs6p12xs, cs6p32xs, cs5d32xs, cs5d52xs,
                                          cs7s12xs, cs7p12xs, cs7p32xs, csrydxs};
  return fns[L];
}
}  // namespace

}  // namespace duvo
