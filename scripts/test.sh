#!/usr/bin/env bash
# Builds every preset and runs every test.
#   checked: limits as delivered, bounds checks, AddressSanitizer and UBSan
#   full:    release, every optional module at full size
#   default: release, limits as delivered
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)
status=0
for preset in checked full default; do
  echo "=== preset ${preset}"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs" || status=1
done
exit $status
