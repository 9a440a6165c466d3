// The generic level routine of the H2/D2 ladder: a level's row table says
// what each process is; this file evaluates a row.
#include "sigmabank/ladder.h"

#include <algorithm>
#include <stdexcept>

#include "sigmabank/xsec_tables.h"

namespace duvo {

const float kH2LevelEnergy[15] = {0.0f,     0.51441f, 0.998535f, 1.45238f, 1.87593f, 2.2692f,  2.63219f, 2.96489f,
                                  3.2673f,  3.53943f, 3.78127f,  3.99283f, 4.17411f, 4.3251f,  4.4458f};

SpeciesXsFn h2_level_fn(int v) {
  constexpr SpeciesXsFn fn[15] = {h2v0xs, h2v1xs, h2v2xs,  h2v3xs,  h2v4xs,  h2v5xs,  h2v6xs, h2v7xs,
                                  h2v8xs, h2v9xs, h2v10xs, h2v11xs, h2v12xs, h2v13xs, h2v14xs};
  return fn[v];
}

int h2_a3s_process(int v) {
  // momentum transfer, the vibrational excitations up to level 14 (at most
  // five), the six singlet excitations and the ionisation come first
  const int nvib = std::min(5, 14 - v);
  return 1 + nvib + 6 + 1 + 1;
}

std::string_view LadderLevel::keep(std::string s) {
  text.push_back(std::move(s));
  return text.back();
}

void LadderLevel::add(std::string title, std::string_view p1, std::string_view p2, int ispcol, float thresh,
                      int icolion, const LadderHow& h) {
  const std::string_view t = keep(std::move(title));
  const std::string_view a = keep(std::string(p1));
  const std::string_view b = p2.empty() ? std::string_view{} : keep(std::string(p2));
  rows.push_back(XsRow{t, a, ispcol, thresh, 0.0f, b, {}, icolion});
  how.push_back(h);
}

void LadderLevel::add_ionising(std::string title, std::string_view p1, int ispcol, float thresh, float ebar,
                               const LadderHow& h) {
  add(std::move(title), p1, {}, ispcol, thresh, 1, h);
  rows.back().EBAR = ebar;
  rows.back().EBION = thresh;
}

void LadderLevel::add_down(std::string title, std::string_view p1, int ispcol, float thresh, const LadderHow& h) {
  add(std::move(title), p1, {}, ispcol, thresh, 0, h);
  rows.back().XNSCAT = 1.5f;
}

float ladder_xs(const LadderLevel& L, float E, int I, XsDescriptor& d) {
  if (!xs_start(I, d, L.rows)) return 0.0f;
  const LadderHow& h = L.how[I - 1];
  switch (h.form) {
    case LadderForm::Table:
      return h.factor * xs_table(E, h.tab.E, h.tab.X, h.tail, h.k);
    case LadderForm::Borrow: {
      float EE = E + h.shift;
      if (h.floor0) EE = std::max(EE, 0.0f);
      return h.factor * borrowed(h.lender, h.J, EE);
    }
    case LadderForm::Down: {
      const float EE = E + h.shift + 0.0001f;
      return superelastic_at(h.lender, h.J, EE, E, 0.001f);
    }
  }
  return 0.0f;
}

int ladder_base(std::string_view name) {
  for (const auto& r : h2d2_routes()) {
    if (r.name == name) return r.base;
  }
  throw std::logic_error("no ladder species " + std::string(name));
}

XsTab ladder_table(std::string_view name) {
  for (const auto& t : xsec_tables::all_tables()) {
    if (t.name == name) return XsTab{t.e, t.x};
  }
  throw std::logic_error("no built-in cross-section table " + std::string(name));
}

}  // namespace duvo
