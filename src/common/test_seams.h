// Seams through which the tests watch and steer the program, resolved when a
// program is linked: the program links duvo_seams_off (seams_off.cpp: every
// entry does nothing and answers "no"), the test suites link the recorder of
// tests/support (call_trace.h). No source of the program decides which.
//
// The call trace: the routines whose calls the tests follow (the start-up
// routines, the steps of the outer iteration and the kinetics, the solves
// some tests count) report their name on entry, so that the tests can check
// the order and number of the main program's calls; a routine no test
// follows reports nothing. An entry that stands in for a module not built yet
// reports with trace_stand_in (none does today). The name is a literal and
// the arguments plain integers: the recorder formats them, the program pays
// one empty call.
#pragma once

namespace duvo {

// "routine"
void trace_call(const char* routine);
// "routine(arg)"
void trace_call(const char* routine, int arg);
// "routine(a,b)"
void trace_call(const char* routine, int a, int b);
// "iteration N": the start of outer iteration N.
void trace_iteration(int iter);
// The call of an entry that stands in for a module not built yet: recorded as
// trace_call records it, and on the recorder's list of stand-ins.
void trace_stand_in(const char* routine);
// "routine(arg)", as a stand-in.
void trace_stand_in(const char* routine, int arg);

// Whether the start-up lets a deck switch on the modules that are still
// stand-ins (the tests that follow the calls of every module do; the program
// never does).
bool stand_ins_allowed();

// A potential solve a test puts in place of the solver the options select:
// true when it ran (and set IERR), false when the selected solver runs.
bool potential_solve_double(int& IERR, int NTRY, int NTRYMAX);

// A fluid loop a test runs in place of the kinetics call's own: true when it
// ran, false when the loop itself runs.
bool fluid_loop_double();

// An electron Monte Carlo a test runs in place of the module's own (the
// loop's order tests, on a state without mesh or mechanism): true when it
// ran, false when the module runs.
bool electron_monte_carlo_double();

// The pressure refresh and the gas-flow boundary terms of the neutral
// momentum updates, replaced by a test's fixture: true when the fixture ran,
// false when compute_pressure(1) (resp. flow()) runs.
bool pressure_refresh_double();
bool gas_flow_double();

// The outcome a test imposes on the linear solve of the coupled electron
// momentum system: true when it did (it set the iteration count and error
// code and left the solution as it stood), false when the solver runs.
bool emom_solve_double(int itmax, int& iter, int& ierr);

// The same for the linear solves of the full-wave step: system 1 the field
// system, 2 the potential system.
bool maxwell_solve_double(int system, int itmax, int& iter, int& ierr);

}  // namespace duvo
