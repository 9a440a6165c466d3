// What the direct solver has done since the run began (for tests and
// diagnostics): pattern analyses, factorisations with fresh pivoting,
// refactorisations on a kept pivot order, solves on kept factors of
// unchanged values, CGS and GMRES solves on kept factors of earlier values
// (and their failures, and GMRES's iterations in all), and the systems it
// keeps now.
#pragma once

namespace duvo {

struct DirectSolverCounts {
  long analyses = 0;
  long factorisations = 0;
  long refactorisations = 0;
  long kept_solves = 0;
  long cgs_solves = 0;
  long cgs_failures = 0;
  long gmres_solves = 0;
  long gmres_failures = 0;
  long gmres_iterations = 0;
  // GMRES iterations that took an earlier step's update as their direction
  // instead of a solve with the kept factors.
  long gmres_given_directions = 0;
  int kept_systems = 0;
};

DirectSolverCounts direct_solver_counts();

// Normwise backward error, |b - A x|_inf / (|A|_inf |x|_inf + |b|_inf), a
// solve by GMRES on kept factors must reach: far below the error of the
// linearised steps the kept factors serve, whose matrices are themselves
// only the linearisation of the step.
inline constexpr double kDirectKeptBackwardError = 1e-10;

// Systems kept at once; the least recently used one goes first.
inline constexpr int kDirectSystemsKept = 8;

}  // namespace duvo
