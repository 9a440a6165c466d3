#!/usr/bin/env bash
# The Monte Carlo argon example (examples/icp_argon_mc) cut to a few
# iterations, run by a given build: its wall and CPU time, the CPU time of
# each iteration (jex.out) and what the push of the last iteration did
# (VOK.OUT: electron steps, collision tests, real collisions).
#
#   bench/vok/example_mc.sh BUILD_DIR [ITERATIONS [RUN_DIR]]
#
# BUILD_DIR is a build of the full sizes (build/full, build/bench-full);
# ITERATIONS defaults to 3 (iteration 1 seeds and pushes nothing, 2 pushes
# without the collisions among the electrons, 3 with them); 0 runs the deck
# as committed, to its convergence. RUN_DIR defaults to a new folder under
# /tmp (an existing one is emptied). The thread count is OMP_NUM_THREADS's
# (unset: the processors). Environment:
#   SMALL=1     a tenth of the ensemble (IPINIT 2000, IPARTMAX 4000) and a
#               quarter of the electron time per iteration (TENDITER 0.5 us):
#               a run short enough for an instruction count
#   RUNNER=...  a command put before duvo, e.g.
#               RUNNER="valgrind --tool=callgrind --callgrind-out-file=callgrind.out"
#               (with OMP_WAIT_POLICY set, so that duvo does not start itself
#               again, out of the tool's sight)
#   SEED=n      the Monte Carlo's seed (ISEED = n in &DATAIN_VOK)
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
iterations=${2:-3}
run=${3:-$(mktemp -d /tmp/icp_argon_mc.XXXXXX)}
src=$here/examples/icp_argon_mc
mkdir -p "$run"
cd "$run"
find . -mindepth 1 -delete
cp "$src"/jex.nam "$src"/jex.dat "$src"/zoneplan.dat .
edit() {
  grep -q "$1" jex.nam || { echo "the deck has no \"$1\"" >&2; exit 1; }
  sed -i "s/$1/$2/" jex.nam
}
[ "$iterations" != 0 ] && edit "ITERATIONS = 300" "ITERATIONS = $iterations"
if [ "${SMALL:-0}" = 1 ]; then
  edit "IPINIT = 20000" "IPINIT = 2000"
  edit "IPARTMAX = 40000" "IPARTMAX = 4000"
  edit "TENDITER = 2.0E-6" "TENDITER = 0.5E-6"
fi
[ -n "${SEED:-}" ] && edit "&DATAIN_VOK " "\&DATAIN_VOK ISEED = $SEED, "
"$build/src/app/zoneplan" < "$src/zoneplan.answers" > zoneplan.log
# shellcheck disable=SC2086
/usr/bin/time -f "wall %e s, user %U s, system %S s, %P of a processor" -o time.txt \
  ${RUNNER:-} "$build/src/app/duvo" > duvo.log 2>&1
echo "run in $run (OMP_NUM_THREADS=${OMP_NUM_THREADS:-unset})"
cat time.txt
grep "CPU TIME THIS ITERATION" jex.out
grep -E "ELECTRON STEPS|COLLISION TESTS|REAL COLLISIONS" VOK.OUT || true
