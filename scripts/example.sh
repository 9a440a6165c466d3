#!/usr/bin/env bash
# Builds duvo and zoneplan and runs a bundled example in a fresh directory
# (run/<example name>), printing the end of its report. The examples
# icp_o2ar and icp_cl2ar share the mesh of icp_argon (their zoneplan.dat and
# zoneplan.answers are links to it).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
example=${1:-icp_argon}
src=examples/$example
[ -d "$src" ] || { echo "no example named $example" >&2; exit 1; }
# An example that needs the full sizes (the Monte Carlo example's threaded
# push and electron-electron collisions) names its build preset in a file.
preset=default
[ -f "$src/preset" ] && preset=$(tr -d '[:space:]' < "$src/preset")
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
run=run/$example
rm -rf "$run"
mkdir -p "$run"
# The deck's input files (jex.nam, jex.dat, zoneplan.dat and, where the deck
# has them, transport.dat, jex_surface.dat, surf.dat, ...): every file of
# the folder but its README, ci.txt, preset and the generator's answers.
for f in "$src"/*; do
  case "$(basename "$f")" in
    README.md | ci.txt | preset | zoneplan.answers) ;;
    *) [ -f "$f" ] && cp -L "$f" "$run"/ ;;
  esac
done
cd "$run"
if [ -f zoneplan.dat ]; then
  # The mesh: the generator answers its questions from the example's answers.
  echo "=== zoneplan (dialogue in $run/zoneplan.log)"
  "../../build/$preset/src/app/zoneplan" < "../../$src/zoneplan.answers" > zoneplan.log
  [ -f zoneplan.out ] || { echo "zoneplan wrote no zoneplan.out; see $run/zoneplan.log" >&2; exit 1; }
fi
echo "=== duvo"
# The program sizes its thread team by the mesh (the example's 31 by 28
# points run on one thread) and lets waiting threads sleep.
start=$SECONDS
"../../build/$preset/src/app/duvo"
echo "=== duvo took $((SECONDS - start)) s (wall time)"
echo "=== end of jex.out"
tail -n 20 jex.out
