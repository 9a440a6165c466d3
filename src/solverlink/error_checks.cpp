// Reports of a failed sparse solve in jex.out: a header, the code, what the
// code means, and a footer. Only the code is read; nothing goes to the
// terminal and the run goes on (the caller decides what follows).
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/fortran_format.h"
#include "common/messages.h"
#include "sparse_solver.h"

namespace duvo {

namespace {

struct CodeText {
  int code;
  std::string_view line;
};

constexpr std::array<CodeText, 12> kFgmresCodes{{
    {-1, "**** Maximum number of iteration reached.****"},
    {-10, "**** Divided by zero, matrix degenerate ****"},
    {-11, "**** Program enters infinite cycle ****"},
    {-12, "**** Problems with ipar and dpar paramters ****"},
    {-101, "**** Matrix format error in ILUT ****"},
    {-102, "**** Tiny diagonal element in ILUT ****"},
    {-103, "**** Problem with row index in ILUT ****"},
    {-104, "**** Insufficient memory for ILUT ****"},
    {-105, "**** Negative value of maxfil in ILUT ****"},
    {-106, "**** Negative value of matrix order in ILUT ****"},
    {-107, "**** Problem with column index in ILUT ****"},
    {-10000, "**** Failed to complete the task ****"},
}};

constexpr std::array<CodeText, 12> kDirectCodes{{
    {-1, "**** Input matrix may be in error.****"},
    {-2, "**** No enough memory ****"},
    {-3, "**** Matrix reordering problem  ****"},
    {-4, "**** Zero pivot, numerical factorization or "},
    {-4, "**** iterative refinement problem"},
    {-5, "**** Unclassified (internal) error ****"},
    {-6, "**** Preordering failed  ****"},
    {-7, "**** Diagonal matrix problem  ****"},
    {-8, "**** 32-bit integer overflow problem  ****"},
    {-9, "**** Not enough memory for Out-of-Core ****"},
    {-10, "**** Problems with OOC temperory files ****"},
    {-11, "**** Problems with OOC data files ****"},
}};

constexpr std::string_view kIndent = "     ";

std::string indented(std::string_view text) { return std::string(kIndent) + std::string(text); }

// Header; with a non-zero code also the code line, its explanation (the
// table's lines, or for a positive code the step of the zero pivot) and
// the footer.
void report(std::string_view header, int ierr, std::span<const CodeText> table, std::string_view other) {
  std::vector<std::string> lines{"", indented(header)};
  if (ierr != 0) {
    lines.push_back(indented(fformat("('**** Error code =',I4,' *****')", ierr)));
    if (ierr > 0) {
      lines.push_back(indented(fformat("('**** Zero pivot at step ',I5,'.')", ierr)));
    } else {
      bool listed = false;
      for (const CodeText& c : table)
        if (c.code == ierr) {
          lines.push_back(indented(c.line));
          listed = true;
        }
      if (!listed && !other.empty()) lines.push_back(indented(other));
    }
    lines.push_back(indented("**** Refer to the solver documentation for details. ****"));
    lines.emplace_back();
  }
  message(Sink::ReportOnly, lines);
}

}  // namespace

void fgmres_error_check(int ierr, std::span<const int, 128>) {
  report("**** Error from FGMRES Solver *****", ierr, kFgmresCodes,
         ierr < -999 ? "**** Problems with FGMRES check routine  ****" : "");
}

void direct_error_check(int ierr, std::span<const int, 64>) {
  report("**** Error from Direct Sparse Solver *****", ierr, kDirectCodes, "");
}

}  // namespace duvo
