// A seam of the test seams (test_seams.h) kept in a header of its own: the
// surface-cell Monte Carlo and its Tecplot conversion, replaced by a test's
// double (the loop's order tests, on a state without wafer or surf.dat).
// True when the double ran, false when the module runs. The program links
// the answer "no" (seams_off.cpp), the test suites the recorder.
#pragma once

namespace duvo {

bool surface_cell_double();

}  // namespace duvo
