// The lookup into the electron rate tables.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>

#include "quenor/table_rates.h"
#include "state_registry.h"
#include "workquenor.h"

namespace duvo {

namespace {

TableBracket saved;
DUVO_STATE_RESET(efinboltz_saved, [] { saved = {}; })

// Bracket of value f in the increasing axis a(1..N): the upper index is the
// first entry at or above f, searched upward; values beyond the ends take the
// end case itself. The search starts from case `from`: above the second case
// only on an axis that never falls, where "f <= a(h)" is false below the
// bracket's upper case and true from it on, so stepping down while the case
// below still holds f and up while the case does not finds the same case.
template <class Axis>
void bracket_in(TableBracket& b, float f, int N, Axis a, int from = 2) {
  if (f <= a(1) || N == 1) {
    b.IPOS = b.IPOSM1 = 1;
    b.DEBOLTZ = 0.0f;
  } else if (f >= a(N)) {
    b.IPOS = b.IPOSM1 = N;
    b.DEBOLTZ = 0.0f;
  } else {
    // a(1) is below f here: the upward search from the first case passes it.
    int h = std::clamp(from, 2, N);
    while (h > 2 && f <= a(h - 1)) --h;
    while (h < N && !(f <= a(h))) ++h;
    b.IPOS = h;
    b.IPOSM1 = h - 1;
    b.DEBOLTZ = (f - a(h - 1)) / (a(h) - a(h - 1));
  }
}

}  // namespace

bool table_temperatures_rise(int IREG) {
  const Quenorworkr& r = quenorworkr;
  if (IREG < 1 || IREG > IREGIONDIM) return false;
  const int N = std::clamp(quenorworki.IENBOLTZ, 1, IENBOLTZDIM);
  for (int h = 1; h < N; ++h)
    if (!(r.TEBOLTZ(h, IREG) <= r.TEBOLTZ(h + 1, IREG))) return false;
  return true;
}

void table_bracket_near(TableBracket& b, float X, int IREG, bool rises) {
  const Quenorworkr& r = quenorworkr;
  const int N = std::clamp(quenorworki.IENBOLTZ, 1, IENBOLTZDIM);
  bracket_in(b, X, N, [&](int i) { return r.TEBOLTZ(i, IREG); }, rises ? b.IPOS : 2);
}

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

namespace {

// The rate coefficient of column k at bracket b; column 0 gives the last
// process value of the bracket again.
inline float rate_at(TableBracket& b, int k, int IREG, const Quenorworkr& r) {
  if (k >= 1) {
    const int a = std::max(b.IPOSM1, 1);
    const int c = std::max(b.IPOS, 1);
    const float lo = r.RATETAB(a, k, IREG), hi = r.RATETAB(c, k, IREG);
    b.RATEBOLTZ = lo + (hi - lo) * b.DEBOLTZ;
  }
  return std::pow(10.0f, std::max(b.RATEBOLTZ, -30.0f));
}

}  // namespace

float table_rate(TableBracket& b, int k, int IREG) { return rate_at(b, k, IREG, quenorworkr); }

void table_rates_log10(TableBracket& b, std::span<const int> columns, int IREG, std::span<float> logs) {
  const Quenorworkr& r = quenorworkr;
  // The two cases of every column, and the last process value, at hand.
  const float* lo = &r.RATETAB(std::max(b.IPOSM1, 1), 1, IREG);
  const float* hi = &r.RATETAB(std::max(b.IPOS, 1), 1, IREG);
  constexpr std::ptrdiff_t column = decltype(Quenorworkr::RATETAB)::stride[1];
  const float d = b.DEBOLTZ;
  float last = b.RATEBOLTZ;
  for (std::size_t n = 0; n < columns.size(); ++n) {
    const std::ptrdiff_t k = columns[n];
    if (k >= 1) last = lo[(k - 1) * column] + (hi[(k - 1) * column] - lo[(k - 1) * column]) * d;
    logs[n] = std::max(last, -30.0f);
  }
  b.RATEBOLTZ = last;
}

void table_rates(TableBracket& b, std::span<const int> columns, int IREG, std::span<float> rates) {
  table_rates_log10(b, columns, IREG, rates);
  for (float& x : rates) x = std::pow(10.0f, x);
}

float table_momentum_log10(const TableBracket& b, int IREG) {
  const Quenorworkr& r = quenorworkr;
  const int a = std::max(b.IPOSM1, 1), c = std::max(b.IPOS, 1), K = quenorworki.IRSBOLTZ + 1;
  const float lo = r.RATETAB(a, K, IREG), hi = r.RATETAB(c, K, IREG);
  return lo + (hi - lo) * b.DEBOLTZ;
}

float table_momentum(const TableBracket& b, int IREG) { return std::pow(10.0f, table_momentum_log10(b, IREG)); }

float table_loss_log10(const TableBracket& b, int IREG) {
  const Quenorworkr& r = quenorworkr;
  const int a = std::max(b.IPOSM1, 1), c = std::max(b.IPOS, 1);
  const float lo = r.PLOSSLOG(a, IREG), hi = r.PLOSSLOG(c, IREG);
  return lo + (hi - lo) * b.DEBOLTZ;
}

float table_loss(const TableBracket& b, int IREG) { return std::pow(10.0f, table_loss_log10(b, IREG)); }

float efinboltz(TableBracket& b, float X, int KIND, int MODE, int IREG) {
  const Quenorworkr& r = quenorworkr;
  table_bracket(b, X, MODE, IREG);
  switch (KIND) {
    case -1: return table_momentum(b, IREG);
    case -2: {
      const float lo = r.TEBOLTZ(std::max(b.IPOSM1, 1), IREG), hi = r.TEBOLTZ(std::max(b.IPOS, 1), IREG);
      return lo + (hi - lo) * b.DEBOLTZ;
    }
    case -3: return table_loss(b, IREG);
    default: return table_rate(b, table_column(KIND), IREG);
  }
}

float efinboltz(float X, int KIND, int MODE, int IREG) { return efinboltz(saved, X, KIND, MODE, IREG); }

const TableBracket& efinboltz_bracket() { return saved; }

}  // namespace duvo
