// Error messages and machine constants of the solver library.
//
// xermsg prints a framed message on the standard output, counts each distinct
// message, and under the control flag this system keeps (2) ends the run on
// every recoverable (level 1) or fatal (level 2) error: the message, the line
// "JOB ABORT DUE TO ...", the summary table, then error_stop() (exit status 1).
// Tests may lower the flag with j4save(2, 1, true) so that level-1 messages
// return to the caller.
#pragma once

#include <array>
#include <string_view>

namespace duvo {

void xermsg(std::string_view librar, std::string_view subrou, std::string_view messg, int nerr, int level);
// Prints messg on every output unit, each line headed by prefix (its first
// npref characters; npref < 0: the whole prefix, at most 16), wrapped at nwrap
// (16..132) at blanks; "$$" starts a new line.
void xerprn(std::string_view prefix, int npref, std::string_view messg, int nwrap);
// kflag > 0: record one occurrence, icount = its count (0: table full).
// kflag <= 0: print the summary; kflag = 0 also empties the table.
void xersve(std::string_view librar, std::string_view subrou, std::string_view messg, int kflag, int nerr,
            int level, int& icount);
int j4save(int iwhich, int ivalue, bool iset);
void xgetua(std::array<int, 5>& iunita, int& n);
[[noreturn]] void xerhlt(std::string_view messg);
void xercnt();

int i1mach(int i);
double d1mach(int i);

// Writes one line on a unit of the library (6 is the standard output).
void slatec_write(int unit, std::string_view line);

// Restores the initial control values and empties the message table
// (start of a run; tests).
void xer_reset();

}  // namespace duvo
