// The thread set-up of a run: OpenMP threads that wait passively unless the
// user chose otherwise, and a team no larger than the mesh can keep busy.
#pragma once

namespace duvo {

// Mesh nodes one thread needs before a further thread gains more than its
// start and its waits at every loop cost.
inline constexpr long kNodesPerThread = 4000;

// The team size of a run over nodes mesh nodes: the user's count (requested
// > 0) or the processors at hand, but no more than one thread per
// kNodesPerThread nodes, and at least one.
int threads_for_mesh(long nodes, int available, int requested);

// Sets the OpenMP team size of the run's loops by threads_for_mesh, with the
// count of OMP_NUM_THREADS when it is set; returns the team size.
int set_threads_for_mesh(long nodes);

// The team size of work cut into `parts` independent pieces of their own
// size (the threaded electron push's slices): the user's count (requested >
// 0) or the processors at hand, no more than the pieces, at least one. The
// mesh does not bound it: a piece is a share of the ensemble, not of the mesh.
int threads_for_parts(int parts, int available, int requested);

// threads_for_parts with this machine's processors and the count of
// set_particle_threads, or else of OMP_NUM_THREADS.
int threads_for_parts(int parts);

// Fixes the count threads_for_parts takes as requested (0: OMP_NUM_THREADS
// again). The run's set-up caps the OpenMP team by the mesh; callers that
// drive the push in-process choose its threads here.
void set_particle_threads(int n);

// Waiting threads that spin take the processor from the threads they wait
// for when other programs keep the cores busy. The OpenMP runtime reads its
// wait policy once, before main: unless OMP_WAIT_POLICY is set, the program
// sets it to passive and starts itself again (argv as main received it). On
// failure the run goes on with the runtime's own policy.
void wait_passively(char** argv);

// True when a loop entered here would be shared by more than one thread. A
// parallel region of a team of one still sets up its team and ends at a
// barrier that wakes waiting threads by a system call: loops run at every
// fluid step take their serial path then.
bool team_shared();

// Calls body(k) for k = first..last: in static chunks over the team when it
// is shared, in order on this thread otherwise (the same order a team of one
// would take, so the results do not change).
template <class Body>
void parallel_for(int first, int last, Body&& body) {
  if (!team_shared()) {
    for (int k = first; k <= last; ++k) body(k);
    return;
  }
#pragma omp parallel for schedule(static)
  for (int k = first; k <= last; ++k) body(k);
}

// The same for loops whose iterations differ in work (one species or one
// reaction each): handed out one at a time.
template <class Body>
void parallel_for_dynamic(int first, int last, Body&& body) {
  if (!team_shared()) {
    for (int k = first; k <= last; ++k) body(k);
    return;
  }
#pragma omp parallel for schedule(dynamic, 1)
  for (int k = first; k <= last; ++k) body(k);
}

}  // namespace duvo
