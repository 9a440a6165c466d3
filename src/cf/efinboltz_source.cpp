// Table-driven electron rates on the fluid mesh: the power-loss coefficient
// of the electron energy equation and the electron-impact frequency of every
// reaction whose rate comes from the electron rate tables.
#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "cf/charged.h"
#include "common/threads.h"
#include "common/fortran_format.h"
#include "common/messages.h"
#include "services/mesh_lookup.h"
#include "quenor/table_rates.h"
#include "vok/electron_setup.h"
#include "state_registry.h"
#include "workjexd1.h"
#include "workjexi1.h"
#include "workjexi2.h"
#include "workchem.h"
#include "workkin.h"
#include "workquenor.h"
#include "workvok.h"
#include "services/electron_species.h"

namespace duvo {

namespace {

// The table-driven reactions, listed at the first call of the run: reaction
// number and the special number under which the tables carry it. Sized from
// the reaction count, so any number of them fits.
std::vector<int> ereact_num;
// The table column of each listed reaction, found again at every call (the
// tables are rebuilt between calls).
std::vector<int> ereact_column;
bool listed = false;
// The frequency coefficient of every node and listed reaction, with the
// log10 it was raised from (node (i, j) at (i - 1) + (j - 1) (IRBINS + 1),
// then the reaction).
std::vector<KeptPower> kept_coefficients;
DUVO_STATE_RESET(efinboltz_source_saved, [] {
  ereact_num.clear();
  ereact_column.clear();
  kept_coefficients.clear();
  listed = false;
})

bool tabulated(int special) {
  const Quenorworki& qi = quenorworki;
  for (int m = 1; m <= std::clamp(qi.IRSBOLTZ, 0, IREACDIM); ++m)
    if (qi.ISPBOLTZ(m) == special) return true;
  return false;
}

// Lists the table-driven reactions and clears their frequencies. A reaction
// missing from the tables stops the run: a zero ionisation rate would let it
// run on without a plasma.
void list_table_reactions() {
  const int nreac = std::clamp(workjexi2.IRNUM, 0, ISIFTRDIM);
  ereact_num.clear();
  for (int r = 1; r <= nreac; ++r) {
    if (workjexd1.RATEA(r) != 0.0) continue;
    const int special = workjexi1.ISPECNUM(r);
    if (!tabulated(special))
      stop_with_message(Sink::TerminalFirst,
                        format_lines("(/,5X,A,/,5X,A,I5,A,/,5X,A,I5,A,/,5X,A)", "***** ERROR *****",
                                     "Reaction number", r, " in jex.dat has RC=0 and the ",
                                     "electron impact special number ", special, " cannot be found",
                                     "in the Derivuzad data base."));
    ereact_num.push_back(r);
    auto& RATEE = electron_impact_frequencies();
    for (int j = 1; j <= workjexi1.IZBINS; ++j)
      for (int i = 1; i <= workjexi1.IRBINS; ++i) RATEE(i, j, r) = 0.0f;
  }
  listed = true;
}

}  // namespace

float efinboltz_powerloss(float T, int IREG) {
  TableBracket b;
  return efinboltz(b, T, -3, 2, IREG);
}

namespace {

// The frequencies of every plasma node; bracket(b, T, R, i, j) sets b to the
// bracket of the node's temperature T in region R.
template <class Bracket>
void table_frequencies(Bracket&& bracket) {
  if (!listed) list_table_reactions();
  const Workjexi1& i1 = workjexi1;
  const int e = electron_species();
  auto& RATEE = electron_impact_frequencies();
  const auto& TEL = vok_electron_temperature.TEFL;
  const auto& DEN = workchemd3.DEN;
  const std::size_t nr = ereact_num.size();
  constexpr std::size_t kBlock = 16;
  ereact_column.resize(ereact_num.size());
  for (std::size_t k = 0; k < ereact_num.size(); ++k) ereact_column[k] = table_column(workjexi1.ISPECNUM(ereact_num[k]));
  // A kept coefficient is 10 to its own log10 whatever the node or reaction,
  // so entries left from another mesh or list are no wrong values.
  const std::size_t row = static_cast<std::size_t>(std::max(i1.IRBINS, 0)) + 1;
  const std::size_t words = row * (static_cast<std::size_t>(std::max(i1.IZBINS, 0)) + 1);
  if (kept_coefficients.size() != words * nr) kept_coefficients.assign(words * nr, KeptPower{});
  parallel_for_dynamic(1, i1.IZBINS, [&](int j) {
    TableBracket b;  // each row brackets with its own copy
    for (int i = 1; i <= i1.IRBINS; ++i) {
      if (i1.IPLASMA(i, j) != 1) continue;
      const float T = static_cast<float>(TEL(i, j));
      const int R = i1.IREGION(i, j);
      const double ne = DEN(i, j, e);
      // One bracket of the temperature serves every reaction of the node.
      bracket(b, T, R, i, j);
      // The coefficients in blocks of reactions, looked up in one call each.
      for (std::size_t k0 = 0; k0 < nr; k0 += kBlock) {
        const std::size_t n = std::min(kBlock, nr - k0);
        float logs[kBlock];
        table_rates_log10(b, std::span<const int>(ereact_column).subspan(k0, n), R, std::span<float>(logs, n));
        KeptPower* kept =
            &kept_coefficients[(static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * row) * nr + k0];
        for (std::size_t k = 0; k < n; ++k) {
          const float coef = ten_to(logs[k], kept[k]);
          RATEE(i, j, ereact_num[k0 + k]) = static_cast<float>(static_cast<double>(coef) * ne);
        }
      }
    }
  });
}

}  // namespace

void efinboltz_source() {
  table_frequencies([](TableBracket& b, float T, int R, int, int) { table_bracket(b, T, 2, R); });
}

void efinboltz_source(const NodeArray<TableBracket>& brackets) {
  // The bracket alone: the last process value stays the row's own.
  table_frequencies([&brackets](TableBracket& b, float, int, int i, int j) {
    const TableBracket& found = brackets(i, j);
    b.IPOS = found.IPOS;
    b.IPOSM1 = found.IPOSM1;
    b.DEBOLTZ = found.DEBOLTZ;
  });
}

}  // namespace duvo
