// The vibrational ladder of H2 and D2: every level is a species of its own,
// served by one generic routine driven by the level's row table. A row holds
// the process's descriptor and how its cross section is formed: from a table
// of the level, by borrowing a process of another level (possibly at a
// shifted energy and times a factor), or as the de-excitation of a lower
// level's excitation by detailed balance.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "sigmabank/xs_common.h"

namespace duvo {

enum class LadderForm : std::uint8_t {
  Table,   // factor x the level's own table, continued by `tail` above its last point
  Borrow,  // factor x process J of `lender` at E + shift (no lower than 0 when `floor0`)
  Down,    // de-excitation: process J of `lender` (the excitation up to this level) at
           // E' = E + shift + 0.0001, times E' / (E + 0.001); shift is the energy gained
};

struct LadderHow {
  LadderForm form = LadderForm::Table;
  XsTab tab{};
  Tail tail = Tail::Clamp;
  float k = 0.0f;  // order of a Tail::Power continuation
  SpeciesXsFn lender = nullptr;
  int J = 0;
  float shift = 0.0f;
  float factor = 1.0f;
  bool floor0 = false;
};

// The rows of one level; the texts the descriptors point into live here too.
struct LadderLevel {
  std::deque<std::string> text;
  std::vector<XsRow> rows;
  std::vector<LadderHow> how;

  // Adds one row: title, products (one to three names), special number,
  // threshold and the change of the electron number, and how it is formed.
  void add(std::string title, std::string_view p1, std::string_view p2, int ispcol, float thresh, int icolion,
           const LadderHow& h);
  // An ionisation row (secondary-electron parameters EBAR and EBION).
  void add_ionising(std::string title, std::string_view p1, int ispcol, float thresh, float ebar,
                    const LadderHow& h);
  // The de-excitation rows carry the forward-scattering exponent 1.5.
  void add_down(std::string title, std::string_view p1, int ispcol, float thresh, const LadderHow& h);

 private:
  std::string_view keep(std::string s);
};

// The cross section of process I of a level at E, with its descriptor; the
// neutral descriptor and 0 for a process number the level does not have.
float ladder_xs(const LadderLevel& L, float E, int I, XsDescriptor& d);

// The base of the special numbers of a ladder species (h2d2_routes()).
int ladder_base(std::string_view name);

// A built-in table of the ladder by name (e.g. "H2V3_IN1"); stops with a
// logic error when the build has no such table.
XsTab ladder_table(std::string_view name);

// Helpers to state how a row is formed.
inline LadderHow own(XsTab tab, Tail tail = Tail::Clamp, float factor = 1.0f) {
  LadderHow h;
  h.tab = tab;
  h.tail = tail;
  h.factor = factor;
  return h;
}
// The level's own table continued by (E_N / E)^k above its last point.
inline LadderHow own_power(XsTab tab, float k, float factor = 1.0f) {
  LadderHow h = own(tab, Tail::Power, factor);
  h.k = k;
  return h;
}
inline LadderHow borrow(SpeciesXsFn lender, int J, float shift = 0.0f, float factor = 1.0f) {
  LadderHow h;
  h.form = LadderForm::Borrow;
  h.lender = lender;
  h.J = J;
  h.shift = shift;
  h.factor = factor;
  return h;
}
inline LadderHow down(SpeciesXsFn lender, int J, float gain) {
  LadderHow h;
  h.form = LadderForm::Down;
  h.lender = lender;
  h.J = J;
  h.shift = gain;
  return h;
}

// Special numbers a level routine reports itself: its process-class codes
// where the level has them, otherwise the ladder's base + I.
struct LadderCodes {
  bool classed;
  int base;
  int I = 0;
  int next(int code) {
    ++I;
    return classed ? code : base + I;
  }
};

// The level routine of H2(v), v = 0 to 14.
SpeciesXsFn h2_level_fn(int v);

// Level energy of H2(v) (eV), v = 0 to 14: what a level adds to E when it
// borrows H2(v=0)'s electronic excitations and its dissociations into
// H + H(n=2) and H + H(n=3).
extern const float kH2LevelEnergy[15];
// Process number of the a3Sigma dissociation of H2(v) (and of e3Sigma and
// c3Pi, one and two further, for v <= 10).
int h2_a3s_process(int v);

}  // namespace duvo
