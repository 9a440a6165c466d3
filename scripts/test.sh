#!/usr/bin/env bash
# Builds two presets and runs every test, then a short fuzzing run.
#   checked: clang, bounds checks, AddressSanitizer and UBSan, every optional
#            module at full size, and the fuzz drivers
#   default: release, limits as delivered (the program users build), with
#            the benchmarks compiled (not run), so that a change to what they
#            use cannot leave them broken (about 1.5 min on 2 cores)
#   fuzz:    the readers of user files under libFuzzer (the drivers of the
#            checked build), 30 s each, one per core at a time
# The release build at full size (preset full) is not run: the checked build
# runs every suite at those sizes (see README).
# The compiler cache lives in $CCACHE_DIR (default ~/.cache/ccache), where
# the next run on the same machine finds it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
mkdir -p "$CCACHE_DIR"
ccache --max-size=10G >/dev/null 2>&1 || true
jobs=$(nproc)
# The suites run side by side on every core: each test process keeps to two
# threads that wait passively, and each suite runs as four shares (see
# DUVO_TEST_SHARDS in CMakeLists.txt).
export OMP_NUM_THREADS=${OMP_NUM_THREADS:-2}
export OMP_WAIT_POLICY=${OMP_WAIT_POLICY:-passive}
status=0
for preset in checked default; do
  echo "=== preset ${preset}"
  extra=()
  if [ "$preset" = default ]; then extra=(-D DUVO_BENCH=ON); fi
  cmake --preset "$preset" -D DUVO_TEST_SHARDS=4 ${extra[@]+"${extra[@]}"} >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs" || status=1
done
echo "=== fuzz"
scripts/fuzz.sh -t "${DUVO_FUZZ_SECONDS:-30}" -j "$jobs" || status=1
exit $status
