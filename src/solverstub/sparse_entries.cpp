// The stub's solver entries: a program built without the sparse-solver
// binding refuses solver choices 3 and 4 at their first solve, and the error
// reports have nothing to explain.
#include "common/errors.h"
#include "common/messages.h"
#include "sparse_solver.h"

namespace duvo {

namespace {

// The refusal block on the terminal, then in jex.out; the run stops.
[[noreturn]] void refuse_solver_type(std::string_view type_line) {
  message(Sink::TerminalFirst, {"", " **** ERROR ****", type_line, " libraries were not linked with.", ""});
  error_stop();
}

}  // namespace

void sparse_fgmres(int, std::span<const double>, std::span<double>, int, std::span<const int>, std::span<const int>,
                   std::span<const double>, double, int, int, std::span<double>, int, int&, std::span<int, 128>) {
  refuse_solver_type(" IPOISSON_SPARSE_TYPE = 3 but the sparse solver ");
}

void sparse_direct(int, std::span<const double>, std::span<double>, int, std::span<const int>, std::span<const int>,
                   std::span<const double>, int, int&, std::span<int, 64>, int) {
  refuse_solver_type(" IPOISSON_SPARSE_TYPE = 4 but the sparse solver ");
}

void fgmres_error_check(int, std::span<const int, 128>) {}
void direct_error_check(int, std::span<const int, 64>) {}

}  // namespace duvo
