// The block layout shared by the result file jex.pdt and its readers: a
// header line (name, mesh code, count of text fields, text fields) and a
// value list over the cell range (mesh code 2) or the point range (1).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/farray.h"

namespace duvo {

// Index range of a block's value list: i = ilo..ihi fastest, then j.
struct PlotRange {
  int ilo, ihi, jlo, jhi;
  int count() const { return (ihi >= ilo && jhi >= jlo) ? (ihi - ilo + 1) * (jhi - jlo + 1) : 0; }
};
PlotRange plot_cell_range();   // IRMIN..IRMAX x IZMIN..IZMAX
PlotRange plot_point_range();  // 1..IRBINS x 1..IZBINS
PlotRange plot_range(int code);

// Element (i, j, more...) of a field array, or 0 where the array holds no
// value there (a cell range that reaches beyond the array's own extent).
template <class A, class... More>
auto field_at(const A& a, int i, int j, More... more) {
  using T = std::remove_cvref_t<decltype(a(i, j, more...))>;
  if (i < A::lo[0] || i > A::hi[0] || j < A::lo[1] || j > A::hi[1]) return T{};
  return a(i, j, more...);
}

// A name with the digits of n it needs ("SH-" 12 -> "SH-12").
inline std::string with_number(std::string_view prefix, long n) { return std::string(prefix) + std::to_string(n); }

// "^" shown as "+" among the first ten characters of a Tecplot name.
std::string tecplot_name(std::string name);

}  // namespace duvo
