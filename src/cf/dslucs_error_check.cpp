// Report of a non-zero status of the iterative sparse solvers dslucs and
// dslugm in jex.out: non-convergence (2) and a fudged incomplete factorisation
// (7) are tolerated fifty times each in a run, a too-tight tolerance (4) is
// reported once, every other code ends the run.
#include <array>
#include <string>
#include <vector>

#include "cf/potential.h"
#include "common/messages.h"
#include "state_registry.h"

namespace duvo {

namespace {

// Indexed directly by IERR, so a new counted code must stay within 0 to 10. The counts outlive a
// call and do not depend on NAME: thirty non-convergences under one name and twenty-one under
// another together reach the limit of case 2.
std::array<int, 11> ierr_check{};  // calls with IERR = k, entries 2, 4 and 7 used
DUVO_STATE_RESET(dslucs_error_check_saved, [] { ierr_check.fill(0); })

constexpr std::string_view kIndent = "     ";

// An integer right-justified in w columns (Iw).
std::string iw(int v, std::size_t w) {
  std::string t = std::to_string(v);
  // A number wider than the field is kept whole, so the line grows instead of losing digits: iw(7,
  // 3) gives two blanks and 7, iw(1234, 3) gives 1234.
  return t.size() >= w ? t : std::string(w - t.size(), ' ') + t;
}

}  // namespace

void dslucs_error_check(int IERR, int ITMAX, int NUPD, std::string_view NAME) {
  std::string name(NAME.substr(0, 6));
  // Together with the cut above this makes the name exactly six characters; a three-letter name
  // gets three trailing blanks.
  name.resize(6, ' ');
  const std::string where = std::string(kIndent) + "IERR=" + std::to_string(IERR) + " from " + name + " in POISSON_SPARSE.";
  // Left without a full stop because the warning of case 2 continues the sentence with the update
  // count, while its fatal form adds the stop itself.
  const std::string steps = std::string(kIndent) + "Method failed to converge in " + iw(ITMAX, 5) + " steps";
  const std::vector<std::string> fudged = {std::string(kIndent) + "Incomplete factorization broke down and was ",
                                           std::string(kIndent) + "fudged. Resulting preconditioning may be less ",
                                           std::string(kIndent) + "than the best."};
  // The parameter type is spelled out so that the cases can pass a braced list of lines, which a
  // deduced type would not accept.
  const auto fatal = [&](std::vector<std::string> lines) { stop_with_message(Sink::ReportOnly, lines); };
  const auto warn = [&](std::vector<std::string> lines) { message(Sink::ReportOnly, lines); };
  const auto ind = [](std::string_view text) { return std::string(kIndent) + std::string(text); };

  switch (IERR) {
    case 1: fatal({"", "", "****ERROR****", where, ind("Insufficient storage for RWORK or IWORK.")}); return;
    case 2: {
      // Incremented before the test, so calls 1 to 50 warn and call 51 stops; a higher count
      // matches neither branch and prints nothing.
      const int count = ++ierr_check[2];
      if (count <= 50)
        warn({"", "****WARNING****", where, steps, std::string(kIndent) + "including " + iw(NUPD, 3) + " updates of coefficients.", ""});
      else if (count == 51)
        fatal({"", "", "****ERROR****", where, steps + ".", ind("This occurred more than 50 times. Terminating."),
               ind("Increase ITMAX_DSLUCS or decrease TOL_DSLUCS.")});
      return;
    }
    case 3: fatal({"", "", "****ERROR****", where, ind("Error in user input. Check N, ITOL.")}); return;
    case 4:
      if (++ierr_check[4] == 1)
        warn({"", "****WARNING****", where, ind("Error tolerance set too tight."), ind("Reset to 500.0*D1MACH(3)."),
              ind("REDUCE TOL_DSLUCS!!!"), ""});
      return;
    case 5:
      fatal({"", "", "****ERROR****", where, ind("Breakdown of the method detected."), ind("$(r0,r) approximately 0.0$.")});
      return;
    case 6:
      fatal({"", "", "****ERROR****", where, ind("Stagnation of the method detected."), ind("$(r0,v) approximately 0.0$.")});
      return;
    case 7: {
      const int count = ++ierr_check[7];
      // The heading and the ending must switch at the same count, hence the repeated test against
      // 50.
      std::vector<std::string> lines{"", count <= 50 ? "****WARNING****" : "****ERROR****", where};
      lines.insert(lines.end(), fudged.begin(), fudged.end());
      if (count <= 50) {
        lines.emplace_back("");
        warn(lines);
      } else if (count == 51) {
        lines.push_back(ind("This occurred more than 50 times...Terminating."));
        fatal(lines);
      }
      return;
    }
    default: return;
  }
}

}  // namespace duvo
