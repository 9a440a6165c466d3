// The lookup into the electron rate tables.
#include <algorithm>
#include <cmath>

#include "quenor/table_rates.h"
#include "state_registry.h"
#include "workquenor.h"

namespace duvo {

namespace {

TableBracket saved;
DUVO_STATE_RESET(efinboltz_saved, [] { saved = {}; })

// Bracket of value f in the increasing axis a(1..N): the upper index is the
// first entry at or above f, searched upward; values beyond the ends take the
// end case itself.
template <class Axis>
void bracket_in(TableBracket& b, float f, int N, Axis a) {
  if (f <= a(1) || N == 1) {
    b.IPOS = b.IPOSM1 = 1;
    b.DEBOLTZ = 0.0f;
  } else if (f >= a(N)) {
    b.IPOS = b.IPOSM1 = N;
    b.DEBOLTZ = 0.0f;
  } else {
    int h = 1;
    while (h < N && !(f <= a(h))) ++h;
    b.IPOS = h;
    b.IPOSM1 = h - 1;
    b.DEBOLTZ = (f - a(h - 1)) / (a(h) - a(h - 1));
  }
}

}  // namespace

void table_bracket(TableBracket& b, float X, int MODE, int IREG) {
  const Quenorworki& qi = quenorworki;
  const Quenorworkr& r = quenorworkr;
  const int N = std::clamp(qi.IENBOLTZ, 1, IENBOLTZDIM);
  if (MODE == 1) {
    bracket_in(b, std::log10(std::max(X, 9.0e-31f)), N, [&](int i) { return r.ENLOG(i); });
  } else if (MODE == 2) {
    bracket_in(b, X, N, [&](int i) { return r.TEBOLTZ(i, IREG); });
  }
}

int table_column(int KIND) {
  const Quenorworki& qi = quenorworki;
  for (int k = 1; k <= qi.IRSBOLTZ; ++k)
    if (qi.ISPBOLTZ(k) == KIND) return k;
  return 0;
}

float table_rate(TableBracket& b, int k, int IREG) {
  const Quenorworkr& r = quenorworkr;
  if (k >= 1) {
    const int a = std::max(b.IPOSM1, 1);
    const int c = std::max(b.IPOS, 1);
    const float lo = r.RATETAB(a, k, IREG), hi = r.RATETAB(c, k, IREG);
    b.RATEBOLTZ = lo + (hi - lo) * b.DEBOLTZ;
  }
  return std::pow(10.0f, std::max(b.RATEBOLTZ, -30.0f));
}

float efinboltz(TableBracket& b, float X, int KIND, int MODE, int IREG) {
  const Quenorworki& qi = quenorworki;
  const Quenorworkr& r = quenorworkr;
  table_bracket(b, X, MODE, IREG);
  const int a = std::max(b.IPOSM1, 1);
  const int c = std::max(b.IPOS, 1);
  const float d = b.DEBOLTZ;
  auto interp = [&](float lo, float hi) { return lo + (hi - lo) * d; };
  switch (KIND) {
    case -1: {
      const int K = qi.IRSBOLTZ + 1;
      return std::pow(10.0f, interp(r.RATETAB(a, K, IREG), r.RATETAB(c, K, IREG)));
    }
    case -2: return interp(r.TEBOLTZ(a, IREG), r.TEBOLTZ(c, IREG));
    case -3: return std::pow(10.0f, interp(r.PLOSSLOG(a, IREG), r.PLOSSLOG(c, IREG)));
    default: return table_rate(b, table_column(KIND), IREG);
  }
}

float efinboltz(float X, int KIND, int MODE, int IREG) { return efinboltz(saved, X, KIND, MODE, IREG); }

const TableBracket& efinboltz_bracket() { return saved; }

}  // namespace duvo
