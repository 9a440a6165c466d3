#include "common/threads.h"

#include <omp.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace duvo {

int threads_for_mesh(long nodes, int available, int requested) {
  const long wanted = requested > 0 ? requested : std::max(available, 1);
  const long useful = std::max(1L, nodes / kNodesPerThread);
  return static_cast<int>(std::min(wanted, useful));
}

namespace {

// The positive count of OMP_NUM_THREADS (its first entry), or 0.
int requested_threads() {
  const char* v = std::getenv("OMP_NUM_THREADS");
  if (v == nullptr) return 0;
  char* end = nullptr;
  errno = 0;
  const long n = std::strtol(v, &end, 10);
  if (end == v || errno != 0 || n <= 0 || n > 1 << 16) return 0;
  return static_cast<int>(n);
}

}  // namespace

int set_threads_for_mesh(long nodes) {
  const int n = threads_for_mesh(nodes, omp_get_num_procs(), requested_threads());
  omp_set_num_threads(n);
  return n;
}

int threads_for_parts(int parts, int available, int requested) {
  const int wanted = requested > 0 ? requested : std::max(available, 1);
  return std::max(1, std::min(wanted, parts));
}

namespace {
int particle_threads = 0;
}  // namespace

void set_particle_threads(int n) { particle_threads = std::max(n, 0); }

int threads_for_parts(int parts) {
  return threads_for_parts(parts, omp_get_num_procs(), particle_threads > 0 ? particle_threads : requested_threads());
}

bool team_shared() { return omp_get_max_threads() > 1 && omp_in_parallel() == 0; }

void wait_passively(char** argv) {
  if (std::getenv("OMP_WAIT_POLICY") != nullptr || argv == nullptr || argv[0] == nullptr) return;
  // The program's own file, so that the process keeps its name.
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return;
  self[n] = '\0';
  if (setenv("OMP_WAIT_POLICY", "passive", 1) != 0) return;
  execv(self, argv);
  // Not started again: the policy holds for no runtime already running.
}

}  // namespace duvo
